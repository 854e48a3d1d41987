// The dashed frame around a placed object on the level view, shared by the
// selection frame and the other selected objects' frames.
#include "object_frame.h"

#include "editor.h"
#include "style.h"
#include "zoom.h"

bool object_frame_place(level_object_struct *o, int type, const object_frame_view_struct &view,
                        SDL_Rect *frame) {
    const style_object_struct *s = editor_resolved_definition(o, type);
    const style_object_struct one_cell = {0, 1, 1, 0, 0, {0, 0, 0, 0}, nullptr};
    // In 64 bits, so that a box far off the surface never wraps onto it in
    // the frame's 16-bit fields.
    const style_box_struct box =
        style_box(s != nullptr ? s : &one_cell, static_cast<long long>(o->x) - view.level_x,
                  static_cast<long long>(o->y) - view.level_y);
    // Around the pixels that show the box at the zoom (at least one).
    long long left, right, top, bottom;
    zoom_span(box.left, box.right, view.factor, &left, &right);
    zoom_span(box.top, box.bottom, view.factor, &top, &bottom);
    long long width = right - left + 2;
    long long height = bottom - top + 2;
    long long x = left - 1;
    long long y = top - 1;
    if (x + width <= 0 || y + height <= 0 || x >= view.w || y >= view.h) {
        return false;
    }
    frame->x = static_cast<Sint16>(x);
    frame->y = static_cast<Sint16>(y);
    frame->w = static_cast<Uint16>(width);
    frame->h = static_cast<Uint16>(height);
    return true;
}
