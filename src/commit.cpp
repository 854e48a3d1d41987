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
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "binary.h"
#include "quote.h"
#include "stop_signal.h"

const char *const commit_journal_name = ".quorvedit-journal";
const char *const commit_temporary_prefix = ".quorvedit-";

// The user whose files a journal and its temporaries must be; asked once,
// at the start of the process.
static const uid_t process_user = geteuid();

// A journal names a few files; anything longer is no journal of ours. The
// layout of its records is told in commit.h.
static const Uint8 journal_magic[4] = {'Q', 'V', 'J', '1'};

// One file of a commit, as planned, or as a journal's entry found on disk.
struct commit_entry_struct {
    std::string path;      // as the caller names it (for messages and the backup)
    std::string name;      // its name in the journal's directory
    std::string target;    // the file replaced: path, or the end of its links
    std::string directory; // the directory of target, where the temporary goes
    std::string temporary_name;
    std::string temporary;
    Uint8 kind;
    bool exists;
    struct stat status;
    const std::vector<Uint8> *contents;
    Uint32 size;
    Uint32 crc;
    int rewrite; // the file open to be rewritten in place, or -1
    // The file replaced, opened without following a link when the save was
    // planned (-1 when it did not exist or may not be read): its status,
    // and the bytes its backup keeps, come from this one descriptor.
    int source;
    bool no_backup; // a file of several names seen only as refused (commit_file_struct)
    // The new file once synced, looked at only for a caller that follows
    // the file (commit_file_struct's seen).
    bool look_at_written;
    struct stat written;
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
    failure->one_line = false;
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

bool commit_plain_name(const std::string &name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool commit_temporary_named(const std::string &name) {
    size_t prefix = strlen(commit_temporary_prefix);
    if (name.compare(0, prefix, commit_temporary_prefix) != 0) {
        return false;
    }
    // Three numbers of digits, joined by '-'.
    int numbers = 0;
    size_t at = prefix;
    while (at < name.size() && numbers < 3) {
        size_t digits = 0;
        while (at + digits < name.size() && name[at + digits] >= '0' && name[at + digits] <= '9') {
            digits++;
        }
        if (digits == 0 || digits > 20) {
            return false;
        }
        at += digits;
        numbers++;
        if (numbers < 3) {
            if (at >= name.size() || name[at] != '-') {
                return false;
            }
            at++;
        }
    }
    return numbers == 3 && at == name.size();
}

// A fresh name of the temporary pattern; created with O_EXCL, so it never
// takes a file's place.
static std::string temporary_name() {
    static unsigned counter = 0;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    char name[64];
    snprintf(name, sizeof name, "%s%ld-%u-%09ld", commit_temporary_prefix,
             static_cast<long>(getpid()), counter++, static_cast<long>(now.tv_nsec));
    return name;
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

void commit_journal_encode(const commit_journal_record_struct &record, std::vector<Uint8> *out) {
    size_t start = out->size();
    for (Uint8 byte : journal_magic) {
        binary_put_u8(out, byte);
    }
    binary_put_u8(out, record.state);
    binary_put_u16(out, static_cast<Uint16>(record.entries.size()));
    for (const commit_journal_entry_struct &entry : record.entries) {
        binary_put_u8(out, entry.kind);
        put_string(out, entry.name);
        put_string(out, entry.temporary);
        binary_put_u32(out, entry.size);
        binary_put_u32(out, entry.crc);
    }
    binary_put_u32(out, checksum(out->data() + start, out->size() - start));
    out->insert(out->end(), record.seal, record.seal + journal_seal_size);
}

// The identity of directory as it is now, which its journals' seals bind.
static bool directory_identity(const std::string &directory, unsigned long long *device,
                               unsigned long long *inode) {
    struct stat status;
    if (stat(directory.c_str(), &status) != 0) {
        return false;
    }
    *device = static_cast<unsigned long long>(status.st_dev);
    *inode = static_cast<unsigned long long>(status.st_ino);
    return true;
}

// The seal record should bear in area, into seal; false with *reason.
static bool seal_of(const commit_area_struct &area, const commit_journal_record_struct &record,
                    Uint8 seal[journal_seal_size], std::string *reason) {
    std::vector<Uint8> key;
    if (journal_seal_key(&key, reason) != 0) {
        return false;
    }
    unsigned long long device = 0, inode = 0;
    if (!directory_identity(area.directory, &device, &inode)) {
        *reason = area.directory + ": " + because("cannot look at it");
        return false;
    }
    std::vector<Uint8> bytes;
    commit_journal_encode(record, &bytes);
    // Up to the CRC: the seal is not sealed.
    journal_seal_compute(key, bytes.data(), bytes.size() - journal_seal_size, device, inode, seal);
    return true;
}

int commit_journal_seal(const commit_area_struct &area, commit_journal_record_struct *record,
                        std::string *reason) {
    Uint8 seal[journal_seal_size];
    if (!seal_of(area, *record, seal, reason)) {
        return -1;
    }
    memcpy(record->seal, seal, journal_seal_size);
    return 0;
}

// The sealed record of a commit in area; false with *failure when it cannot be sealed.
static bool journal_record(const commit_area_struct &area, Uint8 state,
                           const std::vector<commit_entry_struct> &entries, std::vector<Uint8> *out,
                           commit_failure_struct *failure) {
    commit_journal_record_struct record;
    record.state = state;
    for (const commit_entry_struct &entry : entries) {
        commit_journal_entry_struct stored = {entry.kind, entry.name, entry.temporary_name,
                                              entry.size, entry.crc};
        record.entries.push_back(stored);
    }
    std::string reason;
    if (commit_journal_seal(area, &record, &reason) != 0) {
        fail(failure, joined(area.directory, commit_journal_name),
             "cannot seal the journal of the save: " + reason);
        return false;
    }
    out->clear();
    commit_journal_encode(record, out);
    return true;
}

// Reads one whole record at the reader's position; false when none is there
// whole (its CRC included).
static bool read_record(binary_reader_struct *reader, commit_journal_record_struct *record) {
    size_t start = reader->position;
    for (Uint8 expected : journal_magic) {
        Uint8 byte = 0;
        if (!binary_read_u8(reader, &byte) || byte != expected) {
            return false;
        }
    }
    Uint16 count = 0;
    if (!binary_read_u8(reader, &record->state) || !binary_read_u16(reader, &count)) {
        return false;
    }
    record->entries.clear();
    for (Uint16 i = 0; i < count; i++) {
        commit_journal_entry_struct entry = {};
        if (!binary_read_u8(reader, &entry.kind) || !read_string(reader, &entry.name) ||
            !read_string(reader, &entry.temporary) || !binary_read_u32(reader, &entry.size) ||
            !binary_read_u32(reader, &entry.crc)) {
            return false;
        }
        record->entries.push_back(entry);
    }
    Uint32 expected_crc = checksum(reader->data + start, reader->position - start);
    Uint32 stored_crc = 0;
    if (!binary_read_u32(reader, &stored_crc) || stored_crc != expected_crc ||
        binary_remaining(reader) < journal_seal_size) {
        return false;
    }
    memcpy(record->seal, reader->data + reader->position, journal_seal_size);
    binary_seek(reader, reader->position + journal_seal_size);
    return true;
}

// Text of a name from a journal for a message: printable bytes as they are,
// others as \xNN, and no more than 80 of them.
static std::string shown(const std::string &name) {
    std::string text;
    for (size_t i = 0; i < name.size() && i < 80; i++) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 0x20 && c < 0x7f) {
            text += static_cast<char>(c);
        } else {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
        }
    }
    return name.size() > 80 ? text + "..." : text;
}

static bool check_record(const commit_journal_record_struct &record, std::string *reason) {
    if (record.state != commit_state_prepared && record.state != commit_state_committed) {
        *reason = "a record of unknown state " + std::to_string(record.state);
        return false;
    }
    for (size_t i = 0; i < record.entries.size(); i++) {
        const commit_journal_entry_struct &entry = record.entries[i];
        if (entry.kind != commit_kind_rename && entry.kind != commit_kind_in_place) {
            *reason = "an entry of unknown kind " + std::to_string(entry.kind);
            return false;
        }
        if (!commit_plain_name(entry.name)) {
            *reason = "it names \"" + shown(entry.name) + "\", not a file of its own directory";
            return false;
        }
        if (!commit_temporary_named(entry.temporary)) {
            *reason = "it names \"" + shown(entry.temporary) + "\" as the temporary of " +
                      shown(entry.name) + ", not a name of its temporaries";
            return false;
        }
        for (size_t j = 0; j < i; j++) {
            if (record.entries[j].name == entry.name ||
                record.entries[j].temporary == entry.temporary) {
                *reason = "it names " + shown(entry.name) + " twice in one record";
                return false;
            }
        }
    }
    return true;
}

int commit_journal_parse(const Uint8 *data, size_t size, commit_journal_struct *journal,
                         std::string *reason) {
    journal->records.clear();
    journal->size = 0;
    binary_reader_struct reader = binary_reader(data, size);
    commit_journal_record_struct record;
    while (read_record(&reader, &record)) {
        if (!check_record(record, reason)) {
            return -1;
        }
        journal->records.push_back(record);
        journal->size = reader.position;
    }
    // What follows the whole records is one cut short by a crash: it begins
    // as every record does.
    size_t rest = size - journal->size;
    if (rest > 0 && memcmp(data + journal->size, journal_magic,
                           rest < sizeof journal_magic ? rest : sizeof journal_magic) != 0) {
        *reason = "bytes at offset " + std::to_string(journal->size) + " that begin no record";
        return -1;
    }
    return 0;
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

// What write_synced gives the file it wrote, of another's: its owner and
// group (keep_owner), then its permission bits (keep_mode), each step named
// for its failure. An owner this user may not give is no failure but
// *owner_refused, and the bits are then given only with mode_without_owner.
struct kept_metadata_struct {
    bool keep_owner;
    uid_t uid;
    gid_t gid;
    const char *owner_step;
    bool keep_mode;
    mode_t mode;
    const char *mode_step;
    bool mode_without_owner;
};

// What write_synced came to: the file not opened, opened but not written
// whole (it is left for the caller to remove), or written and synced.
enum synced_write { synced_not_opened, synced_failed, synced_done };

// Opens path for writing with flags (O_CREAT and the like) and mode, writes
// bytes, gives it what kept says, syncs and closes it; written, when given,
// is its status once synced. Unless synced_done, *reason says why (after
// open_step when it could not be opened).
static synced_write write_synced(const std::string &path, int flags, mode_t mode,
                                 const char *open_step, const std::vector<Uint8> &bytes,
                                 const kept_metadata_struct &kept, bool *owner_refused,
                                 struct stat *written, std::string *reason) {
    *owner_refused = false;
    int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, mode);
    if (fd < 0) {
        *reason = because(open_step);
        return synced_not_opened;
    }
    const char *step = nullptr;
    if (!binary_write_all(fd, bytes.data(), bytes.size())) {
        step = "cannot write it";
    }
    if (step == nullptr && kept.keep_owner && fchown(fd, kept.uid, kept.gid) != 0) {
        if (errno == EPERM || errno == EINVAL) {
            *owner_refused = true;
        } else {
            step = kept.owner_step;
        }
    }
    // After fchown, which clears the set-id bits.
    if (step == nullptr && kept.keep_mode && (!*owner_refused || kept.mode_without_owner) &&
        fchmod(fd, kept.mode) != 0) {
        step = kept.mode_step;
    }
    if (step == nullptr && fsync(fd) != 0) {
        step = "cannot sync it";
    }
    if (step == nullptr && written != nullptr && fstat(fd, written) != 0) {
        step = "cannot look at it";
    }
    return close_written(fd, step, reason) ? synced_done : synced_failed;
}

// Appends record to the journal and syncs it.
static bool append_record(const std::string &journal, const std::vector<Uint8> &record,
                          commit_failure_struct *failure) {
    const kept_metadata_struct nothing_kept = {};
    bool owner_refused = false;
    std::string reason;
    if (write_synced(journal, O_CREAT | O_APPEND, 0600, "cannot create it", record, nothing_kept,
                     &owner_refused, nullptr, &reason) != synced_done) {
        fail(failure, journal, reason);
        return false;
    }
    return true;
}

// Opens target to be written over in place. On -1, *reason says why.
// The file is the end of any link, so none is followed, and only a regular
// file is written.
static int open_for_rewrite(const std::string &target, std::string *reason) {
    int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *reason = because("cannot open it to rewrite it");
        return -1;
    }
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        *reason = S_ISREG(status.st_mode) ? because("cannot look at it")
                                          : std::string("is not a plain file");
        close(fd);
        return -1;
    }
    // Another name of the same file lies anywhere, outside the data folder
    // too: nothing is written through it.
    if (status.st_nlink > 1) {
        *reason =
            "has " + std::to_string(status.st_nlink) + " hard links; it is not rewritten in place";
        close(fd);
        return -1;
    }
    return fd;
}

