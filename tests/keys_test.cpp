// The key table: its rows, the default bindings and their lookup with
// modifiers, bindings replaced at run time, keys as text and back, and
// README's and the manual page's tables of keys held to the rows.
#include "keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class keys_test : public ::testing::Test {
  protected:
    void TearDown() override {
        keys_reset_bindings();
    }
};

TEST_F(keys_test, rows_stand_in_the_order_of_their_numbers_with_unique_names) {
    std::set<std::string> names;
    for (int c = keys_command_none + 1; c < keys_command_count; c++) {
        const keys_command_struct *row = keys_command(c);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->command, c);
        std::string name = row->name;
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string::npos) << name;
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(keys_command_named(row->name), c);
        EXPECT_STREQ(keys_name_of(c), row->name);
        EXPECT_GE(row->mode, 0);
        EXPECT_LT(row->mode, editor_mode_count);
        // A row without keys of its own is listed with the one before it, of
        // the same mode.
        if (row->keys[0] == '\0') {
            EXPECT_EQ(row->help[0], '\0') << name;
            EXPECT_EQ(keys_command(c - 1)->mode, row->mode) << name;
        }
        for (const char *line = row->help; *line != '\0';) {
            const char *end = strchr(line, '\n');
            size_t length = end != nullptr ? static_cast<size_t>(end - line) : strlen(line);
            EXPECT_LE(length, 54u) << name;
            line = end != nullptr ? end + 1 : line + length;
        }
    }
    EXPECT_EQ(keys_command(keys_command_count), nullptr);
    EXPECT_EQ(keys_command(-1), nullptr);
    EXPECT_EQ(keys_command_named("frobnicate"), keys_command_none);
    EXPECT_STREQ(keys_name_of(keys_command_count), "");
    EXPECT_STREQ(keys_name_of(keys_command_save), "save");
}

// A preferences file describes each command by itself: a command listed in
// the help with the one before it (send_to_back with send_back) has its own
// text, and no two commands of a mode share one.
TEST_F(keys_test, every_command_has_help_of_its_own) {
    std::set<std::pair<int, std::string>> seen;
    for (int c = keys_command_none + 1; c < keys_command_count; c++) {
        const keys_command_struct *row = keys_command(c);
        if (row->kind == keys_kind_modifier) {
            continue;
        }
        const std::string own = keys_own_help(c);
        EXPECT_FALSE(own.empty()) << row->name;
        EXPECT_EQ(own.find('\n'), std::string::npos) << row->name;
        EXPECT_TRUE(seen.insert({row->mode, own}).second)
            << row->name << " has the help of another command: " << own;
    }
    EXPECT_EQ(keys_own_help(keys_command_properties_set).find("choose"), std::string::npos);
    EXPECT_NE(keys_own_help(keys_command_send_to_back), keys_own_help(keys_command_send_back));
    EXPECT_EQ(keys_own_help(keys_command_save), "save the level");
    EXPECT_EQ(keys_own_help(keys_command_count), "");
}

TEST_F(keys_test, every_key_row_has_a_default_binding_of_its_own_mode) {
    std::set<int> bound;
    for (size_t i = 0; i < keys_binding_count(); i++) {
        const keys_binding_struct *b = keys_binding(i);
        const keys_command_struct *row = keys_command(b->command);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(b->mode, row->mode) << row->name;
        EXPECT_TRUE(row->kind == keys_kind_command || row->kind == keys_kind_held) << row->name;
        bound.insert(b->command);
    }
    for (int c = keys_command_none + 1; c < keys_command_count; c++) {
        const keys_command_struct *row = keys_command(c);
        bool key_row = row->kind == keys_kind_command || row->kind == keys_kind_held;
        EXPECT_EQ(bound.count(c) != 0, key_row) << row->name;
    }
    EXPECT_EQ(keys_binding(keys_binding_count()), nullptr);
}

struct lookup_case {
    int mode;
    SDLKey sym;
    int mod;
    int command;
};

