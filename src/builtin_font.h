// The editor's own small font: every printable ASCII character drawn as a
// text pixmap in the program, so that screens of words work without the
// game's font.
#pragma once

#include <SDL.h>

// Each glyph is 5 pixels wide and 9 high (7 above the base line, 2 for
// descenders); characters stand 6 pixels apart and lines 11 apart.
const int builtin_font_glyph_width = 5;
const int builtin_font_glyph_height = 9;
const int builtin_font_advance = 6;
const int builtin_font_line_height = 11;

// Whether c has a glyph of its own (space to '~'); every other byte is drawn
// as '?'.
bool builtin_font_has_glyph(char c);

// Width in pixels of text drawn in one line at scale 1: builtin_font_advance
// for every byte (the last one's gap included); 0 for an empty text.
int builtin_font_measure(const char *text);

// Draws text in one line from (x, y), the top-left corner of the first glyph:
// each set pixel of a glyph writes the palette index colour, every other pixel
// is left as it is. Clips each pixel against dest's full width and height;
// dest is 8 bits per pixel and locked by the caller.
void builtin_font_blit(SDL_Surface *dest, int x, int y, Uint8 colour, const char *text);

// builtin_font_blit with every glyph pixel drawn as a scale x scale square
// (scale 1 or more), measuring scale times builtin_font_measure across.
void builtin_font_blit_scaled(SDL_Surface *dest, int x, int y, Uint8 colour, int scale,
                              const char *text);
