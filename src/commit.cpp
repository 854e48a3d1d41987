// The journal of a commit of several files and its recovery: temporaries
// written and synced beside the files, the commit recorded in a journal,
// renames (or in-place rewrites), every step synced and checked.
#include "commit.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "binary.h"
#include "stop_signal.h"

const char *const commit_journal_name = ".quorvedit-journal";
const char *const commit_temporary_prefix = ".quorvedit-";

// The journal is a sequence of records, each: the 4 bytes "QVJ1", a state
// byte, a 16-bit count of files, per file its kind (1 byte), its path and its
// temporary's path (each a 16-bit length and the bytes; relative to the
// journal's directory unless absolute), the new contents' size and CRC-32
// (32 bits each); then the CRC-32 of the record. All little-endian. A
// commit outside the journal's directory first appends a prepared record, so
// that a crash while its temporaries are written still finds them; the
// committed record is the commit itself. A record cut short by a crash fails
// its CRC and counts as absent.
static const Uint8 journal_magic[4] = {'Q', 'V', 'J', '1'};
static const Uint8 state_prepared = 0;
static const Uint8 state_committed = 1;
static const Uint8 kind_rename = 0;
static const Uint8 kind_in_place = 1;
// A journal names a few files; anything far larger is not one of ours.
static const size_t journal_limit = 1 << 20;

// One file of a commit, as planned and as a journal records it.
struct commit_entry_struct {
    std::string path;      // as the caller names it (for messages and the backup)
    std::string target;    // the file replaced: path, or the file its link names
    std::string directory; // the directory of target, where the temporary goes
    std::string temporary;
    Uint8 kind;
    bool exists;
    struct stat status;
    const std::vector<Uint8> *contents;
    Uint32 size;
    Uint32 crc;
    int rewrite; // the file open to be rewritten in place, or -1
};

// What a journal holds: the files of its committed record, if it has one, and
// the temporaries of every record, which an undo removes.
struct commit_journal_struct {
    bool committed;
    std::vector<commit_entry_struct> entries;
    std::vector<std::string> temporaries;
};

static Uint32 checksum(const Uint8 *data, size_t size) {
    return static_cast<Uint32>(crc32_z(crc32_z(0, Z_NULL, 0), data, size));
}

static Uint32 checksum(const std::vector<Uint8> &data) {
    return checksum(data.data(), data.size());
}

static void fail(commit_failure_struct *failure, const std::string &path,
                 const std::string &reason) {
    failure->path = path;
    failure->reason = reason;
}

// "doing: the system's reason", from errno.
static std::string because(const char *doing) {
    return std::string(doing) + ": " + strerror(errno);
}

static void add_problem(std::vector<commit_failure_struct> *problems, const std::string &path,
                        const std::string &reason) {
    commit_failure_struct problem;
    fail(&problem, path, reason);
    problems->push_back(problem);
}

