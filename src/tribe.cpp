// The tribe bundle: its 32 palette colours, its animation set and its panel
// frame set under GRAPHICS/, loaded by tribe number.
#include "tribe.h"

#include <cstdio>
#include <vector>

#include "binary.h"
#include "style.h"

tribe_struct tribe;

static const int palette_entries = 32;

void tribe_file_name(char name[tribe_name_size], tribe_file file, int n) {
    static const char *const formats[] = {"GRAPHICS/TRIBE%03d.PAL", "GRAPHICS/TRIBE%03d",
                                          "GRAPHICS/TPANL%03d"};
    snprintf(name, tribe_name_size, formats[file], n);
}

void tribe_read_palette(const Uint8 *data, size_t size, tribe_struct *tribe) {
    style_read_palette(data, size, tribe->palette, palette_entries);
}

int tribe_load(tribe_struct *tribe, int n) {
    char pal_n[tribe_name_size];
    char cmp_n[tribe_name_size];
    char panel_n[tribe_name_size];
    tribe_file_name(pal_n, tribe_palette_file, n);
    std::vector<Uint8> contents;
    if (binary_load_reported(&contents, tribe_palette_file_limit, __FILE__, __LINE__, pal_n) != 0) {
        return -1;
    }
    tribe_read_palette(contents.data(), contents.size(), tribe);

    // Either member may fail on its own (it reports and stays as it was); the
    // bundle still loads.
    tribe_file_name(cmp_n, tribe_animations_file, n);
    tribe_file_name(panel_n, tribe_panel_file, n);
    cmp_load(&tribe->cmp, cmp_n);
    graphics_load(&tribe->panel, panel_n);
    return 0;
}

void tribe_free(tribe_struct *tribe) {
    cmp_free(&tribe->cmp);
    graphics_free(&tribe->panel);
}

void tribe_blit(SDL_Surface *dest, int x, int y, const tribe_struct *tribe, int animation,
                int frame) {
    cmp_blit(dest, x, y, &tribe->cmp, animation, frame);
}
