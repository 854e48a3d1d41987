// The view aids: a grid, the level's edges and a box around every object,
// each a toggle of the level view, all off at the start; without them the
// level view is drawn exactly as it always is.
#pragma once

#include <SDL.h>

#include <string>

struct view_aids_struct {
    // G: a dot at every multiple of 8 pixels across and down of the level,
    // where the move steps of 8 across and 2 down line up.
    bool grid;
    // E: the outline of the level's width x height.
    bool edges;
    // B: an outline around every object's box; an object whose id the style
    // does not define gets a dashed one-cell box, and can be clicked.
    bool boxes;
};

extern view_aids_struct view_aids;

// The aids' colour (the panels' white) and the grid's spacing.
const Uint8 view_aids_colour = 255;
const int view_aids_grid_step = 8;
// The box, from the object's corner, in which the boxes aid shows an object
// whose id the style does not define and lets it be clicked.
const int view_aids_unknown_width = 8;
const int view_aids_unknown_height = 8;

// All off.
void view_aids_reset(void);

// Whether any aid is on.
bool view_aids_any(void);

// The aids that are on as the title names them ("grid, edges, boxes"), or "".
std::string view_aids_names(void);

// One pixel of the aids' colour at (x, y) of dest, nothing off it.
void view_aids_plot(SDL_Surface *dest, long long x, long long y);

// A solid outline in the aids' colour of the w x h rectangle at point
// (x, y) of dest; only the part that can reach dest is walked.
void view_aids_outline(SDL_Surface *dest, long long x, long long y, long long w, long long h);

// Draws the aids that are on over the level view on dest, whose top-left
// pixel shows level point (level_x, level_y): the grid, then the edges, then
// the boxes of both lists' objects (of the global level and style), solid,
// or dashed for an object without a definition. Clipped to dest.
void view_aids_draw(SDL_Surface *dest, int level_x, int level_y);
