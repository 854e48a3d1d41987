// The messages page: the run's kept lines in rows, its scrolling keys, and
// its drawing with the built-in font.
#include "messages_page.h"

#include <algorithm>
#include <vector>

#include "builtin_font.h"
#include "display.h"
#include "editor.h"
#include "keys.h"
#include "message.h"
#include "screen.h"

// Cuts the kept lines into fixed-width rows, scrolls a window over them and paints it on top of
// whatever picture was showing. Readers of the rows go through make_rows, which rebuilds them when
// the log's generation has moved. Opening keeps the picture and lends the page its colours;
// closing gives both back, so the two calls belong in pairs. Events move top and ask for a redraw,
// and the draw itself notices new lines and clears the request.
messages_page_struct messages_page;

// Rows the wheel scrolls by a notch.
static const int wheel_rows = 3;

static const char *const picture_under = "the picture under the messages page";

// The rows of the kept lines, made again when a line came.
static std::vector<std::string> rows;
// The cast of -1 gives the largest unsigned long, which the log's counter, starting at 0, does not
// equal, so the first call builds the rows.
static unsigned long rows_generation = static_cast<unsigned long>(-1);

static void make_rows(void) {
    // Keeping a line and message_reset both raise the generation, so an equal number means the
    // rows still match the log.
    if (rows_generation == message_log_generation()) {
        return;
    }
    rows_generation = message_log_generation();
    rows.clear();
    // The note takes row 0 and pushes the kept lines down by one.
    if (message_log_dropped() > 0) {
        rows.push_back("(" + std::to_string(message_log_dropped()) +
                       " older lines gave way to newer ones)");
    }
    const size_t columns = static_cast<size_t>(messages_page_columns);
    for (size_t i = 0; i < message_log_count(); i++) {
        std::string line = message_log_line(i);
        // A stranger's path may hold any byte.
        for (char &c : line) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // would be blanked as controls.
            if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') {
                c = ' ';
            }
        }
        if (line.empty()) {
            rows.push_back("");
            continue;
        }
        // With 100 columns a line of 250 characters makes three rows: characters 0 to 99, then 100
        // to 197 and 198 to 249, the later two holding at most 98 because of their two blanks.
        rows.push_back(line.substr(0, columns));
        // A row that goes on from the one above is set in by two.
        for (size_t at = columns; at < line.size(); at += columns - 2) {
            rows.push_back("  " + line.substr(at, columns - 2));
        }
    }
}

std::string messages_page_see(void) {
    return "see the messages, " + keys_shown(keys_command_messages);
}

bool messages_page_key(const SDL_KeyboardEvent *ev) {
    return keys_lookup(editor_mode_level, ev->keysym.sym, ev->keysym.mod) == keys_command_messages;
}

int messages_page_row_count(void) {
    make_rows();
    return static_cast<int>(rows.size());
}

std::string messages_page_row(int row) {
    make_rows();
    // A row outside the list gives "", so callers need no check of their own.
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)] : "";
}

int messages_page_last_top(void) {
    // With 39 rows in sight, 100 rows give 61, showing rows 61 to 99; 39 rows or fewer give 0.
    return std::max(0, messages_page_row_count() - messages_page_rows);
}

static void keep_picture_under(void) {
    panel_cache_clear(&messages_page.under);
    if (display_surface != nullptr) {
        const SDL_Rect whole = {0, 0, static_cast<Uint16>(display_surface->w),
                                static_cast<Uint16>(display_surface->h)};
        panel_cache_keep(&messages_page.under, picture_under, display_surface, whole);
    }
}

void messages_page_open(void) {
    messages_page.at_end = true;
    messages_page.top = messages_page_last_top();
    messages_page.generation = message_log_generation();
    mode_redraw[editor_mode_messages] = true;
    // This has to come before the first draw, which fills the whole surface.
    keep_picture_under();
    text_page_use_colours(&messages_page.colours);
}

void messages_page_close(void) {
    SDL_Rect extent;
    bool moved = false;
    // The whole window is sent again only when the kept picture was really put back; extent and
    // moved are filled in but not needed here.
    if (display_surface != nullptr &&
        panel_cache_draw(&messages_page.under, picture_under, display_surface, &extent, &moved)) {
        display.send_whole = true;
    }
    panel_cache_clear(&messages_page.under);
    text_page_restore(&messages_page.colours);
}

bool messages_page_scrolls(void) {
    return false;
}

