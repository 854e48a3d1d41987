// The dashed frame around a placed object on the level view: the one box
// computation that the selection frame and the other selected objects'
// frames share.
#pragma once

#include <SDL.h>

#include "level.h"

// The view a frame is placed on: its origin in level coordinates, its zoom
// 1/factor (src/zoom) and its surface's size.
struct object_frame_view_struct {
    int level_x;
    int level_y;
    int factor;
    int w;
    int h;
};

// The frame of o of list type: one pixel larger on every side than the
// pixels that show its box on the view (an object whose id has no
// definition gets a box of one cell, so that it can be seen and moved),
// into *frame; false, *frame untouched, when it misses the surface. The
// object's style index is resolved (editor_resolved_definition).
bool object_frame_place(level_object_struct *o, int type, const object_frame_view_struct &view,
                        SDL_Rect *frame);
