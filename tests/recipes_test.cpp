// The recipes of adding a key and a mode, held by the table: every command
// row of every mode has a case that handles it, and every mode, taken by
// its number, opens, takes a key, lies under the help and back, and ends.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "keys.h"
#include "mode_switch.h"
#include "open_level.h"
#include "options.h"
#include "sample.h"
#include "session.h"
#include "tribe.h"

namespace {

class recipes_test : public editor_test {
  protected:
    // The sample data's level 0 with its style and tribe loaded as the
    // editor loads them, so that every command (reading the style again,
    // saving) acts on what it would act on in a run.
    void SetUp() override {
        editor_test::SetUp();
        style = style_struct();
        ASSERT_EQ(sample_write("."), 0);
        options_struct options = {};
        options.level_number = 0;
        session_open_level(&options);
        editor_load_style_and_tribe();
        install_test_font();
        ASSERT_GT(level.objects[0], 1);
    }
    void TearDown() override {
        history_clear(&history);
        style_free(&style);
        tribe_free(&tribe);
        editor_test::TearDown();
    }

    // The first binding in force of command, as a key-down with its modifiers.
    static bool first_binding(int command, SDLKey *sym, SDLMod *mod) {
        for (size_t i = 0; i < keys_binding_count(); i++) {
            const keys_binding_struct *binding = keys_binding(i);
            if (binding->command == command) {
                *sym = binding->sym;
                int m = KMOD_NONE;
                m |= (binding->mods & keys_mod_shift) != 0 ? KMOD_LSHIFT : 0;
                m |= (binding->mods & keys_mod_ctrl) != 0 ? KMOD_LCTRL : 0;
                m |= (binding->mods & keys_mod_alt) != 0 ? KMOD_LALT : 0;
                *mod = static_cast<SDLMod>(m);
                return true;
            }
        }
        return false;
    }

