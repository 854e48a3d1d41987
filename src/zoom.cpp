// The zoom factor of the level view, the view <-> level mapping at a factor,
// and the point-sampled drawing of the level view and its aids at 1/k.
#include "zoom.h"

#include <cstring>

#include "blit.h"
#include "level.h"
#include "spatial.h"
#include "style.h"
#include "view_aids.h"

zoom_struct zoom = {1};

void zoom_reset(void) {
    zoom.factor = zoom_min_factor;
}

bool zoom_valid_factor(int factor) {
    return factor == 1 || factor == 2 || factor == 4 || factor == 8;
}

int zoom_out_factor(int factor) {
    return factor * 2 > zoom_max_factor ? zoom_max_factor : factor * 2;
}

int zoom_in_factor(int factor) {
    return factor / 2 < zoom_min_factor ? zoom_min_factor : factor / 2;
}

long long zoom_origin_about(int origin, int anchor, int old_factor, int new_factor) {
    return static_cast<long long>(origin) +
           static_cast<long long>(anchor) * (old_factor - new_factor);
}

long long zoom_floor_div(long long a, long long b) {
    long long q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

long long zoom_ceil_div(long long a, long long b) {
    long long q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

long long zoom_pixel_of(long long offset, int factor) {
    return zoom_floor_div(offset, factor);
}

void zoom_span(long long start, long long end, int factor, long long *first, long long *end_pixel) {
    *first = zoom_ceil_div(start, factor);
    *end_pixel = zoom_ceil_div(end, factor);
    if (*end_pixel <= *first && end > start) {
        *first = zoom_floor_div(start, factor);
        *end_pixel = *first + 1;
    }
}

// The objects of list type whose box of at most box_w x box_h may reach
// the level rectangle [x, x + w) x [y, y + h), in list order.
static void find_near(int type, long long x, long long y, long long w, long long h, int box_w,
                      int box_h, std::vector<int> *found) {
    found->clear();
    if (box_w <= 0 || box_h <= 0) {
        return;
    }
    spatial_find(&spatial[type], level.objects[type], level.object[type], x - box_w + 1,
                 y - box_h + 1, x + w, y + h, found);
}

// Which pixels of the view already show their front-most object. The view
// is drawn from the front back, each pixel by the first object that covers
// it: at 1/8 every pixel may lie under a hundred objects, and once the
// squares of 8 x 8 pixels under an object are settled it is passed over
// without a look at its cells.
struct cover_struct {
    int w;
    int h;
    int squares_across;
    // One byte a pixel, row by row: 1 once written.
    std::vector<Uint8> settled;
    // Pixels not yet settled in each square of square_side, row by row; and
    // in the whole view.
    std::vector<Uint8> open;
    long long open_total;
};

static const int square_shift = 3;

static void cover_start(cover_struct *cover, int w, int h) {
    cover->w = w;
    cover->h = h;
    const int side = 1 << square_shift;
    cover->squares_across = (w + side - 1) >> square_shift;
    const int squares_down = (h + side - 1) >> square_shift;
    cover->settled.assign(static_cast<size_t>(w) * h, 0);
    cover->open.assign(static_cast<size_t>(cover->squares_across) * squares_down, 0);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            cover->open[static_cast<size_t>(y >> square_shift) * cover->squares_across +
                        (x >> square_shift)]++;
        }
    }
    cover->open_total = static_cast<long long>(w) * h;
}

// The view pixels [x0, x1) x [y0, y1) whose sampled level points lie in a
// box of box_w x box_h at level offset (rx, ry) from the view origin, at the
// factor 1 << shift, cut to the view; false when there are none. Shifts, not
// divisions: a zoomed-out frame may visit a million objects of a pixel or
// two each.
static bool sampled_span(const cover_struct *cover, long long rx, long long ry, int shift,
                         long long box_w, long long box_h, long long *x0, long long *y0,
                         long long *x1, long long *y1) {
    const long long round_up = (1LL << shift) - 1;
    // ceil(a / k) as floor((a + k - 1) / k), the shift rounding down for
    // either sign.
    *x0 = (rx + round_up) >> shift;
    *x1 = (rx + box_w + round_up) >> shift;
    *y0 = (ry + round_up) >> shift;
    *y1 = (ry + box_h + round_up) >> shift;
    *x0 = *x0 < 0 ? 0 : *x0;
    *y0 = *y0 < 0 ? 0 : *y0;
    *x1 = *x1 > cover->w ? cover->w : *x1;
    *y1 = *y1 > cover->h ? cover->h : *y1;
    return *x0 < *x1 && *y0 < *y1;
}

