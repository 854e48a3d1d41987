// The whole program in this process under the dummy video driver: the
// command line, the order of start-up, a run driven by queued events, and
// shut-down.
#include <cstdlib>
#include <fstream>
#include <regex>

#include "display.h"
#include "keys.h"
#include "level.h"
#include "quorvedit.h"
#include "style.h"
#include "test_support.h"
#include "tribe.h"

namespace {

// Calls the program's entry point directly with made-up argument lists, then checks the returned
// status, the captured standard output, the files on disk and whether SDL's video is still up.
// Tests that open the editor push their key presses first, end them with Escape so that the run
// finishes, and only then start the capture and the run. The program keeps its state in globals
// that outlive a run, so the fixture resets them before each test and shuts SDL down after it.
// Level files written into the scratch directory are the input of the editing tests, and the same
// files read back are their result.
class editor_main : public scratch_test {
  protected:
    void SetUp() override {
        scratch_test::SetUp();
        // An earlier test in this process may have left these globals filled; value-initialised
        // copies give the next run the zeroed state a fresh process would have.
        level = level_struct();
        style = style_struct();
        tribe = tribe_struct();
        font = graphics_struct();
        display_surface = nullptr;
    }
    void TearDown() override {
        // Also covers a test that stopped early with video still open. A screen surface belongs to
        // SDL and does not survive the quit, so the pointer is cleared right after it.
        SDL_Quit();
        display_surface = nullptr;
        scratch_test::TearDown();
    }
    // Opens the video subsystem so that events can wait in the queue for the
    // program's first frame.
    void queue_keys(const std::vector<std::pair<SDLKey, SDLMod>> &keys) {
        // The ASSERT macros return from the function they stand in, which is why this helper
        // returns void.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        for (const auto &key : keys) {
            // Zeroing the whole union leaves the scancode and the unicode value at 0, so a queued
            // key is told apart by its symbol and modifiers alone.
            SDL_Event ev = {};
            ev.type = SDL_KEYDOWN;
            ev.key.type = SDL_KEYDOWN;
            ev.key.state = SDL_PRESSED;
            ev.key.keysym.sym = key.first;
            ev.key.keysym.mod = key.second;
            // SDL_PushEvent returns 0 when the event went in; a full queue would fail here and not
            // later as a key that seems to do nothing.
            ASSERT_EQ(SDL_PushEvent(&ev), 0);
        }
    }
    // Takes the list by value because the program name is inserted into it and argv needs writable
    // characters that live until the call returns.
    int run(std::vector<std::string> arguments) {
        std::vector<char *> argv;
        // Must come before any pointer is taken: the insertion moves the strings, and pointers
        // into them would dangle.
        arguments.insert(arguments.begin(), "quorvedit");
        for (std::string &argument : arguments) {
            // Valid for an empty argument too, where it points at the terminating null, so the ""
            // case reaches the program as a real, empty argument.
            argv.push_back(&argument[0]);
        }
        argv.push_back(nullptr);
        // The closing null is left out of the count, as for a real main: run({"5"}) passes
        // "quorvedit", "5", nullptr and an argc of 2.
        return quorvedit_main(static_cast<int>(argv.size()) - 1, argv.data());
    }
};

