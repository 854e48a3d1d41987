// The sample styles: colour ramps, a catalogue of objects per style, each
// pictured frame by frame (the kinds drawn at several sizes here, the others
// from their sprites) and cut into 8x2 blocks and frame cells.
#include "sample_style.h"

#include <cassert>
#include <map>

#include "sample_canvas.h"
#include "sample_sprites.h"
#include "style.h"

// Builds each style in memory: ramps become a palette, catalogue rows become pictures, and
// pictures become block numbers, followed by three small animation sets. sample_style_build starts
// build_style once per style, and that runs build_definitions for the permanent and then the
// temporary catalogue. A catalogue is walked in row order, so a row that shares frames finds its
// source already built. The drawing functions pass round one paint_struct whose random generator
// advances with every draw, so the order of draws decides the pixels. cut_frames needs frame 0
// first, since the later frames are stored as differences from it.
static const int block_width = 8;
// Sizes in the catalogues count these cells, so the 4 by 8 crate is 32x16 pixels. The sprites are
// held to the same sizes by an assert in build_definitions.
static const int block_height = 2;

// Shorthand for the palette entry of a role and shade. The drawing code keeps its shades within 0
// to 15 even after jitter; beyond that range an entry could belong to a neighbouring ramp.
static int c(int role, int shade) {
    return sample_style_colour(role, shade);
}

// A hash of three numbers, for grain that must not depend on drawing order.
static Uint32 mix(int a, int b, int k) {
    // The casts come before the multiplications because unsigned arithmetic wraps by definition,
    // whereas overflow of a signed int is undefined.
    Uint32 h = static_cast<Uint32>(a) * 73856093u ^ static_cast<Uint32>(b) * 19349663u ^
               static_cast<Uint32>(k) * 83492791u;
    // Folding the high bits down matters because bricks takes the result modulo 4 and so sees just
    // the lowest two bits.
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// ---- Palettes -------------------------------------------------------------

// A ramp runs from dark through mid (shade 8) to light (shade 15), 6-bit.
struct ramp_struct {
    // Components are red, green, blue, each from 0 to 63.
    Uint8 dark[3];
    Uint8 mid[3];
    Uint8 light[3];
};

// Fills 16 entries per role, from entry 0 up to 16 * role_count - 1, and leaves entries beyond
// that untouched.
static void palette_from_ramps(const ramp_struct *ramps, Uint8 (*palette)[3]) {
    for (int role = 0; role < role_count; ++role) {
        for (int shade = 0; shade < 16; ++shade) {
            for (int k = 0; k < 3; ++k) {
                // The ramp has two halves that meet at shade 8, which is exactly mid. With dark
                // 20, mid 44 and light 60, shade 4 gives 20 + 24 * 4 / 8 = 32 and shade 12 gives
                // 44 + 16 * 4 / 7 = 53, rounded down.
                int from = shade < 8 ? ramps[role].dark[k] : ramps[role].mid[k];
                int to = shade < 8 ? ramps[role].mid[k] : ramps[role].light[k];
                int step = shade < 8 ? shade : shade - 8;
                // The upper half has one step fewer, so that shade 15 lands exactly on light: 7 /
                // 7 of the way.
                int span = shade < 8 ? 8 : 7;
                palette[16 * role + shade][k] =
                    static_cast<Uint8>(from + (to - from) * step / span);
            }
        }
    }
}

// Meadow: warm bricks, green grass and leaves, clear water.
static const ramp_struct meadow_ramps[role_count] = {
    {{20, 4, 3}, {44, 14, 9}, {60, 36, 26}},   {{12, 7, 3}, {30, 19, 10}, {48, 36, 22}},
    {{4, 14, 3}, {16, 38, 8}, {40, 58, 20}},   {{2, 10, 6}, {10, 30, 14}, {30, 50, 26}},
    {{15, 8, 2}, {34, 21, 10}, {54, 40, 24}},  {{10, 10, 12}, {30, 30, 32}, {54, 54, 56}},
    {{8, 10, 16}, {28, 34, 42}, {52, 58, 63}}, {{2, 6, 20}, {8, 24, 48}, {36, 52, 63}},
    {{28, 22, 8}, {48, 42, 22}, {62, 58, 40}}, {{26, 14, 0}, {54, 40, 4}, {63, 60, 30}},
    {{24, 4, 20}, {52, 16, 40}, {63, 44, 58}}, {{30, 30, 26}, {50, 50, 44}, {63, 63, 60}},
    {{30, 4, 0}, {58, 28, 2}, {63, 58, 24}},
};

// Cavern: granite, moss, violet crystal, rusty iron, lava, ice, teal glow.
static const ramp_struct cavern_ramps[role_count] = {
    {{12, 10, 16}, {28, 24, 34}, {48, 44, 54}}, {{6, 5, 8}, {18, 15, 20}, {34, 30, 36}},
    {{6, 14, 8}, {18, 32, 14}, {38, 50, 24}},   {{14, 4, 24}, {34, 16, 52}, {58, 44, 63}},
    {{12, 7, 4}, {30, 18, 9}, {48, 34, 20}},    {{12, 12, 14}, {28, 28, 30}, {48, 48, 50}},
    {{14, 6, 3}, {36, 18, 8}, {56, 38, 22}},    {{28, 2, 0}, {56, 18, 0}, {63, 52, 12}},
    {{10, 24, 34}, {30, 46, 56}, {56, 62, 63}}, {{24, 16, 2}, {50, 38, 6}, {63, 58, 28}},
    {{2, 18, 18}, {8, 42, 40}, {36, 63, 58}},   {{30, 28, 22}, {48, 46, 38}, {63, 62, 56}},
    {{4, 10, 30}, {14, 30, 60}, {44, 56, 63}},
};

// ---- Drawing ----------------------------------------------------------------

// The kinds of picture; a definition's second unknown word holds its kind, so
// the order stays as it is.
enum object_kind {
    kind_earth,
    kind_grass_ground,
    kind_hill,
    kind_bricks,
    kind_planks,
    kind_crate,
    kind_tree,
    kind_pine,
    kind_bush,
    kind_flower,
    kind_rock,
    kind_sand,
    kind_hay,
    kind_mushroom,
    kind_tuft,
    kind_house,
    kind_roof,
    kind_hedge,
    kind_arch,
    kind_steel,
    kind_pillar,
    kind_water,
    kind_waterfall,
    kind_door,
    kind_exit,
    kind_torch,
    kind_well,
    kind_sign,
    kind_lamp,
    kind_cobble,
    kind_fountain,
    kind_fence,
    kind_front_grass,
    kind_vines,
    kind_cage,
    kind_egg,
    kind_spider,
    kind_bee,
    kind_crystal,
    kind_stalagmite,
    kind_stalactite,
    kind_rails,
    kind_support,
    kind_ice,
    kind_bones
};

// What one drawing call works with. The grain generator is seeded the same
// for every frame of a definition, so frames differ only where they move.
struct paint_struct {
    // Borrowed from build_definitions, which owns the picture for the length of one drawing call.
    sample_image_struct *image;
    int w;
    int h;
    // The frame being drawn, from 0 to frames - 1.
    int phase;
    int frames;
    // The main ramp of the object; some drawers also use fixed roles, such as stone for pebbles
    // and mortar.
    int role;
    random_struct grain;
};

// The step of a looping animation shown by frame phase: frames 1 to
// frames - 1 loop through the steps, and frame 0, drawn under all of them,
// holds the last step, so the last frame repeats it and changes nothing.
static int loop_step(const paint_struct &p) {
    // With 5 frames there are 4 steps: phases 0 to 4 show steps 3, 0, 1, 2, 3.
    int steps = p.frames - 1;
    // A still picture has no steps, and without this test phase 0 would yield step -1.
    if (steps < 1) {
        return 0;
    }
    return p.phase == 0 ? steps - 1 : p.phase - 1;
}

// Drawers pass positions that can lie just outside the picture, such as x + 1 at the right edge in
// pebbles, and leave the bounds to canvas_set.
static void set(paint_struct *p, int x, int y, int colour) {
    canvas_set(p->image, x, y, colour);
}

// Shifts a draw from 0 to 2 * spread down by spread, so spread 1 gives -1, 0 or 1 and the base
// shade stays the middle value.
static int jitter(paint_struct *p, int spread) {
    return random_below(&p->grain, 2 * spread + 1) - spread;
}

// Grain of role around shade base over a rectangle.
static void texture(paint_struct *p, int x, int y, int w, int h, int role, int base, int spread) {
    // One random draw is used per pixel, row by row. Changing the loop order, or skipping a pixel,
    // would shift the grain of everything drawn afterwards.
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            set(p, column, row, c(role, base + jitter(p, spread)));
        }
    }
}

