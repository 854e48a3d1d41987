// Fuzzes the level files from bytes: the header and both object files are
// parsed, encoded as a save writes them, and parsed again; the second parse
// must give the same level and the encoding the same bytes.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "level.h"

static const size_t header_size = 30;
// Where a save's recounted fields lie in the level file.
static const size_t extra_quorvels_offset = 22;
static const size_t enemies_offset = 28;

static void check(bool holds) {
    if (!holds) {
        abort();
    }
}

// Parses the temp and then the perm object file, as level_load reads them;
// false at the first that is absent or refused.
static bool parse_lists(fuzz_file_struct files[2], level_struct *level) {
    for (int k = 0; k < 2; k++) {
        int type = k == 0 ? 1 : 0;
        if (!files[k].present ||
            level_parse_objects(files[k].data, files[k].size, &level->objects[type],
                                &level->object[type]) != 0) {
            return false;
        }
    }
    return true;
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
    fuzz_input_struct input = fuzz_input(data, size);
    fuzz_file_struct header = fuzz_next_file(&input);
    fuzz_file_struct lists[2] = {fuzz_next_file(&input), fuzz_next_file(&input)};
    if (!header.present) {
        return 0;
    }
    level_struct parsed = {};
    level_parse_header(header.data, header.size, &parsed);
    if (!parse_lists(lists, &parsed)) {
        level_free(&parsed);
        level_free(&parsed);
        return 0;
    }

    std::vector<Uint8> encoded[3];
    level_encode(&parsed, encoded);
    check(encoded[0].size() == header_size);
    // A whole header comes back byte for byte but for the two recounted fields.
    if (header.size >= header_size) {
        for (size_t i = 0; i < header_size; i++) {
            bool recounted =
                i == extra_quorvels_offset || i == enemies_offset || i == enemies_offset + 1;
            check(recounted || encoded[0][i] == header.data[i]);
        }
    }
    // The object files come back as their whole records.
    for (int k = 0; k < 2; k++) {
        check(encoded[1 + k].size() == lists[k].size / 6 * 6);
        check(encoded[1 + k].empty() ||
              memcmp(encoded[1 + k].data(), lists[k].data, encoded[1 + k].size()) == 0);
    }

    level_struct again = {};
    level_parse_header(encoded[0].data(), encoded[0].size(), &again);
    fuzz_file_struct encoded_lists[2] = {{true, encoded[1].data(), encoded[1].size()},
                                         {true, encoded[2].data(), encoded[2].size()}};
    check(parse_lists(encoded_lists, &again));
    check(same_objects(&parsed, &again));
    // The counters the save wrote are those of the perm objects' ids.
    Uint8 extra_quorvels = 0;
    Uint16 enemies = 0;
    for (int i = 0; i < parsed.objects[0]; i++) {
        Uint16 id = parsed.object[0][i].id;
        extra_quorvels += id >= level_extra_quorvel_first && id <= level_extra_quorvel_last;
        enemies += id >= level_enemy_first && id <= level_enemy_last;
    }
    check(again.extra_quorvels == extra_quorvels && again.enemies == enemies);
    std::vector<Uint8> reencoded[3];
    level_encode(&again, reencoded);
    for (int i = 0; i < 3; i++) {
        check(reencoded[i] == encoded[i]);
    }
    level_free(&again);
    level_free(&parsed);
    level_free(&parsed);
    return 0;
}
