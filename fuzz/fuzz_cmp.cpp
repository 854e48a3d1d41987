// Fuzzes compressed animation sets: index and stream file; every frame is
// drawn on, across and off the surface.
#include "cmp.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_enter_scratch_directory();
    fuzz_input_struct input = fuzz_input(data, size);
    fuzz_write_next_file(&input, "GRAPHICS/ANIM.IND");
    fuzz_write_next_file(&input, "GRAPHICS/ANIM.CMP");
    cmp_struct loaded = {};
    cmp_load(&loaded, "GRAPHICS/ANIM");
    SDL_Surface *surface = fuzz_surface();
    for (int animation = -1; animation <= loaded.animations; animation++) {
        int frames = animation >= 0 && animation < loaded.animations
                         ? loaded.animation[animation].frames
                         : 1;
        for (int frame = -1; frame <= frames; frame++) {
            for (int p = 0; p < fuzz_position_count; p++) {
                cmp_blit(surface, fuzz_positions[p][0], fuzz_positions[p][1], &loaded, animation,
                         frame);
            }
        }
    }
    cmp_free(&loaded);
    cmp_free(&loaded);
    return 0;
}
