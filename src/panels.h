// The panels along the screen's bottom edge: the level panel, the object
// panel and the animated preview of the selected object.
#pragma once

#include <SDL.h>

#include "damage.h"
#include "editor.h"
#include "mode.h"
#include "panel_cache.h"

// The panels' places and what they showed when last drawn.
struct panels_struct {
    // Their y (and the preview's w and h) are placed once per frame before
    // drawing, and the next frame's clicks test them.
    SDL_Rect level_panel;
    SDL_Rect object_panel;
    SDL_Rect preview_panel;
    // The preview panel is pushed down to the panels' top line.
    bool preview_panel_shoved;
    // No preview is shown (a page that lends the style's palette entries to
    // other colours is open).
    bool preview_hidden;
    panel_cache_struct level_panel_cache;
    panel_cache_struct object_panel_cache;
    panel_cache_struct preview_panel_cache;
};

extern panels_struct panels;

// The panels as the editor starts: the level panel at x 4, 120 x 40, the
// object panel at x 128, 88 x 40, the preview at x 220 of size 0, not
// shoved, their y 0 until placed; nothing drawn yet.
void panels_reset(void);

// Places the panels for this frame: the level and object panels on the
// bottom edge, the preview panel around the selected object's style object
// (on the bottom edge or, when shorter or shoved, on the other panels' top
// line), or of size 0 when nothing with a definition is selected or the
// preview is hidden.
void panels_place(void);

// The frame of a style object of frames frames (more than one) that the
// preview shows over frame 0 at ticks: 1 to frames - 1 in turn, 100 ms each.
int panels_preview_frame(int frames, Uint32 ticks);

// Draws the level panel, the object panel and the animated preview panel
// over display_surface, where the panels were placed; adds to *damage
// (unless null) the rectangles of those whose pixels changed since the frame
// before (a panel drawn again from the same lines changed nothing).
void panels_draw(const frame_state_struct *frame, damage_struct *damage = nullptr);