// Whether any pixel of [x0, x1) x [y0, y1) is not yet settled, by squares.
static bool any_open(const cover_struct *cover, long long x0, long long y0, long long x1,
                     long long y1) {
    for (long long sy = y0 >> square_shift; sy <= (y1 - 1) >> square_shift; sy++) {
        const Uint8 *open = cover->open.data() + sy * cover->squares_across;
        for (long long sx = x0 >> square_shift; sx <= (x1 - 1) >> square_shift; sx++) {
            if (open[sx] != 0) {
                return true;
            }
        }
    }
    return false;
}

// Writes, in the view pixels [x0, x1) x [y0, y1) not yet settled, the
// samples of one frame's cells (width cells across) of a box whose top-left
// lies at level offset (rx, ry): a cell below limit names a block, any
// other draws nothing.
static void sample_cells(SDL_Surface *dest, cover_struct *cover, long long rx, long long ry,
                         int shift, const Uint16 *cells, int width, long long x0, long long y0,
                         long long x1, long long y1, const style_block *blocks, unsigned limit) {
    Uint8 *pixels = static_cast<Uint8 *>(dest->pixels);
    for (long long y = y0; y < y1; y++) {
        Uint8 *open = cover->open.data() + (y >> square_shift) * cover->squares_across;
        const long long ly = (y << shift) - ry;
        const Uint16 *row = cells + (ly >> 1) * width;
        const int in_block = static_cast<int>(ly & 1) * 8;
        Uint8 *out = pixels + y * dest->pitch;
        Uint8 *settled = cover->settled.data() + y * cover->w;
        for (long long x = x0; x < x1; x++) {
            if (settled[x] != 0) {
                continue;
            }
            const long long lx = (x << shift) - rx;
            const unsigned v = row[lx >> 3];
            if (v < limit) {
                out[x] = blocks[v][in_block + (lx & 7)];
                settled[x] = 1;
                open[x >> square_shift]--;
                cover->open_total--;
            }
        }
    }
}

// The listed objects of list type whose id is at least id_min, sampled
// into dest as a full-size view would show them, from the last one back,
// frame 1 before frame 0; stops once every pixel is settled.
static void sample_listed(SDL_Surface *dest, cover_struct *cover, int level_x, int level_y,
                          int shift, int type, int id_min, const std::vector<int> &listed) {
    const style_block *blocks = style.block[type];
    if (blocks == nullptr || style.object[type] == nullptr) {
        return;
    }
    const long long count = style.blocks[type];
    const unsigned limit =
        count < style_empty_cell ? static_cast<unsigned>(count) : style_empty_cell;
    for (size_t i = listed.size(); i-- > 0 && cover->open_total > 0;) {
        const level_object_struct *o = &level.object[type][listed[i]];
        const int k = o->style_id;
        if (static_cast<int>(o->id) < id_min || k < 0 || k >= style.objects[type]) {
            continue;
        }
        const style_object_struct *d = &style.object[type][k];
        if (d->width == 0 || d->height == 0 || d->frame == nullptr) {
            continue;
        }
        const long long rx = static_cast<long long>(o->x) - level_x;
        const long long ry = static_cast<long long>(o->y) - level_y;
        long long x0, y0, x1, y1;
        if (!sampled_span(cover, rx, ry, shift, style_box_width(d), style_box_height(d), &x0, &y0,
                          &x1, &y1) ||
            !any_open(cover, x0, y0, x1, y1)) {
            continue;
        }
        const int frames = d->frames < 2 ? d->frames : 2;
        for (int f = frames; f-- > 0;) {
            if (d->frame[f] != nullptr) {
                sample_cells(dest, cover, rx, ry, shift, d->frame[f], d->width, x0, y0, x1, y1,
                             blocks, limit);
            }
        }
    }
}