// The directory part of path without its last slash, "." for a bare name.
static std::string directory_part(const std::string &path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

static std::string base_part(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

static std::string joined(const std::string &directory, const std::string &name) {
    return directory == "/" ? "/" + name : directory + "/" + name;
}

// A fresh name in directory; created with O_EXCL, so it never takes a file's place.
static std::string temporary_name(const std::string &directory) {
    static unsigned counter = 0;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    char name[64];
    snprintf(name, sizeof name, "%s%ld-%u-%09ld", commit_temporary_prefix,
             static_cast<long>(getpid()), counter++, static_cast<long>(now.tv_nsec));
    return joined(directory, name);
}

// A journal names files of its own directory by their bare names, so that
// the data directory can be reached by any path; other files by absolute path.
static std::string stored_path(const std::string &directory, const std::string &path) {
    std::string prefix = directory + "/";
    if (path.compare(0, prefix.size(), prefix) == 0 &&
        path.find('/', prefix.size()) == std::string::npos) {
        return path.substr(prefix.size());
    }
    return path;
}

static std::string usable_path(const std::string &directory, const std::string &stored) {
    return !stored.empty() && stored[0] == '/' ? stored : joined(directory, stored);
}

static void put_string(std::vector<Uint8> *out, const std::string &text) {
    binary_put_u16(out, static_cast<Uint16>(text.size()));
    out->insert(out->end(), text.begin(), text.end());
}

static bool read_string(binary_reader_struct *reader, std::string *text) {
    Uint16 length = 0;
    if (!binary_read_u16(reader, &length) || binary_remaining(reader) < length) {
        return false;
    }
    text->assign(reinterpret_cast<const char *>(reader->data + reader->position), length);
    binary_seek(reader, reader->position + length);
    return true;
}

static std::vector<Uint8> journal_record(const std::string &directory, Uint8 state,
                                         const std::vector<commit_entry_struct> &entries) {
    std::vector<Uint8> out;
    for (Uint8 byte : journal_magic) {
        binary_put_u8(&out, byte);
    }
    binary_put_u8(&out, state);
    binary_put_u16(&out, static_cast<Uint16>(entries.size()));
    for (const commit_entry_struct &entry : entries) {
        binary_put_u8(&out, entry.kind);
        put_string(&out, stored_path(directory, entry.target));
        put_string(&out, stored_path(directory, entry.temporary));
        binary_put_u32(&out, entry.size);
        binary_put_u32(&out, entry.crc);
    }
    binary_put_u32(&out, checksum(out));
    return out;
}

// Reads one record at the reader's position; false when none is there whole.
static bool read_record(binary_reader_struct *reader, const std::string &directory, Uint8 *state,
                        std::vector<commit_entry_struct> *entries) {
    size_t start = reader->position;
    for (Uint8 expected : journal_magic) {
        Uint8 byte = 0;
        if (!binary_read_u8(reader, &byte) || byte != expected) {
            return false;
        }
    }
    Uint16 count = 0;
    if (!binary_read_u8(reader, state) || !binary_read_u16(reader, &count)) {
        return false;
    }
    entries->clear();
    for (Uint16 i = 0; i < count; i++) {
        commit_entry_struct entry = {};
        entry.rewrite = -1;
        std::string target, temporary;
        if (!binary_read_u8(reader, &entry.kind) || !read_string(reader, &target) ||
            !read_string(reader, &temporary) || !binary_read_u32(reader, &entry.size) ||
            !binary_read_u32(reader, &entry.crc)) {
            return false;
        }
        entry.target = usable_path(directory, target);
        entry.path = entry.target;
        entry.directory = directory_part(entry.target);
        entry.temporary = usable_path(directory, temporary);
        entries->push_back(entry);
    }
    Uint32 expected_crc = checksum(reader->data + start, reader->position - start);
    Uint32 stored_crc = 0;
    return binary_read_u32(reader, &stored_crc) && stored_crc == expected_crc;
}

static commit_journal_struct parse_journal(const std::vector<Uint8> &bytes,
                                           const std::string &directory) {
    commit_journal_struct journal = {};
    binary_reader_struct reader = binary_reader(bytes);
    Uint8 state = 0;
    std::vector<commit_entry_struct> entries;
    while (read_record(&reader, directory, &state, &entries)) {
        for (const commit_entry_struct &entry : entries) {
            journal.temporaries.push_back(entry.temporary);
        }
        if (state == state_committed) {
            journal.committed = true;
            journal.entries = entries;
        }
    }
    return journal;
}

// Closes the file written at fd. step names the step that failed before
// (errno telling why), or is null; then, or when the close fails, *reason
// says why and the result is false.
static bool close_written(int fd, const char *step, std::string *reason) {
    if (step != nullptr) {
        *reason = because(step);
        close(fd);
        return false;
    }
    if (close(fd) != 0) {
        *reason = because("cannot close it");
        return false;
    }
    return true;
}

// Appends record to the journal and syncs it.
static bool append_record(const std::string &journal, const std::vector<Uint8> &record,
                          commit_failure_struct *failure) {
    int fd = open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        fail(failure, journal, because("cannot create it"));
        return false;
    }
    const char *step = nullptr;
    if (!binary_write_all(fd, record.data(), record.size())) {
        step = "cannot write it";
    } else if (fsync(fd) != 0) {
        step = "cannot sync it";
    }
    std::string reason;
    if (!close_written(fd, step, &reason)) {
        fail(failure, journal, reason);
        return false;
    }
    return true;
}

// Opens target to be written over in place. On -1, *reason says why.
static int open_for_rewrite(const std::string &target, std::string *reason) {
    int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        *reason = because("cannot open it to rewrite it");
    }
    return fd;
}

