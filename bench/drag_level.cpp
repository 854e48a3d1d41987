// Writes, into a sample data directory, a level to drag on: level 0's own
// objects over COUNT more of its style's objects spread over 8 x 8 screens
// from the origin, and prints a screen point where a click selects the same
// object of level 0's in both levels, so that a drag measured on either
// moves the same object.
//
//   quorvedit_drag_level DIR LEVEL COUNT
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "level.h"
#include "quorvedit.h"
#include "spatial.h"
#include "style.h"

namespace {

Uint32 random_state = 0x2545F491u;

int random_below(int bound) {
    random_state ^= random_state << 13;
    random_state ^= random_state >> 17;
    random_state ^= random_state << 5;
    return static_cast<int>(random_state % static_cast<Uint32>(bound));
}

// The object a click at level point (x, y) selects, as the editor tests the
// lists: -1 for none.
int clicked(int x, int y, int *type) {
    const int order[3][2] = {{0, 5000}, {1, 0}, {0, 0}};
    for (const auto &list : order) {
        int hit = get_object_by_position(x, y, list[0], list[1]);
        if (hit >= 0) {
            *type = list[0];
            return hit;
        }
    }
    return -1;
}

void install(std::vector<level_object_struct> lists[2]) {
    for (int t = 0; t < 2; t++) {
        level.objects[t] = static_cast<int>(lists[t].size());
        level.object[t] = lists[t].empty() ? nullptr : lists[t].data();
        spatial_forget(&spatial[t]);
    }
}

bool same_object(const level_object_struct &a, const level_object_struct &b) {
    return a.id == b.id && a.x == b.x && a.y == b.y;
}

bool counted(Uint16 id) {
    return (id >= level_extra_quorvel_first && id <= level_extra_quorvel_last) ||
           (id >= level_enemy_first && id <= level_enemy_last);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4 || chdir(argv[1]) != 0) {
        printf("usage: quorvedit_drag_level DIR LEVEL COUNT (DIR a sample data directory)\n");
        return 2;
    }
    const int number = atoi(argv[2]);
    const int count = atoi(argv[3]);
    if (level_load(&level, 0) != 0 || style_load(&style, level.style) != 0) {
        printf("level 0 of %s or its style does not load\n", argv[1]);
        return 1;
    }
    std::vector<level_object_struct> own[2];
    for (int t = 0; t < 2; t++) {
        own[t].assign(level.object[t], level.object[t] + level.objects[t]);
    }
    // The header stays; the lists are this program's vectors from here on.
    level_free(&level);
    install(own);

    // A point over one of level 0's temporary objects, or a permanent one
    // drawn in front of them, away from the screen's edges and the panels.
    int point_x = -1;
    int point_y = -1;
    int type = 0;
    int index = -1;
    for (int y = 80; y < 400 && index < 0; y += 4) {
        for (int x = 80; x < 560 && index < 0; x += 4) {
            int t = 0;
            int hit = clicked(x, y, &t);
            if (hit >= 0 && (t == 1 || own[0][hit].id >= 5000)) {
                point_x = x;
                point_y = y;
                type = t;
                index = hit;
            }
        }
    }
    if (index < 0) {
        printf("level 0 has no object to drag\n");
        return 1;
    }
    const level_object_struct dragged = own[type][index];

    // The new objects lie under level 0's own, and none of them holds the
    // point, so the same click selects the same object.
    std::vector<level_object_struct> added[2];
    int placed = 0;
    while (placed < count) {
        int t = random_below(10) < 7 ? 1 : 0;
        if (style.objects[t] == 0) {
            t = 1 - t;
        }
        const style_object_struct &d = style.object[t][random_below(style.objects[t])];
        int x = random_below(640 * 8);
        int y = random_below(480 * 8);
        bool holds =
            point_x >= x && point_y >= y && point_x < x + 8 * d.width && point_y < y + 2 * d.height;
        if (holds || counted(d.id)) {
            continue;
        }
        added[t].push_back({d.id, static_cast<Sint16>(x), static_cast<Sint16>(y), -1});
        placed++;
    }
    std::vector<level_object_struct> big[2];
    for (int t = 0; t < 2; t++) {
        big[t] = added[t];
        big[t].insert(big[t].end(), own[t].begin(), own[t].end());
    }
    install(big);
    int big_type = 0;
    int big_index = clicked(point_x, point_y, &big_type);
    if (big_index < 0 || big_type != type || !same_object(big[type][big_index], dragged)) {
        printf("the click does not select the same object in the big level\n");
        return 1;
    }

    level_struct written = level;
    written.temp = static_cast<Uint16>(number);
    written.perm = static_cast<Uint16>(number);
    std::vector<Uint8> contents[3];
    level_encode(&written, contents);
    if (level_commit("", number, written.temp, written.perm, contents, 0) != 0) {
        return 1;
    }
    printf("%d %d\n", point_x, point_y);
    // The lists are this program's vectors, not the level's own arrays.
    level.objects[0] = level.objects[1] = 0;
    level.object[0] = level.object[1] = nullptr;
    style_free(&style);
    return 0;
}
