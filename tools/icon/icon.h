// quorvedit-icon: the desktop icon, pixel art of the editor at work: a
// night-time level, a brick wall in the dashed selection frame with the
// pointer on it, the panels along the bottom edge.
#pragma once

#include <SDL.h>

#include "render.h"

// The side of the icon's own pixel grid.
const int icon_pixels = 64;

// The icon's colours, by palette index; entries the icon does not use are black.
void icon_palette(SDL_Color colours[256]);

// Draws the icon into picture, which is icon_pixels * scale pixels square
// (scale >= 1): each pixel of the icon's grid becomes a scale x scale square.
void icon_draw(render_picture_struct *picture, int scale);

// The whole program: quorvedit-icon SIZE OUT.png, SIZE a multiple of 64.
// Returns 0; 2 after a usage line for wrong arguments; 1 when the picture
// cannot be written (after a line naming it).
int icon_main(int argc, char **argv);
