// The window tests' shared checks: loading, the saved files, the screenshot.
#include "window_check.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "binary.h"
#include "file_compare.h"
#include "graphics.h"
#include "level.h"
#include "quorvedit.h"
#include "render.h"
#include "style.h"
#include "tribe.h"

// Fills the globals with level 0 of directory, then goes back to the caller's directory so that
// relative paths used later still resolve. Failure ends the program with status 2.
void window_check_load(const char *directory) {
    char previous[4096];
    if (getcwd(previous, sizeof previous) == nullptr || chdir(directory) != 0) {
        printf("cannot enter %s\n", directory);
        exit(2);
    }
    level_free(&level);
    style_free(&style);
    tribe_free(&tribe);
    graphics_free(&font);
    level = level_struct();
    // The level comes first because its tribe and style numbers choose what is loaded next.
    if (level_load(&level, 0) != 0 || tribe_load(&tribe, level.tribe) != 0 ||
        style_load(&style, level.style) != 0 || graphics_load(&font, graphics_font_name) != 0) {
        printf("level 0 of %s does not load\n", directory);
        exit(2);
    }
    if (chdir(previous) != 0) {
        exit(2);
    }
}

// Call it before setting up a selection or pointer, since editor_reset runs here.
void window_check_begin_screen(render_picture_struct *picture) {
    if (render_picture_create(picture, window_check_screen_w, window_check_screen_h) != 0) {
        printf("no picture of %d x %d can be made\n", window_check_screen_w, window_check_screen_h);
        exit(2);
    }
    // Borrowed from the picture, which must outlive its use as display_surface.
    display_surface = picture->surface;
    editor_reset();
}

// Compare the screen before this call: the surface goes with the picture.
void window_check_end_screen(render_picture_struct *picture) {
    render_picture_free(picture);
    display_surface = nullptr;
}

// Tries permanent objects with 5000 as the last argument, then temporary ones, then permanent ones
// with 0; the first hit wins. If all three miss, type is -1 and index stays negative.
void window_check_front(int x, int y, int *type, int *index) {
    *type = 0;
    *index = get_object_by_position(x, y, 0, 5000);
    if (*index < 0) {
        *type = 1;
        *index = get_object_by_position(x, y, 1, 0);
    }
    if (*index < 0) {
        *type = 0;
        *index = get_object_by_position(x, y, 0, 0);
    }
    if (*index < 0) {
        *type = -1;
    }
}

// Encodes the global level, so the caller must first apply the expected edits to it.
bool window_check_saved_files(const char *directory) {
    std::vector<Uint8> contents[3];
    level_encode(&level, contents);
    return file_compare_level(directory, level, contents);
}

// One entry per pixel, row by row, each starting as one that must match exactly.
std::vector<int> window_check_mask(void) {
    return std::vector<int>(window_check_screen_w * window_check_screen_h, window_check_known);
}

// Marks a border one pixel thick, clipped to the screen: 3 x 3 marks 8 pixels and leaves the
// centre. A zero width or height marks nothing.
void window_check_mark_outline(std::vector<int> *mask, int x, int y, int w, int h) {
    for (int r = y; r < y + h; r++) {
        for (int c = x; c < x + w; c++) {
            bool edge = r == y || r == y + h - 1 || c == x || c == x + w - 1;
            if (edge && r >= 0 && c >= 0 && r < window_check_screen_h &&
                c < window_check_screen_w) {
                (*mask)[r * window_check_screen_w + c] = window_check_dash;
            }
        }
    }
}

void window_check_mark_preview(std::vector<int> *mask, const SDL_Rect &preview, int frames) {
    if (frames <= 2) {
        return;
    }
    // The outermost pixel on each side stays under the exact comparison.
    for (int r = preview.y + 1; r < preview.y + preview.h - 1; r++) {
        for (int c = preview.x + 1; c < preview.x + preview.w - 1; c++) {
            if (r >= 0 && c >= 0 && r < window_check_screen_h && c < window_check_screen_w) {
                (*mask)[r * window_check_screen_w + c] = window_check_any;
            }
        }
    }
}

// Returns the number of wrong pixels, or -1 for a file of the wrong size, leaving the three counts
// unset. drawn comes from the composed screen, white_dashes from the screenshot.
int window_check_screen(const SDL_Surface *screen, const std::vector<int> &mask, const char *shot,
                        int *drawn, int *dashes, int *white_dashes) {
    const int w = window_check_screen_w;
    const int h = window_check_screen_h;
    SDL_Color colours[256];
    render_palette(colours);
    std::vector<Uint8> rgb;
    binary_load_file(shot, &rgb);
    if (rgb.size() != static_cast<size_t>(3 * w * h)) {
        printf("%s: %zu bytes, not a %d x %d RGB picture\n", shot, rgb.size(), w, h);
        return -1;
    }
    const Uint8 *pixels = static_cast<const Uint8 *>(screen->pixels);
    int wrong = 0;
    *drawn = 0;
    *dashes = 0;
    *white_dashes = 0;
    for (int r = 0; r < h; r++) {
        for (int c = 0; c < w; c++) {
            const Uint8 *p = &rgb[3 * (r * w + c)];
            // Surface rows are pitch bytes apart, while the screenshot's are packed at 3 * w.
            Uint8 index = pixels[r * screen->pitch + c];
            auto is = [p](const SDL_Color &colour) {
                return p[0] == colour.r && p[1] == colour.g && p[2] == colour.b;
            };
            int what = mask[r * w + c];
            // A dash pixel passes as entry 0, entry 255 or its composed colour.
            bool ok = what == window_check_any ||
                      (what == window_check_dash && (is(colours[0]) || is(colours[255]))) ||
                      is(colours[index]);
            *drawn += r < h - 40 && index != 255 && index != 0;
            *dashes += what == window_check_dash;
            *white_dashes += what == window_check_dash && is(colours[255]);
            // wrong counts every mismatch, but only the first ten are printed.
            if (!ok && wrong++ < 10) {
                printf("pixel %d,%d is %u %u %u, expected entry %d\n", c, r, p[0], p[1], p[2],
                       index);
            }
        }
    }
    return wrong;
}
