// What the level view on display_surface was last drawn from, and whether
// the view due now is that one, or differs from it by drag steps alone.
#include "view_cache.h"

#include <cstring>

#include "display.h"
#include "edit.h"
#include "editor.h"
#include "level.h"
#include "panels.h"
#include "rectangle_select.h"
#include "screen.h"
#include "spatial.h"
#include "view_aids.h"
#include "zoom.h"

// Remembers what the level view was last drawn from, so that a redraw can be skipped or limited to
// some parts. view_cache_record stores a snapshot after drawing, and the two queries build a fresh
// one from the global state and compare it with that. Selections, frames and style definitions
// enter as 64-bit fingerprints, which keeps the snapshot a flat block of bytes. Outlines must be
// placed before a snapshot is taken, since it reads them where they stand.
level_view_drawn_struct view_cache;

void view_cache_forget(void) {
    view_cache.valid = false;
}

// FNV-1a over 64 bits, one int at a time: lists of any length told apart by
// eight bytes (a list's end is marked, so that lengths count too).
static const unsigned long long fingerprint_start = 14695981039346656037ull;

// Folds in all eight bytes, lowest first, so the order of the values matters as well; the unsigned
// product simply wraps at 64 bits.
static unsigned long long fingerprint_int(unsigned long long fingerprint, long long value) {
    for (int i = 0; i < 8; i++) {
        fingerprint ^= static_cast<unsigned long long>(value >> (8 * i)) & 0xFFu;
        fingerprint *= 1099511628211ull;
    }
    return fingerprint;
}

static unsigned long long fingerprint_rectangle(unsigned long long fingerprint,
                                                const SDL_Rect &rect) {
    fingerprint = fingerprint_int(fingerprint, rect.x);
    fingerprint = fingerprint_int(fingerprint, rect.y);
    fingerprint = fingerprint_int(fingerprint, rect.w);
    return fingerprint_int(fingerprint, rect.h);
}

static unsigned long long selection_fingerprint(const selection_struct &selection) {
    unsigned long long fingerprint = fingerprint_start;
    for (int t = 0; t < 2; t++) {
        // The markers -1 and -2 open the two lists: index 5 selected in the first folds -1, 5, -2,
        // in the second -1, -2, 5.
        fingerprint = fingerprint_int(fingerprint, -1 - t);
        for (int index : selection.members[t]) {
            fingerprint = fingerprint_int(fingerprint, index);
        }
    }
    return fingerprint;
}

static unsigned long long frames_fingerprint(const std::vector<SDL_Rect> &frames) {
    unsigned long long fingerprint = fingerprint_start;
    for (const SDL_Rect &frame : frames) {
        fingerprint = fingerprint_rectangle(fingerprint, frame);
    }
    return fingerprint_int(fingerprint, -1);
}

void view_inputs_now(view_inputs_struct *inputs, const unsigned long long fingerprints[2]) {
    // Padding included: the inputs are compared byte for byte.
    memset(static_cast<void *>(inputs), 0, sizeof *inputs);
    inputs->surface = display_surface;
    inputs->pixels = display_surface != nullptr ? display_surface->pixels : nullptr;
    inputs->w = display_surface != nullptr ? display_surface->w : 0;
    inputs->h = display_surface != nullptr ? display_surface->h : 0;
    inputs->pitch = display_surface != nullptr ? display_surface->pitch : 0;
    inputs->level_x = editor.level_x;
    inputs->level_y = editor.level_y;
    inputs->zoom = zoom.factor;
    inputs->selected_type = editor.selection.selected_type;
    inputs->selected_id = editor.selection.selected_id;
    inputs->selection = selection_fingerprint(editor.selection);
    inputs->preview_panel = panels.preview_panel;
    inputs->changes = edit_changes();
    for (int t = 0; t < 2; t++) {
        inputs->object[t] = level.object[t];
        inputs->objects[t] = level.objects[t];
        // A new array may land at the address of an old one with the same count, so the generation
        // is compared too.
        inputs->generation[t] = spatial[t].generation;
        inputs->definitions[t] = fingerprints[t];
    }
    inputs->aids = view_aids;
    inputs->level_width = level.width;
    inputs->level_height = level.height;
    inputs->outlines.selection_frame = editor.selection_frame;
    inputs->outlines.rectangle_frame = rectangle_select.frame;
    inputs->outlines.member_frames = frames_fingerprint(editor.member_frames);
}

// memcmp also reads any padding between fields, so both sides must come from view_inputs_now,
// which zeroes it.
bool view_inputs_same(const view_inputs_struct &a, const view_inputs_struct &b) {
    return memcmp(&a, &b, sizeof a) == 0;
}

// The edit counter is stored as of this call, so editor.drag_changes has to count from here;
// view_redraw_drawn zeroes it just before.
void view_cache_record(const unsigned long long fingerprints[2], SDL_Rect box) {
    view_cache.valid = true;
    view_inputs_now(&view_cache.inputs, fingerprints);
    view_cache.box = box;
}

// Edits since the record must all be drag steps: with 40 recorded and 43 now, drag_changes must be
// 3, and any other count means something else was edited and the whole view is due.
bool view_cache_only_drag_changes(const unsigned long long fingerprints[2]) {
    const level_view_drawn_struct *drawn = &view_cache;
    // The aids are drawn over the whole view only.
    if (!editor.partial_redraw || display.whole_frames || !drawn->valid || view_aids_any() ||
        zoom.factor != 1 || edit_changes() - drawn->inputs.changes != editor.drag_changes ||
        (editor.drag_changes != 0 && editor_selected_object() == nullptr)) {
        return false;
    }
    // Two fields are then overwritten with the recorded ones, so a scroll, a new selection or a
    // changed definition still makes the comparison fail.
    view_inputs_struct now;
    view_inputs_now(&now, fingerprints);
    // What the steps change, the redraw of the parts draws.
    now.changes = drawn->inputs.changes;
    now.outlines = drawn->inputs.outlines;
    return view_inputs_same(now, drawn->inputs);
}

// Outlines count here, so the caller places the due ones first, as view_redraw_unchanged does
// before putting the shown ones back. Zoom and aids are no obstacle, as nothing is redrawn on a
// match.
bool view_cache_same_picture(const unsigned long long fingerprints[2]) {
    if (display.whole_frames || !view_cache.valid) {
        return false;
    }
    view_inputs_struct now;
    view_inputs_now(&now, fingerprints);
    return view_inputs_same(now, view_cache.inputs);
}

// Position counts even for empty rectangles: size 0 at (5, 5) differs from size 0 at (0, 0).
bool view_cache_same_rectangle(const SDL_Rect &a, const SDL_Rect &b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
