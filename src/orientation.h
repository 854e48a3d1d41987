// The orientation line: over the level view of a new or empty level, until
// its first edit, one line says how to place an object and that F1 lists
// every key.
#pragma once

#include <SDL.h>

#include "damage.h"

// What the line says.
extern const char *const orientation_text;

// Whether the line shows: the level loaded (a new one counts as loaded), it
// has no object in either list, and no edit was made since it was opened
// (nothing to undo or redo).
bool orientation_shown(void);

// The line's bar on a surface of w x h whose bottom panels_height pixels
// are the panels: centred across, in the middle of the view above them.
SDL_Rect orientation_bar(int w, int h, int panels_height);

// Call once per frame before the level view is drawn: true when the line
// showed at the last call and does not now, so that the whole view must be
// drawn again to take it away.
bool orientation_went(void);

// Draws the line (entry 0 on a bar of entry 255, the colours of the
// selection's dashes, readable on any level's palette) onto dest over the
// level view just drawn, when it shows, and adds its bar to *damage (unless
// null).
void orientation_draw(SDL_Surface *dest, int panels_height, damage_struct *damage);
