// The overview mode: the map's place and its reduced picture of the level,
// its drawing over the level view, and its keys and clicks.
#include "overview.h"

#include <cstring>

#include "editor.h"
#include "keys.h"
#include "level.h"
#include "panels.h"
#include "screen.h"
#include "style.h"
#include "zoom.h"

overview_struct overview;

// Rounded down, also for a negative a; b is positive.
static long long floor_div(long long a, long long b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

static long long ceil_div(long long a, long long b) {
    return -floor_div(-a, b);
}

static int at_least_one(int n) {
    return n < 1 ? 1 : n;
}

void overview_place(overview_struct *map, int level_width, int level_height, int space_w,
                    int space_h) {
    const long long lw = at_least_one(level_width);
    const long long lh = at_least_one(level_height);
    const long long most_w = at_least_one(space_w - 2 * overview_margin - 2);
    const long long most_h = at_least_one(space_h - 2 * overview_margin - 2);
    long long w = 0;
    long long h = 0;
    if (lw * most_h >= lh * most_w) {
        // Wider than the space: the width decides.
        w = lw < most_w ? lw : most_w;
        h = (2 * lh * w + lw) / (2 * lw);
    } else {
        h = lh < most_h ? lh : most_h;
        w = (2 * lw * h + lh) / (2 * lh);
    }
    w = w < 1 ? 1 : w;
    h = h < 1 ? 1 : h;
    map->level_width = static_cast<int>(lw);
    map->level_height = static_cast<int>(lh);
    map->area.w = static_cast<Uint16>(w);
    map->area.h = static_cast<Uint16>(h);
    map->area.x = static_cast<Sint16>((space_w - w) / 2);
    map->area.y = static_cast<Sint16>((space_h - h) / 2);
}

// The middle of the stretch of the level, of size level units, that map
// position i of n stands for.
static int stretch_middle(int i, int n, int level_size) {
    return static_cast<int>(((2LL * i + 1) * level_size) / (2LL * n));
}

int overview_level_x(const overview_struct *map, int column) {
    return stretch_middle(column, map->area.w, map->level_width);
}

int overview_level_y(const overview_struct *map, int row) {
    return stretch_middle(row, map->area.h, map->level_height);
}

// Map positions [*first, *end) whose stretches meet the level range
// [from, to), cut to the map's n positions; false when none is left.
static bool map_range(long long from, long long to, int n, int level_size, int *first, int *end) {
    long long a = floor_div(from * n, level_size);
    long long b = ceil_div(to * n, level_size);
    a = a < 0 ? 0 : a;
    b = b > n ? n : b;
    *first = static_cast<int>(a);
    *end = static_cast<int>(b);
    return a < b;
}

static int clamp(int v, int low, int high) {
    return v < low ? low : v > high ? high : v;
}

// One frame of definition d of list type, its box at (x, y), sampled into
// the map positions [c0, c1) x [r0, r1).
static void sample_frame(overview_struct *map, int type, const style_object_struct *d, int frame,
                         int x, int y, int c0, int c1, int r0, int r1) {
    const Uint16 *cells = d->frame[frame];
    const int box_w = static_cast<int>(style_box_width(d));
    const int box_h = static_cast<int>(style_box_height(d));
    const int map_w = map->area.w;
    const int blocks = style.blocks[type];
    const style_block *block = style.block[type];
    for (int r = r0; r < r1; r++) {
        int dy = clamp(overview_level_y(map, r) - y, 0, box_h - 1);
        const Uint16 *cell_row = cells + (dy / 2) * d->width;
        const int in_block = (dy % 2) * 8;
        Uint8 *out = map->pixels.data() + static_cast<size_t>(r) * map_w;
        for (int c = c0; c < c1; c++) {
            int dx = clamp(overview_level_x(map, c) - x, 0, box_w - 1);
            Uint16 v = cell_row[dx / 8];
            if (v == style_empty_cell || v >= blocks) {
                continue;
            }
            out[c] = block[v][in_block + dx % 8];
        }
    }
}

// The objects of list type whose id is at least id_min, in list order.
static void sample_pass(overview_struct *map, int type, int id_min) {
    for (int j = 0; j < level.objects[type]; j++) {
        level_object_struct *o = &level.object[type][j];
        if (static_cast<int>(o->id) < id_min) {
            continue;
        }
        int k = object_style_id(o, &style, type);
        if (k < 0) {
            continue;
        }
        const style_object_struct *d = &style.object[type][k];
        const style_box_struct box = style_box(d, o->x, o->y);
        int c0, c1, r0, r1;
        if (d->width == 0 || d->height == 0 || d->frame == nullptr ||
            !map_range(box.left, box.right, map->area.w, map->level_width, &c0, &c1) ||
            !map_range(box.top, box.bottom, map->area.h, map->level_height, &r0, &r1)) {
            continue;
        }
        int frames = d->frames < 2 ? d->frames : 2;
        for (int f = 0; f < frames; f++) {
            sample_frame(map, type, d, f, o->x, o->y, c0, c1, r0, r1);
        }
    }
}

void overview_build(overview_struct *map) {
    map->pixels.assign(static_cast<size_t>(map->area.w) * map->area.h, 0);
    for (const level_pass_struct &pass : level_passes) {
        sample_pass(map, pass.type, pass.id_min);
    }
}

// Fills the rectangle (x, y, w, h) of dest, clipped, with colour.
static void fill(SDL_Surface *dest, long long x, long long y, long long w, long long h,
                 Uint8 colour) {
    long long x0 = x < 0 ? 0 : x;
    long long y0 = y < 0 ? 0 : y;
    long long x1 = x + w < dest->w ? x + w : dest->w;
    long long y1 = y + h < dest->h ? y + h : dest->h;
    Uint8 *pixels = static_cast<Uint8 *>(dest->pixels);
    for (long long row = y0; row < y1; row++) {
        if (x0 < x1) {
            memset(pixels + row * dest->pitch + x0, colour, static_cast<size_t>(x1 - x0));
        }
    }
}

// The outline of the rectangle from (x, y) of w x h, one pixel wide.
static void outline(SDL_Surface *dest, long long x, long long y, long long w, long long h,
                    Uint8 colour) {
    if (w <= 0 || h <= 0) {
        return;
    }
    fill(dest, x, y, w, 1, colour);
    fill(dest, x, y + h - 1, w, 1, colour);
    fill(dest, x, y, 1, h, colour);
    fill(dest, x + w - 1, y, 1, h, colour);
}

void overview_draw_map(SDL_Surface *dest, const overview_struct *map, int view_x, int view_y,
                       int view_w, int view_h) {
    if (dest == nullptr || dest->pixels == nullptr) {
        return;
    }
    const long long x = map->area.x;
    const long long y = map->area.y;
    const long long w = map->area.w;
    const long long h = map->area.h;
    if (map->pixels.size() != static_cast<size_t>(w * h)) {
        return;
    }
    outline(dest, x - 1, y - 1, w + 2, h + 2, 255);
    Uint8 *pixels = static_cast<Uint8 *>(dest->pixels);
    for (long long row = 0; row < h; row++) {
        long long dest_row = y + row;
        if (dest_row < 0 || dest_row >= dest->h) {
            continue;
        }
        long long first = x < 0 ? -x : 0;
        long long last = x + w > dest->w ? dest->w - x : w;
        if (first < last) {
            memcpy(pixels + dest_row * dest->pitch + x + first,
                   map->pixels.data() + row * w + first, static_cast<size_t>(last - first));
        }
    }
    // The view's stretch of the level, in map positions, cut to the map.
    int c0, c1, r0, r1;
    if (view_w <= 0 || view_h <= 0 ||
        !map_range(view_x, static_cast<long long>(view_x) + view_w, map->area.w, map->level_width,
                   &c0, &c1) ||
        !map_range(view_y, static_cast<long long>(view_y) + view_h, map->area.h, map->level_height,
                   &r0, &r1)) {
        return;
    }
    outline(dest, x + c0, y + r0, c1 - c0, r1 - r0, 255);
    outline(dest, x + c0 + 1, y + r0 + 1, c1 - c0 - 2, r1 - r0 - 2, 0);
}

bool overview_level_point(const overview_struct *map, int x, int y, int *level_x, int *level_y) {
    int column = x - map->area.x;
    int row = y - map->area.y;
    if (column < 0 || row < 0 || column >= map->area.w || row >= map->area.h) {
        return false;
    }
    *level_x = overview_level_x(map, column);
    *level_y = overview_level_y(map, row);
    return true;
}

void overview_open(void) {
    overview_place(&overview, level.width, level.height, surface_width,
                   surface_height - panels.object_panel.h);
    overview_build(&overview);
}

void overview_close(void) {
    // The map stays; the next opening draws it again for the level as it is then.
}

bool overview_scrolls(void) {
    return false;
}

void overview_draw(const frame_state_struct *frame, damage_struct *damage) {
    // The map lies over the level view, which the front end drew around it.
    (void)frame;
    overview_draw_map(display_surface, &overview, editor.level_x, editor.level_y,
                      zoom.factor * surface_width, zoom.factor * surface_height);
    damage_whole(damage);
}

int overview_event(const SDL_Event *ev) {
    switch (ev->type) {
    case SDL_KEYDOWN: {
        const int command =
            keys_lookup(editor_mode_overview, ev->key.keysym.sym, ev->key.keysym.mod);
        switch (command) {
        case keys_command_overview_close:
            return mode_leave;
        case keys_command_overview_help:
            return editor_mode_help;
        default:
            return keys_unhandled(command);
        }
    }
    case SDL_MOUSEBUTTONDOWN: {
        int x = 0;
        int y = 0;
        if ((ev->button.button == SDL_BUTTON_LEFT || ev->button.button == SDL_BUTTON_RIGHT) &&
            overview_level_point(&overview, ev->button.x, ev->button.y, &x, &y)) {
            editor_centre_view(x, y);
            editor.selection_draggable = false;
            return mode_leave;
        }
        break;
    }
    default:
        break;
    }
    return mode_stay;
}