// Writes bytes over the file open at fd from its start, so that every link
// to it sees them, cuts it to their size, syncs and closes it. On false,
// *reason says why.
static bool rewrite_in_place(int fd, const std::vector<Uint8> &bytes, std::string *reason) {
    const char *step = nullptr;
    if (!binary_write_all(fd, bytes.data(), bytes.size())) {
        step = "cannot rewrite it";
    } else if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        step = "cannot cut it to its new size";
    } else if (fsync(fd) != 0) {
        step = "cannot sync it";
    }
    return close_written(fd, step, reason);
}

// Syncs every directory of entries and directory itself. On false, *failure
// names the one that failed.
static bool sync_directories(const std::string &directory,
                             const std::vector<commit_entry_struct> &entries,
                             commit_failure_struct *failure) {
    std::vector<std::string> done;
    std::vector<std::string> all = {directory};
    for (const commit_entry_struct &entry : entries) {
        all.push_back(entry.directory);
    }
    for (const std::string &each : all) {
        bool seen = false;
        for (const std::string &synced : done) {
            seen = seen || synced == each;
        }
        if (seen) {
            continue;
        }
        if (binary_sync_directory(each.c_str()) != 0) {
            fail(failure, each, because("cannot sync the directory"));
            return false;
        }
        done.push_back(each);
    }
    return true;
}

int commit_lock(const char *directory) {
    return commit_lock(directory, commit_lock_wait_ms);
}

// Ends the wait for a lock: closes it, errno then telling why.
static int stop_waiting(int fd, int error) {
    close(fd);
    errno = error;
    return -1;
}

int commit_lock(const char *directory, int wait_ms) {
    // Counted before anything is tried, so that a signal that comes at any
    // moment from here on ends the wait.
    const unsigned long signals = stop_signal_count();
    int fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return fd;
    }
    if (errno != EWOULDBLOCK) {
        return stop_waiting(fd, errno);
    }
    // Another process holds it, for as long as a save takes, or for good
    // when it was stopped in the middle of one: the user is told, and the
    // wait ends at a stop signal or after wait_ms.
    printf("waiting for another save in %s\n", directory);
    // Seen now, also where standard output is a file or a pipe.
    fflush(stdout);
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        // A signal cuts the sleep short and is seen at once.
        struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        if (stop_signal_count() != signals) {
            return stop_waiting(fd, EINTR);
        }
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return fd;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return stop_waiting(fd, errno);
        }
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        long long waited =
            (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (waited >= wait_ms) {
            return stop_waiting(fd, ETIMEDOUT);
        }
    }
}

void commit_unlock(int lock) {
    if (lock >= 0) {
        // Closing the last descriptor of the directory releases the lock.
        close(lock);
    }
}

// What recovering a journal came to.
enum commit_recovery { recovery_none, recovery_undone, recovery_finished, recovery_left };

// Removes the temporaries of a journal that never recorded its commit, then the journal.
static commit_recovery undo_journal(const std::string &journal, const std::string &directory,
                                    const commit_journal_struct &parsed,
                                    std::vector<commit_failure_struct> *problems) {
    for (const std::string &temporary : parsed.temporaries) {
        if (unlink(temporary.c_str()) != 0 && errno != ENOENT) {
            add_problem(problems, temporary, because("cannot remove it"));
            return recovery_left;
        }
    }
    if (unlink(journal.c_str()) != 0) {
        add_problem(problems, journal, because("cannot remove it"));
        return recovery_left;
    }
    if (binary_sync_directory(directory.c_str()) != 0) {
        add_problem(problems, directory, because("cannot sync the directory"));
    }
    return recovery_undone;
}

