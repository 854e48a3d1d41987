// The sample styles: colour ramps, a catalogue of objects per style, each
// drawn as pictures (one per frame) and cut into 8x2 blocks and frame cells.
#include "sample_style.h"

#include <cassert>
#include <cstdlib>
#include <map>

#include "sample_canvas.h"
#include "style.h"

static const int block_width = 8;
static const int block_height = 2;

int sample_style_colour(int role, int shade) {
    if (shade < 0) {
        shade = 0;
    }
    if (shade > 15) {
        shade = 15;
    }
    return 32 + 16 * role + shade;
}

static int c(int role, int shade) {
    return sample_style_colour(role, shade);
}

// A hash of three numbers, for grain that must not depend on drawing order.
static Uint32 mix(int a, int b, int k) {
    Uint32 h = static_cast<Uint32>(a) * 73856093u ^ static_cast<Uint32>(b) * 19349663u ^
               static_cast<Uint32>(k) * 83492791u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// ---- Palettes -------------------------------------------------------------

// A ramp runs from dark through mid (shade 8) to light (shade 15), 6-bit.
struct ramp_struct {
    Uint8 dark[3];
    Uint8 mid[3];
    Uint8 light[3];
};

static void palette_from_ramps(const ramp_struct *ramps, Uint8 (*palette)[3]) {
    for (int role = 0; role < role_count; ++role) {
        for (int shade = 0; shade < 16; ++shade) {
            for (int k = 0; k < 3; ++k) {
                int from = shade < 8 ? ramps[role].dark[k] : ramps[role].mid[k];
                int to = shade < 8 ? ramps[role].mid[k] : ramps[role].light[k];
                int step = shade < 8 ? shade : shade - 8;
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
    sample_image_struct *image;
    int w;
    int h;
    int phase;
    int frames;
    int role;
    random_struct grain;
};

// The step of a looping animation shown by frame phase: frames 1 to
// frames - 1 loop through the steps, and frame 0, drawn under all of them,
// holds the last step, so the last frame repeats it and changes nothing.
static int loop_step(const paint_struct &p) {
    int steps = p.frames - 1;
    if (steps < 1) {
        return 0;
    }
    return p.phase == 0 ? steps - 1 : p.phase - 1;
}

static void set(paint_struct *p, int x, int y, int colour) {
    canvas_set(p->image, x, y, colour);
}

static void rect(paint_struct *p, int x, int y, int w, int h, int colour) {
    canvas_rect(p->image, x, y, w, h, colour);
}

static void ellipse(paint_struct *p, int cx, int cy, int rx, int ry, int colour) {
    canvas_ellipse(p->image, cx, cy, rx, ry, colour);
}

static void line(paint_struct *p, int x0, int y0, int x1, int y1, int colour) {
    canvas_line(p->image, x0, y0, x1, y1, colour);
}

static int jitter(paint_struct *p, int spread) {
    return random_below(&p->grain, 2 * spread + 1) - spread;
}

// Grain of role around shade base over a rectangle.
static void texture(paint_struct *p, int x, int y, int w, int h, int role, int base, int spread) {
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            set(p, column, row, c(role, base + jitter(p, spread)));
        }
    }
}

// Moves some drawn pixels of role a shade or two up or down, for foliage.
static void speckle(paint_struct *p, int role, int one_in) {
    for (int &pixel : p->image->pixels) {
        int first = c(role, 0);
        if (pixel < first || pixel > c(role, 15)) {
            continue;
        }
        if (random_below(&p->grain, one_in) == 0) {
            pixel = c(role, pixel - first + (random_below(&p->grain, 2) ? 2 : -2));
        }
    }
}

static void pebbles(paint_struct *p, int y0, int count) {
    for (int i = 0; i < count; ++i) {
        int x = random_below(&p->grain, p->w);
        int y = y0 + random_below(&p->grain, p->h - y0 > 0 ? p->h - y0 : 1);
        set(p, x, y, c(role_stone, 10));
        set(p, x + 1, y, c(role_stone, 7));
    }
}

static void draw_earth(paint_struct *p) {
    texture(p, 0, 0, p->w, p->h, p->role, 7, 1);
    for (int i = 0; i < p->w * p->h / 40; ++i) {
        set(p, random_below(&p->grain, p->w), random_below(&p->grain, p->h), c(p->role, 3));
    }
    pebbles(p, 0, p->w * p->h / 48 + 1);
}

// A grass band whose upper edge follows top[x], earth below it.
static void draw_grassy(paint_struct *p, const std::vector<int> &top) {
    for (int x = 0; x < p->w; ++x) {
        int band = 4 + random_below(&p->grain, 3);
        for (int y = top[x]; y < p->h; ++y) {
            int depth = y - top[x];
            if (depth < band) {
                int shade = depth == 0 ? 12 : depth == 1 ? 10 : 8;
                set(p, x, y, c(role_grass, shade + jitter(p, 1) - (depth == band - 1 ? 3 : 0)));
            } else {
                set(p, x, y, c(role_earth, 7 + jitter(p, 1)));
            }
        }
        // Blades stand above the edge.
        if (random_below(&p->grain, 3) == 0) {
            set(p, x, top[x] - 1, c(role_grass, 11));
            if (random_below(&p->grain, 2) == 0) {
                set(p, x, top[x] - 2, c(role_grass, 13));
            }
        }
    }
    for (int i = 0; i < p->w * p->h / 60 + 1; ++i) {
        int x = random_below(&p->grain, p->w);
        int y = top[x] + 7 + random_below(&p->grain, p->h);
        if (y < p->h) {
            set(p, x, y, c(role_stone, 10));
            set(p, x + 1, y, c(role_stone, 6));
        }
    }
}

static void draw_grass_ground(paint_struct *p) {
    draw_grassy(p, std::vector<int>(static_cast<size_t>(p->w), 2));
}

static void draw_hill(paint_struct *p) {
    std::vector<int> top(static_cast<size_t>(p->w));
    long long w = p->w;
    for (int x = 0; x < p->w; ++x) {
        long long d = 2 * x + 1 - w;
        top[static_cast<size_t>(x)] = 2 + static_cast<int>(p->h * 3 / 5 * d * d / (w * w));
    }
    draw_grassy(p, top);
}

// Courses of bricks 16x6 with a mortar line, every other course offset.
static void bricks(paint_struct *p, int role, int mortar) {
    for (int y = 0; y < p->h; ++y) {
        int course = y / 6;
        int ry = y % 6;
        int offset = (course % 2) * 8;
        for (int x = 0; x < p->w; ++x) {
            int bx = (x + offset) / 16;
            int rx = (x + offset) % 16;
            if (ry == 5 || rx == 15) {
                set(p, x, y, mortar);
                continue;
            }
            int shade = 6 + static_cast<int>(mix(course, bx, role) % 4);
            shade += (ry == 0 ? 2 : 0) + (rx == 0 ? 1 : 0) - (ry == 4 ? 2 : 0);
            shade += random_below(&p->grain, 4) == 0 ? 1 : 0;
            set(p, x, y, c(role, shade));
        }
    }
}

static void draw_bricks(paint_struct *p) {
    bricks(p, p->role, c(role_stone, 4));
}

static void draw_arch(paint_struct *p) {
    bricks(p, role_stone, c(role_stone, 2));
    ellipse(p, p->w / 2, p->h, p->w * 3 / 10 + 1, p->h * 2 / 3 + 1, c(role_stone, 3));
    ellipse(p, p->w / 2, p->h, p->w * 3 / 10, p->h * 2 / 3, sample_clear);
    rect(p, p->w / 2 - 3, 0, 6, 5, c(role_stone, 12));
}

static void draw_planks(paint_struct *p) {
    for (int y = 0; y < p->h; ++y) {
        int ry = y % 4;
        int offset = (y / 4 % 2) * 16;
        for (int x = 0; x < p->w; ++x) {
            int rx = (x + offset) % 32;
            int shade = ry == 0 ? 11 : ry == 3 ? 4 : 8 - (mix(x / 3, y, 2) % 3 == 0 ? 1 : 0);
            if (rx == 0) {
                shade = 3;
            }
            set(p, x, y, c(role_wood, shade));
            if ((rx == 2 || rx == 29) && (ry == 1 || ry == 2)) {
                set(p, x, y, c(role_stone, 12));
            }
        }
    }
}

static void draw_crate(paint_struct *p) {
    for (int y = 0; y < p->h; ++y) {
        for (int x = 0; x < p->w; ++x) {
            set(p, x, y, c(role_wood, (y % 4 == 0 ? 6 : 9) + jitter(p, 1)));
        }
    }
    for (int t = 0; t < 2; ++t) {
        line(p, 2 + t, 2, p->w - 3 + t - 1, p->h - 3, c(role_wood, 5));
        line(p, p->w - 3 - t, 2, 2 - t + 1, p->h - 3, c(role_wood, 11));
    }
    for (int x = 0; x < p->w; ++x) {
        for (int y = 0; y < p->h; ++y) {
            bool outer = x == 0 || y == 0 || x == p->w - 1 || y == p->h - 1;
            bool rim = x < 3 || y < 3 || x >= p->w - 3 || y >= p->h - 3;
            if (outer) {
                set(p, x, y, c(role_wood, 2));
            } else if (rim) {
                set(p, x, y, c(role_wood, y < 3 || x < 3 ? 10 : 5));
            }
        }
    }
    set(p, 1, 1, c(role_stone, 13));
    set(p, p->w - 2, 1, c(role_stone, 13));
    set(p, 1, p->h - 2, c(role_stone, 13));
    set(p, p->w - 2, p->h - 2, c(role_stone, 13));
}

static void trunk(paint_struct *p, int cx, int top, int width) {
    for (int y = top; y < p->h; ++y) {
        int flare = y >= p->h - 3 ? (3 - (p->h - 1 - y)) * 2 : 0;
        for (int x = cx - width / 2 - flare; x < cx + width / 2 + flare; ++x) {
            int rx = x - (cx - width / 2);
            int shade = 6 + (rx < width / 3 ? 2 : 0) - (rx > width * 2 / 3 ? 2 : 0);
            if (mix(x, y / 3, 7) % 5 == 0) {
                shade -= 2;
            }
            set(p, x, y, c(role_wood, shade));
        }
    }
}

static void draw_tree(paint_struct *p) {
    int w = p->w;
    int h = p->h;
    trunk(p, w / 2, h * 11 / 20, w / 8 > 4 ? w / 8 : 4);
    ellipse(p, w / 2, h * 7 / 20, w * 9 / 20, h * 7 / 20, c(role_leaf, 4));
    ellipse(p, w / 4, h * 9 / 20, w / 5, h / 5, c(role_leaf, 4));
    ellipse(p, w * 3 / 4, h * 9 / 20, w / 5, h / 5, c(role_leaf, 5));
    ellipse(p, w / 2 - w / 20, h * 6 / 20, w * 7 / 20, h * 5 / 20, c(role_leaf, 7));
    ellipse(p, w / 2 - w / 8, h * 4 / 20, w / 5, h / 8, c(role_leaf, 10));
    speckle(p, role_leaf, 4);
    if (p->phase == 1) {
        // Ripe fruit, in twentieths of the picture.
        static const int fruit[8][2] = {{6, 6},  {11, 4},  {14, 9}, {8, 11},
                                        {4, 10}, {12, 12}, {10, 7}, {16, 7}};
        for (const int *f : fruit) {
            int x = f[0] * w / 20;
            int y = f[1] * h / 20;
            rect(p, x, y, 3, 2, c(role_brick, 10));
            set(p, x, y, c(role_brick, 14));
        }
    }
}

static void draw_pine(paint_struct *p) {
    int cx = p->w / 2;
    int foot = p->h - 6;
    trunk(p, cx, foot - 1, 6);
    for (int tier = 0; tier < 4; ++tier) {
        int top = tier * foot / 5;
        int bottom = tier == 3 ? foot : top + foot * 2 / 5;
        int half = p->w / 2 * (tier + 2) / 5;
        for (int y = top; y <= bottom; ++y) {
            int hw = 1 + (half - 1) * (y - top) / (bottom - top);
            for (int x = cx - hw; x <= cx + hw; ++x) {
                int shade = 5 + (x < cx ? 2 : -1) + (y == bottom ? -2 : 0) + jitter(p, 1);
                set(p, x, y, c(p->role, shade));
            }
        }
    }
    speckle(p, p->role, 6);
}

static void draw_bush(paint_struct *p) {
    int w = p->w;
    int h = p->h;
    ellipse(p, w / 2, h * 6 / 10, w / 2 - 1, h * 4 / 10, c(role_leaf, 5));
    ellipse(p, w / 3, h / 2, w / 4, h * 4 / 10, c(role_leaf, 7));
    ellipse(p, w * 2 / 3, h * 4 / 10, w / 4, h / 3, c(role_leaf, 8));
    speckle(p, role_leaf, 4);
    if (p->phase == 1) {
        random_struct blossom = random_seeded(static_cast<Uint32>(w * 31 + h));
        for (int i = 0; i < w * h / 24; ++i) {
            int x = 2 + random_below(&blossom, w - 4);
            int y = 2 + random_below(&blossom, h - 3);
            if (canvas_get(*p->image, x, y) != sample_clear) {
                set(p, x, y, c(role_flower, 13));
                set(p, x + 1, y, c(role_flower, 9));
            }
        }
    }
}

static void draw_flower(paint_struct *p) {
    // Frames 1 to 6 sway the head left, back and right; frame 0 stands straight.
    static const int sway[6] = {-1, -2, -1, 1, 2, 1};
    int lean = p->phase == 0 ? 0 : sway[(p->phase - 1) % 6];
    int cx = p->w / 2;
    line(p, cx, p->h - 1, cx + lean, 4, c(role_grass, 6));
    set(p, cx - 1, p->h - 4, c(role_grass, 10));
    set(p, cx + 1, p->h - 6, c(role_grass, 9));
    ellipse(p, cx + lean, 3, 2, 2, c(role_flower, 10));
    set(p, cx + lean - 1, 2, c(role_flower, 14));
    set(p, cx + lean, 3, c(role_gold, 13));
}

static void draw_rock(paint_struct *p) {
    int w = p->w;
    int h = p->h;
    ellipse(p, w / 2, h / 2, w / 2, h / 2, c(role_stone, 4));
    ellipse(p, w / 2 - 1, h / 2 - 1, w / 2 - 2, h / 2 - 1, c(role_stone, 7));
    ellipse(p, w / 3, h / 3, w / 6, h / 5 > 0 ? h / 5 : 1, c(role_stone, 11));
    speckle(p, role_stone, 5);
}

static void draw_sand(paint_struct *p) {
    for (int x = 0; x < p->w; ++x) {
        int top = static_cast<int>(mix(x / 4, 0, 3) % 2);
        for (int y = top; y < p->h; ++y) {
            int shade = 8 + jitter(p, 1) + ((y + x / 6) % 4 == 0 ? 2 : 0);
            set(p, x, y, c(role_sand, shade));
        }
    }
    for (int i = 0; i < p->w * p->h / 50 + 1; ++i) {
        set(p, random_below(&p->grain, p->w), 2 + random_below(&p->grain, p->h - 2),
            c(role_light, 14));
    }
}

static void draw_hay(paint_struct *p) {
    for (int y = 0; y < p->h; ++y) {
        for (int x = 0; x < p->w; ++x) {
            bool corner = (x < 2 || x >= p->w - 2) && (y < 2 || y >= p->h - 2);
            if (corner && (x == 0 || x == p->w - 1)) {
                continue;
            }
            int shade = 7 + (static_cast<int>(mix(x, y, 5) % 4) == 0 ? 4 : 0) - (y == p->h - 1);
            set(p, x, y, c(role_gold, shade));
        }
    }
    for (int band : {p->w / 4, p->w * 3 / 4}) {
        rect(p, band, 0, 2, p->h, c(role_wood, 4));
    }
}

static void draw_mushroom(paint_struct *p) {
    int cx = p->w / 2;
    int glow = 0;
    if (p->frames > 1) {
        static const int pulse[4] = {1, 3, 4, 2};
        glow = pulse[loop_step(*p) % 4];
    }
    for (int y = p->h / 2; y < p->h; ++y) {
        set(p, cx - 2, y, c(role_light, 13));
        set(p, cx - 1, y, c(role_light, 12));
        set(p, cx, y, c(role_light, 11));
        set(p, cx + 1, y, c(role_light, 9));
    }
    for (int y = 0; y <= p->h / 2; ++y) {
        for (int x = 0; x < p->w; ++x) {
            long long dx = 2 * (x - cx) + 1;
            long long dy = 2 * (y - p->h / 2);
            long long rx = p->w - 1;
            long long ry = p->h - 2;
            if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry) {
                int shade = 7 + glow + (x < cx ? 1 : -1) + (y == 0 ? 2 : 0);
                set(p, x, y, c(p->role, shade));
            }
        }
    }
    set(p, cx - 3, p->h / 2 - 2, c(role_light, 15));
    set(p, cx + 2, p->h / 2 - 3, c(role_light, 15));
    set(p, cx, p->h / 2 - 4, c(role_light, 15));
}

static void draw_tuft(paint_struct *p) {
    for (int i = 0; i < p->w / 2; ++i) {
        int x = i * 2 + static_cast<int>(mix(i, 0, 9) % 2);
        int height = p->h / 2 + static_cast<int>(mix(i, 1, 9) % static_cast<Uint32>(p->h / 2 + 1));
        int lean = static_cast<int>(mix(i, 2, 9) % 3) - 1;
        line(p, x, p->h - 1, x + 2 * lean, p->h - height, c(role_grass, 7 + (i % 4)));
        set(p, x + 2 * lean, p->h - height, c(role_grass, 13));
    }
}

static void glass(paint_struct *p, int x, int y, int w, int h, bool lit) {
    rect(p, x, y, w, h, c(role_wood, 4));
    for (int row = y + 1; row < y + h - 1; ++row) {
        for (int column = x + 1; column < x + w - 1; ++column) {
            int shade;
            if (lit) {
                shade = row == y + 1 || column == x + 1 ? 14 : 12;
                set(p, column, row, c(role_gold, shade));
            } else {
                shade = row == y + 1 && column < x + w / 2 ? 7 : 3;
                set(p, column, row, c(role_steel, shade));
            }
        }
    }
    rect(p, x + w / 2, y, 1, h, c(role_wood, 4));
    rect(p, x, y + h / 2, w, 1, c(role_wood, 4));
}

static void draw_house(paint_struct *p) {
    int w = p->w;
    int h = p->h;
    texture(p, 0, 0, w, h, role_light, 11, 1);
    for (int x : {0, w - 3, w / 2 - 1}) {
        rect(p, x, 0, 3, h, c(role_wood, 4));
    }
    for (int y : {0, h / 2 - 1, h - 3}) {
        rect(p, 0, y, w, 3, c(role_wood, 4));
    }
    line(p, 3, h / 2 - 2, w / 2 - 2, 3, c(role_wood, 5));
    bool lit = p->phase == 1;
    glass(p, w / 8, h / 6, w / 4, h / 3, lit);
    glass(p, w / 8, h * 2 / 3 - 2, w / 4, h / 4, lit);
    int dx = w * 5 / 8;
    for (int y = h / 2 + 3; y < h - 3; ++y) {
        for (int x = dx; x < dx + w / 5; ++x) {
            set(p, x, y, c(role_wood, (x - dx) % 4 == 0 ? 5 : 8));
        }
    }
    set(p, dx + w / 5 - 3, h * 3 / 4, c(role_gold, 13));
}

static void draw_roof(paint_struct *p) {
    int w = p->w;
    int h = p->h;
    rect(p, w * 2 / 3, 0, 8, h / 2 + 2, c(role_brick, 6));
    rect(p, w * 2 / 3 - 1, 0, 10, 2, c(role_stone, 9));
    for (int y = 0; y < h; ++y) {
        int inset = (h - 1 - y) * (w / 2 - 6) / (h - 1);
        for (int x = inset; x < w - inset; ++x) {
            int shade = 7 + ((x + (y / 3) * 4) % 8 == 0 ? -3 : 0) + (y % 3 == 0 ? 2 : 0);
            if (x == inset || x == w - 1 - inset) {
                set(p, x, y, c(role_wood, 4));
            } else {
                set(p, x, y, c(role_brick, y == h - 1 ? 3 : shade));
            }
        }
    }
}

static void draw_hedge(paint_struct *p) {
    texture(p, 0, 3, p->w, p->h - 3, role_leaf, 5, 1);
    for (int x = 4; x < p->w; x += 8) {
        ellipse(p, x, 4, 5, 3, c(role_leaf, 7));
    }
    speckle(p, role_leaf, 4);
    rect(p, 0, p->h - 1, p->w, 1, c(role_leaf, 2));
}

static void draw_steel(paint_struct *p) {
    for (int py = 0; py < p->h; py += 8) {
        for (int px = 0; px < p->w; px += 32) {
            int pw = p->w - px < 32 ? p->w - px : 32;
            int ph = p->h - py < 8 ? p->h - py : 8;
            for (int y = py; y < py + ph; ++y) {
                for (int x = px; x < px + pw; ++x) {
                    int shade = 8 + (y - py < ph / 2 ? 1 : 0);
                    if (y == py || x == px) {
                        shade = 13;
                    }
                    if (y == py + ph - 1 || x == px + pw - 1) {
                        shade = 3;
                    }
                    set(p, x, y, c(p->role, shade));
                }
            }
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

static void draw_pillar(paint_struct *p) {
    static const int round[8] = {6, 8, 10, 11, 10, 9, 7, 5};
    int w = p->w;
    int shaft = w - 6;
    for (int y = 0; y < p->h; ++y) {
        bool cap = y < 4 || y >= p->h - 4;
        int from = cap ? 0 : 3;
        int to = cap ? w : w - 3;
        for (int x = from; x < to; ++x) {
            int shade;
            if (cap) {
                int ry = y < 4 ? y : p->h - 1 - y;
                shade = 11 - 2 * ry + (y >= 4 ? -2 : 0);
            } else {
                shade = round[(x - 3) * 8 / shaft] - ((x - 3) % 4 == 3 ? 1 : 0);
            }
            set(p, x, y, c(role_stone, shade));
        }
    }
    for (int i = 0; i < 3; ++i) {
        int x = 4 + random_below(&p->grain, shaft - 2);
        int y = 6 + random_below(&p->grain, p->h - 12);
        set(p, x, y, c(role_stone, 3));
        set(p, x + 1, y + 1, c(role_stone, 3));
    }
}

static void draw_water(paint_struct *p) {
    int steps = p->frames > 1 ? p->frames - 1 : 1;
    int period = 4 * steps;
    int shift = 4 * loop_step(*p);
    for (int x = 0; x < p->w; ++x) {
        int wave = (x + shift) % period;
        int surface = wave < period / 2 ? 0 : 1;
        for (int y = surface; y < p->h; ++y) {
            int shade = 9 - y * 5 / p->h;
            if (y == surface) {
                shade = wave < 3 ? 14 : 11;
            } else if ((x + y * 5 + shift) % 23 == 0) {
                shade = 13;
            }
            set(p, x, y, c(p->role, shade));
        }
    }
}

static void draw_waterfall(paint_struct *p) {
    int step = loop_step(*p);
    for (int x = 0; x < p->w; ++x) {
        int offset = static_cast<int>(mix(x, 0, 11) % 8);
        for (int y = 0; y < p->h - 4; ++y) {
            int shade = (y - 2 * step + offset + 64) % 8 < 3 ? 13 : 8 - (x % 4 == 0 ? 2 : 0);
            if (x == 0 || x == p->w - 1) {
                shade = 4;
            }
            set(p, x, y, c(p->role, shade));
        }
        for (int y = p->h - 4; y < p->h; ++y) {
            set(p, x, y, c(role_light, 12 + static_cast<int>(mix(x, y, step) % 4)));
        }
    }
}

static void draw_door(paint_struct *p) {
    int w = p->w;
    int h = p->h;
    bricks(p, role_stone, c(role_stone, 3));
    int cx = w / 2;
    int half = w * 3 / 10;
    ellipse(p, cx, h / 3, half, h / 4, c(role_wood, 7));
    rect(p, cx - half, h / 3, 2 * half, h, c(role_wood, 7));
    for (int y = 0; y < h; ++y) {
        for (int x = cx - half; x < cx + half; ++x) {
            if (canvas_get(*p->image, x, y) == c(role_wood, 7)) {
                int shade =
                    (x - cx + half) % 5 == 0 ? 4 : 7 + static_cast<int>(mix(x, y / 4, 13) % 2);
                set(p, x, y, c(role_wood, shade));
            }
        }
    }
    for (int y : {h / 2, h * 4 / 5}) {
        rect(p, cx - half, y, 2 * half, 2, c(role_steel, 5));
    }
    rect(p, cx - 1, h / 3 - h / 4 - 1, 3, 3, c(role_stone, 12));
    set(p, cx + half - 4, h * 2 / 3, c(role_gold, 13));
    // A little window in the door, lit in frame 1.
    int wx = cx - 4;
    int wy = h / 4;
    for (int y = wy; y < wy + 5; ++y) {
        for (int x = wx; x < wx + 8; ++x) {
            bool bar = x == wx || x == wx + 7 || y == wy || y == wy + 4 || x == wx + 4;
            int colour = bar             ? c(role_steel, 4)
                         : p->phase == 1 ? c(role_gold, y == wy + 1 ? 15 : 12)
                                         : c(role_stone, 1);
            set(p, x, y, colour);
        }
    }
}

static void draw_exit(paint_struct *p) {
    int w = p->w;
    int h = p->h;
    int step = loop_step(*p);
    for (int y = 16; y < h; ++y) {
        for (int x = 12; x < w - 12; ++x) {
            int glow = 5 - abs(2 * x - w) * 5 / (w - 24);
            set(p, x, y, c(role_gold, 2 + glow + (y > h - 4 ? 2 : 0)));
        }
    }
    for (int post : {6, w - 14}) {
        for (int y = 10; y < h; ++y) {
            for (int x = post; x < post + 8; ++x) {
                set(p, x, y, c(role_wood, x - post < 2 ? 10 : x - post > 5 ? 4 : 7));
            }
        }
    }
    rect(p, 2, 10, w - 4, 6, c(role_wood, 8));
    rect(p, 2, 10, w - 4, 1, c(role_wood, 12));
    rect(p, 2, 15, w - 4, 1, c(role_wood, 3));
    rect(p, 8, 0, 2, 10, c(role_steel, 11));
    static const int wave[4] = {0, 1, 2, 1};
    for (int x = 10; x < 28; ++x) {
        int dy = wave[((x - 10) / 4 + step) % 4];
        for (int y = 1 + dy; y < 8 + dy; ++y) {
            set(p, x, y, c(role_flower, y == 1 + dy ? 13 : (x / 4 + step) % 2 ? 9 : 11));
        }
    }
}

static void draw_torch(paint_struct *p) {
    int step = loop_step(*p);
    rect(p, 3, 8, 2, p->h - 8, c(role_wood, 7));
    rect(p, 3, 8, 1, p->h - 8, c(role_wood, 10));
    rect(p, 1, 10, 6, 2, c(role_steel, 6));
    static const int tip[5] = {1, 0, 2, 1, 0};
    int top = tip[step % 5];
    int cx = 4 - (step % 2);
    for (int y = top; y < 9; ++y) {
        int hw = 1 + (y - top) / 2;
        if (hw > 3) {
            hw = 3;
        }
        for (int x = cx - hw; x < cx + hw; ++x) {
            bool core = abs(2 * x + 1 - 2 * cx) < 2 * hw - 2 && y > top + 1;
            set(p, x, y, core ? c(role_gold, 14) : c(role_fire, 9 + (y + step) % 3));
        }
    }
}

static void draw_well(paint_struct *p) {
    int w = p->w;
    int h = p->h;
    bricks(p, role_stone, c(role_stone, 3));
    rect(p, 0, 0, w, h / 2, sample_clear);
    rect(p, 0, h / 2, w, 2, c(role_stone, 12));
    for (int post : {6, w - 9}) {
        rect(p, post, 4, 3, h / 2 - 4, c(role_wood, 6));
    }
    rect(p, 8, 6, w - 16, 1, c(role_wood, 9));
    for (int y = 0; y < 5; ++y) {
        int inset = (4 - y) * 4;
        rect(p, 2 + inset, y, w - 4 - 2 * inset, 1, c(role_brick, 6 + y));
    }
    rect(p, w / 2, 7, 1, h / 2 - 10, c(role_sand, 10));
    rect(p, w / 2 - 3, h / 2 - 4, 7, 3, c(role_wood, 5));
    rect(p, w / 2 - 3, h / 2 - 3, 7, 1, c(role_steel, 8));
}

static void draw_sign(paint_struct *p) {
    int w = p->w;
    rect(p, w / 2 - 2, 8, 4, p->h - 8, c(role_wood, 6));
    rect(p, 1, 1, w - 2, 10, c(role_wood, 4));
    rect(p, 2, 2, w - 4, 8, c(role_wood, 10));
    for (int t = 0; t < 2; ++t) {
        line(p, 6, 5 + t, w - 9, 5 + t, c(role_wood, 2));
        line(p, w - 9, 5 + t, w - 13, 2 + t * 5, c(role_wood, 2));
    }
}

static void draw_lamp(paint_struct *p) {
    int w = p->w;
    rect(p, w / 2 - 1, 8, 2, p->h - 8, c(role_steel, 6));
    rect(p, w / 2 - 1, 8, 1, p->h - 8, c(role_steel, 10));
    rect(p, 4, p->h - 3, w - 8, 3, c(role_steel, 4));
    rect(p, 3, 1, w - 6, 8, c(role_steel, 3));
    rect(p, 5, 0, w - 10, 1, c(role_steel, 7));
    for (int y = 3; y < 7; ++y) {
        for (int x = 5; x < w - 5; ++x) {
            int colour =
                p->phase == 1 ? c(role_gold, y == 4 || y == 5 ? 15 : 12) : c(role_steel, 2);
            set(p, x, y, colour);
        }
    }
}

static void draw_cobble(paint_struct *p) {
    rect(p, 0, 0, p->w, p->h, c(role_stone, 2));
    for (int row = 0; row * 4 < p->h; ++row) {
        for (int i = -1; i * 8 < p->w + 8; ++i) {
            int cx = i * 8 + (row % 2) * 4 + static_cast<int>(mix(row, i, 17) % 2);
            int shade = 7 + static_cast<int>(mix(row, i, 19) % 3);
            ellipse(p, cx, row * 4 + 2, 3, 2, c(role_stone, shade));
            set(p, cx - 1, row * 4 + 1, c(role_stone, 11));
        }
    }
}

static void draw_fountain(paint_struct *p) {
    int w = p->w;
    int h = p->h;
    int step = loop_step(*p);
    int rim = h * 2 / 3;
    rect(p, 2, rim, w - 4, h - rim, c(role_stone, 7));
    rect(p, 2, rim, w - 4, 2, c(role_stone, 11));
    rect(p, 2, h - 1, w - 4, 1, c(role_stone, 4));
    for (int x = 6; x < w - 6; ++x) {
        set(p, x, rim - 1, c(role_water, (x + step * 3) % 6 < 2 ? 13 : 10));
    }
    rect(p, w / 2 - 4, h / 3, 8, rim - h / 3, c(role_stone, 9));
    rect(p, w / 2 - 6, h / 3, 12, 2, c(role_stone, 12));
    rect(p, w / 2 - 1, 1, 2, h / 3 - 1, c(role_water, 13));
    for (int d = 0; d < 5; ++d) {
        int k = (d * 5 + step * 2) % 20 + 1;
        int y = 1 + k * k / 28;
        set(p, w / 2 - 1 - k, y, c(role_water, 14));
        set(p, w / 2 + k, y, c(role_water, 14));
    }
}

static void draw_fence(paint_struct *p) {
    rect(p, 0, 3, p->w, 2, c(role_wood, 7));
    rect(p, 0, 7, p->w, 2, c(role_wood, 6));
    for (int x = 1; x < p->w; x += 8) {
        rect(p, x, 1, 5, p->h - 1, c(role_wood, 10));
        rect(p, x, 1, 1, p->h - 1, c(role_wood, 12));
        rect(p, x + 4, 1, 1, p->h - 1, c(role_wood, 6));
        set(p, x + 2, 0, c(role_wood, 11));
    }
}

static void draw_front_grass(paint_struct *p) {
    int step = loop_step(*p);
    static const int sway[4] = {-1, 0, 1, 0};
    for (int i = 0; i * 3 < p->w; ++i) {
        int x = i * 3 + static_cast<int>(mix(i, 0, 23) % 3);
        int height = 3 + static_cast<int>(mix(i, 1, 23) % 4);
        int lean = sway[(step + i / 3) % 4];
        line(p, x, p->h - 1, x + lean, p->h - height,
             c(role_grass, 6 + static_cast<int>(mix(i, 2, 23) % 5)));
        set(p, x + lean, p->h - height, c(role_grass, 12));
    }
}

static void draw_vines(paint_struct *p) {
    rect(p, 0, 0, p->w, 2, c(role_wood, 6));
    rect(p, 0, 0, p->w, 1, c(role_wood, 9));
    for (int v = 0; v < 5; ++v) {
        int x = 3 + v * 7 + static_cast<int>(mix(v, 0, 29) % 3);
        int length = p->h / 2 + static_cast<int>(mix(v, 1, 29) % static_cast<Uint32>(p->h / 2));
        for (int y = 2; y < length; ++y) {
            int wx = x + (y / 3) % 2;
            set(p, wx, y, c(role_leaf, 6));
            if (y % 4 == 0) {
                int side = (y / 4) % 2 ? 1 : -2;
                rect(p, wx + side, y, 2, 2, c(role_leaf, 9));
            }
        }
    }
}

static void draw_cage(paint_struct *p) {
    int w = p->w;
    int h = p->h;
    if (p->phase == 1) {
        ellipse(p, w / 2, h * 3 / 5, w / 6, h / 5, c(role_gold, 10));
        set(p, w / 2 - 2, h / 2, c(role_light, 15));
        set(p, w / 2 + 1, h / 2, c(role_light, 15));
        set(p, w / 2 - 2, h / 2 + 1, c(role_stone, 1));
        set(p, w / 2 + 1, h / 2 + 1, c(role_stone, 1));
    }
    for (int x = 1; x < w - 1; x += 5) {
        rect(p, x, 2, 1, h - 4, c(role_steel, 11));
        rect(p, x + 1, 2, 1, h - 4, c(role_steel, 5));
    }
    rect(p, 0, 0, w, 3, c(role_steel, 9));
    rect(p, 0, 0, w, 1, c(role_steel, 13));
    rect(p, 0, h - 3, w, 3, c(role_steel, 7));
}

static void draw_egg(paint_struct *p) {
    static const int wobble[4] = {0, 1, 0, -1};
    int cx = p->w / 2 + wobble[loop_step(*p) % 4];
    ellipse(p, cx, p->h / 2, p->w / 2 - 3, p->h / 2, c(role_light, 12));
    for (int y = 0; y < p->h; ++y) {
        for (int x = cx + 2; x < p->w; ++x) {
            if (canvas_get(*p->image, x, y) != sample_clear) {
                set(p, x, y, c(role_light, 9));
            }
        }
    }
    set(p, cx - 2, 3, c(role_flower, 9));
    set(p, cx + 1, 6, c(role_flower, 9));
    set(p, cx - 1, 8, c(role_flower, 8));
    set(p, cx - 2, 2, c(role_light, 15));
}

static void draw_spider(paint_struct *p) {
    static const int bob[4] = {0, 1, 2, 1};
    int step = loop_step(*p);
    int dy = bob[step % 4];
    int cx = p->w / 2;
    rect(p, cx, 0, 1, 5 + dy, c(role_light, 13));
    for (int side : {-1, 1}) {
        for (int k = 0; k < 4; ++k) {
            int lift = (step + k) % 2;
            int kx = cx + side * (5 + k * 2);
            int ky = 4 + dy + k * 2 - lift;
            int fx = cx + side * (8 + k * 2);
            int fy = 8 + dy + k * 2 - lift;
            line(p, cx, 7 + dy, kx, ky, c(role_stone, 4));
            line(p, kx, ky, fx, fy < p->h ? fy : p->h - 1, c(role_stone, 4));
        }
    }
    ellipse(p, cx, 8 + dy, 5, 3, c(role_stone, 2));
    ellipse(p, cx, 5 + dy, 3, 2, c(role_stone, 3));
    set(p, cx - 1, 5 + dy, c(role_fire, 13));
    set(p, cx + 1, 5 + dy, c(role_fire, 13));
}

static void draw_bee(paint_struct *p) {
    int step = loop_step(*p);
    bool up = step % 2 == 0;
    int dy = step == 1 ? 1 : 0;
    if (up) {
        ellipse(p, 10, 2 + dy, 3, 2, c(role_light, 14));
        ellipse(p, 14, 2 + dy, 3, 2, c(role_light, 12));
    }
    ellipse(p, 12, 7 + dy, 7, 3, c(role_gold, 11));
    for (int x : {9, 10, 13, 14}) {
        for (int y = 0; y < p->h; ++y) {
            if (canvas_get(*p->image, x, y) == c(role_gold, 11)) {
                set(p, x, y, c(role_stone, 1));
            }
        }
    }
    ellipse(p, 19, 6 + dy, 2, 2, c(role_stone, 2));
    set(p, 20, 5 + dy, c(role_light, 15));
    set(p, 4, 7 + dy, c(role_stone, 3));
    set(p, 3, 7 + dy, c(role_stone, 3));
    if (!up) {
        ellipse(p, 11, 5 + dy, 4, 1, c(role_light, 14));
    }
}

static void draw_crystal(paint_struct *p) {
    // Prisms as x, width and height in 48ths of the width and 20ths of the height.
    static const int prisms[5][3] = {
        {2, 8, 12}, {10, 10, 18}, {21, 8, 14}, {29, 10, 20}, {40, 8, 10}};
    int step = loop_step(*p);
    for (int i = 0; i < 5; ++i) {
        int x0 = prisms[i][0] * p->w / 48;
        int pw = prisms[i][1] * p->w / 48;
        int top = p->h - prisms[i][2] * p->h / 20;
        int point = pw / 2;
        for (int y = top; y < p->h; ++y) {
            int hw = y - top < point ? (y - top) + 1 : point;
            int cx = x0 + pw / 2;
            for (int x = cx - hw; x < cx + hw; ++x) {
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
    static const int cones[3][3] = {{25, 40, 100}, {62, 30, 70}, {85, 20, 85}};
    for (const int *cone : cones) {
        int cx = cone[0] * p->w / 100;
        int half = cone[1] * p->w / 200 + 1;
        int height = cone[2] * p->h / 100;
        for (int k = 0; k < height; ++k) {
            int y = hanging ? k : p->h - 1 - k;
            int hw = half - half * k / height;
            for (int x = cx - hw; x <= cx + hw; ++x) {
                int shade = 6 + ((k / 3) % 2) * 2 + (x < cx ? 2 : -1);
                set(p, x, y, c(role_stone, shade));
            }
        }
    }
}

static void draw_rails(paint_struct *p) {
    for (int x = 2; x < p->w; x += 12) {
        rect(p, x, 3, 8, 3, c(role_wood, 6));
        rect(p, x, 3, 8, 1, c(role_wood, 9));
    }
    rect(p, 0, 1, p->w, 1, c(role_steel, 12));
    rect(p, 0, 2, p->w, 1, c(role_steel, 7));
    for (int x = 4; x < p->w; x += 12) {
        rect(p, x, 3, 4, 1, c(role_steel, 5));
    }
}

static void draw_support(paint_struct *p) {
    int w = p->w;
    int h = p->h;
    for (int post : {4, w - 12}) {
        for (int y = 6; y < h; ++y) {
            for (int x = post; x < post + 8; ++x) {
                int shade = x - post < 2   ? 10
                            : x - post > 5 ? 4
                                           : 7 - static_cast<int>(mix(x, y / 5, 31) % 2);
                set(p, x, y, c(role_wood, shade));
            }
        }
    }
    for (int t = 0; t < 3; ++t) {
        line(p, 12, 20 + t, 24, 7 + t, c(role_wood, 8));
        line(p, w - 13, 20 + t, w - 25, 7 + t, c(role_wood, 8));
    }
    rect(p, 0, 0, w, 8, c(role_wood, 8));
    rect(p, 0, 0, w, 1, c(role_wood, 11));
    rect(p, 0, 7, w, 1, c(role_wood, 4));
    for (int x : {7, w - 9}) {
        set(p, x, 3, c(role_steel, 12));
        set(p, x, 10, c(role_steel, 12));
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
            if ((x + y) % 17 == 5 || (x + y) % 17 == 6) {
                set(p, x, y, c(role_sand, 15));
            }
        }
    }
    int x = p->w / 3;
    for (int y = 1; y < p->h - 1; ++y) {
        x += random_below(&p->grain, 3) - 1;
        set(p, x, y, c(role_sand, 6));
    }
}

static void draw_bones(paint_struct *p) {
    line(p, 15, p->h - 1, p->w - 2, 1, c(role_light, 13));
    line(p, 15, 1, p->w - 2, p->h - 1, c(role_light, 12));
    for (int x : {15, p->w - 2}) {
        ellipse(p, x, 1, 1, 1, c(role_light, 14));
        ellipse(p, x, p->h - 1, 1, 1, c(role_light, 14));
    }
    ellipse(p, 8, 3, 5, 3, c(role_light, 12));
    rect(p, 5, 5, 7, 3, c(role_light, 10));
    rect(p, 5, 2, 2, 2, c(role_stone, 1));
    rect(p, 10, 2, 2, 2, c(role_stone, 1));
    rect(p, 6, 6, 1, 2, c(role_stone, 3));
    rect(p, 9, 6, 1, 2, c(role_stone, 3));
}

static void draw_object(paint_struct *p, int kind) {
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
    case kind_planks:
        draw_planks(p);
        break;
    case kind_crate:
        draw_crate(p);
        break;
    case kind_tree:
        draw_tree(p);
        break;
    case kind_pine:
        draw_pine(p);
        break;
    case kind_bush:
        draw_bush(p);
        break;
    case kind_flower:
        draw_flower(p);
        break;
    case kind_rock:
        draw_rock(p);
        break;
    case kind_sand:
        draw_sand(p);
        break;
    case kind_hay:
        draw_hay(p);
        break;
    case kind_mushroom:
        draw_mushroom(p);
        break;
    case kind_tuft:
        draw_tuft(p);
        break;
    case kind_house:
        draw_house(p);
        break;
    case kind_roof:
        draw_roof(p);
        break;
    case kind_hedge:
        draw_hedge(p);
        break;
    case kind_arch:
        draw_arch(p);
        break;
    case kind_steel:
        draw_steel(p);
        break;
    case kind_pillar:
        draw_pillar(p);
        break;
    case kind_water:
        draw_water(p);
        break;
    case kind_waterfall:
        draw_waterfall(p);
        break;
    case kind_door:
        draw_door(p);
        break;
    case kind_exit:
        draw_exit(p);
        break;
    case kind_torch:
        draw_torch(p);
        break;
    case kind_well:
        draw_well(p);
        break;
    case kind_sign:
        draw_sign(p);
        break;
    case kind_lamp:
        draw_lamp(p);
        break;
    case kind_cobble:
        draw_cobble(p);
        break;
    case kind_fountain:
        draw_fountain(p);
        break;
    case kind_fence:
        draw_fence(p);
        break;
    case kind_front_grass:
        draw_front_grass(p);
        break;
    case kind_vines:
        draw_vines(p);
        break;
    case kind_cage:
        draw_cage(p);
        break;
    case kind_egg:
        draw_egg(p);
        break;
    case kind_spider:
        draw_spider(p);
        break;
    case kind_bee:
        draw_bee(p);
        break;
    case kind_crystal:
        draw_crystal(p);
        break;
    case kind_stalagmite:
        draw_cones(p, false);
        break;
    case kind_stalactite:
        draw_cones(p, true);
        break;
    case kind_rails:
        draw_rails(p);
        break;
    case kind_support:
        draw_support(p);
        break;
    case kind_ice:
        draw_ice(p);
        break;
    case kind_bones:
        draw_bones(p);
        break;
    }
}

// ---- Catalogues -----------------------------------------------------------

// One definition to draw: its id, size in cells, frames, picture and main
// colour ramp; shares names the earlier entry whose frame table it reuses.
struct catalogue_struct {
    const char *name;
    Uint16 id;
    Uint8 width;
    Uint8 height;
    Uint8 frames;
    int kind;
    int role;
    int shares;
};

static const catalogue_struct meadow_temp[] = {
    {"earth crumb", 1, 1, 1, 1, kind_earth, role_earth, -1},
    {"earth", 2, 4, 8, 1, kind_earth, role_earth, -1},
    {"grass ground", 3, 8, 10, 1, kind_grass_ground, role_grass, -1},
    {"grassy hill", 4, 12, 20, 1, kind_hill, role_grass, -1},
    {"brick wall", 5, 6, 12, 1, kind_bricks, role_brick, -1},
    {"high brick wall", 6, 12, 18, 1, kind_bricks, role_brick, -1},
    {"brick", 7, 2, 3, 1, kind_bricks, role_brick, -1},
    {"plank", 8, 8, 2, 1, kind_planks, role_wood, -1},
    {"crate", 9, 4, 8, 1, kind_crate, role_wood, -1},
    {"apple tree", 10, 10, 20, 2, kind_tree, role_leaf, -1},
    {"flowering bush", 11, 4, 6, 2, kind_bush, role_leaf, -1},
    {"swaying flower", 12, 1, 6, 7, kind_flower, role_flower, -1},
    {"rock", 13, 3, 5, 1, kind_rock, role_stone, -1},
    {"sand", 14, 6, 6, 1, kind_sand, role_sand, -1},
    {"hay bale", 15, 4, 7, 1, kind_hay, role_gold, -1},
    {"toadstool", 16, 2, 6, 1, kind_mushroom, role_brick, -1},
    {"grass tuft", 17, 2, 3, 1, kind_tuft, role_grass, -1},
    {"pine tree", 18, 6, 24, 1, kind_pine, role_leaf, -1},
    {"timbered house", 19, 10, 19, 2, kind_house, role_light, -1},
    {"tiled roof", 20, 12, 8, 1, kind_roof, role_brick, -1},
    {"hedge", 21, 8, 6, 1, kind_hedge, role_leaf, -1},
    {"stone bridge", 22, 12, 12, 1, kind_arch, role_stone, -1},
    {"old brick wall", 23, 6, 12, 1, kind_bricks, role_brick, 4},
    {"earth strip", 24, 12, 4, 1, kind_earth, role_earth, -1},
};

static const catalogue_struct meadow_perm[] = {
    {"steel plate", 1, 4, 8, 1, kind_steel, role_steel, -1},
    {"steel beam", 2, 12, 4, 1, kind_steel, role_steel, -1},
    {"steel stud", 3, 1, 1, 1, kind_steel, role_steel, -1},
    {"stone pillar", 4, 3, 20, 1, kind_pillar, role_stone, -1},
    {"pond", 5, 12, 6, 6, kind_water, role_water, -1},
    {"waterfall", 6, 4, 20, 5, kind_waterfall, role_water, -1},
    {"entrance", 7, 6, 16, 2, kind_door, role_wood, -1},
    {"exit gate", 8, 8, 18, 5, kind_exit, role_wood, -1},
    {"torch", 9, 1, 8, 6, kind_torch, role_fire, -1},
    {"well", 10, 6, 12, 1, kind_well, role_stone, -1},
    {"signpost", 11, 4, 10, 1, kind_sign, role_wood, -1},
    {"street lamp", 12, 2, 19, 2, kind_lamp, role_steel, -1},
    {"cobbles", 13, 8, 4, 1, kind_cobble, role_stone, -1},
    {"fountain", 14, 8, 12, 5, kind_fountain, role_water, -1},
    {"deep pond", 15, 12, 6, 6, kind_water, role_water, 4},
    {"fence", 5000, 8, 5, 1, kind_fence, role_wood, -1},
    {"tall grass", 5001, 12, 3, 5, kind_front_grass, role_grass, -1},
    {"hanging vines", 5002, 4, 16, 1, kind_vines, role_leaf, -1},
    {"front column", 5003, 3, 20, 1, kind_pillar, role_stone, 3},
    {"caged quorvel", 10006, 4, 10, 2, kind_cage, role_steel, -1},
    {"quorvel egg", 10007, 2, 6, 5, kind_egg, role_light, -1},
    {"spider", 10008, 4, 8, 5, kind_spider, role_stone, -1},
    {"bee", 10009, 3, 6, 5, kind_bee, role_gold, -1},
    {"cave spider", 10010, 4, 8, 5, kind_spider, role_stone, 21},
};

static const catalogue_struct cavern_temp[] = {
    {"rock crumb", 1, 1, 1, 1, kind_earth, role_earth, -1},
    {"basalt", 2, 4, 8, 1, kind_earth, role_earth, -1},
    {"mossy ground", 3, 8, 10, 1, kind_grass_ground, role_grass, -1},
    {"mossy mound", 4, 12, 20, 1, kind_hill, role_grass, -1},
    {"granite wall", 5, 6, 12, 1, kind_bricks, role_brick, -1},
    {"high granite wall", 6, 12, 18, 1, kind_bricks, role_brick, -1},
    {"granite block", 7, 2, 3, 1, kind_bricks, role_brick, -1},
    {"timber plank", 8, 8, 2, 1, kind_planks, role_wood, -1},
    {"supply crate", 9, 4, 8, 1, kind_crate, role_wood, -1},
    {"crystal cluster", 10, 6, 10, 5, kind_crystal, role_leaf, -1},
    {"stalagmites", 11, 3, 12, 1, kind_stalagmite, role_stone, -1},
    {"stalactites", 12, 4, 14, 1, kind_stalactite, role_stone, -1},
    {"glowing mushroom", 13, 2, 6, 5, kind_mushroom, role_flower, -1},
    {"ice block", 14, 4, 8, 1, kind_ice, role_sand, -1},
    {"mine rails", 15, 12, 3, 1, kind_rails, role_steel, -1},
    {"timber support", 16, 10, 19, 1, kind_support, role_wood, -1},
    {"boulder", 17, 3, 5, 1, kind_rock, role_stone, -1},
    {"moss tuft", 18, 2, 3, 1, kind_tuft, role_grass, -1},
    {"bones", 19, 4, 4, 1, kind_bones, role_light, -1},
    {"crystal spire", 20, 6, 24, 1, kind_pine, role_leaf, -1},
    {"cracked granite", 21, 6, 12, 1, kind_bricks, role_brick, 4},
    {"basalt strip", 22, 12, 4, 1, kind_earth, role_earth, -1},
    {"crystal shrub", 23, 4, 6, 2, kind_bush, role_leaf, -1},
};

static const catalogue_struct cavern_perm[] = {
    {"iron plate", 1, 4, 8, 1, kind_steel, role_steel, -1},
    {"iron girder", 2, 12, 4, 1, kind_steel, role_steel, -1},
    {"iron rivet", 3, 1, 1, 1, kind_steel, role_steel, -1},
    {"granite pillar", 4, 3, 20, 1, kind_pillar, role_stone, -1},
    {"lava pool", 5, 12, 6, 6, kind_water, role_water, -1},
    {"lava fall", 6, 4, 20, 5, kind_waterfall, role_water, -1},
    {"mine entrance", 7, 6, 16, 2, kind_door, role_wood, -1},
    {"mine exit", 8, 8, 18, 5, kind_exit, role_wood, -1},
    {"blue torch", 9, 1, 8, 6, kind_torch, role_fire, -1},
    {"miner's lantern", 10, 2, 19, 2, kind_lamp, role_steel, -1},
    {"cave floor", 11, 8, 4, 1, kind_cobble, role_stone, -1},
    {"giant crystal", 12, 8, 20, 5, kind_crystal, role_leaf, -1},
    {"ice sheet", 13, 8, 4, 1, kind_ice, role_sand, -1},
    {"magma pool", 14, 12, 6, 6, kind_water, role_water, 4},
    {"hanging stalactites", 5000, 8, 10, 1, kind_stalactite, role_stone, -1},
    {"cave moss", 5001, 12, 3, 5, kind_front_grass, role_grass, -1},
    {"roots", 5002, 4, 16, 1, kind_vines, role_leaf, -1},
    {"front pillar", 5003, 3, 20, 1, kind_pillar, role_stone, 3},
    {"caged quorvel", 10006, 4, 10, 2, kind_cage, role_steel, -1},
    {"quorvel egg", 10007, 2, 6, 5, kind_egg, role_light, -1},
    {"spider", 10008, 4, 8, 5, kind_spider, role_stone, -1},
    {"firefly", 10009, 3, 6, 5, kind_bee, role_gold, -1},
    {"cave spider", 10010, 4, 8, 5, kind_spider, role_stone, 20},
};

// ---- Cutting pictures into blocks -----------------------------------------

// Blocks of one type, each stored once, numbered in order of first use.
struct block_table_struct {
    std::vector<sample_block> *blocks;
    std::map<sample_block, Uint16> index;
};

static Uint16 block_number(block_table_struct *table, const sample_block &block) {
    std::map<sample_block, Uint16>::const_iterator found = table->index.find(block);
    if (found != table->index.end()) {
        return found->second;
    }
    Uint16 number = static_cast<Uint16>(table->blocks->size());
    table->blocks->push_back(block);
    table->index[block] = number;
    return number;
}

// The block under cell (cx, cy); false when none of its pixels is drawn.
// Blocks are opaque, so undrawn pixels of a partly drawn cell take index 0,
// the colour of the level view's background.
static bool cut_cell(const sample_image_struct &image, int cx, int cy, sample_block *block) {
    bool drawn = false;
    for (int by = 0; by < block_height; ++by) {
        for (int bx = 0; bx < block_width; ++bx) {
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
    size_t cells = static_cast<size_t>(width * height);
    std::vector<Uint16> base(cells, style_empty_cell);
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
        std::vector<Uint16> overlay(cells, style_empty_cell);
        for (int cy = 0; cy < height; ++cy) {
            for (int cx = 0; cx < width; ++cx) {
                size_t cell = static_cast<size_t>(cy * width + cx);
                sample_block block;
                bool drawn = cut_cell(pictures[j], cx, cy, &block);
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
        definition.unknown[3] = static_cast<Uint16>(0x8000 | (style_number << 8) | i);
        definition.shares = entry.shares;
        if (entry.shares >= 0) {
            const sample_definition_struct &shared = definitions[static_cast<size_t>(entry.shares)];
            assert(shared.width == entry.width && shared.height == entry.height &&
                   shared.frames.size() == entry.frames && shared.shares < 0);
            definition.frames = shared.frames;
        } else {
            std::vector<sample_image_struct> pictures;
            for (int phase = 0; phase < entry.frames; ++phase) {
                sample_image_struct picture =
                    canvas_new(entry.width * block_width, entry.height * block_height);
                paint_struct paint;
                paint.image = &picture;
                paint.w = picture.width;
                paint.h = picture.height;
                paint.phase = phase;
                paint.frames = entry.frames;
                paint.role = entry.role;
                paint.grain =
                    random_seeded(static_cast<Uint32>(style_number * 1000 + type * 100 + i));
                draw_object(&paint, entry.kind);
                pictures.push_back(picture);
            }
            cut_frames(pictures, entry.width, entry.height, &table, &definition.frames);
        }
        definitions.push_back(definition);
    }
}

// ---- Animation sets ---------------------------------------------------------

static sample_animation_struct animation_new(int width, int height) {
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
        int gap = f < 4 ? 6 - 2 * f : 2 * (f - 3);
        canvas_rect(&image, 0, 13, 24, 3, c(role_steel, 5));
        canvas_rect(&image, 0, 13, 24, 1, c(role_steel, 11));
        for (int side = 0; side < 2; ++side) {
            int y0 = side == 0 ? 7 - gap / 2 - 4 : 7 + gap / 2;
            canvas_rect(&image, 2, y0, 20, 3, c(role_steel, 8 + side * 2));
            for (int t = 0; t < 5; ++t) {
                int tooth_y = side == 0 ? y0 + 3 : y0 - 1;
                canvas_set(&image, 3 + 4 * t, tooth_y, c(role_light, 15));
                canvas_set(&image, 4 + 4 * t, tooth_y, c(role_light, 13));
            }
        }
        canvas_rect(&image, 11, 7 - gap / 2 - 1, 2, gap + 6, c(role_steel, 4));
        trap.frames.push_back(image);
    }
    style->animations.push_back(trap);

    sample_animation_struct coin = animation_new(16, 16);
    static const int radius[6] = {7, 5, 2, 1, 2, 5};
    for (int f = 0; f < 6; ++f) {
        sample_image_struct image = canvas_new(16, 16);
        canvas_ellipse(&image, 8, 8, radius[f], 7, c(role_gold, 7));
        canvas_ellipse(&image, 8, 8, radius[f] > 1 ? radius[f] - 1 : 1, 6, c(role_gold, 12));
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
            int x = 8 + (d - 2) * (f + 1) + (d >= 2 ? 1 : 0);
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
    build_definitions(perm, perms, number, 0, &style);
    build_definitions(temp, temps, number, 1, &style);
    build_animations(&style);
    styles->push_back(style);
}

void sample_style_build(std::vector<sample_style_struct> *styles) {
    build_style(0, "meadow", meadow_ramps, meadow_perm, sizeof meadow_perm / sizeof *meadow_perm,
                meadow_temp, sizeof meadow_temp / sizeof *meadow_temp, styles);
    build_style(1, "cavern", cavern_ramps, cavern_perm, sizeof cavern_perm / sizeof *cavern_perm,
                cavern_temp, sizeof cavern_temp / sizeof *cavern_temp, styles);
}
