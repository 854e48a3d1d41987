// The editor front end: the window and its palette, the frame loop, the
// keyboard and mouse commands, scrolling and the composition of the screen.
#pragma once

#include <SDL.h>

#include "graphics.h"

// The window's surface (replaced by each change of display mode) and its
// fixed size, from which all screen geometry is computed.
extern SDL_Surface *display_surface;
extern int surface_width;
extern int surface_height;

// Draws text in one line from (x, y) with the glyphs of font, 8 pixels per
// character; a character without a glyph leaves its cell untouched.
void blit_text(SDL_Surface *dest, int x, int y, const graphics_struct *font, const char *text);
