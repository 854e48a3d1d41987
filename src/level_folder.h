// The levels of a data folder as a whole: which level numbers LEVELS/ holds,
// and a new level that writes no file of another level.
#pragma once

#include <dirent.h>
#include <vector>

#include "level.h"

// The level number of entry, an entry of listing (a LEVELS/ folder being
// read): level_file_number of its name when it is a plain file or a link
// (whose end a load judges), else -1 (a folder, a FIFO or a device named
// LEVEL004.DAT is no level). Only the entry's type is looked at: nothing is
// opened.
int level_folder_entry_number(DIR *listing, const struct dirent *entry);

// The numbers n of the entries in root's LEVELS/ (root as level_load_at
// takes it) named exactly level_file_name(n), of any kind, ascending; none
// when LEVELS/ cannot be read.
void level_folder_numbers(const char *root, std::vector<int> *numbers);

// Whether root's LEVELS/ holds an entry (of any kind, a link too) of that name.
bool level_folder_holds(const char *root, const char *name);

// The lowest level number that has no level file and is not taken (a level
// that is not written yet; -1 for none).
int level_folder_free_number(const char *root, int taken);

// The lowest object file number of type (0 perm, 1 temp) that no level file
// of the folder names (as level_load reads them), no file of LEVELS/ holds
// and taken (a level in memory whose files may not be written yet; null for
// none) does not name, so that a level given it writes no other level's
// objects; -1 when every number from 0 to 65535 is taken.
int level_folder_free_objects_number(const char *root, int type, const level_struct *taken);

// Makes *made (empty lists, which it must hold) the new level: the header of
// level like, read through level_load_at, with both lists empty and its two
// object file numbers the free ones (taken as for
// level_folder_free_objects_number). Returns 0, or -1 after a line when
// level like's level file did not load or no object file number is free.
int level_folder_new(const char *root, int like, const level_struct *taken, level_struct *made);

// level_folder_new with the header of model (the level in memory, say)
// instead of a level read from the folder. Returns 0, or -1 after a line
// when no object file number is free.
int level_folder_new_like(const char *root, const level_struct *model, const level_struct *taken,
                          level_struct *made);
