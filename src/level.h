// The level: its 30-byte header, its two object lists and their files under
// LEVELS/, the list operations and the cached lookup of an object's style object.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

#include "style.h"

// One placed object. The object files store id, x and y; style_id is the
// cached index of its definition in the style, -1 while unresolved.
struct level_object_struct {
    Uint16 id;
    Sint16 x;
    Sint16 y;
    int style_id;
};

// Every name of a level's files is built here, relative to the data
// directory, with numbers of at least three digits; each fits this many bytes.
const size_t level_name_size = 32;

// What level_load saw of one file it read, so that a save can tell whether
// the file was changed on disk since: its name under the data directory (""
// when nothing was seen), identity, size and modification time; refused 1
// when a save found it changed and remembered it so, its bytes unread.
struct level_file_seen_struct {
    char name[level_name_size];
    unsigned long long device;
    unsigned long long inode;
    long long size;
    long long modified_seconds;
    long modified_nanoseconds;
    int refused;
};

// The files level_load read, and the identity of the LEVELS/ directory they
// were read from; known 0 when nothing was read, or when they were read from
// another data directory than the working one (which level_save writes).
// journal_left: a journal of LEVELS/ could be neither finished, undone nor
// set aside, and the files were read as they are.
struct level_seen_struct {
    int known;
    int journal_left;
    unsigned long long directory_device;
    unsigned long long directory_inode;
    level_file_seen_struct file[3];
};

// The level header in file order, then the two object lists indexed by
// object type (0 perm, 1 temp): objects[t] elements at object[t], then what
// the last load or save saw of the level's files on disk.
struct level_struct {
    Uint16 tribe;
    Uint16 cave_map;
    Uint16 cave_raw;
    Uint16 temp;
    Uint16 perm;
    Uint16 style;
    Uint16 width;
    Uint16 height;
    Uint16 x;
    Uint16 y;
    Uint16 time;
    Uint8 extra_quorvels;
    Uint8 unknown;
    Uint16 release_rate;
    Uint16 release_delay;
    Uint16 enemies;
    int objects[2];
    level_object_struct *object[2];
    level_seen_struct seen;
};

// The level being edited; starts zeroed.
extern level_struct level;

// The level numbers every tool, the level list and the recent file take:
// the level files are named with three digits.
const int level_number_min = 0;
const int level_number_max = 999;

// LEVELS/LEVEL<n>.DAT, the level file of level n.
void level_file_name(char name[level_name_size], int n);

// The level number n whose level file is named entry (a name in LEVELS/,
// without the folder) exactly as level_file_name(n) names it; -1 for any
// other name (LEVEL7.DAT is no level 7, nor is LEVEL1000.DAT a level).
int level_file_number(const char *entry);

// LEVELS/PERM<number>.OBS for type 0, LEVELS/TEMP<number>.OBS for type 1:
// the object file that a header's perm or temp field names.
void level_objects_file_name(char name[level_name_size], int type, Uint16 number);

// The permanent objects a save counts into the header: extra_quorvels counts
// ids from level_extra_quorvel_first to level_extra_quorvel_last, enemies
// those from level_enemy_first to level_enemy_last (inclusive).
const Uint16 level_extra_quorvel_first = 10006;
const Uint16 level_extra_quorvel_last = 10007;
const Uint16 level_enemy_first = 10008;
const Uint16 level_enemy_last = 10017;

// Reads LEVELS/LEVEL<n>.DAT, then the temp and perm object files it names.
// Returns 0 when all three were read, -1 at the first file that cannot be
// opened or is beyond its limit (reported, a file that cannot be opened with
// a second line saying why); what was read before it stays in the record,
// with what was seen of each file read (level_seen_struct).
// First, under a lock on LEVELS/ that every save holds too, it finishes or
// undoes a save that a crash interrupted (any level's) and removes what
// killed saves left behind, so it reads exactly the old files or exactly the
// new ones; when that cannot be done it returns -1 (reported) with the record
// untouched.
int level_load(level_struct *level, int n);

// A level file that is a symbolic link is read and saved through only while
// the real path of its end lies inside the data directory (or inside LEVELS/,
// which may itself be a link); otherwise a load refuses it with a line, and
// a save with a line naming the link and where it leads. With follow true
// (--follow-outside-links) a link may lead anywhere. False at the start.
void level_follow_outside_links(bool follow);

// How a load reads the level's files: only regular files, following a
// symbolic link (the files of a data directory may be links), or with
// level_files_no_links refusing one (a copy this program keeps itself).
const int level_files_no_links = 1;
// With level_files_keep_leftovers a load still finishes or undoes an
// interrupted save, but leaves the temporaries that killed runs left in
// LEVELS/ for another load to remove: for a reader of many levels in a row
// (the level list), whose first load removes them, so that the others read
// no listing of LEVELS/ and the whole reading grows with the levels alone.
const int level_files_keep_leftovers = 2;

// level_load from the data directory root instead of the working directory:
// root "" is the working directory, any other root is a directory path that
// the file names are appended to after a slash; flags as above.
int level_load_at(const char *root, level_struct *level, int n, int flags = 0);

// The one load for a reader that needs the files' bytes as they are (the
// level tool's export): the level file of n and the object files its header
// names under root, read exactly as level_load_at reads them, under the lock
// and after the recovery of an interrupted save, into contents in
// level_commit's order. Returns 0, or -1 after the lines of what failed.
int level_read_files(const char *root, int n, std::vector<Uint8> contents[3], int flags = 0);

