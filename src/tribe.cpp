// The tribe bundle: its 32 palette colours, its animation set and its panel
// frame set under GRAPHICS/, loaded by tribe number.
#include "tribe.h"

#include <cstdio>
#include <vector>

#include "binary.h"
#include "style.h"

tribe_struct tribe;

static const int palette_entries = 32;

void tribe_read_palette(const Uint8 *data, size_t size, tribe_struct *tribe) {
    style_read_palette(data, size, tribe->palette, palette_entries);
}

int tribe_load(tribe_struct *tribe, int n) {
    char pal_n[32];
    char cmp_n[32];
    char panel_n[32];
    snprintf(pal_n, sizeof pal_n, "GRAPHICS/TRIBE%03d.PAL", n);
    std::vector<Uint8> contents;
    int loaded = binary_load_file(pal_n, &contents, tribe_palette_file_limit);
    if (loaded == binary_load_too_large) {
        printf("%s:%d\t%s: longer than %zu bytes\n", __FILE__, __LINE__, pal_n,
               tribe_palette_file_limit);
        return -1;
    }
    if (loaded != 0) {
        printf("%s:%d\t%s\n", __FILE__, __LINE__, pal_n);
        return -1;
    }
    tribe_read_palette(contents.data(), contents.size(), tribe);

    // Either member may fail on its own (it reports and stays as it was); the
    // bundle still loads.
    snprintf(cmp_n, sizeof cmp_n, "GRAPHICS/TRIBE%03d", n);
    snprintf(panel_n, sizeof panel_n, "GRAPHICS/TPANL%03d", n);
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
