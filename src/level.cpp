// The level header and its two object lists: reading and writing the three
// level files under LEVELS/, and the operations on the object lists.
#include "level.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "binary.h"
#include "commit.h"
#include "memory.h"
#include "message.h"
#include "quote.h"
#include "style.h"

level_struct level;

// --follow-outside-links: a level file's link may lead anywhere.
static bool follow_outside_links = false;

void level_follow_outside_links(bool follow) {
    follow_outside_links = follow;
}

void level_file_name(char name[level_name_size], int n) {
    snprintf(name, level_name_size, "LEVELS/LEVEL%03d.DAT", n);
}

int level_file_number(const char *entry) {
    if (strlen(entry) != 12 || strncmp(entry, "LEVEL", 5) != 0 || strcmp(entry + 8, ".DAT") != 0) {
        return -1;
    }
    int n = 0;
    for (int i = 5; i < 8; i++) {
        if (entry[i] < '0' || entry[i] > '9') {
            return -1;
        }
        n = n * 10 + (entry[i] - '0');
    }
    return n;
}

void level_objects_file_name(char name[level_name_size], int type, Uint16 number) {
    snprintf(name, level_name_size, type == 0 ? "LEVELS/PERM%03d.OBS" : "LEVELS/TEMP%03d.OBS",
             number);
}

// root/name, or name itself for the working directory.
static std::string rooted(const char *root, const char *name) {
    return root[0] == '\0' ? std::string(name) : std::string(root) + "/" + name;
}

// One failure: the line naming the file, then the line saying why; or one
// line saying both.
static void report(const commit_failure_struct &failure) {
    std::string path = quote_name(failure.path);
    if (failure.one_line) {
        message_print("%s:%d\t%s: %s", __FILE__, __LINE__, path.c_str(), failure.reason.c_str());
        return;
    }
    message_print("%s:%d\t%s", __FILE__, __LINE__, path.c_str());
    message_print("%s", failure.reason.c_str());
}

static commit_failure_struct failure_of(const std::string &path, const std::string &reason) {
    commit_failure_struct failure;
    failure.path = path;
    failure.reason = reason;
    failure.one_line = false;
    return failure;
}

// The LEVELS/ directory of the data directory root (as level_load_at takes
// it), and the data directory that its files' links must stay in.
static commit_area_struct area_of(const char *root) {
    commit_area_struct area;
    area.directory = rooted(root, "LEVELS");
    area.data_folder = root[0] == '\0' ? std::string(".") : std::string(root);
    area.follow_outside = follow_outside_links;
    return area;
}

// What a name in LEVELS/ is to a level: the level file of some level, or the
// temp or perm object file of some number; the names level_file_name and
// level_objects_file_name make, and only those.
enum level_role { role_none, role_level, role_temp, role_perm };

static level_role role_of(const std::string &name, Uint16 *number) {
    const char *const prefixes[] = {"LEVEL", "TEMP", "PERM"};
    const level_role roles[] = {role_level, role_temp, role_perm};
    for (int i = 0; i < 3; i++) {
        size_t length = strlen(prefixes[i]);
        if (name.compare(0, length, prefixes[i]) != 0 || name.size() > length + 9 ||
            name.size() < length + 4) {
            continue;
        }
        std::string digits = name.substr(length, name.size() - length - 4);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
            return role_none;
        }
        long value = strtol(digits.c_str(), nullptr, 10);
        char made[level_name_size];
        if (roles[i] == role_level && value <= level_number_max) {
            level_file_name(made, static_cast<int>(value));
        } else if (value <= 65535) {
            level_objects_file_name(made, roles[i] == role_temp ? 1 : 0,
                                    static_cast<Uint16>(value));
        } else {
            return role_none;
        }
        *number = static_cast<Uint16>(value);
        return std::string(made) == "LEVELS/" + name ? roles[i] : role_none;
    }
    return role_none;
}

