// Pixel helpers shared by the image formats: the four-plane de-interleave and
// the dashed selection outline.
#pragma once

#include <SDL.h>

// De-interleaves size bytes (a multiple of 4) of four-plane data:
// dest[4 * m + p] = src[p * size / 4 + m].
void decode_blk(Uint8 *dest, const Uint8 *src, int size);

// Outlines the width x height rectangle at (x, y) with dashes of 4 pixels of
// index 255 and 4 of index 0, clipped to dest; each call moves the dashes one
// step on. A width or height of 0 or below draws nothing.
void box_dashed(SDL_Surface *dest, int x, int y, int width, int height);
