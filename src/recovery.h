// The recovery copy of the level being edited: the edited level's three
// files, written as a save writes them, into a folder of the user's state
// directory, one folder per data directory and level.
#pragma once

#include <string>
#include <vector>

#include "level.h"

// The folder of the recovery copy of level n of the data directory that is
// the working directory: $XDG_STATE_HOME/quorvedit/recovery/<data directory,
// with its slashes escaped>/levelNNN, where XDG_STATE_HOME defaults to
// ~/.local/state. Returns 0, or -1 when neither a state directory nor the
// working directory can be found (nothing printed).
int recovery_folder(int n, std::string *folder);

// Writes level as level n into its recovery folder, creating what is missing
// (private to the user), through the same all-or-nothing commit as a save,
// without backups. Returns 0, or -1 after a line.
int recovery_write(const level_struct *level, int n, const std::string &folder);

// Whether folder holds a copy of level n whose level file is newer than
// each of the level's own files in the working directory (or they are gone).
bool recovery_newer(int n, const std::string &folder);

// Moves an older session's copy in folder aside, to folder-<time>, so that
// a new copy does not replace it. Returns 0 (also when there is none), or -1
// after a line; *aside names where it went.
int recovery_set_aside(const std::string &folder, std::string *aside);

// Removes the copy in folder: the level's own files now hold its edits.
// Returns 0 (also when there is none), or -1 after a line.
int recovery_remove(const std::string &folder);

// recovery_folder for level n of data_directory (an absolute path) instead
// of the working directory.
int recovery_folder_at(const std::string &data_directory, int n, std::string *folder);

// The levels of data_directory whose recovery copy waits in the state
// directory (a copy's level file is there), in order; none when it cannot
// be read. Only names and the kind of one file each are read.
void recovery_waiting_levels(const std::string &data_directory, std::vector<int> *levels);

// After recovery_remove of folder: the data directory's folder above it,
// removed when it is empty, so that no empty folders gather. Returns 0 (also
// when it holds other copies), or -1 after a line.
int recovery_remove_empty_parent(const std::string &folder);

// The command that opens the recovery copy of level n of data_directory (an
// absolute path) from any working directory: "quorvedit --data DIR N
// --recover", DIR in single quotes for a shell when it holds anything but
// letters, digits and / . _ - + , : @ % = (a ' in it as '\'').
std::string recovery_open_command(const std::string &data_directory, int n);