// Each pebble is two pixels, a lighter one with a darker one to its right, scattered from row y0
// down.
static void pebbles(paint_struct *p, int y0, int count) {
    for (int i = 0; i < count; ++i) {
        int x = random_below(&p->grain, p->w);
        // When y0 is at or below the bottom edge the range would be zero or negative, so 1 is
        // passed instead; the draw still takes place.
        int y = y0 + random_below(&p->grain, p->h - y0 > 0 ? p->h - y0 : 1);
        set(p, x, y, c(role_stone, 10));
        set(p, x + 1, y, c(role_stone, 7));
    }
}

static void draw_earth(paint_struct *p) {
    texture(p, 0, 0, p->w, p->h, p->role, 7, 1);
    // One dark speck per 40 pixels, rounded down: an 8x2 crumb has 16 pixels and gets none, a
    // 32x16 block gets 12.
    for (int i = 0; i < p->w * p->h / 40; ++i) {
        // One draw after the other: the order in which a call's arguments
        // are worked out differs between compilers (GCC's is y, then x).
        int y = random_below(&p->grain, p->h);
        int x = random_below(&p->grain, p->w);
        set(p, x, y, c(p->role, 3));
    }
    // The added 1 gives even the smallest piece a pebble, so the crumb gets 1 and a 32x16 block
    // gets 512 / 48 + 1 = 11.
    pebbles(p, 0, p->w * p->h / 48 + 1);
}

// A grass band whose upper edge follows top[x], earth below it.
static void draw_grassy(paint_struct *p, const std::vector<int> &top) {
    // Works column by column, and top must hold one entry for each of the p->w columns. Each entry
    // should be at least 2, because blades reach up to two rows above the edge.
    for (int x = 0; x < p->w; ++x) {
        // The grass is 4 to 6 rows deep, drawn anew per column, which makes its lower border
        // ragged.
        int band = 4 + random_below(&p->grain, 3);
        for (int y = top[x]; y < p->h; ++y) {
            int depth = y - top[x];
            if (depth < band) {
                // Grass darkens downwards from 12 to 8, and the last row of the band drops 3 more
                // as a shadow on the earth. The extremes with jitter are 13 and 4.
                int shade = depth == 0 ? 12 : depth == 1 ? 10 : 8;
                set(p, x, y, c(role_grass, shade + jitter(p, 1) - (depth == band - 1 ? 3 : 0)));
            } else {
                set(p, x, y, c(role_earth, 7 + jitter(p, 1)));
            }
        }
        // Blades stand above the edge.
        if (random_below(&p->grain, 3) == 0) {
            set(p, x, top[x] - 1, c(role_grass, 11));
            // Half of the columns with a blade get a second, lighter pixel, so about one column in
            // six has a tall one.
            if (random_below(&p->grain, 2) == 0) {
                set(p, x, top[x] - 2, c(role_grass, 13));
            }
        }
    }
    for (int i = 0; i < p->w * p->h / 60 + 1; ++i) {
        int x = random_below(&p->grain, p->w);
        // Starting 7 rows below the edge keeps stones clear of the grass, which is at most 6 rows
        // deep.
        int y = top[x] + 7 + random_below(&p->grain, p->h);
        // Stones falling below the picture are dropped and not redrawn. The 64x20 ground makes 22
        // tries, each at a row from 9 to 28, and just those above row 20 show.
        if (y < p->h) {
            set(p, x, y, c(role_stone, 10));
            set(p, x + 1, y, c(role_stone, 6));
        }
    }
}

