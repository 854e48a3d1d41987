// Selecting many objects with the mouse: Shift with a click adds the object
// in front to the selection or removes it, and a left press on one of
// several selected objects keeps them all for a drag, selecting it alone at
// a release before the drag moved them. Owns what that press leaves pending
// for the release, and the dashed frames of the selected objects besides the
// primary.
#pragma once

#include <SDL.h>

#include <vector>

#include "object_frame.h"
#include "selection_record.h"

struct multi_select_struct {
    // A left press on one of several selected objects made it the primary
    // and kept them all; a release before the drag moved them selects it
    // alone.
    bool single_on_release;
};

extern multi_select_struct multi_select;

// Nothing pending for the release; every left or right press in the level
// view starts from this.
void multi_select_reset(void);

// What multi_select_click did with a click in the level view.
// Not taken: the click selects the object in front alone.
const int multi_select_plain = 0;
// Taken: the selection and *draggable are as they must be.
const int multi_select_taken = 1;
// Shift where no object is: the selection stays and may not be dragged; a
// left press there may start a rectangle selection.
const int multi_select_on_nothing = 2;

// A left (button 1) or right click in the level view on object id of list
// type (id -1 for none), Shift held or not: with Shift, object id is added
// to *selection (as the primary) or removed from it, *draggable telling
// whether it was added; a left press without Shift on one of several
// selected objects makes it the primary and keeps them all, and the release
// decides. Returns one of the answers above.
int multi_select_click(selection_struct *selection, int button, bool shift, int type, int id,
                       bool *draggable);

// A drag moved the selected objects: the release keeps them all.
void multi_select_moved(void);

// The left button's release: when a press left it pending and no drag
// moved the objects since, *selection becomes its primary alone. Returns
// whether it did so.
bool multi_select_release(selection_struct *selection);

// *selection becomes its primary alone (what a command that steps the
// selection leaves).
void multi_select_primary_alone(selection_struct *selection);

// The frames of the objects of *selection but the primary that reach the
// view's surface (object_frame_place), permanent objects first, each list in
// the selection's order.
std::vector<SDL_Rect> multi_select_frames(const selection_struct *selection,
                                          const object_frame_view_struct &view);

// Draws those frames on dest with the dashes at phase (box_dashed_at), so
// that they move together with the selection frame's.
void multi_select_draw_frames(SDL_Surface *dest, const std::vector<SDL_Rect> &frames, int phase);
