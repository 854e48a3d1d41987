// The messages page under the dummy driver: every line the run printed,
// newest last, in rows; its key in every mode; its scrolling; and the
// lines that anything writes to standard output once it is kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "help_page.h"
#include "keys.h"
#include "message.h"
#include "messages_page.h"
#include "mode.h"

namespace {

class messages_page_test : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        message_reset();
    }
    void TearDown() override {
        while (editor.mode != editor_mode_level) {
            mode_close();
        }
        message_reset();
        editor_test::TearDown();
    }
    static std::vector<std::string> rows() {
        std::vector<std::string> all;
        for (int i = 0; i < messages_page_row_count(); i++) {
            all.push_back(messages_page_row(i));
        }
        return all;
    }
};

TEST_F(messages_page_test, every_printed_line_is_a_row_as_it_was_printed_the_newest_last) {
    const std::string long_line(messages_page_columns + 150, 'x');
    const struct {
        const char *name;
        std::vector<std::string> lines;
        std::vector<std::string> rows;
    } cases[] = {
        {"none", {}, {}},
        // The place stays on the page, which tells all; only the title drops it.
        {"a reason after its file",
         {"src/level.cpp:37\tLEVELS/PERM000.OBS", "Permission denied"},
         {"src/level.cpp:37 LEVELS/PERM000.OBS", "Permission denied"}},
        {"control characters as blanks", {"a\x1b[0mb\x7f"}, {"a [0mb "}},
        {"an empty line stays", {"one", "", "two"}, {"one", "", "two"}},
        {"a long line goes on, set in",
         {long_line},
         {std::string(messages_page_columns, 'x'),
          "  " + std::string(messages_page_columns - 2, 'x'), "  " + std::string(52, 'x')}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        message_reset();
        capture_stdout();
        for (const std::string &line : c.lines) {
            message_print("%s", line.c_str());
        }
        captured_stdout();
        EXPECT_EQ(rows(), c.rows);
    }
}

TEST_F(messages_page_test, the_oldest_lines_give_way_and_the_page_says_how_many) {
    capture_stdout();
    for (size_t i = 0; i < message_log_max + 3; i++) {
        message_print("line %zu", i);
    }
    captured_stdout();
    EXPECT_EQ(message_log_count(), message_log_max);
    EXPECT_EQ(message_log_dropped(), 3u);
    EXPECT_EQ(messages_page_row(0), "(3 older lines gave way to newer ones)");
    EXPECT_EQ(messages_page_row(1), "line 3");
    EXPECT_EQ(messages_page_row(messages_page_row_count() - 1),
              "line " + std::to_string(message_log_max + 2));
}

TEST_F(messages_page_test, its_key_opens_it_over_every_mode_which_gets_the_window_back) {
    const int modes[] = {editor_mode_level, editor_mode_palette, editor_mode_overview,
                         editor_mode_properties, editor_mode_help};
    for (int mode : modes) {
        SCOPED_TRACE(mode);
        mode_open(mode);
        key(SDLK_m, KMOD_LCTRL);
        EXPECT_EQ(editor.mode, editor_mode_messages);
        // The help page is replaced; any other mode stays open under the page.
        EXPECT_EQ(mode_is_open(mode), mode != editor_mode_help);
        key(SDLK_ESCAPE);
        EXPECT_EQ(editor.mode, mode == editor_mode_help ? editor_mode_level : mode);
        mode_open(mode);
        key(SDLK_m, KMOD_LCTRL);
        // The same key closes it.
        key(SDLK_m, KMOD_LCTRL);
        EXPECT_EQ(editor.mode, mode == editor_mode_help ? editor_mode_level : mode);
        while (editor.mode != editor_mode_level) {
            mode_close();
        }
    }
    // F1 on the page: the help in its place, over the mode under it.
    mode_open(editor_mode_palette);
    key(SDLK_m, KMOD_LCTRL);
    key(SDLK_F1);
    EXPECT_EQ(editor.mode, editor_mode_help);
    EXPECT_TRUE(mode_is_open(editor_mode_palette));
    EXPECT_FALSE(mode_is_open(editor_mode_messages));
    key(SDLK_ESCAPE);
    EXPECT_EQ(editor.mode, editor_mode_palette);
}

TEST_F(messages_page_test, it_opens_at_the_newest_line_scrolls_and_follows_new_lines) {
    capture_stdout();
    for (int i = 0; i < 100; i++) {
        message_print("line %d", i);
    }
    captured_stdout();
    const int last_top = 100 - messages_page_rows;
    ASSERT_EQ(messages_page_last_top(), last_top);
    key(SDLK_m, KMOD_LCTRL);
    const struct {
        SDLKey key;
        int top;
    } steps[] = {
        {SDLK_UNKNOWN, last_top},
        {SDLK_DOWN, last_top},
        {SDLK_UP, last_top - 1},
        {SDLK_PAGEUP, last_top - 1 - (messages_page_rows - 1)},
        {SDLK_HOME, 0},
        {SDLK_UP, 0},
        {SDLK_s, 1},
        {SDLK_SPACE, messages_page_rows},
        {SDLK_END, last_top},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(keys_key_text(step.key, 0));
        if (step.key != SDLK_UNKNOWN) {
            key(step.key);
        }
        EXPECT_EQ(messages_page.top, step.top);
    }
    // At the end it follows what comes; scrolled up it stays.
    capture_stdout();
    message_print("one more");
    captured_stdout();
    compose();
    EXPECT_EQ(messages_page.top, last_top + 1);
    key(SDLK_UP);
    capture_stdout();
    message_print("and another");
    captured_stdout();
    compose();
    EXPECT_EQ(messages_page.top, last_top);
    // Drawn: the page's background and its title in the accent colour.
    EXPECT_EQ(pixel(2, 2), text_page_background);
}

TEST_F(messages_page_test, kept_standard_output_brings_every_line_printed_to_the_page) {
    // As the program's entry does; the test process's output goes on as it did.
    ASSERT_EQ(message_keep_standard_output(), 0);
    message_reset();
    capture_stdout();
    // A loader prints its own lines, as they were printed before the page.
    printf("src/style.cpp:12\tSTYLES/DATA007.PAL\n");
    printf("No such file or directory\n");
    message_print("a line of the editor's");
    fputs("half a line, ", stdout);
    fputs("then its end\n", stdout);
    EXPECT_EQ(captured_stdout(), "src/style.cpp:12\tSTYLES/DATA007.PAL\nNo such file or directory\n"
                                 "a line of the editor's\nhalf a line, then its end\n");
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "src/style.cpp:12 STYLES/DATA007.PAL", "No such file or directory",
                          "a line of the editor's", "half a line, then its end"}));
}

} // namespace
