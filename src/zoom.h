// The zoom of the level view (1, 1/2, 1/4 or 1/8): its factor, the mapping
// between the view's pixels and the level's, and the level view and its aids
// drawn at 1/k straight at the view's size, point-sampled.
#pragma once

#include <SDL.h>

#include <vector>

struct zoom_struct {
    // k: the view's pixel (x, y) shows the level point (origin x + k * x,
    // origin y + k * y). 1, 2, 4 or 8; 1 is the level view unzoomed.
    int factor;
};

extern zoom_struct zoom;

const int zoom_min_factor = 1;
const int zoom_max_factor = 8;

// Factor 1.
void zoom_reset(void);

// Whether factor is one of 1, 2, 4 and 8.
bool zoom_valid_factor(int factor);

// The factor one step further out (twice factor, at most 8) and one step
// further in (half of it, at least 1).
int zoom_out_factor(int factor);
int zoom_in_factor(int factor);

// The view origin on one axis after a change of factor from old_factor to
// new_factor that keeps the level point under the view's pixel anchor where
// it is: origin + anchor * (old_factor - new_factor), not clamped.
long long zoom_origin_about(int origin, int anchor, int old_factor, int new_factor);

// a / b rounded down and rounded up, for any sign of a (b > 0).
long long zoom_floor_div(long long a, long long b);
long long zoom_ceil_div(long long a, long long b);

// The view pixels [*first, *end) along one axis that show the level
// stretch [start, end) (measured from the view origin) at factor: those
// whose sampled level point lies in it; a stretch too short to hold a sample
// gets the one pixel whose k level pixels hold its start, so that every
// object keeps a frame of at least one pixel. At factor 1 the stretch itself.
void zoom_span(long long start, long long end, int factor, long long *first, long long *end_pixel);

// The view pixel on one axis whose factor level pixels hold level offset
// offset (from the view origin): offset / factor rounded down.
long long zoom_pixel_of(long long offset, int factor);

// Draws into dest the level view of the global level and style at factor
// (1, 2, 4 or 8), dest's top-left pixel showing level point (level_x, level_y): each pixel
// (x, y) is what a level view factor times as wide and high would show at
// (factor * x, factor * y): entry 0 where no object is, else the three
// passes of both lists in their order, each object's frame 0 and, when its
// definition has more, frame 1 over it. Only the objects of the spatial
// index's cells near the view are looked at, and only the sampled pixels of
// each are written. The lists' cached style indices must be current
// (spatial_resolve).
void zoom_compose(SDL_Surface *dest, int level_x, int level_y, int factor);

// Draws over it the view aids that are on, as at factor 1 but for the
// zoomed view: a dot at every level point that is a multiple of 8 * factor
// across and down (8 view pixels apart, as at factor 1), the outline of the
// level's zoomed area, and an outline around every object's zoomed box (of
// at least one pixel), dashed for an object without a definition.
void zoom_aids_draw(SDL_Surface *dest, int level_x, int level_y, int factor);
