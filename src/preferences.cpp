// The preferences file: found under the user's configuration directory, read
// whole into a bounded buffer, and parsed with inih line by line.
#include "preferences.h"

#include <ini.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "binary.h"
#include "keys.h"
#include "launch.h"
#include "message.h"
#include "mode.h"
#include "user_state.h"

// Turns the user's configuration text into settings and key bindings, and writes the settings in
// force back out as text. Loading gives the bytes to preferences_parse, where inih pulls lines
// through read_line and hands settings to take_setting, both working on one parse_state_struct.
// The [keys] and [commands] lines are only collected there; preferences_apply then checks them
// against the key table, binds the keys and passes the commands on. The text functions read what
// that step left, so load and apply come first. What is wrong in a file goes into the problems
// list and does not stop the reading.
preferences_struct preferences;

// Leaves file as it is, so a path set before a parse survives it. The key table is not touched
// either: its bindings go back to their defaults in preferences_apply.
void preferences_defaults(preferences_struct *preferences) {
    preferences->wheel_scroll = false;
    preferences->middle_pan = false;
    preferences->ask_before_quit = preferences_ask_start;
    preferences->keys.clear();
    preferences->commands.clear();
    preferences->problems.clear();
    preferences->default_keys.clear();
}

namespace {

// What inih reads from: the file's bytes, handed over one line at a time,
// and what the reader learnt of the line it handed over last.
struct parse_state_struct {
    const Uint8 *data;
    size_t size;
    size_t position;
    // Counted from 1, as read_line adds one before the line is looked at; so 0 can mean "not
    // given" in the line fields below.
    int line;
    // The current line as the file has it, without the line end.
    std::string text;
    int section;
    // An unknown section was reported at its header: its lines are left
    // out without a line each.
    bool in_unknown_section;
    // The [mouse] settings already given, and on which line.
    int wheel_line;
    int middle_line;
    // The [editor] setting's line, once given.
    int ask_line;
    const char *file;
    preferences_struct *preferences;
};

// The "FILE:LINE: " start has to keep this form: preferences_apply sorts the list by the number it
// reads after the file name.
void problem(parse_state_struct *state, const std::string &why) {
    state->preferences->problems.push_back(std::string(state->file) + ":" +
                                           std::to_string(state->line) + ": " + why);
}

// A carriage return counts as blank, so a file with CRLF line ends reads like one with plain
// newlines.
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string trimmed(const std::string &text) {
    size_t first = 0;
    while (first < text.size() && blank(text[first])) {
        first++;
    }
    size_t last = text.size();
    while (last > first && blank(text[last - 1])) {
        last--;
    }
    return text.substr(first, last - first);
}

// Text bytes: a tab, or anything from the space on except DEL (UTF-8's
// bytes included); a carriage return only at the line's end.
bool text_line(const std::string &text) {
    for (size_t i = 0; i < text.size(); i++) {
        // Unsigned, since a signed char would make the bytes of UTF-8 sequences negative and so
        // less than a space.
        unsigned char c = static_cast<unsigned char>(text[i]);
        // In "a\r" the carriage return is let through; in "a\rb" and "a\r\r" the first one is not
        // at the end, and the line is refused.
        if (c == '\r' && i + 1 == text.size()) {
            continue;
        }
        if ((c < ' ' && c != '\t') || c == 0x7F) {
            return false;
        }
    }
    return true;
}

int section_named(const std::string &name) {
    if (name == "keys") {
        return preferences_section_keys;
    }
    if (name == "mouse") {
        return preferences_section_mouse;
    }
    if (name == "commands") {
        return preferences_section_commands;
    }
    if (name == "editor") {
        return preferences_section_editor;
    }
    return preferences_section_none;
}

// Looks at the line inih is about to read; returns what inih is given of
// it: a [section] as it is, "name=" for a setting (the value is taken from
// the line itself, so that inih neither cuts it at a ';' nor needs room for
// it), and an empty line for a comment, a blank line and any line that
// was reported here.
std::string line_for_inih(parse_state_struct *state) {
    const std::string &text = state->text;
    // Exactly 4096 bytes still pass. A refused line becomes an empty one, which inih skips, so it
    // costs only itself and the reading goes on.
    if (text.size() > preferences_max_line) {
        problem(state, "longer than " + std::to_string(preferences_max_line) +
                           " characters; the line is left out");
        return "";
    }
    // Tested before trimming, which would take away surplus carriage returns at the end and hide
    // them.
    if (!text_line(text)) {
        problem(state, "holds bytes that are not text; the line is left out");
        return "";
    }
    std::string line = trimmed(text);
    if (line.empty() || line[0] == ';' || line[0] == '#') {
        return "";
    }
    if (line[0] == '[') {
        size_t end = line.find(']');
        // Anything but blanks after the bracket refuses the header, even a comment: "[keys] ;
        // mine" is reported. The return comes before section is changed, so the lines that follow
        // still count in the section already open.
        if (end == std::string::npos || trimmed(line.substr(end + 1)) != "") {
            problem(state, "a section header is [NAME] alone on its line; the line is left out");
            return "";
        }
        std::string name = trimmed(line.substr(1, end - 1));
        // Kept here because take_setting goes by this number and not by the section name inih
        // passes.
        state->section = section_named(name);
        state->in_unknown_section = state->section == preferences_section_none;
        if (state->in_unknown_section) {
            problem(state, "unknown section [" + name +
                               "] (the sections are [keys], [mouse], [commands] and [editor]); "
                               "its lines are left out");
        }
        return "[" + name + "]";
    }
    size_t equals = line.find('=');
    // inih also splits at a ':', which no name here holds.
    size_t colon = line.find(':');
    // A colon matters only before the first '=': "a:b = c" is refused, as inih would take a for
    // the name, while "F5 = run c:\x" passes.
    if (equals == std::string::npos || (colon != std::string::npos && colon < equals) ||
        trimmed(line.substr(0, equals)).empty()) {
        problem(state, "neither a [section] nor NAME = VALUE; the line is left out");
        return "";
    }
    // Trimmed at the front too: inih, where it allows multi-line values, takes an indented line as
    // a continuation of the setting before.
    return trimmed(line.substr(0, equals)) + "=";
}

// inih's reader: the next line, as line_for_inih makes it.
char *read_line(char *out, int room, void *stream) {
    parse_state_struct *state = static_cast<parse_state_struct *>(stream);
    // A null return is the end of the stream for inih. An empty file ends here, before its data
    // pointer, which may be null, is used.
    if (state->position >= state->size || room < 3) {
        return nullptr;
    }
    const Uint8 *start = state->data + state->position;
    size_t left = state->size - state->position;
    const void *end = memchr(start, '\n', left);
    // The last line may lack its newline: it then runs to the end of the data, and position skips
    // no byte for one. A file that ends in a newline gets no extra empty line.
    size_t length =
        end == nullptr ? left : static_cast<size_t>(static_cast<const Uint8 *>(end) - start);
    // The whole line is kept, however small inih's buffer is: inih calls take_setting for a line
    // before it asks for the next, and the value is read from here.
    state->text.assign(reinterpret_cast<const char *>(start), length);
    state->position += end == nullptr ? length : length + 1;
    state->line++;
    // A UTF-8 byte order mark some editors write first.
    if (state->line == 1 && state->text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        // Left in, these bytes would stand before the '[' or ';' of the first line, which would
        // then be taken for neither a header nor a comment.
        state->text.erase(0, 3);
    }
    std::string line = line_for_inih(state);
    // The two extra bytes are the newline and the terminator written below. Values are not passed
    // on, so only a long setting or section name can fail here.
    if (line.size() + 2 > static_cast<size_t>(room)) {
        problem(state, "the name is too long; the line is left out");
        line.clear();
    }
    memcpy(out, line.data(), line.size());
    out[line.size()] = '\n';
    out[line.size() + 1] = '\0';
    return out;
}

void mouse_setting(parse_state_struct *state, const std::string &name, const std::string &value) {
    int *given = nullptr;
    bool *setting = nullptr;
    const char *on = nullptr;
    if (name == "wheel") {
        given = &state->wheel_line;
        setting = &state->preferences->wheel_scroll;
        on = "scroll";
    } else if (name == "middle") {
        given = &state->middle_line;
        setting = &state->preferences->middle_pan;
        on = "pan";
    } else {
        problem(state,
                "unknown setting " + name + " in [mouse] (the settings are wheel and middle)");
        return;
    }
    if (*given != 0) {
        problem(state, name + " is set on line " + std::to_string(*given) +
                           " already; this line is left out");
        return;
    }
    // Compared as text, case included. The return leaves *given at 0, so a later line with a valid
    // value still counts.
    if (value != on && value != "off") {
        problem(state, name + " = " + value + ": the value is " + on + " or off");
        return;
    }
    *given = state->line;
    *setting = value == on;
}

// The names of ask_before_quit's values, by preferences_ask_*.
const char *const ask_names[] = {"start", "always", "never"};

void editor_setting(parse_state_struct *state, const std::string &name, const std::string &value) {
    if (name != "ask_before_quit") {
        problem(state, "unknown setting " + name + " in [editor] (the setting is ask_before_quit)");
        return;
    }
    if (state->ask_line != 0) {
        problem(state, name + " is set on line " + std::to_string(state->ask_line) +
                           " already; this line is left out");
        return;
    }
    // The index found is the value stored, so ask_names must keep the order of preferences_ask_*;
    // preferences_text uses the same table the other way round. A value not found leaves ask_line
    // at 0, and a later line may still set it.
    for (int k = 0; k < 3; k++) {
        if (value == ask_names[k]) {
            state->ask_line = state->line;
            state->preferences->ask_before_quit = k;
            return;
        }
    }
    problem(state, name + " = " + value + ": the value is start, always or never");
}

// inih's handler: one setting of the current line.
int take_setting(void *user, const char *section, const char *name, const char *value) {
    (void)section;
    (void)value;
    parse_state_struct *state = static_cast<parse_state_struct *>(user);
    // For "F5 = run a;b" inih was given only "F5=": the name comes from inih and "run a;b" from
    // the kept line. The first '=' splits, so later ones belong to the value. There is one to
    // find, because line_for_inih lets no setting through without it.
    std::string line = trimmed(state->text);
    std::string own_value = trimmed(line.substr(line.find('=') + 1));
    switch (state->section) {
    case preferences_section_keys:
        state->preferences->keys.push_back({state->line, name, own_value});
        break;
    case preferences_section_mouse:
        mouse_setting(state, name, own_value);
        break;
    case preferences_section_commands:
        state->preferences->commands.push_back({state->line, name, own_value});
        break;
    case preferences_section_editor:
        editor_setting(state, name, own_value);
        break;
    default:
        if (!state->in_unknown_section) {
            problem(state, "a setting before any [section]; the line is left out");
        }
        break;
    }
    // Nonzero tells inih that the setting was handled. Refused settings return it too, as their
    // problem is already in the list.
    return 1;
}

} // namespace

