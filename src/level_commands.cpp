// The level view's commands beyond moving, inserting, deleting and stepping
// through objects and kinds: undo and redo, the clipboard, the drawing
// order, centring the view, the view aids, placing another object of
// the kind picked last and the zoom.
#include "level_commands.h"

#include <cstddef>
#include <vector>

#include "clipboard.h"
#include "edit.h"
#include "editor.h"
#include "keys.h"
#include "message.h"
#include "open_level.h"
#include "panels.h"
#include "screen.h"
#include "selection.h"
#include "stamp.h"
#include "style.h"
#include "view_aids.h"
#include "zoom.h"

// Back to a selection the history kept. It was not made by a click just now,
// so it is not dragged until it is clicked again.
static void restore_selection(const selection_struct *selection) {
    editor.selection = *selection;
    editor.selection_draggable = false;
}

// The drawing order: the selected objects move in their lists, the
// selection with them.
static void restack_selected(int how) {
    selection_restack(&editor.selection, how);
}

// Puts the selected objects on the clipboard. Returns 0, or -1 after the
// clipboard's lines.
static int copy_selected(void) {
    clipboard_struct clipboard;
    clipboard_copy(&editor.selection, &clipboard);
    if (clipboard_write(&clipboard) != 0) {
        return -1;
    }
    size_t n = clipboard.objects.size();
    message_print("copied %zu object%s", n, n == 1 ? "" : "s");
    return 0;
}

// A level coordinate rounded down to a multiple of grid.
static int snap_down(int value, int grid) {
    int rest = value % grid;
    return rest < 0 ? value - rest - grid : value - rest;
}

// Appends the clipboard's objects, the primary at the pointer on the 8 x 2
// grid, the others around it as they were copied; they become the selection.
static void paste(void) {
    clipboard_struct clipboard;
    if (clipboard_read(&clipboard) != 0) {
        return;
    }
    // All of them or none: a list never grows beyond what a load reads back.
    size_t more[2] = {0, 0};
    for (const clipboard_object_struct &o : clipboard.objects) {
        more[o.type]++;
    }
    if (!edit_has_room(0, more[0]) || !edit_has_room(1, more[1])) {
        return;
    }
    std::vector<clipboard_object_struct> placed;
    clipboard_place(&clipboard, snap_down(editor.level_x + zoom.factor * editor.mouse_x, 8),
                    snap_down(editor.level_y + zoom.factor * editor.mouse_y, 2), &placed);
    selection_struct *selected = &editor.selection;
    selection_set_single(selected, 0, -1);
    for (size_t i = 0; i < placed.size(); i++) {
        level_object_struct object = {placed[i].id, placed[i].x, placed[i].y, -1};
        selection_append(selected, placed[i].type, &object, i == clipboard.primary);
    }
    // Not picked by a click: a click on one of them drags them.
    editor.selection_draggable = false;
}

// Centres the view on the selected object's box (of one cell for an object
// whose id has no definition, as its selection frame).
static void centre_on_selected(void) {
    level_object_struct *o = editor_selected_object();
    const style_object_struct *s = editor_resolved_definition(o, editor.selection.selected_type);
    int width = s != nullptr ? s->width : 1;
    int height = s != nullptr ? s->height : 1;
    editor_centre_view(o->x + 4 * width, o->y + height);
}

// An undone or redone change of the header's style or tribe loads it.
static void undo(void) {
    selection_struct selection;
    if (edit_undo(&selection)) {
        restore_selection(&selection);
        editor_follow_header();
    }
}

static void redo(void) {
    selection_struct selection;
    if (edit_redo(&selection)) {
        restore_selection(&selection);
        editor_follow_header();
    }
}

void level_commands_zoom_about(int factor, int x, int y) {
    if (!zoom_valid_factor(factor) || factor == zoom.factor) {
        return;
    }
    long long origin_x = zoom_origin_about(editor.level_x, x, zoom.factor, factor);
    long long origin_y = zoom_origin_about(editor.level_y, y, zoom.factor, factor);
    editor.level_x = editor_clamp_origin(static_cast<int>(origin_x), level.width);
    editor.level_y = editor_clamp_origin(static_cast<int>(origin_y), level.height);
    zoom.factor = factor;
    editor_redraw_whole();
}

// A zoom key: about the pointer while it is over the level view (in the
// window and on no panel), else about the view's centre.
static void zoom_by_key(int factor) {
    int x = editor.mouse_x;
    int y = editor.mouse_y;
    bool over_view = editor.pointer_in_window && !point_in_rectangle(x, y, &panels.level_panel) &&
                     !point_in_rectangle(x, y, &panels.object_panel) &&
                     !point_in_rectangle(x, y, &panels.preview_panel);
    if (!over_view) {
        x = surface_width / 2;
        y = surface_height / 2;
    }
    level_commands_zoom_about(factor, x, y);
}

bool level_commands_run(int command) {
    switch (command) {
    case keys_command_undo:
        undo();
        return true;
    case keys_command_redo:
        redo();
        return true;
    case keys_command_centre:
        centre_on_selected();
        return true;
    case keys_command_copy:
        copy_selected();
        return true;
    case keys_command_cut:
        if (copy_selected() == 0) {
            selection_delete(&editor.selection);
        }
        return true;
    case keys_command_paste:
        paste();
        return true;
    case keys_command_place:
        // Draggable as an object the palette placed is.
        editor.selection_draggable =
            stamp_place(static_cast<long long>(editor.mouse_x) * zoom.factor + editor.level_x,
                        static_cast<long long>(editor.mouse_y) * zoom.factor + editor.level_y,
                        &editor.selection) ||
            editor.selection_draggable;
        return true;
    case keys_command_send_back:
        restack_selected(selection_back_one);
        return true;
    case keys_command_send_to_back:
        restack_selected(selection_to_start);
        return true;
    case keys_command_bring_forward:
        restack_selected(selection_forward_one);
        return true;
    case keys_command_bring_to_front:
        restack_selected(selection_to_end);
        return true;
    case keys_command_toggle_grid:
        view_aids.grid = !view_aids.grid;
        return true;
    case keys_command_toggle_edges:
        view_aids.edges = !view_aids.edges;
        return true;
    case keys_command_toggle_boxes:
        view_aids.boxes = !view_aids.boxes;
        return true;
    case keys_command_reload_style:
        editor_reload_style();
        return true;
    case keys_command_zoom_out:
        zoom_by_key(zoom_out_factor(zoom.factor));
        return true;
    case keys_command_zoom_in:
        zoom_by_key(zoom_in_factor(zoom.factor));
        return true;
    case keys_command_zoom_reset:
        zoom_by_key(zoom_min_factor);
        return true;
    default:
        return false;
    }
}
