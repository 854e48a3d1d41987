// Fuzzes the list of recent folders from bytes: whatever the bytes, a list
// that parses holds levels from 0 to 999 and absolute paths, and its
// encoding reads back as the same list; a refused one leaves the list untouched.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "level.h"
#include "recent.h"

static void check(bool holds) {
    if (!holds) {
        abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_input_struct input = fuzz_input(data, size);
    fuzz_file_struct file = fuzz_next_file(&input);
    if (!file.present) {
        return 0;
    }
    std::vector<recent_folder_struct> folders(1);
    folders[0].path = "/untouched";
    folders[0].level = 7;
    std::string reason;
    if (recent_parse(file.data, file.size, &folders, &reason) != 0) {
        check(!reason.empty());
        check(folders.size() == 1 && folders[0].path == "/untouched" && folders[0].level == 7);
        return 0;
    }
    for (const recent_folder_struct &folder : folders) {
        check(folder.level >= level_number_min && folder.level <= level_number_max);
        check(!folder.path.empty() && folder.path[0] == '/');
    }
    // What this program writes of a list reads back as the same list (a
    // hand-written file may say a level as 007, which is written 7).
    std::vector<Uint8> encoded;
    recent_encode(folders, &encoded);
    std::vector<recent_folder_struct> again;
    check(recent_parse(encoded.data(), encoded.size(), &again, &reason) == 0);
    check(again.size() == folders.size());
    for (size_t i = 0; i < again.size(); i++) {
        check(again[i].path == folders[i].path && again[i].level == folders[i].level);
    }
    return 0;
}