void preferences_parse(const Uint8 *data, size_t size, const char *file,
                       preferences_struct *preferences) {
    preferences_defaults(preferences);
    // The zeroes matter: line stands before the first line, no setting has been given yet, and
    // section is preferences_section_none.
    parse_state_struct state = {};
    state.data = data;
    state.size = size;
    state.file = file;
    state.preferences = preferences;
    // Every line inih reads has been made well-formed above, so inih finds
    // no error of its own.
    ini_parse_stream(read_line, &state, take_setting, &state);
}

bool preferences_path(std::string *path) {
    std::string directory;
    if (!user_state_config_directory(&directory)) {
        return false;
    }
    *path = directory + "/quorvedit.conf";
    return true;
}

void preferences_load(const std::string &path, preferences_struct *preferences) {
    preferences_defaults(preferences);
    preferences->file = path;
    std::vector<Uint8> bytes;
    struct stat status;
    // A link is followed (a preferences file kept with one's other
    // configuration often is one); a FIFO or a device is refused unread.
    int result = binary_load_file(path.c_str(), &bytes, preferences_max_size, &status);
    // errno is looked at right after the load, before another call can change it, and only when
    // the result says that the load failed.
    if (result == binary_load_failed && errno == ENOENT) {
        return;
    }
    if (result != 0) {
        preferences->problems.push_back(path + ": " +
                                        binary_load_reason(result, status, preferences_max_size) +
                                        "; no preference of it counts");
        return;
    }
    preferences_parse(bytes.data(), bytes.size(), path.c_str(), preferences);
    preferences->file = path;
}

