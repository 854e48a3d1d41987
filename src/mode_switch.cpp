// The one place where the current mode is opened, handed its events and its
// drawing, asked whether the view scrolls, and ended: a switch each.
#include "mode_switch.h"

#include "help_page.h"
#include "level_list.h"
#include "message.h"
#include "no_data_page.h"
#include "object_palette.h"
#include "overview.h"
#include "properties.h"
#include "start_screen.h"

const char *const mode_switch_missing_text = "no case handles the mode in ";

// A switch below met a mode that has no case in it: a mode added without
// all of its cases, which a test walking every mode looks for.
static void missing_case(int line, int mode, const char *where) {
    message_print("%s:%d\t%s%s: %d", __FILE__, line, mode_switch_missing_text, where, mode);
}

void mode_open(int mode) {
    if (mode == editor.mode) {
        return;
    }
    if (mode == editor_mode_help) {
        mode_under_help = editor.mode;
    } else if (editor.mode != editor_mode_level) {
        mode_close();
    }
    editor.mode = mode;
    editor_clear_drag_remainders();
    editor.redraw = true;
    mode_redraw[mode] = true;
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
    case editor_mode_level:
        break;
    case editor_mode_no_data:
        no_data_page_open();
        break;
    default:
        missing_case(__LINE__, mode, "mode_open");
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
    case editor_mode_level:
        // Ending the level view does nothing.
        return;
    case editor_mode_no_data:
        no_data_page_close();
        break;
    default:
        missing_case(__LINE__, editor.mode, "mode_close");
        return;
    }
    editor.mode = editor.mode == editor_mode_help ? mode_under_help : editor_mode_level;
    mode_under_help = editor_mode_level;
    editor_clear_drag_remainders();
    editor.redraw = true;
    mode_redraw[editor.mode] = true;
}

// Does what a mode's event answered.
static void act_on(int answer) {
    if (answer == mode_leave) {
        mode_close();
    } else if (answer >= 0) {
        mode_open(answer);
    }
}

void mode_event(const SDL_Event *ev) {
    if (ev->type == SDL_MOUSEMOTION) {
        editor_track_pointer(&ev->motion);
    } else if (ev->type == SDL_MOUSEBUTTONDOWN) {
        editor_clear_drag_remainders();
    }
    switch (editor.mode) {
    case editor_mode_palette:
        act_on(object_palette_event(ev));
        break;
    case editor_mode_overview:
        act_on(overview_event(ev));
        break;
    case editor_mode_properties:
        act_on(properties_event(ev));
        break;
    case editor_mode_levels:
        act_on(level_list_event(ev));
        break;
    case editor_mode_start:
        act_on(start_screen_event(ev));
        break;
    case editor_mode_help:
        act_on(help_page_event(ev));
        break;
    case editor_mode_level:
        // The front end hands the level view its events itself.
        break;
    case editor_mode_no_data:
        act_on(no_data_page_event(ev));
        break;
    default:
        missing_case(__LINE__, editor.mode, "mode_event");
        break;
    }
}

bool mode_shows_level_view(void) {
    return editor.mode == editor_mode_level || editor.mode == editor_mode_overview;
}

void mode_draw(const frame_state_struct *frame, damage_struct *damage) {
    switch (editor.mode) {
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
    case editor_mode_level:
        // The front end draws the level view itself.
        break;
    case editor_mode_no_data:
        no_data_page_draw(frame, damage);
        break;
    default:
        missing_case(__LINE__, editor.mode, "mode_draw");
        break;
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
        missing_case(__LINE__, editor.mode, "mode_scrolls");
        return false;
    }
}
