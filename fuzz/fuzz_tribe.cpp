// Fuzzes the tribe bundle from bytes: palette, animations and panel, parsed
// in the order tribe_load reads them; every animation frame and every panel
// frame is drawn.
#include "cmp.h"
#include "fuzz_support.h"
#include "graphics.h"
#include "tribe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_input_struct input = fuzz_input(data, size);
    fuzz_file_struct palette = fuzz_next_file(&input);
    tribe_struct loaded = {};
    // Without its palette nothing else of a tribe is read; either member may
    // fail on its own.
    if (palette.present) {
        tribe_read_palette(palette.data, palette.size, &loaded);
        fuzz_file_struct ind = fuzz_next_file(&input);
        fuzz_file_struct stream = fuzz_next_file(&input);
        fuzz_file_struct din = fuzz_next_file(&input);
        fuzz_file_struct del = fuzz_next_file(&input);
        if (ind.present && stream.present) {
            cmp_parse(ind.data, ind.size, stream.data, stream.size, "GRAPHICS/TRIBE000.IND",
                      "GRAPHICS/TRIBE000.CMP", &loaded.cmp);
        }
        if (din.present && del.present) {
            graphics_parse(din.data, din.size, del.data, del.size, "GRAPHICS/TPANL000.DIN",
                           "GRAPHICS/TPANL000.DEL", &loaded.panel);
        }
    }
    SDL_Surface *surface = fuzz_surface();
    int drawing = 0;
    for (int animation = -1; animation <= loaded.cmp.animations && drawing < fuzz_drawings_limit;
         animation++) {
        int frames = animation >= 0 && animation < loaded.cmp.animations
                         ? loaded.cmp.animation[animation].frames
                         : 1;
        for (int frame = -1; frame <= frames && drawing < fuzz_drawings_limit; frame++) {
            const int *at = fuzz_position_for(size, drawing++);
            tribe_blit(surface, at[0], at[1], &loaded, animation, frame);
        }
    }
    // The panel has drawings of its own.
    for (int frame = -1; frame <= loaded.panel.frames && frame < fuzz_drawings_limit; frame++) {
        graphics_blit(surface, -3, fuzz_surface_height - 20, &loaded.panel, frame, 640, 80);
    }
    tribe_free(&loaded);
    tribe_free(&loaded);
    return 0;
}