// The words written are the ones mouse_setting accepts, so the section can be read back as part of
// a file.
std::string preferences_mouse_text(const preferences_struct *preferences) {
    std::string text = "[mouse]\n";
    text += "; the wheel: scroll (the view up and down, with Shift sideways) or off (default: "
            "off)\n";
    text += std::string("wheel = ") + (preferences->wheel_scroll ? "scroll" : "off") + "\n";
    text += "; the middle button: pan (a drag moves the view with the pointer) or off "
            "(default: off)\n";
    text += std::string("middle = ") + (preferences->middle_pan ? "pan" : "off") + "\n";
    return text;
}

std::string preferences_commands_text(const std::vector<std::string> &lines) {
    std::string text = "[commands]\n";
    text += "; KEY = PROGRAM ARGUMENTS...: the key runs the program, without a shell, after\n"
            "; saving unsaved edits; words split as a shell quotes them ('...', \"...\", \\),\n"
            "; nothing expands; {data} is the data folder, {level} the level number and\n"
            "; {level3} the number in three digits (default: none), for example:\n"
            "; F5 = dosbox -c \"mount c {data}\" -c \"c:\\\\game.exe {level}\"\n";
    for (const std::string &line : lines) {
        text += line + "\n";
    }
    return text;
}

// ---- Putting a file in force: the key table's bindings and the commands

