// The level header and its two object lists: reading and writing the three
// level files under LEVELS/, and the operations on the object lists.
#include "level.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "binary.h"
#include "memory.h"
#include "style.h"

level_struct level;

// Each object file record is id, x and y: 6 bytes, little-endian.
static const size_t object_record_size = 6;

void level_file_name(char name[level_name_size], int n) {
    snprintf(name, level_name_size, "LEVELS/LEVEL%03d.DAT", n);
}

void level_objects_file_name(char name[level_name_size], int type, Uint16 number) {
    snprintf(name, level_name_size, type == 0 ? "LEVELS/PERM%03d.OBS" : "LEVELS/TEMP%03d.OBS",
             number);
}

// root/name, or name itself for the working directory.
static std::string rooted(const char *root, const char *name) {
    return root[0] == '\0' ? std::string(name) : std::string(root) + "/" + name;
}

int level_load(level_struct *level, int n) {
    return level_load_at("", level, n);
}

int level_load_at(const char *root, level_struct *level, int n) {
    char level_n[level_name_size];
    char obs_n[level_name_size];
    level_file_name(level_n, n);
    std::string path = rooted(root, level_n);
    std::vector<Uint8> contents;
    int loaded = binary_load_file(path.c_str(), &contents, level_file_limit);
    if (loaded == binary_load_too_large) {
        printf("%s:%d\t%s: longer than %zu bytes\n", __FILE__, __LINE__, path.c_str(),
               level_file_limit);
        return -1;
    }
    if (loaded != 0) {
        printf("%s:%d\t%s\n", __FILE__, __LINE__, path.c_str());
        return -1;
    }
    level_parse_header(contents.data(), contents.size(), level);

    level_objects_file_name(obs_n, 1, level->temp);
    path = rooted(root, obs_n);
    if (level_load_objects(&level->objects[1], &level->object[1], path.c_str()) != 0) {
        return -1;
    }
    level_objects_file_name(obs_n, 0, level->perm);
    path = rooted(root, obs_n);
    if (level_load_objects(&level->objects[0], &level->object[0], path.c_str()) != 0) {
        return -1;
    }
    return 0;
}

void level_parse_header(const Uint8 *data, size_t size, level_struct *level) {
    // A short file leaves the fields wholly beyond its end as they were.
    binary_reader_struct reader = binary_reader(data, size);
    binary_read_u16(&reader, &level->tribe);
    binary_read_u16(&reader, &level->cave_map);
    binary_read_u16(&reader, &level->cave_raw);
    binary_read_u16(&reader, &level->temp);
    binary_read_u16(&reader, &level->perm);
    binary_read_u16(&reader, &level->style);
    binary_read_u16(&reader, &level->width);
    binary_read_u16(&reader, &level->height);
    binary_read_u16(&reader, &level->x);
    binary_read_u16(&reader, &level->y);
    binary_read_u16(&reader, &level->time);
    binary_read_u8(&reader, &level->extra_quorvels);
    binary_read_u8(&reader, &level->unknown);
    binary_read_u16(&reader, &level->release_rate);
    binary_read_u16(&reader, &level->release_delay);
    binary_read_u16(&reader, &level->enemies);
}

int level_parse_objects(const Uint8 *data, size_t size, int *objects,
                        level_object_struct **object) {
    // A trailing remainder of 1 to 5 bytes is not a record.
    size_t count = size / object_record_size;
    if (count > level_objects_limit) {
        return -1;
    }
    level_object_struct *array =
        static_cast<level_object_struct *>(memory_alloc(count, sizeof(level_object_struct)));
    binary_reader_struct reader = binary_reader(data, size);
    for (size_t i = 0; i < count; i++) {
        array[i].id = 0;
        array[i].x = 0;
        array[i].y = 0;
        binary_read_u16(&reader, &array[i].id);
        binary_read_s16(&reader, &array[i].x);
        binary_read_s16(&reader, &array[i].y);
        array[i].style_id = -1;
    }
    *objects = static_cast<int>(count);
    *object = array;
    return 0;
}

