// The rectangles a frame changed, clipped to the screen.
#include "damage.h"

#include <algorithm>

// Gathers a frame's changes as clipped rectangles in a fixed list. Once the list overflows or
// damage_whole is called, the whole flag makes damage_add ignore further rectangles until
// damage_clear resets it.
void damage_clear(damage_struct *damage) {
    damage->whole = false;
    damage->count = 0;
}

void damage_whole(damage_struct *damage) {
    damage->whole = true;
    damage->count = 0;
}

SDL_Rect damage_clip(long long x, long long y, long long w, long long h, int width, int height) {
    long long x0 = std::max<long long>(x, 0);
    long long y0 = std::max<long long>(y, 0);
    long long x1 = std::min<long long>(x + std::max<long long>(w, 0), width);
    // A negative width counts as 0, and the right edge is taken from the unclipped x: x = -5, w =
    // 20 leaves x = 0, w = 15.
    long long y1 = std::min<long long>(y + std::max<long long>(h, 0), height);
    SDL_Rect rect = {0, 0, 0, 0};
    if (x0 < x1 && y0 < y1) {
        rect.x = static_cast<Sint16>(x0);
        rect.y = static_cast<Sint16>(y0);
        rect.w = static_cast<Uint16>(x1 - x0);
        rect.h = static_cast<Uint16>(y1 - y0);
    }
    return rect;
}

SDL_Rect damage_union(const SDL_Rect &a, const SDL_Rect &b) {
    // An empty rectangle is skipped because its position would still stretch the union.
    if (a.w == 0 || a.h == 0) {
        return b;
    }
    if (b.w == 0 || b.h == 0) {
        return a;
    }
    int x0 = std::min<int>(a.x, b.x);
    int y0 = std::min<int>(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w);
    int y1 = std::max(a.y + a.h, b.y + b.h);
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(x0);
    rect.y = static_cast<Sint16>(y0);
    rect.w = static_cast<Uint16>(x1 - x0);
    rect.h = static_cast<Uint16>(y1 - y0);
    return rect;
}

void damage_add(damage_struct *damage, long long x, long long y, long long w, long long h,
                int width, int height) {
    if (damage->whole) {
        return;
    }
    SDL_Rect rect = damage_clip(x, y, w, h, width, height);
    // damage_clip sets w and h to 0 together, so testing w is enough.
    if (rect.w == 0) {
        return;
    }
    // The 17th visible rectangle drops the 16 stored ones.
    if (damage->count == damage_capacity) {
        damage_whole(damage);
        return;
    }
    damage->rect[damage->count++] = rect;
}
