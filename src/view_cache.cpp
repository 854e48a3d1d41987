// What the level view on display_surface was last drawn from, and whether
// the view due now is that one, or differs from it by drag steps alone.
#include "view_cache.h"

#include "display.h"
#include "edit.h"
#include "editor.h"
#include "level.h"
#include "panels.h"
#include "screen.h"
#include "spatial.h"
#include "view_aids.h"
#include "zoom.h"

level_view_drawn_struct view_cache;

void view_cache_forget(void) {
    view_cache.valid = false;
}

static bool same_rectangle(const SDL_Rect &a, const SDL_Rect &b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

static bool same_selection(const selection_struct &a, const selection_struct &b) {
    return a.selected_type == b.selected_type && a.selected_id == b.selected_id &&
           a.members[0] == b.members[0] && a.members[1] == b.members[1];
}

static bool same_objects(const std::vector<level_object_struct> &drawn, int type) {
    if (drawn.size() != static_cast<size_t>(level.objects[type])) {
        return false;
    }
    for (size_t j = 0; j < drawn.size(); j++) {
        const level_object_struct &a = drawn[j];
        const level_object_struct &b = level.object[type][j];
        if (a.id != b.id || a.x != b.x || a.y != b.y || a.style_id != b.style_id) {
            return false;
        }
    }
    return true;
}

static bool same_rectangles(const std::vector<SDL_Rect> &a, const std::vector<SDL_Rect> &b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); i++) {
        if (!same_rectangle(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

void view_cache_record(const unsigned long long fingerprints[2], SDL_Rect box) {
    level_view_drawn_struct *drawn = &view_cache;
    drawn->valid = true;
    drawn->surface = display_surface;
    drawn->pixels = display_surface->pixels;
    drawn->w = display_surface->w;
    drawn->h = display_surface->h;
    drawn->pitch = display_surface->pitch;
    drawn->level_x = editor.level_x;
    drawn->level_y = editor.level_y;
    drawn->zoom = zoom.factor;
    drawn->selected = *&editor.selection;
    drawn->box = box;
    drawn->preview_panel = panels.preview_panel;
    drawn->changes = edit_changes();
    for (int t = 0; t < 2; t++) {
        drawn->object[t] = level.object[t];
        drawn->objects[t] = level.objects[t];
        drawn->generation[t] = spatial[t].generation;
        drawn->definitions[t] = fingerprints[t];
        drawn->drawn_objects[t].assign(level.object[t], level.object[t] + level.objects[t]);
    }
    drawn->selection_frame = editor.selection_frame;
    drawn->member_frames = editor.member_frames;
    drawn->rectangle_frame = editor.rectangle_frame;
    drawn->aids = view_aids;
    drawn->level_width = level.width;
    drawn->level_height = level.height;
}

// Whether the picture on display_surface is the level view last drawn, with
// only drag steps and moves of the rectangle selection's outline since then
// to tell it from the one due now: the same surface, view, selection,
// panels and style (of these fingerprints), and lists changed by nothing but
// those steps.
bool view_cache_only_drag_changes(const unsigned long long fingerprints[2]) {
    const level_view_drawn_struct *drawn = &view_cache;
    // The aids are drawn over the whole view only.
    if (!editor.partial_redraw || display.whole_frames || !drawn->valid || view_aids_any() ||
        zoom.factor != 1 || drawn->zoom != zoom.factor || drawn->surface != display_surface ||
        drawn->pixels != display_surface->pixels || drawn->w != display_surface->w ||
        drawn->h != display_surface->h || drawn->pitch != display_surface->pitch ||
        drawn->level_x != editor.level_x || drawn->level_y != editor.level_y ||
        !same_selection(drawn->selected, *&editor.selection) ||
        !same_rectangle(drawn->preview_panel, panels.preview_panel) ||
        edit_changes() - drawn->changes != editor.drag_changes ||
        (editor.drag_changes != 0 && editor_selected_object() == nullptr)) {
        return false;
    }
    for (int t = 0; t < 2; t++) {
        if (drawn->object[t] != level.object[t] || drawn->objects[t] != level.objects[t] ||
            drawn->generation[t] != spatial[t].generation ||
            drawn->definitions[t] != fingerprints[t]) {
            return false;
        }
    }
    return true;
}

bool view_cache_same_picture(const unsigned long long fingerprints[2]) {
    const level_view_drawn_struct *drawn = &view_cache;
    if (display.whole_frames || !drawn->valid || drawn->surface != display_surface ||
        drawn->pixels != display_surface->pixels || drawn->w != display_surface->w ||
        drawn->h != display_surface->h || drawn->pitch != display_surface->pitch ||
        drawn->level_x != editor.level_x || drawn->level_y != editor.level_y ||
        drawn->zoom != zoom.factor || !same_selection(drawn->selected, editor.selection) ||
        !same_rectangle(drawn->preview_panel, panels.preview_panel) ||
        drawn->aids.grid != view_aids.grid || drawn->aids.edges != view_aids.edges ||
        drawn->aids.boxes != view_aids.boxes || drawn->level_width != level.width ||
        drawn->level_height != level.height) {
        return false;
    }
    for (int t = 0; t < 2; t++) {
        if (drawn->object[t] != level.object[t] || drawn->objects[t] != level.objects[t] ||
            drawn->generation[t] != spatial[t].generation ||
            drawn->definitions[t] != fingerprints[t] || !same_objects(drawn->drawn_objects[t], t)) {
            return false;
        }
    }
    return true;
}

bool view_cache_same_outlines(void) {
    const level_view_drawn_struct *drawn = &view_cache;
    return same_rectangle(editor.selection_frame, drawn->selection_frame) &&
           same_rectangles(editor.member_frames, drawn->member_frames) &&
           same_rectangle(editor.rectangle_frame, drawn->rectangle_frame);
}

bool view_cache_same_rectangle(const SDL_Rect &a, const SDL_Rect &b) {
    return same_rectangle(a, b);
}
