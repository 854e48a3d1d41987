// The key table: its rows, the default bindings and their lookup with
// modifiers, bindings replaced at run time, keys as text and back, and
// README's and the manual page's tables of keys held to the rows.
#include "keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class keys_test : public ::testing::Test {
  protected:
    // Bindings are global state that outlives a test, so each test has to give back the defaults.
    // gtest also runs TearDown after a failed ASSERT, so a test that stops halfway does not leave
    // its bindings to the next one.
    void TearDown() override {
        keys_reset_bindings();
    }
};

TEST_F(keys_test, rows_stand_in_the_order_of_their_numbers_with_unique_names) {
    std::set<std::string> names;
    // The numbers run without gaps from just after keys_command_none to just before
    // keys_command_count, so a number can serve as the row's place in the table.
    for (int c = keys_command_none + 1; c < keys_command_count; c++) {
        const keys_command_struct *row = keys_command(c);
        // An ASSERT, not an EXPECT: the lines below dereference the row.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->command, c);
        std::string name = row->name;
        EXPECT_FALSE(name.empty());
        // find_first_not_of gives npos when no character falls outside the set. Digits, blanks and
        // capitals are refused: scroll_up passes, scroll2 would not.
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string::npos) << name;
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(keys_command_named(row->name), c);
        EXPECT_STREQ(keys_name_of(c), row->name);
        EXPECT_GE(row->mode, 0);
        EXPECT_LT(row->mode, editor_mode_count);
        // A row without keys of its own is listed with the one before it, of
        // the same mode.
        if (row->keys[0] == '\0') {
            EXPECT_EQ(row->help[0], '\0') << name;
            // In a run of rows without keys each is compared with its neighbour, so one mode holds
            // from the row that has the keys to the last of the run.
            EXPECT_EQ(keys_command(c - 1)->mode, row->mode) << name;
        }
        // Walks the help line by line. For "ab\ncd" the lengths are 2 and 2; the last line has no
        // newline, so line + length lands on the terminating NUL and ends the loop. An empty help
        // is not entered at all.
        for (const char *line = row->help; *line != '\0';) {
            const char *end = strchr(line, '\n');
            size_t length = end != nullptr ? static_cast<size_t>(end - line) : strlen(line);
            // The length is counted in bytes, so a character of several bytes counts more than
            // once.
            EXPECT_LE(length, 54u) << name;
            line = end != nullptr ? end + 1 : line + length;
        }
    }
    // Numbers outside the table give a null row at both ends, but keys_name_of gives an empty
    // string for them, so its result can be printed without a check.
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
    // A set, because a command may have several keys: save has both Ctrl+S and the backquote but
    // is entered once.
    std::set<int> bound;
    for (size_t i = 0; i < keys_binding_count(); i++) {
        const keys_binding_struct *b = keys_binding(i);
        const keys_command_struct *row = keys_command(b->command);
        ASSERT_NE(row, nullptr);
        // The mode is stored in the binding as well as in the row, and lookup goes by mode, so the
        // two copies have to agree.
        EXPECT_EQ(b->mode, row->mode) << row->name;
        EXPECT_TRUE(row->kind == keys_kind_command || row->kind == keys_kind_held) << row->name;
        bound.insert(b->command);
    }
    for (int c = keys_command_none + 1; c < keys_command_count; c++) {
        const keys_command_struct *row = keys_command(c);
        bool key_row = row->kind == keys_kind_command || row->kind == keys_kind_held;
        // Holds the rows to the bindings in the other direction: a row of one of the two key kinds
        // without any default key fails here, and so does a row of another kind that has one.
        EXPECT_EQ(bound.count(c) != 0, key_row) << row->name;
    }
    EXPECT_EQ(keys_binding(keys_binding_count()), nullptr);
}

