// The game's two-file families, such as an animation set's index and stream
// files or a frame set's size and frame files: their paths, their limits,
// and reading both whole with the reporting module's lines.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

// A family: the files NAME followed by extension[0] and by extension[1],
// each refused beyond limit[i] bytes. The first is read first, and the
// second is not tried without it.
struct file_pair_struct {
    const char *extension[2];
    size_t limit[2];
};

// Paths are composed in buffers of this many characters (the terminating
// zero included): a longer one loses its tail.
const size_t file_pair_path_size = 32;

// Both files of one family as they were read, and their paths.
struct file_pair_files_struct {
    char path[2][file_pair_path_size];
    std::vector<Uint8> bytes[2];
};

// Composes the two paths of name into files->path and reads each file whole
// into files->bytes, the second only once the first was read, through
// binary_load_reported with file and line (the caller's __FILE__ and
// __LINE__), so that each line names the statement of the module that loads
// the family. Returns 0, or -1 after the lines about the one file that
// failed (cannot be read, beyond its limit, not a regular file).
int file_pair_load(file_pair_files_struct *files, const file_pair_struct *pair, const char *file,
                   int line, const char *name);

// The limits of pair for the first_size and second_size bytes that a parse
// was handed as the files first_path and second_path: returns 0 when both
// are within them, or -1 after the line "FILE:LINE\tPATH: longer than LIMIT
// bytes" (file and line the caller's) for the first file beyond its limit.
int file_pair_check(const file_pair_struct *pair, size_t first_size, size_t second_size,
                    const char *file, int line, const char *first_path, const char *second_path);
