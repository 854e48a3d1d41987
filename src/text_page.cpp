// The pages' colours, lent by the palette and given back, and their filling.
#include "text_page.h"

#include "blit.h"
#include "scale.h"
#include "screen.h"

// Lends six palette entries to a page of words and gives them back, and fills its rectangles. A
// page calls text_page_use_colours first, which can keep the entries' old colours, and
// text_page_restore with the same struct when it goes.
static const SDL_Color page_colours[text_page_colour_count] = {
    {24, 28, 44, 0},  {232, 232, 236, 0}, {150, 154, 170, 0},
    {56, 76, 132, 0}, {250, 208, 96, 0},  {240, 120, 88, 0},
};

void text_page_use_colours(text_page_saved_struct *saved) {
    if (saved != nullptr) {
        saved->saved = false;
        const SDL_Palette *palette =
            display_surface != nullptr && display_surface->format != nullptr
                ? display_surface->format->palette
                : nullptr;
        // Entry 6 is the last one copied, so the palette needs at least 7 colours; with fewer,
        // saved stays false and text_page_restore changes nothing.
        if (palette != nullptr &&
            palette->ncolors >= text_page_background + text_page_colour_count) {
            for (int i = 0; i < text_page_colour_count; i++) {
                saved->colours[i] = palette->colors[text_page_background + i];
            }
            saved->saved = true;
        }
    }
    scale_set_colors(page_colours, text_page_background, text_page_colour_count);
}

void text_page_restore(const text_page_saved_struct *saved) {
    if (saved->saved) {
        scale_set_colors(saved->colours, text_page_background, text_page_colour_count);
    }
}

void text_page_fill(SDL_Surface *dest, int x, int y, int w, int h, Uint8 colour) {
    // Tested before the casts below, which would turn a width of -1 into 65535.
    if (w <= 0 || h <= 0) {
        return;
    }
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(x);
    rect.y = static_cast<Sint16>(y);
    rect.w = static_cast<Uint16>(w);
    rect.h = static_cast<Uint16>(h);
    blit_fill_rect(dest, &rect, colour);
}