static void draw_grass_ground(paint_struct *p) {
    // A level edge at row 2 leaves rows 0 and 1 free for the blades.
    draw_grassy(p, std::vector<int>(static_cast<size_t>(p->w), 2));
}

static void draw_hill(paint_struct *p) {
    std::vector<int> top(static_cast<size_t>(p->w));
    // A wide type here carries through the products below, where height and two squared distances
    // are multiplied before the division.
    long long w = p->w;
    for (int x = 0; x < p->w; ++x) {
        // Twice the distance of the pixel's centre from the middle of the picture, which keeps the
        // parabola symmetric without fractions.
        long long d = 2 * x + 1 - w;
        // The crest is at row 2 and the sides fall by about three fifths of the height. For 96x40,
        // the middle column has d = 1 and gives 2, while column 0 has d = -95 and gives 2 + 24 *
        // 9025 / 9216 = 25.
        top[static_cast<size_t>(x)] = 2 + static_cast<int>(p->h * 3 / 5 * d * d / (w * w));
    }
    draw_grassy(p, top);
}

// Courses of bricks 16x6 with a mortar line, every other course offset.
static void bricks(paint_struct *p, int role, int mortar) {
    for (int y = 0; y < p->h; ++y) {
        // A course is five rows of brick and one of mortar, and a brick is 15 columns with a
        // mortar joint in the sixteenth.
        int course = y / 6;
        int ry = y % 6;
        // Odd courses move by half a brick: at x = 0 the position within the brick is 8, so the
        // picture starts with half a brick and the first joint is at x = 7.
        int offset = (course % 2) * 8;
        for (int x = 0; x < p->w; ++x) {
            int bx = (x + offset) / 16;
            int rx = (x + offset) % 16;
            if (ry == 5 || rx == 15) {
                set(p, x, y, mortar);
                // Mortar pixels take no random draw, so the grain depends on the brick pixels
                // alone.
                continue;
            }
            // The base tone of 6 to 9 is hashed from course and brick number, giving all pixels of
            // one brick the same tone although they are drawn rows apart.
            int shade = 6 + static_cast<int>(mix(course, bx, role) % 4);
            // Light comes from the top left: the top row gains 2, the left column 1, and the row
            // above the mortar loses 2. Together with the grain below, shades run from 4 to 13.
            shade += (ry == 0 ? 2 : 0) + (rx == 0 ? 1 : 0) - (ry == 4 ? 2 : 0);
            shade += random_below(&p->grain, 4) == 0 ? 1 : 0;
            set(p, x, y, c(role, shade));
        }
    }
}

static void draw_bricks(paint_struct *p) {
    bricks(p, p->role, c(role_stone, 4));
}

static void draw_steel(paint_struct *p) {
    // The surface is tiled with plates of up to 32x8 pixels: a 96x8 beam shows three side by side,
    // and a 32x16 plate two, one above the other.
    for (int py = 0; py < p->h; py += 8) {
        for (int px = 0; px < p->w; px += 32) {
            // The last plate in a row or column is cut to what is left, so its edges and rivets
            // still sit inside the picture.
            int pw = p->w - px < 32 ? p->w - px : 32;
            int ph = p->h - py < 8 ? p->h - py : 8;
            for (int y = py; y < py + ph; ++y) {
                for (int x = px; x < px + pw; ++x) {
                    int shade = 8 + (y - py < ph / 2 ? 1 : 0);
                    if (y == py || x == px) {
                        shade = 13;
                    }
                    // Tested after the light edge so that the dark one wins at the corners where
                    // they meet, top right and bottom left.
                    if (y == py + ph - 1 || x == px + pw - 1) {
                        shade = 3;
                    }
                    set(p, x, y, c(p->role, shade));
                }
            }
            // Smaller plates have no room for four separate rivets; the 8x2 stud is left without.
            // On a full 32x8 plate they sit at columns 2 and 29, rows 2 and 5.
            if (pw >= 16 && ph >= 6) {
                for (int rx : {px + 2, px + pw - 3}) {
                    for (int ry : {py + 2, py + ph - 3}) {
                        set(p, rx, ry, c(p->role, 15));
                        set(p, rx + 1, ry, c(p->role, 5));
                    }
                }
            }
        }
    }
}

static void draw_crystal(paint_struct *p) {
    // Prisms as x, width and height in 48ths of the width and 20ths of the height.
    static const int prisms[5][3] = {
        {2, 8, 12}, {10, 10, 18}, {21, 8, 14}, {29, 10, 20}, {40, 8, 10}};
    // Nothing here draws from the grain, so the frames of a crystal are alike except for the
    // sparkle that this step places.
    int step = loop_step(*p);
    for (int i = 0; i < 5; ++i) {
        // At 48x20 the table's units are pixels. At 64x40 the second prism starts at 10 * 64 / 48
        // = 13, is 13 wide, and its 18 units of height become 36 rows.
        int x0 = prisms[i][0] * p->w / 48;
        int pw = prisms[i][1] * p->w / 48;
        int top = p->h - prisms[i][2] * p->h / 20;
        int point = pw / 2;
        for (int y = top; y < p->h; ++y) {
            // The tip widens by one pixel on each side per row until it reaches half the width. A
            // prism 8 wide has half widths 1, 2, 3, 4 and then stays at 4.
            int hw = y - top < point ? (y - top) + 1 : point;
            int cx = x0 + pw / 2;
            for (int x = cx - hw; x < cx + hw; ++x) {
                // The left facet is lighter than the right, with the outermost columns lighter and
                // darker still. The half width is at least 1 for these sizes, so the two edges
                // fall on different columns.
                int shade = x < cx ? 11 : 7;
                if (x == cx - hw) {
                    shade = 14;
                }
                if (x == cx + hw - 1) {
                    shade = 4;
                }
                set(p, x, y, c(p->role, shade));
            }
        }
        // The sparkle sits on one prism per step. With 5 frames the steps are 0 to 3, so it moves
        // over the first four prisms.
        if (p->frames > 1 && i == step % 5) {
            int cx = x0 + pw / 2;
            set(p, cx - 1, top + 1, c(role_light, 15));
            set(p, cx - 2, top + 2, c(role_light, 14));
            set(p, cx, top + 2, c(role_light, 14));
            set(p, cx - 1, top + 3, c(role_light, 14));
        }
    }
}