// Writes bytes over the file open at fd from its start, so that every link
// to it sees them, cuts it to their size, syncs and closes it; written, when
// given, is its status once synced. On false, *reason says why.
static bool rewrite_in_place(int fd, const std::vector<Uint8> &bytes, std::string *reason,
                             struct stat *written = nullptr) {
    const char *step = nullptr;
    if (!binary_write_all(fd, bytes.data(), bytes.size())) {
        step = "cannot rewrite it";
    } else if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        step = "cannot cut it to its new size";
    } else if (fsync(fd) != 0) {
        step = "cannot sync it";
    } else if (written != nullptr && fstat(fd, written) != 0) {
        step = "cannot look at it";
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

// Follows path through symbolic links to the file they end at, which need
// not exist yet; the end is the real path of its directory and its name.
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
        std::string base = base_part(at);
        if (!commit_plain_name(base)) {
            // A link to "..", say, ends at a directory, never at a file.
            fail(failure, path, "its link ends at a directory, not a file");
            return false;
        }
        char *real = realpath(directory_part(at).c_str(), nullptr);
        if (real == nullptr) {
            fail(failure, path, because("cannot find the directory its link leads to"));
            return false;
        }
        at = joined(real, base);
        free(real);
    }
    *target = at;
    return true;
}

// Whether the real path real lies inside the real folder folder.
static bool lies_inside(const std::string &real, const std::string &folder) {
    if (folder == "/") {
        return true;
    }
    return real.size() > folder.size() && real.compare(0, folder.size(), folder) == 0 &&
           real[folder.size()] == '/';
}