// Each key a row's "what to press" names is bound by default to the row or
// to a row listed with it (the rows after it without a text of their own);
// words that are no key ("arrows", "left click") are the mouse's or many keys.
TEST_F(keys_test, the_keys_a_row_names_are_its_bindings) {
    int checked = 0;
    for (int c = keys_command_none + 1; c < keys_command_count; c++) {
        const keys_command_struct *row = keys_command(c);
        if (row->keys[0] == '\0' ||
            (row->kind != keys_kind_command && row->kind != keys_kind_held)) {
            continue;
        }
        std::set<int> group = {c};
        for (int next = c + 1; next < keys_command_count && keys_command(next)->keys[0] == '\0';
             next++) {
            group.insert(next);
        }
        std::string text = row->keys;
        std::string previous;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find(", ", start);
            std::string item = text.substr(start, end == std::string::npos ? end : end - start);
            start = end == std::string::npos ? text.size() + 1 : end + 2;
            size_t note = item.find(" (");
            item = item.substr(0, note);
            // "keypad 4, 6": the 6 is the keypad's too.
            if (item.size() == 1 && previous.rfind("keypad ", 0) == 0) {
                item = "keypad " + item;
            }
            previous = item;
            SDLKey sym;
            int mods;
            if (!keys_parse_key(item.c_str(), &sym, &mods)) {
                continue;
            }
            bool bound = false;
            for (size_t i = 0; i < keys_binding_count(); i++) {
                const keys_binding_struct *b = keys_binding(i);
                bound = bound || (group.count(b->command) != 0 && b->sym == sym && b->mods == mods);
            }
            EXPECT_TRUE(bound) << row->name << ": \"" << item << "\" of \"" << row->keys
                               << "\" is bound to none of its rows";
            checked++;
        }
    }
    EXPECT_GT(checked, keys_command_count / 2) << "the rows' keys were read";
}

// The field mod holds SDL's own modifier bits, where left and right keys differ. It is an int
// because joining two SDLMod values with | gives an int, which C++ does not turn back into the
// enum without a cast.
struct lookup_case {
    int mode;
    SDLKey sym;
    int mod;
    int command;
};

TEST_F(keys_test, a_key_means_the_binding_whose_modifiers_are_held_the_most_specific_first) {
    // Modifiers a binding does not ask for are ignored, so Ctrl+Escape still quits and Shift+W
    // still scrolls. Those it asks for must be held: Return alone means nothing, Return with the
    // right Alt is fullscreen. Where several bindings fit, the one asking for more wins: Z with
    // Ctrl and Shift fits both undo and redo, and redo is taken. Left and right modifiers count
    // alike, and the same key can differ by mode, as Escape does.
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
        // keys_mods_of turns SDL's bits into the table's own modifiers, which keys_key_text takes.
        // Here that only serves the message of a failing case.
        EXPECT_EQ(keys_lookup(c.mode, c.sym, static_cast<SDLMod>(c.mod)), c.command)
            << c.mode << " " << keys_key_text(c.sym, keys_mods_of(static_cast<SDLMod>(c.mod)));
    }
}

// The steps build on one another: each expectation depends on the bindings left by the lines above
// it, so they cannot be reordered freely.
TEST_F(keys_test, bindings_are_replaced_cleared_and_reset_at_run_time) {
    keys_clear_bindings(keys_command_save);
    // Clearing takes away all keys of save. Ctrl+S then falls back to the plain S binding, which
    // scrolls down, while the backquote has no other binding to fall back to and means nothing.
    EXPECT_EQ(keys_lookup(editor_mode_level, SDLK_s, KMOD_LCTRL), keys_command_scroll_down);
    EXPECT_EQ(keys_lookup(editor_mode_level, SDLK_BACKQUOTE, KMOD_NONE), keys_command_none);
    ASSERT_TRUE(keys_bind(keys_command_save, SDLK_F2, 0));
    // The binding asks for no modifier, so a held Shift does not stop it.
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
    // SDL 1.2 indexes its key state by the key's symbol, so the array needs SDLK_LAST entries;
    // zero means the key is up.
    std::vector<Uint8> state(SDLK_LAST, 0);
    EXPECT_FALSE(keys_held(keys_command_scroll_up, state.data()));
    state[SDLK_w] = 1;
    // W was the default key of scroll_up and was cleared above, so holding it no longer counts.
    EXPECT_FALSE(keys_held(keys_command_scroll_up, state.data()));
    state[SDLK_UP] = 1;
    // keys_held looks only at the key and not at the modifiers: the binding asks for Ctrl, yet Up
    // alone counts as held although no Ctrl key is down in state.
    EXPECT_TRUE(keys_held(keys_command_scroll_up, state.data()));
    // Without a key state nothing is held.
    EXPECT_FALSE(keys_held(keys_command_scroll_up, nullptr));
    EXPECT_FALSE(keys_bind(keys_command_drag, SDLK_F3, 0));
    EXPECT_FALSE(keys_bind(keys_command_double_step, SDLK_F3, 0));
    EXPECT_FALSE(keys_bind(keys_command_none, SDLK_F3, 0));
    // keys_command_count is one past the last row, so it is refused as out of range just as
    // keys_command_none is.
    EXPECT_FALSE(keys_bind(keys_command_count, SDLK_F3, 0));
    EXPECT_FALSE(keys_bind(keys_command_quit, SDLK_UNKNOWN, 0));
    // The refused calls left nothing behind on F3.
    EXPECT_EQ(keys_lookup(editor_mode_level, SDLK_F3, KMOD_NONE), keys_command_none);
    keys_reset_bindings();
    // The reset does both halves: the default key that was cleared is back, and F2, which was
    // added, is gone.
    EXPECT_EQ(keys_lookup(editor_mode_level, SDLK_s, KMOD_LCTRL), keys_command_save);
    EXPECT_EQ(keys_lookup(editor_mode_level, SDLK_F2, KMOD_NONE), keys_command_none);
}

