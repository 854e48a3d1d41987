// What the level view on display_surface was last drawn from, and whether
// the view due now is that one, or differs from it by drag steps alone.
#pragma once

#include <SDL.h>

#include <vector>

#include "level.h"
#include "selection_record.h"
#include "view_aids.h"

// What the level view on display_surface was last drawn from: a redraw
// asked for when none of it changed draws nothing and sends nothing, and a
// drag step or a move of the rectangle selection's outline that changed
// nothing else redraws only the parts of it that it changed.
struct level_view_drawn_struct {
    bool valid;
    // The surface and its pixels' place and shape.
    const SDL_Surface *surface;
    const void *pixels;
    int w;
    int h;
    int pitch;
    int level_x;
    int level_y;
    // The zoom factor it was drawn at.
    int zoom;
    // Every selected object, and the primary one's box on the surface,
    // clipped (size 0 for none).
    selection_struct selected;
    SDL_Rect box;
    SDL_Rect preview_panel;
    // edit_changes() then, and each list's array, count and index
    // generation, and the fingerprint of the style's definitions.
    unsigned long changes;
    const void *object[2];
    int objects[2];
    unsigned long generation[2];
    unsigned long long definitions[2];
    // Each list's objects as they were drawn, cached style index included.
    std::vector<level_object_struct> drawn_objects[2];
    // The outlines placed over it: the selection frame, the other selected
    // objects' frames and the rectangle selection's outline.
    SDL_Rect selection_frame;
    std::vector<SDL_Rect> member_frames;
    SDL_Rect rectangle_frame;
    // The view aids that were on, and the level's size their edges show.
    view_aids_struct aids;
    int level_width;
    int level_height;
};

// The level view last drawn on display_surface.
extern level_view_drawn_struct view_cache;

// The picture on display_surface is no longer the level view's (a new
// display mode, a mode drawn over it, another level).
void view_cache_forget(void);

// Keeps what the level view just drawn was drawn from: the surface, the
// view origin and zoom, the selection and box (the primary's, clipped), the preview
// panel, the lists (edit_changes, arrays, counts, index generations, the
// objects themselves), the style (fingerprints), the outlines placed (from
// editor), the view aids and the level's size.
void view_cache_record(const unsigned long long fingerprints[2], SDL_Rect box);

// Whether the picture on display_surface is the level view last drawn, with
// only drag steps and moves of the rectangle selection's outline since then
// to tell it from the one due now (editor.partial_redraw, editor.drag_changes):
// the same surface, view, selection, panels and style (of these
// fingerprints), and lists changed by nothing but those steps; never with
// --whole-frames, a view aid on or the view zoomed (a zoomed view is drawn
// whole).
bool view_cache_only_drag_changes(const unsigned long long fingerprints[2]);

// Whether the level view due now would be drawn from what the one on
// display_surface was: the same surface, view and zoom, objects, style (of these
// fingerprints), selection, preview panel, view aids and level size (the
// edges aid shows it); never with --whole-frames.
bool view_cache_same_picture(const unsigned long long fingerprints[2]);

// Whether the outlines placed in editor now are those placed over the
// picture kept.
bool view_cache_same_outlines(void);

// Whether two rectangles are the same.
bool view_cache_same_rectangle(const SDL_Rect &a, const SDL_Rect &b);