namespace {

void entry_problem(preferences_struct *preferences, int line, const std::string &why) {
    preferences->problems.push_back(preferences->file + ":" + std::to_string(line) + ": " + why);
}

// The keys of a list such as "Ctrl+S, F2": split at every ',', except one
// that begins an item or follows a '+' that is not a key itself ("Ctrl+,"
// is Ctrl with the comma key; "+, =" is the plus key and the equals key).
std::vector<std::string> key_texts(const std::string &value) {
    std::vector<std::string> texts;
    std::string item;
    for (char c : value) {
        // For ",, F2" the first comma finds nothing before it and joins the item, the second finds
        // "," and splits, and the end adds F2: the comma key and F2.
        std::string sofar = trimmed(item);
        SDLKey sym = SDLK_UNKNOWN;
        int mods = 0;
        bool part_of_key =
            sofar.empty() || (sofar.back() == '+' && !keys_parse_key(sofar.c_str(), &sym, &mods));
        if (c == ',' && !part_of_key) {
            texts.push_back(sofar);
            item.clear();
        } else {
            item += c;
        }
    }
    // The last item has no comma after it. It is added even when empty, so "F2," gives F2 and an
    // empty text, for which preferences_apply has its own wording, "an empty key".
    texts.push_back(trimmed(item));
    return texts;
}

// The keys of command in force, "Ctrl+S, F2", or "none".
std::string keys_in_force(int command) {
    const std::string text = keys_bound_text(command);
    return text.empty() ? "none" : text;
}

// What does a key already, in mode: "save (line 4)", "quit (by default)".
struct key_owner_struct {
    int mode;
    SDLKey sym;
    int mods;
    std::string owner;
};

const key_owner_struct *owner_of(const std::vector<key_owner_struct> &owners, int mode, SDLKey sym,
                                 int mods) {
    // The mode is part of the match, so one key may serve different commands in different modes.
    // The result points into owners and must be used before anything is added there, as growth can
    // move the elements.
    for (const key_owner_struct &o : owners) {
        if (o.mode == mode && o.sym == sym && o.mods == mods) {
            return &o;
        }
    }
    return nullptr;
}

} // namespace

