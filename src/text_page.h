// The pages of words drawn with the built-in font (the start screen, the help
// page): their six colours, which borrow palette entries 1 to 6 while a page
// shows, and the entries' own colours put back when it goes.
#pragma once

#include <SDL.h>

// The palette entries a page draws with. They lie among the tribe's (0 to
// 31), so a page that covers a level must put them back (text_page_restore).
const Uint8 text_page_background = 1;
const Uint8 text_page_text = 2;
const Uint8 text_page_dim = 3;
const Uint8 text_page_bar = 4;
const Uint8 text_page_accent = 5;
const Uint8 text_page_mark = 6;
const int text_page_colour_count = 6;

// The colours a page found in the entries it borrowed.
struct text_page_saved_struct {
    SDL_Color colours[text_page_colour_count];
    bool saved;
};

// Gives entries text_page_background .. text_page_mark the pages' colours,
// in the window and in display_surface. With saved not null, what the
// entries held in display_surface's palette is kept there first.
void text_page_use_colours(text_page_saved_struct *saved);

// Puts back the colours text_page_use_colours kept in *saved (nothing when
// it kept none).
void text_page_restore(const text_page_saved_struct *saved);

// Fills the rectangle (x, y, w, h) of dest with the palette index colour,
// clipped to dest.
void text_page_fill(SDL_Surface *dest, int x, int y, int w, int h, Uint8 colour);
