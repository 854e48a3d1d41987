// The rectangle selection: from a left press with Shift where no object is
// until the left button is released, a rectangle between the level point of
// the press and the pointer, whose objects join the selection at the end.
// Owns the rectangle under way and its dashed outline on the screen.
#pragma once

#include <SDL.h>

#include "selection_record.h"

struct rectangle_select_struct {
    // A rectangle is under way.
    bool active;
    // The level point of the press.
    int x;
    int y;
    // The screen point of the pointer since (the press's until it moves).
    int pointer_x;
    int pointer_y;
    // The dashed outline on the screen, placed at each redraw of the level
    // view (rectangle_select_outline, src/view_redraw); size 0 while none is
    // under way.
    SDL_Rect frame;
};

extern rectangle_select_struct rectangle_select;

// None under way and no outline, the corners at 0.
void rectangle_select_reset(void);

// Ends the one under way, if any, adding nothing (its outline goes at the
// next redraw).
void rectangle_select_cancel(void);

// Starts one at the level point (x, y), shown at the screen point
// (pointer_x, pointer_y).
void rectangle_select_start(int x, int y, int pointer_x, int pointer_y);

// The pointer moved to the screen point (x, y) while one is under way.
void rectangle_select_follow(int x, int y);

// The level rectangle between the press's level point and the level point
// the pointer shows (view origin (level_x, level_y), zoom 1/factor), both
// corner pixels inside: [*left, *right) x [*top, *bottom).
void rectangle_select_bounds(int level_x, int level_y, int factor, long long *left, long long *top,
                             long long *right, long long *bottom);

// Ends the one under way (the caller knows one is): every object whose box
// lies wholly inside the rectangle joins *selection (selection_add_inside),
// for the view origin (level_x, level_y) at zoom 1/factor.
void rectangle_select_end(selection_struct *selection, int level_x, int level_y, int factor);

// The outline for the view origin (level_x, level_y) at zoom 1/factor on a
// surface of w x h: its corner pixels the view pixels that show the
// rectangle's corner pixels, a side beyond the surface kept one pixel off it;
// size 0 when none is under way.
SDL_Rect rectangle_select_outline(int level_x, int level_y, int factor, int w, int h);
