// The start screen under the dummy driver, in temporary state and data
// folders: the folders opened before with their levels and recovery copies,
// its keys, the sample it writes and opens, and the whole program from
// quorvedit --start to a level and back to the list.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "builtin_font.h"
#include "editor_fixture.h"
#include "message.h"
#include "recent.h"
#include "recovery.h"
#include "start_screen.h"
#include "style.h"
#include "tribe.h"

namespace {

class start_screen_test : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        data_home = directory + "/data-home";
        ASSERT_EQ(setenv("XDG_DATA_HOME", data_home.c_str(), 1), 0);
        message_reset();
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        start_screen_close();
        editor.mode = editor_mode_level;
        editor_test::TearDown();
    }
    // A data folder under the test's directory holding level files of these numbers.
    std::string make_folder(const std::string &name, const std::vector<int> &levels) {
        std::string folder = directory + "/" + name;
        EXPECT_EQ(mkdir(folder.c_str(), 0777), 0);
        EXPECT_EQ(mkdir((folder + "/LEVELS").c_str(), 0777), 0);
        for (int n : levels) {
            char level_n[level_name_size];
            level_file_name(level_n, n);
            write_file(folder + "/" + level_n, bytes(30, 0));
        }
        // Names that only look like levels do not count.
        write_file(folder + "/LEVELS/LEVEL01.DAT", {});
        write_file(folder + "/LEVELS/LEVEL0001.DAT", {});
        write_file(folder + "/LEVELS/level002.dat", {});
        return folder;
    }
    static void key(SDLKey sym) {
        SDL_Event ev = {};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = sym;
        start_screen_event(&ev);
    }
    std::string cwd() const {
        char text[4096];
        return getcwd(text, sizeof text) != nullptr ? text : "";
    }
    std::string data_home;
};

TEST_F(start_screen_test, the_folders_opened_before_are_listed_most_recent_first) {
    std::string one = make_folder("one", {0, 1, 2});
    std::string two = make_folder("two", {5});
    capture_stdout();
    ASSERT_EQ(recent_add(one, 2), 0);
    ASSERT_EQ(recent_add(directory + "/gone", 0), 0);
    ASSERT_EQ(recent_add(two, 5), 0);
    // A recovery copy of level 1 of folder one waits.
    std::string copy;
    ASSERT_EQ(recovery_folder_at(one, 1, &copy), 0);
    level_struct saved = {};
    ASSERT_EQ(recovery_write(&saved, 1, copy), 0);
    EXPECT_EQ(captured_stdout(), "");

    start_screen_open();
    ASSERT_EQ(start_screen.entries.size(), 3u);
    EXPECT_EQ(start_screen.entries[0].folder.path, two);
    EXPECT_EQ(start_screen.entries[0].levels, 1);
    EXPECT_TRUE(start_screen.entries[0].recovery_levels.empty());
    EXPECT_EQ(start_screen.entries[1].levels, -1) << "a folder that is gone";
    EXPECT_EQ(start_screen.entries[2].folder.path, one);
    EXPECT_EQ(start_screen.entries[2].levels, 3);
    EXPECT_EQ(start_screen.entries[2].recovery_levels, std::vector<int>{1});
    EXPECT_EQ(start_screen.highlighted, 0);

    // Drawn with the built-in font: the highlight's bar under the first
    // folder, its path's glyphs on it, the second row plain.
    frame_state_struct frame = {};
    damage_struct damage;
    damage_clear(&damage);
    start_screen_draw(&frame, &damage);
    EXPECT_TRUE(damage.whole);
    EXPECT_EQ(pixel(33, 101), start_screen_bar);
    EXPECT_EQ(pixel(33, 117), start_screen_background);
    int text_pixels = 0;
    for (int x = 40; x < 40 + builtin_font_measure(two.c_str()); x++) {
        for (int y = 104; y < 104 + builtin_font_glyph_height; y++) {
            text_pixels += pixel(x, y) == start_screen_text;
        }
    }
    EXPECT_GT(text_pixels, 20);
    // The folder with a waiting copy is marked on its row.
    int marks[3] = {0, 0, 0};
    for (int row = 0; row < 3; row++) {
        for (int x = 522; x < 522 + builtin_font_measure("recovery copy"); x++) {
            for (int y = 104 + row * 16; y < 113 + row * 16; y++) {
                marks[row] += pixel(x, y) == start_screen_mark;
            }
        }
    }
    EXPECT_EQ(marks[0], 0);
    EXPECT_EQ(marks[1], 0);
    EXPECT_GT(marks[2], 10);
}

