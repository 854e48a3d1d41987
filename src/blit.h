// Pixel helpers shared by the image formats: the four-plane de-interleave and
// the dashed selection outline, the fill of a rectangle.
#pragma once

#include <SDL.h>

// The part of a width x height picture with its top-left corner at (x, y)
// that lies on dest: columns [first_x, last_x) and rows [first_y, last_y),
// counted from the picture's own corner; 64-bit so that no position near the
// int limits wraps.
struct blit_clip_struct {
    long long first_x;
    long long last_x;
    long long first_y;
    long long last_y;
};

// Fills *clip and returns true when some pixel of the picture lies on dest;
// returns false for an empty picture or one wholly off the surface.
bool blit_clip(const SDL_Surface *dest, int x, int y, int width, int height,
               blit_clip_struct *clip);

// Fills rect (the whole clip rectangle for null) of the 8-bit dest with
// colour, clipped to dest's clip rectangle, as the display library's own
// fill does, but without calling into it (a program that draws off-screen
// only, quorvedit-render, never loads the display library).
void blit_fill_rect(SDL_Surface *dest, const SDL_Rect *rect, Uint8 colour);

// De-interleaves size bytes (a multiple of 4) of four-plane data:
// dest[4 * m + p] = src[p * size / 4 + m].
void decode_blk(Uint8 *dest, const Uint8 *src, int size);

// Outlines the width x height rectangle at (x, y) with dashes of 4 pixels of
// index 255 and 4 of index 0, clipped to dest; each call moves the dashes one
// step on. A width or height of 0 or below draws nothing.
void box_dashed(SDL_Surface *dest, int x, int y, int width, int height);

// The phase the next box_dashed starts from, 0 to 7.
int box_dashed_phase(void);

// Outlines the rectangle as box_dashed does when it starts from phase (taken
// modulo 8), without moving the dashes on: outlines drawn in one frame from
// box_dashed_phase() before its box_dashed call show the same dashes, moving
// together from frame to frame.
void box_dashed_at(SDL_Surface *dest, int x, int y, int width, int height, int phase);