static commit_recovery recover_journal(const std::string &directory,
                                       std::vector<commit_failure_struct> *problems) {
    std::string journal = joined(directory, commit_journal_name);
    std::vector<Uint8> bytes;
    // Only a regular file, never through a link, and never waiting on a FIFO.
    struct stat status;
    int loaded = binary_load_file(journal.c_str(), &bytes, journal_limit, &status, binary_no_links);
    if (loaded == binary_load_failed && errno == ENOENT) {
        return recovery_none;
    }
    if (loaded != 0) {
        add_problem(problems, journal,
                    loaded == binary_load_too_large ? "is not a journal of this editor"
                    : loaded == binary_load_failed  ? because("cannot read it")
                                                    : binary_load_reason(loaded, status, 0));
        return recovery_left;
    }
    commit_journal_struct parsed = parse_journal(bytes, directory);
    if (!parsed.committed) {
        return undo_journal(journal, directory, parsed, problems);
    }

    // The commit was recorded: finish it, but only when every file can be
    // finished; until the first one is touched an undo is still whole.
    std::vector<std::vector<Uint8>> news(parsed.entries.size());
    std::vector<bool> pending(parsed.entries.size(), false);
    for (size_t i = 0; i < parsed.entries.size(); i++) {
        const commit_entry_struct &entry = parsed.entries[i];
        int got = binary_load_file(entry.temporary.c_str(), &news[i], entry.size);
        if (got == 0 && news[i].size() == entry.size && checksum(news[i]) == entry.crc) {
            pending[i] = true;
            continue;
        }
        if (got == binary_load_failed && errno != ENOENT) {
            add_problem(problems, entry.temporary, because("cannot read it"));
            return recovery_left;
        }
        std::vector<Uint8> current;
        int now = binary_load_file(entry.target.c_str(), &current, entry.size);
        if (now == 0 && current.size() == entry.size && checksum(current) == entry.crc) {
            continue; // already in place
        }
        if (now == binary_load_failed && errno != ENOENT) {
            // Not knowing is not incomplete: the journal waits for a reading that works.
            add_problem(problems, entry.target, because("cannot read it"));
            return recovery_left;
        }
        add_problem(problems, entry.target,
                    "a commit of it cannot be finished, its new contents are incomplete");
        return undo_journal(journal, directory, parsed, problems);
    }
    for (size_t i = 0; i < parsed.entries.size(); i++) {
        const commit_entry_struct &entry = parsed.entries[i];
        if (!pending[i]) {
            continue;
        }
        std::string reason;
        if (entry.kind == kind_in_place) {
            int fd = open_for_rewrite(entry.target, &reason);
            if (fd < 0 || !rewrite_in_place(fd, news[i], &reason)) {
                add_problem(problems, entry.target, reason);
                return recovery_left;
            }
            if (unlink(entry.temporary.c_str()) != 0) {
                add_problem(problems, entry.temporary, because("cannot remove it"));
                return recovery_left;
            }
        } else if (rename(entry.temporary.c_str(), entry.target.c_str()) != 0) {
            add_problem(problems, entry.target, because("cannot replace it"));
            return recovery_left;
        }
    }
    commit_failure_struct failure;
    if (!sync_directories(directory, parsed.entries, &failure)) {
        problems->push_back(failure);
        return recovery_left;
    }
    // Every file is new and synced from here on; a journal that stays is
    // finished again, with nothing left to do, by the next recovery.
    if (unlink(journal.c_str()) != 0) {
        add_problem(problems, journal, because("cannot remove it"));
    } else if (binary_sync_directory(directory.c_str()) != 0) {
        add_problem(problems, directory, because("cannot sync the directory"));
    }
    return recovery_finished;
}

static void remove_leftovers(const std::string &directory,
                             std::vector<commit_failure_struct> *problems) {
    DIR *listing = opendir(directory.c_str());
    if (listing == nullptr) {
        add_problem(problems, directory, because("cannot list it"));
        return;
    }
    size_t prefix = strlen(commit_temporary_prefix);
    std::vector<std::string> leftovers;
    for (;;) {
        errno = 0;
        struct dirent *item = readdir(listing);
        if (item == nullptr) {
            if (errno != 0) {
                add_problem(problems, directory, because("cannot list it"));
            }
            break;
        }
        if (strncmp(item->d_name, commit_temporary_prefix, prefix) == 0 &&
            strcmp(item->d_name, commit_journal_name) != 0) {
            leftovers.push_back(joined(directory, item->d_name));
        }
    }
    closedir(listing);
    for (const std::string &leftover : leftovers) {
        if (unlink(leftover.c_str()) != 0 && errno != ENOENT) {
            add_problem(problems, leftover, because("cannot remove it"));
        }
    }
}

