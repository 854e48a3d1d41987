// The sample levels: a wide meadow village (level 000) and two smaller
// caverns (001, 002), each with header values of its own.
#include "sample_level.h"

#include <cstring>

#include "sample_style.h"

static const int perm = 0;
static const int temp = 1;

static void put(sample_level_struct *level, int type, Uint16 id, int x, int y) {
    level_object_struct object;
    object.id = id;
    object.x = static_cast<Sint16>(x);
    object.y = static_cast<Sint16>(y);
    object.style_id = -1;
    level->objects[type].push_back(object);
}

// A header whose fields the editor carries unread get values of their own.
static sample_level_struct level_new(int number, int tribe, int style, int width, int height) {
    sample_level_struct level;
    level.number = number;
    memset(&level.header, 0, sizeof level.header);
    level.header.tribe = static_cast<Uint16>(tribe);
    level.header.cave_map = static_cast<Uint16>(number + 3);
    level.header.cave_raw = static_cast<Uint16>(number + 7);
    // Object files are numbered apart from the levels that use them.
    level.header.temp = static_cast<Uint16>(10 + number);
    level.header.perm = static_cast<Uint16>(20 + number);
    level.header.style = static_cast<Uint16>(style);
    level.header.width = static_cast<Uint16>(width);
    level.header.height = static_cast<Uint16>(height);
    level.header.time = static_cast<Uint16>(180 + 60 * number);
    level.header.unknown = static_cast<Uint8>(number);
    level.header.release_rate = static_cast<Uint16>(50 - 5 * number);
    level.header.release_delay = static_cast<Uint16>(10 + number);
    return level;
}

void sample_level_count(sample_level_struct *level) {
    unsigned extra = 0;
    unsigned enemies = 0;
    for (const level_object_struct &object : level->objects[perm]) {
        if (object.id >= level_extra_quorvel_first && object.id <= level_extra_quorvel_last) {
            ++extra;
        } else if (object.id >= level_enemy_first && object.id <= level_enemy_last) {
            ++enemies;
        }
    }
    level->header.extra_quorvels = static_cast<Uint8>(extra);
    level->header.enemies = static_cast<Uint16>(enemies);
}