    // Back in the level view with the first object selected, whatever the
    // command before did.
    static void level_view_again() {
        for (int i = 0; i < editor_mode_count && editor.mode != editor_mode_level; i++) {
            mode_close();
        }
        editor.quit = false;
        selection_set_single(&editor.selection, 0, 0);
    }
};

// No line of a missing case, of a mode or of a command, in output.
void expect_no_missing_case(const std::string &output) {
    EXPECT_EQ(output.find(keys_unhandled_text), std::string::npos) << output;
    EXPECT_EQ(output.find(mode_switch_missing_text), std::string::npos) << output;
}

TEST_F(recipes_test, every_command_row_of_every_mode_has_a_case) {
    int pressed = 0;
    for (int command = 1; command < keys_command_count; command++) {
        const keys_command_struct *row = keys_command(command);
        SDLKey sym;
        SDLMod mod;
        if (row->kind != keys_kind_command || !first_binding(command, &sym, &mod)) {
            continue;
        }
        SCOPED_TRACE(row->name);
        level_view_again();
        mode_open(row->mode);
        ASSERT_EQ(editor.mode, row->mode);
        capture_stdout();
        key(sym, mod);
        expect_no_missing_case(captured_stdout());
        pressed++;
    }
    level_view_again();
    // The walk reached the rows; a table without them would pass it empty.
    EXPECT_GT(pressed, keys_command_help_close - keys_command_palette_left);
}

// A command that needs a selection, with none, is refused with its own line
// from the front end's source, the line it is written on, and does nothing.
TEST_F(recipes_test, every_command_that_needs_a_selection_has_its_refusal) {
    for (int command = 1; command < keys_command_count; command++) {
        const keys_command_struct *row = keys_command(command);
        SDLKey sym;
        SDLMod mod;
        if (!row->needs_selection || row->mode != editor_mode_level ||
            !first_binding(command, &sym, &mod)) {
            continue;
        }
        SCOPED_TRACE(row->name);
        level_view_again();
        editor.selection = selection_none();
        const unsigned long changes = edit_changes();
        capture_stdout();
        press(sym, mod);
        const std::vector<std::string> lines = text_lines(captured_stdout());
        ASSERT_EQ(lines.size(), 1u) << "refused with one line";
        const std::string &line = lines[0];
        const std::string prefix = "src/quorvedit.cpp:";
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
        const size_t blank = line.find(' ');
        const int number = std::stoi(line.substr(prefix.size(), blank - prefix.size()));
        const std::string text = line.substr(blank + 1);
        EXPECT_EQ(text.rfind("nothing selected", 0), 0u) << line;
        EXPECT_NE(source_line("src/quorvedit.cpp", number).find("\"" + text + "\""),
                  std::string::npos)
            << "the line printed is written where it says";
        EXPECT_EQ(edit_changes(), changes);
        EXPECT_EQ(editor.mode, editor_mode_level);
    }
}

TEST_F(recipes_test, a_command_without_its_case_is_said) {
    capture_stdout();
    EXPECT_EQ(keys_unhandled(keys_command_none), mode_stay);
    EXPECT_EQ(captured_stdout(), "") << "a key that is no command is no fault";
    capture_stdout();
    EXPECT_EQ(keys_unhandled(keys_command_palette_name), mode_stay);
    const std::string output = captured_stdout();
    EXPECT_NE(output.find(std::string(keys_unhandled_text) + "palette_name"), std::string::npos)
        << output;
}

// Every mode, taken by its number from the level view to the last, opens,
// draws, ignores a key that is no command, lays the help over itself on F1
// and has the window again on F1, and is left by Escape (closed, or the run
// ended), unless the key table says why it does without F1 or Escape: a
// new mode that forgets either fails here.
TEST_F(recipes_test, every_mode_by_number_opens_takes_keys_lies_under_the_help_and_ends) {
    // A key that is no command (one the table binds in no mode) and types
    // nothing either, so that Escape leaves a page with a path to type at
    // once.
    SDLKey free = SDLK_UNKNOWN;
    for (SDLKey sym : free_keys(keys_command_count)) {
        free = free == SDLK_UNKNOWN && sym >= SDLK_F1 ? sym : free;
    }
    ASSERT_NE(free, SDLK_UNKNOWN);
    // What a failed expectation prints is captured too: it shows at the end.
    capture_stdout();
    int walked = 0;
    for (int mode = editor_mode_level; mode < editor_mode_count; mode++) {
        SCOPED_TRACE(mode);
        level_view_again();
        mode_open(mode);
        EXPECT_EQ(editor.mode, mode);
        const std::vector<int> under = mode_under;
        compose();
        mode_scrolls();
        key(free);
        EXPECT_EQ(editor.mode, mode);
        compose();
        const char *without_help = keys_mode_without_help(mode);
        if (without_help == nullptr) {
            key(SDLK_F1);
            EXPECT_EQ(editor.mode, editor_mode_help) << "F1 lays the help over mode " << mode;
            compose();
            // Kept under the help, the mode has the window again; a page
            // the help takes the place of gives it to what lay under it.
            const bool kept = mode_is_open(mode);
            key(SDLK_F1);
            EXPECT_EQ(editor.mode, kept ? mode : under.empty() ? editor_mode_level : under.back());
            compose();
        } else {
            EXPECT_GT(strlen(without_help), 10u) << "it says why";
            key(SDLK_F1);
            EXPECT_FALSE(mode_is_open(mode) && editor.mode == editor_mode_help)
                << "mode " << mode << " is said to do without the help, which F1 lays over it";
        }
        const char *without_escape = keys_mode_without_escape(mode);
        if (editor.mode != mode) {
            level_view_again();
            mode_open(mode);
        }
        if (without_escape == nullptr) {
            key(SDLK_ESCAPE);
            EXPECT_TRUE(editor.mode != mode || editor.quit) << "Escape leaves mode " << mode;
            compose();
        } else {
            EXPECT_GT(strlen(without_escape), 10u) << "it says why";
        }
        for (int i = 0; i < editor_mode_count && editor.mode != editor_mode_level; i++) {
            mode_close();
        }
        EXPECT_EQ(editor.mode, editor_mode_level);
        compose();
        walked++;
    }
    const std::string said = captured_stdout();
    expect_no_missing_case(said);
    if (HasFailure()) {
        ADD_FAILURE() << said;
    }
    level_view_again();
    EXPECT_EQ(walked, editor_mode_count);
}

// A module of src/ that the architecture's table does not name is a part of
// the house nobody can find.
TEST(recipes, every_module_is_named_in_the_architecture) {
    const std::string source = QUORVEDIT_SOURCE_DIR;
    std::ifstream in(source + "/docs/architecture.md");
    ASSERT_TRUE(in.good());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int modules = 0;
    for (const std::string &name : list_directory(source + "/src")) {
        if (name.size() < 3 || name.compare(name.size() - 2, 2, ".h") != 0) {
            continue;
        }
        const std::string module = name.substr(0, name.size() - 2);
        EXPECT_NE(text.find("`" + module + "`"), std::string::npos)
            << "src/" << name << " is not named in docs/architecture.md";
        modules++;
    }
    EXPECT_GT(modules, 40);
}

} // namespace