// commit_link_end held to the level's own files: a file of LEVELS/ that is a
// link is followed only to a file of the level families (a name role_of
// knows) directly in the real path of the data folder's LEVELS/, unless
// area.follow_outside; anything else (the game's program, a file of another
// folder of the data folder) is refused as outside, with *failure saying so.
static int level_link_end(const commit_area_struct &area, const std::string &path, std::string *end,
                          bool *outside, commit_failure_struct *failure) {
    if (commit_link_end(area, path, end, outside, failure) != 0) {
        return -1;
    }
    if (*end == path || area.follow_outside) {
        return 0;
    }
    char *real = realpath(area.directory.c_str(), nullptr);
    std::string levels = real != nullptr ? real : "";
    free(real);
    size_t slash = end->rfind('/');
    Uint16 number = 0;
    if (!levels.empty() && slash != std::string::npos && end->substr(0, slash) == levels &&
        role_of(end->substr(slash + 1), &number) != role_none) {
        return 0;
    }
    *outside = true;
    failure->path = path;
    failure->reason = "a symbolic link to " + quote_name(*end) + ", not a level file of " +
                      quote_name(levels.empty() ? area.directory : levels) +
                      "; not followed without --follow-outside-links";
    failure->one_line = true;
    return -1;
}

// Whether the level file of some level of area (as it is on disk) names the
// object file name (a name in LEVELS/).
// True too when a level file cannot be read now: not knowing is the
// recovery's to tell, whose own reads then wait.
static bool named_by_a_header(const commit_area_struct &area, const std::string &name) {
    for (int n = level_number_min; n <= level_number_max; n++) {
        char level_n[level_name_size];
        level_file_name(level_n, n);
        std::vector<Uint8> bytes;
        std::string path = area.directory + "/" + (level_n + strlen("LEVELS/"));
        int loaded = binary_load_file(path.c_str(), &bytes, level_file_limit);
        if (loaded == binary_load_failed && errno != ENOENT) {
            return true;
        }
        if (loaded != 0) {
            continue;
        }
        level_struct header = {};
        level_parse_header(bytes.data(), bytes.size(), &header);
        char names[2][level_name_size];
        level_objects_file_name(names[0], 0, header.perm);
        level_objects_file_name(names[1], 1, header.temp);
        for (const char *named : names) {
            if (name == named + strlen("LEVELS/")) {
                return true;
            }
        }
    }
    return false;
}

// Whether a journal of area names nothing but a level's own files: each
// record at most a level file and the temp and perm object files that its
// new header names (a save writes all three; a commit of one object file
// names only that). Else *reason says what it names.
static bool journal_names_a_level(const commit_area_struct &area,
                                  const commit_journal_struct &journal, std::string *reason) {
    for (const commit_journal_record_struct &record : journal.records) {
        const commit_journal_entry_struct *of_role[4] = {nullptr, nullptr, nullptr, nullptr};
        Uint16 numbers[4] = {0, 0, 0, 0};
        for (const commit_journal_entry_struct &entry : record.entries) {
            Uint16 number = 0;
            level_role role = role_of(entry.name, &number);
            if (role == role_none) {
                *reason = "it names " + entry.name + ", which is no level's file";
                return false;
            }
            if (of_role[role] != nullptr) {
                *reason = "it names " + of_role[role]->name + " and " + entry.name + " in one save";
                return false;
            }
            std::string end;
            bool outside = false;
            commit_failure_struct failure;
            if (level_link_end(area, area.directory + "/" + entry.name, &end, &outside, &failure) !=
                    0 &&
                outside) {
                *reason = entry.name + " is " + failure.reason;
                return false;
            }
            // Bounded before any byte of it is held: no load reads more.
            size_t limit = role == role_level ? level_file_limit : level_objects_file_limit;
            if (entry.size > limit) {
                *reason = "it gives " + entry.name + " " + std::to_string(entry.size) +
                          " bytes, more than the " + std::to_string(limit) + " a load reads";
                return false;
            }
            of_role[role] = &entry;
            numbers[role] = number;
        }
        if (of_role[role_level] == nullptr) {
            if (record.entries.size() > 1) {
                *reason = "it names object files without their level file";
                return false;
            }
            // One object file alone: a level's header must name it as it is now.
            if (!record.entries.empty() && !named_by_a_header(area, record.entries[0].name)) {
                *reason = "it names " + record.entries[0].name + ", which no level's header names";
                return false;
            }
            continue;
        }
        if (of_role[role_temp] == nullptr || of_role[role_perm] == nullptr) {
            *reason = "it names " + of_role[role_level]->name + " without both its object files";
            return false;
        }
        // Its new header, where it can be read whole, names the object
        // files (one that cannot be read now is the recovery's to tell:
        // a commit it cannot finish is undone, a read that fails waits).
        std::vector<Uint8> header;
        if (record.state == commit_state_committed &&
            commit_journal_contents(area, *of_role[role_level], &header)) {
            level_struct named = {};
            level_parse_header(header.data(), header.size(), &named);
            if (named.temp != numbers[role_temp] || named.perm != numbers[role_perm]) {
                *reason = "it names " + of_role[role_temp]->name + " and " +
                          of_role[role_perm]->name + ", which the new header of " +
                          of_role[role_level]->name + " does not name";
                return false;
            }
        }
    }
    return true;
}

