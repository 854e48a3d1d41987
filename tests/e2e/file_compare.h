// What the window tests' helpers share of the saved files: a level's three
// files in a directory compared with the bytes they must hold.
#pragma once

#include <SDL.h>

#include <vector>

#include "level.h"

// Whether the level file of level 0 and the two object files that level
// names (its temp and perm numbers) under directory hold exactly contents
// (in that order: level, temp, perm); says how each one that does not
// differs. A file that cannot be read compares as empty.
bool file_compare_level(const char *directory, const level_struct &level,
                        const std::vector<Uint8> contents[3]);
