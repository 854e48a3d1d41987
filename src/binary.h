// Little-endian reading and writing of the game's binary files: every file
// format goes through these helpers, so no read or write can leave its buffer.
#pragma once

#include <SDL.h>
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

// A read position over a byte buffer that the reader does not own.
struct binary_reader_struct {
    const Uint8 *data;
    size_t size;
    size_t position;
};

// What binary_load_file returns besides 0.
const int binary_load_failed = -1;
const int binary_load_too_large = -2;
// A FIFO, a device, a socket, or a symbolic link where none is followed:
// refused before a byte of it is read, and a FIFO without ever waiting.
const int binary_load_not_regular = -3;

// What binary_load_file does with a symbolic link at path: follows it (the
// files of the game data, which may be links) or, with binary_no_links,
// refuses it (what this program keeps in its own state directory, a journal).
const int binary_follow_links = 0;
const int binary_no_links = 1;

// Reads the whole file at path into *contents (replacing what it held).
// Only a regular file is read: path is looked at first, then opened without
// waiting (O_NONBLOCK, so that a FIFO swapped in cannot block) and checked
// again with fstat before a byte is read. A file of more than max_size bytes
// is refused before its bytes are held in memory. Returns 0;
// binary_load_failed when the file cannot be opened or read (a directory
// fails with EISDIR), errno then telling why; binary_load_too_large;
// binary_load_not_regular. Prints nothing, so that the caller can report
// the path from its own line.
int binary_load_file(const char *path, std::vector<Uint8> *contents,
                     size_t max_size = static_cast<size_t>(-1));

// binary_load_file that also gives the status of the very file it read (its
// identity and modification time, on 0), so that a later change can be
// told, or of what it found instead (on binary_load_not_regular), and that
// takes how links are met (flags).
int binary_load_file(const char *path, std::vector<Uint8> *contents, size_t max_size,
                     struct stat *status, int flags = binary_follow_links);

// binary_load_file of path relative to the directory open at directory (a
// descriptor, or AT_FDCWD for the working directory), so that a caller that
// has checked which directory it holds reads from that one.
int binary_load_at(int directory, const char *path, std::vector<Uint8> *contents, size_t max_size,
                   struct stat *status, int flags);

// The line saying why binary_load_file returned result, which is not 0:
// errno's text for binary_load_failed (so called before errno changes), the
// limit for binary_load_too_large, what the file is (status as it gave it)
// for binary_load_not_regular.
std::string binary_load_reason(int result, const struct stat &status, size_t max_size);

// The loaders' one read: binary_load_file, and on a failure its lines, each
// beginning with the caller's source file and line (its __FILE__ and
// __LINE__), so that every line names the statement of the module that
// reads path: "FILE:LINE\tPATH: longer than LIMIT bytes" for a file beyond
// max_size, otherwise "FILE:LINE\tPATH" and binary_load_reason's line.
// Returns as binary_load_file does.
int binary_load_reported(std::vector<Uint8> *contents, size_t max_size, const char *file, int line,
                         const char *path);
int binary_load_reported(std::vector<Uint8> *contents, size_t max_size, struct stat *status,
                         int flags, const char *file, int line, const char *path);

// Returns a reader at position 0 of the size bytes at data.
binary_reader_struct binary_reader(const Uint8 *data, size_t size);
binary_reader_struct binary_reader(const std::vector<Uint8> &data);

// Moves the reader to position, which may lie beyond the end; reads there fail.
void binary_seek(binary_reader_struct *reader, size_t position);

// Bytes left between the reader's position and the end (0 beyond the end).
size_t binary_remaining(const binary_reader_struct *reader);

// Each reads one field and advances the position by its width.
// Returns false, and leaves *value untouched, when the field does not lie
// wholly inside the buffer; the position then moves to the end.
bool binary_read_u8(binary_reader_struct *reader, Uint8 *value);
bool binary_read_u16(binary_reader_struct *reader, Uint16 *value);
bool binary_read_s16(binary_reader_struct *reader, Sint16 *value);
bool binary_read_u32(binary_reader_struct *reader, Uint32 *value);

// Each appends one field, little-endian, to *out.
void binary_put_u8(std::vector<Uint8> *out, Uint8 value);
void binary_put_u16(std::vector<Uint8> *out, Uint16 value);
void binary_put_s16(std::vector<Uint8> *out, Sint16 value);
void binary_put_u32(std::vector<Uint8> *out, Uint32 value);

// Writes all size bytes at data to the file descriptor fd, resuming after an
// interrupted or short write. Returns false (errno telling why) when a write fails.
bool binary_write_all(int fd, const Uint8 *data, size_t size);

// Makes the entries of directory (created, renamed or removed names) durable
// with fsync. Returns 0, or -1 with errno telling why.
int binary_sync_directory(const char *directory);

// Writes data into a new temporary file in the directory of path, then
// flushes and syncs it. Returns 0 and the temporary's name in *temporary_path,
// or -1 when it cannot be created or fully written; then nothing is left behind.
int binary_write_temporary(const char *path, const std::vector<Uint8> &data,
                           std::string *temporary_path);

// Renames temporary_path over path. Returns 0, or -1 (the temporary is then removed).
int binary_replace(const char *temporary_path, const char *path);

// Writes data to path through a synced temporary and a rename, then syncs the
// directory, so that path holds either its old bytes or all of the new ones.
// Returns 0 or -1.
int binary_save_file(const char *path, const std::vector<Uint8> &data);