// Cones standing on the bottom edge, or hanging from the top when flipped.
static void draw_cones(paint_struct *p, bool hanging) {
    // Each cone is its centre, base width and height in percent of the picture, so the same three
    // cones fit every size.
    static const int cones[3][3] = {{25, 40, 100}, {62, 30, 70}, {85, 20, 85}};
    for (const int *cone : cones) {
        int cx = cone[0] * p->w / 100;
        // Half the base width, hence 200, plus 1 so that a narrow picture still shows a cone. At
        // 32 pixels wide the first cone has 40 * 32 / 200 + 1 = 7.
        int half = cone[1] * p->w / 200 + 1;
        int height = cone[2] * p->h / 100;
        for (int k = 0; k < height; ++k) {
            // k counts from the base to the tip, so hanging cones grow down from row 0 and
            // standing ones up from the last row.
            int y = hanging ? k : p->h - 1 - k;
            // Tapers evenly, and the product comes before the division to keep precision. For half
            // 7 and height 28 it runs from 7 at the base to 7 - 7 * 27 / 28 = 1 at the last row.
            int hw = half - half * k / height;
            for (int x = cx - hw; x <= cx + hw; ++x) {
                // Bands of three rows alternate by two shades, and the part left of the centre is
                // lit, giving shades from 5 to 10.
                int shade = 6 + ((k / 3) % 2) * 2 + (x < cx ? 2 : -1);
                set(p, x, y, c(role_stone, shade));
            }
        }
    }
}

static void draw_ice(paint_struct *p) {
    texture(p, 0, 0, p->w, p->h, role_sand, 9, 1);
    for (int x = 0; x < p->w; ++x) {
        set(p, x, 0, c(role_sand, 13));
        set(p, x, p->h - 1, c(role_sand, 5));
    }
    for (int y = 0; y < p->h; ++y) {
        set(p, 0, y, c(role_sand, 13));
        set(p, p->w - 1, y, c(role_sand, 5));
        for (int x = 0; x < p->w; ++x) {
            // Pixels with an equal x + y lie on a diagonal, so this lays glossy streaks two pixels
            // wide and 17 apart, over the edges as well.
            if ((x + y) % 17 == 5 || (x + y) % 17 == 6) {
                set(p, x, y, c(role_sand, 15));
            }
        }
    }
    // A crack starts a third of the way across and moves by at most one column per row. It leaves
    // out the first and last rows, which keep their edge colours.
    int x = p->w / 3;
    for (int y = 1; y < p->h - 1; ++y) {
        x += random_below(&p->grain, 3) - 1;
        set(p, x, y, c(role_sand, 6));
    }
}

// Draws a kind that appears at several sizes, at the size of the picture;
// every other kind is a sprite.
static void draw_object(paint_struct *p, int kind) {
    // A new kind drawn here needs a case of its own; a kind without one must have a sprite in
    // every catalogue row that uses it.
    switch (kind) {
    case kind_earth:
        draw_earth(p);
        break;
    case kind_grass_ground:
        draw_grass_ground(p);
        break;
    case kind_hill:
        draw_hill(p);
        break;
    case kind_bricks:
        draw_bricks(p);
        break;
    case kind_steel:
        draw_steel(p);
        break;
    case kind_crystal:
        draw_crystal(p);
        break;
    case kind_stalactite:
        draw_cones(p, true);
        break;
    case kind_ice:
        draw_ice(p);
        break;
    default:
        // Reached when a row has neither a sprite nor a case above. With NDEBUG defined the assert
        // is gone and the picture stays as canvas_new made it.
        assert(!"a kind drawn at one size is a sprite");
    }
}

// ---- Catalogues -----------------------------------------------------------

// One definition to draw: its id, size in cells, frames, kind of picture and
// main colour ramp; shares names the earlier entry whose frame table it
// reuses. A kind drawn at one size has its frames in sprite (the same sizes),
// every other kind is drawn at the entry's size and has none.
struct catalogue_struct {
    const char *name;
    // The number that placed objects refer to. It is separate for permanent and temporary rows, so
    // both catalogues can have an id 1.
    Uint16 id;
    // In cells of 8 pixels; the height below is in cells of 2 pixels, so 4 by 8 describes a
    // picture 32 wide and 16 high.
    Uint8 width;
    Uint8 height;
    Uint8 frames;
    // Chooses the drawing in draw_object, but is stored in the definition for sprite rows too.
    int kind;
    int role;
    // A row position in the same table, counted from 0, and not an id; -1 means the entry has
    // frames of its own.
    int shares;
    const canvas_sprite_struct *sprite;
};