// Meadow ids (temp): 1 crumb, 2 earth, 3 grass ground, 4 hill, 5 brick wall,
// 6 high wall, 7 brick, 8 plank, 9 crate, 10 apple tree, 11 bush, 12 flower,
// 13 rock, 14 sand, 15 hay, 16 toadstool, 17 tuft, 18 pine, 19 house, 20 roof,
// 21 hedge, 22 bridge, 23 old wall, 24 earth strip. (perm): 1 steel plate,
// 2 beam, 3 stud, 4 pillar, 5 pond, 6 waterfall, 7 entrance, 8 exit, 9 torch,
// 10 well, 11 sign, 12 lamp, 13 cobbles, 14 fountain, 15 deep pond, 5000 fence,
// 5001 tall grass, 5002 vines, 5003 front column, and the counted creatures
// of sample_style.h.
static sample_level_struct meadow_village() {
    sample_level_struct level = level_new(0, 0, 0, 2000, 400);
    const int ground = 360;
    level.header.x = 64;
    level.header.y = ground - 32;

    // Permanent scenery behind everything else.
    put(&level, perm, 13, 1680, ground - 8);
    put(&level, perm, 13, 1744, ground - 8);
    put(&level, perm, 13, 1808, ground - 8);
    put(&level, perm, 5, 768, ground + 8);
    put(&level, perm, 15, 864, ground + 8);
    put(&level, perm, 6, 928, ground - 32);
    put(&level, perm, 7, 64, ground - 32);
    put(&level, perm, 9, 48, ground - 30);
    put(&level, perm, 9, 120, ground - 30);
    put(&level, perm, 11, 140, ground - 20);
    put(&level, perm, 12, 440, ground - 38);
    put(&level, perm, 1, 400, 240);
    put(&level, perm, 1, 432, 240);
    put(&level, perm, 3, 464, 240);
    put(&level, perm, 3, 464, 254);
    put(&level, perm, 4, 1100, ground - 40);
    put(&level, perm, 4, 1180, ground - 40);
    put(&level, perm, 2, 1092, ground - 48);
    put(&level, perm, 2, 1188, ground - 48);
    put(&level, perm, 1, 1496, 260);
    put(&level, perm, 1, 1528, 260);
    put(&level, perm, 3, 560, 330);
    put(&level, perm, 3, 568, 330);
    put(&level, perm, 10, 1680, ground - 24 - 8);
    put(&level, perm, 14, 1760, ground - 24 - 8);
    put(&level, perm, 12, 1848, ground - 38);
    put(&level, perm, 8, 1900, ground - 36);
    put(&level, perm, 9, 1884, ground - 30);
    put(&level, perm, 9, 1972, ground - 30);
    // Extra quorvels and enemies: the header counts these.
    put(&level, perm, sample_cage_id, 408, 220);
    put(&level, perm, sample_cage_id, 1504, 240);
    put(&level, perm, sample_egg_id, 1150, ground - 60);
    put(&level, perm, sample_spider_id, 1120, ground - 40);
    put(&level, perm, sample_spider_id, 650, 230);
    put(&level, perm, sample_cave_spider_id, 1350, 280);
    put(&level, perm, sample_bee_id, 900, 250);
    put(&level, perm, sample_bee_id, 1600, 280);
    // In front of the temporary objects.
    put(&level, perm, 5000, 360, ground - 10);
    put(&level, perm, 5000, 424, ground - 10);
    put(&level, perm, 5001, 672, ground - 4);
    put(&level, perm, 5001, 960, ground - 4);
    put(&level, perm, 5001, 1460, ground - 4);
    put(&level, perm, 5001, 1556, ground - 4);
    put(&level, perm, 5001, 160, ground - 4);
    put(&level, perm, 5002, 1150, ground - 40);
    put(&level, perm, 5002, 1096, ground - 40);
    put(&level, perm, 5003, 1300, ground - 40);
    put(&level, perm, 5003, 1340, ground - 40);

    // The ground: grass over earth, broken by the ponds.
    for (int x = 0; x < 2000; x += 64) {
        if (x < 768 || x >= 960) {
            put(&level, temp, 3, x, ground);
        }
    }
    for (int x = 0; x < 2000; x += 96) {
        put(&level, temp, 24, x, ground + 20);
    }
    // A tree at the left edge, partly outside the level.
    put(&level, temp, 10, -24, ground - 40);
    put(&level, temp, 11, 180, ground - 12);
    for (int x : {220, 230, 240, 1640, 1700}) {
        put(&level, temp, 12, x, ground - 12);
    }
    put(&level, temp, 19, 260, ground - 38);
    put(&level, temp, 20, 252, ground - 38 - 16);
    put(&level, temp, 21, 360, ground - 12);
    put(&level, temp, 21, 424, ground - 12);
    put(&level, temp, 5, 480, ground - 24);
    put(&level, temp, 23, 528, ground - 24);
    put(&level, temp, 7, 504, ground - 30);
    put(&level, temp, 1, 500, ground - 2);
    put(&level, temp, 1, 512, ground - 2);
    put(&level, temp, 6, 584, ground - 36);
    put(&level, temp, 8, 600, ground - 60);
    put(&level, temp, 8, 690, 280);
    put(&level, temp, 9, 700, 264);
    put(&level, temp, 9, 690, ground - 16);
    put(&level, temp, 9, 722, ground - 16);
    put(&level, temp, 9, 706, ground - 32);
    put(&level, temp, 22, 816, ground - 22);
    put(&level, temp, 6, 960, ground - 36);
    put(&level, temp, 2, 1056, ground - 16);
    put(&level, temp, 8, 1000, 260);
    put(&level, temp, 8, 1060, 230);
    put(&level, temp, sample_undefined_id, 1040, 300);
    put(&level, temp, 10, 1220, ground - 40);
    put(&level, temp, 4, 1240, 200);
    put(&level, temp, 10, 1248, 164);
    put(&level, temp, 12, 1300, 188);
    put(&level, temp, 18, 1380, ground - 48);
    put(&level, temp, 18, 1430, ground - 48);
    put(&level, temp, 13, 1480, ground - 10);
    put(&level, temp, 14, 1520, ground - 12);
    put(&level, temp, 15, 1580, ground - 14);
    put(&level, temp, 15, 1612, ground - 14);
    put(&level, temp, 16, 1650, ground - 12);
    put(&level, temp, 16, 1664, ground - 12);
    for (int x : {330, 620, 1140, 1360, 1470, 1740, 1840}) {
        put(&level, temp, 17, x, ground - 6);
    }
    put(&level, temp, 11, 1860, ground - 12);
    put(&level, temp, 13, 1990, ground - 10);

    sample_level_count(&level);
    return level;
}