// Finishes or undoes what a killed save left in area, under its lock. A
// journal that names more than a level's own files is set aside unread.
// Each problem is reported; false when the directory cannot be read now.
// recover_flags as commit_recover takes them.
static bool recover_area(const commit_area_struct &area, int recover_flags = 0) {
    std::vector<commit_failure_struct> problems;
    commit_journal_struct journal;
    std::string reason;
    commit_failure_struct failure;
    bool recovered = true;
    int found = commit_journal_read(area, &journal, &reason, &failure);
    if (found > 0 && !journal_names_a_level(area, journal, &reason)) {
        recovered = commit_journal_set_aside(area, reason, &problems) == 0;
    }
    // A journal that cannot be read, or is refused, is told by the recovery.
    recovered = recovered && commit_recover(area, &problems, recover_flags) == 0;
    for (const commit_failure_struct &problem : problems) {
        report(problem);
    }
    return recovered;
}

// The file to read for path, a file of area: path, or the end of its link
// while that is a level file of the data folder's LEVELS/ (level_link_end).
// false after a line when it cannot be followed.
static bool file_to_read(const commit_area_struct &area, const std::string &path,
                         std::string *end) {
    bool outside = false;
    commit_failure_struct failure;
    if (level_link_end(area, path, end, &outside, &failure) != 0) {
        // A link out to a FIFO or a device is refused by the read for what
        // it is, before anything opens it.
        struct stat status;
        if (outside && stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            *end = path;
            return true;
        }
        report(failure);
        return false;
    }
    return true;
}

// file_to_read, but where links are refused (no_links) path itself, which
// the read then refuses when it is a link.
static bool link_to_read(const commit_area_struct &area, bool no_links, const std::string &path,
                         std::string *end) {
    if (no_links) {
        *end = path;
        return true;
    }
    return file_to_read(area, path, end);
}

static std::string because(const char *doing) {
    return std::string(doing) + ": " + strerror(errno);
}

static void remember(level_file_seen_struct *file, const char *name, const struct stat &status) {
    snprintf(file->name, sizeof file->name, "%s", name);
    file->device = static_cast<unsigned long long>(status.st_dev);
    file->inode = static_cast<unsigned long long>(status.st_ino);
    file->size = static_cast<long long>(status.st_size);
    file->modified_seconds = static_cast<long long>(status.st_mtim.tv_sec);
    file->modified_nanoseconds = static_cast<long>(status.st_mtim.tv_nsec);
    file->refused = 0;
}

