// The command-line tools' common arguments: --help, --version, -C DIR, the
// refusal of wrong arguments, whole decimal numbers and operands.
#include "tool_arguments.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "tool_folder.h"
#include "version.h"

// Handles the arguments the tools share, in steps that a tool calls in order. tool_arguments_begin
// answers help and version before any folder is entered, then has the folder options removed from
// argv, so the later steps see only what is left. Each step that ends the run leaves the exit
// status in *status, and wrong arguments give 2 after the usage line.
bool tool_arguments_begin(const tool_arguments_struct *tool, int *argc, char **argv,
                          std::string *folder, int *status) {
    if (version_answer(*argc, argv, tool->program, tool->usage, tool->help)) {
        *status = 0;
        return false;
    }
    const int entered = tool_folder_enter(tool->program, argc, argv, folder);
    if (entered != 0) {
        if (entered == 2) {
            fputs(tool->usage, stdout);
        }
        *status = entered;
        return false;
    }
    return true;
}

const char *tool_arguments_command(const tool_arguments_struct *tool, int *argc, char **argv,
                                   int *status) {
    std::string folder;
    if (!tool_arguments_begin(tool, argc, argv, &folder, status)) {
        return nullptr;
    }
    // argc counts the program's name too, so 2 means one argument is left.
    if (*argc < 2) {
        *status = tool_arguments_refuse(tool, "a command is needed", "");
        return nullptr;
    }
    return argv[1];
}

int tool_arguments_refuse(const tool_arguments_struct *tool, const char *reason,
                          const char *argument) {
    printf("%s: %s%s\n", tool->program, reason, argument);
    fputs(tool->usage, stdout);
    return 2;
}

bool tool_arguments_number(const char *text, long most, int *n) {
    // strtol would skip leading spaces and take a sign, so the first character must already be a
    // digit; this also refuses "".
    if (text[0] < '0' || text[0] > '9') {
        return false;
    }
    char *end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would make a
    // good number fail.
    errno = 0;
    long value = strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > most) {
        return false;
    }
    *n = static_cast<int>(value);
    return true;
}

bool tool_arguments_operand(const tool_arguments_struct *tool, const char *argument,
                            std::vector<const char *> *operands, int *status) {
    // A lone "-" and an empty argument both pass as operands.
    if (argument[0] == '-' && argument[1] != '\0') {
        *status = tool_arguments_refuse(tool, "unknown option ", argument);
        return false;
    }
    operands->push_back(argument);
    return true;
}
