// All-or-nothing replacement of a few files through a journal kept in one
// directory, and the recovery of a replacement that a crash interrupted.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// Where a commit or a recovery failed: the path a user knows (a file as the
// caller named it, its .bak, or the journal) and one line saying why.
struct commit_failure_struct {
    std::string path;
    std::string reason;
};

// One file of a commit: its path as the caller names it, and the bytes it is
// to hold. A symbolic link stays a link: the file it names is replaced.
struct commit_file_struct {
    std::string path;
    const std::vector<Uint8> *contents;
};

// The journal's name in the directory it serves. Every temporary file of a
// commit and of a backup has a name that begins with commit_temporary_prefix.
extern const char *const commit_journal_name;
extern const char *const commit_temporary_prefix;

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

// Completes or undoes a commit that a crash interrupted in directory: a
// journal that recorded the commit is finished when every file it names is
// complete, otherwise its temporaries are removed; then every leftover
// temporary of an earlier run is removed from directory. Returns 0 when no
// journal is left (each problem that did not stop it appended to problems),
// or -1 with the problem that keeps the journal appended.
int commit_recover(const std::string &directory, std::vector<commit_failure_struct> *problems);

// What commit_files does besides replacing the files.
const int commit_keep_backups =
    1; // the first replacement of a file keeps its old bytes beside it in PATH.bak

// What commit_files returns besides 0 and -1.
const int commit_deferred = -2;

// Replaces files, all under directory (where the journal goes), with their
// contents as one commit, under commit_lock after commit_recover. A replaced
// file keeps its permission bits and, where the process may set them, its
// owner and group; a file with more than one link, or one whose owner cannot
// be kept, is rewritten in place (a step the journal can redo), so its links
// keep sharing it. A file this user may not write, or anything but a plain
// file where one must go, is refused.
// Returns 0 when every new file is in place and synced; -1 with *failure set
// and every old file as it was (a backup made on the way stays);
// commit_deferred with *failure set when the disk failed again while the
// recorded commit was being finished: the files are then mixed until the next
// commit_recover of directory finishes it.
int commit_files(const std::string &directory, const std::vector<commit_file_struct> &files,
                 int flags, commit_failure_struct *failure);
