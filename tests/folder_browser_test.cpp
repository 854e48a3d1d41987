// The folder browser of the start screen under the dummy driver, in a
// scratch folder: what it lists and marks, the bounds of reading a folder,
// typed paths and their completion, and its keys from the start screen to
// an opened data folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "folder_browser.h"
#include "keys.h"
#include "level_folder.h"
#include "message.h"
#include "mode.h"
#include "start_screen.h"

namespace {

class folder_browser_test : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        message_reset();
        home = directory + "/home";
        ASSERT_EQ(mkdir(home.c_str(), 0777), 0);
        const char *old = getenv("HOME");
        old_home = old != nullptr ? old : "";
        ASSERT_EQ(setenv("HOME", home.c_str(), 1), 0);
        // The browser starts in the working directory: one of the test's own.
        top = directory + "/top";
        ASSERT_EQ(mkdir(top.c_str(), 0777), 0);
        ASSERT_EQ(chdir(top.c_str()), 0);
    }
    void TearDown() override {
        while (editor.mode != editor_mode_level) {
            mode_close();
        }
        setenv("HOME", old_home.c_str(), 1);
        editor_test::TearDown();
    }
    // A folder at path (under the test's directory) holding LEVELS/ with
    // level files of these numbers.
    void make_game_folder(const std::string &path, const std::vector<int> &levels) {
        ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
        ASSERT_EQ(mkdir((path + "/LEVELS").c_str(), 0777), 0);
        for (int n : levels) {
            char level_n[level_name_size];
            level_file_name(level_n, n);
            write_file(path + "/" + level_n, bytes(30, 0));
        }
    }
    static void make_folder(const std::string &path) {
        ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
    }
    static std::string cwd() {
        char text[4096];
        return getcwd(text, sizeof text) != nullptr ? text : "";
    }
    // The names of the rows after the folder itself.
    static std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (const folder_browser_entry_struct &entry : folder_browser.entries) {
            names.push_back(entry.name);
        }
        return names;
    }
    // Types text as keys do (the characters of keys made by a program are
    // the keys' own).
    static void type(const std::string &text) {
        for (char c : text) {
            SDL_Event ev = {};
            ev.type = SDL_KEYDOWN;
            ev.key.keysym.sym = static_cast<SDLKey>(c);
            ev.key.keysym.unicode = static_cast<Uint16>(c);
            editor_handle_event(&ev);
        }
    }
    std::string home;
    std::string old_home;
    std::string top;
};