static bool real_path(const std::string &path, std::string *real) {
    char *resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return false;
    }
    *real = resolved;
    free(resolved);
    return true;
}

int commit_link_end(const commit_area_struct &area, const std::string &path, std::string *end,
                    bool *outside, commit_failure_struct *failure) {
    *outside = false;
    bool linked = false;
    if (!resolve_links(path, end, &linked, failure)) {
        return -1;
    }
    if (!linked || area.follow_outside) {
        return 0;
    }
    std::string data_folder, directory;
    if (!real_path(area.data_folder, &data_folder)) {
        fail(failure, area.data_folder, because("cannot find its real path"));
        return -1;
    }
    if (!real_path(area.directory, &directory)) {
        fail(failure, area.directory, because("cannot find its real path"));
        return -1;
    }
    if (lies_inside(*end, data_folder) || lies_inside(*end, directory)) {
        return 0;
    }
    *outside = true;
    fail(failure, path,
         "a symbolic link to " + quote_name(*end) + ", outside the data folder " +
             quote_name(data_folder) + "; not followed without --follow-outside-links");
    failure->one_line = true;
    return -1;
}

// What a file is, for a line that refuses it.
static const char *kind_of(mode_t mode) {
    return S_ISDIR(mode)                    ? "a directory"
           : S_ISFIFO(mode)                 ? "a FIFO"
           : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
           : S_ISSOCK(mode)                 ? "a socket"
           : S_ISLNK(mode)                  ? "a symbolic link"
                                            : "not a regular file";
}

// What reading a file that a journal names came to.
enum read_result { read_done, read_absent, read_too_large, read_refused, read_failed };

// Reads the regular file at path, at most limit bytes, without following a
// link at its end and without waiting on anything but a regular file; owned
// by this user when own. read_refused: *reason says what it is instead;
// read_failed: errno says why.
static read_result read_regular(const std::string &path, size_t limit, bool own,
                                std::vector<Uint8> *bytes, std::string *reason) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? read_absent : read_failed;
    }
    if (!S_ISREG(status.st_mode) || (own && status.st_uid != process_user)) {
        *reason = base_part(path) + " is " +
                  (S_ISREG(status.st_mode) ? "not this user's file" : kind_of(status.st_mode));
        return read_refused;
    }
    if (static_cast<unsigned long long>(status.st_size) > limit) {
        return read_too_large;
    }
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) {
            *reason = base_part(path) + " is a symbolic link";
            return read_refused;
        }
        return errno == ENOENT ? read_absent : read_failed;
    }
    struct stat opened;
    if (fstat(fd, &opened) != 0) {
        int saved = errno;
        close(fd);
        errno = saved;
        return read_failed;
    }
    // Another file may have taken the name since it was looked at.
    if (!S_ISREG(opened.st_mode) || (own && opened.st_uid != process_user)) {
        close(fd);
        *reason = base_part(path) + " is " +
                  (S_ISREG(opened.st_mode) ? "not this user's file" : kind_of(opened.st_mode));
        return read_refused;
    }
    bytes->clear();
    Uint8 chunk[4096];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            int saved = errno;
            close(fd);
            errno = saved;
            return read_failed;
        }
        if (got == 0) {
            break;
        }
        if (static_cast<size_t>(got) > limit - bytes->size()) {
            close(fd);
            return read_too_large;
        }
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    close(fd);
    return read_done;
}

