// The rectangle selection under way and its outline; what lies inside it
// joins the selection when it ends.
#include "rectangle_select.h"

#include "selection.h"
#include "zoom.h"

// Keeps the rectangle as two ends in different coordinates: the press as a level point, the
// pointer as a screen point. The pointer becomes a level point only in rectangle_select_bounds, so
// when the view moves or zooms under a still pointer, the rectangle stretches while the pressed
// corner stays put. Both the outline and the final selection go through those bounds, so what is
// drawn and what is picked agree.
rectangle_select_struct rectangle_select;

static SDL_Rect rectangle(long long x, long long y, long long w, long long h) {
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(x);
    rect.y = static_cast<Sint16>(y);
    rect.w = static_cast<Uint16>(w);
    rect.h = static_cast<Uint16>(h);
    return rect;
}

void rectangle_select_reset(void) {
    rectangle_select.active = false;
    rectangle_select.x = 0;
    rectangle_select.y = 0;
    rectangle_select.pointer_x = 0;
    rectangle_select.pointer_y = 0;
    rectangle_select.frame = rectangle(0, 0, 0, 0);
}

void rectangle_select_cancel(void) {
    rectangle_select.active = false;
}

void rectangle_select_start(int x, int y, int pointer_x, int pointer_y) {
    rectangle_select.active = true;
    rectangle_select.x = x;
    rectangle_select.y = y;
    rectangle_select.pointer_x = pointer_x;
    rectangle_select.pointer_y = pointer_y;
}

void rectangle_select_follow(int x, int y) {
    rectangle_select.pointer_x = x;
    rectangle_select.pointer_y = y;
}

void rectangle_select_bounds(int level_x, int level_y, int factor, long long *left, long long *top,
                             long long *right, long long *bottom) {
    const rectangle_select_struct *r = &rectangle_select;
    // Widened before the multiplication so that it cannot overflow int. With the press at x 100,
    // the pointer at 30, factor 2 and level_x 20, this gives 80, hence left 80 and right 101.
    long long x = static_cast<long long>(r->pointer_x) * factor + level_x;
    long long y = static_cast<long long>(r->pointer_y) * factor + level_y;
    *left = x < r->x ? x : r->x;
    *right = (x < r->x ? r->x : x) + 1;
    *top = y < r->y ? y : r->y;
    *bottom = (y < r->y ? r->y : y) + 1;
}

void rectangle_select_end(selection_struct *selection, int level_x, int level_y, int factor) {
    long long left, top, right, bottom;
    rectangle_select_bounds(level_x, level_y, factor, &left, &top, &right, &bottom);
    selection_add_inside(selection, left, top, right, bottom);
    rectangle_select.active = false;
}

SDL_Rect rectangle_select_outline(int level_x, int level_y, int factor, int w, int h) {
    if (!rectangle_select.active) {
        return rectangle(0, 0, 0, 0);
    }
    long long left, top, right, bottom;
    rectangle_select_bounds(level_x, level_y, factor, &left, &top, &right, &bottom);
    // Without this limit a corner far off the surface would wrap in the 16-bit fields that
    // rectangle fills.
    auto clamp = [](long long value, long long last) {
        return value < -1 ? -1 : value > last + 1 ? last + 1 : value;
    };
    long long x0 = clamp(zoom_pixel_of(left - level_x, factor), w);
    long long y0 = clamp(zoom_pixel_of(top - level_y, factor), h);
    // right and bottom are exclusive, so the last pixel inside is one less; the width then counts
    // both ends, 10 to 14 giving 5.
    long long x1 = clamp(zoom_pixel_of(right - 1 - level_x, factor), w);
    long long y1 = clamp(zoom_pixel_of(bottom - 1 - level_y, factor), h);
    return rectangle(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}
