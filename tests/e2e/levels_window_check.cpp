// The level list window test's helper: after the test's edits it checks the
// files of the data directory against those edits, computed here from the
// untouched copy of the sample.
//
// The edits: on level 0 Page Down selects permanent object 0 and Right moves
// it 8 pixels; the list (L) opens level 1 after S saved level 0. On level 1
// the same edit, then the list opens level 0 after K kept it as the recovery
// copy. The list's N makes level 3 like level 0; Tab and Return place a new
// object of permanent definition 0 in the middle of the view; P sets the
// time to 77; the backquote saves.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "binary.h"
#include "level.h"
#include "recovery.h"
#include "style.h"

namespace {

std::vector<Uint8> read_bytes(const std::string &path) {
    std::vector<Uint8> bytes;
    binary_load_file(path.c_str(), &bytes);
    return bytes;
}

std::string name_of(const char *format, int n) {
    char name[64];
    snprintf(name, sizeof name, format, n);
    return name;
}

// Whether level n's three files under data hold contents (level, temp, perm
// as level_encode gives them, with the object files named by temp, perm).
bool holds(const std::string &data, int n, Uint16 temp, Uint16 perm,
           const std::vector<Uint8> contents[3], const char *what) {
    const std::string paths[3] = {data + "/" + name_of("LEVELS/LEVEL%03d.DAT", n),
                                  data + "/" + name_of("LEVELS/TEMP%03d.OBS", temp),
                                  data + "/" + name_of("LEVELS/PERM%03d.OBS", perm)};
    bool same = true;
    for (int i = 0; i < 3; i++) {
        std::vector<Uint8> found = read_bytes(paths[i]);
        if (found != contents[i]) {
            printf("%s: %s holds %zu bytes, not the %zu expected (or they differ)\n", what,
                   paths[i].c_str(), found.size(), contents[i].size());
            same = false;
        }
    }
    return same;
}

// Level n of the original copy with permanent object 0 moved 8 pixels right.
void moved_level(const std::string &original, int n, level_struct *edited) {
    if (level_load_at(original.c_str(), edited, n) != 0 || edited->objects[0] == 0) {
        printf("level %d of the original does not load or has no permanent object\n", n);
        exit(2);
    }
    edited->object[0][0].x = static_cast<Sint16>(edited->object[0][0].x + 8);
}

// The lowest object file number of type that no level of original names and
// no file of its LEVELS/ holds.
Uint16 free_number(const std::string &original, int type) {
    std::set<int> named;
    for (int n = 0; n < 3; n++) {
        level_struct other = {};
        level_load_at(original.c_str(), &other, n);
        named.insert(type == 0 ? other.perm : other.temp);
        level_free(&other);
    }
    for (int k = 0;; k++) {
        std::string path =
            original + "/" + name_of(type == 0 ? "LEVELS/PERM%03d.OBS" : "LEVELS/TEMP%03d.OBS", k);
        if (named.count(k) == 0 && access(path.c_str(), F_OK) != 0) {
            return static_cast<Uint16>(k);
        }
    }
}

int check_files(const std::string &original, const std::string &data) {
    bool good = true;
    // Level 0: saved by S with its edit.
    level_struct zero = {};
    moved_level(original, 0, &zero);
    std::vector<Uint8> contents[3];
    level_encode(&zero, contents);
    good &= holds(data, 0, zero.temp, zero.perm, contents, "level 0, saved by S");

    // Level 1: its files as they were; its edit in the recovery copy.
    level_struct one = {};
    level_load_at(original.c_str(), &one, 1);
    level_encode(&one, contents);
    good &= holds(data, 1, one.temp, one.perm, contents, "level 1, kept by K");
    level_free(&one);
    moved_level(original, 1, &one);
    level_encode(&one, contents);
    if (chdir(data.c_str()) != 0) {
        printf("cannot enter %s\n", data.c_str());
        return 2;
    }
    std::string folder;
    if (recovery_folder(1, &folder) != 0) {
        printf("no recovery folder for level 1\n");
        return 2;
    }
    good &= holds(folder, 1, one.temp, one.perm, contents, "level 1's recovery copy");
    level_free(&one);

    // Level 3: level 0's header, free object file numbers, time 77, the
    // placed object alone in the permanent list.
    level_struct made = {};
    level_load_at(original.c_str(), &made, 0);
    level_free(&made);
    made.temp = free_number(original, 1);
    made.perm = free_number(original, 0);
    made.time = 77;
    style_struct definitions = {};
    if (style_load(&definitions, made.style) != 0 || definitions.objects[0] == 0) {
        printf("style %u does not load\n", made.style);
        return 2;
    }
    const style_object_struct &d = definitions.object[0][0];
    int x = (640 - 8 * d.width) / 2;
    int y = (440 - 2 * d.height) / 2;
    level_object_struct placed = {d.id, static_cast<Sint16>(x - x % 8),
                                  static_cast<Sint16>(y - y % 2), -1};
    made.objects[0] = 1;
    made.object[0] = &placed;
    level_encode(&made, contents);
    good &= holds(data, 3, made.temp, made.perm, contents, "new level 3");
    style_free(&definitions);
    level_free(&zero);
    return good ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 4 && std::string(argv[1]) == "files") {
        return check_files(argv[2], argv[3]);
    }
    printf("usage: levels_window_check files ORIGINAL DATA\n");
    return 2;
}