// Finds on disk the files of an entry of area's journal: its file, its
// link's end when it is a link (followed again now, held to the area), and
// its temporary beside that. 0, commit_journal_refused with *reason, or
// commit_journal_unreadable with *failure.
static int locate(const commit_area_struct &area, const commit_journal_entry_struct &stored,
                  commit_entry_struct *entry, std::string *reason, commit_failure_struct *failure) {
    *entry = commit_entry_struct{};
    entry->rewrite = -1;
    entry->source = -1;
    entry->no_backup = false;
    entry->look_at_written = false;
    entry->name = stored.name;
    entry->temporary_name = stored.temporary;
    entry->kind = stored.kind;
    entry->size = stored.size;
    entry->crc = stored.crc;
    entry->path = joined(area.directory, stored.name);
    entry->target = entry->path;
    entry->directory = area.directory;
    bool outside = false;
    if (commit_link_end(area, entry->path, &entry->target, &outside, failure) != 0) {
        if (outside) {
            *reason = stored.name + " is " + failure->reason;
            return commit_journal_refused;
        }
        return commit_journal_unreadable;
    }
    if (entry->target != entry->path) {
        entry->directory = directory_part(entry->target);
    }
    entry->temporary = joined(entry->directory, stored.temporary);
    struct stat status;
    for (const std::string *each : {&entry->target, &entry->temporary}) {
        if (lstat(each->c_str(), &status) != 0) {
            if (errno == ENOENT) {
                continue;
            }
            fail(failure, *each, because("cannot look at it"));
            return commit_journal_unreadable;
        }
        if (!S_ISREG(status.st_mode)) {
            *reason = base_part(*each) + " is " + kind_of(status.st_mode);
            return commit_journal_refused;
        }
        if (each == &entry->temporary && status.st_uid != process_user) {
            *reason = "the temporary " + stored.temporary + " is not this user's file";
            return commit_journal_refused;
        }
    }
    return 0;
}

// The journal of area, read and parsed, with every entry of every record
// found on disk (located, in the records' order).
static int read_journal(const commit_area_struct &area, commit_journal_struct *journal,
                        std::vector<std::vector<commit_entry_struct>> *located, std::string *reason,
                        commit_failure_struct *failure) {
    std::string path = joined(area.directory, commit_journal_name);
    std::vector<Uint8> bytes;
    std::string refused;
    switch (read_regular(path, commit_journal_limit, true, &bytes, &refused)) {
    case read_done:
        break;
    case read_absent:
        return 0;
    case read_too_large:
        *reason = "longer than " + std::to_string(commit_journal_limit) +
                  " bytes, no journal of this editor";
        return commit_journal_refused;
    case read_refused:
        *reason = refused;
        return commit_journal_refused;
    case read_failed:
        fail(failure, path, because("cannot read it"));
        return commit_journal_unreadable;
    }
    if (commit_journal_parse(bytes.data(), bytes.size(), journal, reason) != 0) {
        return commit_journal_refused;
    }
    // Only a journal this user's editor wrote for this directory is acted
    // on: a pack's, another user's or one of another folder is not.
    for (const commit_journal_record_struct &record : journal->records) {
        Uint8 seal[journal_seal_size];
        std::string why;
        if (!seal_of(area, record, seal, &why)) {
            // Not knowing is not refusing: the journal waits for a key that can be read.
            fail(failure, path, "cannot check its seal: " + why);
            return commit_journal_unreadable;
        }
        if (!journal_seal_equal(seal, record.seal)) {
            *reason = "not sealed by this user's editor for this folder";
            return commit_journal_refused;
        }
    }
    located->assign(journal->records.size(), std::vector<commit_entry_struct>());
    for (size_t r = 0; r < journal->records.size(); r++) {
        for (const commit_journal_entry_struct &stored : journal->records[r].entries) {
            commit_entry_struct entry;
            int found = locate(area, stored, &entry, reason, failure);
            if (found != 0) {
                return found;
            }
            (*located)[r].push_back(entry);
        }
    }
    return 1;
}

int commit_journal_read(const commit_area_struct &area, commit_journal_struct *journal,
                        std::string *reason, commit_failure_struct *failure) {
    std::vector<std::vector<commit_entry_struct>> located;
    return read_journal(area, journal, &located, reason, failure);
}

// The new contents of a located entry: from its temporary (*pending true) or
// from its file when the commit put them there already. read_done, or what
// stops it: read_absent when neither holds them whole, read_failed (errno)
// and read_refused (*reason) when one cannot be read.
static read_result new_contents(const commit_entry_struct &entry, std::vector<Uint8> *contents,
                                bool *pending, std::string *reason) {
    *pending = false;
    read_result got = read_regular(entry.temporary, entry.size, true, contents, reason);
    if (got == read_done && contents->size() == entry.size && checksum(*contents) == entry.crc) {
        *pending = true;
        return read_done;
    }
    if (got == read_failed || got == read_refused) {
        return got;
    }
    read_result now = read_regular(entry.target, entry.size, false, contents, reason);
    if (now == read_done && contents->size() == entry.size && checksum(*contents) == entry.crc) {
        return read_done;
    }
    return now == read_failed || now == read_refused ? now : read_absent;
}

bool commit_journal_contents(const commit_area_struct &area,
                             const commit_journal_entry_struct &entry,
                             std::vector<Uint8> *contents) {
    commit_entry_struct located;
    std::string reason;
    commit_failure_struct failure;
    bool pending = false;
    return locate(area, entry, &located, &reason, &failure) == 0 &&
           new_contents(located, contents, &pending, &reason) == read_done;
}