void preferences_apply(preferences_struct *preferences) {
    // Comes first, so that the default keys noted next are the table's own and not bindings made
    // by an earlier call.
    keys_reset_bindings();
    preferences->default_keys.assign(keys_command_count, "none");
    for (int command = keys_command_none + 1; command < keys_command_count; command++) {
        preferences->default_keys[command] = keys_in_force(command);
    }
    // The commands the file binds, and on which line; their defaults give way.
    std::vector<int> bound_on(keys_command_count, 0);
    std::vector<std::vector<std::pair<SDLKey, int>>> wanted(keys_command_count);
    for (const preferences_entry_struct &e : preferences->keys) {
        int command = keys_command_named(e.name.c_str());
        const keys_command_struct *row = keys_command(command);
        if (command == keys_command_none) {
            entry_problem(preferences, e.line,
                          "unknown command " + e.name +
                              " (quorvedit --preferences lists the commands)");
            continue;
        }
        if (row->kind != keys_kind_command && row->kind != keys_kind_held) {
            entry_problem(preferences, e.line, e.name + " is done with the mouse; it takes no key");
            continue;
        }
        // A refused line leaves 0 here, so a later good line for the same command is still taken.
        if (bound_on[command] != 0) {
            entry_problem(preferences, e.line,
                          e.name + " is bound on line " + std::to_string(bound_on[command]) +
                              " already; this line is left out");
            continue;
        }
        std::vector<std::pair<SDLKey, int>> keys;
        bool good = true;
        // The value none leaves keys empty but good true: the command counts as bound, loses its
        // default keys and gets no others.
        if (e.value != "none") {
            for (const std::string &text : key_texts(e.value)) {
                SDLKey sym = SDLK_UNKNOWN;
                int mods = 0;
                if (!keys_parse_key(text.c_str(), &sym, &mods)) {
                    entry_problem(preferences, e.line,
                                  e.name + " = " + e.value + ": " +
                                      (text.empty() ? std::string("an empty key")
                                                    : "\"" + text + "\" is no key") +
                                      " (keys are written as Ctrl+S, Shift+F2, Page Up, "
                                      "Keypad 0; none for no key); this line is left out");
                    // One bad key refuses the whole line, and only the first one found is
                    // reported.
                    good = false;
                    break;
                }
                keys.push_back({sym, mods});
            }
        }
        if (good) {
            bound_on[command] = e.line;
            wanted[command] = keys;
        }
    }
    // What does each key now: the defaults that stay, then the file's lines in order.
    std::vector<key_owner_struct> owners;
    // Copied before the clearing below, because the fallback further down needs the defaults of
    // commands that were cleared.
    std::vector<std::vector<std::pair<SDLKey, int>>> defaults(keys_command_count);
    for (size_t i = 0; i < keys_binding_count(); i++) {
        const keys_binding_struct *b = keys_binding(i);
        defaults[b->command].push_back({b->sym, b->mods});
    }
    // The clearing is finished before the first binding is made, so two commands can exchange
    // their default keys: neither line meets the other's default as an owner.
    for (int command = keys_command_none + 1; command < keys_command_count; command++) {
        if (bound_on[command] != 0) {
            keys_clear_bindings(command);
        }
    }
    for (size_t i = 0; i < keys_binding_count(); i++) {
        const keys_binding_struct *b = keys_binding(i);
        owners.push_back(
            {b->mode, b->sym, b->mods, std::string(keys_name_of(b->command)) + " (by default)"});
    }
    for (const preferences_entry_struct &e : preferences->keys) {
        int command = keys_command_named(e.name.c_str());
        // bound_on holds the one line accepted for the command; refused and repeated lines stop
        // here without a second problem.
        if (command == keys_command_none || bound_on[command] != e.line) {
            continue;
        }
        int mode = keys_command(command)->mode;
        for (const std::pair<SDLKey, int> &key : wanted[command]) {
            const key_owner_struct *owner = owner_of(owners, mode, key.first, key.second);
            std::string text = keys_key_text(key.first, key.second);
            // The first holder wins. A key written twice on one line, as in "F2, F2", meets itself
            // here: the second is reported as bound to this same line.
            if (owner != nullptr) {
                entry_problem(preferences, e.line,
                              text + " is bound to " + owner->owner +
                                  " already; it stays so and this binding is left out");
                continue;
            }
            keys_bind(command, key.first, key.second);
            owners.push_back(
                {mode, key.first, key.second, e.name + " (line " + std::to_string(e.line) + ")"});
        }
        // A command whose every key was left out would have none left: it
        // keeps those of its default keys that are still free.
        if (!wanted[command].empty() && keys_in_force(command) == "none") {
            for (const std::pair<SDLKey, int> &key : defaults[command]) {
                if (owner_of(owners, mode, key.first, key.second) == nullptr) {
                    keys_bind(command, key.first, key.second);
                    owners.push_back({mode, key.first, key.second, e.name + " (by default)"});
                }
            }
            entry_problem(preferences, e.line,
                          e.name + " keeps its default keys: " + keys_in_force(command));
        }
    }
    // The commands: keys of the level view.
    std::vector<launch_struct> commands;
    // Done after all of [keys], wherever the sections stand in the file, so a key bound there
    // beats a command. Between two commands on one key the earlier line wins.
    for (const preferences_entry_struct &e : preferences->commands) {
        launch_struct command = {};
        if (!keys_parse_key(e.name.c_str(), &command.sym, &command.mods)) {
            entry_problem(preferences, e.line,
                          "\"" + e.name +
                              "\" is no key (keys are written as F5, Ctrl+G, ...); "
                              "this line is left out");
            continue;
        }
        std::string reason;
        if (launch_split(e.value, &command.words, &reason) != 0) {
            entry_problem(preferences, e.line, reason + "; this line is left out");
            continue;
        }
        // The key is shown as keys_key_text writes it, whatever the file's spelling; the program
        // text stays as written, quotes included, so that it can be printed back.
        command.key = keys_key_text(command.sym, command.mods);
        command.text = e.value;
        // Only owners in the level view count, so a key bound in another mode alone is free for a
        // command.
        const key_owner_struct *owner =
            owner_of(owners, editor_mode_level, command.sym, command.mods);
        if (owner != nullptr) {
            entry_problem(preferences, e.line,
                          command.key + " is bound to " + owner->owner +
                              " already; it stays so and this command is left out");
            continue;
        }
        owners.push_back({editor_mode_level, command.sym, command.mods,
                          "a command (line " + std::to_string(e.line) + ")"});
        commands.push_back(command);
    }
    launch_set_commands(commands);
    // In the order of the file's lines, whichever step found them.
    const size_t place = preferences->file.size() + 1;
    std::stable_sort(preferences->problems.begin(), preferences->problems.end(),
                     [place](const std::string &a, const std::string &b) {
                         return atol(a.c_str() + std::min(place, a.size())) <
                                atol(b.c_str() + std::min(place, b.size()));
                     });
}

