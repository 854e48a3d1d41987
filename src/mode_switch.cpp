// The one place where the current mode is opened, handed its events and its
// drawing, asked whether the view scrolls, and ended: a switch each.
#include "mode_switch.h"

#include "folder_browser.h"
#include "help_page.h"
#include "level_list.h"
#include "messages_page.h"
#include "no_data_page.h"
#include "object_palette.h"
#include "overview.h"
#include "properties.h"
#include "quit_question.h"
#include "start_screen.h"

// The help and the messages page lie over any mode, one at a time.
static bool page_over_any(int mode) {
    // The folder browser also lies over another mode but is left out here, so the help opened from
    // it is stacked on it instead of closing it.
    return mode == editor_mode_help || mode == editor_mode_messages;
}

// Makes room first, by stacking or closing what is open, then makes the mode current, and calls
// its open function last. Opening the current mode again does nothing, so a mode is never stacked
// on itself.
void mode_open(int mode) {
    if (mode == editor.mode) {
        return;
    }
    // With the messages over the palette, asking for the help closes the messages, which makes the
    // palette current again; the palette is then pushed once more, and mode_under holds just the
    // palette, not the messages page.
    if (page_over_any(mode) && page_over_any(editor.mode)) {
        mode_close();
    }
    if (mode_lies_over(mode)) {
        mode_under.push_back(editor.mode);
    } else {
        // Unwinds the stack one mode at a time so that each gets its close call: help over folders
        // over start takes three turns. A new mode needs its case in mode_close, whose default
        // returns with the mode unchanged, or this loop would not end.
        while (editor.mode != editor_mode_level) {
            mode_close();
        }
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
    case editor_mode_messages:
        messages_page_open();
        break;
    case editor_mode_quit:
        quit_question_open();
        break;
    case editor_mode_folders:
        folder_browser_open();
        break;
    case editor_mode_no_data:
        no_data_page_open();
        break;
    default:
        break;
    }
}

// The mode's own close function runs while it is still the current one; only then does the mode
// beneath take over. That one is not opened again, so its state is as it was left, and it is just
// asked to redraw.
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
    case editor_mode_messages:
        messages_page_close();
        break;
    case editor_mode_quit:
        quit_question_close();
        break;
    case editor_mode_folders:
        folder_browser_close();
        break;
    case editor_mode_no_data:
        no_data_page_close();
        break;
    default:
        // The level view has nothing to close, so leaving it changes nothing and asks for no
        // redraw.
        return;
    }
    if (mode_lies_over(editor.mode) && !mode_under.empty()) {
        editor.mode = mode_under.back();
        mode_under.pop_back();
    } else {
        // A mode that does not lie over another, such as the palette, ends in the level view.
        editor.mode = editor_mode_level;
        mode_under.clear();
    }
    editor_clear_drag_remainders();
    editor.redraw = true;
    mode_redraw[editor.mode] = true;
}

// Does what a mode's event answered.
static void act_on(int answer) {
    // The answers to stay and to leave are negative because 0 is a mode number: answering 0 opens
    // the level view, which closes all that is open. mode_stay matches neither branch.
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
    // While the messages page is open its key goes to the page's own handler, which can close it.
    if (ev->type == SDL_KEYDOWN && editor.mode != editor_mode_messages &&
        messages_page_key(&ev->key)) {
        // The messages are one key away whatever the window shows.
        mode_open(editor_mode_messages);
        // mode_open has already changed the current mode, so without this return the switch would
        // hand the same key press to the page just opened, which may take it as its close key.
        return;
    }
    // The answer is acted on after the handler has returned, so a mode's state is not let go while
    // its own event code is running. The level view has no case, and its events do nothing here.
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
    case editor_mode_messages:
        act_on(messages_page_event(ev));
        break;
    case editor_mode_quit:
        act_on(quit_question_event(ev));
        break;
    case editor_mode_folders:
        act_on(folder_browser_event(ev));
        break;
    case editor_mode_no_data:
        act_on(no_data_page_event(ev));
        break;
    default:
        break;
    }
}

// Looks at the current mode alone: with the help over the overview the answer is false.
bool mode_shows_level_view(void) {
    return editor.mode == editor_mode_level || editor.mode == editor_mode_overview;
}

// Only the current mode draws. One that is covered waits until mode_close sets its redraw flag,
// and for the level view nothing is drawn here.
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
    case editor_mode_messages:
        messages_page_draw(frame, damage);
        break;
    case editor_mode_quit:
        quit_question_draw(frame, damage);
        break;
    case editor_mode_folders:
        folder_browser_draw(frame, damage);
        break;
    case editor_mode_no_data:
        no_data_page_draw(frame, damage);
        break;
    default:
        break;
    }
}

// The current mode decides, so the messages page, which answers false, stops the scrolling even
// when it lies over the level view.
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
    case editor_mode_messages:
        return messages_page_scrolls();
    case editor_mode_quit:
        return quit_question_scrolls();
    case editor_mode_folders:
        return folder_browser_scrolls();
    case editor_mode_no_data:
        return no_data_page_scrolls();
    default:
        return false;
    }
}
