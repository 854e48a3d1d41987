// Raw images: one four-plane picture per .RAW file, stored top row first,
// index 0 transparent.
#pragma once

#include <SDL.h>

struct raw_struct {
    int size;
    Uint8 *frame;
};

// Loads and de-interleaves name.RAW. Returns 0, or -1 (reported) with *raw
// untouched.
int raw_load(raw_struct *raw, const char *name);

// Releases the image and empties the record. Safe to repeat.
void raw_free(raw_struct *raw);

// Draws the image as a width x height picture with its top-left corner at
// (x, y), clipped to dest; pixels beyond the image's size are not drawn.
void raw_blit(SDL_Surface *dest, int x, int y, const raw_struct *raw, int width, int height);
