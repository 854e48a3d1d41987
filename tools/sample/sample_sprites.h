// The sample's fixed pictures as text: every style object kind drawn at a
// single size, and the tribes' walker; each file holds one group of them.
#pragma once

#include "sample_canvas.h"

// Style objects, in the entries of every sample style palette
// (sample_style_colour); each is as wide and tall as its catalogue entry and
// has as many frames. The sprite of the meadow serves the cavern's kin too.
// In their pictures the hex digits are the shades of the sprite's main ramp
// and the other symbols, capitals first, the colours their legend names.

// The village's buildings, furniture and fixtures (sample_sprites_village.cpp).
extern const canvas_sprite_struct sample_sprite_plank;
extern const canvas_sprite_struct sample_sprite_crate;
extern const canvas_sprite_struct sample_sprite_hay_bale;
extern const canvas_sprite_struct sample_sprite_timbered_house;
extern const canvas_sprite_struct sample_sprite_tiled_roof;
extern const canvas_sprite_struct sample_sprite_stone_bridge;
extern const canvas_sprite_struct sample_sprite_stone_pillar;
extern const canvas_sprite_struct sample_sprite_entrance;
extern const canvas_sprite_struct sample_sprite_exit_gate;
extern const canvas_sprite_struct sample_sprite_torch;
extern const canvas_sprite_struct sample_sprite_well;
extern const canvas_sprite_struct sample_sprite_signpost;
extern const canvas_sprite_struct sample_sprite_street_lamp;
extern const canvas_sprite_struct sample_sprite_cobbles;
extern const canvas_sprite_struct sample_sprite_fountain;
extern const canvas_sprite_struct sample_sprite_fence;

// Plants, rocks and water (sample_sprites_nature.cpp).
extern const canvas_sprite_struct sample_sprite_apple_tree;
extern const canvas_sprite_struct sample_sprite_flowering_bush;
extern const canvas_sprite_struct sample_sprite_swaying_flower;
extern const canvas_sprite_struct sample_sprite_rock;
extern const canvas_sprite_struct sample_sprite_sand;
extern const canvas_sprite_struct sample_sprite_toadstool;
extern const canvas_sprite_struct sample_sprite_grass_tuft;
extern const canvas_sprite_struct sample_sprite_pine_tree;
extern const canvas_sprite_struct sample_sprite_hedge;
extern const canvas_sprite_struct sample_sprite_pond;
extern const canvas_sprite_struct sample_sprite_waterfall;
extern const canvas_sprite_struct sample_sprite_tall_grass;
extern const canvas_sprite_struct sample_sprite_hanging_vines;

// The cavern's own objects (sample_sprites_cavern.cpp).
extern const canvas_sprite_struct sample_sprite_stalagmites;
extern const canvas_sprite_struct sample_sprite_glowing_mushroom;
extern const canvas_sprite_struct sample_sprite_mine_rails;
extern const canvas_sprite_struct sample_sprite_timber_support;
extern const canvas_sprite_struct sample_sprite_bones;

// The creatures, and the quorvels' cage and egg (sample_sprites_creatures.cpp).
extern const canvas_sprite_struct sample_sprite_caged_quorvel;
extern const canvas_sprite_struct sample_sprite_quorvel_egg;
extern const canvas_sprite_struct sample_sprite_spider;
extern const canvas_sprite_struct sample_sprite_bee;

// The walker of every sample tribe, in the tribe palette entries (sample_tribe.h),
// 16 x 20 pixels: walking (8 frames), falling (4) and digging (6)
// (sample_sprites_walker.cpp).
extern const canvas_sprite_struct sample_sprite_walk;
extern const canvas_sprite_struct sample_sprite_fall;
extern const canvas_sprite_struct sample_sprite_dig;
