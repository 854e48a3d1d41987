// Little-endian field reading and writing over byte buffers, whole-file
// reading, and saving through a synced temporary file and a rename.
#include "binary.h"

#include "quote.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Callers of this form don't need the file's identity, so the status goes into a local and is
// dropped; flags keeps its default, so links are followed.
int binary_load_file(const char *path, std::vector<Uint8> *contents, size_t max_size) {
    struct stat status;
    return binary_load_file(path, contents, max_size, &status);
}

int binary_load_file(const char *path, std::vector<Uint8> *contents, size_t max_size,
                     struct stat *file_status, int flags) {
    // AT_FDCWD makes a relative path count from the working directory, so both named forms share
    // the checks of binary_load_at.
    return binary_load_at(AT_FDCWD, path, contents, max_size, file_status, flags);
}

int binary_load_at(int directory, const char *path, std::vector<Uint8> *contents, size_t max_size,
                   struct stat *file_status, int flags) {
    const bool no_links = (flags & binary_no_links) != 0;
    // Looked at before it is opened: opening a FIFO waits for a writer, and
    // opening a device may act on it (a tape rewinds, a modem hangs up).
    struct stat status;
    // AT_SYMLINK_NOFOLLOW describes the link itself, which then fails the S_ISREG test below;
    // without it the status is that of the link's target.
    if (fstatat(directory, path, &status, no_links ? AT_SYMLINK_NOFOLLOW : 0) != 0) {
        return binary_load_failed;
    }
    // The look succeeded, so errno holds nothing of use and is set by hand; binary_load_reason
    // turns it into text.
    if (S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        return binary_load_failed;
    }
    if (!S_ISREG(status.st_mode)) {
        *file_status = status;
        return binary_load_not_regular;
    }
    // The name may be given to something else between the look and the
    // open: the open then neither waits nor follows a link, and fstat tells
    // what was opened.
    int fd = openat(directory, path,
                    O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (no_links ? O_NOFOLLOW : 0));
    if (fd < 0) {
        // O_NOFOLLOW makes the open fail with ELOOP when the last name is a link, but a loop among
        // the directories of path gives ELOOP too. The second look tells the two apart, and only a
        // real link is reported as not regular.
        if (errno == ELOOP && no_links &&
            fstatat(directory, path, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(status.st_mode)) {
            *file_status = status;
            return binary_load_not_regular;
        }
        return binary_load_failed;
    }
    if (fstat(fd, &status) != 0) {
        // close may overwrite errno, and the caller needs the reason fstat failed.
        int saved = errno;
        close(fd);
        errno = saved;
        return binary_load_failed;
    }
    if (!S_ISREG(status.st_mode)) {
        close(fd);
        // A read-only open of a directory succeeds, so one swapped in after the first look is
        // caught here and given the same EISDIR as above.
        if (S_ISDIR(status.st_mode)) {
            errno = EISDIR;
            return binary_load_failed;
        }
        *file_status = status;
        return binary_load_not_regular;
    }
    // A regular file says its size, so a huge one is refused unread.
    if (static_cast<unsigned long long>(status.st_size) > max_size) {
        close(fd);
        return binary_load_too_large;
    }
    std::vector<Uint8> bytes;
    // The size is only a hint that spares reallocations. The loop below runs until read returns 0,
    // so a file that shrank or grew since fstat is still taken as it is found.
    bytes.reserve(static_cast<size_t>(status.st_size));
    Uint8 chunk[65536];
    int result = 0;
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            result = binary_load_failed;
            break;
        }
        if (got == 0) {
            break;
        }
        // A file that grows while it is read is held to the same limit.
        if (static_cast<size_t>(got) > max_size - bytes.size()) {
            // The subtraction in the test cannot wrap, because bytes never holds more than
            // max_size. With a max_size of 100000 and 65536 bytes held, a chunk may bring at most
            // 34464 more; a longer one ends the read here before it is appended.
            result = binary_load_too_large;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // Success and failure both leave the loop to this one close; errno from a failed read is kept
    // across it.
    int saved = errno;
    close(fd);
    if (result != 0) {
        errno = saved;
        return result;
    }
    // The bytes are handed over only after the whole file was read, so on every failure *contents
    // still holds what it held before.
    contents->swap(bytes);
    *file_status = status;
    return 0;
}

std::string binary_load_reason(int result, const struct stat &status, size_t max_size) {
    if (result == binary_load_too_large) {
        return "longer than " + std::to_string(max_size) + " bytes";
    }
    // Every result other than the two special ones is explained by errno. status is looked at only
    // below this point, so it may be unset for the others.
    if (result != binary_load_not_regular) {
        return strerror(errno);
    }
    if (S_ISFIFO(status.st_mode)) {
        return "a FIFO, not a regular file; it is not read";
    }
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        return "a device, not a regular file; it is not read";
    }
    if (S_ISSOCK(status.st_mode)) {
        return "a socket, not a regular file; it is not read";
    }
    // A link can be the status only when the look did not follow it, that is, with
    // binary_no_links.
    if (S_ISLNK(status.st_mode)) {
        return "a symbolic link, which is not followed here; it is not read";
    }
    return "not a regular file; it is not read";
}