// Row positions matter: the old brick wall's 4 is the brick wall in the fifth row, whose id is 5.
// The position also enters the grain seed and two stored words, so inserting a row changes those
// of all rows after it.
static const catalogue_struct meadow_temp[] = {
    {"earth crumb", 1, 1, 1, 1, kind_earth, role_earth, -1, nullptr},
    {"earth", 2, 4, 8, 1, kind_earth, role_earth, -1, nullptr},
    {"grass ground", 3, 8, 10, 1, kind_grass_ground, role_grass, -1, nullptr},
    {"grassy hill", 4, 12, 20, 1, kind_hill, role_grass, -1, nullptr},
    {"brick wall", 5, 6, 12, 1, kind_bricks, role_brick, -1, nullptr},
    {"high brick wall", 6, 12, 18, 1, kind_bricks, role_brick, -1, nullptr},
    {"brick", 7, 2, 3, 1, kind_bricks, role_brick, -1, nullptr},
    {"plank", 8, 8, 2, 1, kind_planks, role_wood, -1, &sample_sprite_plank},
    {"crate", 9, 4, 8, 1, kind_crate, role_wood, -1, &sample_sprite_crate},
    {"apple tree", 10, 10, 20, 2, kind_tree, role_leaf, -1, &sample_sprite_apple_tree},
    {"flowering bush", 11, 4, 6, 2, kind_bush, role_leaf, -1, &sample_sprite_flowering_bush},
    {"swaying flower", 12, 1, 6, 7, kind_flower, role_flower, -1, &sample_sprite_swaying_flower},
    {"rock", 13, 3, 5, 1, kind_rock, role_stone, -1, &sample_sprite_rock},
    {"sand", 14, 6, 6, 1, kind_sand, role_sand, -1, &sample_sprite_sand},
    {"hay bale", 15, 4, 7, 1, kind_hay, role_gold, -1, &sample_sprite_hay_bale},
    {"toadstool", 16, 2, 6, 1, kind_mushroom, role_brick, -1, &sample_sprite_toadstool},
    {"grass tuft", 17, 2, 3, 1, kind_tuft, role_grass, -1, &sample_sprite_grass_tuft},
    {"pine tree", 18, 6, 24, 1, kind_pine, role_leaf, -1, &sample_sprite_pine_tree},
    {"timbered house", 19, 10, 19, 2, kind_house, role_light, -1, &sample_sprite_timbered_house},
    {"tiled roof", 20, 12, 8, 1, kind_roof, role_brick, -1, &sample_sprite_tiled_roof},
    {"hedge", 21, 8, 6, 1, kind_hedge, role_leaf, -1, &sample_sprite_hedge},
    {"stone bridge", 22, 12, 12, 1, kind_arch, role_stone, -1, &sample_sprite_stone_bridge},
    {"old brick wall", 23, 6, 12, 1, kind_bricks, role_brick, 4, nullptr},
    {"earth strip", 24, 12, 4, 1, kind_earth, role_earth, -1, nullptr},
};

// Here the deep pond reuses row 4, the front column row 3 and the cave spider row 21; each must
// keep pointing at a row of equal size and frame count that does not itself share.
static const catalogue_struct meadow_perm[] = {
    {"steel plate", 1, 4, 8, 1, kind_steel, role_steel, -1, nullptr},
    {"steel beam", 2, 12, 4, 1, kind_steel, role_steel, -1, nullptr},
    {"steel stud", 3, 1, 1, 1, kind_steel, role_steel, -1, nullptr},
    {"stone pillar", 4, 3, 20, 1, kind_pillar, role_stone, -1, &sample_sprite_stone_pillar},
    {"pond", 5, 12, 6, 6, kind_water, role_water, -1, &sample_sprite_pond},
    {"waterfall", 6, 4, 20, 5, kind_waterfall, role_water, -1, &sample_sprite_waterfall},
    {"entrance", 7, 6, 16, 2, kind_door, role_wood, -1, &sample_sprite_entrance},
    {"exit gate", 8, 8, 18, 5, kind_exit, role_wood, -1, &sample_sprite_exit_gate},
    {"torch", 9, 1, 8, 6, kind_torch, role_fire, -1, &sample_sprite_torch},
    {"well", 10, 6, 12, 1, kind_well, role_stone, -1, &sample_sprite_well},
    {"signpost", 11, 4, 10, 1, kind_sign, role_wood, -1, &sample_sprite_signpost},
    {"street lamp", 12, 2, 19, 2, kind_lamp, role_steel, -1, &sample_sprite_street_lamp},
    {"cobbles", 13, 8, 4, 1, kind_cobble, role_stone, -1, &sample_sprite_cobbles},
    {"fountain", 14, 8, 12, 5, kind_fountain, role_water, -1, &sample_sprite_fountain},
    {"deep pond", 15, 12, 6, 6, kind_water, role_water, 4, &sample_sprite_pond},
    {"fence", 5000, 8, 5, 1, kind_fence, role_wood, -1, &sample_sprite_fence},
    {"tall grass", 5001, 12, 3, 5, kind_front_grass, role_grass, -1, &sample_sprite_tall_grass},
    {"hanging vines", 5002, 4, 16, 1, kind_vines, role_leaf, -1, &sample_sprite_hanging_vines},
    {"front column", 5003, 3, 20, 1, kind_pillar, role_stone, 3, &sample_sprite_stone_pillar},
    {"caged quorvel", sample_cage_id, 4, 10, 2, kind_cage, role_steel, -1,
     &sample_sprite_caged_quorvel},
    {"quorvel egg", sample_egg_id, 2, 6, 5, kind_egg, role_light, -1, &sample_sprite_quorvel_egg},
    {"spider", sample_spider_id, 4, 8, 5, kind_spider, role_stone, -1, &sample_sprite_spider},
    {"bee", sample_bee_id, 3, 6, 5, kind_bee, role_gold, -1, &sample_sprite_bee},
    {"cave spider", sample_cave_spider_id, 4, 8, 5, kind_spider, role_stone, 21,
     &sample_sprite_spider},
};