TEST_F(keys_test, a_key_means_the_binding_whose_modifiers_are_held_the_most_specific_first) {
    const lookup_case cases[] = {
        {editor_mode_level, SDLK_ESCAPE, KMOD_NONE, keys_command_quit},
        {editor_mode_level, SDLK_ESCAPE, KMOD_LCTRL, keys_command_quit},
        {editor_mode_level, SDLK_BACKQUOTE, KMOD_NONE, keys_command_save},
        {editor_mode_level, SDLK_s, KMOD_LCTRL, keys_command_save},
        {editor_mode_level, SDLK_s, KMOD_RCTRL | KMOD_LSHIFT, keys_command_save},
        {editor_mode_level, SDLK_s, KMOD_NONE, keys_command_scroll_down},
        {editor_mode_level, SDLK_w, KMOD_LSHIFT, keys_command_scroll_up},
        {editor_mode_level, SDLK_z, KMOD_LCTRL, keys_command_undo},
        {editor_mode_level, SDLK_z, KMOD_LCTRL | KMOD_RSHIFT, keys_command_redo},
        {editor_mode_level, SDLK_z, KMOD_NONE, keys_command_none},
        {editor_mode_level, SDLK_y, KMOD_RCTRL, keys_command_redo},
        {editor_mode_level, SDLK_RETURN, KMOD_NONE, keys_command_none},
        {editor_mode_level, SDLK_RETURN, KMOD_RALT, keys_command_fullscreen},
        {editor_mode_level, SDLK_LEFT, KMOD_LSHIFT, keys_command_move_left},
        {editor_mode_level, SDLK_KP6, KMOD_NONE, keys_command_move_right},
        {editor_mode_level, SDLK_KP0, KMOD_NONE, keys_command_duplicate},
        {editor_mode_level, SDLK_KP_PERIOD, KMOD_NONE, keys_command_delete},
        {editor_mode_level, SDLK_c, KMOD_NONE, keys_command_none},
        {editor_mode_level, SDLK_q, KMOD_NONE, keys_command_none},
        {editor_mode_palette, SDLK_ESCAPE, KMOD_NONE, keys_command_palette_close},
        {editor_mode_palette, SDLK_KP_ENTER, KMOD_NONE, keys_command_palette_pick},
        {editor_mode_palette, SDLK_LEFT, KMOD_NONE, keys_command_palette_left},
        {editor_mode_palette, SDLK_m, KMOD_NONE, keys_command_none},
        {editor_mode_overview, SDLK_ESCAPE, KMOD_NONE, keys_command_overview_close},
        {editor_mode_overview, SDLK_m, KMOD_LALT, keys_command_overview_close},
        {editor_mode_overview, SDLK_TAB, KMOD_NONE, keys_command_none},
    };
    for (const lookup_case &c : cases) {
        EXPECT_EQ(keys_lookup(c.mode, c.sym, static_cast<SDLMod>(c.mod)), c.command)
            << c.mode << " " << keys_key_text(c.sym, keys_mods_of(static_cast<SDLMod>(c.mod)));
    }
}

