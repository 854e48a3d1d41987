// The running editor's lines: standard output keeps each as it is, and the
// window title shows the latest after the state for five seconds from the
// frame that first saw it.
#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.h"
#include "message.h"
#include "session.h"
#include "test_support.h"
#include "title.h"

namespace {

struct message_case {
    std::vector<std::string> lines;
    const char *shown;
    // What standard output gets, when it is not the lines as they are.
    const char *printed = nullptr;
};

TEST(message, a_line_is_printed_as_it_is_and_shown_without_its_place) {
    const message_case cases[] = {
        {{"src/quorvedit.cpp:341 nothing selected, cannot move"}, "nothing selected, cannot move"},
        {{"LEVELS/LEVEL000.DAT saved"}, "LEVELS/LEVEL000.DAT saved"},
        // A file's line and its reason read as one.
        {{"src/level.cpp:37\tLEVELS/PERM000.OBS", "Permission denied"},
         "LEVELS/PERM000.OBS: Permission denied"},
        // Only a place that is one: "src/" followed by a name, a colon and digits.
        {{"src/notes: 12 things"}, "src/notes: 12 things"},
        {{"src/a.cpp:x"}, "src/a.cpp:x"},
        // A title is one line, whatever bytes a path holds; on the terminal
        // the line keeps its tab and no control.
        {{"a\tb\nc\x1b[0m"}, "a b c [0m", "a\tb\\012c\\033[0m\n"},
        {{""}, ""},
    };
    for (const message_case &c : cases) {
        SCOPED_TRACE(c.shown);
        message_reset();
        capture_stdout();
        for (const std::string &line : c.lines) {
            message_print("%s", line.c_str());
        }
        std::string expected_out;
        for (const std::string &line : c.lines) {
            expected_out += line + "\n";
        }
        if (c.printed != nullptr) {
            expected_out = c.printed;
        }
        EXPECT_EQ(captured_stdout(), expected_out);
        EXPECT_EQ(message_current(1000), c.shown);
    }
    message_reset();
}

TEST(message, the_latest_frames_lines_are_shown_for_five_seconds_from_that_frame) {
    message_reset();
    capture_stdout();
    EXPECT_EQ(message_current(0), "");
    message_print("%s:%d nothing selected, cannot %s", "src/quorvedit.cpp", 9, "delete");
    // Dated by the first frame that sees it, not by when it was printed.
    EXPECT_EQ(message_current(70000), "nothing selected, cannot delete");
    EXPECT_EQ(message_current(70000 + message_shown_ms - 1), "nothing selected, cannot delete");
    EXPECT_EQ(message_current(70000 + message_shown_ms), "");
    EXPECT_EQ(message_current(90000), "");
    // A new line replaces the one shown, and its five seconds start again.
    message_print("first");
    EXPECT_EQ(message_current(100000), "first");
    message_print("second");
    EXPECT_EQ(message_current(102000), "second");
    EXPECT_EQ(message_current(106999), "second");
    EXPECT_EQ(message_current(107000), "");
    // Across the clock's wrap after 49 days.
    message_print("late");
    EXPECT_EQ(message_current(0xFFFFF000u), "late");
    EXPECT_EQ(message_current(0x00000100u), "late");
    EXPECT_EQ(message_current(0xFFFFF000u + message_shown_ms), "");
    // A long line is shortened for the title alone.
    const std::string long_line(300, 'x');
    message_print("%s", long_line.c_str());
    std::string shown = message_current(1);
    EXPECT_EQ(shown.size(), 200u);
    EXPECT_EQ(shown.substr(197), "...");
    EXPECT_EQ(captured_stdout(), "src/quorvedit.cpp:9 nothing selected, cannot delete\nfirst\n"
                                 "second\nlate\n" +
                                     long_line + "\n");
    message_reset();
}

TEST(message, the_title_shows_the_message_after_the_state) {
    title_state_struct state = {};
    state.level_number = 0;
    state.unsaved = true;
    state.scale = 2;
    state.message = "nothing selected, cannot move";
    char text[256];
    title_format(&state, text, sizeof text);
    EXPECT_STREQ(text,
                 "quorvedit: level 0, unsaved edits, scale 2 - nothing selected, cannot move");
    state.message = "";
    title_format(&state, text, sizeof text);
    EXPECT_STREQ(text, "quorvedit: level 0, unsaved edits, scale 2");
}

// The running editor: a key's refusal reaches the window title, and leaves
// it five seconds later.
class editor_message : public editor_test {};

std::string window_title() {
    char *title = nullptr;
    char *icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    return title != nullptr ? title : "";
}

TEST_F(editor_message, a_refused_key_shows_in_the_window_title_for_five_seconds) {
    session.level_loaded = true;
    message_reset();
    capture_stdout();
    press(SDLK_LEFT);
    std::string out = captured_stdout();
    EXPECT_NE(out.find("nothing selected, cannot move\n"), std::string::npos) << out;
    frame_state_struct frame = {};
    frame.ticks = 4000;
    session_update_title(&frame);
    EXPECT_EQ(window_title(), "quorvedit: level 0 - nothing selected, cannot move");
    frame.ticks = 8999;
    session_update_title(&frame);
    EXPECT_EQ(window_title(), "quorvedit: level 0 - nothing selected, cannot move");
    frame.ticks = 9000;
    session_update_title(&frame);
    EXPECT_EQ(window_title(), "quorvedit: level 0");
}

} // namespace