// Starts what is seen of the files under the directory that lock holds.
static void see_directory(level_seen_struct *seen, int lock) {
    *seen = level_seen_struct{};
    struct stat status;
    if (lock >= 0 && fstat(lock, &status) == 0) {
        seen->known = 1;
        seen->directory_device = static_cast<unsigned long long>(status.st_dev);
        seen->directory_inode = static_cast<unsigned long long>(status.st_ino);
    }
}

// Two editors, or the editor and another tool, may work on one data
// directory at once. A load removes every temporary it finds in LEVELS/,
// which is right only while no save is writing one, and it must not read a
// commit half done; so every commit holds an exclusive lock on LEVELS/ from
// before its first temporary until its journal is gone, and every load holds
// it while it recovers and reads. The lock is flock on the directory itself:
// it adds no file to LEVELS/, and the kernel drops it when its process dies,
// so a killed save never leaves it held.
// Returns the lock, or -1 when LEVELS/ cannot be locked (reported unless it
// does not exist, which the reading then reports); *recovered is false when
// an interrupted save could be neither finished nor undone (reported).
// Why the lock was not taken, from errno: the wait for another save ended,
// or the system's reason.
static std::string lock_failure(const char *doing) {
    if (errno == EINTR) {
        return "a signal ended the wait for another save; nothing was read or written";
    }
    if (errno == ETIMEDOUT) {
        return "another save still holds it after " + std::to_string(commit_lock_wait_ms / 1000) +
               " seconds; nothing was read or written";
    }
    return because(doing);
}

static int lock_and_recover(const commit_area_struct &area, int recover_flags, bool *recovered,
                            bool *waited) {
    *recovered = true;
    *waited = false;
    // Only a process that may write LEVELS/ takes its lock: a reader that
    // may not could otherwise hold every save of those who may. It cannot
    // finish, undo or set aside anything either, so the recovery only says
    // what it finds.
    if (faccessat(AT_FDCWD, area.directory.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EROFS)) {
        *recovered = recover_area(area, recover_flags);
        return -1;
    }
    int lock = commit_lock(area.directory.c_str());
    if (lock < 0) {
        // A wait that ended reads nothing: another save may be under way.
        *waited = errno == EINTR || errno == ETIMEDOUT;
        *recovered = !*waited;
        if (errno != ENOENT && errno != ENOTDIR) {
            report(failure_of(area.directory, lock_failure("cannot lock it")));
        }
        return -1;
    }
    *recovered = recover_area(area, recover_flags);
    return lock;
}

// Reads the file at path within limit, as the level's files are read (only a
// regular file; flags as binary_load_file takes them). Returns 0, or -1
// after the lines naming the file and saying why.
static int read_level_file(const std::string &path, size_t limit, int flags, bool objects,
                           std::vector<Uint8> *contents, struct stat *status) {
    int loaded = binary_load_file(path.c_str(), contents, limit, status, flags);
    if (loaded == 0) {
        return 0;
    }
    if (loaded == binary_load_too_large && objects) {
        printf("%s:%d\t%s: more than %zu objects\n", __FILE__, __LINE__, quote_name(path).c_str(),
               level_objects_limit);
    } else if (loaded == binary_load_too_large) {
        printf("%s:%d\t%s: longer than %zu bytes\n", __FILE__, __LINE__, quote_name(path).c_str(),
               limit);
    } else {
        report(failure_of(path, binary_load_reason(loaded, *status, limit)));
    }
    return -1;
}

// level_load_objects that also gives the status of the file it read.
static int load_objects(int *objects, level_object_struct **object, const char *obs_n,
                        struct stat *status) {
    std::vector<Uint8> contents;
    // The records and a remainder that is never read.
    if (read_level_file(obs_n, level_objects_file_limit, binary_follow_links, true, &contents,
                        status) != 0) {
        return -1;
    }
    if (level_parse_objects(contents.data(), contents.size(), objects, object) != 0) {
        printf("%s:%d\t%s: more than %zu objects\n", __FILE__, __LINE__, obs_n,
               level_objects_limit);
        return -1;
    }
    return 0;
}

