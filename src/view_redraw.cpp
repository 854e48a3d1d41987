// The level view's redraw bookkeeping: whole or partial redraws, the
// outlines placed over the view, the parts a drag redraws, the outlines'
// damage.
#include "view_redraw.h"

#include "editor.h"
#include "rectangle_select.h"
#include "style.h"
#include "view_cache.h"

static SDL_Rect rectangle(int x, int y, int w, int h) {
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(x);
    rect.y = static_cast<Sint16>(y);
    rect.w = static_cast<Uint16>(w);
    rect.h = static_cast<Uint16>(h);
    return rect;
}

void view_redraw_partly(void) {
    editor.partial_redraw = !editor.redraw || editor.partial_redraw;
    editor.redraw = true;
}

view_redraw_outlines_struct view_redraw_placed(void) {
    view_redraw_outlines_struct outlines;
    outlines.selection_frame = editor.selection_frame;
    outlines.member_frames = editor.member_frames;
    outlines.rectangle_frame = rectangle_select.frame;
    return outlines;
}

void view_redraw_place(const view_redraw_outlines_struct &outlines) {
    editor.selection_frame = outlines.selection_frame;
    editor.member_frames = outlines.member_frames;
    rectangle_select.frame = outlines.rectangle_frame;
}

bool view_redraw_unchanged(const unsigned long long fingerprints[2],
                           const view_redraw_outlines_struct &due) {
    // The outlines on the picture stay in place until it is known what is drawn.
    const view_redraw_outlines_struct shown = view_redraw_placed();
    view_redraw_place(due);
    const bool same = view_cache_same_picture(fingerprints);
    view_redraw_place(shown);
    return same;
}

// The selected object's box on a w x h surface, clipped; size 0 when nothing
// with a definition is selected.
static SDL_Rect selected_box(int w, int h) {
    const level_object_struct *o = editor_selected_object();
    const style_object_struct *s =
        o != nullptr ? editor_object_definition(o, editor.selection.selected_type) : nullptr;
    if (s == nullptr) {
        return rectangle(0, 0, 0, 0);
    }
    const style_box_struct box = style_box(s, static_cast<long long>(o->x) - editor.level_x,
                                           static_cast<long long>(o->y) - editor.level_y);
    return damage_clip(box.left, box.top, box.right - box.left, box.bottom - box.top, w, h);
}

// The part of an outline on a w x h surface.
static SDL_Rect outline_on_surface(const SDL_Rect &outline, int w, int h) {
    return damage_clip(outline.x, outline.y, outline.w, outline.h, w, h);
}

// The smallest rectangle around the other selected objects' frames on the
// surface; and around them and the selection frame.
static SDL_Rect member_frames_around(int w, int h) {
    SDL_Rect around = rectangle(0, 0, 0, 0);
    for (const SDL_Rect &member : editor.member_frames) {
        around = damage_union(around, outline_on_surface(member, w, h));
    }
    return around;
}

static SDL_Rect frames_around(int w, int h) {
    return damage_union(outline_on_surface(editor.selection_frame, w, h),
                        member_frames_around(w, h));
}

// The four sides of an outline (x, y, w, h) as box_dashed draws them, each
// clipped to a sw x sh surface (size 0 when off it, or when w or h is 0).
static void outline_sides(const SDL_Rect &outline, int sw, int sh, SDL_Rect sides[4]) {
    const long long x = outline.x;
    const long long y = outline.y;
    const long long w = outline.w;
    const long long h = outline.h;
    if (w == 0 || h == 0) {
        for (int i = 0; i < 4; i++) {
            sides[i] = rectangle(0, 0, 0, 0);
        }
        return;
    }
    sides[0] = damage_clip(x, y, w, 1, sw, sh);
    sides[1] = damage_clip(x, y + h - 1, w, 1, sw, sh);
    sides[2] = damage_clip(x, y + 1, 1, h - 2, sw, sh);
    sides[3] = damage_clip(x + w - 1, y + 1, 1, h - 2, sw, sh);
}

std::vector<SDL_Rect> view_redraw_changed_parts(const view_redraw_outlines_struct &due, int w,
                                                int h) {
    // The outlines placed at the last redraw are where the picture shows them.
    const SDL_Rect dragged = damage_union(view_cache.box, frames_around(w, h));
    const SDL_Rect old_outline = rectangle_select.frame;
    view_redraw_place(due);
    std::vector<SDL_Rect> parts;
    if (editor.drag_changes != 0) {
        parts.push_back(
            damage_union(damage_union(dragged, selected_box(w, h)), frames_around(w, h)));
    }
    if (!view_cache_same_rectangle(old_outline, rectangle_select.frame)) {
        SDL_Rect sides[4];
        outline_sides(old_outline, w, h, sides);
        parts.insert(parts.end(), sides, sides + 4);
    }
    return parts;
}

void view_redraw_drawn(const unsigned long long fingerprints[2], int w, int h) {
    editor.redraw = false;
    editor.partial_redraw = false;
    editor.drag_changes = 0;
    view_cache_record(fingerprints, selected_box(w, h));
}

static void add_outline(damage_struct *damage, const SDL_Rect &outline, int w, int h) {
    SDL_Rect sides[4];
    outline_sides(outline, w, h, sides);
    for (const SDL_Rect &side : sides) {
        damage_add(damage, side.x, side.y, side.w, side.h, w, h);
    }
}

void view_redraw_add_outlines(damage_struct *damage, int w, int h) {
    add_outline(damage, editor.selection_frame, w, h);
    add_outline(damage, rectangle_select.frame, w, h);
    const std::vector<SDL_Rect> &members = editor.member_frames;
    if (damage->count + 4 * members.size() + 3 <= static_cast<size_t>(damage_capacity)) {
        for (const SDL_Rect &member : members) {
            add_outline(damage, member, w, h);
        }
        return;
    }
    SDL_Rect around = member_frames_around(w, h);
    damage_add(damage, around.x, around.y, around.w, around.h, w, h);
}