TEST_F(editor_main, help_and_version_answer_without_a_window) {
    for (const char *option : {"--help", "--version"}) {
        capture_stdout();
        EXPECT_EQ(run({option}), 0);
        std::string out = captured_stdout();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << option;
        EXPECT_EQ(display_surface, nullptr);
        if (std::string(option) == "--version") {
            // The version, then the copyright line of LICENSE and the license's name.
            std::vector<std::string> version = text_lines(out);
            // Fatal on a wrong count, since the lines are indexed below.
            ASSERT_EQ(version.size(), 4u) << out;
            EXPECT_EQ(version[0], std::string("quorvedit ") + quorvedit_version);
            std::ifstream license(QUORVEDIT_SOURCE_DIR "/LICENSE");
            std::string line;
            // rfind with position 0 can match only at the start of the line, so this is a prefix
            // test; the loop stops with the first such line still in the variable.
            while (std::getline(license, line) && line.rfind("Copyright ", 0) != 0) {
            }
            EXPECT_EQ(version[1], line);
            // The check before ties the output to the LICENSE file, this one to the exact wording,
            // so changing the notice means changing this line as well.
            EXPECT_EQ(version[1], "Copyright (c) 2026 the quorvedit developers");
            EXPECT_EQ(version[2].rfind("MIT License", 0), 0u) << version[2];
        } else {
            EXPECT_NE(out.find("usage: quorvedit [LEVEL]"), std::string::npos);
            // Single letters carry the newline and indent of their help line, because a bare "M"
            // or "F" would also be found inside other words.
            for (const char *key : {"Escape",
                                    "Alt+Return",
                                    "Insert",
                                    "Delete",
                                    "Page Up",
                                    "Page Down",
                                    "Home",
                                    "End",
                                    "W, A, S, D",
                                    "Shift",
                                    "Tab",
                                    "mouse wheel",
                                    "\n  M ",
                                    "\n  F ",
                                    "--scale N",
                                    "--scale auto",
                                    "QUORVEDIT_SCALE",
                                    "--recover",
                                    "Ctrl+C",
                                    "Ctrl+X",
                                    "Ctrl+V",
                                    "Shift+click",
                                    "Shift+left drag"}) {
                EXPECT_NE(out.find(key), std::string::npos) << key;
            }
            // The keys of every mode, whole, as the help page shows them.
            EXPECT_NE(out.find("\n\n" + keys_help_text()), std::string::npos) << out;
        }
    }
}