TEST_F(folder_browser_test, a_folder_holds_game_data_when_its_levels_folder_holds_level_files) {
    make_game_folder("two", {3, 1});
    make_game_folder("none", {});
    write_file("none/LEVELS/LEVEL01.DAT", {});
    write_file("none/LEVELS/level002.dat", {});
    make_folder("bare");
    make_folder("levels_file");
    write_file("levels_file/LEVELS", {});
    make_folder("fifo");
    ASSERT_EQ(mkfifo("fifo/LEVELS", 0666), 0);
    // Only plain files and links named as level files are levels: not a
    // folder, a FIFO or a near name.
    make_game_folder("odd", {6});
    make_folder("odd/LEVELS/LEVEL002.DAT");
    ASSERT_EQ(mkfifo("odd/LEVELS/LEVEL003.DAT", 0666), 0);
    ASSERT_EQ(symlink("LEVEL006.DAT", "odd/LEVELS/LEVEL008.DAT"), 0);
    write_file("odd/LEVELS/LEVEL0009.DAT", bytes(30, 0));
    const struct {
        const char *folder;
        bool game_data;
        int levels;
        int first_level;
        const char *lacks;
    } cases[] = {
        {"two", true, 2, 1, ""},
        {"none", false, 0, -1, "no level file (LEVELS/LEVEL000.DAT and so on) in LEVELS/"},
        {"bare", false, 0, -1, "no LEVELS/ folder"},
        {"levels_file", false, 0, -1, "no LEVELS/ folder"},
        // A FIFO is never opened: nothing waits on it.
        {"fifo", false, 0, -1, "no LEVELS/ folder"},
        {"odd", true, 2, 6, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        folder_browser_data_struct data = folder_browser_data(top + "/" + c.folder);
        EXPECT_EQ(data.game_data, c.game_data);
        EXPECT_EQ(data.levels, c.levels);
        EXPECT_EQ(data.first_level, c.first_level);
        EXPECT_EQ(data.lacks, c.lacks);
    }
    // The level list and check still show the others, each with what its
    // load says it is.
    std::vector<int> numbers;
    level_folder_numbers((top + "/odd").c_str(), &numbers);
    EXPECT_EQ(numbers, (std::vector<int>{2, 3, 6, 8}));
}

TEST_F(folder_browser_test, only_folders_are_listed_sorted_with_hidden_ones_last) {
    make_folder("b");
    make_folder("a");
    make_folder(".hidden");
    make_folder("B");
    write_file("file", {});
    ASSERT_EQ(mkfifo("pipe", 0666), 0);
    ASSERT_EQ(symlink("a", "link_to_folder"), 0);
    ASSERT_EQ(symlink("pipe", "link_to_pipe"), 0);
    ASSERT_EQ(symlink("nowhere", "dangling"), 0);
    ASSERT_EQ(mknod("device", S_IFCHR | 0666, makedev(1, 3)) == 0 || errno == EPERM, true);
    std::vector<std::string> names;
    bool cut = true;
    std::string reason;
    ASSERT_EQ(folder_browser_list(top, &names, &cut, &reason), 0) << reason;
    EXPECT_FALSE(cut);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b", "link_to_folder", ".hidden"}));
    EXPECT_EQ(folder_browser_list(top + "/file", &names, &cut, &reason), -1);
    EXPECT_EQ(reason, "Not a directory");
    EXPECT_EQ(folder_browser_list(top + "/pipe", &names, &cut, &reason), -1);
    EXPECT_TRUE(names.empty());
}

TEST_F(folder_browser_test, reading_a_huge_folder_stops_at_its_bounds_and_says_so) {
    // More entries than are read: the listing stops there, quickly.
    make_folder("huge");
    for (int i = 0; i < 100000; i++) {
        std::string name = "huge/f" + std::to_string(i);
        int descriptor = open(name.c_str(), O_CREAT | O_WRONLY, 0666);
        ASSERT_GE(descriptor, 0);
        close(descriptor);
    }
    make_folder("huge/z_folder");
    std::vector<std::string> names;
    bool cut = false;
    std::string reason;
    ASSERT_EQ(folder_browser_list(top + "/huge", &names, &cut, &reason), 0);
    EXPECT_TRUE(cut);
    EXPECT_LE(names.size(), 1u);
    // More subfolders than are kept.
    make_folder("many");
    for (int i = 0; i <= folder_browser_kept_max; i++) {
        make_folder("many/d" + std::to_string(i));
    }
    ASSERT_EQ(folder_browser_list(top + "/many", &names, &cut, &reason), 0);
    EXPECT_TRUE(cut);
    EXPECT_EQ(names.size(), static_cast<size_t>(folder_browser_kept_max));
    // The browser says so when it shows such a folder.
    ASSERT_EQ(folder_browser_enter(top + "/many", ""), 0);
    EXPECT_EQ(folder_browser.line, "only the first 10000 folders are listed (type a name to reach "
                                   "the others)");
}

TEST_F(folder_browser_test, a_typed_path_is_read_from_slash_home_or_the_folder_shown) {
    const struct {
        const char *shown;
        const char *typed;
        std::string path;
    } cases[] = {
        {"/a/b", "/x/y", "/x/y"},
        {"/a/b", "c", "/a/b/c"},
        {"/a/b", "c/../../d", "/a/d"},
        {"/a/b", "..", "/a"},
        {"/a", "../../..", "/"},
        {"/", "..", "/"},
        {"/a/b", "./c//d/.", "/a/b/c/d"},
        {"/a/b", "~", home},
        {"/a/b", "~/games/", home + "/games"},
        // Not the home: a folder of that name.
        {"/a/b", "~games", "/a/b/~games"},
        {"/a/b", "", "/a/b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " + " + c.typed);
        EXPECT_EQ(folder_browser_resolve(c.shown, c.typed), c.path);
    }
    EXPECT_EQ(folder_browser_parent("/a/b"), "/a");
    EXPECT_EQ(folder_browser_parent("/a"), "/");
    EXPECT_EQ(folder_browser_parent("/"), "/");
}

TEST_F(folder_browser_test, tab_completes_the_last_folder_name_as_far_as_the_folders_agree) {
    make_folder("games");
    make_folder("games/alpha_one");
    make_folder("games/alpha_two");
    make_folder("games/beta");
    write_file("games/bfile", {});
    make_folder(home + "/mine");
    const struct {
        const char *typed;
        const char *completed;
        int matches;
    } cases[] = {
        {"gam", "games/", 1},
        {"games/al", "games/alpha_", 2},
        {"games/alpha_t", "games/alpha_two/", 1},
        // A file is no folder to complete.
        {"games/b", "games/beta/", 1},
        {"games/x", "games/x", 0},
        {"nowhere/a", "nowhere/a", 0},
        {"~", "~/", 0},
        {"~/mi", "~/mine/", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        int matches = -1;
        std::vector<std::string> names;
        EXPECT_EQ(folder_browser_complete(top, c.typed, &matches, &names), c.completed);
        EXPECT_EQ(matches, c.matches);
    }
    int matches = 0;
    std::vector<std::string> names;
    folder_browser_complete(top, "games/", &matches, &names);
    EXPECT_EQ(names, (std::vector<std::string>{"alpha_one", "alpha_two", "beta"}));
}

TEST_F(folder_browser_test, keys_walk_the_folders_and_open_one_with_game_data_as_data_would) {
    make_folder("plain");
    make_folder("plain/inner");
    make_game_folder("plain/game", {4, 2, 7});
    make_game_folder("single", {5});
    mode_open(editor_mode_start);
    key(SDLK_o);
    ASSERT_EQ(editor.mode, editor_mode_folders);
    ASSERT_EQ(folder_browser.folder, top);
    ASSERT_EQ(listed(), (std::vector<std::string>{"plain", "single"}));
    // One step at a time: (key, the folder shown, the row highlighted, the line).
    const struct {
        SDLKey key;
        std::string folder;
        int highlighted;
        const char *line;
    } steps[] = {
        {SDLK_UP, top, 0, ""},
        // Return on the folder shown, which holds no game data, says what it lacks.
        {SDLK_RETURN, top, 0, "holds no game data: no LEVELS/ folder"},
        {SDLK_DOWN, top, 1, ""},
        // Return goes into a folder without game data...
        {SDLK_RETURN, top + "/plain", 0, ""},
        {SDLK_DOWN, top + "/plain", 1, ""},
        {SDLK_DOWN, top + "/plain", 2, ""},
        {SDLK_DOWN, top + "/plain", 2, ""},
        // ... Backspace goes up, the folder it came from highlighted...
        {SDLK_BACKSPACE, top, 1, ""},
        {SDLK_RIGHT, top + "/plain", 0, ""},
        {SDLK_LEFT, top, 1, ""},
        // ... and Right goes into one even with game data.
        {SDLK_DOWN, top, 2, ""},
        {SDLK_RIGHT, top + "/single", 0, ""},
        {SDLK_BACKSPACE, top, 2, ""},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(keys_key_text(step.key, 0) + " to " + step.folder);
        folder_browser.line.clear();
        key(step.key);
        EXPECT_EQ(folder_browser.folder, step.folder);
        EXPECT_EQ(folder_browser.highlighted, step.highlighted);
        EXPECT_NE(folder_browser.line.find(step.line), std::string::npos) << folder_browser.line;
        EXPECT_EQ(start_screen.action, start_screen_waiting);
    }
    // Return on a folder with game data opens it: its first level, one level
    // so no list; back on the start screen, which ends its wait.
    key(SDLK_RETURN);
    EXPECT_EQ(editor.mode, editor_mode_start);
    EXPECT_EQ(start_screen.action, start_screen_open_level);
    EXPECT_EQ(start_screen.level, 5);
    EXPECT_FALSE(start_screen.recover);
    EXPECT_EQ(start_screen_next_mode(), editor_mode_level);
    EXPECT_EQ(cwd(), top + "/single");
}

TEST_F(folder_browser_test, a_typed_path_with_tab_opens_a_game_folder_and_escape_goes_back) {
    make_folder("games");
    make_game_folder("games/mine", {4, 2, 7});
    mode_open(editor_mode_start);
    key(SDLK_o);
    // Escape on a typed path forgets it; on none it closes the browser.
    type("gam");
    EXPECT_EQ(folder_browser.typed, "gam");
    key(SDLK_ESCAPE);
    EXPECT_EQ(folder_browser.typed, "");
    EXPECT_EQ(editor.mode, editor_mode_folders);
    key(SDLK_ESCAPE);
    EXPECT_EQ(editor.mode, editor_mode_start);
    key(SDLK_o);
    // A path that is no folder stays typed, said so.
    type("games/nothing");
    key(SDLK_RETURN);
    EXPECT_EQ(folder_browser.line, top + "/games/nothing: No such file or directory");
    for (int i = 0; i < 7; i++) {
        key(SDLK_BACKSPACE);
    }
    EXPECT_EQ(folder_browser.typed, "games/");
    EXPECT_EQ(folder_browser.folder, top);
    type("m");
    key(SDLK_TAB);
    EXPECT_EQ(folder_browser.typed, "games/mine/");
    key(SDLK_RETURN);
    EXPECT_EQ(editor.mode, editor_mode_start);
    EXPECT_EQ(start_screen.action, start_screen_open_level);
    // Several levels: the first, with their list over it.
    EXPECT_EQ(start_screen.level, 2);
    EXPECT_EQ(start_screen_next_mode(), editor_mode_levels);
    EXPECT_EQ(cwd(), top + "/games/mine");
}

TEST_F(folder_browser_test, page_keys_and_the_wheel_keep_the_highlight_in_sight) {
    for (int i = 0; i < 50; i++) {
        char name[16];
        snprintf(name, sizeof name, "d%02d", i);
        make_folder(name);
    }
    mode_open(editor_mode_start);
    key(SDLK_o);
    const int page = folder_browser_rows - 1;
    // (key, the row highlighted, the first row shown): 51 rows in all.
    const struct {
        SDLKey key;
        int highlighted;
        int top;
    } steps[] = {
        {SDLK_PAGEDOWN, page, 0},
        {SDLK_PAGEDOWN, 2 * page, 2 * page - folder_browser_rows + 1},
        {SDLK_PAGEDOWN, 50, 50 - folder_browser_rows + 1},
        {SDLK_DOWN, 50, 50 - folder_browser_rows + 1},
        {SDLK_PAGEUP, 50 - page, 50 - page},
        {SDLK_PAGEUP, 50 - 2 * page, 50 - 2 * page},
        {SDLK_PAGEUP, 0, 0},
        {SDLK_UP, 0, 0},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(keys_key_text(step.key, 0));
        key(step.key);
        EXPECT_EQ(folder_browser.highlighted, step.highlighted);
        EXPECT_EQ(folder_browser.top, step.top);
    }
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEBUTTONDOWN;
    wheel.button.button = SDL_BUTTON_WHEELDOWN;
    wheel.button.x = 100;
    wheel.button.y = 100;
    editor_handle_event(&wheel);
    EXPECT_EQ(folder_browser.top, 3);
    wheel.button.button = SDL_BUTTON_WHEELUP;
    editor_handle_event(&wheel);
    editor_handle_event(&wheel);
    EXPECT_EQ(folder_browser.top, 0);
}

TEST_F(folder_browser_test, a_click_highlights_a_row_and_a_second_click_chooses_it) {
    make_folder("a");
    make_folder("b");
    mode_open(editor_mode_start);
    key(SDLK_o);
    compose();
    // The page is drawn in the pages' colours, the highlight's bar on row 0.
    EXPECT_EQ(pixel(2, 2), text_page_background);
    EXPECT_EQ(pixel(30, folder_browser_list_y + 1), text_page_bar);
    auto click_row = [](int row) {
        SDL_Event ev = {};
        ev.type = SDL_MOUSEBUTTONDOWN;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = 100;
        ev.button.y =
            static_cast<Uint16>(folder_browser_list_y + row * folder_browser_row_height + 5);
        editor_handle_event(&ev);
    };
    click_row(2);
    EXPECT_EQ(folder_browser.highlighted, 2);
    EXPECT_EQ(folder_browser.folder, top);
    click_row(2);
    EXPECT_EQ(folder_browser.folder, top + "/b");
}

} // namespace