// The bytes of the level's three files as a load reads them, in
// level_commit's order, with the names they were read by and their status.
struct level_files_struct {
    std::vector<Uint8> contents[3];
    char name[3][level_name_size];
    struct stat status[3];
};

// Reads the level file of n under root, then the object files its header
// names (as level_parse_header reads it), each within its limit. Returns how
// many were read, in order: 3 when all were, otherwise after the lines of
// the one that could not be.
static int read_locked(const char *root, int n, int flags, level_files_struct *files) {
    const bool no_links = (flags & level_files_no_links) != 0;
    const int links = no_links ? binary_no_links : binary_follow_links;
    const commit_area_struct area = area_of(root);
    std::string end;
    level_file_name(files->name[0], n);
    if (!link_to_read(area, no_links, rooted(root, files->name[0]), &end) ||
        read_level_file(end, level_file_limit, links, false, &files->contents[0],
                        &files->status[0]) != 0) {
        return 0;
    }
    level_struct header = {};
    level_parse_header(files->contents[0].data(), files->contents[0].size(), &header);
    level_objects_file_name(files->name[1], 1, header.temp);
    level_objects_file_name(files->name[2], 0, header.perm);
    for (int i = 1; i < 3; i++) {
        if (!link_to_read(area, no_links, rooted(root, files->name[i]), &end) ||
            read_level_file(end, level_objects_file_limit, links, true, &files->contents[i],
                            &files->status[i]) != 0) {
            return i;
        }
    }
    return 3;
}

// The one load of every reader of a level: under the lock on LEVELS/, after
// the recovery of an interrupted save, the files as read_locked reads them.
// Returns as read_locked does, and 0 when the recovery failed (reported);
// seen, when given, starts with the directory the files were read from.
// A journal that could be neither acted on nor set aside stops no reading:
// the files are read as they are, after the lines that said so, and seen
// tells it (journal_left) so that the title can.
static int read_level(const char *root, int n, int flags, level_files_struct *files,
                      level_seen_struct *seen) {
    bool recovered = true;
    bool waited = false;
    const int recover_flags =
        (flags & level_files_keep_leftovers) != 0 ? commit_recover_keep_leftovers : 0;
    int lock = lock_and_recover(area_of(root), recover_flags, &recovered, &waited);
    int read = 0;
    if (!waited) {
        read = read_locked(root, n, flags, files);
        if (seen != nullptr && read > 0) {
            see_directory(seen, lock);
            seen->journal_left = recovered ? 0 : 1;
        }
    }
    commit_unlock(lock);
    return read;
}

int level_load(level_struct *level, int n) {
    return level_load_at("", level, n);
}

int level_load_at(const char *root, level_struct *level, int n, int flags) {
    level_files_struct files;
    level_seen_struct seen = {};
    int read = read_level(root, n, flags, &files, &seen);
    if (read == 0) {
        return -1;
    }
    level_parse_header(files.contents[0].data(), files.contents[0].size(), level);
    level->seen = seen;
    // Read from elsewhere (a recovery copy): what a save of the working
    // directory's files finds there is nothing this load saw.
    if (root[0] != '\0') {
        level->seen.known = 0;
    }
    remember(&level->seen.file[0], files.name[0], files.status[0]);
    for (int i = 1; i < read; i++) {
        int type = i == 1 ? 1 : 0;
        // Within its limit, so the parse takes it.
        level_parse_objects(files.contents[i].data(), files.contents[i].size(),
                            &level->objects[type], &level->object[type]);
        remember(&level->seen.file[i], files.name[i], files.status[i]);
    }
    return read == 3 ? 0 : -1;
}