int binary_load_reported(std::vector<Uint8> *contents, size_t max_size, const char *file, int line,
                         const char *path) {
    struct stat status;
    return binary_load_reported(contents, max_size, &status, binary_follow_links, file, line, path);
}

int binary_load_reported(std::vector<Uint8> *contents, size_t max_size, struct stat *status,
                         int flags, const char *file, int line, const char *path) {
    int loaded = binary_load_file(path, contents, max_size, status, flags);
    if (loaded == 0) {
        return 0;
    }
    // The reason is built before quote_name and printf run, since either could change the errno it
    // is made from. *status is filled in whenever loaded is binary_load_not_regular, the one case
    // that reads it.
    std::string reason = binary_load_reason(loaded, *status, max_size);
    std::string shown = quote_name(path);
    if (loaded == binary_load_too_large) {
        // The one line says what the check found.
        printf("%s:%d\t%s: %s\n", file, line, shown.c_str(), reason.c_str());
    } else {
        printf("%s:%d\t%s\n", file, line, shown.c_str());
        printf("%s\n", reason.c_str());
    }
    return loaded;
}

binary_reader_struct binary_reader(const Uint8 *data, size_t size) {
    binary_reader_struct reader;
    reader.data = data;
    reader.size = size;
    reader.position = 0;
    return reader;
}

// The reader keeps a bare pointer into data, so the vector must outlive it and must not be resized
// while it is in use.
binary_reader_struct binary_reader(const std::vector<Uint8> &data) {
    return binary_reader(data.data(), data.size());
}

void binary_seek(binary_reader_struct *reader, size_t position) {
    reader->position = position;
}

size_t binary_remaining(const binary_reader_struct *reader) {
    // binary_seek accepts positions beyond the end, where the plain subtraction would wrap to a
    // huge size_t; the comparison turns that into 0.
    return reader->position < reader->size ? reader->size - reader->position : 0;
}

// Claims width bytes at the position; on a short buffer moves to the end.
static const Uint8 *claim(binary_reader_struct *reader, size_t width) {
    // With size 10 and position 8, a claim of 4 finds 2 bytes left, moves the position to 10 and
    // returns null, so later reads fail as well. A position already beyond the end stays where it
    // is.
    if (binary_remaining(reader) < width) {
        if (reader->position < reader->size) {
            reader->position = reader->size;
        }
        return nullptr;
    }
    const Uint8 *field = reader->data + reader->position;
    reader->position += width;
    return field;
}

bool binary_read_u8(binary_reader_struct *reader, Uint8 *value) {
    const Uint8 *field = claim(reader, 1);
    if (field == nullptr) {
        return false;
    }
    *value = field[0];
    return true;
}

bool binary_read_u16(binary_reader_struct *reader, Uint16 *value) {
    // The first byte is the low one: 34 12 in hex is read as 0x1234.
    const Uint8 *field = claim(reader, 2);
    if (field == nullptr) {
        return false;
    }
    *value = static_cast<Uint16>(field[0] | (field[1] << 8));
    return true;
}

bool binary_read_u32(binary_reader_struct *reader, Uint32 *value) {
    // Each byte is widened to Uint32 before its shift; as a plain int, a top byte of 0x80 or more
    // shifted by 24 would run into the sign bit.
    const Uint8 *field = claim(reader, 4);
    if (field == nullptr) {
        return false;
    }
    *value = static_cast<Uint32>(field[0]) | static_cast<Uint32>(field[1]) << 8 |
             static_cast<Uint32>(field[2]) << 16 | static_cast<Uint32>(field[3]) << 24;
    return true;
}

