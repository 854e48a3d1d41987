// The data folders the editor opened before, most recent first: the file
// recent of the user's state directory, its format, reading and writing.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

// One data folder: its absolute path and the level opened in it last.
struct recent_folder_struct {
    std::string path;
    int level;
};

// The file keeps at most this many folders.
const size_t recent_folders_max = 20;
// A path longer than this is no folder the editor opened (PATH_MAX).
const size_t recent_path_max = 4096;
// Any file longer than the longest list the editor writes is refused unread.
const size_t recent_file_limit = recent_folders_max * (recent_path_max + 8);

// The file is text: one line per folder, most recent first, each the level
// number (one to three digits), a tab, the folder's absolute path and a
// newline. Reads the size bytes at data as such a file. Returns 0, or -1
// with *reason saying what is wrong and *folders untouched, for bytes that
// are not: a line without its tab or newline, a level that is not a whole
// number from 0 to 999, a path that is not absolute and normal (no empty,
// "." or ".." part, no control byte, at most recent_path_max bytes), a
// folder listed twice, more than recent_folders_max lines.
int recent_parse(const Uint8 *data, size_t size, std::vector<recent_folder_struct> *folders,
                 std::string *reason);

// The bytes of the file listing folders (each as recent_parse accepts it).
void recent_encode(const std::vector<recent_folder_struct> &folders, std::vector<Uint8> *bytes);

// folders with path (at level) moved or added to the front, the oldest
// beyond recent_folders_max dropped.
void recent_put_first(std::vector<recent_folder_struct> *folders, const std::string &path,
                      int level);

// The file's path: recent in the user's state directory (src/user_state).
// Returns 0, or -1 when there is no state directory (nothing printed).
int recent_path(std::string *path);

// Reads the file into *folders: empty when there is none yet. Returns 0, or
// -1 with *folders empty after a line naming the file and one saying why
// (not a plain file, too long, not such a file).
int recent_read(std::vector<recent_folder_struct> *folders);

// Puts path (an absolute folder) first with level, and writes the file,
// creating the state directory (private to the user) when missing, through
// a synced temporary renamed over the old file. A file that cannot be read
// is replaced. Returns 0, or -1 after a line naming the file and one saying why.
int recent_add(const std::string &path, int level);