void zoom_compose(SDL_Surface *dest, int level_x, int level_y, int factor) {
    if (dest == nullptr || dest->pixels == nullptr || dest->w <= 0 || dest->h <= 0) {
        return;
    }
    const long long w = static_cast<long long>(dest->w) * factor;
    const long long h = static_cast<long long>(dest->h) * factor;
    std::vector<int> near[2];
    for (int t = 0; t < 2; t++) {
        int box_w = 0;
        int box_h = 0;
        spatial_largest_box(&style, t, &box_w, &box_h);
        find_near(t, level_x, level_y, w, h, box_w, box_h, &near[t]);
    }
    int shift = 0;
    while ((1 << shift) < factor) {
        shift++;
    }
    cover_struct cover;
    cover_start(&cover, dest->w, dest->h);
    for (int pass = level_pass_count; pass-- > 0;) {
        const level_pass_struct &p = level_passes[pass];
        sample_listed(dest, &cover, level_x, level_y, shift, p.type, p.id_min, near[p.type]);
    }
    // What no object covers is the background.
    Uint8 *pixels = static_cast<Uint8 *>(dest->pixels);
    for (int y = 0; y < dest->h && cover.open_total > 0; y++) {
        const Uint8 *settled = cover.settled.data() + static_cast<size_t>(y) * dest->w;
        Uint8 *out = pixels + static_cast<size_t>(y) * dest->pitch;
        for (int x = 0; x < dest->w; x++) {
            out[x] = settled[x] != 0 ? out[x] : 0;
        }
    }
}

void zoom_aids_draw(SDL_Surface *dest, int level_x, int level_y, int factor) {
    if (dest == nullptr || dest->pixels == nullptr || !view_aids_any()) {
        return;
    }
    if (view_aids.grid) {
        const long long step = static_cast<long long>(view_aids_grid_step) * factor;
        for (long long y = zoom_ceil_div(level_y, step) * step;
             y < level_y + static_cast<long long>(dest->h) * factor; y += step) {
            for (long long x = zoom_ceil_div(level_x, step) * step;
                 x < level_x + static_cast<long long>(dest->w) * factor; x += step) {
                view_aids_plot(dest, (x - level_x) / factor, (y - level_y) / factor);
            }
        }
    }
    if (view_aids.edges) {
        // On the level's own edge pixels, as at factor 1.
        long long x0, x1, y0, y1;
        zoom_span(-static_cast<long long>(level_x), static_cast<long long>(level.width) - level_x,
                  factor, &x0, &x1);
        zoom_span(-static_cast<long long>(level_y), static_cast<long long>(level.height) - level_y,
                  factor, &y0, &y1);
        view_aids_outline(dest, x0, y0, x1 - x0, y1 - y0);
    }
    if (!view_aids.boxes) {
        return;
    }
    for (int type = 0; type < 2; type++) {
        int box_w = 0;
        int box_h = 0;
        spatial_largest_box(&style, type, &box_w, &box_h);
        box_w = box_w > view_aids_unknown_width ? box_w : view_aids_unknown_width;
        box_h = box_h > view_aids_unknown_height ? box_h : view_aids_unknown_height;
        std::vector<int> near;
        find_near(type, level_x, level_y, static_cast<long long>(dest->w) * factor,
                  static_cast<long long>(dest->h) * factor, box_w, box_h, &near);
        for (int j : near) {
            level_object_struct *o = &level.object[type][j];
            const long long rx = static_cast<long long>(o->x) - level_x;
            const long long ry = static_cast<long long>(o->y) - level_y;
            const int k = object_style_id(o, &style, type);
            const long long bw =
                k < 0 ? view_aids_unknown_width : style_box_width(&style.object[type][k]);
            const long long bh =
                k < 0 ? view_aids_unknown_height : style_box_height(&style.object[type][k]);
            long long x0, x1, y0, y1;
            zoom_span(rx, rx + bw, factor, &x0, &x1);
            zoom_span(ry, ry + bh, factor, &y0, &y1);
            if (x0 > dest->w || y0 > dest->h || x1 < -1 || y1 < -1) {
                continue;
            }
            if (k < 0) {
                box_dashed_at(dest, static_cast<int>(x0), static_cast<int>(y0),
                              static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), 0);
            } else {
                view_aids_outline(dest, x0, y0, x1 - x0, y1 - y0);
            }
        }
    }
}
