// Raw images: loading and de-interleaving one four-plane .RAW picture,
// releasing it and drawing it clipped to a surface.
#include "raw.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "binary.h"
#include "blit.h"
#include "memory.h"

static void report_too_long(const char *raw_n) {
    printf("%s:%d\t%s: longer than %zu bytes\n", __FILE__, __LINE__, raw_n, raw_file_limit);
}

int raw_parse(const Uint8 *data, size_t size, const char *raw_n, raw_struct *raw) {
    if (size > raw_file_limit) {
        report_too_long(raw_n);
        return -1;
    }
    Uint8 *frame = static_cast<Uint8 *>(memory_alloc(size, 1));
    // The planes are quarters of the file, so only the largest multiple of 4
    // de-interleaves; the image bytes of an incomplete last plane run stay 0.
    int whole = static_cast<int>(size);
    int planar = whole - whole % 4;
    decode_blk(frame, data, planar);
    if (planar < whole) {
        memset(frame + planar, 0, static_cast<size_t>(whole - planar));
    }
    raw->size = whole;
    raw->frame = frame;
    return 0;
}

int raw_load(raw_struct *raw, const char *name) {
    char raw_n[32];
    snprintf(raw_n, sizeof raw_n, "%s.RAW", name);
    std::vector<Uint8> contents;
    if (binary_load_reported(&contents, raw_file_limit, __FILE__, __LINE__, raw_n) != 0) {
        return -1;
    }
    return raw_parse(contents.data(), contents.size(), raw_n, raw);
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