// The field written is the one form a key is given back in, whichever way it was typed. For a text
// that is not parsed, sym, mods and written are not compared.
struct text_case {
    const char *text;
    bool parsed;
    SDLKey sym;
    int mods;
    const char *written;
};

TEST_F(keys_test, keys_are_read_and_written_as_text) {
    // Reading ignores case and the blank in a key's name, and takes modifiers in any order;
    // writing puts Ctrl before Shift. A plus sign is both separator and key: in "Ctrl++" the first
    // separates and the second is the key, while "Ctrl+" has no key left and fails. Modifiers must
    // come before the key, so "S+Ctrl" fails.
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
        // Starting values that differ from SDLK_UNKNOWN and 0, so a failing parse that cleared its
        // outputs would be noticed.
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
        // Keys that are written must be readable again, or a binding shown to the user could not
        // be typed back in. This also covers default keys that have no case above.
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
        // Rows without keys are left out, since they share the table line of the row before them.
        // The documents therefore have fewer lines than the mode has rows.
        if (row->mode == mode && row->keys[0] != '\0') {
            keys.push_back(row->keys);
        }
    }
    return keys;
}

// A file that cannot be opened gives no lines. The comparisons with the table then fail on empty
// lists, and no separate error is raised.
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
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again: "a" to "aa" ends after one pass. The text searched for must not
    // be empty, because it would be found at every position and the loop would not end.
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
    // rfind with position 0 can match only at the start of the line, so this is a test for a
    // prefix. Text after the heading's words does not matter.
    while (i < lines.size() && lines[i].rfind(after, 0) != 0) {
        i++;
    }
    // The dashes stand below the column titles, so stopping at them skips the title row.
    while (i < lines.size() && lines[i].rfind("|---", 0) != 0) {
        i++;
    }
    // The first i++ steps over the dashes, and the table ends at the first line that is not a row.
    // If the heading or the dashes were not found, i is already past the end and the result is
    // empty.
    for (i++; i < lines.size() && lines[i].rfind("| ", 0) == 0; i++) {
        // The first cell lies between the leading "| " and the next " | ". In "| `F1` | help |"
        // the end is 6, so the cell is the 4 characters from 2 on: `F1`.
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
    // The whole line must match, unlike the README headings, so a longer section name that begins
    // the same is not taken.
    while (i < lines.size() && lines[i] != ".SH " + section) {
        i++;
    }
    bool in_table = false;
    // Set while inside a tbl text block, from T{ to T}. Its lines are running text of the second
    // column and must not be read as rows.
    bool in_block = false;
    for (i++; i < lines.size() && lines[i].rfind(".SH ", 0) != 0; i++) {
        const std::string &line = lines[i];
        if (line == ".TS") {
            in_table = true;
            i++; // the format line
        } else if (line == ".TE") {
            in_table = false;
        } else if (in_block) {
            // The block's closing line T} is used up here, so it does not become a row itself.
            in_block = line != "T}";
        } else if (in_table) {
            size_t tab = line.find('\t');
            // Undoes the roff escapes for the backquote and the minus, so that the text can equal
            // the row's keys. A row without a tab is taken whole.
            keys.push_back(replace_all(replace_all(line.substr(0, tab), "\\(ga", "`"), "\\-", "-"));
            // A second column that is just T{ opens a text block, so the lines after it belong to
            // this row.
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
    // Every other mode has its section, by the mode's number: a mode added
    // leaves its entry null here until its section is named.
    const char *const sections[editor_mode_count] = {
        "KEYS",           "OBJECT PALETTE", "MAP",          "PROPERTIES",    "LEVEL LIST",
        "START SCREEN",   "HELP PAGE",      "NO GAME DATA", "MESSAGES PAGE", "QUITTING",
        "FOLDER BROWSER",
    };
    for (int mode = editor_mode_level + 1; mode < editor_mode_count; mode++) {
        ASSERT_NE(sections[mode], nullptr) << "mode " << mode << " has no manual section named";
        const std::string section = sections[mode];
        SCOPED_TRACE(section);
        EXPECT_NE(std::find(manual.begin(), manual.end(), ".SH " + section), manual.end())
            << "the manual has no section of mode " << mode;
        EXPECT_EQ(manual_tables(manual, section), keys_of_mode(mode));
    }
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
    // Every mode's heading, in the order of the modes' numbers.
    size_t at = 0;
    for (int mode = editor_mode_level + 1; mode < editor_mode_count; mode++) {
        const std::string heading = keys_mode_heading(mode);
        EXPECT_GT(heading.size(), 1u) << "mode " << mode << " has no help heading";
        size_t found = help.find(heading, at);
        EXPECT_NE(found, std::string::npos) << heading;
        at = found == std::string::npos ? at : found + heading.size();
    }
}

// A page that shows keys along its foot names every row of its mode that
// has keys of its own, or says why it leaves it out: a row added to a
// page's mode without its place on the foot fails here.
TEST_F(keys_test, a_page_with_a_foot_names_every_row_of_its_mode_or_says_why_not) {
    std::set<int> pages;
    std::set<int> font_pages;
    std::set<int> word_pages;
    std::map<std::pair<int, int>, int> entries;
    std::map<int, int> lines;
    for (size_t i = 0; i < keys_foot_count(); i++) {
        const keys_foot_struct *entry = keys_foot(i);
        const keys_command_struct *row = keys_command(entry->command);
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->name);
        pages.insert(entry->mode);
        entries[{entry->mode, entry->command}]++;
        EXPECT_NE(entry->command, keys_command_none);
        // A row listed with the one before it has no keys to show alone.
        EXPECT_NE(row->keys[0], '\0');
        // A row of another mode only when its key is taken in every mode
        // (the level view's messages key), or when the page asks that mode's
        // question (the level list asks what quitting asks).
        EXPECT_TRUE(row->mode == entry->mode || row->mode == editor_mode_level ||
                    (entry->mode == editor_mode_levels && row->mode == editor_mode_quit));
        // A page in the level's font says everything in what it can draw:
        // small letters, digits and blanks; and all its entries are so.
        if (entry->font_keys != nullptr) {
            font_pages.insert(entry->mode);
            for (const char *text :
                 {entry->font_keys, entry->line == keys_foot_off ? "" : entry->text}) {
                for (const char *c = text; *c != '\0'; c++) {
                    EXPECT_TRUE((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == ' ')
                        << text;
                }
            }
            EXPECT_NE(entry->font_keys[0], '\0');
        } else if (entry->line != keys_foot_off) {
            word_pages.insert(entry->mode);
        }
        if (entry->line == keys_foot_off) {
            EXPECT_EQ(row->mode, entry->mode);
            EXPECT_GT(strlen(entry->text), 10u) << "a row left out says why";
        } else {
            EXPECT_GE(entry->line, 0);
            lines[entry->mode] = std::max(lines[entry->mode], entry->line + 1);
        }
        // Typing has no key: its words lead into the next entry's keys.
        if (row->kind == keys_kind_typing) {
            EXPECT_NE(entry->text[0], '\0');
        }
    }
    EXPECT_EQ(keys_foot(keys_foot_count()), nullptr);
    for (const auto &counted : entries) {
        EXPECT_EQ(counted.second, 1) << keys_name_of(counted.first.second) << " twice";
    }
    for (int page : pages) {
        for (int c = keys_command_none + 1; c < keys_command_count; c++) {
            const keys_command_struct *row = keys_command(c);
            if (row->mode == page && row->keys[0] != '\0') {
                EXPECT_EQ(entries.count({page, c}), 1u)
                    << row->name << " is neither on its page's foot nor said to be left out";
            }
        }
        // The lines are numbered from 0 without a gap, none empty.
        for (int line = 0; line < lines[page]; line++) {
            EXPECT_FALSE(keys_foot_entries(page, line).empty()) << page << " " << line;
        }
        EXPECT_TRUE(keys_foot_entries(page, lines[page]).empty());
        EXPECT_EQ(keys_foot_line(page, lines[page]), "");
    }
    EXPECT_TRUE(keys_foot_entries(editor_mode_start, keys_foot_off).empty());
    EXPECT_GE(pages.size(), 8u) << "the pages with feet were found";
    // The level's font's pages: the palette and the level list, each all in
    // one font.
    EXPECT_EQ(font_pages, (std::set<int>{editor_mode_palette, editor_mode_levels}));
    for (int page : font_pages) {
        EXPECT_EQ(word_pages.count(page), 0u) << page;
    }
    // The level list's question takes every answer the quit question gives
    // (its F1 aside, which the list's line leaves out as every page's), on
    // a line of its own.
    std::set<int> answers;
    for (int line = 0; !keys_foot_entries(editor_mode_quit, line).empty(); line++) {
        for (const keys_foot_struct *entry : keys_foot_entries(editor_mode_quit, line)) {
            answers.insert(entry->command);
        }
    }
    std::set<int> asked;
    for (const keys_foot_struct *entry : keys_foot_entries(editor_mode_levels, 1)) {
        asked.insert(entry->command);
    }
    EXPECT_EQ(asked, answers);
    EXPECT_EQ(answers.size(), 3u);
}

// A line in the level's font names the keys in force in what that font
// draws: small letters, digits, blanks and words.
TEST_F(keys_test, the_level_font_names_rebound_keys_in_words_it_can_draw) {
    struct font_case {
        std::vector<std::pair<SDLKey, int>> keys;
        const char *text;
    };
    const font_case cases[] = {
        {{{SDLK_h, 0}}, "h"},
        {{{SDLK_z, keys_mod_ctrl | keys_mod_shift}}, "ctrl shift z"},
        {{{SDLK_KP_PERIOD, 0}, {SDLK_BACKQUOTE, keys_mod_alt}}, "keypad period or alt backquote"},
        {{{SDLK_PAGEUP, 0}, {SDLK_MINUS, 0}, {SDLK_F5, 0}}, "page up or minus or f5"},
        {{}, "no key"},
    };
    for (const font_case &c : cases) {
        keys_reset_bindings();
        EXPECT_FALSE(keys_rebound(keys_command_palette_close));
        keys_clear_bindings(keys_command_palette_close);
        for (const auto &key : c.keys) {
            ASSERT_TRUE(keys_bind(keys_command_palette_close, key.first, key.second));
        }
        EXPECT_TRUE(keys_rebound(keys_command_palette_close));
        EXPECT_EQ(keys_font_text(keys_command_palette_close), c.text);
    }
    // A group's keys in force together: the palette's arrows, two of them
    // rebound, the others as they were.
    keys_reset_bindings();
    keys_clear_bindings(keys_command_palette_up);
    ASSERT_TRUE(keys_bind(keys_command_palette_up, SDLK_i, 0));
    EXPECT_TRUE(keys_rebound(keys_command_palette_left));
    EXPECT_EQ(keys_font_text(keys_command_palette_left),
              "left or keypad 4 or right or keypad 6 or i or down or keypad 2");
    keys_reset_bindings();
}

// The foot lines the pages show with the default keys, as they read.
TEST_F(keys_test, the_foot_lines_read_as_the_pages_have_always_shown_them) {
    struct foot_case {
        int mode;
        int line;
        const char *text;
    };
    const foot_case cases[] = {
        {editor_mode_start, 0,
         "Up, Down: choose   Return, keypad Enter: open its last level   R: its recovery copy"},
        {editor_mode_start, 1, "S: write the sample data and open it   F1: help   Escape: quit"},
        {editor_mode_start, 2, "O: any other folder (a folder browser)   Ctrl+M: the messages"},
        {editor_mode_folders, 0,
         "Up, Down: choose   Return, second click: open (game data) or go in   Backspace, Left: "
         "up"},
        {editor_mode_folders, 1, "type a path, Tab: complete it   F1: help   Escape: back"},
        {editor_mode_help, 0,
         "Up, Down, W, S, Page Up, Page Down, Space: scroll   F1, Escape: close"},
        {editor_mode_messages, 0,
         "Up, Down, W, S, Page Up, Page Down, Space: scroll   Ctrl+M, Escape: close"},
        {editor_mode_no_data, 0,
         "Return, keypad Enter: the empty level view   F1: every key   Escape: quit"},
        {editor_mode_quit, 0, "S: save the level, then quit"},
        {editor_mode_quit, 1, "K: keep the edits as its recovery copy, then quit"},
        {editor_mode_quit, 2, "Escape: stay in the level"},
        {editor_mode_palette, 0,
         "arrows  return or click picks  page up down type  w s scrolls  tab closes"},
        {editor_mode_levels, 0, "arrows choose  return open  n new level  escape l close"},
        {editor_mode_levels, 1, "s save them first  k keep them as the recovery copy  escape stay"},
    };
    for (const foot_case &c : cases) {
        EXPECT_EQ(keys_foot_line(c.mode, c.line), c.text) << c.mode << " " << c.line;
    }
}

} // namespace
