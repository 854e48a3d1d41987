// The preferences file's parser on good, bad and hostile files, where the
// file is found, and how it is read from disk.
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "keys.h"
#include "preferences.h"
#include "test_support.h"

namespace {

// Checks how preferences text becomes a preferences_struct and a list of problem lines, and how
// the file's path and its bytes on disk are found. The parsing tests go through parsed, which
// names the source p.conf, so the problems they expect begin with that name and a line number.
// entry_case and parse_case hold the expected side of the large table, and entries brings the
// parsed lists into the same form. The fixture preferences_file points the environment at scratch
// folders and restores it afterwards. The printing tests feed printed text back through parsed and
// expect the same settings.
struct entry_case {
    int line;
    std::string name;
    std::string value;
};

struct parse_case {
    const char *name;
    // A std::string rather than a char pointer, because the binary bytes case carries a NUL in the
    // middle of its text.
    std::string text;
    bool wheel_scroll;
    bool middle_pan;
    std::vector<entry_case> keys;
    std::vector<entry_case> commands;
    std::vector<std::string> problems;
};

// Keeps the order of the entries, so comparing the result with a case checks their order in the
// file as well as their content.
std::vector<entry_case> entries(const std::vector<preferences_entry_struct> &from) {
    std::vector<entry_case> out;
    for (const preferences_entry_struct &e : from) {
        out.push_back({e.line, e.name, e.value});
    }
    return out;
}

// EXPECT_EQ on two vectors of entry_case compares element by element with this; the line number
// takes part, so an entry credited to the wrong line fails.
bool operator==(const entry_case &a, const entry_case &b) {
    return a.line == b.line && a.name == b.name && a.value == b.value;
}

// Lets GoogleTest print a mismatch readably, as in 4:save=F2, instead of as raw bytes.
std::ostream &operator<<(std::ostream &out, const entry_case &e) {
    return out << e.line << ":" << e.name << "=" << e.value;
}

// Passes the size along with the bytes, so a NUL inside the text does not end it early.
preferences_struct parsed(const std::string &text) {
    preferences_struct preferences;
    preferences_parse(reinterpret_cast<const Uint8 *>(text.data()), text.size(), "p.conf",
                      &preferences);
    return preferences;
}

// A value outside the three words leaves the setting at start, and a second line for the setting
// does not override the first. Both add a problem without stopping the parse.
TEST(preferences_parse, ask_before_quit_is_start_always_or_never) {
    const struct {
        const char *text;
        int ask;
        std::vector<std::string> problems;
        // Whether quitting asks in a session of --start, and in one of quorvedit N.
        bool asks_started;
        bool asks_otherwise;
    } cases[] = {
        {"", preferences_ask_start, {}, true, false},
        {"[editor]\nask_before_quit = start\n", preferences_ask_start, {}, true, false},
        {"[editor]\nask_before_quit = always\n", preferences_ask_always, {}, true, true},
        {"[editor]\nask_before_quit = never\n", preferences_ask_never, {}, false, false},
        {"[editor]\nask_before_quit = yes\n",
         preferences_ask_start,
         {"p.conf:2: ask_before_quit = yes: the value is start, always or never"},
         true,
         false},
        {"[editor]\nask_before_quit = never\nask_before_quit = always\nask = always\n",
         preferences_ask_never,
         {"p.conf:3: ask_before_quit is set on line 2 already; this line is left out",
          "p.conf:4: unknown setting ask in [editor] (the setting is ask_before_quit)"},
         false,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        preferences_struct p = parsed(c.text);
        EXPECT_EQ(p.ask_before_quit, c.ask);
        EXPECT_EQ(p.problems, c.problems);
        // The second argument tells whether the session came from --start. Only the value start
        // makes the two answers differ; always and never give the same answer to both calls.
        EXPECT_EQ(preferences_ask_before_quit(&p, true), c.asks_started);
        EXPECT_EQ(preferences_ask_before_quit(&p, false), c.asks_otherwise);
        // Printed as a file (of the preferences put in force), the setting
        // reads back the same.
        preferences_apply(&p);
        preferences_struct again = parsed(preferences_text(&p));
        EXPECT_EQ(again.ask_before_quit, c.ask);
        // The bindings live outside p and outlast it, so they are put back before the next case
        // applies its own preferences.
        keys_reset_bindings();
    }
}

TEST(preferences_parse, a_table_of_good_bad_and_hostile_files) {
    // Sits on both sides of the limit of 4096. "F5 = " adds 5 characters, so the whole value makes
    // a line of 4101 and is refused, while the value less 5 characters makes a line of exactly
    // 4096 and is kept.
    const std::string long_value(preferences_max_line, 'x');
    const std::vector<parse_case> cases = {
        {"empty", "", false, false, {}, {}, {}},
        {"every section",
         "; my preferences\n"
         "# another comment\n"
         "[keys]\n"
         "save = Ctrl+S, F2\n"
         "  quit=Escape  \n"
         "\n"
         "[mouse]\n"
         "wheel = scroll\n"
         "middle = pan\n"
         "[commands]\n"
         "F5 = dosbox -c \"mount c {data}\" -c \"c:\\\\game.exe {level}\"\n",
         true,
         true,
         {{4, "save", "Ctrl+S, F2"}, {5, "quit", "Escape"}},
         {{11, "F5", "dosbox -c \"mount c {data}\" -c \"c:\\\\game.exe {level}\""}},
         {}},
        {"a value keeps its semicolons, colons, equals signs and hashes",
         "[commands]\nF6 = sh -c 'echo a ; b # c = d:e'\n",
         false,
         false,
         {},
         {{2, "F6", "sh -c 'echo a ; b # c = d:e'"}},
         {}},
        {"carriage returns, a byte order mark and a last line without its end",
         "\xEF\xBB\xBF[mouse]\r\nwheel = scroll\r\n[keys]\r\nsave = F2",
         true,
         false,
         {{4, "save", "F2"}},
         {},
         {}},
        {"off is a value too", "[mouse]\nwheel = off\nmiddle = off\n", false, false, {}, {}, {}},
        {"unknown sections, settings and values, and the rest still counts",
         "[colours]\n"
         "background = red\n"
         "[mouse]\n"
         "whel = scroll\n"
         "wheel = spin\n"
         "middle = pan\n",
         false,
         true,
         {},
         {},
         {"p.conf:1: unknown section [colours] (the sections are [keys], [mouse], [commands] "
          "and [editor]); its lines are left out",
          "p.conf:4: unknown setting whel in [mouse] (the settings are wheel and middle)",
          "p.conf:5: wheel = spin: the value is scroll or off"}},
        {"a setting given twice keeps the first",
         "[mouse]\nwheel = scroll\nwheel = off\n",
         true,
         false,
         {},
         {},
         {"p.conf:3: wheel is set on line 2 already; this line is left out"}},
        {"lines that are no settings",
         "save = F2\n"
         "[keys\n"
         "[keys] save = F2\n"
         "[keys]\n"
         "just words\n"
         "= F2\n"
         "name: value\n"
         "save = F2\n",
         false,
         false,
         {{8, "save", "F2"}},
         {},
         {"p.conf:1: a setting before any [section]; the line is left out",
          "p.conf:2: a section header is [NAME] alone on its line; the line is left out",
          "p.conf:3: a section header is [NAME] alone on its line; the line is left out",
          "p.conf:5: neither a [section] nor NAME = VALUE; the line is left out",
          "p.conf:6: neither a [section] nor NAME = VALUE; the line is left out",
          "p.conf:7: neither a [section] nor NAME = VALUE; the line is left out"}},
        {"a long line is left out, the longest allowed one counts",
         "[commands]\nF5 = " + long_value + "\nF6 = " + long_value.substr(5) + "\nF7 = a\n",
         false,
         false,
         {},
         {{3, "F6", long_value.substr(5)}, {4, "F7", "a"}},
         {"p.conf:2: longer than 4096 characters; the line is left out"}},
        {"binary bytes",
         "[mouse]\nwheel = sc" + std::string(1, '\0') +
             "roll\nmiddle = pan\x01\n\x7f\nmiddle = pan\n",
         false,
         true,
         {},
         {},
         {"p.conf:2: holds bytes that are not text; the line is left out",
          "p.conf:3: holds bytes that are not text; the line is left out",
          "p.conf:4: holds bytes that are not text; the line is left out"}},
        {"a line that continues the one before in other INI files is a line of its own",
         "[keys]\nsave = F2\n    F3\n",
         false,
         false,
         {{2, "save", "F2"}},
         {},
         {"p.conf:3: neither a [section] nor NAME = VALUE; the line is left out"}},
        {"a name longer than inih's line holds",
         "[keys]\n" + std::string(300, 'k') + " = F2\nsave = F3\n",
         false,
         false,
         {{3, "save", "F3"}},
         {},
         {"p.conf:2: the name is too long; the line is left out"}},
    };
    for (const parse_case &c : cases) {
        SCOPED_TRACE(c.name);
        preferences_struct p = parsed(c.text);
        EXPECT_EQ(p.wheel_scroll, c.wheel_scroll);
        EXPECT_EQ(p.middle_pan, c.middle_pan);
        EXPECT_EQ(entries(p.keys), c.keys);
        EXPECT_EQ(entries(p.commands), c.commands);
        // Compares the whole list in order, so an extra problem fails as well as a missing one.
        // The line under the unknown section [colours], for example, must not add a problem of its
        // own.
        EXPECT_EQ(p.problems, c.problems);
    }
}

// Checks no particular result of the parse, only that it returns and that its problems point at
// lines the text can have.
TEST(preferences_parse, random_bytes_never_crash_and_each_problem_names_a_line) {
    // The fixed seed gives the same 300 texts in every run, so a failure can be repeated.
    test_random random = {12345};
    for (int round = 0; round < 300; round++) {
        std::string text;
        int length = random.below(400);
        for (int i = 0; i < length; i++) {
            // Weighted towards characters that mean something to the parser, so that the texts
            // often form headers, comments and settings. About a quarter of the bytes come from
            // the full range of 256 instead. The index stops at sizeof pick - 1 to leave out the
            // literal's closing NUL.
            const char pick[] = "[]=;#:\n\r\t ab\x01\xff";
            text += random.below(4) == 0 ? static_cast<char>(random.below(256))
                                         : pick[random.below(sizeof pick - 1)];
        }
        preferences_struct p = parsed(text);
        for (const std::string &problem : p.problems) {
            // An ASSERT, because the next line skips 7 characters, the length of "p.conf:", and
            // the number can be read there only if that prefix is present. atoi then stops at the
            // colon after the number.
            ASSERT_EQ(problem.compare(0, 7, "p.conf:"), 0) << problem;
            int line = atoi(problem.c_str() + 7);
            EXPECT_GE(line, 1) << problem;
            EXPECT_LE(line, static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1)
                << problem;
        }
    }
}

// Gives each test its own configuration folder and home, so that a lookup through the environment
// cannot reach the real preferences of whoever runs the tests.
class preferences_file : public scratch_test {
  protected:
    void SetUp() override {
        // Comes first because the two paths below are built from the scratch directory.
        scratch_test::SetUp();
        config = directory + "/config";
        home = directory + "/home";
        ASSERT_EQ(mkdir(config.c_str(), 0700), 0);
        ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
        const char *old_config = getenv("XDG_CONFIG_HOME");
        const char *old_home = getenv("HOME");
        // Copied into strings at once, since the pointers from getenv may no longer hold the old
        // values after the setenv calls below.
        saved_config = old_config != nullptr ? old_config : "";
        saved_home = old_home != nullptr ? old_home : "";
        // An unset variable and one set to an empty string both leave saved_config empty; this
        // flag tells them apart, so that TearDown can unset what was not set before.
        had_config = old_config != nullptr;
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
    }
    // The environment belongs to the whole process, so without this later tests would look for
    // their files in this test's scratch folders.
    void TearDown() override {
        if (had_config) {
            setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        setenv("HOME", saved_home.c_str(), 1);
        scratch_test::TearDown();
    }
    std::string config;
    std::string home;
    std::string saved_config;
    std::string saved_home;
    bool had_config = false;
};

// The path is worked out from the environment alone: the fixture creates no quorvedit folder, and
// preferences_path still succeeds.
TEST_F(preferences_file, is_found_under_xdg_config_home_or_else_under_the_home) {
    std::string path;
    ASSERT_TRUE(preferences_path(&path));
    EXPECT_EQ(path, config + "/quorvedit/quorvedit.conf");
    // A relative XDG_CONFIG_HOME is not a place: the home's .config is.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    ASSERT_TRUE(preferences_path(&path));
    EXPECT_EQ(path, home + "/.config/quorvedit/quorvedit.conf");
    unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(preferences_path(&path));
    EXPECT_EQ(path, home + "/.config/quorvedit/quorvedit.conf");
}

// One p serves all the loads on purpose. Each load has to replace what the one before left, so a
// setting or problem that lingers fails the next check.
TEST_F(preferences_file, a_missing_file_is_the_defaults_and_a_bad_one_is_refused_with_a_reason) {
    preferences_struct p;
    preferences_load(config + "/none.conf", &p);
    EXPECT_FALSE(p.wheel_scroll);
    EXPECT_FALSE(p.middle_pan);
    EXPECT_TRUE(p.keys.empty());
    EXPECT_TRUE(p.commands.empty());
    // A missing file is the ordinary state before any preferences are written, so it is not
    // reported as a problem.
    EXPECT_TRUE(p.problems.empty());

    std::string good = config + "/good.conf";
    std::string text = "[mouse]\nwheel = scroll\n[keys]\nsave = F2\n";
    write_file(good, bytes(text.begin(), text.end()));
    preferences_load(good, &p);
    EXPECT_TRUE(p.wheel_scroll);
    ASSERT_EQ(p.keys.size(), 1u);
    EXPECT_EQ(p.file, good);

    std::string big = config + "/big.conf";
    // The two lines before the semicolons take 23 bytes, so the file is 23 bytes over the limit.
    // Its wheel setting is valid and stands at the start, which shows that an oversized file is
    // refused whole rather than read up to the limit.
    std::string huge = "[mouse]\nwheel = scroll\n" + std::string(preferences_max_size, ';');
    write_file(big, bytes(huge.begin(), huge.end()));
    preferences_load(big, &p);
    // The good file loaded before set this to true, so false also proves that a refused file
    // brings the defaults back.
    EXPECT_FALSE(p.wheel_scroll);
    EXPECT_EQ(p.problems, std::vector<std::string>{big + ": longer than 65536 bytes; no "
                                                         "preference of it counts"});

    std::string folder = config + "/folder.conf";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    preferences_load(folder, &p);
    EXPECT_EQ(p.problems,
              std::vector<std::string>{folder + ": Is a directory; no preference of it counts"});

    // A FIFO is refused without waiting for a writer.
    std::string fifo = config + "/fifo.conf";
    // Opening a FIFO for reading normally blocks until something opens it for writing. Nothing
    // does here, so a plain blocking open would hang the test rather than fail it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    preferences_load(fifo, &p);
    EXPECT_EQ(p.problems, std::vector<std::string>{fifo + ": a FIFO, not a regular file; it is "
                                                          "not read; no preference of it counts"});

    // A link to a file is followed.
    ASSERT_EQ(symlink(good.c_str(), (config + "/link.conf").c_str()), 0);
    preferences_load(config + "/link.conf", &p);
    // p still held the FIFO's problem before this load, so an empty list also shows that loading
    // clears old problems.
    EXPECT_TRUE(p.problems.empty());
    EXPECT_TRUE(p.wheel_scroll);
}

// Goes through all four combinations, so the off values are checked as well as scroll and pan.
TEST(preferences_text, the_mouse_section_prints_what_is_in_effect_and_parses_back) {
    preferences_struct p;
    preferences_defaults(&p);
    for (bool wheel : {false, true}) {
        for (bool middle : {false, true}) {
            p.wheel_scroll = wheel;
            p.middle_pan = middle;
            std::string text = preferences_mouse_text(&p);
            preferences_struct back = parsed(text);
            // The parser reports a setting that stands before any section, so having no problems
            // also means that the printed settings come under their header.
            EXPECT_TRUE(back.problems.empty()) << text;
            EXPECT_EQ(back.wheel_scroll, wheel);
            EXPECT_EQ(back.middle_pan, middle);
        }
    }
    std::string commands = preferences_commands_text({"F5 = game {level}"});
    preferences_struct back = parsed(commands);
    EXPECT_TRUE(back.problems.empty()) << commands;
    // An ASSERT, because the next line reads the first element, which an empty list does not have.
    ASSERT_EQ(back.commands.size(), 1u);
    EXPECT_EQ(back.commands[0].value, "game {level}");
}

} // namespace
