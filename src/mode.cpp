// The one place where the current mode is opened, handed its events and its
// drawing, asked whether the view scrolls, and ended: a switch each.
#include "mode.h"

#include "help_page.h"
#include "level_list.h"
#include "no_data_page.h"
#include "object_palette.h"
#include "overview.h"
#include "properties.h"
#include "quorvedit.h"
#include "start_screen.h"

static void clear_drag_remainders(void) {
    editor.mouse_snap_x = 0;
    editor.mouse_snap_y = 0;
}

// The mode the help page lies over, which it gives the window back to.
static int under_help = editor_mode_level;

void mode_open(int mode) {
    if (mode == editor.mode) {
        return;
    }
    if (mode == editor_mode_help) {
        under_help = editor.mode;
    } else if (editor.mode != editor_mode_level) {
        mode_close();
    }
    editor.mode = mode;
    clear_drag_remainders();
    editor.redraw = true;
    switch (mode) {
    case editor_mode_palette:
        object_palette_open();
        break;
    case editor_mode_overview:
        overview_open();
        break;
    case editor_mode_properties:
        properties_open();
        break;
    case editor_mode_levels:
        level_list_open();
        break;
    case editor_mode_start:
        start_screen_open();
        break;
    case editor_mode_help:
        help_page_open();
        break;
    case editor_mode_no_data:
        no_data_page_open();
        break;
    default:
        break;
    }
}

void mode_close(void) {
    switch (editor.mode) {
    case editor_mode_palette:
        object_palette_close();
        break;
    case editor_mode_overview:
        overview_close();
        break;
    case editor_mode_properties:
        properties_close();
        break;
    case editor_mode_levels:
        level_list_close();
        break;
    case editor_mode_start:
        start_screen_close();
        break;
    case editor_mode_help:
        help_page_close();
        break;
    case editor_mode_no_data:
        no_data_page_close();
        break;
    default:
        return;
    }
    editor.mode = editor.mode == editor_mode_help ? under_help : editor_mode_level;
    under_help = editor_mode_level;
    clear_drag_remainders();
    editor.redraw = true;
}

bool mode_is_open(int mode) {
    return editor.mode == mode || (editor.mode == editor_mode_help && under_help == mode);
}

void mode_event(const SDL_Event *ev) {
    if (ev->type == SDL_MOUSEMOTION) {
        editor_track_pointer(&ev->motion);
    } else if (ev->type == SDL_MOUSEBUTTONDOWN) {
        clear_drag_remainders();
    }
    switch (editor.mode) {
    case editor_mode_level:
        editor_level_view_event(ev);
        break;
    case editor_mode_palette:
        object_palette_event(ev);
        break;
    case editor_mode_overview:
        overview_event(ev);
        break;
    case editor_mode_properties:
        properties_event(ev);
        break;
    case editor_mode_levels:
        level_list_event(ev);
        break;
    case editor_mode_start:
        start_screen_event(ev);
        break;
    case editor_mode_help:
        help_page_event(ev);
        break;
    case editor_mode_no_data:
        no_data_page_event(ev);
        break;
    default:
        break;
    }
}

void mode_draw(const frame_state_struct *frame, damage_struct *damage) {
    switch (editor.mode) {
    case editor_mode_level:
        editor_level_view_draw(frame, damage);
        break;
    case editor_mode_palette:
        object_palette_draw(frame, damage);
        break;
    case editor_mode_overview:
        overview_draw(frame, damage);
        break;
    case editor_mode_properties:
        properties_draw(frame, damage);
        break;
    case editor_mode_levels:
        level_list_draw(frame, damage);
        break;
    case editor_mode_start:
        start_screen_draw(frame, damage);
        break;
    case editor_mode_help:
        help_page_draw(frame, damage);
        break;
    case editor_mode_no_data:
        no_data_page_draw(frame, damage);
        break;
    default:
        break;
    }
    if (editor.mode != editor_mode_level) {
        // A mode over the level view leaves a picture that is not the level
        // view's: its next drawing starts from nothing.
        editor_level_view_covered();
    }
}

bool mode_scrolls(void) {
    switch (editor.mode) {
    case editor_mode_level:
        // W, A, S, D and the screen's edges are the level view's own.
        return true;
    case editor_mode_palette:
        return object_palette_scrolls();
    case editor_mode_overview:
        return overview_scrolls();
    case editor_mode_properties:
        return properties_scrolls();
    case editor_mode_levels:
        return level_list_scrolls();
    case editor_mode_start:
        return false;
    case editor_mode_help:
        return help_page_scrolls();
    case editor_mode_no_data:
        return no_data_page_scrolls();
    default:
        return false;
    }
}
