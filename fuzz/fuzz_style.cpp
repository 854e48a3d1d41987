// Fuzzes a whole style: palette, object, frame-list and block files of both
// types and the animation set; every frame of every definition is drawn.
#include "cmp.h"
#include "fuzz_support.h"
#include "style.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_enter_scratch_directory();
    fuzz_input_struct input = fuzz_input(data, size);
    const char *files[] = {"STYLES/DATA000.PAL", "STYLES/TEMP000.OBJ",  "STYLES/TEMP000.FRL",
                           "STYLES/TEMP000.BLK", "STYLES/PERM000.OBJ",  "STYLES/PERM000.FRL",
                           "STYLES/PERM000.BLK", "STYLES/OBJEC000.IND", "STYLES/OBJEC000.CMP"};
    for (const char *file : files) {
        fuzz_write_next_file(&input, file);
    }
    style_struct loaded = {};
    style_load(&loaded, 0);
    SDL_Surface *surface = fuzz_surface();
    // Types, definitions and frames one beyond what exists are asked for too.
    for (int type = -1; type <= 2; type++) {
        int definitions = type == 0 || type == 1 ? loaded.objects[type] : 1;
        for (int object = -1; object <= definitions; object++) {
            int frames = 1;
            if ((type == 0 || type == 1) && object >= 0 && object < definitions) {
                frames = loaded.object[type][object].frames;
            }
            for (int frame = 0; frame <= frames; frame++) {
                for (int p = 0; p < fuzz_position_count; p++) {
                    style_blit_object(surface, fuzz_positions[p][0], fuzz_positions[p][1], &loaded,
                                      type, object, frame);
                }
            }
        }
    }
    for (int animation = -1; animation <= loaded.skill.animations; animation++) {
        int frames = animation >= 0 && animation < loaded.skill.animations
                         ? loaded.skill.animation[animation].frames
                         : 1;
        for (int frame = -1; frame <= frames; frame++) {
            cmp_blit(surface, 100, 100, &loaded.skill, animation, frame);
        }
    }
    style_free(&loaded);
    style_free(&loaded);
    return 0;
}
