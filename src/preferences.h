// The user's preferences file, $XDG_CONFIG_HOME/quorvedit/quorvedit.conf
// (~/.config/... by default): an INI file of [keys], [mouse], [commands] and [editor]
// that the editor reads at start-up and never writes; its parsing from bytes.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

// A preferences file longer than this is refused whole (the defaults hold).
const size_t preferences_max_size = 64 * 1024;
// A longer line is left out with a line saying so.
const size_t preferences_max_line = 4096;

// The sections of the file.
const int preferences_section_none = 0;
const int preferences_section_keys = 1;
const int preferences_section_mouse = 2;
const int preferences_section_commands = 3;
const int preferences_section_editor = 4;

// [editor] ask_before_quit: when quitting with unsaved edits asks first. In
// a session begun with --start (the default), always, or never.
const int preferences_ask_start = 0;
const int preferences_ask_always = 1;
const int preferences_ask_never = 2;

// One "name = value" line of [keys] or [commands], as the file wrote it
// (name and value without the blanks around them), and its line number.
struct preferences_entry_struct {
    int line;
    std::string name;
    std::string value;
};

struct preferences_struct {
    // The file's path as the lines name it ("" for none).
    std::string file;
    // [mouse] wheel = scroll: the wheel scrolls the level view (Shift:
    // sideways); middle = pan: a middle-button drag moves the view. Both off
    // by default: the wheel and the middle button then do nothing.
    bool wheel_scroll;
    bool middle_pan;
    // [editor] ask_before_quit = start, always or never (preferences_ask_*).
    int ask_before_quit;
    // [keys] lines (command = key, key...) and [commands] lines (key =
    // program and arguments), in file order; what they name is checked
    // against the key table when they are put in force.
    std::vector<preferences_entry_struct> keys;
    std::vector<preferences_entry_struct> commands;
    // One line per problem found: "FILE:LINE: why".
    std::vector<std::string> problems;
    // Set by preferences_apply: each command's default keys as text
    // ("`, Ctrl+S", "none"), by command number.
    std::vector<std::string> default_keys;
};

// The preferences in force in this run.
extern preferences_struct preferences;

// The defaults: what the editor does without a preferences file.
void preferences_defaults(preferences_struct *preferences);

// Parses size bytes of a preferences file into *preferences (the defaults
// first), naming it file in its problem lines. Every line that is not
// blank, a comment (';' or '#' first), a [section] or "name = value" in a
// known section with a known name and value adds one problem and is left
// out; the other lines still count. A setting given twice keeps the first.
void preferences_parse(const Uint8 *data, size_t size, const char *file,
                       preferences_struct *preferences);

// The preferences file's path: $XDG_CONFIG_HOME/quorvedit/quorvedit.conf
// when XDG_CONFIG_HOME is absolute, else ~/.config/quorvedit/quorvedit.conf.
// Returns false when no home can be found.
bool preferences_path(std::string *path);

// Reads the preferences file at path into *preferences: a missing one gives
// the defaults and no problem; one that cannot be read (not a regular file,
// too long, unreadable) gives the defaults and a problem saying why.
void preferences_load(const std::string &path, preferences_struct *preferences);

// Puts the preferences in force: the key table's default bindings, then
// for each command [keys] names its keys instead of its defaults, then the
// [commands] (src/launch). Adds a problem for an unknown command, a mouse
// action, a key that is no key, a command named twice, and a key that a
// binding already has (by default or on an earlier line), which keeps that
// first binding; what is fine still counts.
void preferences_apply(preferences_struct *preferences);

// Whether quitting with unsaved edits asks first, in a session begun with
// --start (started) or not.
bool preferences_ask_before_quit(const preferences_struct *preferences, bool started);

// The user's preferences file read and put in force as the preferences of
// this run; its problems are in preferences.problems.
void preferences_start(void);

// Prints each problem as one line "src/preferences.cpp:LINE\tPROBLEM":
// through the editor's printer (so that the title shows it) to standard
// output, or to standard error while the output is a file being printed.
void preferences_report(const preferences_struct *preferences, bool to_standard_error);

// The preferences in force as a preferences file, as --preferences prints
// it: every setting of [keys] (in the key table's order, each after a
// comment with what it does and its default), [mouse] and [commands].
std::string preferences_text(const preferences_struct *preferences);

// What the help lists beside the key table: the wheel and the middle button
// when they are on, and every command's key.
std::string preferences_help_text(const preferences_struct *preferences);

// The [mouse] section of a file, as --preferences prints it: every setting
// with its value in effect, after a comment line with its choices and default.
std::string preferences_mouse_text(const preferences_struct *preferences);

// The [commands] section as --preferences prints it: what a line holds, then
// the lines in effect (commented examples when there are none).
std::string preferences_commands_text(const std::vector<std::string> &lines);
