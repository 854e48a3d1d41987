// All-or-nothing replacement of a few files through a journal kept in one
// directory, and the recovery of a replacement that a crash interrupted.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "journal_seal.h"

// Where a commit or a recovery failed: the path a user knows (a file as the
// caller named it, its .bak, or the journal) and one line saying why.
// one_line: path and reason are said together in one line (a journal set aside).
struct commit_failure_struct {
    std::string path;
    std::string reason;
    bool one_line = false;
};

// What was seen of a file, when known: which file it is (device and inode),
// its size and its modification time; refused: it was seen only as
// commit_files found it changed, its bytes never read; changed:
// commit_files found another since.
struct commit_seen_struct {
    unsigned long long device;
    unsigned long long inode;
    long long size;
    long long modified_seconds;
    long modified_nanoseconds;
    bool known;
    bool refused;
    bool changed;
};

// One file of a commit: its path as the caller names it, and the bytes it is
// to hold. A symbolic link stays a link: the file it names is replaced.
// seen, when given and known, is the file as the caller last saw it: the
// commit goes on only if the file it opens to replace (the end of its links,
// opened without following one, the descriptor its backup, mode and owner
// are then taken from) is that very file, unchanged, or no longer exists.
// After a commit that returns 0, every given seen is the file it wrote. A
// file seen only as refused that others may not read keeps no backup: the
// caller never read its bytes, and a copy could carry a file of this user's
// that another user swapped in (a hard link to it) into a folder others may
// read.
struct commit_file_struct {
    std::string path;
    const std::vector<Uint8> *contents;
    commit_seen_struct *seen = nullptr;
    // When not empty: the end of path's links (path itself when it is no
    // link) as the caller checked it, commit_link_end's answer. A commit
    // that finds another end (a link swapped since) writes nothing, fails.
    std::string checked_end;
};

// The journal's name in the directory it serves. Every temporary file of a
// commit and of a backup is named commit_temporary_prefix, then three
// decimal numbers joined by '-' (the process, a counter, the nanoseconds):
// commit_temporary_named tells such a name.
extern const char *const commit_journal_name;
extern const char *const commit_temporary_prefix;
bool commit_temporary_named(const std::string &name);

// A plain file name: not empty, no slash, not "." or "..", no NUL byte.
bool commit_plain_name(const std::string &name);

// Where a commit or a recovery may reach. directory holds the files and the
// journal (LEVELS/ as the caller names it); data_folder is the folder it
// belongs to. A file of directory that is a symbolic link is followed only
// while the real path of its end lies inside the real path of data_folder
// or of directory (which may itself be a link), unless follow_outside.
struct commit_area_struct {
    std::string directory;
    std::string data_folder;
    bool follow_outside;
};

// The file that path (a file of area.directory) stands for: path itself, or
// the real path of the end of its links when it is one. Returns 0; -1 with
// *failure saying why when its links cannot be followed, or lead outside
// the area, and *outside is then true for the latter.
int commit_link_end(const commit_area_struct &area, const std::string &path, std::string *end,
                    bool *outside, commit_failure_struct *failure);

// The journal, as bytes: a sequence of records, each the 4 bytes "QVJ1", a
// state byte (0 prepared, 1 committed), a 16-bit count of files, per file its
// kind (1 byte: 0 renamed over, 1 rewritten in place), its name in the
// journal's directory and its temporary's name (each a 16-bit length and the
// bytes), the new contents' size and CRC-32 (32 bits each); then the CRC-32
// of the record, then its seal (journal_seal_size bytes: src/journal_seal
// over the record's bytes up to its CRC and the identity of the journal's
// directory). All little-endian. A record cut short by a crash fails its
// CRC, or lacks its seal, and ends the journal. A file that is a link has its temporary beside
// the link's end: the journal never says where, a recovery follows the link
// again.
struct commit_journal_entry_struct {
    Uint8 kind;
    std::string name;
    std::string temporary;
    Uint32 size;
    Uint32 crc;
};

struct commit_journal_record_struct {
    Uint8 state;
    std::vector<commit_journal_entry_struct> entries;
    Uint8 seal[journal_seal_size] = {};
};

const Uint8 commit_state_prepared = 0;
const Uint8 commit_state_committed = 1;
const Uint8 commit_kind_rename = 0;
const Uint8 commit_kind_in_place = 1;

// A journal: its whole records in order, and how many bytes they take.
struct commit_journal_struct {
    std::vector<commit_journal_record_struct> records;
    size_t size;
};

// A journal names a few files; anything far larger is not one of ours.
const size_t commit_journal_limit = 1 << 16;

