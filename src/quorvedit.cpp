// The editor front end: start-up and shut-down, the frame loop, keyboard and
// mouse handling, scrolling, and the composition of every frame.
#include "quorvedit.h"

#include <cctype>
#include <climits>

SDL_Surface *display_surface = nullptr;
int surface_width = 640;
int surface_height = 480;

// Glyph frame of a character after folding to lower case, or -1 for none.
static int glyph_frame(int c) {
    if (c >= '0' && c <= '9') {
        return c - 18;
    }
    if (c >= 'a' && c <= 'z') {
        return c - 57;
    }
    if (c == ' ') {
        return 66;
    }
    if (c == '!') {
        return 67;
    }
    return -1;
}

void blit_text(SDL_Surface *dest, int x, int y, const graphics_struct *font, const char *text) {
    for (int i = 0; text[i] != '\0'; i++) {
        // tolower is only defined for unsigned char values.
        // A cell beyond the int range lies beyond any surface, and so does every later one.
        long long cell_x = static_cast<long long>(x) + 8LL * i;
        if (cell_x > INT_MAX) {
            break;
        }
        int frame = glyph_frame(tolower(static_cast<unsigned char>(text[i])));
        if (frame >= 0) {
            graphics_blit(dest, static_cast<int>(cell_x), y, font, frame, 8, 8);
        }
    }
}
