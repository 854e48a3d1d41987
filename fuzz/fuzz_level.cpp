// Fuzzes the level files: load, save into the same directory, reload, and
// the reloaded objects must be the ones that were saved.
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "level.h"

static Uint16 header_field(const uint8_t *data, size_t size, size_t offset) {
    // The framing puts the level file first: 4 length bytes, then its bytes.
    if (size < 4) {
        return 0;
    }
    size_t length = data[0] | data[1] << 8 | data[2] << 16 | static_cast<size_t>(data[3]) << 24;
    if (offset + 2 > length || 4 + offset + 2 > size) {
        return 0;
    }
    return static_cast<Uint16>(data[4 + offset] | data[4 + offset + 1] << 8);
}

static bool same_objects(const level_struct *a, const level_struct *b) {
    for (int type = 0; type < 2; type++) {
        if (a->objects[type] != b->objects[type]) {
            return false;
        }
        for (int i = 0; i < a->objects[type]; i++) {
            const level_object_struct &p = a->object[type][i];
            const level_object_struct &q = b->object[type][i];
            if (p.id != q.id || p.x != q.x || p.y != q.y || q.style_id != -1) {
                return false;
            }
        }
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_enter_scratch_directory();
    fuzz_clear_directory("LEVELS");
    char temp_n[32];
    char perm_n[32];
    snprintf(temp_n, sizeof temp_n, "LEVELS/TEMP%03d.OBS", header_field(data, size, 6));
    snprintf(perm_n, sizeof perm_n, "LEVELS/PERM%03d.OBS", header_field(data, size, 8));
    fuzz_input_struct input = fuzz_input(data, size);
    fuzz_write_next_file(&input, "LEVELS/LEVEL000.DAT");
    fuzz_write_next_file(&input, temp_n);
    fuzz_write_next_file(&input, perm_n);

    level_struct loaded = {};
    if (level_load(&loaded, 0) == 0) {
        if (level_save(&loaded, 0) != 0) {
            abort();
        }
        level_struct reloaded = {};
        if (level_load(&reloaded, 0) != 0 || !same_objects(&loaded, &reloaded)) {
            abort();
        }
        level_free(&reloaded);
    }
    level_free(&loaded);
    level_free(&loaded);
    return 0;
}
