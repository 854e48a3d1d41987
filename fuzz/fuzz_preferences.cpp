// Fuzzes the preferences file: parsing from bytes, then the words of every
// command line and their placeholders; every problem must name the file and
// a line of the input, and every command that splits must have a program.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launch.h"
#include "preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    preferences_struct preferences;
    preferences_parse(data, size, "f", &preferences);
    size_t lines = 1;
    for (size_t i = 0; i < size; i++) {
        lines += data[i] == '\n' ? 1 : 0;
    }
    for (const std::string &problem : preferences.problems) {
        if (problem.compare(0, 2, "f:") != 0) {
            abort();
        }
        long line = strtol(problem.c_str() + 2, nullptr, 10);
        if (line < 1 || static_cast<size_t>(line) > lines) {
            abort();
        }
    }
    for (const preferences_entry_struct &command : preferences.commands) {
        if (command.line < 1 || static_cast<size_t>(command.line) > lines ||
            command.value.size() > preferences_max_line) {
            abort();
        }
        std::vector<std::string> words;
        std::string reason;
        if (launch_split(command.value, &words, &reason) != 0) {
            if (reason.empty()) {
                abort();
            }
            continue;
        }
        std::vector<std::string> arguments = launch_arguments(words, "/d {level}", -7);
        if (words.empty() || arguments.size() != words.size()) {
            abort();
        }
    }
    return 0;
}
