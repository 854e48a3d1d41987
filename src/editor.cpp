// The editor's state by lifetime and the questions every part asks of it:
// the selected object, its definition, the pointer, the view origin.
#include "editor.h"

#include "screen.h"
#include "zoom.h"

editor_struct editor;

level_object_struct *editor_selected_object(void) {
    int t = editor.selection.selected_type;
    if (editor.selection.selected_id < 0 || t < 0 || t > 1 ||
        editor.selection.selected_id >= level.objects[t]) {
        return nullptr;
    }
    return &level.object[t][editor.selection.selected_id];
}

bool point_in_rectangle(int x, int y, const SDL_Rect *rect) {
    return rect->x <= x && x < rect->x + rect->w && rect->y <= y && y < rect->y + rect->h;
}

// The style object at the object's cached index, or null when the index
// names no definition of that type.
const style_object_struct *editor_object_definition(const level_object_struct *o, int type) {
    if (o->style_id < 0 || o->style_id >= style.objects[type]) {
        return nullptr;
    }
    return &style.object[type][o->style_id];
}

// The style object that draws o, resolving (and caching) its style index; null
// when its id has no definition of that type.
const style_object_struct *editor_resolved_definition(level_object_struct *o, int type) {
    int k = object_style_id(o, &style, type);
    return k < 0 ? nullptr : &style.object[type][k];
}

void editor_redraw_whole(void) {
    editor.redraw = true;
    editor.partial_redraw = false;
}

void editor_track_pointer(const SDL_MouseMotionEvent *ev) {
    editor.mouse_x = ev->x;
    editor.mouse_y = ev->y;
    editor.mouse_state = ev->state;
    editor.pointer_in_window = true;
}

void editor_clear_drag_remainders(void) {
    editor.mouse_snap_x = 0;
    editor.mouse_snap_y = 0;
}

int editor_clamp_origin(int origin, int size) {
    if (origin < 0) {
        return 0;
    }
    return origin >= size ? size - 1 : origin;
}

void editor_centre_view(int x, int y) {
    editor.level_x = editor_clamp_origin(x - zoom.factor * (surface_width / 2), level.width);
    editor.level_y = editor_clamp_origin(y - zoom.factor * (surface_height / 2), level.height);
    editor_redraw_whole();
}
