// The tribe bundle: its 32 palette colours, its animation set and its panel
// frame set under GRAPHICS/, loaded by tribe number.
#include "tribe.h"

#include <cstdio>
#include <vector>

#include "binary.h"
#include "style.h"

tribe_struct tribe;

static const int palette_entries = 32;

int tribe_load(tribe_struct *tribe, int n) {
    char pal_n[32];
    char cmp_n[32];
    char panel_n[32];
    snprintf(pal_n, sizeof pal_n, "GRAPHICS/TRIBE%03d.PAL", n);
    std::vector<Uint8> contents;
    if (binary_load_file(pal_n, &contents) != 0) {
        printf("%s:%d\t%s\n", __FILE__, __LINE__, pal_n);
        return -1;
    }
    // Components past the end of a short file are 0.
    binary_reader_struct reader = binary_reader(contents);
    for (int i = 0; i < palette_entries; i++) {
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        binary_read_u8(&reader, &r);
        binary_read_u8(&reader, &g);
        binary_read_u8(&reader, &b);
        tribe->palette[i].r = style_scale_component(r);
        tribe->palette[i].g = style_scale_component(g);
        tribe->palette[i].b = style_scale_component(b);
    }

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
