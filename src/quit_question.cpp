// The question before quitting with unsaved edits: when it is asked, its
// keys and its page.
#include "quit_question.h"

#include <climits>
#include <unistd.h>

#include "builtin_font.h"
#include "editor.h"
#include "keys.h"
#include "messages_page.h"
#include "platform.h"
#include "recovery.h"
#include "screen.h"
#include "session.h"

quit_question_struct quit_question;

bool quit_question_wanted(void) {
    return quit_question.ask && session.level_loaded && session_unsaved();
}

void quit_question_open(void) {
    quit_question.line.clear();
    mode_redraw[editor_mode_quit] = true;
    text_page_use_colours(&quit_question.colours);
}

void quit_question_close(void) {
    text_page_restore(&quit_question.colours);
}

bool quit_question_scrolls(void) {
    return false;
}

int quit_question_event(const SDL_Event *ev) {
    if (ev->type != SDL_KEYDOWN) {
        return mode_stay;
    }
    const int command = keys_lookup(editor_mode_quit, ev->key.keysym.sym, ev->key.keysym.mod);
    switch (command) {
    case keys_command_quit_save:
        session_save();
        if (session_unsaved()) {
            quit_question.line =
                "The save failed, so the level stays open: " + messages_page_see() + ".";
            mode_redraw[editor_mode_quit] = true;
            return mode_stay;
        }
        editor.quit = true;
        break;
    case keys_command_quit_keep:
        // Written now, so that a copy that cannot be written keeps the
        // window open instead of losing the edits on the way out.
        if (session_keep_edits() != 0) {
            quit_question.line =
                "The recovery copy could not be written, so the level stays open: " +
                messages_page_see() + ".";
            mode_redraw[editor_mode_quit] = true;
            return mode_stay;
        }
        editor.quit = true;
        break;
    case keys_command_quit_stay:
        return mode_leave;
    case keys_command_quit_help:
        return editor_mode_help;
    default:
        return keys_unhandled(command);
    }
    return mode_stay;
}

void quit_question_draw(const frame_state_struct *frame, damage_struct *damage) {
    (void)frame;
    SDL_Surface *dest = display_surface;
    if (dest == nullptr || !mode_redraw[editor_mode_quit]) {
        return;
    }
    const int left = 48;
    text_page_fill(dest, 0, 0, dest->w, dest->h, text_page_background);
    std::string heading = "Level " + std::to_string(session.level_number) + " has unsaved edits.";
    builtin_font_blit_scaled(dest, left, 120, text_page_accent, 2, heading.c_str());
    // The answers, one a line: the keys, then what they do.
    int y = 180;
    for (int line = 0;; line++) {
        const std::vector<const keys_foot_struct *> answer =
            keys_foot_entries(editor_mode_quit, line);
        if (answer.empty()) {
            break;
        }
        builtin_font_blit(dest, left, y, text_page_mark, keys_shown(answer[0]->command).c_str());
        builtin_font_blit(dest, left + 72, y, text_page_text, answer[0]->text);
        y += 20;
    }
    // Where the kept edits are found again, from anywhere.
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder) != nullptr) {
        // The page has no command line: there R on the start screen is all.
        std::string command =
            platform_text(recovery_open_command(folder, session.level_number), "");
        builtin_font_blit(dest, left, y + 12, text_page_dim,
                          platform_text("Kept edits open again with R on the start screen, or with",
                                        "Kept edits open again with R on the start screen.")
                              .c_str());
        // A long folder's command goes on in further rows.
        const size_t columns = static_cast<size_t>((dest->w - 2 * left) / builtin_font_advance);
        for (size_t at = 0; at < command.size() && at < 4 * columns; at += columns) {
            y += 14;
            builtin_font_blit(dest, left, y + 12, text_page_dim,
                              command.substr(at, columns).c_str());
        }
    }
    builtin_font_blit(dest, left, y + 46, text_page_accent, quit_question.line.c_str());
    mode_redraw[editor_mode_quit] = false;
    damage_whole(damage);
}