TEST_F(keys_test, bindings_are_replaced_cleared_and_reset_at_run_time) {
    keys_clear_bindings(keys_command_save);
    EXPECT_EQ(keys_lookup(editor_mode_level, SDLK_s, KMOD_LCTRL), keys_command_scroll_down);
    EXPECT_EQ(keys_lookup(editor_mode_level, SDLK_BACKQUOTE, KMOD_NONE), keys_command_none);
    ASSERT_TRUE(keys_bind(keys_command_save, SDLK_F2, 0));
    EXPECT_EQ(keys_lookup(editor_mode_level, SDLK_F2, KMOD_LSHIFT), keys_command_save);
    // A key has one command per mode: binding it again replaces it.
    ASSERT_TRUE(keys_bind(keys_command_quit, SDLK_F2, 0));
    EXPECT_EQ(keys_lookup(editor_mode_level, SDLK_F2, KMOD_NONE), keys_command_quit);
    // The same key in another mode is another binding.
    ASSERT_TRUE(keys_bind(keys_command_palette_close, SDLK_F2, 0));
    EXPECT_EQ(keys_lookup(editor_mode_level, SDLK_F2, KMOD_NONE), keys_command_quit);
    EXPECT_EQ(keys_lookup(editor_mode_palette, SDLK_F2, KMOD_NONE), keys_command_palette_close);
    // Held keys may be bound; mouse actions, modifiers and no key may not.
    keys_clear_bindings(keys_command_scroll_up);
    ASSERT_TRUE(keys_bind(keys_command_scroll_up, SDLK_UP, keys_mod_ctrl));
    std::vector<Uint8> state(SDLK_LAST, 0);
    EXPECT_FALSE(keys_held(keys_command_scroll_up, state.data()));
    state[SDLK_w] = 1;
    EXPECT_FALSE(keys_held(keys_command_scroll_up, state.data()));
    state[SDLK_UP] = 1;
    EXPECT_TRUE(keys_held(keys_command_scroll_up, state.data()));
    EXPECT_FALSE(keys_held(keys_command_scroll_up, nullptr));
    EXPECT_FALSE(keys_bind(keys_command_drag, SDLK_F3, 0));
    EXPECT_FALSE(keys_bind(keys_command_double_step, SDLK_F3, 0));
    EXPECT_FALSE(keys_bind(keys_command_none, SDLK_F3, 0));
    EXPECT_FALSE(keys_bind(keys_command_count, SDLK_F3, 0));
    EXPECT_FALSE(keys_bind(keys_command_quit, SDLK_UNKNOWN, 0));
    EXPECT_EQ(keys_lookup(editor_mode_level, SDLK_F3, KMOD_NONE), keys_command_none);
    keys_reset_bindings();
    EXPECT_EQ(keys_lookup(editor_mode_level, SDLK_s, KMOD_LCTRL), keys_command_save);
    EXPECT_EQ(keys_lookup(editor_mode_level, SDLK_F2, KMOD_NONE), keys_command_none);
}

struct text_case {
    const char *text;
    bool parsed;
    SDLKey sym;
    int mods;
    const char *written;
};

TEST_F(keys_test, keys_are_read_and_written_as_text) {
    const text_case cases[] = {
        {"Ctrl+S", true, SDLK_s, keys_mod_ctrl, "Ctrl+S"},
        {"ctrl+s", true, SDLK_s, keys_mod_ctrl, "Ctrl+S"},
        {"Shift+Ctrl+Z", true, SDLK_z, keys_mod_ctrl | keys_mod_shift, "Ctrl+Shift+Z"},
        {"Alt+Return", true, SDLK_RETURN, keys_mod_alt, "Alt+Return"},
        {"Page Up", true, SDLK_PAGEUP, 0, "Page Up"},
        {"pageup", true, SDLK_PAGEUP, 0, "Page Up"},
        {"Keypad 0", true, SDLK_KP0, 0, "Keypad 0"},
        {"keypad .", true, SDLK_KP_PERIOD, 0, "Keypad ."},
        {"`", true, SDLK_BACKQUOTE, 0, "`"},
        {"-", true, SDLK_MINUS, 0, "-"},
        {"+", true, SDLK_PLUS, 0, "+"},
        {"Ctrl++", true, SDLK_PLUS, keys_mod_ctrl, "Ctrl++"},
        {"F12", true, SDLK_F12, 0, "F12"},
        {"", false, SDLK_UNKNOWN, 0, ""},
        {"Ctrl+", false, SDLK_UNKNOWN, 0, ""},
        {"Hyper+S", false, SDLK_UNKNOWN, 0, ""},
        {"Ctrl+Nothing", false, SDLK_UNKNOWN, 0, ""},
        {"%", false, SDLK_UNKNOWN, 0, ""},
        {"S+Ctrl", false, SDLK_UNKNOWN, 0, ""},
    };
    for (const text_case &c : cases) {
        SCOPED_TRACE(c.text);
        SDLKey sym = SDLK_LAST;
        int mods = -1;
        ASSERT_EQ(keys_parse_key(c.text, &sym, &mods), c.parsed);
        if (!c.parsed) {
            EXPECT_EQ(sym, SDLK_LAST) << "nothing is set";
            EXPECT_EQ(mods, -1);
            continue;
        }
        EXPECT_EQ(sym, c.sym);
        EXPECT_EQ(mods, c.mods);
        EXPECT_EQ(keys_key_text(sym, mods), c.written);
    }
    // Every default binding reads back as itself.
    for (size_t i = 0; i < keys_binding_count(); i++) {
        const keys_binding_struct *b = keys_binding(i);
        std::string text = keys_binding_text(b);
        SDLKey sym = SDLK_UNKNOWN;
        int mods = 0;
        ASSERT_TRUE(keys_parse_key(text.c_str(), &sym, &mods)) << text;
        EXPECT_EQ(sym, b->sym) << text;
        EXPECT_EQ(mods, b->mods) << text;
    }
}

