// What the level view on display_surface was last drawn from, and whether
// the view due now is that one, or differs from it by drag steps alone.
#pragma once

#include <SDL.h>

#include <type_traits>

#include "view_aids.h"

// The outlines placed over the level view: the selection frame, the other
// selected objects' frames (a fingerprint of them) and the rectangle
// selection's outline.
struct view_outlines_struct {
    SDL_Rect selection_frame;
    SDL_Rect rectangle_frame;
    unsigned long long member_frames;
};

// Everything the level view's picture on display_surface depends on, built
// whole by view_inputs_now and compared whole, byte for byte, so that an
// input of the picture is one field here and one line in view_inputs_now.
// Only plain values: the object lists are known by their edit counter and
// arrays, the selection and the member frames by fingerprints, never by
// copies of what they hold.
struct view_inputs_struct {
    // The surface and its pixels' place and shape.
    const SDL_Surface *surface;
    const void *pixels;
    int w;
    int h;
    int pitch;
    // The view origin.
    int level_x;
    int level_y;
    // The zoom factor (src/zoom).
    int zoom;
    // The selection: the primary, and a fingerprint of every selected index.
    int selected_type;
    int selected_id;
    unsigned long long selection;
    SDL_Rect preview_panel;
    // edit_changes(), through which every change of an object list goes, and
    // each list's array, count and index generation (a level loaded or
    // undone to another array), and the fingerprint of the style's
    // definitions of each list.
    unsigned long changes;
    const void *object[2];
    int objects[2];
    unsigned long generation[2];
    unsigned long long definitions[2];
    // The view aids that are on, and the level's size their edges show.
    view_aids_struct aids;
    int level_width;
    int level_height;
    // The outlines as they are placed in editor when the inputs are built.
    view_outlines_struct outlines;
};

// Compared byte for byte, copied as a whole.
static_assert(std::is_trivially_copyable<view_inputs_struct>::value,
              "the level view's inputs are plain values");

// What the level view on display_surface was last drawn from.
struct level_view_drawn_struct {
    bool valid;
    view_inputs_struct inputs;
    // The primary's box on the surface then, clipped (size 0 for none): where
    // a drag step's redraw starts from.
    SDL_Rect box;
};

// The level view last drawn on display_surface.
extern level_view_drawn_struct view_cache;

// The inputs of the level view due now, the style's definitions being those
// of these fingerprints and the outlines those placed in editor; every byte
// not a field's is 0, so that two builds compare as wholes.
void view_inputs_now(view_inputs_struct *inputs, const unsigned long long fingerprints[2]);

// Whether two builds of the inputs are the same.
bool view_inputs_same(const view_inputs_struct &a, const view_inputs_struct &b);

// The picture on display_surface is no longer the level view's (a new
// display mode, a mode drawn over it, another level).
void view_cache_forget(void);

// Keeps what the level view just drawn was drawn from (view_inputs_now, the
// outlines as placed in editor) and the primary's box.
void view_cache_record(const unsigned long long fingerprints[2], SDL_Rect box);

// Whether the picture on display_surface is the level view last drawn, with
// only drag steps and moves of the rectangle selection's outline since then
// to tell it from the one due now (editor.partial_redraw, editor.drag_changes):
// every input the same but the outlines and the editor's changes, which are
// those of the steps; never with --whole-frames, a view aid on or the view
// zoomed (a zoomed view is drawn whole).
bool view_cache_only_drag_changes(const unsigned long long fingerprints[2]);

// Whether the level view due now, with the outlines as placed in editor now,
// is the one on display_surface: every input the same; never with
// --whole-frames.
bool view_cache_same_picture(const unsigned long long fingerprints[2]);

// Whether two rectangles are the same.
bool view_cache_same_rectangle(const SDL_Rect &a, const SDL_Rect &b);
