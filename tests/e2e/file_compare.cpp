// The saved files of a window test compared byte for byte with what they must hold.
#include "file_compare.h"

#include <cstdio>
#include <string>

#include "binary.h"

static bool same_file(const std::string &path, const std::vector<Uint8> &expected) {
    std::vector<Uint8> actual;
    binary_load_file(path.c_str(), &actual);
    if (actual == expected) {
        return true;
    }
    printf("%s: %zu bytes, %zu expected\n", path.c_str(), actual.size(), expected.size());
    // Only the common length is compared, so when one content is a prefix of the other, the sizes
    // printed above are the only sign of the mismatch.
    for (size_t i = 0; i < actual.size() && i < expected.size(); i++) {
        if (actual[i] != expected[i]) {
            printf("  first difference at byte %zu: %u, %u expected\n", i, actual[i], expected[i]);
            break;
        }
    }
    return false;
}

// Contents must come in the order of names: the header of level 0, the objects of type 1, then
// those of type 0. The level supplies only the temp and perm numbers for the object file names.
bool file_compare_level(const char *directory, const level_struct &level,
                        const std::vector<Uint8> contents[3]) {
    char names[3][level_name_size];
    level_file_name(names[0], 0);
    level_objects_file_name(names[1], 1, level.temp);
    level_objects_file_name(names[2], 0, level.perm);
    bool ok = true;
    for (int i = 0; i < 3; i++) {
        // The call stands left of && so that a mismatch in one file does not keep the later ones
        // from being compared and reported.
        ok = same_file(std::string(directory) + "/" + names[i], contents[i]) && ok;
    }
    return ok;
}