// The rows' "what to press" of mode, in the table's order.
std::vector<std::string> keys_of_mode(int mode) {
    std::vector<std::string> keys;
    for (int c = keys_command_none + 1; c < keys_command_count; c++) {
        const keys_command_struct *row = keys_command(c);
        if (row->mode == mode && row->keys[0] != '\0') {
            keys.push_back(row->keys);
        }
    }
    return keys;
}

std::vector<std::string> file_lines(const char *path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::string replace_all(std::string text, const std::string &from, const std::string &to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The first column of the markdown table that follows the line starting
// with after (at or after line *from, which moves past the table).
std::vector<std::string> markdown_table(const std::vector<std::string> &lines, size_t *from,
                                        const std::string &after) {
    std::vector<std::string> keys;
    size_t i = *from;
    while (i < lines.size() && lines[i].rfind(after, 0) != 0) {
        i++;
    }
    while (i < lines.size() && lines[i].rfind("|---", 0) != 0) {
        i++;
    }
    for (i++; i < lines.size() && lines[i].rfind("| ", 0) == 0; i++) {
        size_t end = lines[i].find(" | ");
        // Code spans: `` ` `` is the backquote, `-` the minus.
        std::string key = replace_all(lines[i].substr(2, end - 2), "`` ` ``", "\x01");
        key = replace_all(key, "`", "");
        keys.push_back(replace_all(key, "\x01", "`"));
    }
    *from = i;
    return keys;
}

// The first column of every table between .SH section and the next .SH.
std::vector<std::string> manual_tables(const std::vector<std::string> &lines,
                                       const std::string &section) {
    std::vector<std::string> keys;
    size_t i = 0;
    while (i < lines.size() && lines[i] != ".SH " + section) {
        i++;
    }
    bool in_table = false;
    bool in_block = false;
    for (i++; i < lines.size() && lines[i].rfind(".SH ", 0) != 0; i++) {
        const std::string &line = lines[i];
        if (line == ".TS") {
            in_table = true;
            i++; // the format line
        } else if (line == ".TE") {
            in_table = false;
        } else if (in_block) {
            in_block = line != "T}";
        } else if (in_table) {
            size_t tab = line.find('\t');
            keys.push_back(replace_all(replace_all(line.substr(0, tab), "\\(ga", "`"), "\\-", "-"));
            in_block = line.substr(tab + 1) == "T{";
        }
    }
    return keys;
}

TEST_F(keys_test, readme_and_the_manual_list_the_keys_of_the_table) {
    const std::vector<std::string> readme = file_lines(QUORVEDIT_SOURCE_DIR "/README.md");
    const struct {
        const char *heading;
        int mode;
    } readme_tables[] = {
        {"## Keys and mouse", editor_mode_level},
        {"In the object palette:", editor_mode_palette},
        {"In the map (M):", editor_mode_overview},
        {"In the level list (L):", editor_mode_levels},
        {"On the properties page (P):", editor_mode_properties},
        {"On the start screen (quorvedit --start):", editor_mode_start},
        {"On the help page (F1):", editor_mode_help},
        {"On the page of a folder without game data:", editor_mode_no_data},
        {"On the messages page (Ctrl+M):", editor_mode_messages},
        {"When quitting with unsaved edits (a session begun with --start):", editor_mode_quit},
        {"In the folder browser (O on the start screen):", editor_mode_folders},
    };
    std::set<int> listed;
    for (const auto &table : readme_tables) {
        size_t at = 0;
        EXPECT_EQ(markdown_table(readme, &at, table.heading), keys_of_mode(table.mode))
            << table.heading;
        listed.insert(table.mode);
    }
    // A mode added without its table in README fails here.
    for (int mode = 0; mode < editor_mode_count; mode++) {
        EXPECT_EQ(listed.count(mode), 1u) << "mode " << mode << " has no table in README";
    }

    const std::vector<std::string> manual = file_lines(QUORVEDIT_SOURCE_DIR "/docs/quorvedit.6");
    std::vector<std::string> level = manual_tables(manual, "KEYS");
    std::vector<std::string> mouse = manual_tables(manual, "MOUSE");
    level.insert(level.end(), mouse.begin(), mouse.end());
    EXPECT_EQ(level, keys_of_mode(editor_mode_level));
    EXPECT_EQ(manual_tables(manual, "OBJECT PALETTE"), keys_of_mode(editor_mode_palette));
    EXPECT_EQ(manual_tables(manual, "MAP"), keys_of_mode(editor_mode_overview));
    EXPECT_EQ(manual_tables(manual, "LEVEL LIST"), keys_of_mode(editor_mode_levels));
    EXPECT_EQ(manual_tables(manual, "PROPERTIES"), keys_of_mode(editor_mode_properties));
    EXPECT_EQ(manual_tables(manual, "START SCREEN"), keys_of_mode(editor_mode_start));
    EXPECT_EQ(manual_tables(manual, "HELP PAGE"), keys_of_mode(editor_mode_help));
    EXPECT_EQ(manual_tables(manual, "NO GAME DATA"), keys_of_mode(editor_mode_no_data));
    EXPECT_EQ(manual_tables(manual, "MESSAGES PAGE"), keys_of_mode(editor_mode_messages));
    EXPECT_EQ(manual_tables(manual, "QUITTING"), keys_of_mode(editor_mode_quit));
    EXPECT_EQ(manual_tables(manual, "FOLDER BROWSER"), keys_of_mode(editor_mode_folders));
}

TEST_F(keys_test, the_help_lists_every_row_with_keys_under_its_modes_heading) {
    const std::string help = keys_help_text();
    std::istringstream in(help);
    std::string line;
    std::vector<std::string> listed;
    while (std::getline(in, line)) {
        // A row's first line: two blanks, then what to press.
        if (line.rfind("  ", 0) == 0 && line[2] != ' ') {
            listed.push_back(line);
        }
        EXPECT_LE(line.size(), 80u) << line;
    }
    std::vector<std::string> keys;
    for (int mode = 0; mode < editor_mode_count; mode++) {
        std::vector<std::string> of_mode = keys_of_mode(mode);
        keys.insert(keys.end(), of_mode.begin(), of_mode.end());
    }
    ASSERT_EQ(listed.size(), keys.size());
    for (size_t i = 0; i < keys.size(); i++) {
        EXPECT_EQ(listed[i].substr(2, keys[i].size() + 1), keys[i] + " ") << listed[i];
    }
    EXPECT_NE(help.find("keys:\n  Escape "), std::string::npos) << help;
    EXPECT_NE(help.find("\nmouse:\n  left or right click "), std::string::npos) << help;
    EXPECT_NE(help.find("\nobject palette (Tab):"), std::string::npos) << help;
    EXPECT_NE(help.find("\nmap (M):"), std::string::npos) << help;
}

} // namespace