int level_load_objects(int *objects, level_object_struct **object, const char *obs_n) {
    std::vector<Uint8> contents;
    // The records and a remainder that is never read.
    const size_t most = level_objects_limit * object_record_size + object_record_size - 1;
    int loaded = binary_load_file(obs_n, &contents, most);
    if (loaded == 0 &&
        level_parse_objects(contents.data(), contents.size(), objects, object) == 0) {
        return 0;
    }
    if (loaded == binary_load_failed) {
        printf("%s:%d\t%s\n", __FILE__, __LINE__, obs_n);
    } else {
        printf("%s:%d\t%s: more than %zu objects\n", __FILE__, __LINE__, obs_n,
               level_objects_limit);
    }
    return -1;
}

static std::vector<Uint8> level_header_bytes(const level_struct *level) {
    std::vector<Uint8> out;
    binary_put_u16(&out, level->tribe);
    binary_put_u16(&out, level->cave_map);
    binary_put_u16(&out, level->cave_raw);
    binary_put_u16(&out, level->temp);
    binary_put_u16(&out, level->perm);
    binary_put_u16(&out, level->style);
    binary_put_u16(&out, level->width);
    binary_put_u16(&out, level->height);
    binary_put_u16(&out, level->x);
    binary_put_u16(&out, level->y);
    binary_put_u16(&out, level->time);
    binary_put_u8(&out, level->extra_quorvels);
    binary_put_u8(&out, level->unknown);
    binary_put_u16(&out, level->release_rate);
    binary_put_u16(&out, level->release_delay);
    binary_put_u16(&out, level->enemies);
    return out;
}

static std::vector<Uint8> level_object_bytes(int objects, const level_object_struct *object) {
    std::vector<Uint8> out;
    for (int i = 0; i < objects; i++) {
        binary_put_u16(&out, object[i].id);
        binary_put_s16(&out, object[i].x);
        binary_put_s16(&out, object[i].y);
    }
    return out;
}

// A rename cannot put a file where a directory or other non-file stands;
// finding that out before the first rename keeps a save all or nothing.
static bool replaceable(const char *path) {
    struct stat status;
    if (lstat(path, &status) != 0) {
        return true;
    }
    return S_ISREG(status.st_mode) || S_ISLNK(status.st_mode);
}

// The first save that replaces a file keeps its old bytes as path.bak, so the
// files a modder started from always survive the editor. Returns false when
// a needed backup cannot be written.
static bool keep_backup(const char *path) {
    std::string backup = std::string(path) + ".bak";
    struct stat status;
    if (lstat(path, &status) != 0 || lstat(backup.c_str(), &status) == 0) {
        return true;
    }
    std::vector<Uint8> old_bytes;
    return binary_load_file(path, &old_bytes) == 0 &&
           binary_save_file(backup.c_str(), old_bytes) == 0;
}

static void remove_temporaries(const std::string *temporaries, int count) {
    for (int i = 0; i < count; i++) {
        unlink(temporaries[i].c_str());
    }
}

// The counters a save stores: permanent objects in the two counted id ranges.
static void count_objects(const level_struct *level, Uint8 *extra_quorvels, Uint16 *enemies) {
    *extra_quorvels = 0;
    *enemies = 0;
    for (int i = 0; i < level->objects[0]; i++) {
        Uint16 id = level->object[0][i].id;
        if (id >= level_extra_quorvel_first && id <= level_extra_quorvel_last) {
            ++*extra_quorvels;
        }
        if (id >= level_enemy_first && id <= level_enemy_last) {
            ++*enemies;
        }
    }
}

void level_encode(const level_struct *level, std::vector<Uint8> contents[3]) {
    level_struct counted = *level;
    count_objects(level, &counted.extra_quorvels, &counted.enemies);
    contents[0] = level_header_bytes(&counted);
    contents[1] = level_object_bytes(level->objects[1], level->object[1]);
    contents[2] = level_object_bytes(level->objects[0], level->object[0]);
}

