// Drawing into the generator's pictures (rectangles, ellipses, lines) and the
// fixed-seed random numbers that give textures their grain.
#pragma once

#include <SDL.h>

#include "sample.h"

// A picture of width x height pixels, all sample_clear.
sample_image_struct canvas_new(int width, int height);

// The pixel at (x, y), or sample_clear outside the picture.
int canvas_get(const sample_image_struct &image, int x, int y);

// Each draws colour into the pixels it covers that lie inside the picture.
void canvas_set(sample_image_struct *image, int x, int y, int colour);
void canvas_rect(sample_image_struct *image, int x, int y, int width, int height, int colour);
// The ellipse centred on (cx, cy) with radii rx and ry, filled.
void canvas_ellipse(sample_image_struct *image, int cx, int cy, int rx, int ry, int colour);
void canvas_line(sample_image_struct *image, int x0, int y0, int x1, int y1, int colour);

// Replaces every drawn pixel by colour keeping clear ones clear (a silhouette).
void canvas_silhouette(sample_image_struct *image, int colour);

// Draws source over *image with its top-left corner at (x, y); clear source
// pixels leave the picture as it was.
void canvas_paste(sample_image_struct *image, const sample_image_struct &source, int x, int y);

// A small xorshift generator: the same seed gives the same numbers everywhere.
struct random_struct {
    Uint32 state;
};

random_struct random_seeded(Uint32 seed);
Uint32 random_next(random_struct *random);
// A number from 0 to bound - 1 (bound > 0).
int random_below(random_struct *random, int bound);
