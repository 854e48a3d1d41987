// Fuzzes a whole style from bytes: palette, object, frame-list and block files
// of both types and the animation set, parsed in the order style_load reads
// them; every frame of every definition is drawn.
#include "cmp.h"
#include "fuzz_support.h"
#include "style.h"

static const int palette_entries = 208;

// Parses the files as style_load does: palette, then temp objects and blocks,
// perm objects and blocks, then the animation set, ending at the first file
// that is absent or refused with what came before kept.
static void parse_style(fuzz_input_struct *input, style_struct *style) {
    fuzz_file_struct palette = fuzz_next_file(input);
    if (!palette.present) {
        return;
    }
    style_read_palette(palette.data, palette.size, style->palette, palette_entries);
    const char *names[2][3] = {{"STYLES/TEMP000.OBJ", "STYLES/TEMP000.FRL", "STYLES/TEMP000.BLK"},
                               {"STYLES/PERM000.OBJ", "STYLES/PERM000.FRL", "STYLES/PERM000.BLK"}};
    for (int k = 0; k < 2; k++) {
        int type = k == 0 ? 1 : 0;
        fuzz_file_struct obj = fuzz_next_file(input);
        fuzz_file_struct frl = fuzz_next_file(input);
        if (!obj.present || !frl.present ||
            style_parse_objects(obj.data, obj.size, frl.data, frl.size, names[k][0], names[k][1],
                                &style->objects[type], &style->object[type]) != 0) {
            return;
        }
        fuzz_file_struct blk = fuzz_next_file(input);
        if (!blk.present || style_parse_blocks(blk.data, blk.size, names[k][2],
                                               &style->blocks[type], &style->block[type]) != 0) {
            return;
        }
    }
    fuzz_file_struct ind = fuzz_next_file(input);
    fuzz_file_struct stream = fuzz_next_file(input);
    if (ind.present && stream.present) {
        cmp_parse(ind.data, ind.size, stream.data, stream.size, "STYLES/OBJEC000.IND",
                  "STYLES/OBJEC000.CMP", &style->skill);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_input_struct input = fuzz_input(data, size);
    style_struct loaded = {};
    parse_style(&input, &loaded);
    SDL_Surface *surface = fuzz_surface();
    int drawing = 0;
    // Types, definitions and frames one beyond what exists are asked for too.
    for (int type = -1; type <= 2 && drawing < fuzz_drawings_limit; type++) {
        int definitions = type == 0 || type == 1 ? loaded.objects[type] : 1;
        for (int object = -1; object <= definitions && drawing < fuzz_drawings_limit; object++) {
            int frames = 1;
            if ((type == 0 || type == 1) && object >= 0 && object < definitions) {
                frames = loaded.object[type][object].frames;
            }
            for (int frame = 0; frame <= frames && drawing < fuzz_drawings_limit; frame++) {
                const int *at = fuzz_position_for(size, drawing++);
                style_blit_object(surface, at[0], at[1], &loaded, type, object, frame);
            }
        }
    }
    // The animation set has drawings of its own.
    int skill_drawing = 0;
    for (int animation = -1;
         animation <= loaded.skill.animations && skill_drawing < fuzz_drawings_limit; animation++) {
        int frames = animation >= 0 && animation < loaded.skill.animations
                         ? loaded.skill.animation[animation].frames
                         : 1;
        for (int frame = -1; frame <= frames && skill_drawing < fuzz_drawings_limit; frame++) {
            const int *at = fuzz_position_for(size, drawing + skill_drawing++);
            cmp_blit(surface, at[0], at[1], &loaded.skill, animation, frame);
        }
    }
    style_free(&loaded);
    style_free(&loaded);
    return 0;
}
