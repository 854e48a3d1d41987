// Raw images: loading and de-interleaving one four-plane .RAW picture,
// releasing it and drawing it clipped to a surface.
#include "raw.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "binary.h"
#include "blit.h"
#include "memory.h"

int raw_load(raw_struct *raw, const char *name) {
    char raw_n[32];
    snprintf(raw_n, sizeof raw_n, "%s.RAW", name);
    std::vector<Uint8> contents;
    if (binary_load_file(raw_n, &contents) != 0) {
        printf("%s:%d\t%s\n", __FILE__, __LINE__, raw_n);
        return -1;
    }
    if (contents.size() > static_cast<size_t>(INT_MAX)) {
        printf("%s:%d\t%s: too large for an image\n", __FILE__, __LINE__, raw_n);
        return -1;
    }
    int size = static_cast<int>(contents.size());
    Uint8 *frame = static_cast<Uint8 *>(memory_alloc(contents.size(), 1));
    // The planes are quarters of the file, so only the largest multiple of 4
    // de-interleaves; the image bytes of an incomplete last plane run stay 0.
    int planar = size - size % 4;
    decode_blk(frame, contents.data(), planar);
    if (planar < size) {
        memset(frame + planar, 0, static_cast<size_t>(size - planar));
    }
    raw->size = size;
    raw->frame = frame;
    return 0;
}

void raw_free(raw_struct *raw) {
    memory_free(raw->frame);
    raw->frame = nullptr;
    raw->size = 0;
}

void raw_blit(SDL_Surface *dest, int x, int y, const raw_struct *raw, int width, int height) {
    blit_clip_struct clip;
    if (!blit_clip(dest, x, y, width, height, &clip)) {
        return;
    }
    const long long first_x = clip.first_x;
    const long long last_x = clip.last_x;
    Uint8 *pixels = static_cast<Uint8 *>(dest->pixels);
    for (long long sy = clip.first_y; sy < clip.last_y; sy++) {
        // Images are stored top row first; bytes beyond the image are not drawn.
        long long start = sy * static_cast<long long>(width);
        long long end = raw->size - start < last_x ? raw->size - start : last_x;
        long long row = (y + sy) * dest->pitch + x;
        for (long long sx = first_x; sx < end; sx++) {
            Uint8 value = raw->frame[start + sx];
            if (value != 0) {
                pixels[row + sx] = value;
            }
        }
    }
}
