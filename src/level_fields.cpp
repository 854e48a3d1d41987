// The table of the level header's fields and the switch that reads and sets
// each one in a level_struct by its place in the table.
#include "level_fields.h"

#include <cassert>
#include <cstring>

// Ties each header field's name, byte layout and value range to one index, so callers can handle
// fields generically. A name goes through level_field_find to get the index, level_field_accepts
// checks a value against that row, and level_field_get and level_field_set use the same index as a
// case number. Row order is therefore a contract: moving or inserting a row means renumbering both
// switches. The third column is the running sum of the second: the one-byte fields at 22 and 23
// put release_rate at 24, and enemies at 28 ends the 30 bytes.
const level_field_struct level_fields[level_field_count] = {
    {"tribe", 2, 0, 0, 65535, level_field_free},
    {"cave_map", 2, 2, 0, 65535, level_field_free},
    {"cave_raw", 2, 4, 0, 65535, level_field_free},
    {"temp", 2, 6, 0, 65535, level_field_file_number},
    {"perm", 2, 8, 0, 65535, level_field_file_number},
    {"style", 2, 10, 0, 65535, level_field_free},
    {"width", 2, 12, 0, 65535, level_field_free},
    {"height", 2, 14, 0, 65535, level_field_free},
    {"x", 2, 16, 0, 65535, level_field_free},
    {"y", 2, 18, 0, 65535, level_field_free},
    {"time", 2, 20, 0, 65535, level_field_free},
    {"extra_quorvels", 1, 22, 0, 255, level_field_counted},
    {"unknown", 1, 23, 0, 255, level_field_free},
    {"release_rate", 2, 24, 0, 65535, level_field_free},
    {"release_delay", 2, 26, 0, 65535, level_field_free},
    {"enemies", 2, 28, 0, 65535, level_field_counted},
};

// The match is exact and case-sensitive. The -1 for an unknown name can go straight to
// level_field_accepts, which refuses it.
int level_field_find(const char *name) {
    for (int i = 0; i < level_field_count; i++) {
        if (strcmp(level_fields[i].name, name) == 0) {
            return i;
        }
    }
    return -1;
}

// The index tests come first so that short-circuiting keeps a bad index from reading outside the
// table.
bool level_field_accepts(int index, long value) {
    return index >= 0 && index < level_field_count && value >= level_fields[index].minimum &&
           value <= level_fields[index].maximum;
}

// Every field is unsigned and at most 16 bits wide, so widening to long keeps its value.
long level_field_get(const level_struct *level, int index) {
    switch (index) {
    case 0:
        return level->tribe;
    case 1:
        return level->cave_map;
    case 2:
        return level->cave_raw;
    case 3:
        return level->temp;
    case 4:
        return level->perm;
    case 5:
        return level->style;
    case 6:
        return level->width;
    case 7:
        return level->height;
    case 8:
        return level->x;
    case 9:
        return level->y;
    case 10:
        return level->time;
    case 11:
        return level->extra_quorvels;
    case 12:
        return level->unknown;
    case 13:
        return level->release_rate;
    case 14:
        return level->release_delay;
    case 15:
        return level->enemies;
    default:
        assert(!"a header field index");
        return 0;
    }
}

// The two counted fields can be set here too, but level_save recomputes them from the perm list.
void level_field_set(level_struct *level, int index, long value) {
    // The range check must precede the narrowing: 300 for extra_quorvels exceeds 255 and would
    // otherwise be stored as 44.
    assert(level_field_accepts(index, value));
    // Both widths are prepared once, and each case takes the one its field holds. For a width of
    // 800 narrow is 32, but case 6 stores wide.
    Uint16 wide = static_cast<Uint16>(value);
    Uint8 narrow = static_cast<Uint8>(value);
    switch (index) {
    case 0:
        level->tribe = wide;
        break;
    case 1:
        level->cave_map = wide;
        break;
    case 2:
        level->cave_raw = wide;
        break;
    case 3:
        level->temp = wide;
        break;
    case 4:
        level->perm = wide;
        break;
    case 5:
        level->style = wide;
        break;
    case 6:
        level->width = wide;
        break;
    case 7:
        level->height = wide;
        break;
    case 8:
        level->x = wide;
        break;
    case 9:
        level->y = wide;
        break;
    case 10:
        level->time = wide;
        break;
    case 11:
        level->extra_quorvels = narrow;
        break;
    case 12:
        level->unknown = narrow;
        break;
    case 13:
        level->release_rate = wide;
        break;
    case 14:
        level->release_delay = wide;
        break;
    case 15:
        level->enemies = wide;
        break;
    default:
        assert(!"a header field index");
        break;
    }
}
