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
    if (width <= 0 || height <= 0) {
        return;
    }
    // The picture's visible columns [first_x, last_x) and rows [first_y,
    // last_y), counted from its own top-left corner; 64-bit so that no
    // position near the int limits wraps.
    long long first_x = x < 0 ? -static_cast<long long>(x) : 0;
    long long last_x = static_cast<long long>(dest->w) - x;
    if (last_x > width) {
        last_x = width;
    }
    long long first_y = y < 0 ? -static_cast<long long>(y) : 0;
    long long last_y = static_cast<long long>(dest->h) - y;
    if (last_y > height) {
        last_y = height;
    }
    if (first_x >= last_x || first_y >= last_y) {
        return;
    }
    Uint8 *pixels = static_cast<Uint8 *>(dest->pixels);
    for (long long sy = first_y; sy < last_y; sy++) {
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