// A real level file is 30 bytes and a real object file holds some hundreds of
// records; files far beyond that are refused before they cost memory.
const size_t level_file_limit = 65536;
const size_t level_objects_limit = 1000000;

// An object file record is id, x and y, 2 bytes each; the largest object file
// a load accepts holds level_objects_limit records and a remainder.
const size_t level_object_record_size = 6;
const size_t level_objects_file_limit =
    level_objects_limit * level_object_record_size + level_object_record_size - 1;

// Reads the header fields from the bytes of a level file, field by field in
// file order; a shorter file leaves the fields wholly beyond its end as they
// were, bytes after the 30th are not read.
void level_parse_header(const Uint8 *data, size_t size, level_struct *level);

// Parses the bytes of an object file into a new array of size / 6 objects
// (a remainder is never read), each with style_id -1. Returns 0, or -1 with
// *objects and *object untouched when they hold more than level_objects_limit.
int level_parse_objects(const Uint8 *data, size_t size, int *objects, level_object_struct **object);

// Reads the object file obs_n into a new array. Returns 0, or -1 (reported,
// with a second line saying why it cannot be read) with *objects and *object
// untouched when it cannot be read or holds more than level_objects_limit objects.
int level_load_objects(int *objects, level_object_struct **object, const char *obs_n);

// Recomputes extra_quorvels and enemies from the perm list, then writes the
// level file and both object files as level_commit does, keeping backups.
// A file changed on disk since level_load read it (another editor saved, say)
// refuses the save once, with a line saying so and that saving again
// overwrites it: the next save writes (keeping no backup of a file it
// overwrites that others may not read: its bytes were never loaded). The
// check is made on the file the save opens to replace, by its identity, size
// and time, so a file swapped in at any moment before is refused. After a
// save the files it wrote are the ones remembered, as it wrote them.
// Returns as level_commit does.
int level_save(level_struct *level, int n);

// The bytes a save writes for level, in commit order: contents[0] the level
// file (30 bytes, with extra_quorvels and enemies recomputed from the perm
// list), contents[1] the temp objects, contents[2] the perm objects. The
// record is not changed.
void level_encode(const level_struct *level, std::vector<Uint8> contents[3]);

// What level_commit does besides replacing the files. With backups, the
// first replacement of a file keeps its old bytes in NAME.bak.
const int level_commit_backups = 1;

// Writes contents (in level_encode's order) as the three files of level n
// under the data directory root (as level_load_at takes it): the level file
// of n, and the object files that temp and perm name. All or nothing, even
// across a crash or a power cut: a journal in LEVELS/ records the commit, and
// the next level_load_at of root completes or undoes it. A replaced file keeps
// its permission bits and, where the process may set them, its owner and
// group; a symbolic link stays a link and the file it names is replaced; a
// file with several hard links is replaced by a new file, with a line (its
// other names keep the old bytes: nothing writes through them); a file this
// user may not write is refused.
// A file that no load would read back (a level file beyond level_file_limit,
// an object file of more than level_objects_limit records) is refused before
// anything is written, with the two lines.
// Returns 0 when all three new files are in place and synced, or -1 with
// every failure reported as a line naming the file and a line saying why;
// every old file is then as it was (a backup made on the way stays), except
// when the disk fails again while the recorded commit is being finished:
// the line then says that the next load finishes the save.
int level_commit(const char *root, int n, Uint16 temp, Uint16 perm,
                 const std::vector<Uint8> contents[3], int flags);

// Writes objects elements of object to obs_n as level_commit writes one
// file, with its backup, the journal in the directory of obs_n.
// Returns 0, or -1 (reported) leaving the old file as it was.
int level_save_objects(int objects, const level_object_struct *object, const char *obs_n);

// Releases both lists; the header keeps its values. Safe to repeat.
void level_free(level_struct *level);

// Returns the index in style->object[type] of the definition with object's
// id, or -1 when there is none; caches the answer in object->style_id.
// Called for every object of every redrawn frame, so a valid cache answers
// inline and only the search is a call.
int object_style_search(level_object_struct *object, const style_struct *style, int type);
inline int object_style_id(level_object_struct *object, const style_struct *style, int type) {
    // One unsigned comparison also refuses a negative index.
    int k = object->style_id;
    if (static_cast<unsigned>(k) < static_cast<unsigned>(style->objects[type]) &&
        style->object[type][k].id == object->id) {
        return k;
    }
    return object_style_search(object, style, type);
}

// Duplicates element n (n <= *objects, asserted): element n+1 becomes a copy.
bool object_insert(int *objects, level_object_struct **object, int n);

// Removes element n (n < *objects, asserted); at a count of 0 the array is null.
bool object_delete(int *objects, level_object_struct **object, int n);

// Exchanges elements n and m.
bool object_swap(level_object_struct **object, int n, int m);

// The stacking order, one pass over a list each: every permanent object,
// then every temporary one over them, then the permanent ones of an id of
// level_front_id_min or more once more, in front of the temporary ones;
// within a pass, list order (a later object over an earlier one). Drawing,
// the overview and the rectangle selection go through the passes in this
// order, hit testing from the last one back.
const int level_front_id_min = 5000;

struct level_pass_struct {
    int type;
    int id_min;
};

const int level_pass_count = 3;
extern const level_pass_struct level_passes[level_pass_count];
