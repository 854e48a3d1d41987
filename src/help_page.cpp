// The help page: the program's help in lines, its scrolling keys, and its
// drawing with the built-in font.
#include "help_page.h"

#include <algorithm>

#include "builtin_font.h"
#include "display.h"
#include "editor.h"
#include "keys.h"
#include "screen.h"
#include "usage.h"

// Splits the program's help text into lines once, when the page opens, and then shows a window of
// help_page_rows of them that keys and the wheel move. Opening also saves the picture and the
// colours underneath, so it has to come before the first draw, and closing gives both back. Events
// never draw: they change help_page.top and raise mode_redraw[editor_mode_help], which the draw
// function answers by painting the whole page and lowering the flag.
help_page_struct help_page;

// Lines the wheel scrolls by a notch.
static const int wheel_lines = 3;

// The surface is locked while events are handled, so its pixels can be read.
static const char *const picture_under = "the picture under the help page";

static void keep_picture_under(void) {
    // Cleared first so that, with no surface to copy, no picture from an earlier opening is left
    // to be put back.
    panel_cache_clear(&help_page.under);
    if (display_surface != nullptr) {
        const SDL_Rect whole = {0, 0, static_cast<Uint16>(display_surface->w),
                                static_cast<Uint16>(display_surface->h)};
        panel_cache_keep(&help_page.under, picture_under, display_surface, whole);
    }
}

static void give_picture_back(void) {
    SDL_Rect extent;
    bool moved = false;
    if (display_surface != nullptr &&
        panel_cache_draw(&help_page.under, picture_under, display_surface, &extent, &moved)) {
        // The restored pixels may differ anywhere from the page last shown, so the whole surface
        // has to be sent, not just a part.
        display.send_whole = true;
    }
    panel_cache_clear(&help_page.under);
}

int help_page_last_top(void) {
    return std::max(0, static_cast<int>(help_page.lines.size()) - help_page_rows);
}

void help_page_open(void) {
    help_page.lines.clear();
    // What --help prints, line by line.
    const std::string text = usage_help_text();
    size_t start = 0;
    // A newline ends a line rather than separating two: "a\n\nb\n" gives "a", "" and "b", with no
    // empty line after the last. Text without a final newline still yields its last line, and
    // start then passes the size and ends the loop.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        help_page.lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    help_page.top = 0;
    mode_redraw[editor_mode_help] = true;
    // The copy must be taken before the first draw, which paints over the whole surface.
    keep_picture_under();
    text_page_use_colours(&help_page.colours);
}

void help_page_close(void) {
    give_picture_back();
    text_page_restore(&help_page.colours);
    help_page.lines.clear();
}

bool help_page_scrolls(void) {
    return false;
}

static void scroll_to(int top) {
    // Callers pass any target, even a negative one, and it is clamped here. With 100 lines the
    // last top is 61, so a page down from 38 asks for 76 and lands on 61.
    top = std::max(0, std::min(top, help_page_last_top()));
    if (top != help_page.top) {
        help_page.top = top;
        mode_redraw[editor_mode_help] = true;
    }
}

int help_page_event(const SDL_Event *ev) {
    if (ev->type == SDL_MOUSEBUTTONDOWN) {
        if (ev->button.button == SDL_BUTTON_WHEELUP) {
            scroll_to(help_page.top - wheel_lines);
        } else if (ev->button.button == SDL_BUTTON_WHEELDOWN) {
            scroll_to(help_page.top + wheel_lines);
        }
        return mode_stay;
    }
    if (ev->type != SDL_KEYDOWN) {
        return mode_stay;
    }
    const int command = keys_lookup(editor_mode_help, ev->key.keysym.sym, ev->key.keysym.mod);
    switch (command) {
    case keys_command_help_line_up:
        scroll_to(help_page.top - 1);
        break;
    case keys_command_help_line_down:
        scroll_to(help_page.top + 1);
        break;
    case keys_command_help_page_up:
        // A page is one row less than the window, so one line stays in sight: from top 0, page
        // down shows line index 38 first, which was the bottom row.
        scroll_to(help_page.top - (help_page_rows - 1));
        break;
    case keys_command_help_page_down:
        scroll_to(help_page.top + (help_page_rows - 1));
        break;
    case keys_command_help_top:
        scroll_to(0);
        break;
    case keys_command_help_end:
        scroll_to(help_page_last_top());
        break;
    case keys_command_help_close:
        return mode_leave;
    default:
        return keys_unhandled(command);
    }
    return mode_stay;
}

// A line of the text that heads a section (it does not start with a blank).
static bool heading(const std::string &line) {
    // An empty line counts as plain text, not as a heading.
    return !line.empty() && line[0] != ' ';
}

void help_page_draw(const frame_state_struct *frame, damage_struct *damage) {
    (void)frame;
    SDL_Surface *dest = display_surface;
    // Without a surface the flag stays raised, so the page is drawn once there is one.
    if (dest == nullptr || !mode_redraw[editor_mode_help]) {
        return;
    }
    text_page_fill(dest, 0, 0, dest->w, dest->h, text_page_background);
    builtin_font_blit(dest, help_page_left, 8, text_page_accent,
                      "quorvedit help: every key and mouse action of every mode");
    int count = static_cast<int>(help_page.lines.size());
    int last = std::min(count, help_page.top + help_page_rows);
    for (int i = help_page.top; i < last; i++) {
        const std::string &line = help_page.lines[static_cast<size_t>(i)];
        int y = help_page_top + (i - help_page.top) * builtin_font_line_height;
        builtin_font_blit(dest, help_page_left, y,
                          heading(line) ? text_page_accent : text_page_text, line.c_str());
    }
    std::string foot = keys_foot_line(editor_mode_help, 0) + "   lines " +
                       std::to_string(count == 0 ? 0 : help_page.top + 1) + " to " +
                       std::to_string(last) + " of " + std::to_string(count);
    int foot_y = help_page_top + help_page_rows * builtin_font_line_height + 6;
    builtin_font_blit(dest, help_page_left, foot_y, text_page_dim, foot.c_str());
    mode_redraw[editor_mode_help] = false;
    damage_whole(damage);
}
