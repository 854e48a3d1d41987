// The overview: a map of the whole level over the level view, the current
// view outlined on it; a click on the map centres the view there.
#pragma once

#include <SDL.h>

#include <vector>

#include "damage.h"
#include "mode.h"

// The map, placed on the screen and drawn for the loaded level.
struct overview_struct {
    // The map's pixels on the screen, inside a frame one pixel wide.
    SDL_Rect area;
    // The level's area that the map shows, from (0, 0); at least 1 x 1.
    int level_width;
    int level_height;
    // area.w x area.h palette indices, row by row: the level reduced.
    std::vector<Uint8> pixels;
};

// The map of the overview mode.
extern overview_struct overview;

// Space between the map's frame and the edges of the space it is placed in.
const int overview_margin = 8;

// Places the map for a level of level_width x level_height (a side below 1
// counts as 1) in the space_w x space_h space at the screen's top-left
// corner: the largest area of the level's proportions (each side rounded to
// the nearest pixel, at least 1) that fits inside the margin and the frame,
// never larger than the level itself, centred in the space. Leaves the
// pixels as they are.
void overview_place(overview_struct *map, int level_width, int level_height, int space_w,
                    int space_h);

// Each map column (row) stands for an equal stretch of the level's width
// (height); these give the level coordinate at its middle.
int overview_level_x(const overview_struct *map, int column);
int overview_level_y(const overview_struct *map, int row);

// Draws the loaded level into map->pixels (placed before), reduced: palette
// entry 0 as the level view's background, then the objects in the level
// view's order and frames. Each map pixel whose stretch of the level an
// object's box reaches shows the object's pixel nearest the stretch's
// middle, so an object smaller than a map pixel still shows; empty cells
// leave what lies under them. Resolves the objects' style indices as the
// level view's drawing does, and allocates nothing beyond the pixels.
void overview_build(overview_struct *map);

// Draws the map onto dest: its frame in entry 255, its pixels, and the
// outline of the view of view_w x view_h level pixels from (view_x, view_y),
// entry 255 with entry 0 inside it, cut off at the map's edges (nothing of it
// when the view lies wholly off the map). Clipped to dest.
void overview_draw_map(SDL_Surface *dest, const overview_struct *map, int view_x, int view_y,
                       int view_w, int view_h);

// The level point the map shows at screen point (x, y): the middle of the
// stretch of its column and row. Returns false (leaving the point alone)
// when (x, y) lies off the map's pixels.
bool overview_level_point(const overview_struct *map, int x, int y, int *level_x, int *level_y);

// The overview as a mode (src/mode). Opening it (mode_open) places the map
// in the level view above the panels and draws the loaded level into it;
// closing keeps the map; the level view does not scroll under it.
void overview_open(void);
void overview_close(void);
bool overview_scrolls(void);

// The map over the level view (which the front end draws first, as
// mode_shows_level_view says), the view outlined on it; all of the surface
// counts as changed.
void overview_draw(const frame_state_struct *frame, damage_struct *damage);

// The overview mode's input. M or Escape closes the map and leaves the view
// as it was; a left or right click on the map centres the view on the level
// point there (as editor_centre_view clamps it), closes the map and, like a
// click on a panel, makes the selection not draggable; other clicks and keys
// do nothing. Answers mode_leave when the map closes, editor_mode_help for
// F1, else mode_stay.
int overview_event(const SDL_Event *ev);