// Parses the bytes of a journal into *journal. Returns 0, or -1 with *reason
// set when a whole record breaks the rules: a state or kind unknown, a name
// that is not plain, a temporary not named as ours, a name twice in one
// record; bytes past the records are a record cut short and not read.
int commit_journal_parse(const Uint8 *data, size_t size, commit_journal_struct *journal,
                         std::string *reason);

// Appends the bytes of record to *out, as commit_journal_parse reads them,
// its seal as it holds it.
void commit_journal_encode(const commit_journal_record_struct &record, std::vector<Uint8> *out);

// Seals record with this user's key (journal_seal_key) for area.directory as
// it is now. Returns 0, or -1 with *reason when there is no key or the
// directory cannot be looked at.
int commit_journal_seal(const commit_area_struct &area, commit_journal_record_struct *record,
                        std::string *reason);

// Reads the journal of area: 1 when there is one to act on (in *journal),
// 0 when there is none, -1 with *reason when it must not be acted on (not a
// regular file, not this user's, not parsed, a record not sealed with this
// user's key for this directory, or a file or temporary it names
// is not a regular file or lies through a link outside the area), -2 when it
// cannot be read now (*failure says why).
const int commit_journal_refused = -1;
const int commit_journal_unreadable = -2;
int commit_journal_read(const commit_area_struct &area, commit_journal_struct *journal,
                        std::string *reason, commit_failure_struct *failure);

// The new contents of entry of area's journal, from its temporary or from the
// file itself when it holds them already. Returns true with *contents set,
// false when neither holds them whole.
bool commit_journal_contents(const commit_area_struct &area,
                             const commit_journal_entry_struct &entry,
                             std::vector<Uint8> *contents);

// Moves area's journal aside, unread and untouched, to a name that says when
// (".quorvedit-journal-YYYYMMDD-HHMMSS", with "-N" after it when taken), and
// appends a one-line problem saying so with reason. Returns 0, or -1 with the
// problem when it cannot be moved.
int commit_journal_set_aside(const commit_area_struct &area, const std::string &reason,
                             std::vector<commit_failure_struct> *problems);

// Opens directory and takes an exclusive lock on it, held until commit_unlock
// (or the end of the process). Returns the descriptor, or -1 with errno
// telling why. Every commit_recover and commit_files runs under it.
// When another process holds it, one line says "waiting for another save in
// DIRECTORY", and the lock is tried again every 20 ms: the wait ends with
// EINTR at a stop signal (src/stop_signal; without its handler the signal
// ends the process) and with ETIMEDOUT after wait_ms milliseconds.
const int commit_lock_wait_ms = 30000;
int commit_lock(const char *directory);
int commit_lock(const char *directory, int wait_ms);
void commit_unlock(int lock);

// Completes or undoes a commit that a crash interrupted in area.directory: a
// journal that recorded the commit is finished when every file it names is
// complete, otherwise its temporaries are removed; a journal that must not
// be acted on (commit_journal_read) is set aside; then every leftover
// temporary of an earlier run is removed from the directory. Returns 0 when
// no journal is left (each problem that did not stop it appended to
// problems), or -1 with the problem that keeps the journal appended. With
// commit_recover_keep_leftovers the leftover temporaries stay (a caller that
// recovers the same directory many times in a row removes them once, and
// each of its other recoveries reads no listing of the directory).
const int commit_recover_keep_leftovers = 1;
int commit_recover(const commit_area_struct &area, std::vector<commit_failure_struct> *problems,
                   int flags = 0);

// What commit_files does besides replacing the files.
const int commit_keep_backups =
    1; // the first replacement of a file in this run keeps its old bytes in PATH.bak

// What commit_files returns besides 0 and -1.
const int commit_deferred = -2;
const int commit_changed = -3;

// Replaces files, all in area.directory (where the journal goes), with their
// contents as one commit, under commit_lock after commit_recover. A replaced
// file keeps its permission bits and, where the process may set them, its
// owner and group; one whose owner cannot be kept is rewritten in place (a
// step the journal can redo) unless it has more than one hard link: no
// commit writes through a shared file, so a file of several hard links is
// replaced by a new one (its other names keep the old bytes), with a note
// appended to notes (when given) saying so. A file this user may not write,
// anything but a plain file where one must go, or a link that leads outside
// the area, is refused.
// Returns 0 when every new file is in place and synced; -1 with *failure set
// and every old file as it was (a backup made on the way stays);
// commit_changed, with nothing written, when a file with seen is not the
// file seen: each such has seen set to the file as it is now and changed
// true (the others' changed false), *failure names the first;
// commit_deferred with *failure set when the disk failed again while the
// recorded commit was being finished: the files are then mixed until the next
// commit_recover of directory finishes it.
int commit_files(const commit_area_struct &area, const std::vector<commit_file_struct> &files,
                 int flags, commit_failure_struct *failure,
                 std::vector<commit_failure_struct> *notes = nullptr);
