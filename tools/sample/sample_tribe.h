// The two sample tribes: their 32 palette colours, the animations of their
// little walkers and their panel frames, all drawn in the tribe's colours.
#pragma once

#include "sample.h"

// Entries of every sample tribe palette: 0 the level view's background, 1
// the dark ink of the font, then ramps of six for skin, hair, clothes and
// gear, and six plain colours.
enum tribe_entry {
    tribe_background = 0,
    tribe_ink = 1,
    tribe_skin = 2,
    tribe_hair = 8,
    tribe_clothes = 14,
    tribe_gear = 20,
    tribe_white = 26,
    tribe_grey = 27,
    tribe_mid_grey = 28,
    tribe_dark_grey = 29,
    tribe_yellow = 30,
    tribe_red = 31
};

// Appends the sample tribes to *tribes.
void sample_tribe_build(std::vector<sample_tribe_struct> *tribes);