// Every level argument that is not a whole number from 0 to 999, and a second
// one, is refused with one line and status 2 before the display library
// starts; -h and -help answer as --help does.
TEST_F(editor_main, wrong_level_arguments_are_refused_before_any_window) {
    // The second member is the whole expected output. The argument is echoed as given, so " 12"
    // leaves two spaces after the first colon and the empty argument leaves nothing between the
    // two colons.
    const std::pair<std::vector<std::string>, const char *> cases[] = {
        {{"abc"}, "quorvedit: abc: the level is a whole number from 0 to 999\n"},
        {{"3x"}, "quorvedit: 3x: the level is a whole number from 0 to 999\n"},
        {{"99999999999"}, "quorvedit: 99999999999: the level is a whole number from 0 to 999\n"},
        {{"1000"}, "quorvedit: 1000: the level is a whole number from 0 to 999\n"},
        {{"-3"}, "quorvedit: -3: the level is a whole number from 0 to 999\n"},
        {{"+3"}, "quorvedit: +3: the level is a whole number from 0 to 999\n"},
        {{" 12"}, "quorvedit:  12: the level is a whole number from 0 to 999\n"},
        {{""}, "quorvedit: : the level is a whole number from 0 to 999\n"},
        {{"3", "4"}, "quorvedit: 4: only one level number may be given (level 3 is already)\n"},
        {{"-x"}, "quorvedit: unknown option -x (quorvedit --help lists them)\n"},
        {{"--data"}, "quorvedit: --data needs a value: a data directory\n"},
        {{"--data="}, "quorvedit: --data needs a value: a data directory\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.second);
        capture_stdout();
        EXPECT_EQ(run(c.first), 2);
        EXPECT_EQ(captured_stdout(), c.second);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        EXPECT_EQ(display_surface, nullptr);
    }
    // The --help text is the reference for the other spellings. They are given after a valid level
    // 7, which shows that help wins over opening a level.
    capture_stdout();
    EXPECT_EQ(run({"--help"}), 0);
    const std::string help = captured_stdout();
    for (const char *option : {"-h", "-help"}) {
        capture_stdout();
        EXPECT_EQ(run({"7", option}), 0);
        EXPECT_EQ(captured_stdout(), help) << option;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    }
}

// One command line and the level path it must lead to, relative to the data directory.
struct argument_case {
    std::vector<std::string> arguments;
    const char *level_file;
};

TEST_F(editor_main, start_up_reports_each_missing_file_in_its_order) {
    // No argument means level 0. Numbers are padded to three digits and read as decimal despite
    // leading zeros: "0045" gives LEVEL045, where an octal reading would give LEVEL037.
    const argument_case cases[] = {
        {{}, "LEVELS/LEVEL000.DAT"},       {{"12"}, "LEVELS/LEVEL012.DAT"},
        {{"0"}, "LEVELS/LEVEL000.DAT"},    {{"999"}, "LEVELS/LEVEL999.DAT"},
        {{"0045"}, "LEVELS/LEVEL045.DAT"},
    };
    for (const argument_case &c : cases) {
        SCOPED_TRACE(c.level_file);
        // Queued again for each case, because the run before it shut SDL down and the event queue
        // went with it.
        queue_keys({{SDLK_ESCAPE, KMOD_NONE}});
        capture_stdout();
        // Missing files do not make the run fail: it still opens, takes the Escape and returns 0.
        EXPECT_EQ(run(c.arguments), 0);
        std::vector<std::string> out = text_lines(captured_stdout());
        // Each file's line is followed by the one saying why.
        ASSERT_EQ(out.size(), 9u);
        EXPECT_EQ(out[0], std::string("quorvedit ") + quorvedit_version + ", level editor");
        const std::string paths[] = {"GRAPHICS/FONT.DIN", c.level_file, "GRAPHICS/TRIBE000.PAL",
                                     "STYLES/DATA000.PAL"};
        for (int i = 0; i < 4; i++) {
            // After the banner at index 0, paths stand at 1, 3, 5 and 7 and their reasons at 2, 4,
            // 6 and 8, which makes the 9 lines asserted above.
            const std::string &line = out[1 + 2 * i];
            // The source position is matched as a pattern, so moving code about in the program
            // does not break the test; the path after the tab is compared exactly.
            EXPECT_TRUE(std::regex_match(line, std::regex("src/[a-z]+\\.cpp:[0-9]+\t(.*)")))
                << line;
            EXPECT_EQ(line.substr(line.find('\t') + 1), paths[i]);
            EXPECT_EQ(out[2 + 2 * i], "No such file or directory");
        }
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "shut-down quits the display library";
        EXPECT_FALSE(display.locked);
        EXPECT_EQ(level.object[0], nullptr);
        EXPECT_EQ(level.object[1], nullptr);
    }
}

TEST_F(editor_main, a_window_that_cannot_open_ends_the_run_before_anything_loads) {
    // Copied into a string, since the pointer from getenv may not outlast the setenv that follows.
    std::string driver = getenv("SDL_VIDEODRIVER") != nullptr ? getenv("SDL_VIDEODRIVER") : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    // The display library's own words for this driver, which the editor passes on.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), -1);
    // SDL's error text sits in a buffer of its own that later calls may overwrite, so it is copied
    // before the quit.
    const std::string reason = SDL_GetError();
    SDL_Quit();
    ASSERT_FALSE(reason.empty());
    capture_stdout();
    int status = run({});
    std::vector<std::string> out = text_lines(captured_stdout());
    // Put back before the first check: a fatal failure below would otherwise leave the later tests
    // with a driver that cannot open.
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    EXPECT_EQ(status, 1);
    // Banner, source position and reason, and no more: a load attempt in this empty directory
    // would have added lines for missing files.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], std::string("quorvedit ") + quorvedit_version + ", level editor");
    EXPECT_TRUE(std::regex_match(out[1], std::regex("src/quorvedit\\.cpp:[0-9]+"))) << out[1];
    EXPECT_EQ(out[2], reason);
    EXPECT_EQ(display_surface, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// Builds the bytes of a level file. The temp and perm numbers choose the object files that go with
// it, so 1 and 2 pair with TEMP001.OBS and PERM002.OBS. Filler values such as 0x0304 and 0x1112
// differ from one another, so fields swapped by a load and save would show in the byte comparison.
bytes level_header(unsigned temp, unsigned perm, unsigned enemies) {
    bytes out;
    for (unsigned v :
         {0u, 0x0304u, 0x0506u, temp, perm, 0u, 800u, 600u, 0x1112u, 0x1314u, 0x1516u}) {
        put_u16(&out, v);
    }
    put_u8(&out, 0);
    put_u8(&out, 0x19);
    put_u16(&out, 0x1A1B);
    put_u16(&out, 0x1C1D);
    put_u16(&out, enemies);
    return out;
}

TEST_F(editor_main, a_run_edits_and_saves_the_level_it_loaded) {
    write_file("LEVELS/LEVEL005.DAT", level_header(1, 2, 1));
    write_file("LEVELS/TEMP001.OBS", level_objects_bytes({{300, 40, 50, -1}}));
    write_file("LEVELS/PERM002.OBS",
               level_objects_bytes({{level_enemy_first, 8, 2, -1}, {7, 16, 4, -1}}));
    // The two Page Downs end on perm object 7 at (16, 4). Right takes it to (24, 4), Insert adds
    // the copy at (32, 12), the backquote saves, and Down comes too late for the file.
    queue_keys({{SDLK_PAGEDOWN, KMOD_NONE},
                {SDLK_PAGEDOWN, KMOD_NONE},
                {SDLK_RIGHT, KMOD_NONE},
                {SDLK_INSERT, KMOD_NONE},
                {SDLK_BACKQUOTE, KMOD_NONE},
                {SDLK_DOWN, KMOD_NONE},
                {SDLK_ESCAPE, KMOD_NONE}});
    capture_stdout();
    EXPECT_EQ(run({"5"}), 0);
    std::string out = captured_stdout();
    EXPECT_EQ(out.find("nothing selected"), std::string::npos) << out;
    // The header comes back byte for byte: the added object is a 7, so the enemy count of 1 still
    // holds.
    EXPECT_EQ(read_file("LEVELS/LEVEL005.DAT"), level_header(1, 2, 1));
    EXPECT_EQ(read_file("LEVELS/TEMP001.OBS"), level_objects_bytes({{300, 40, 50, -1}}));
    // The second perm object moved right by 8, then its copy 8 further on
    // and down; the move after the save stays unsaved.
    EXPECT_EQ(
        read_file("LEVELS/PERM002.OBS"),
        level_objects_bytes({{level_enemy_first, 8, 2, -1}, {7, 24, 4, -1}, {7, 32, 12, -1}}));
}

TEST_F(editor_main, a_level_that_did_not_load_is_not_saved) {
    // The level file loads but its temp object file is missing.
    write_file("LEVELS/LEVEL009.DAT", level_header(3, 0, 0));
    // Perm file 0 is present, so the temp file is the only part that fails to load.
    write_file("LEVELS/PERM000.OBS", level_objects_bytes({{1, 2, 3, -1}}));
    // The backquote asks for a save, which has to be refused; without it the unchanged files would
    // prove nothing.
    queue_keys({{SDLK_BACKQUOTE, KMOD_NONE}, {SDLK_ESCAPE, KMOD_NONE}});
    capture_stdout();
    EXPECT_EQ(run({"9"}), 0);
    std::string out = captured_stdout();
    EXPECT_NE(out.find("\tLEVELS/TEMP003.OBS\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nLEVELS/LEVEL009.DAT did not load, nothing was written\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(read_file("LEVELS/LEVEL009.DAT"), level_header(3, 0, 0));
    EXPECT_EQ(read_file("LEVELS/PERM000.OBS"), level_objects_bytes({{1, 2, 3, -1}}));
    // The refused save must not create the missing file either.
    EXPECT_FALSE(file_exists("LEVELS/TEMP003.OBS"));
}

TEST_F(editor_main, quitting_keeps_unsaved_edits_for_recover_to_open) {
    write_file("LEVELS/LEVEL005.DAT", level_header(1, 2, 1));
    write_file("LEVELS/TEMP001.OBS", level_objects_bytes({{300, 40, 50, -1}}));
    const bytes perm = level_objects_bytes({{10008, 8, 2, -1}, {7, 16, 4, -1}});
    write_file("LEVELS/PERM002.OBS", perm);
    const bytes edited = level_objects_bytes({{10008, 8, 2, -1}, {7, 24, 4, -1}});
    // Each slash of the data directory becomes %2F, which turns the whole path into a single
    // folder name: /tmp/a would give %2Ftmp%2Fa, with level005 below it.
    std::string folder = state_directory + "/quorvedit/recovery/" +
                         std::regex_replace(directory, std::regex("/"), "%2F") + "/level005";

    // The selection ends on perm object 7, and Right moves its x from 16 to 24. No save key
    // follows, so Escape leaves with the edit pending.
    queue_keys({{SDLK_END, KMOD_NONE},
                {SDLK_PAGEUP, KMOD_NONE},
                {SDLK_RIGHT, KMOD_NONE},
                {SDLK_ESCAPE, KMOD_NONE}});
    capture_stdout();
    EXPECT_EQ(run({"5"}), 0);
    std::vector<std::string> out = text_lines(captured_stdout());
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "unsaved edits of level 5 kept in " + folder + " (quorvedit --data " +
                              directory + " 5 --recover opens them)");
    EXPECT_EQ(read_file("LEVELS/PERM002.OBS"), perm) << "quitting never saves";
    // The copy repeats the LEVELS layout below its folder and includes the header, though only the
    // perm objects changed.
    EXPECT_EQ(read_file(folder + "/LEVELS/PERM002.OBS"), edited);
    EXPECT_EQ(read_file(folder + "/LEVELS/LEVEL005.DAT"), level_header(1, 2, 1));

    // Opened again without --recover: the copy is named and left alone.
    queue_keys({{SDLK_ESCAPE, KMOD_NONE}});
    capture_stdout();
    EXPECT_EQ(run({"5"}), 0);
    std::string again = captured_stdout();
    EXPECT_NE(again.find("LEVELS/LEVEL005.DAT has a newer recovery copy in " + folder +
                         " (quorvedit --data " + directory + " 5 --recover opens it)\n"),
              std::string::npos)
        << again;
    // The second run made no edit, so its quit must leave the earlier copy as it was.
    EXPECT_EQ(read_file(folder + "/LEVELS/PERM002.OBS"), edited);

    // --recover opens the copy; saving writes the level's files and removes it.
    queue_keys({{SDLK_s, KMOD_LCTRL}, {SDLK_ESCAPE, KMOD_NONE}});
    capture_stdout();
    // The option stands before the level here and after it in the printed hint; both orders have
    // to work.
    EXPECT_EQ(run({"--recover", "5"}), 0);
    std::string recovered = captured_stdout();
    EXPECT_NE(recovered.find("LEVELS/LEVEL005.DAT opened from its recovery copy in " + folder),
              std::string::npos)
        << recovered;
    // The save's line names each file it wrote.
    EXPECT_TRUE(std::regex_search(
        recovered, std::regex("\nLEVELS/LEVEL005\\.DAT, LEVELS/TEMP[0-9]{3}\\.OBS and "
                              "LEVELS/PERM002\\.OBS saved\n")))
        << recovered;
    EXPECT_EQ(read_file("LEVELS/PERM002.OBS"), edited);
    EXPECT_FALSE(file_exists(folder));
    // The folder of this data directory's copies held only this one: it goes too.
    EXPECT_FALSE(file_exists(folder.substr(0, folder.rfind('/'))));
}

TEST_F(editor_main, the_scale_comes_from_the_option_or_the_environment) {
    // A scale the option cannot take ends the run before the window.
    capture_stdout();
    // Level 3 is valid, so status 2 comes from the scale alone.
    EXPECT_EQ(run({"3", "--scale", "0"}), 2);
    EXPECT_EQ(captured_stdout(), "quorvedit: --scale 0: the scale is 1 to 8, or auto\n");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // One the environment cannot give is reported after the banner; the run
    // goes on at scale 1, and --scale is never checked against it.
    ASSERT_EQ(setenv("QUORVEDIT_SCALE", "big", 1), 0);
    queue_keys({{SDLK_ESCAPE, KMOD_NONE}});
    capture_stdout();
    EXPECT_EQ(run({"4"}), 0);
    std::vector<std::string> out = text_lines(captured_stdout());
    // Only a lower bound, because the lines for the missing files follow the two that matter here.
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[1], "quorvedit: QUORVEDIT_SCALE=big is not a scale (1 to 8, or auto); the "
                      "scale is 1");
    queue_keys({{SDLK_ESCAPE, KMOD_NONE}});
    capture_stdout();
    // The variable still holds "big", so the silence about it below shows that the option took its
    // place.
    EXPECT_EQ(run({"--scale", "2", "4"}), 0);
    std::string scaled = captured_stdout();
    unsetenv("QUORVEDIT_SCALE");
    EXPECT_EQ(scaled.find("QUORVEDIT_SCALE"), std::string::npos) << scaled;
    // A report of the missing level file proves that this run got past its arguments and on to
    // loading.
    EXPECT_NE(scaled.find("LEVELS/LEVEL004.DAT"), std::string::npos) << scaled;
}

TEST_F(editor_main, an_unknown_option_ends_the_run_before_the_window) {
    capture_stdout();
    // The valid level in front does not rescue the run: an unknown long option gets the same
    // status and wording as the short -x.
    EXPECT_EQ(run({"3", "--frobnicate"}), 2);
    EXPECT_EQ(captured_stdout(),
              "quorvedit: unknown option --frobnicate (quorvedit --help lists them)\n");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

} // namespace
