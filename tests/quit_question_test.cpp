// The question before quitting with unsaved edits, under the dummy driver:
// when Escape and the window's close button ask, and what S, K and Escape
// answer, with a save that works and one that fails.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "message.h"
#include "mode.h"
#include "quit_question.h"
#include "recovery.h"
#include "session.h"

namespace {

class quit_question_test : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        message_reset();
        open_saved_level_seven();
        ASSERT_EQ(recovery_folder(7, &session.recovery_folder), 0);
    }
    void TearDown() override {
        while (editor.mode != editor_mode_level) {
            mode_close();
        }
        quit_question.ask = false;
        editor_test::TearDown();
    }
    static void close_window() {
        SDL_Event ev = {};
        ev.type = SDL_QUIT;
        editor_handle_event(&ev);
    }
};

// One way out: whether quitting asks, whether edits are unsaved, what is
// done (keys, or the window closed: SDLK_UNKNOWN), and what comes of it.
struct quit_case {
    const char *name;
    bool ask;
    bool edit;
    std::vector<SDLKey> keys;
    bool break_save;
    bool quits;
    int mode;
    bool saved;
    // No recovery folder is known (no state directory): K cannot keep.
    bool no_recovery = false;
};

TEST_F(quit_question_test,
       escape_and_the_close_button_ask_only_with_unsaved_edits_when_asking_is_on) {
    const quit_case cases[] = {
        // quorvedit N: Escape quits at once, unsaved edits or not.
        {"not asking, edited, Escape",
         false,
         true,
         {SDLK_ESCAPE},
         false,
         true,
         editor_mode_level,
         false},
        {"not asking, edited, close",
         false,
         true,
         {SDLK_UNKNOWN},
         false,
         true,
         editor_mode_level,
         false},
        // A session from the start screen asks, but only with unsaved edits.
        {"asking, nothing edited, Escape",
         true,
         false,
         {SDLK_ESCAPE},
         false,
         true,
         editor_mode_level,
         false},
        {"asking, edited, Escape",
         true,
         true,
         {SDLK_ESCAPE},
         false,
         false,
         editor_mode_quit,
         false},
        {"asking, edited, close",
         true,
         true,
         {SDLK_UNKNOWN},
         false,
         false,
         editor_mode_quit,
         false},
        {"Escape, Escape stays",
         true,
         true,
         {SDLK_ESCAPE, SDLK_ESCAPE},
         false,
         false,
         editor_mode_level,
         false},
        {"Escape, S saves and quits",
         true,
         true,
         {SDLK_ESCAPE, SDLK_s},
         false,
         true,
         editor_mode_quit,
         true},
        {"Escape, K quits unsaved",
         true,
         true,
         {SDLK_ESCAPE, SDLK_k},
         false,
         true,
         editor_mode_quit,
         false},
        {"close, K quits unsaved",
         true,
         true,
         {SDLK_UNKNOWN, SDLK_k},
         false,
         true,
         editor_mode_quit,
         false},
        // Closing the window again while it asks quits.
        {"close, close quits",
         true,
         true,
         {SDLK_UNKNOWN, SDLK_UNKNOWN},
         false,
         true,
         editor_mode_quit,
         false},
        // F1 lays the help over the question, which has the window again
        // when the help closes; closing the window under the help quits as
        // it does under the question.
        {"Escape, F1 shows the help",
         true,
         true,
         {SDLK_ESCAPE, SDLK_F1},
         false,
         false,
         editor_mode_help,
         false},
        {"Escape, F1, Escape asks again",
         true,
         true,
         {SDLK_ESCAPE, SDLK_F1, SDLK_ESCAPE},
         false,
         false,
         editor_mode_quit,
         false},
        {"Escape, F1, close quits",
         true,
         true,
         {SDLK_ESCAPE, SDLK_F1, SDLK_UNKNOWN},
         false,
         true,
         editor_mode_help,
         false},
        // Other keys do nothing while it asks.
        {"Escape, Q, Left",
         true,
         true,
         {SDLK_ESCAPE, SDLK_q, SDLK_LEFT},
         false,
         false,
         editor_mode_quit,
         false},
        // A save that fails does not quit.
        {"Escape, S fails",
         true,
         true,
         {SDLK_ESCAPE, SDLK_s},
         true,
         false,
         editor_mode_quit,
         false},
    };
    for (const quit_case &c : cases) {
        SCOPED_TRACE(c.name);
        while (editor.mode != editor_mode_level) {
            mode_close();
        }
        editor.quit = false;
        quit_question.ask = c.ask;
        session.saved_state = history_state(&history);
        if (c.edit) {
            move_object(0, 0, 8, 0);
        }
        ASSERT_EQ(session_unsaved(), c.edit);
        if (c.break_save) {
            ASSERT_EQ(rename("LEVELS", "gone"), 0);
        }
        std::string recovery = session.recovery_folder;
        if (c.no_recovery) {
            session.recovery_folder.clear();
        }
        capture_stdout();
        for (SDLKey k : c.keys) {
            if (k == SDLK_UNKNOWN) {
                close_window();
            } else {
                key(k);
            }
            compose();
        }
        std::string out = captured_stdout();
        EXPECT_EQ(editor.quit, c.quits);
        EXPECT_EQ(editor.mode, c.mode);
        EXPECT_EQ(file_exists("LEVELS/LEVEL007.DAT"), c.saved);
        EXPECT_EQ(session_unsaved(), c.edit && !c.saved);
        if (c.break_save) {
            EXPECT_NE(quit_question.line.find("see the messages, Ctrl+M"), std::string::npos)
                << quit_question.line;
            ASSERT_EQ(rename("gone", "LEVELS"), 0);
        }
        if (c.saved) {
            EXPECT_EQ(out,
                      "LEVELS/LEVEL007.DAT, LEVELS/TEMP004.OBS and LEVELS/PERM005.OBS saved\n");
            ASSERT_EQ(remove("LEVELS/LEVEL007.DAT"), 0);
        }
    }
}

TEST_F(quit_question_test, the_page_names_the_level_and_gives_the_answers_keys) {
    quit_question.ask = true;
    move_object(0, 0, 8, 0);
    key(SDLK_ESCAPE);
    ASSERT_EQ(editor.mode, editor_mode_quit);
    compose();
    // The page covers the level view in its own background colour.
    EXPECT_EQ(pixel(2, 2), text_page_background);
    EXPECT_EQ(pixel(630, 470), text_page_background);
    // Escape gives the level view back, drawn again.
    key(SDLK_ESCAPE);
    EXPECT_EQ(editor.mode, editor_mode_level);
    EXPECT_TRUE(editor.redraw);
    EXPECT_FALSE(editor.quit);
}

} // namespace
