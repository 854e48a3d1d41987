// Fuzzes the tribe bundle: palette, animations and panel; every animation
// frame and every panel frame is drawn.
#include "fuzz_support.h"
#include "graphics.h"
#include "tribe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_enter_scratch_directory();
    fuzz_input_struct input = fuzz_input(data, size);
    const char *files[] = {"GRAPHICS/TRIBE000.PAL", "GRAPHICS/TRIBE000.IND",
                           "GRAPHICS/TRIBE000.CMP", "GRAPHICS/TPANL000.DIN",
                           "GRAPHICS/TPANL000.DEL"};
    for (const char *file : files) {
        fuzz_write_next_file(&input, file);
    }
    tribe_struct loaded = {};
    tribe_load(&loaded, 0);
    SDL_Surface *surface = fuzz_surface();
    for (int animation = -1; animation <= loaded.cmp.animations; animation++) {
        int frames = animation >= 0 && animation < loaded.cmp.animations
                         ? loaded.cmp.animation[animation].frames
                         : 1;
        for (int frame = -1; frame <= frames; frame++) {
            for (int p = 0; p < fuzz_position_count; p += 3) {
                tribe_blit(surface, fuzz_positions[p][0], fuzz_positions[p][1], &loaded, animation,
                           frame);
            }
        }
    }
    for (int frame = -1; frame <= loaded.panel.frames; frame++) {
        graphics_blit(surface, 0, 400, &loaded.panel, frame, 640, 80);
    }
    tribe_free(&loaded);
    tribe_free(&loaded);
    return 0;
}