// Many rows use the same sprites as the meadow. Their pixels are fixed palette entries, so the
// different look comes from cavern_ramps alone.
static const catalogue_struct cavern_temp[] = {
    {"rock crumb", 1, 1, 1, 1, kind_earth, role_earth, -1, nullptr},
    {"basalt", 2, 4, 8, 1, kind_earth, role_earth, -1, nullptr},
    {"mossy ground", 3, 8, 10, 1, kind_grass_ground, role_grass, -1, nullptr},
    {"mossy mound", 4, 12, 20, 1, kind_hill, role_grass, -1, nullptr},
    {"granite wall", 5, 6, 12, 1, kind_bricks, role_brick, -1, nullptr},
    {"high granite wall", 6, 12, 18, 1, kind_bricks, role_brick, -1, nullptr},
    {"granite block", 7, 2, 3, 1, kind_bricks, role_brick, -1, nullptr},
    {"timber plank", 8, 8, 2, 1, kind_planks, role_wood, -1, &sample_sprite_plank},
    {"supply crate", 9, 4, 8, 1, kind_crate, role_wood, -1, &sample_sprite_crate},
    {"crystal cluster", 10, 6, 10, 5, kind_crystal, role_leaf, -1, nullptr},
    {"stalagmites", 11, 3, 12, 1, kind_stalagmite, role_stone, -1, &sample_sprite_stalagmites},
    {"stalactites", 12, 4, 14, 1, kind_stalactite, role_stone, -1, nullptr},
    {"glowing mushroom", 13, 2, 6, 5, kind_mushroom, role_flower, -1,
     &sample_sprite_glowing_mushroom},
    {"ice block", 14, 4, 8, 1, kind_ice, role_sand, -1, nullptr},
    {"mine rails", 15, 12, 3, 1, kind_rails, role_steel, -1, &sample_sprite_mine_rails},
    {"timber support", 16, 10, 19, 1, kind_support, role_wood, -1, &sample_sprite_timber_support},
    {"boulder", 17, 3, 5, 1, kind_rock, role_stone, -1, &sample_sprite_rock},
    {"moss tuft", 18, 2, 3, 1, kind_tuft, role_grass, -1, &sample_sprite_grass_tuft},
    {"bones", 19, 4, 4, 1, kind_bones, role_light, -1, &sample_sprite_bones},
    {"crystal spire", 20, 6, 24, 1, kind_pine, role_leaf, -1, &sample_sprite_pine_tree},
    {"cracked granite", 21, 6, 12, 1, kind_bricks, role_brick, 4, nullptr},
    {"basalt strip", 22, 12, 4, 1, kind_earth, role_earth, -1, nullptr},
    {"crystal shrub", 23, 4, 6, 2, kind_bush, role_leaf, -1, &sample_sprite_flowering_bush},
};

// The spider is in row 20 here and not 21 as in the meadow, so the cave spider's shares value
// differs between the two tables.
static const catalogue_struct cavern_perm[] = {
    {"iron plate", 1, 4, 8, 1, kind_steel, role_steel, -1, nullptr},
    {"iron girder", 2, 12, 4, 1, kind_steel, role_steel, -1, nullptr},
    {"iron rivet", 3, 1, 1, 1, kind_steel, role_steel, -1, nullptr},
    {"granite pillar", 4, 3, 20, 1, kind_pillar, role_stone, -1, &sample_sprite_stone_pillar},
    {"lava pool", 5, 12, 6, 6, kind_water, role_water, -1, &sample_sprite_pond},
    {"lava fall", 6, 4, 20, 5, kind_waterfall, role_water, -1, &sample_sprite_waterfall},
    {"mine entrance", 7, 6, 16, 2, kind_door, role_wood, -1, &sample_sprite_entrance},
    {"mine exit", 8, 8, 18, 5, kind_exit, role_wood, -1, &sample_sprite_exit_gate},
    {"blue torch", 9, 1, 8, 6, kind_torch, role_fire, -1, &sample_sprite_torch},
    {"miner's lantern", 10, 2, 19, 2, kind_lamp, role_steel, -1, &sample_sprite_street_lamp},
    {"cave floor", 11, 8, 4, 1, kind_cobble, role_stone, -1, &sample_sprite_cobbles},
    {"giant crystal", 12, 8, 20, 5, kind_crystal, role_leaf, -1, nullptr},
    {"ice sheet", 13, 8, 4, 1, kind_ice, role_sand, -1, nullptr},
    {"magma pool", 14, 12, 6, 6, kind_water, role_water, 4, &sample_sprite_pond},
    {"hanging stalactites", 5000, 8, 10, 1, kind_stalactite, role_stone, -1, nullptr},
    {"cave moss", 5001, 12, 3, 5, kind_front_grass, role_grass, -1, &sample_sprite_tall_grass},
    {"roots", 5002, 4, 16, 1, kind_vines, role_leaf, -1, &sample_sprite_hanging_vines},
    {"front pillar", 5003, 3, 20, 1, kind_pillar, role_stone, 3, &sample_sprite_stone_pillar},
    {"caged quorvel", sample_cage_id, 4, 10, 2, kind_cage, role_steel, -1,
     &sample_sprite_caged_quorvel},
    {"quorvel egg", sample_egg_id, 2, 6, 5, kind_egg, role_light, -1, &sample_sprite_quorvel_egg},
    {"spider", sample_spider_id, 4, 8, 5, kind_spider, role_stone, -1, &sample_sprite_spider},
    {"firefly", sample_bee_id, 3, 6, 5, kind_bee, role_gold, -1, &sample_sprite_bee},
    {"cave spider", sample_cave_spider_id, 4, 8, 5, kind_spider, role_stone, 20,
     &sample_sprite_spider},
};

// ---- Cutting pictures into blocks -----------------------------------------

// Blocks of one type, each stored once, numbered in order of first use.
struct block_table_struct {
    // Points into the style being built and is not owned; the table lives no longer than one
    // build_definitions call.
    std::vector<sample_block> *blocks;
    // Finds the number of a block by its contents, in step with the list above: each block in the
    // list has one entry here.
    std::map<sample_block, Uint16> index;
};

static Uint16 block_number(block_table_struct *table, const sample_block &block) {
    // Returns the existing number for a block seen before, or appends the block and gives it the
    // next one.
    std::map<sample_block, Uint16>::const_iterator found = table->index.find(block);
    if (found != table->index.end()) {
        return found->second;
    }
    // Taken before the append, so it is the position the block is about to get. It must not
    // coincide with style_empty_cell, which marks a cell without a block.
    Uint16 number = static_cast<Uint16>(table->blocks->size());
    table->blocks->push_back(block);
    table->index[block] = number;
    return number;
}

