// The four-plane de-interleave of the game's planar images, the dashed outline
// that marks the selection, and the fill of a rectangle.
#include "blit.h"

#include <algorithm>
#include <cstring>

void decode_blk(Uint8 *dest, const Uint8 *src, int size) {
    int o = 0;
    for (int p = 0; p < 4; p++) {
        for (int j = 0; p + j < size; j += 4) {
            dest[p + j] = src[o++];
        }
    }
}

bool blit_clip(const SDL_Surface *dest, int x, int y, int width, int height,
               blit_clip_struct *clip) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    clip->first_x = x < 0 ? -static_cast<long long>(x) : 0;
    clip->last_x = static_cast<long long>(dest->w) - x;
    if (clip->last_x > width) {
        clip->last_x = width;
    }
    clip->first_y = y < 0 ? -static_cast<long long>(y) : 0;
    clip->last_y = static_cast<long long>(dest->h) - y;
    if (clip->last_y > height) {
        clip->last_y = height;
    }
    return clip->first_x < clip->last_x && clip->first_y < clip->last_y;
}

// Dash phase of the next outline pixel, 0 to 7; lives for the whole process.
static int b = 0;

// Walks one side of length pixels from (column, row) by (step_x, step_y),
// writing the pixels that lie on the surface from phase *phase, and moves the
// phase on by the side's length whether or not its pixels were visible.
static void dash_side(SDL_Surface *dest, long long column, long long row, int step_x, int step_y,
                      long long length, int *phase) {
    if (length <= 0) {
        return;
    }
    // Positions i in [first, last) lie on the surface.
    long long first = 0;
    long long last = length;
    long long extent = step_x != 0 ? dest->w : dest->h;
    long long start = step_x != 0 ? column : row;
    long long fixed = step_x != 0 ? row : column;
    long long fixed_extent = step_x != 0 ? dest->h : dest->w;
    int step = step_x != 0 ? step_x : step_y;
    if (fixed < 0 || fixed >= fixed_extent) {
        last = 0;
    } else if (step > 0) {
        first = start < 0 ? -start : 0;
        last = extent - start < length ? extent - start : length;
    } else {
        first = start >= extent ? start - extent + 1 : 0;
        last = start + 1 < length ? start + 1 : length;
    }
    Uint8 *pixels = static_cast<Uint8 *>(dest->pixels);
    for (long long i = first; i < last; i++) {
        long long c = column + i * step_x;
        long long r = row + i * step_y;
        pixels[r * dest->pitch + c] = ((*phase + i) & 7) <= 3 ? 255 : 0;
    }
    *phase = static_cast<int>((*phase + length) & 7);
}

// The outline's four sides, clockwise from the top-left corner, the first
// pixel at phase.
static void dash_outline(SDL_Surface *dest, int x, int y, int width, int height, int phase) {
    if (width <= 0 || height <= 0) {
        return;
    }
    long long w = static_cast<long long>(width) - 1;
    long long h = static_cast<long long>(height) - 1;
    dash_side(dest, x, y, 1, 0, w, &phase);
    dash_side(dest, x + w, y, 0, 1, h, &phase);
    dash_side(dest, x + w, y + h, -1, 0, w, &phase);
    dash_side(dest, x, y + h, 0, -1, h, &phase);
}

void box_dashed(SDL_Surface *dest, int x, int y, int width, int height) {
    dash_outline(dest, x, y, width, height, b);
    b = (b + 1) % 8;
}

int box_dashed_phase(void) {
    return b;
}

void box_dashed_at(SDL_Surface *dest, int x, int y, int width, int height, int phase) {
    dash_outline(dest, x, y, width, height, phase & 7);
}

void blit_fill_rect(SDL_Surface *dest, const SDL_Rect *rect, Uint8 colour) {
    const SDL_Rect &clip = dest->clip_rect;
    int x0 = clip.x;
    int y0 = clip.y;
    int x1 = clip.x + clip.w;
    int y1 = clip.y + clip.h;
    if (rect != nullptr) {
        x0 = std::max(x0, static_cast<int>(rect->x));
        y0 = std::max(y0, static_cast<int>(rect->y));
        x1 = std::min(x1, rect->x + static_cast<int>(rect->w));
        y1 = std::min(y1, rect->y + static_cast<int>(rect->h));
    }
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    Uint8 *row = static_cast<Uint8 *>(dest->pixels) + static_cast<size_t>(y0) * dest->pitch + x0;
    for (int y = y0; y < y1; y++, row += dest->pitch) {
        memset(row, colour, static_cast<size_t>(x1 - x0));
    }
}
