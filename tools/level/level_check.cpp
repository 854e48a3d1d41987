// The level check: counters against the perm list, object files shared with
// other levels, and per object its definition, its box and its duplicates.
#include "level_check.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "binary.h"
#include "level.h"
#include "level_folder.h"
#include "level_text.h"
#include "names.h"
#include "style.h"

// Indexed by object type, 0 for perm and 1 for temp, the same numbering as the level's object and
// objects arrays.
static const char *const list_names[2] = {"perm", "temp"};

// Looks only at the perm list and takes both first and last as part of the range. Returns the
// number of findings, 0 or 1, so that level_check can add it up.
static int check_counter(const char *level_n, const char *field, unsigned stored,
                         const level_struct *level, Uint16 first, Uint16 last) {
    unsigned counted = 0;
    for (int i = 0; i < level->objects[0]; i++) {
        Uint16 id = level->object[0][i].id;
        if (id >= first && id <= last) {
            counted++;
        }
    }
    if (counted == stored) {
        return 0;
    }
    printf("%s: header: %s is %u, but the perm list holds %u %s with ids %u to %u\n", level_n,
           field, stored, counted, counted == 1 ? "object" : "objects", first, last);
    return 1;
}

// The numbers of the level files in LEVELS/ other than n, in increasing order.
static std::vector<int> other_levels(int n) {
    std::vector<int> numbers;
    level_folder_numbers("", &numbers);
    // std::remove keeps the order of the numbers that stay; when n is not among them nothing is
    // erased.
    numbers.erase(std::remove(numbers.begin(), numbers.end(), n), numbers.end());
    return numbers;
}

// Compares the object file numbers in this level's header with those in every other level file
// that can be read. Another level that names both of this level's files gives two findings.
static int check_shared_files(const char *level_n, const level_struct *level, int n) {
    int findings = 0;
    for (int m : other_levels(n)) {
        char other_n[level_name_size];
        level_file_name(other_n, m);
        std::vector<Uint8> other;
        // A level file the loader would refuse names nothing; one that is
        // no regular file (a FIFO, a device) is said so, never waited on.
        struct stat status;
        int loaded = binary_load_file(other_n, &other, level_file_limit, &status);
        // Only this failure gets a line, and it does not add to the findings. Other failures are
        // skipped silently by the test below.
        if (loaded == binary_load_not_regular) {
            printf("%s: not read: %s\n", other_n,
                   binary_load_reason(loaded, status, level_file_limit).c_str());
        }
        if (loaded != 0) {
            continue;
        }
        // Temp is compared before perm, which sets the order of the printed lines.
        for (int type = 1; type >= 0; type--) {
            Uint16 number = type == 0 ? level->perm : level->temp;
            if (level_text_objects_number(other, type) != number) {
                continue;
            }
            char obs_n[level_name_size];
            level_objects_file_name(obs_n, type, number);
            printf("%s: header: %s names %s, which %s names too\n", level_n, list_names[type],
                   obs_n, other_n);
            findings++;
        }
    }
    return findings;
}

// Without a style the definition and box checks are left out, but duplicates are still looked for.
// Names are printed whenever named has them, whether or not the style loaded.
static int check_list(const char *level_n, level_struct *level, int type, const style_struct *style,
                      const names_struct *named) {
    int findings = 0;
    // Maps id, x and y to the index of the first object that has them.
    std::map<std::tuple<Uint16, Sint16, Sint16>, int> first_at;
    for (int i = 0; i < level->objects[type]; i++) {
        level_object_struct *object = &level->object[type][i];
        // The definition's name beside its id, when the style's names file has one.
        const char *name = names_get(named, type, object->id);
        // The start of each finding about this object, such as "perm 3: id 12 at (40, 16)".
        // snprintf cuts a long name short instead of running over the buffer.
        char place[128];
        snprintf(place, sizeof place, "%s %d: id %u%s%s%s at (%d, %d)", list_names[type], i,
                 object->id, name == nullptr ? "" : " (", name == nullptr ? "" : name,
                 name == nullptr ? "" : ")", object->x, object->y);
        // -1 stands both for no style at all and for an id the style lacks, so the test below
        // looks at style again before it reports.
        int k = style == nullptr ? -1 : object_style_id(object, style, type);
        if (style != nullptr && k < 0) {
            printf("%s: %s has no definition in style %u\n", level_n, place, level->style);
            findings++;
        } else if (k >= 0) {
            // A definition of no cells still stands at its corner.
            const style_object_struct &definition = style->object[type][k];
            const long long box_w = style_box_width(&definition);
            const long long box_h = style_box_height(&definition);
            // Used for the test only; the message prints the real box, which may be 0 x 0.
            long long width = box_w > 0 ? box_w : 1;
            long long height = box_h > 0 ? box_h : 1;
            // A box that is partly inside passes. With a width of 16, x = -16 gives a right edge
            // of 0 and is outside, while x = -15 still leaves one column visible.
            if (object->x >= level->width || object->y >= level->height || object->x + width <= 0 ||
                object->y + height <= 0) {
                printf("%s: %s, %d x %d pixels, lies wholly outside the level of %u x %u "
                       "pixels\n",
                       level_n, place, static_cast<int>(box_w), static_cast<int>(box_h),
                       level->width, level->height);
                findings++;
            }
        }
        std::tuple<Uint16, Sint16, Sint16> key(object->id, object->x, object->y);
        std::map<std::tuple<Uint16, Sint16, Sint16>, int>::iterator found = first_at.find(key);
        if (found != first_at.end()) {
            printf("%s: %s duplicates %s %d\n", level_n, place, list_names[type], found->second);
            findings++;
        } else {
            // Stored only for the first of its kind, so if objects 2, 5 and 9 are alike, both 5
            // and 9 are reported as duplicates of 2.
            first_at[key] = i;
        }
    }
    return findings;
}

// Prints the findings as it goes and adds them up. A level that does not load ends the check at
// once; a style that does not load only narrows it and decides the return value at the end.
int level_check(int n) {
    char level_n[level_name_size];
    level_file_name(level_n, n);
    level_struct checked = {};
    if (level_load(&checked, n) != 0) {
        // level_free also runs after a failed load, on a struct that began zeroed.
        level_free(&checked);
        return 2;
    }
    int findings = check_counter(level_n, "extra_quorvels", checked.extra_quorvels, &checked,
                                 level_extra_quorvel_first, level_extra_quorvel_last);
    findings += check_counter(level_n, "enemies", checked.enemies, &checked, level_enemy_first,
                              level_enemy_last);
    findings += check_shared_files(level_n, &checked, n);

    style_struct definitions = {};
    // A failure here is remembered, not returned, because the duplicates can be found without the
    // style.
    bool styled = style_load(&definitions, checked.style) == 0;
    if (!styled) {
        printf("%s: style %u did not load, so ids and boxes are not checked\n", level_n,
               checked.style);
    }
    names_struct named;
    names_load(checked.style, &named);
    for (int type = 0; type < 2; type++) {
        findings += check_list(level_n, &checked, type, styled ? &definitions : nullptr, &named);
    }
    style_free(&definitions);
    level_free(&checked);
    printf("%s: %d %s\n", level_n, findings, findings == 1 ? "finding" : "findings");
    // A missing style outranks the count: with three findings and no style the last line says "3
    // findings" and the result is still 2.
    if (!styled) {
        return 2;
    }
    return findings == 0 ? 0 : 1;
}