int level_read_files(const char *root, int n, std::vector<Uint8> contents[3], int flags) {
    level_files_struct files;
    if (read_level(root, n, flags, &files, nullptr) != 3) {
        return -1;
    }
    for (int i = 0; i < 3; i++) {
        contents[i].swap(files.contents[i]);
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
    size_t count = size / level_object_record_size;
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
    struct stat status;
    return load_objects(objects, object, obs_n, &status);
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

// LEVELS/ re-pointed since the load (a link to another folder now, say):
// the save would write into a folder it never read, so it is refused with a
// line, and the folder is remembered as it is now.
static bool same_directory(int lock, const std::vector<commit_file_struct> &files,
                           level_seen_struct *seen) {
    struct stat status;
    if (!seen->known || fstat(lock, &status) != 0) {
        return true;
    }
    if (seen->directory_device != static_cast<unsigned long long>(status.st_dev) ||
        seen->directory_inode != static_cast<unsigned long long>(status.st_ino)) {
        std::string directory = files[0].path.substr(0, files[0].path.rfind('/'));
        report(failure_of(directory, "is another folder than the level was loaded from; save "
                                     "again to write the level into it"));
        see_directory(seen, lock);
        return false;
    }
    return true;
}

// What the load saw of the file named name, for the commit to hold the file
// it opens to (commit_file_struct's seen); not known when the load saw none.
static commit_seen_struct seen_of(const level_seen_struct &seen, const char *name) {
    commit_seen_struct out = {};
    for (const level_file_seen_struct &file : seen.file) {
        if (seen.known && strcmp(file.name, name) == 0) {
            out.device = file.device;
            out.inode = file.inode;
            out.size = file.size;
            out.modified_seconds = file.modified_seconds;
            out.modified_nanoseconds = file.modified_nanoseconds;
            out.known = true;
            out.refused = file.refused != 0;
        }
    }
    return out;
}

// Remembers the file named name as commit_files last saw it.
static void remember_seen(level_file_seen_struct *file, const char *name,
                          const commit_seen_struct &now, bool refused) {
    snprintf(file->name, sizeof file->name, "%s", name);
    file->device = now.device;
    file->inode = now.inode;
    file->size = now.size;
    file->modified_seconds = now.modified_seconds;
    file->modified_nanoseconds = now.modified_nanoseconds;
    file->refused = refused ? 1 : 0;
}

// A file changed on disk since level_load read it (another editor saved the
// level, say) refuses the save, with a line for each such file; each is then
// remembered as it is now, so that saving again overwrites it.
static void remember_changed(const char names[][level_name_size],
                             const std::vector<commit_file_struct> &files,
                             level_seen_struct *seen) {
    for (size_t i = 0; i < files.size(); i++) {
        if (files[i].seen == nullptr || !files[i].seen->changed) {
            continue;
        }
        report(failure_of(files[i].path, "changed on disk since it was loaded; "
                                         "save again to overwrite it"));
        for (level_file_seen_struct &file : seen->file) {
            if (strcmp(file.name, names[i]) == 0) {
                remember_seen(&file, names[i], *files[i].seen, true);
                break;
            }
        }
    }
}

// Commits files under directory, holding its lock: recovers it first, then
// refuses files changed since they were seen (when seen is given, with the
// names they were seen by: the commit compares each with the file it opens
// to replace), commits, and remembers the new files.
static int commit_locked(const commit_area_struct &area, std::vector<commit_file_struct> files,
                         int flags, const char names[][level_name_size], level_seen_struct *seen) {
    int lock = commit_lock(area.directory.c_str());
    if (lock < 0) {
        report(failure_of(files[0].path, lock_failure("cannot lock its directory")));
        return -1;
    }
    bool recovered = recover_area(area);
    if (!recovered || (seen != nullptr && !same_directory(lock, files, seen))) {
        commit_unlock(lock);
        return -1;
    }
    std::vector<commit_seen_struct> expected(files.size());
    for (size_t i = 0; seen != nullptr && i < files.size(); i++) {
        expected[i] = seen_of(*seen, names[i]);
        files[i].seen = &expected[i];
    }
    commit_failure_struct failure;
    for (commit_file_struct &file : files) {
        std::string end;
        bool outside = false;
        if (level_link_end(area, file.path, &end, &outside, &failure) == 0) {
            // The commit writes where this check looked, or nowhere.
            file.checked_end = end;
        } else if (outside) {
            report(failure);
            commit_unlock(lock);
            return -1;
        }
    }
    std::vector<commit_failure_struct> notes;
    int committed = commit_files(area, files, flags, &failure, &notes);
    for (const commit_failure_struct &note : notes) {
        report(note);
    }
    if (committed == commit_changed) {
        remember_changed(names, files, seen);
    } else if (committed != 0) {
        report(failure);
    } else if (seen != nullptr) {
        // The files the commit wrote, as it wrote them: whatever another
        // process puts at their names afterwards is "changed on disk".
        see_directory(seen, lock);
        for (int i = 0; i < 3; i++) {
            remember_seen(&seen->file[i], names[i], expected[i], false);
        }
    }
    commit_unlock(lock);
    return committed == 0 ? 0 : -1;
}

// Whether every file of contents is one a load reads back: a save never
// writes what every load would then refuse. Otherwise the lines name the
// first file beyond its limit and say so.
static bool readable_back(const std::vector<commit_file_struct> &files) {
    for (size_t i = 0; i < files.size(); i++) {
        size_t size = files[i].contents->size();
        size_t limit = i == 0 ? level_file_limit : level_objects_file_limit;
        if (size <= limit) {
            continue;
        }
        report(failure_of(files[i].path, i == 0 ? std::to_string(size) + " bytes, more than the " +
                                                      std::to_string(limit) +
                                                      " a load reads; nothing was written"
                                                : std::to_string(size / level_object_record_size) +
                                                      " objects, more than the " +
                                                      std::to_string(level_objects_limit) +
                                                      " a load reads; nothing was written"));
        return false;
    }
    return true;
}

static int commit_level(const char *root, int n, Uint16 temp, Uint16 perm,
                        const std::vector<Uint8> contents[3], int flags, level_seen_struct *seen) {
    char names[3][level_name_size];
    level_file_name(names[0], n);
    level_objects_file_name(names[1], 1, temp);
    level_objects_file_name(names[2], 0, perm);
    std::vector<commit_file_struct> files(3);
    for (int i = 0; i < 3; i++) {
        files[i].path = rooted(root, names[i]);
        files[i].contents = &contents[i];
    }
    if (!readable_back(files)) {
        return -1;
    }
    int commit_flags = (flags & level_commit_backups) != 0 ? commit_keep_backups : 0;
    return commit_locked(area_of(root), files, commit_flags, names, seen);
}

int level_commit(const char *root, int n, Uint16 temp, Uint16 perm,
                 const std::vector<Uint8> contents[3], int flags) {
    return commit_level(root, n, temp, perm, contents, flags, nullptr);
}

int level_save(level_struct *level, int n) {
    // The counters are derived from the list, so the record holds them from
    // here on, whether or not the files can be written.
    count_objects(level, &level->extra_quorvels, &level->enemies);
    std::vector<Uint8> contents[3];
    level_encode(level, contents);
    return commit_level("", n, level->temp, level->perm, contents, level_commit_backups,
                        &level->seen);
}

int level_save_objects(int objects, const level_object_struct *object, const char *obs_n) {
    std::vector<Uint8> contents = level_object_bytes(objects, object);
    std::vector<commit_file_struct> files(1);
    files[0].path = obs_n;
    files[0].contents = &contents;
    const char *slash = strrchr(obs_n, '/');
    commit_area_struct area;
    area.directory = slash == nullptr ? std::string(".")
                     : slash == obs_n ? std::string("/")
                                      : std::string(obs_n, slash);
    area.data_folder = area.directory + "/..";
    area.follow_outside = follow_outside_links;
    return commit_locked(area, files, commit_keep_backups, nullptr, nullptr);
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

const level_pass_struct level_passes[level_pass_count] = {
    {0, 0},
    {1, 0},
    {0, level_front_id_min},
};
