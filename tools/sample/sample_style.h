// The two sample styles: their palettes, the objects drawn for them and cut
// into blocks and frames, and their small animation sets.
#pragma once

#include "sample.h"

// Palette index of shade (0 darkest to 15 lightest, nearer ones clamped) of
// colour ramp role; the thirteen ramps of 16 shades fill the style's entries
// 32 to 239.
constexpr int sample_style_colour(int role, int shade) {
    return 32 + 16 * role + (shade < 0 ? 0 : shade > 15 ? 15 : shade);
}

// The colour ramps every sample style has, in palette order.
enum style_role {
    role_brick,
    role_earth,
    role_grass,
    role_leaf,
    role_wood,
    role_stone,
    role_steel,
    role_water,
    role_sand,
    role_gold,
    role_flower,
    role_light,
    role_fire,
    role_count
};

// The permanent ids that every sample style defines and a save counts: the
// cage and the egg as extra quorvels, the three creatures as enemies.
const Uint16 sample_cage_id = level_extra_quorvel_first;
const Uint16 sample_egg_id = level_extra_quorvel_last;
const Uint16 sample_spider_id = level_enemy_first;
const Uint16 sample_bee_id = level_enemy_first + 1;
const Uint16 sample_cave_spider_id = level_enemy_first + 2;

// Appends the sample styles to *styles.
void sample_style_build(std::vector<sample_style_struct> *styles);
