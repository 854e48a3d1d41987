// What the open level needs loaded with it, its style and its tribe, and
// the editor's state after another level was opened in its place.
#include "open_level.h"

#include "display.h"
#include "editor.h"
#include "level.h"
#include "message.h"
#include "names.h"
#include "rectangle_select.h"
#include "scale.h"
#include "selection.h"
#include "session.h"
#include "spatial.h"
#include "style.h"
#include "tribe.h"
#include "view_cache.h"

void editor_load_style_and_tribe(void) {
    bool changed = false;
    if (session.loaded_tribe != level.tribe) {
        tribe_free(&tribe);
        session_loaded_part("tribe", tribe_load(&tribe, level.tribe));
        scale_set_colors(tribe.palette, 0, 32);
        session.loaded_tribe = level.tribe;
        changed = true;
    }
    if (session.loaded_style != level.style) {
        style_free(&style);
        session_loaded_part("style", style_load(&style, level.style));
        names_load(level.style, &names);
        scale_set_colors(style.palette, 32, 208);
        session.loaded_style = level.style;
        // Cached style indices and the lists' indices belong to the old style.
        spatial_forget(&spatial[0]);
        spatial_forget(&spatial[1]);
        changed = true;
    }
    if (changed) {
        editor_redraw_whole();
        display.send_whole = true;
    }
}

void editor_reload_style(void) {
    // Forgetting what is loaded makes the next load read both from disk.
    session.loaded_style = -1;
    session.loaded_tribe = -1;
    editor_load_style_and_tribe();
    message_print("style %d and tribe %d read again", static_cast<int>(level.style),
                  static_cast<int>(level.tribe));
}

void editor_follow_header(void) {
    if ((session.loaded_style >= 0 && session.loaded_style != level.style) ||
        (session.loaded_tribe >= 0 && session.loaded_tribe != level.tribe)) {
        editor_load_style_and_tribe();
    }
}

void editor_level_changed(void) {
    spatial_forget(&spatial[0]);
    spatial_forget(&spatial[1]);
    editor.selection = selection_none();
    editor.selection_draggable = false;
    rectangle_select_cancel();
    editor.level_x = 0;
    editor.level_y = 0;
    editor.mouse_snap_x = 0;
    editor.mouse_snap_y = 0;
    view_cache_forget();
    editor_load_style_and_tribe();
    editor_redraw_whole();
    display.send_whole = true;
}
