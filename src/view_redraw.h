// The level view's redraw bookkeeping beside its cache: whether a pending
// redraw is whole or only the parts drag steps changed, the outlines placed
// over the view, what such a redraw draws again, and what every frame's
// outlines add to the frame's damage. The front end draws; this says where.
#pragma once

#include <SDL.h>

#include <vector>

#include "damage.h"

// The outlines over the level view: the selection frame around the primary
// (editor.selection_frame), the other selected objects' frames
// (editor.member_frames) and the rectangle selection's outline
// (rectangle_select.frame).
struct view_redraw_outlines_struct {
    SDL_Rect selection_frame;
    std::vector<SDL_Rect> member_frames;
    SDL_Rect rectangle_frame;
};

// Asks for a redraw of what a drag step or a move of the rectangle
// selection's outline changed; a redraw already asked for by anything else
// stays whole.
void view_redraw_partly(void);

// The outlines placed now; and placing these as the ones over the view.
view_redraw_outlines_struct view_redraw_placed(void);
void view_redraw_place(const view_redraw_outlines_struct &outlines);

// Whether the picture on display_surface is already the level view due now
// (style definitions of these fingerprints) with the outlines due placed
// (view_cache_same_picture): the scrolling asks for a redraw in every frame
// the pointer rests on an edge, and most such frames change nothing. The
// outlines placed stay those placed before the call.
bool view_redraw_unchanged(const unsigned long long fingerprints[2],
                           const view_redraw_outlines_struct &due);

// For a redraw of the parts alone (view_cache_only_drag_changes): places the
// outlines due and gives the parts of a w x h surface to draw again, where
// the dragged objects and their frames were drawn and where they are now
// (one rectangle around them all, while editor.drag_changes counts steps)
// and the old rectangle outline's sides when it moved. The cached style
// indices are those the drawing leaves (resolved before the call).
std::vector<SDL_Rect> view_redraw_changed_parts(const view_redraw_outlines_struct &due, int w,
                                                int h);

// After the level view was drawn on a w x h surface and its outlines placed:
// no redraw pending, and what the view was drawn from (these fingerprints)
// kept in view_cache with the primary's box.
void view_redraw_drawn(const unsigned long long fingerprints[2], int w, int h);

// Adds to *damage the outlines placed, as box_dashed draws them on a w x h
// surface: the selection frame's sides and the rectangle outline's, then the
// other selected objects' frames side by side while they leave room in the
// list for the three panels, else one rectangle around them all.
void view_redraw_add_outlines(damage_struct *damage, int w, int h);
