// Fuzzes compressed animation sets from bytes: index and stream file; every
// frame is drawn on, across and off the surface.
#include "cmp.h"
#include "fuzz_support.h"

// Cuts the input into an index and a stream, parses both into one zeroed set, draws from it and
// frees it. The parse result is ignored, so drawing runs even on an empty set. Both loops stop on
// the one drawing count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_input_struct input = fuzz_input(data, size);
    fuzz_file_struct ind = fuzz_next_file(&input);
    fuzz_file_struct stream = fuzz_next_file(&input);
    cmp_struct loaded = {};
    if (ind.present && stream.present) {
        cmp_parse(ind.data, ind.size, stream.data, stream.size, "GRAPHICS/ANIM.IND",
                  "GRAPHICS/ANIM.CMP", &loaded);
    }
    SDL_Surface *surface = fuzz_surface();
    int drawing = 0;
    for (int animation = -1; animation <= loaded.animations && drawing < fuzz_drawings_limit;
         animation++) {
        // An animation number out of range has no entry to read a frame count from.
        int frames = animation >= 0 && animation < loaded.animations
                         ? loaded.animation[animation].frames
                         : 1;
        // With 3 frames this asks for -1 to 3.
        for (int frame = -1; frame <= frames && drawing < fuzz_drawings_limit; frame++) {
            const int *at = fuzz_position_for(size, drawing++);
            cmp_blit(surface, at[0], at[1], &loaded, animation, frame);
        }
    }
    cmp_free(&loaded);
    cmp_free(&loaded);
    return 0;
}