// The block under cell (cx, cy); false when none of its pixels is drawn.
// Blocks are opaque, so undrawn pixels of a partly drawn cell take index 0,
// the colour of the level view's background.
static bool cut_cell(const sample_image_struct &image, int cx, int cy, sample_block *block) {
    // One drawn pixel is enough to make the cell count. A cell painted wholly in index 0 is
    // therefore drawn, though its bytes equal those of an untouched one.
    bool drawn = false;
    for (int by = 0; by < block_height; ++by) {
        for (int bx = 0; bx < block_width; ++bx) {
            // Cell (1, 2) covers columns 8 to 15 and rows 4 and 5, stored row by row in the block.
            int pixel = canvas_get(image, cx * block_width + bx, cy * block_height + by);
            drawn = drawn || pixel != sample_clear;
            (*block)[static_cast<size_t>(by * block_width + bx)] =
                static_cast<Uint8>(pixel == sample_clear ? 0 : pixel);
        }
    }
    return drawn;
}

// Frame 0 holds the whole first picture; every later frame holds only the
// cells in which its picture differs from frame 0, because the editor always
// draws a later frame over frame 0.
static void cut_frames(const std::vector<sample_image_struct> &pictures, int width, int height,
                       block_table_struct *table, std::vector<std::vector<Uint16>> *frames) {
    // Cells are numbered row by row. There must be at least one picture, of width by height cells.
    size_t cells = static_cast<size_t>(width * height);
    std::vector<Uint16> base(cells, style_empty_cell);
    // The contents of frame 0's cells are kept next to their numbers for the comparison with later
    // frames.
    std::vector<sample_block> base_blocks(cells);
    for (int cy = 0; cy < height; ++cy) {
        for (int cx = 0; cx < width; ++cx) {
            size_t cell = static_cast<size_t>(cy * width + cx);
            if (cut_cell(pictures[0], cx, cy, &base_blocks[cell])) {
                base[cell] = block_number(table, base_blocks[cell]);
            }
        }
    }
    frames->push_back(base);
    sample_block background;
    background.fill(0);
    for (size_t j = 1; j < pictures.size(); ++j) {
        // Cells start empty, which lets frame 0 show through wherever nothing is stored below. A
        // last frame equal to frame 0 thus becomes an overlay with no blocks at all.
        std::vector<Uint16> overlay(cells, style_empty_cell);
        for (int cy = 0; cy < height; ++cy) {
            for (int cx = 0; cx < width; ++cx) {
                size_t cell = static_cast<size_t>(cy * width + cx);
                sample_block block;
                bool drawn = cut_cell(pictures[j], cx, cy, &block);
                // The test for an empty base comes first because an undrawn cell of frame 0 is
                // held as zeros and would compare equal to a cell drawn in index 0.
                if (drawn && (base[cell] == style_empty_cell || block != base_blocks[cell])) {
                    overlay[cell] = block_number(table, block);
                } else if (!drawn && base[cell] != style_empty_cell) {
                    // An empty cell cannot hide frame 0: paint it background.
                    overlay[cell] = block_number(table, background);
                }
            }
        }
        frames->push_back(overlay);
    }
}

static void build_definitions(const catalogue_struct *catalogue, size_t entries, int style_number,
                              int type, sample_style_struct *style) {
    // One table serves the whole catalogue, so definitions of the same type share equal blocks,
    // while each type numbers its blocks from 0.
    block_table_struct table;
    table.blocks = &style->blocks[type];
    std::vector<sample_definition_struct> &definitions = style->definitions[type];
    for (size_t i = 0; i < entries; ++i) {
        const catalogue_struct &entry = catalogue[i];
        sample_definition_struct definition;
        definition.name = entry.name;
        definition.id = entry.id;
        definition.width = entry.width;
        definition.height = entry.height;
        // The editor carries these words unread; distinct values make a field
        // read from the wrong place show.
        definition.unknown[0] = static_cast<Uint16>(0x100 * (type + 1) + i);
        definition.unknown[1] = static_cast<Uint16>(entry.kind);
        definition.unknown[2] = static_cast<Uint16>(entry.frames * 10);
        // The high bit, the style and the row are packed together: row 2 of style 1 gives 0x8102.
        definition.unknown[3] = static_cast<Uint16>(0x8000 | (style_number << 8) | i);
        definition.shares = entry.shares;
        if (entry.shares >= 0) {
            // The reference stays valid because nothing is appended until the end of the loop
            // body, after the frames have been copied. The index must be below i, since later rows
            // do not exist yet.
            const sample_definition_struct &shared = definitions[static_cast<size_t>(entry.shares)];
            // A sharing entry has to match its source in size and frame count, and the source must
            // hold frames of its own, which rules out chains.
            assert(shared.width == entry.width && shared.height == entry.height &&
                   shared.frames.size() == entry.frames && shared.shares < 0);
            // Copies the block numbers alone; no picture is drawn and no block is added.
            definition.frames = shared.frames;
        } else {
            std::vector<sample_image_struct> pictures;
            assert(entry.sprite == nullptr || canvas_sprite_frames(*entry.sprite) == entry.frames);
            for (int phase = 0; phase < entry.frames; ++phase) {
                if (entry.sprite != nullptr) {
                    pictures.push_back(canvas_sprite_frame(*entry.sprite, phase));
                    assert(pictures.back().width == entry.width * block_width &&
                           pictures.back().height == entry.height * block_height);
                    continue;
                }
                // Each frame starts from a new canvas, so a drawer has to paint the whole picture
                // and not just what moved.
                sample_image_struct picture =
                    canvas_new(entry.width * block_width, entry.height * block_height);
                paint_struct paint;
                paint.image = &picture;
                paint.w = picture.width;
                paint.h = picture.height;
                paint.phase = phase;
                paint.frames = entry.frames;
                paint.role = entry.role;
                // Reseeded per frame with a number that leaves out the phase: row 11 of the
                // cavern's permanent list uses 1011 for all 5 frames. Seeds of the two types stay
                // apart while a catalogue has fewer than 100 rows.
                paint.grain =
                    random_seeded(static_cast<Uint32>(style_number * 1000 + type * 100 + i));
                draw_object(&paint, entry.kind);
                pictures.push_back(picture);
            }
            // Runs once all frames exist, because each later one is compared with the first.
            cut_frames(pictures, entry.width, entry.height, &table, &definition.frames);
        }
        definitions.push_back(definition);
    }
}

