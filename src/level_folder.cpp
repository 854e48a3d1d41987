// The levels of a data folder: listing their numbers, and the free level and
// object file numbers a new level takes.
#include "level_folder.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>

// Scans the LEVELS directory under a root for level numbers, and builds in memory the header of a
// new, empty level. The number list feeds both searches for free numbers; the one for object files
// also loads each listed level to learn which files its header names. A new level copies a model's
// header, then takes object file numbers that no header or file uses. Nothing is written or
// reserved here, so a number stays free until a save creates its file.
static std::string rooted(const char *root, const char *name) {
    return root[0] == '\0' ? std::string(name) : std::string(root) + "/" + name;
}

// Some file systems report no entry type; the name is then looked up relative to the open listing,
// without following a link, so a link still counts as one.
int level_folder_entry_number(DIR *listing, const struct dirent *entry) {
    int n = level_file_number(entry->d_name);
    if (n < 0) {
        return -1;
    }
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
        struct stat status;
        if (fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            return -1;
        }
        type = S_ISREG(status.st_mode) ? DT_REG : S_ISLNK(status.st_mode) ? DT_LNK : DT_DIR;
    }
    return type == DT_REG || type == DT_LNK ? n : -1;
}

void level_folder_numbers(const char *root, std::vector<int> *numbers) {
    numbers->clear();
    std::string levels = rooted(root, "LEVELS");
    DIR *directory = opendir(levels.c_str());
    if (directory == nullptr) {
        return;
    }
    // By name alone: a folder or FIFO of a level file's name is a level
    // whose load says what it is (check and the level list show that).
    while (struct dirent *entry = readdir(directory)) {
        int n = level_file_number(entry->d_name);
        if (n >= 0) {
            numbers->push_back(n);
        }
    }
    closedir(directory);
    std::sort(numbers->begin(), numbers->end());
}

bool level_folder_holds(const char *root, const char *name) {
    struct stat status;
    // Any failure but ENOENT counts as held, so a name that cannot be checked is not handed out.
    // lstat also finds a link whose target is gone.
    return lstat(rooted(root, name).c_str(), &status) == 0 || errno != ENOENT;
}

int level_folder_free_number(const char *root, int taken) {
    std::vector<int> numbers;
    level_folder_numbers(root, &numbers);
    std::set<int> used(numbers.begin(), numbers.end());
    // With levels 0, 1 and 2 on disk and taken 3, the answer is 4.
    used.insert(taken);
    int n = level_number_min;
    while (used.count(n) != 0) {
        n++;
    }
    return n <= level_number_max ? n : -1;
}

int level_folder_free_objects_number(const char *root, int type, const level_struct *taken) {
    std::vector<int> numbers;
    level_folder_numbers(root, &numbers);
    std::set<int> named;
    if (taken != nullptr) {
        named.insert(type == 0 ? taken->perm : taken->temp);
    }
    // One removal of leftover temporaries for all the loads (the first's).
    int flags = 0;
    for (int m : numbers) {
        level_struct other = {};
        level_load_at(root, &other, m, flags);
        flags = level_files_keep_leftovers;
        // The header was read when the level file was, whatever followed.
        if (other.seen.file[0].name[0] != '\0') {
            named.insert(type == 0 ? other.perm : other.temp);
        }
        level_free(&other);
    }
    // k is an int because a Uint16 would wrap from 65535 to 0 and the loop would not end.
    for (int k = 0; k <= 65535; k++) {
        char obs_n[level_name_size];
        level_objects_file_name(obs_n, type, static_cast<Uint16>(k));
        // Both tests are needed: a header may name a file that does not exist yet, and a file may
        // exist that no header names.
        if (named.count(k) == 0 && !level_folder_holds(root, obs_n)) {
            return k;
        }
    }
    return -1;
}

int level_folder_new(const char *root, int like, const level_struct *taken, level_struct *made) {
    level_struct model = {};
    level_load_at(root, &model, like);
    bool read = model.seen.file[0].name[0] != '\0';
    // Frees only the object lists; the header values stay for the copy below.
    level_free(&model);
    if (!read) {
        char level_n[level_name_size];
        level_file_name(level_n, like);
        printf("%s:%d\t%s did not load, so a new level cannot take its header\n", __FILE__,
               __LINE__, level_n);
        return -1;
    }
    return level_folder_new_like(root, &model, taken, made);
}

int level_folder_new_like(const char *root, const level_struct *model, const level_struct *taken,
                          level_struct *made) {
    int temp = level_folder_free_objects_number(root, 1, taken);
    int perm = level_folder_free_objects_number(root, 0, taken);
    if (temp < 0 || perm < 0) {
        printf("%s:%d\tevery object file number is taken\n", __FILE__, __LINE__);
        return -1;
    }
    level_struct header = *model;
    // The copy shares the model's list pointers, so they are cleared to keep one array from having
    // two owners.
    header.objects[0] = header.objects[1] = 0;
    header.object[0] = header.object[1] = nullptr;
    header.temp = static_cast<Uint16>(temp);
    header.perm = static_cast<Uint16>(perm);
    header.extra_quorvels = 0;
    header.enemies = 0;
    // Forgets the model's files, which are not the new level's.
    header.seen = level_seen_struct{};
    *made = header;
    return 0;
}