bool binary_read_s16(binary_reader_struct *reader, Sint16 *value) {
    // The same 16 bits are reinterpreted as signed: the bytes FE FF give 0xFFFE, which becomes -2.
    Uint16 bits = 0;
    if (!binary_read_u16(reader, &bits)) {
        return false;
    }
    *value = static_cast<Sint16>(bits);
    return true;
}

void binary_put_u8(std::vector<Uint8> *out, Uint8 value) {
    out->push_back(value);
}

void binary_put_u16(std::vector<Uint8> *out, Uint16 value) {
    out->push_back(static_cast<Uint8>(value & 0xFF));
    out->push_back(static_cast<Uint8>(value >> 8));
}

void binary_put_s16(std::vector<Uint8> *out, Sint16 value) {
    binary_put_u16(out, static_cast<Uint16>(value));
}

void binary_put_u32(std::vector<Uint8> *out, Uint32 value) {
    // The low half goes first and binary_put_u16 puts the low byte first within each half, so
    // 0x12345678 becomes 78 56 34 12.
    binary_put_u16(out, static_cast<Uint16>(value & 0xFFFF));
    binary_put_u16(out, static_cast<Uint16>(value >> 16));
}

// The directory part of path, with its trailing slash, or "" for a bare name.
static std::string directory_of(const char *path) {
    // "a/b" gives "a/" and "/b" gives "/", so a file name can be appended directly in each case.
    const char *slash = strrchr(path, '/');
    return slash == nullptr ? std::string() : std::string(path, slash + 1);
}

bool binary_write_all(int fd, const Uint8 *data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // write may take fewer bytes than asked: if 600 of 1000 go out, the next turn starts 600
        // further on with 400 left.
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

int binary_sync_directory(const char *directory) {
    int fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    // The descriptor is opened just for this fsync, which writes out the directory's entries
    // rather than the contents of its files.
    if (fsync(fd) != 0) {
        int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    return close(fd);
}

int binary_write_temporary(const char *path, const std::vector<Uint8> &data,
                           std::string *temporary_path) {
    // The temporary lies beside its target so that the rename stays on one file system.
    std::string name = directory_of(path) + ".quorvedit-XXXXXX";
    // mkstemp replaces the six X characters in place, so it needs a writable, null-terminated copy
    // of the name.
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    int fd = mkstemp(pattern.data());
    if (fd < 0) {
        return -1;
    }
    bool written = binary_write_all(fd, data.data(), data.size());
    // Keep the usual permissions of a file the game's tools would write.
    mode_t mask = umask(0);
    // The mask can be read only by setting it, so it is put back at once. mkstemp creates the file
    // for its owner alone; with a mask of 022 the fchmod below widens that to 0644.
    umask(mask);
    written = written && fchmod(fd, 0666 & ~mask) == 0;
    // The data is synced before any rename, so that after a crash the new name cannot stand for
    // bytes that never reached the disk.
    written = written && fsync(fd) == 0;
    // close stands first in the condition so that it runs even when an earlier step failed; its
    // own failure counts as a failed write.
    written = close(fd) == 0 && written;
    if (!written) {
        unlink(pattern.data());
        return -1;
    }
    temporary_path->assign(pattern.data());
    return 0;
}

int binary_replace(const char *temporary_path, const char *path) {
    // rename swaps the name in one step, so a reader of path finds either the old file or the
    // complete new one.
    if (rename(temporary_path, path) != 0) {
        unlink(temporary_path);
        return -1;
    }
    return 0;
}

int binary_save_file(const char *path, const std::vector<Uint8> &data) {
    std::string temporary;
    if (binary_write_temporary(path, data, &temporary) != 0) {
        return -1;
    }
    // Nothing needs removing on this failure: binary_replace has already unlinked the temporary.
    if (binary_replace(temporary.c_str(), path) != 0) {
        return -1;
    }
    std::string directory = directory_of(path);
    // A bare name has an empty directory part, which open would refuse, so the working directory
    // is synced as ".". A -1 from this step comes after the rename: path already names the new
    // bytes, but the change may not survive a crash.
    return binary_sync_directory(directory.empty() ? "." : directory.c_str());
}