int level_commit(const char *root, int n, Uint16 temp, Uint16 perm,
                 const std::vector<Uint8> contents[3], int flags) {
    char names[3][level_name_size];
    level_file_name(names[0], n);
    level_objects_file_name(names[1], 1, temp);
    level_objects_file_name(names[2], 0, perm);
    std::string paths[3];
    for (int i = 0; i < 3; i++) {
        paths[i] = rooted(root, names[i]);
    }

    std::string temporaries[3];
    for (int i = 0; i < 3; i++) {
        if (!replaceable(paths[i].c_str()) ||
            binary_write_temporary(paths[i].c_str(), contents[i], &temporaries[i]) != 0) {
            printf("%s:%d\t%s\n", __FILE__, __LINE__, paths[i].c_str());
            remove_temporaries(temporaries, i);
            return -1;
        }
    }
    for (int i = 0; (flags & level_commit_backups) != 0 && i < 3; i++) {
        if (!keep_backup(paths[i].c_str())) {
            printf("%s:%d\t%s.bak\n", __FILE__, __LINE__, paths[i].c_str());
            remove_temporaries(temporaries, 3);
            return -1;
        }
    }
    for (int i = 0; i < 3; i++) {
        if (binary_replace(temporaries[i].c_str(), paths[i].c_str()) != 0) {
            printf("%s:%d\t%s\n", __FILE__, __LINE__, paths[i].c_str());
            remove_temporaries(temporaries + i + 1, 2 - i);
            return -1;
        }
    }
    return 0;
}

int level_save(level_struct *level, int n) {
    // The counters are derived from the list, so the record holds them from
    // here on, whether or not the files can be written.
    count_objects(level, &level->extra_quorvels, &level->enemies);
    std::vector<Uint8> contents[3];
    level_encode(level, contents);
    return level_commit("", n, level->temp, level->perm, contents, level_commit_backups);
}

int level_save_objects(int objects, const level_object_struct *object, const char *obs_n) {
    if (!replaceable(obs_n) || !keep_backup(obs_n) ||
        binary_save_file(obs_n, level_object_bytes(objects, object)) != 0) {
        printf("%s:%d\t%s\n", __FILE__, __LINE__, obs_n);
        return -1;
    }
    return 0;
}

void level_free(level_struct *level) {
    for (int type = 0; type < 2; type++) {
        memory_free(level->object[type]);
        level->object[type] = nullptr;
        level->objects[type] = 0;
    }
}

int object_style_search(level_object_struct *object, const style_struct *style, int type) {
    const style_object_struct *definition = style->object[type];
    for (int k = 0; k < style->objects[type]; k++) {
        if (definition[k].id == object->id) {
            object->style_id = k;
            return k;
        }
    }
    object->style_id = -1;
    return -1;
}

bool object_insert(int *objects, level_object_struct **object, int n) {
    assert(n <= *objects);
    int old_count = *objects;
    *objects = old_count + 1;
    *object = static_cast<level_object_struct *>(
        memory_realloc(*object, static_cast<size_t>(*objects), sizeof(level_object_struct)));
    if (n < old_count) {
        memmove(*object + n + 1, *object + n,
                static_cast<size_t>(old_count - n) * sizeof(level_object_struct));
    } else {
        // Nothing to copy from: the caller sets the new element, but it never holds garbage.
        level_object_struct blank = {0, 0, 0, -1};
        (*object)[n] = blank;
    }
    return true;
}

bool object_delete(int *objects, level_object_struct **object, int n) {
    assert(n < *objects);
    int old_count = *objects;
    *objects = old_count - 1;
    if (*objects != 0) {
        memmove(*object + n, *object + n + 1,
                static_cast<size_t>(old_count - 1 - n) * sizeof(level_object_struct));
    }
    *object = static_cast<level_object_struct *>(
        memory_realloc(*object, static_cast<size_t>(*objects), sizeof(level_object_struct)));
    return true;
}

bool object_swap(level_object_struct **object, int n, int m) {
    level_object_struct temp_object = (*object)[n];
    (*object)[n] = (*object)[m];
    (*object)[m] = temp_object;
    return true;
}
