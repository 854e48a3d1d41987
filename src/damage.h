// The parts of the screen that one frame changed, which are all the window
// has to be sent: the whole screen, or a short list of rectangles.
#pragma once

#include <SDL.h>

// More rectangles than this in one frame count as the whole screen.
const int damage_capacity = 16;

struct damage_struct {
    bool whole;
    int count;
    SDL_Rect rect[damage_capacity];
};

// Nothing changed yet.
void damage_clear(damage_struct *damage);

// The whole screen changed.
void damage_whole(damage_struct *damage);

// The pixels [x, x + w) x [y, y + h) changed, on a screen of width x height:
// adds the part of them on the screen (nothing when none is), or makes the
// damage whole when the list is full.
void damage_add(damage_struct *damage, long long x, long long y, long long w, long long h,
                int width, int height);

// The smallest rectangle holding a and b, both on a screen of width x height
// (either may be empty: w or h 0).
SDL_Rect damage_union(const SDL_Rect &a, const SDL_Rect &b);

// The part of [x, x + w) x [y, y + h) on a screen of width x height; of size
// 0 when there is none.
SDL_Rect damage_clip(long long x, long long y, long long w, long long h, int width, int height);