// Cavern ids (temp): 1 crumb, 2 basalt, 3 mossy ground, 4 mound, 5 granite
// wall, 6 high wall, 7 block, 8 plank, 9 crate, 10 crystals, 11 stalagmites,
// 12 stalactites, 13 glowing mushroom, 14 ice, 15 rails, 16 support, 17
// boulder, 18 moss tuft, 19 bones, 20 crystal spire, 21 cracked granite, 22
// basalt strip. (perm): 1 iron plate, 2 girder, 3 rivet, 4 pillar, 5 lava,
// 6 lava fall, 7 entrance, 8 exit, 9 torch, 10 lantern, 11 floor, 12 giant
// crystal, 13 ice sheet, 14 magma, 5000 stalactites, 5001 moss, 5002 roots,
// 5003 front pillar, and the counted creatures of sample_style.h (the bee
// is a firefly here).
static sample_level_struct cavern_mine() {
    sample_level_struct level = level_new(1, 1, 1, 960, 240);
    const int ground = 200;
    level.header.x = 40;
    level.header.y = ground - 32;

    put(&level, perm, 12, 560, ground - 40);
    put(&level, perm, 5, 384, ground + 8);
    put(&level, perm, 14, 480, ground + 8);
    put(&level, perm, 6, 440, ground - 32);
    put(&level, perm, 7, 40, ground - 32);
    put(&level, perm, 9, 24, ground - 30);
    put(&level, perm, 9, 96, ground - 30);
    put(&level, perm, 8, 860, ground - 36);
    put(&level, perm, 10, 832, ground - 38);
    put(&level, perm, 1, 796, 140);
    put(&level, perm, 1, 828, 140);
    put(&level, perm, 2, 240, 120);
    put(&level, perm, 3, 236, 120);
    put(&level, perm, 13, 640, ground - 8);
    put(&level, perm, sample_cage_id, 800, 120);
    put(&level, perm, sample_egg_id, 700, ground - 12);
    put(&level, perm, sample_spider_id, 450, 100);
    put(&level, perm, sample_cave_spider_id, 260, 128);
    put(&level, perm, sample_bee_id, 330, 120);
    put(&level, perm, 5000, 700, 0);
    put(&level, perm, 5001, 250, ground - 4);
    put(&level, perm, 5002, 620, 0);
    put(&level, perm, 5003, 160, ground - 40);

    for (int x = 0; x < 960; x += 64) {
        if (x < 384 || x >= 576) {
            put(&level, temp, 3, x, ground);
        }
    }
    for (int x = 0; x < 960; x += 96) {
        put(&level, temp, 22, x, ground + 20);
    }
    put(&level, temp, 15, 100, ground - 6);
    put(&level, temp, 16, 184, ground - 38);
    put(&level, temp, 10, 300, ground - 20);
    put(&level, temp, 12, 150, 0);
    put(&level, temp, 12, 520, 0);
    put(&level, temp, 5, 600, ground - 24);
    put(&level, temp, 11, 656, ground - 24);
    put(&level, temp, 13, 120, ground - 12);
    put(&level, temp, 13, 760, ground - 12);
    put(&level, temp, 19, 720, ground - 8);
    put(&level, temp, 18, 340, ground - 6);
    put(&level, temp, 17, 580, ground - 10);

    sample_level_count(&level);
    return level;
}

static sample_level_struct cavern_deep() {
    sample_level_struct level = level_new(2, 1, 1, 1280, 320);
    const int ground = 280;
    level.header.x = 1180;
    level.header.y = ground - 32;

    put(&level, perm, 4, 300, ground - 40);
    put(&level, perm, 4, 396, ground - 40);
    put(&level, perm, 2, 300, ground - 48);
    put(&level, perm, 11, 520, ground - 8);
    put(&level, perm, 11, 584, ground - 8);
    put(&level, perm, 5, 700, ground + 8);
    put(&level, perm, 7, 1180, ground - 32);
    put(&level, perm, 8, 40, ground - 36);
    put(&level, perm, 9, 1164, ground - 30);
    put(&level, perm, 9, 1236, ground - 30);
    put(&level, perm, 12, 900, ground - 40);
    put(&level, perm, sample_egg_id, 340, ground - 60);
    put(&level, perm, sample_egg_id, 612, ground - 20);
    put(&level, perm, 5000, 200, 0);
    put(&level, perm, 5000, 820, 0);
    put(&level, perm, 5001, 1000, ground - 4);
    put(&level, perm, 5002, 480, 0);

    for (int x = 0; x < 1280; x += 64) {
        if (x < 704 || x >= 768) {
            put(&level, temp, 3, x, ground);
        }
    }
    put(&level, temp, 4, 120, ground - 40);
    put(&level, temp, 20, 150, ground - 88);
    put(&level, temp, 6, 1040, ground - 36);
    put(&level, temp, 21, 1040, ground - 60);
    put(&level, temp, 14, 800, ground - 16);
    put(&level, temp, 14, 832, ground - 16);
    put(&level, temp, 9, 620, ground - 16);
    put(&level, temp, 8, 640, 200);
    put(&level, temp, 10, 460, ground - 20);
    put(&level, temp, 7, 1000, ground - 6);
    put(&level, temp, 2, 960, ground - 16);
    put(&level, temp, 1, 990, ground - 2);

    sample_level_count(&level);
    return level;
}

void sample_level_build(std::vector<sample_level_struct> *levels) {
    levels->push_back(meadow_village());
    levels->push_back(cavern_mine());
    levels->push_back(cavern_deep());
}