int commit_recover(const std::string &directory, std::vector<commit_failure_struct> *problems) {
    if (recover_journal(directory, problems) == recovery_left) {
        // Its temporaries may still be needed to finish it.
        return -1;
    }
    // Under the lock no commit is under way, so every temporary here is left
    // from a run that was killed before it could remove it.
    remove_leftovers(directory, problems);
    return 0;
}

// Follows path through symbolic links to the file they end at, which need
// not exist yet; a link's end is made absolute, so a journal can name it.
static bool resolve_links(const std::string &path, std::string *target, bool *linked,
                          commit_failure_struct *failure) {
    std::string at = path;
    *linked = false;
    // The kernel's own limit on links followed in one lookup.
    const int most_links = 40;
    for (int hops = 0;; hops++) {
        struct stat status;
        if (lstat(at.c_str(), &status) != 0) {
            if (errno == ENOENT) {
                break;
            }
            fail(failure, path, because("cannot look at it"));
            return false;
        }
        if (!S_ISLNK(status.st_mode)) {
            break;
        }
        if (hops == most_links) {
            errno = ELOOP;
            fail(failure, path, because("cannot follow its link"));
            return false;
        }
        *linked = true;
        char text[PATH_MAX];
        ssize_t length = readlink(at.c_str(), text, sizeof text - 1);
        if (length < 0) {
            fail(failure, path, because("cannot read its link"));
            return false;
        }
        text[length] = '\0';
        at = text[0] == '/' ? std::string(text) : joined(directory_part(at), text);
    }
    if (*linked) {
        char *real = realpath(directory_part(at).c_str(), nullptr);
        if (real == nullptr) {
            fail(failure, path, because("cannot find the directory its link leads to"));
            return false;
        }
        at = joined(real, base_part(at));
        free(real);
    }
    *target = at;
    return true;
}

static bool plan_entry(const std::string &directory, const commit_file_struct &file,
                       commit_entry_struct *entry, commit_failure_struct *failure) {
    entry->path = file.path;
    entry->contents = file.contents;
    entry->rewrite = -1;
    entry->size = static_cast<Uint32>(file.contents->size());
    entry->crc = checksum(*file.contents);
    bool linked = false;
    if (!resolve_links(file.path, &entry->target, &linked, failure)) {
        return false;
    }
    entry->directory = linked ? directory_part(entry->target) : directory;
    entry->kind = kind_rename;
    entry->exists = stat(entry->target.c_str(), &entry->status) == 0;
    if (!entry->exists && errno != ENOENT) {
        fail(failure, file.path, because("cannot look at it"));
        return false;
    }
    if (entry->exists) {
        // A rename cannot put a file where a directory or other non-file stands.
        if (!S_ISREG(entry->status.st_mode)) {
            fail(failure, file.path,
                 S_ISDIR(entry->status.st_mode) ? strerror(EISDIR) : "is not a plain file");
            return false;
        }
        // A rename would replace a read-only file as if it were writable.
        if (access(entry->target.c_str(), W_OK) != 0) {
            fail(failure, file.path, strerror(errno));
            return false;
        }
        if (entry->status.st_nlink > 1) {
            entry->kind = kind_in_place;
        }
    }
    entry->temporary = temporary_name(entry->directory);
    return true;
}

