// The picture every drawing goes to and the one line of text drawn on it.
// The front end (src/quorvedit) defines them; a module draws through them and
// includes nothing else of the front end.
#pragma once

#include <SDL.h>

#include "graphics.h"

// The 640 x 480 surface every drawing goes to (replaced by each change of
// display mode): the window's surface at scale 1, otherwise the off-screen
// picture that src/scale enlarges into the window; and its fixed size, from
// which all screen geometry is computed.
extern SDL_Surface *display_surface;
extern int surface_width;
extern int surface_height;

// Draws text in one line from (x, y) with the glyphs of font, 8 pixels per
// character; a character without a glyph leaves its cell untouched.
void blit_text(SDL_Surface *dest, int x, int y, const graphics_struct *font, const char *text);