TEST_F(start_screen_test, keys_choose_a_folder_open_its_level_or_its_recovery_copy) {
    std::string one = make_folder("one", {0, 4});
    capture_stdout();
    ASSERT_EQ(recent_add(one, 4), 0);
    ASSERT_EQ(recent_add(directory + "/gone", 0), 0);
    std::string copy;
    ASSERT_EQ(recovery_folder_at(one, 4, &copy), 0);
    level_struct saved = {};
    ASSERT_EQ(recovery_write(&saved, 4, copy), 0);
    captured_stdout();
    start_screen_open();
    const std::string here = cwd();

    // The folder that is gone: R has nothing, Return says why and stays.
    capture_stdout();
    key(SDLK_UP);
    EXPECT_EQ(start_screen.highlighted, 0) << "the highlight stops at the top";
    key(SDLK_r);
    key(SDLK_RETURN);
    EXPECT_EQ(captured_stdout(), "no recovery copy waits for this folder\n" + directory +
                                     "/gone: No such file or directory\n");
    EXPECT_EQ(start_screen.line, directory + "/gone: No such file or directory");
    EXPECT_EQ(start_screen.action, start_screen_waiting);
    EXPECT_EQ(cwd(), here);

    key(SDLK_DOWN);
    key(SDLK_DOWN);
    EXPECT_EQ(start_screen.highlighted, 1) << "the highlight stops at the bottom";
    key(SDLK_RETURN);
    EXPECT_EQ(start_screen.action, start_screen_open_level);
    EXPECT_EQ(start_screen.level, 4);
    EXPECT_FALSE(start_screen.recover);
    EXPECT_EQ(cwd(), one);
    EXPECT_EQ(start_screen_next_mode(), editor_mode_levels) << "levels 0 and 4: their list";

    start_screen.action = start_screen_waiting;
    key(SDLK_r);
    EXPECT_EQ(start_screen.action, start_screen_open_level);
    EXPECT_EQ(start_screen.level, 4);
    EXPECT_TRUE(start_screen.recover);
    EXPECT_EQ(start_screen_next_mode(), editor_mode_level) << "a recovery copy opens as it is";

    editor.quit = false;
    key(SDLK_ESCAPE);
    EXPECT_TRUE(editor.quit);
}

TEST_F(start_screen_test, a_click_highlights_a_folder_and_a_second_click_opens_it) {
    std::string one = make_folder("one", {0});
    std::string two = make_folder("two", {0});
    capture_stdout();
    ASSERT_EQ(recent_add(one, 0), 0);
    ASSERT_EQ(recent_add(two, 0), 0);
    captured_stdout();
    start_screen_open();
    SDL_Event ev = {};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = 200;
    ev.button.y = 100 + 16 + 3;
    start_screen_event(&ev);
    EXPECT_EQ(start_screen.highlighted, 1);
    EXPECT_EQ(start_screen.action, start_screen_waiting);
    start_screen_event(&ev);
    EXPECT_EQ(start_screen.action, start_screen_open_level);
    EXPECT_EQ(cwd(), one);
    EXPECT_EQ(start_screen_next_mode(), editor_mode_level) << "a folder of one level opens it";
    // Below the list nothing is chosen.
    start_screen.action = start_screen_waiting;
    ev.button.y = 100 + 16 * 5;
    start_screen_event(&ev);
    EXPECT_EQ(start_screen.action, start_screen_waiting);
}

TEST_F(start_screen_test, s_writes_the_sample_into_the_data_folder_once_and_opens_it) {
    start_screen_open();
    EXPECT_TRUE(start_screen.entries.empty());
    const std::string sample = data_home + "/quorvedit/sample";
    capture_stdout();
    key(SDLK_s);
    EXPECT_EQ(captured_stdout(), "the sample data is written in " + sample + "\n");
    EXPECT_EQ(start_screen.action, start_screen_open_level);
    EXPECT_EQ(start_screen.level, 0);
    EXPECT_EQ(cwd(), sample);
    EXPECT_TRUE(file_exists(sample + "/LEVELS/LEVEL000.DAT"));
    EXPECT_TRUE(file_exists(sample + "/GRAPHICS/FONT.DIN"));

    // Written once: edits saved there are never written over.
    write_file(sample + "/LEVELS/LEVEL000.DAT", {1, 2, 3});
    start_screen_open();
    capture_stdout();
    key(SDLK_s);
    EXPECT_EQ(captured_stdout(), sample + " already holds files: they are opened as they are\n");
    EXPECT_EQ(start_screen.action, start_screen_open_level);
    EXPECT_EQ(read_file(sample + "/LEVELS/LEVEL000.DAT"), (bytes{1, 2, 3}));
}

// The whole program: --start, S, then the level view's Escape; the sample's
// folder is then the first of the list.
TEST_F(start_screen_test, the_program_opens_the_sample_from_the_start_screen_and_remembers_it) {
    SDL_Event ev = {};
    ev.type = SDL_KEYDOWN;
    ev.key.type = SDL_KEYDOWN;
    ev.key.state = SDL_PRESSED;
    for (SDLKey sym : {SDLK_s, SDLK_ESCAPE}) {
        ev.key.keysym.sym = sym;
        ASSERT_EQ(SDL_PushEvent(&ev), 0);
    }
    // The program loads its own level, style, tribe and font.
    level = level_struct();
    style = style_struct();
    tribe = tribe_struct();
    font = graphics_struct();
    std::string program = "quorvedit";
    std::string start = "--start";
    char *argv[] = {&program[0], &start[0], nullptr};
    capture_stdout();
    EXPECT_EQ(quorvedit_main(2, argv), 0);
    std::string out = captured_stdout();
    const std::string sample = data_home + "/quorvedit/sample";
    EXPECT_NE(out.find("the sample data is written in " + sample + "\n"), std::string::npos) << out;
    // The level loaded: no loader reported a file.
    EXPECT_EQ(out.find('\t'), std::string::npos) << out;
    std::vector<recent_folder_struct> folders;
    ASSERT_EQ(recent_read(&folders), 0);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].path, sample);
    EXPECT_EQ(folders[0].level, 0);
    // editor_test's surface went with the program's end.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    ASSERT_EQ(video_init(surface_width, surface_height, 0), 0);
}

} // namespace