// Takes any top, even a negative one, and clamps it. With 100 rows, going down three from 60 asks
// for 63 and gets 61, which sets at_end, so the page follows new lines again. Leaving the last top
// clears it.
static void scroll_to(int top) {
    int last = messages_page_last_top();
    top = std::max(0, std::min(top, last));
    messages_page.at_end = top == last;
    if (top != messages_page.top) {
        messages_page.top = top;
        mode_redraw[editor_mode_messages] = true;
    }
}

int messages_page_event(const SDL_Event *ev) {
    // The wheel arrives as button presses; the other buttons do nothing on this page.
    if (ev->type == SDL_MOUSEBUTTONDOWN) {
        if (ev->button.button == SDL_BUTTON_WHEELUP) {
            scroll_to(messages_page.top - wheel_rows);
        } else if (ev->button.button == SDL_BUTTON_WHEELDOWN) {
            scroll_to(messages_page.top + wheel_rows);
        }
        return mode_stay;
    }
    if (ev->type != SDL_KEYDOWN) {
        return mode_stay;
    }
    const int command = keys_lookup(editor_mode_messages, ev->key.keysym.sym, ev->key.keysym.mod);
    switch (command) {
    case keys_command_messages_line_up:
        scroll_to(messages_page.top - 1);
        break;
    case keys_command_messages_line_down:
        scroll_to(messages_page.top + 1);
        break;
    case keys_command_messages_page_up:
        // A page is 38 rows, one fewer than are in sight, so one row stays visible as a reading
        // mark.
        scroll_to(messages_page.top - (messages_page_rows - 1));
        break;
    case keys_command_messages_page_down:
        scroll_to(messages_page.top + (messages_page_rows - 1));
        break;
    case keys_command_messages_top:
        scroll_to(0);
        break;
    case keys_command_messages_end:
        scroll_to(messages_page_last_top());
        break;
    case keys_command_messages_help:
        // The help does not stack on this page: mode_open closes the page first.
        return editor_mode_help;
    case keys_command_messages_close:
        return mode_leave;
    default:
        return keys_unhandled(command);
    }
    return mode_stay;
}

void messages_page_draw(const frame_state_struct *frame, damage_struct *damage) {
    (void)frame;
    SDL_Surface *dest = display_surface;
    // The redraw flag stays set here, so the page is still drawn once there is a surface.
    if (dest == nullptr) {
        return;
    }
    if (messages_page.generation != message_log_generation()) {
        // A line came while the page shows: the newest stays in sight.
        messages_page.generation = message_log_generation();
        if (messages_page.at_end) {
            messages_page.top = messages_page_last_top();
        }
        // The rows can become fewer, as after message_reset, and a reader who scrolled up must not
        // be left past the end.
        messages_page.top = std::min(messages_page.top, messages_page_last_top());
        mode_redraw[editor_mode_messages] = true;
    }
    if (!mode_redraw[editor_mode_messages]) {
        return;
    }
    text_page_fill(dest, 0, 0, dest->w, dest->h, text_page_background);
    builtin_font_blit(dest, messages_page_left, 8, text_page_accent,
                      "quorvedit messages: every line this run printed, the newest last");
    int count = messages_page_row_count();
    // One past the last row shown, which is also that row's number counted from 1.
    int last = std::min(count, messages_page.top + messages_page_rows);
    if (count == 0) {
        builtin_font_blit(dest, messages_page_left, messages_page_top, text_page_dim,
                          "No line yet.");
    }
    for (int i = messages_page.top; i < last; i++) {
        int y = messages_page_top + (i - messages_page.top) * builtin_font_line_height;
        builtin_font_blit(dest, messages_page_left, y, text_page_text,
                          messages_page_row(i).c_str());
    }
    // With 100 rows and top at 61 this reads "rows 62 to 100 of 100"; with none, "rows 0 to 0 of
    // 0".
    std::string foot = keys_foot_line(editor_mode_messages, 0) + "   rows " +
                       std::to_string(count == 0 ? 0 : messages_page.top + 1) + " to " +
                       std::to_string(last) + " of " + std::to_string(count);
    // The foot stands below the room for all 39 rows, however few are filled.
    int foot_y = messages_page_top + messages_page_rows * builtin_font_line_height + 6;
    builtin_font_blit(dest, messages_page_left, foot_y, text_page_dim, foot.c_str());
    mode_redraw[editor_mode_messages] = false;
    damage_whole(damage);
}
