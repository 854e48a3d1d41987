// Drawing into the generator's pictures (rectangles, ellipses, lines), the
// decoding of pictures written as text, and the fixed-seed random numbers
// that give textures their grain.
#pragma once

#include <SDL.h>

#include <cstddef>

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

// One symbol of a text picture and the palette index it stands for.
struct canvas_colour_struct {
    char symbol;
    int colour;
};

// Decodes a text picture: rows of one width, each ended by a newline (a
// newline before the first row is skipped), "." a clear pixel and every other
// symbol the colour its legend entry gives it; a symbol the legend lacks or
// repeats, or a row of another width, is a fault of the data (asserted).
sample_image_struct canvas_from_text(const char *text, const canvas_colour_struct *legend,
                                     size_t colours);

// A fixed picture with its frames: frame j is the text picture
// pictures[frames[j] - '0'] decoded with the legend, so that frames which
// show the same picture store it once.
struct canvas_sprite_struct {
    const canvas_colour_struct *legend;
    size_t colours;
    const char *const *pictures;
    size_t picture_count;
    const char *frames;
};

int canvas_sprite_frames(const canvas_sprite_struct &sprite);
// Frame frame (below canvas_sprite_frames) of sprite.
sample_image_struct canvas_sprite_frame(const canvas_sprite_struct &sprite, int frame);

// A small xorshift generator: the same seed gives the same numbers everywhere.
struct random_struct {
    Uint32 state;
};

random_struct random_seeded(Uint32 seed);
Uint32 random_next(random_struct *random);
// A number from 0 to bound - 1 (bound > 0).
int random_below(random_struct *random, int bound);
