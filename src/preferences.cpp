// The preferences file: found under the user's configuration directory, read
// whole into a bounded buffer, and parsed with inih line by line.
#include "preferences.h"

#include <ini.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "binary.h"
#include "user_state.h"

void preferences_defaults(preferences_struct *preferences) {
    preferences->wheel_scroll = false;
    preferences->middle_pan = false;
    preferences->keys.clear();
    preferences->commands.clear();
    preferences->problems.clear();
}

namespace {

// What inih reads from: the file's bytes, handed over one line at a time,
// and what the reader learnt of the line it handed over last.
struct parse_state_struct {
    const Uint8 *data;
    size_t size;
    size_t position;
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
    const char *file;
    preferences_struct *preferences;
};

void problem(parse_state_struct *state, const std::string &why) {
    state->preferences->problems.push_back(std::string(state->file) + ":" +
                                           std::to_string(state->line) + ": " + why);
}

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
        unsigned char c = static_cast<unsigned char>(text[i]);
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
    return preferences_section_none;
}

// Looks at the line inih is about to read; returns what inih is given of
// it: a [section] as it is, "name=" for a setting (the value is taken from
// the line itself, so that inih neither cuts it at a ';' nor needs room for
// it), and an empty line for a comment, a blank line and any line that
// was reported here.
std::string line_for_inih(parse_state_struct *state) {
    const std::string &text = state->text;
    if (text.size() > preferences_max_line) {
        problem(state, "longer than " + std::to_string(preferences_max_line) +
                           " characters; the line is left out");
        return "";
    }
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
        if (end == std::string::npos || trimmed(line.substr(end + 1)) != "") {
            problem(state, "a section header is [NAME] alone on its line; the line is left out");
            return "";
        }
        std::string name = trimmed(line.substr(1, end - 1));
        state->section = section_named(name);
        state->in_unknown_section = state->section == preferences_section_none;
        if (state->in_unknown_section) {
            problem(state, "unknown section [" + name +
                               "] (the sections are [keys], [mouse] and [commands]); its lines "
                               "are left out");
        }
        return "[" + name + "]";
    }
    size_t equals = line.find('=');
    // inih also splits at a ':', which no name here holds.
    size_t colon = line.find(':');
    if (equals == std::string::npos || (colon != std::string::npos && colon < equals) ||
        trimmed(line.substr(0, equals)).empty()) {
        problem(state, "neither a [section] nor NAME = VALUE; the line is left out");
        return "";
    }
    return trimmed(line.substr(0, equals)) + "=";
}

// inih's reader: the next line, as line_for_inih makes it.
char *read_line(char *out, int room, void *stream) {
    parse_state_struct *state = static_cast<parse_state_struct *>(stream);
    if (state->position >= state->size || room < 3) {
        return nullptr;
    }
    const Uint8 *start = state->data + state->position;
    size_t left = state->size - state->position;
    const void *end = memchr(start, '\n', left);
    size_t length =
        end == nullptr ? left : static_cast<size_t>(static_cast<const Uint8 *>(end) - start);
    state->text.assign(reinterpret_cast<const char *>(start), length);
    state->position += end == nullptr ? length : length + 1;
    state->line++;
    // A UTF-8 byte order mark some editors write first.
    if (state->line == 1 && state->text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        state->text.erase(0, 3);
    }
    std::string line = line_for_inih(state);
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
    if (value != on && value != "off") {
        problem(state, name + " = " + value + ": the value is " + on + " or off");
        return;
    }
    *given = state->line;
    *setting = value == on;
}

// inih's handler: one setting of the current line.
int take_setting(void *user, const char *section, const char *name, const char *value) {
    (void)section;
    (void)value;
    parse_state_struct *state = static_cast<parse_state_struct *>(user);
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
    default:
        if (!state->in_unknown_section) {
            problem(state, "a setting before any [section]; the line is left out");
        }
        break;
    }
    return 1;
}

} // namespace

void preferences_parse(const Uint8 *data, size_t size, const char *file,
                       preferences_struct *preferences) {
    preferences_defaults(preferences);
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