// ---- --preferences

namespace {

const char *mode_heading(int mode) {
    switch (mode) {
    case editor_mode_palette:
        return "; in the object palette (Tab):\n";
    case editor_mode_overview:
        return "; in the map of the whole level (M):\n";
    default:
        return "";
    }
}

} // namespace

// Needs preferences_apply to have run: default_keys is indexed by command number and is empty
// before that. Explanations go out as ';' lines, so the text has the form of a preferences file
// itself.
std::string preferences_text(const preferences_struct *preferences) {
    std::string text =
        "; quorvedit's preferences in effect: the defaults, and what " +
        (preferences->file.empty() ? std::string("a preferences file") : preferences->file) +
        " changes.\n; Every setting is here with its default; a line left out keeps it.\n\n";
    text += "[keys]\n";
    text += "; COMMAND = KEY, KEY...: Ctrl+, Alt+ and Shift+ before a key as needed, none for\n"
            "; no key. The keys replace the command's default ones.\n";
    // Starting from the level mode gives its rows no heading. A heading is added where the next
    // row listed has another mode, so rows of one mode need to stand together in the table to
    // share one.
    int mode = editor_mode_level;
    for (int command = keys_command_none + 1; command < keys_command_count; command++) {
        const keys_command_struct *row = keys_command(command);
        if (row->kind != keys_kind_command && row->kind != keys_kind_held) {
            continue;
        }
        if (row->mode != mode) {
            mode = row->mode;
            text += mode_heading(mode);
        }
        text += "; " + keys_own_help(command) + " (default: " + preferences->default_keys[command] +
                ")\n";
        text += std::string(row->name) + " = " + keys_in_force(command) + "\n";
    }
    text += "\n" + preferences_mouse_text(preferences) + "\n";
    std::vector<std::string> lines;
    for (const launch_struct &command : *launch_commands()) {
        lines.push_back(command.key + " = " + command.text);
    }
    text += preferences_commands_text(lines);
    text += "\n[editor]\n";
    text += "; quitting with unsaved edits (Escape, the window's close button) asks first:\n"
            "; start (in a session begun with --start), always or never (default: start)\n";
    text += std::string("ask_before_quit = ") + ask_names[preferences->ask_before_quit] + "\n";
    return text;
}