int commit_journal_set_aside(const commit_area_struct &area, const std::string &reason,
                             std::vector<commit_failure_struct> *problems) {
    std::string journal = joined(area.directory, commit_journal_name);
    char stamp[32];
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string aside;
    bool moved = false;
    for (int n = 1; n < 100 && !moved; n++) {
        aside = std::string(commit_journal_name) + "-" + stamp +
                (n == 1 ? std::string() : "-" + std::to_string(n));
        std::string path = joined(area.directory, aside);
        // Never over another journal set aside: it is kept to be looked at.
        moved = renameat2(AT_FDCWD, journal.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
        // A file system without RENAME_NOREPLACE: the name is looked at first.
        struct stat status;
        if (!moved && errno == EINVAL) {
            if (lstat(path.c_str(), &status) == 0) {
                errno = EEXIST; // taken: the next name is tried
            } else if (errno == ENOENT) {
                moved = rename(journal.c_str(), path.c_str()) == 0;
            }
        }
        if (!moved && errno != EEXIST) {
            break;
        }
    }
    if (moved) {
        binary_sync_directory(area.directory.c_str());
        commit_failure_struct problem;
        fail(&problem, journal,
             "not acted on: " + reason + "; set aside as " + aside +
                 ", the files are read as they are");
        problem.one_line = true;
        problems->push_back(problem);
        return 0;
    }
    std::string why = strerror(errno);
    commit_failure_struct problem;
    fail(&problem, journal,
         "not acted on: " + reason + "; it cannot be set aside (" + why +
             "), the level's files are read as they are");
    problem.one_line = true;
    problems->push_back(problem);
    return -1;
}

// What recovering a journal came to.
// recovery_set_aside: the journal was not acted on (commit_journal_set_aside).
enum commit_recovery {
    recovery_none,
    recovery_undone,
    recovery_finished,
    recovery_set_aside,
    recovery_left
};

// Removes the temporaries of a journal that never recorded its commit, then the journal.
static commit_recovery undo_journal(const std::string &journal, const std::string &directory,
                                    const std::vector<std::vector<commit_entry_struct>> &located,
                                    std::vector<commit_failure_struct> *problems) {
    for (const std::vector<commit_entry_struct> &record : located) {
        for (const commit_entry_struct &entry : record) {
            if (unlink(entry.temporary.c_str()) != 0 && errno != ENOENT) {
                add_problem(problems, entry.temporary, because("cannot remove it"));
                return recovery_left;
            }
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

static commit_recovery recover_journal(const commit_area_struct &area,
                                       std::vector<commit_failure_struct> *problems) {
    const std::string &directory = area.directory;
    std::string journal = joined(directory, commit_journal_name);
    commit_journal_struct parsed;
    std::vector<std::vector<commit_entry_struct>> located;
    std::string reason;
    commit_failure_struct failure;
    int found = read_journal(area, &parsed, &located, &reason, &failure);
    if (found == 0) {
        return recovery_none;
    }
    if (found == commit_journal_unreadable) {
        problems->push_back(failure);
        return recovery_left;
    }
    if (found == commit_journal_refused) {
        return commit_journal_set_aside(area, reason, problems) == 0 ? recovery_set_aside
                                                                     : recovery_left;
    }
    // The last committed record is the commit; every record's temporaries go
    // when it is undone.
    std::vector<commit_entry_struct> entries;
    for (size_t r = 0; r < parsed.records.size(); r++) {
        if (parsed.records[r].state == commit_state_committed) {
            entries = located[r];
        }
    }
    bool committed = false;
    for (const commit_journal_record_struct &record : parsed.records) {
        committed = committed || record.state == commit_state_committed;
    }
    if (!committed) {
        return undo_journal(journal, directory, located, problems);
    }

    // The commit was recorded: finish it, but only when every file can be
    // finished; until the first one is touched an undo is still whole.
    std::vector<std::vector<Uint8>> news(entries.size());
    std::vector<bool> pending(entries.size(), false);
    for (size_t i = 0; i < entries.size(); i++) {
        const commit_entry_struct &entry = entries[i];
        bool waiting = false;
        read_result got = new_contents(entry, &news[i], &waiting, &reason);
        pending[i] = waiting;
        if (got == read_done) {
            continue;
        }
        if (got == read_failed) {
            // Not knowing is not incomplete: the journal waits for a reading that works.
            add_problem(problems, entry.path, because("cannot read it"));
            return recovery_left;
        }
        if (got == read_refused) {
            return commit_journal_set_aside(area, reason, problems) == 0 ? recovery_set_aside
                                                                         : recovery_left;
        }
        add_problem(problems, entry.path,
                    "a commit of it cannot be finished, its new contents are incomplete");
        return undo_journal(journal, directory, located, problems);
    }
    for (size_t i = 0; i < entries.size(); i++) {
        const commit_entry_struct &entry = entries[i];
        if (!pending[i]) {
            continue;
        }
        // A file given another hard link since is replaced instead: no
        // recovery writes through a shared file.
        struct stat now;
        bool shared = lstat(entry.target.c_str(), &now) == 0 && now.st_nlink > 1;
        if (entry.kind == commit_kind_in_place && !shared) {
            int fd = open_for_rewrite(entry.target, &reason);
            if (fd < 0 || !rewrite_in_place(fd, news[i], &reason)) {
                add_problem(problems, entry.path, reason);
                return recovery_left;
            }
            if (unlink(entry.temporary.c_str()) != 0) {
                add_problem(problems, entry.temporary, because("cannot remove it"));
                return recovery_left;
            }
        } else if (rename(entry.temporary.c_str(), entry.target.c_str()) != 0) {
            add_problem(problems, entry.path, because("cannot replace it"));
            return recovery_left;
        }
    }
    if (!sync_directories(directory, entries, &failure)) {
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

// Removes from directory every file of the temporaries' pattern, and only
// those, without following a link.
static void remove_leftovers(const std::string &directory,
                             std::vector<commit_failure_struct> *problems) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *listing = fd < 0 ? nullptr : fdopendir(fd);
    if (listing == nullptr) {
        add_problem(problems, directory, because("cannot list it"));
        if (fd >= 0) {
            close(fd);
        }
        return;
    }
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
        if (commit_temporary_named(item->d_name)) {
            leftovers.push_back(item->d_name);
        }
    }
    for (const std::string &leftover : leftovers) {
        if (unlinkat(dirfd(listing), leftover.c_str(), 0) != 0 && errno != ENOENT) {
            add_problem(problems, joined(directory, leftover), because("cannot remove it"));
        }
    }
    closedir(listing);
}

int commit_recover(const commit_area_struct &area, std::vector<commit_failure_struct> *problems,
                   int flags) {
    if (recover_journal(area, problems) == recovery_left) {
        // Its temporaries may still be needed to finish it.
        return -1;
    }
    // Under the lock no commit is under way, so every temporary here is left
    // from a run that was killed before it could remove it.
    if ((flags & commit_recover_keep_leftovers) == 0) {
        remove_leftovers(area.directory, problems);
    }
    return 0;
}

// Sets seen's identity, size and time to those of status.
static void take_identity(const struct stat &status, commit_seen_struct *seen) {
    seen->device = static_cast<unsigned long long>(status.st_dev);
    seen->inode = static_cast<unsigned long long>(status.st_ino);
    seen->size = static_cast<long long>(status.st_size);
    seen->modified_seconds = static_cast<long long>(status.st_mtim.tv_sec);
    seen->modified_nanoseconds = static_cast<long>(status.st_mtim.tv_nsec);
}

// Whether the file an entry replaces is the one seen, by the status of the
// descriptor the entry was planned with (read before any byte of it is): a
// file another took the place of, or that changed, is not; one no longer
// there holds no work the commit could overwrite. Otherwise *seen becomes
// the file as it is now, changed.
static bool still_seen(const commit_entry_struct &entry, commit_seen_struct *seen) {
    // Anything but a plain file is refused for what it is.
    if (!seen->known || !entry.exists || !S_ISREG(entry.status.st_mode)) {
        return true;
    }
    const struct stat &now = entry.status;
    if (seen->device == static_cast<unsigned long long>(now.st_dev) &&
        seen->inode == static_cast<unsigned long long>(now.st_ino) &&
        seen->size == static_cast<long long>(now.st_size) &&
        seen->modified_seconds == static_cast<long long>(now.st_mtim.tv_sec) &&
        seen->modified_nanoseconds == static_cast<long>(now.st_mtim.tv_nsec)) {
        return true;
    }
    take_identity(now, seen);
    seen->changed = true;
    return false;
}

// Sets seen to the file written, as a caller that wrote it has seen it.
static void see_written(const struct stat &written, commit_seen_struct *seen) {
    take_identity(written, seen);
    seen->known = true;
    seen->refused = false;
    seen->changed = false;
}

static bool plan_entry(const commit_area_struct &area, const commit_file_struct &file,
                       commit_entry_struct *entry, commit_failure_struct *failure) {
    entry->path = file.path;
    entry->name = base_part(file.path);
    entry->contents = file.contents;
    entry->rewrite = -1;
    entry->size = static_cast<Uint32>(file.contents->size());
    entry->crc = checksum(*file.contents);
    if (directory_part(file.path) != area.directory || !commit_plain_name(entry->name)) {
        // The journal names its files by their names in its own directory.
        fail(failure, file.path, "is not a file of " + area.directory);
        return false;
    }
    bool outside = false;
    if (commit_link_end(area, file.path, &entry->target, &outside, failure) != 0) {
        return false;
    }
    if (!file.checked_end.empty() && entry->target != file.checked_end) {
        fail(failure, file.path,
             "its link was changed while it was being saved; nothing was written");
        return false;
    }
    entry->directory = entry->target != file.path ? directory_part(entry->target) : area.directory;
    entry->kind = commit_kind_rename;
    entry->source = -1;
    entry->no_backup = false;
    entry->look_at_written = file.seen != nullptr;
    entry->exists = lstat(entry->target.c_str(), &entry->status) == 0;
    if (!entry->exists && errno != ENOENT) {
        fail(failure, file.path, because("cannot look at it"));
        return false;
    }
    if (entry->exists && S_ISLNK(entry->status.st_mode)) {
        // Its links were followed just now: another process made it one since.
        fail(failure, file.path, "became a symbolic link while it was saved");
        return false;
    }
    if (entry->exists && S_ISREG(entry->status.st_mode)) {
        // What is kept of it (its mode, owner and backup) is what this
        // descriptor reads, whatever takes its name later.
        entry->source =
            open(entry->target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat opened;
        if (entry->source >= 0 && fstat(entry->source, &opened) != 0) {
            fail(failure, file.path, because("cannot look at it"));
            return false;
        }
        if (entry->source >= 0 &&
            (opened.st_dev != entry->status.st_dev || opened.st_ino != entry->status.st_ino ||
             !S_ISREG(opened.st_mode))) {
            fail(failure, file.path, "was replaced by another file while it was saved");
            return false;
        }
        if (entry->source >= 0) {
            entry->status = opened;
        } else if (errno == ELOOP) {
            fail(failure, file.path, "became a symbolic link while it was saved");
            return false;
        }
    }
    if (file.seen != nullptr && !still_seen(*entry, file.seen)) {
        // Refused whatever else the file is now: nothing more is asked of it.
        return true;
    }
    // Its bytes were never read by the caller: a copy of a file that others
    // may not read could carry it into a folder they may (another user's
    // hard link to this user's private file, swapped in; its link count
    // cannot always tell, as the link may be gone by the time it is looked
    // at). Nor is a file of other names copied, readable or not: it may
    // stand in a private folder, and its other names keep its bytes anyway.
    entry->no_backup = file.seen != nullptr && file.seen->refused && entry->exists &&
                       ((entry->status.st_mode & S_IROTH) == 0 || entry->status.st_nlink > 1);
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
    }
    entry->temporary_name = temporary_name();
    entry->temporary = joined(entry->directory, entry->temporary_name);
    return true;
}

// Writes the entry's temporary with the metadata of the file it replaces,
// and syncs it. Leaves nothing behind when it fails.
static bool write_temporary(commit_entry_struct *entry, commit_failure_struct *failure) {
    // A file that exists stays as private as it was while its temporary is
    // written. A file this user may not give the old one's owner or group
    // is rewritten in place, which keeps them, unless it has other names:
    // rewriting it would write through them, so the new file is this user's.
    const bool replaced = entry->exists && entry->kind == commit_kind_rename;
    const bool shared = entry->exists && entry->status.st_nlink > 1;
    const kept_metadata_struct kept = {replaced,
                                       entry->status.st_uid,
                                       entry->status.st_gid,
                                       "cannot keep its owner",
                                       replaced,
                                       static_cast<mode_t>(entry->status.st_mode & 07777),
                                       "cannot keep its permissions",
                                       shared};
    bool owner_refused = false;
    std::string reason;
    synced_write written =
        write_synced(entry->temporary, O_CREAT | O_EXCL, entry->exists ? 0600 : 0666,
                     "cannot create a file beside it", *entry->contents, kept, &owner_refused,
                     entry->look_at_written ? &entry->written : nullptr, &reason);
    if (written != synced_done) {
        fail(failure, entry->path, reason);
        if (written == synced_failed) {
            unlink(entry->temporary.c_str());
        }
        return false;
    }
    if (owner_refused && !shared) {
        entry->kind = commit_kind_in_place;
    }
    // Opened now, so that a file that cannot be opened refuses the save
    // before its commit is recorded.
    if (entry->kind == commit_kind_in_place &&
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

// The bytes of the file an entry replaces, read from the descriptor the
// save planned with; false with errno when they cannot be.
static bool read_source(const commit_entry_struct &entry, std::vector<Uint8> *bytes) {
    if (entry.source < 0) {
        errno = EACCES;
        return false;
    }
    bytes->clear();
    Uint8 chunk[65536];
    off_t at = 0;
    for (;;) {
        ssize_t got = pread(entry.source, chunk, sizeof chunk, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes->insert(bytes->end(), chunk, chunk + got);
        at += got;
    }
}

// The first replacement of a file in a run keeps its old bytes as PATH.bak, so
// files a modder started from always survive the editor. A name that a
// directory, a link or anything but a plain file holds cannot be a backup.
static bool keep_backup(const std::string &directory, const commit_entry_struct &entry,
                        commit_failure_struct *failure) {
    if (!entry.exists || entry.no_backup) {
        return true;
    }
    std::string backup = entry.path + ".bak";
    // A backup already made by this run holds what the user started from;
    // one found from before (a pack may ship its own) is replaced by the
    // bytes this first save replaces.
    static std::set<std::string> made_by_this_run;
    std::string real_directory;
    char *real = realpath(directory.c_str(), nullptr);
    if (real != nullptr) {
        real_directory = real;
        free(real);
    }
    std::string made = real_directory + "/" + base_part(backup);
    struct stat status;
    bool found = lstat(backup.c_str(), &status) == 0;
    if (found && S_ISREG(status.st_mode) &&
        (real_directory.empty() || made_by_this_run.count(made) != 0)) {
        return true;
    }
    if (found && !S_ISREG(status.st_mode)) {
        fail(failure, backup,
             S_ISDIR(status.st_mode)   ? "the name of the backup is held by a directory"
             : S_ISLNK(status.st_mode) ? "the name of the backup is held by a symbolic link"
                                       : "the name of the backup is held by something not a file");
        return false;
    }
    if (!found && errno != ENOENT) {
        fail(failure, backup, because("cannot look at it"));
        return false;
    }
    std::vector<Uint8> old_bytes;
    if (!read_source(entry, &old_bytes)) {
        fail(failure, backup, because("cannot read the file it keeps"));
        return false;
    }
    std::string temporary = joined(directory, temporary_name());
    // A backup that cannot have the file's owner is this user's own copy.
    const kept_metadata_struct kept = {true,
                                       entry.status.st_uid,
                                       entry.status.st_gid,
                                       "cannot give it the file's owner",
                                       true,
                                       static_cast<mode_t>(entry.status.st_mode & 0777),
                                       "cannot give it the file's permissions",
                                       true};
    bool owner_refused = false;
    std::string reason;
    synced_write written = write_synced(temporary, O_CREAT | O_EXCL, 0600, "cannot create it",
                                        old_bytes, kept, &owner_refused, nullptr, &reason);
    if (written != synced_done) {
        fail(failure, backup, reason);
        if (written == synced_failed) {
            unlink(temporary.c_str());
        }
        return false;
    }
    if (rename(temporary.c_str(), backup.c_str()) != 0) {
        fail(failure, backup, because("cannot put it in place"));
        unlink(temporary.c_str());
        return false;
    }
    made_by_this_run.insert(made);
    return true;
}

// After the commit was recorded: finishes it from the journal, as the next
// load would.
static int finish_recorded(const commit_area_struct &area, commit_failure_struct *failure) {
    std::vector<commit_failure_struct> problems;
    commit_recovery recovery = recover_journal(area, &problems);
    if (recovery == recovery_finished || recovery == recovery_none) {
        return 0;
    }
    if (recovery == recovery_undone || recovery == recovery_set_aside) {
        return -1;
    }
    failure->reason += "; the next load of the level finishes the save";
    return commit_deferred;
}

// Before the files are touched: removes the temporaries created so far and
// the journal, so that nothing is left of the commit. recorded: the committed
// record may be in the journal (its write began), so the journal goes first.
static int undo_commit(const commit_area_struct &area,
                       const std::vector<commit_entry_struct> &entries, size_t written,
                       bool journal_exists, bool recorded, commit_failure_struct *failure) {
    const std::string &directory = area.directory;
    std::string journal = joined(directory, commit_journal_name);
    if (recorded && unlink(journal.c_str()) != 0 && errno != ENOENT) {
        // The commit may stay recorded, so the only whole outcome left is
        // what a recovery makes of the journal.
        return finish_recorded(area, failure);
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

static int commit_planned(const commit_area_struct &area,
                          const std::vector<commit_file_struct> &files, int flags,
                          commit_failure_struct *failure, std::vector<commit_failure_struct> *notes,
                          std::vector<commit_entry_struct> &entries);

int commit_files(const commit_area_struct &area, const std::vector<commit_file_struct> &files,
                 int flags, commit_failure_struct *failure,
                 std::vector<commit_failure_struct> *notes) {
    std::vector<commit_entry_struct> entries(files.size());
    for (commit_entry_struct &entry : entries) {
        entry.source = -1;
        entry.rewrite = -1;
        entry.no_backup = false;
        entry.look_at_written = false;
    }
    int committed = commit_planned(area, files, flags, failure, notes, entries);
    for (commit_entry_struct &entry : entries) {
        if (entry.source >= 0) {
            close(entry.source);
        }
    }
    return committed;
}

// commit_files on entries that it has made, whose sources it closes.
static int commit_planned(const commit_area_struct &area,
                          const std::vector<commit_file_struct> &files, int flags,
                          commit_failure_struct *failure, std::vector<commit_failure_struct> *notes,
                          std::vector<commit_entry_struct> &entries) {
    const std::string &directory = area.directory;
    for (const commit_file_struct &file : files) {
        if (file.seen != nullptr) {
            file.seen->changed = false;
        }
    }
    commit_failure_struct first_changed;
    bool changed = false;
    for (size_t i = 0; i < files.size(); i++) {
        if (!plan_entry(area, files[i], &entries[i], failure)) {
            // A file found changed before it is what the caller hears of first.
            if (changed) {
                *failure = first_changed;
                return commit_changed;
            }
            return -1;
        }
        if (files[i].seen != nullptr && files[i].seen->changed) {
            if (!changed) {
                fail(&first_changed, files[i].path,
                     "is not the file it was, or changed, since "
                     "it was seen");
            }
            changed = true;
        }
    }
    if (changed) {
        *failure = first_changed;
        return commit_changed;
    }
    bool outside = false;
    for (size_t i = 0; i < files.size(); i++) {
        outside = outside || entries[i].directory != directory;
        if (notes != nullptr && entries[i].exists && entries[i].status.st_nlink > 1) {
            commit_failure_struct note;
            fail(&note, files[i].path,
                 "it has " + std::to_string(entries[i].status.st_nlink) +
                     " hard links; it is replaced by a new file, its other names keep the old "
                     "bytes");
            note.one_line = true;
            notes->push_back(note);
        }
    }
    std::string journal = joined(directory, commit_journal_name);
    if (outside) {
        // No look into this directory would find a temporary beside a file
        // that a link leads elsewhere, so the journal names it first.
        std::vector<Uint8> prepared;
        if (!journal_record(area, commit_state_prepared, entries, &prepared, failure)) {
            return -1;
        }
        if (!append_record(journal, prepared, failure)) {
            return undo_commit(area, entries, 0, true, false, failure);
        }
        if (binary_sync_directory(directory.c_str()) != 0) {
            fail(failure, directory, because("cannot sync the directory"));
            return undo_commit(area, entries, 0, true, false, failure);
        }
    }
    for (size_t i = 0; i < entries.size(); i++) {
        if (!write_temporary(&entries[i], failure)) {
            return undo_commit(area, entries, i, outside, false, failure);
        }
    }
    for (size_t i = 0; (flags & commit_keep_backups) != 0 && i < entries.size(); i++) {
        if (!keep_backup(directory, entries[i], failure)) {
            return undo_commit(area, entries, entries.size(), outside, false, failure);
        }
    }
    std::vector<Uint8> committed;
    if (!journal_record(area, commit_state_committed, entries, &committed, failure)) {
        return undo_commit(area, entries, entries.size(), outside, false, failure);
    }
    if (!append_record(journal, committed, failure)) {
        return undo_commit(area, entries, entries.size(), true, true, failure);
    }
    // The temporaries' names and the journal's must be durable before any
    // file is replaced, or a power cut could lose a temporary a recorded
    // commit needs.
    if (!sync_directories(directory, entries, failure)) {
        return undo_commit(area, entries, entries.size(), true, true, failure);
    }

    // From here the journal holds the commit: a failure finishes it rather than undoing it.
    for (commit_entry_struct &entry : entries) {
        std::string reason;
        bool done = true;
        if (entry.kind == commit_kind_in_place) {
            int fd = entry.rewrite;
            entry.rewrite = -1;
            if (!rewrite_in_place(fd, *entry.contents, &reason,
                                  entry.look_at_written ? &entry.written : nullptr)) {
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
            return finish_recorded(area, failure);
        }
    }
    if (!sync_directories(directory, entries, failure)) {
        return finish_recorded(area, failure);
    }
    // Every new file is in place and synced. A journal that cannot be removed,
    // or whose removal is not yet durable, harms nothing: the next recovery
    // finds every file already new and removes it.
    if (unlink(journal.c_str()) == 0) {
        binary_sync_directory(directory.c_str());
    }
    // What the caller sees of each file from now on is the file written,
    // whatever another process puts at its name after the commit.
    for (size_t i = 0; i < files.size(); i++) {
        if (files[i].seen != nullptr) {
            see_written(entries[i].written, files[i].seen);
        }
    }
    return 0;
}