// Writes the entry's temporary with the metadata of the file it replaces,
// and syncs it. Leaves nothing behind when it fails.
static bool write_temporary(commit_entry_struct *entry, commit_failure_struct *failure) {
    // A file that exists stays as private as it was while its temporary is written.
    int fd = open(entry->temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                  entry->exists ? 0600 : 0666);
    if (fd < 0) {
        fail(failure, entry->path, because("cannot create a file beside it"));
        return false;
    }
    const char *step = nullptr;
    if (!binary_write_all(fd, entry->contents->data(), entry->contents->size())) {
        step = "cannot write it";
    }
    if (step == nullptr && entry->exists && entry->kind == kind_rename &&
        fchown(fd, entry->status.st_uid, entry->status.st_gid) != 0) {
        if (errno == EPERM || errno == EINVAL) {
            // This user may not give a new file the old one's owner or group;
            // rewriting the old file itself keeps them.
            entry->kind = kind_in_place;
        } else {
            step = "cannot keep its owner";
        }
    }
    // After fchown, which clears the set-id bits.
    if (step == nullptr && entry->exists && entry->kind == kind_rename &&
        fchmod(fd, entry->status.st_mode & 07777) != 0) {
        step = "cannot keep its permissions";
    }
    if (step == nullptr && fsync(fd) != 0) {
        step = "cannot sync it";
    }
    std::string reason;
    if (!close_written(fd, step, &reason)) {
        fail(failure, entry->path, reason);
        unlink(entry->temporary.c_str());
        return false;
    }
    // Opened now, so that a file that cannot be opened refuses the save
    // before its commit is recorded.
    if (entry->kind == kind_in_place &&
        (entry->rewrite = open_for_rewrite(entry->target, &reason)) < 0) {
        fail(failure, entry->path, reason);
        unlink(entry->temporary.c_str());
        return false;
    }
    return true;
}

static void close_rewrites(std::vector<commit_entry_struct> *entries) {
    for (commit_entry_struct &entry : *entries) {
        if (entry.rewrite >= 0) {
            close(entry.rewrite);
            entry.rewrite = -1;
        }
    }
}

