// The editor's state, one record per lifetime: the run's (the mode, the
// pointer, the keyboard), the open level's (its view, selection, drag and
// picture) and the frame's (the modifiers sampled at its start); and the
// questions every part asks of it.
#pragma once

#include <SDL.h>

#include <vector>

#include "level.h"
#include "selection.h"
#include "style.h"
#include "view_aids.h"

// What lives from start-up to shut-down, whichever level is open.
struct editor_run_struct {
    // The mode that has the window (src/mode).
    int mode;
    // Pointer position and button mask of the latest mouse-motion event.
    int mouse_x;
    int mouse_y;
    int mouse_state;
    // A motion event came since the start or since the pointer last left
    // the window: (mouse_x, mouse_y) is where the pointer is.
    bool pointer_in_window;
    // The display library's key-state array (non-zero while a key is down);
    // null reads as no key held.
    const Uint8 *key_state;
    bool quit;
};

// What belongs to the level open now: its view, its selection and what a
// drag in it has under way, and its picture. (A rectangle selection under
// way is src/rectangle_select's, a press that keeps many selected
// src/multi_select's, a pan src/view_pan's.)
struct editor_level_struct {
    // The selection (src/selection): every selected object, and the primary
    // one, selection.selected_type and selection.selected_id (-1 when nothing
    // is selected), that the panels show and the kind keys change.
    selection_struct selection;
    // Screen rectangle of the primary's dashed frame, computed at each redraw.
    SDL_Rect selection_frame;
    // The dashed frames of the other selected objects that reach the screen,
    // computed at each redraw.
    std::vector<SDL_Rect> member_frames;
    // The selection was made by a click in the level view, so it may be dragged.
    bool selection_draggable;
    // The level view is drawn again in this frame's composition. Only the
    // level view's own: every mode keeps its own flag for its own picture.
    bool redraw;
    // The pending redraw was asked for by drag steps and moves of the
    // rectangle selection's outline alone; the steps made drag_changes
    // changes to the lists since the level view was drawn.
    bool partial_redraw;
    unsigned long drag_changes;
    // The view origin: level coordinates of the screen's top-left pixel.
    int level_x;
    int level_y;
    // Mouse movement not yet applied to a dragged object.
    int mouse_snap_x;
    int mouse_snap_y;
};

// What each frame samples once at its start.
struct editor_frame_struct {
    // 2 while a Shift key is held, else 1; and whether a Shift key and a
    // Ctrl key are held.
    int delta_multipier;
    bool shift_held;
    bool control_held;
};

// Everything the editor keeps from one frame to the next: the three records
// side by side, each field named as its own (editor.selection, editor.quit).
struct editor_struct : editor_run_struct, editor_level_struct, editor_frame_struct {};

extern editor_struct editor;

// The selected object, or null when nothing (or nothing that exists) is selected.
level_object_struct *editor_selected_object(void);

// True when rect->x <= x < rect->x + rect->w and the same vertically.
bool point_in_rectangle(int x, int y, const SDL_Rect *rect);

// The definition that object o of list type was last resolved to (its
// style_id, which drawing and hit testing keep current), or null when it
// has none.
const style_object_struct *editor_object_definition(const level_object_struct *o, int type);

// The definition that draws o of list type, resolving (and caching) its
// style index; null when its id has no definition of that type.
const style_object_struct *editor_resolved_definition(level_object_struct *o, int type);

// Asks for the whole level view to be drawn again in this frame.
void editor_redraw_whole(void);

// Records where the pointer is and which buttons are held (what the level
// panel shows and the next press starts from), in every mode.
void editor_track_pointer(const SDL_MouseMotionEvent *ev);

// Forgets the mouse movement not yet applied to a dragged object.
void editor_clear_drag_remainders(void);

// The view origin on one axis clamped as scrolling clamps it: below 0 gives
// 0, otherwise size or more gives size - 1.
int editor_clamp_origin(int origin, int size);

// Moves the view so that the level point (x, y) lies at the screen's centre
// (at the zoom in force), clamped as scrolling clamps it, and redraws.
void editor_centre_view(int x, int y);