// With always the answer is true and with never false, whatever started is; with start it is
// started itself.
bool preferences_ask_before_quit(const preferences_struct *preferences, bool started) {
    return preferences->ask_before_quit == preferences_ask_always ||
           (preferences->ask_before_quit == preferences_ask_start && started);
}

void preferences_start(void) {
    std::string path;
    if (!preferences_path(&path)) {
        // No home, so no file: the defaults.
        preferences_defaults(&preferences);
        // Needed without a file as well: this step fills default_keys, which preferences_text
        // reads, and resets the bindings.
        preferences_apply(&preferences);
        return;
    }
    preferences_load(path, &preferences);
    preferences_apply(&preferences);
}

void preferences_report(const preferences_struct *preferences, bool to_standard_error) {
    for (const std::string &problem : preferences->problems) {
        if (to_standard_error) {
            // The file and line in front are those of this call; the place in the preferences file
            // is inside problem. The text goes in as an argument, so a '%' in it is printed as it
            // is.
            fprintf(stderr, "%s:%d\t%s\n", __FILE__, __LINE__, problem.c_str());
        } else {
            message_print("%s:%d\t%s", __FILE__, __LINE__, problem.c_str());
        }
    }
}

std::string preferences_help_text(const preferences_struct *preferences) {
    std::string text;
    if (preferences->wheel_scroll || preferences->middle_pan || !launch_commands()->empty()) {
        text += "\nyour preferences add (quorvedit --preferences shows them all):\n";
    }
    if (preferences->wheel_scroll) {
        text += "  mouse wheel             scroll the view up and down, with Shift sideways\n";
        text += "  Ctrl+mouse wheel        zoom in (up) and out (down) about the pointer\n";
    }
    if (preferences->middle_pan) {
        text += "  middle drag             move the view with the pointer\n";
    }
    for (const launch_struct &command : *launch_commands()) {
        std::string key = "  " + command.key;
        // Pads to 26 characters, where the fixed lines above start their text: "  F5" is 4 long
        // and gets 22 spaces. A longer key still gets one space.
        key.resize(std::max<size_t>(key.size() + 1, 26), ' ');
        text += key + "save unsaved edits, then run: " + command.text + "\n";
    }
    return text;
}
