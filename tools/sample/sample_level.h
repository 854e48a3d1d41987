// The three sample levels: their headers and the placed objects of both
// lists, laid out over the sample styles.
#pragma once

#include "sample.h"

// The id of the one placed object that no definition of its style carries.
const Uint16 sample_undefined_id = 99;

// Sets the header's extra_quorvels and enemies from the permanent list, as
// a save recounts them (the counted id ranges of level.h).
void sample_level_count(sample_level_struct *level);

// Appends the sample levels to *levels.
void sample_level_build(std::vector<sample_level_struct> *levels);