// ---- Animation sets ---------------------------------------------------------

static sample_animation_struct animation_new(int width, int height) {
    // Starts without frames; the caller must add pictures of exactly this size.
    sample_animation_struct animation;
    animation.width = static_cast<Uint16>(width);
    animation.height = static_cast<Uint16>(height);
    return animation;
}

// A trap whose jaws close, a spinning coin and a splash, in the style's colours.
static void build_animations(sample_style_struct *style) {
    sample_animation_struct trap = animation_new(24, 16);
    for (int f = 0; f < 6; ++f) {
        sample_image_struct image = canvas_new(24, 16);
        // The gap runs 6, 4, 2, 0, 2, 4, so the jaws close by frame 3 and are opening again when
        // the set starts over.
        int gap = f < 4 ? 6 - 2 * f : 2 * (f - 3);
        canvas_rect(&image, 0, 13, 24, 3, c(role_steel, 5));
        canvas_rect(&image, 0, 13, 24, 1, c(role_steel, 11));
        for (int side = 0; side < 2; ++side) {
            // Each jaw is three rows thick. Fully open they start at rows 0 and 10, the lower one
            // resting just above the base at row 13; closed they start at rows 3 and 7.
            int y0 = side == 0 ? 7 - gap / 2 - 4 : 7 + gap / 2;
            canvas_rect(&image, 2, y0, 20, 3, c(role_steel, 8 + side * 2));
            for (int t = 0; t < 5; ++t) {
                // Teeth sit on the facing sides of the jaws: rows 3 and 9 when open, and both at
                // row 6 when closed.
                int tooth_y = side == 0 ? y0 + 3 : y0 - 1;
                canvas_set(&image, 3 + 4 * t, tooth_y, c(role_light, 15));
                canvas_set(&image, 4 + 4 * t, tooth_y, c(role_light, 13));
            }
        }
        // Drawn last so that the post covers the middle of both jaws; it lengthens with the gap,
        // from 6 to 12 rows.
        canvas_rect(&image, 11, 7 - gap / 2 - 1, 2, gap + 6, c(role_steel, 4));
        trap.frames.push_back(image);
    }
    style->animations.push_back(trap);

    sample_animation_struct coin = animation_new(16, 16);
    // Half widths of the turning coin. The step after the last 5 would be 7 again, which is frame
    // 0, so the spin repeats without a jump.
    static const int radius[6] = {7, 5, 2, 1, 2, 5};
    for (int f = 0; f < 6; ++f) {
        sample_image_struct image = canvas_new(16, 16);
        canvas_ellipse(&image, 8, 8, radius[f], 7, c(role_gold, 7));
        // One pixel smaller all round to leave a darker rim, but not below 1, where the rim shows
        // at top and bottom only.
        canvas_ellipse(&image, 8, 8, radius[f] > 1 ? radius[f] - 1 : 1, 6, c(role_gold, 12));
        // The narrow views, with half widths 2 and 1, have no room for the bar and glint, leaving
        // them to frames 0, 1 and 5.
        if (radius[f] > 2) {
            canvas_rect(&image, 7, 4, 2, 8, c(role_gold, 9));
            // The glint is entry 255, white: a pixel byte of 0xFF inside a
            // literal run, which must not read as an end-of-plane code.
            canvas_set(&image, 8 - radius[f] / 2, 4, 255);
        }
        coin.frames.push_back(image);
    }
    style->animations.push_back(coin);

    sample_animation_struct splash = animation_new(16, 12);
    for (int f = 0; f < 4; ++f) {
        sample_image_struct image = canvas_new(16, 12);
        canvas_rect(&image, 0, 10, 16, 2, c(role_water, 8));
        for (int d = 0; d < 4; ++d) {
            // Three of the four drops spread by one more pixel per frame and the third stays at
            // column 9: frame 0 has columns 6, 7, 9 and 10, frame 3 has 0, 4, 9 and 13.
            int x = 8 + (d - 2) * (f + 1) + (d >= 2 ? 1 : 0);
            // Even drops are at rows 9, 6, 3 and 3: they rise three rows per frame, and the last
            // frame's extra 3 holds them level. Odd drops are two rows lower.
            int y = 9 - (f * 3) + (d % 2) * 2 + (f > 2 ? 3 : 0);
            canvas_rect(&image, x, y, 1, 2, c(role_water, 13));
            // Drops have a dark tip of index 0: literal pixels are opaque, 0 too.
            canvas_set(&image, x, y, 0);
        }
        splash.frames.push_back(image);
    }
    style->animations.push_back(splash);
}

// ---- The styles ---------------------------------------------------------------

static void build_style(int number, const char *name, const ramp_struct *ramps,
                        const catalogue_struct *perm, size_t perms, const catalogue_struct *temp,
                        size_t temps, std::vector<sample_style_struct> *styles) {
    sample_style_struct style;
    style.number = number;
    style.name = name;
    palette_from_ramps(ramps, style.palette);
    // Type 0 is the permanent list and type 1 the temporary one, the same numbering that the
    // levels' object lists use.
    build_definitions(perm, perms, number, 0, &style);
    build_definitions(temp, temps, number, 1, &style);
    build_animations(&style);
    // Stores a finished copy. This is safe to do here because the block tables pointing into the
    // local style are gone by now.
    styles->push_back(style);
}

void sample_style_build(std::vector<sample_style_struct> *styles) {
    // The numbers 0 and 1 are those the sample levels put in their header's style field. The row
    // counts come from sizeof, which works because the catalogues are still arrays here and not
    // pointers.
    build_style(0, "meadow", meadow_ramps, meadow_perm, sizeof meadow_perm / sizeof *meadow_perm,
                meadow_temp, sizeof meadow_temp / sizeof *meadow_temp, styles);
    build_style(1, "cavern", cavern_ramps, cavern_perm, sizeof cavern_perm / sizeof *cavern_perm,
                cavern_temp, sizeof cavern_temp / sizeof *cavern_temp, styles);
}