// The first replacement of a file keeps its old bytes as PATH.bak, so the
// files a modder started from always survive the editor. A name that a
// directory, a link or anything but a plain file holds cannot be a backup.
static bool keep_backup(const std::string &directory, const commit_entry_struct &entry,
                        commit_failure_struct *failure) {
    if (!entry.exists) {
        return true;
    }
    std::string backup = entry.path + ".bak";
    struct stat status;
    if (lstat(backup.c_str(), &status) == 0) {
        if (S_ISREG(status.st_mode)) {
            return true;
        }
        fail(failure, backup,
             S_ISDIR(status.st_mode)   ? "the name of the backup is held by a directory"
             : S_ISLNK(status.st_mode) ? "the name of the backup is held by a symbolic link"
                                       : "the name of the backup is held by something not a file");
        return false;
    }
    if (errno != ENOENT) {
        fail(failure, backup, because("cannot look at it"));
        return false;
    }
    std::vector<Uint8> old_bytes;
    if (binary_load_file(entry.path.c_str(), &old_bytes) != 0) {
        fail(failure, backup, because("cannot read the file it keeps"));
        return false;
    }
    std::string temporary = temporary_name(directory);
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        fail(failure, backup, because("cannot create it"));
        return false;
    }
    const char *step = nullptr;
    if (!binary_write_all(fd, old_bytes.data(), old_bytes.size())) {
        step = "cannot write it";
    } else if (fchown(fd, entry.status.st_uid, entry.status.st_gid) != 0 && errno != EPERM &&
               errno != EINVAL) {
        // A backup that cannot have the file's owner is this user's own copy.
        step = "cannot give it the file's owner";
    } else if (fchmod(fd, entry.status.st_mode & 0777) != 0) {
        step = "cannot give it the file's permissions";
    } else if (fsync(fd) != 0) {
        step = "cannot sync it";
    }
    std::string reason;
    if (!close_written(fd, step, &reason)) {
        fail(failure, backup, reason);
        unlink(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), backup.c_str()) != 0) {
        fail(failure, backup, because("cannot put it in place"));
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

// After the commit was recorded: finishes it from the journal, as the next
// load would.
static int finish_recorded(const std::string &directory, commit_failure_struct *failure) {
    std::vector<commit_failure_struct> problems;
    commit_recovery recovery = recover_journal(directory, &problems);
    if (recovery == recovery_finished || recovery == recovery_none) {
        return 0;
    }
    if (recovery == recovery_undone) {
        return -1;
    }
    failure->reason += "; the next load of the level finishes the save";
    return commit_deferred;
}

// Before the files are touched: removes the temporaries created so far and
// the journal, so that nothing is left of the commit. recorded: the committed
// record may be in the journal (its write began), so the journal goes first.
static int undo_commit(const std::string &directory,
                       const std::vector<commit_entry_struct> &entries, size_t written,
                       bool journal_exists, bool recorded, commit_failure_struct *failure) {
    std::string journal = joined(directory, commit_journal_name);
    if (recorded && unlink(journal.c_str()) != 0 && errno != ENOENT) {
        // The commit may stay recorded, so the only whole outcome left is
        // what a recovery makes of the journal.
        return finish_recorded(directory, failure);
    }
    journal_exists = journal_exists && !recorded;
    bool removed = true;
    for (size_t i = 0; i < written; i++) {
        if (unlink(entries[i].temporary.c_str()) != 0 && errno != ENOENT) {
            removed = false;
        }
    }
    // A journal that still names a temporary lets the next load remove it.
    if (journal_exists && removed) {
        unlink(journal.c_str());
    }
    commit_failure_struct ignored;
    sync_directories(directory, entries, &ignored);
    return -1;
}

int commit_files(const std::string &directory, const std::vector<commit_file_struct> &files,
                 int flags, commit_failure_struct *failure) {
    std::vector<commit_entry_struct> entries(files.size());
    bool outside = false;
    for (size_t i = 0; i < files.size(); i++) {
        if (!plan_entry(directory, files[i], &entries[i], failure)) {
            return -1;
        }
        outside = outside || entries[i].directory != directory;
    }
    std::string journal = joined(directory, commit_journal_name);
    if (outside) {
        // No look into this directory would find a temporary beside a file
        // that a link leads elsewhere, so the journal names it first.
        if (!append_record(journal, journal_record(directory, state_prepared, entries), failure)) {
            return undo_commit(directory, entries, 0, true, false, failure);
        }
        if (binary_sync_directory(directory.c_str()) != 0) {
            fail(failure, directory, because("cannot sync the directory"));
            return undo_commit(directory, entries, 0, true, false, failure);
        }
    }
    for (size_t i = 0; i < entries.size(); i++) {
        if (!write_temporary(&entries[i], failure)) {
            return undo_commit(directory, entries, i, outside, false, failure);
        }
    }
    for (size_t i = 0; (flags & commit_keep_backups) != 0 && i < entries.size(); i++) {
        if (!keep_backup(directory, entries[i], failure)) {
            return undo_commit(directory, entries, entries.size(), outside, false, failure);
        }
    }
    if (!append_record(journal, journal_record(directory, state_committed, entries), failure)) {
        return undo_commit(directory, entries, entries.size(), true, true, failure);
    }
    // The temporaries' names and the journal's must be durable before any
    // file is replaced, or a power cut could lose a temporary a recorded
    // commit needs.
    if (!sync_directories(directory, entries, failure)) {
        return undo_commit(directory, entries, entries.size(), true, true, failure);
    }

    // From here the journal holds the commit: a failure finishes it rather than undoing it.
    for (commit_entry_struct &entry : entries) {
        std::string reason;
        bool done = true;
        if (entry.kind == kind_in_place) {
            int fd = entry.rewrite;
            entry.rewrite = -1;
            if (!rewrite_in_place(fd, *entry.contents, &reason)) {
                fail(failure, entry.path, reason);
                done = false;
            } else if (unlink(entry.temporary.c_str()) != 0) {
                fail(failure, entry.path, because("cannot remove the copy of its new contents"));
                done = false;
            }
        } else if (rename(entry.temporary.c_str(), entry.target.c_str()) != 0) {
            fail(failure, entry.path, because("cannot replace it"));
            done = false;
        }
        if (!done) {
            close_rewrites(&entries);
            return finish_recorded(directory, failure);
        }
    }
    if (!sync_directories(directory, entries, failure)) {
        return finish_recorded(directory, failure);
    }
    // Every new file is in place and synced. A journal that cannot be removed,
    // or whose removal is not yet durable, harms nothing: the next recovery
    // finds every file already new and removes it.
    if (unlink(journal.c_str()) == 0) {
        binary_sync_directory(directory.c_str());
    }
    return 0;
}
