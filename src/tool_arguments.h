// The arguments that the command-line tools read alike: --help and
// --version, -C DIR, the line that refuses wrong arguments, whole decimal
// numbers, and what is an operand rather than an unknown option.
#pragma once

#include <string>
#include <vector>

// What a tool says of its own arguments.
struct tool_arguments_struct {
    // Its name, which begins each line about its arguments.
    const char *program;
    // Its usage line, the line end included.
    const char *usage;
    // What --help prints after the usage line.
    const char *help;
};

// The start of a tool's arguments: answers the first --help or --version
// (version_answer), then takes -C DIR and --data DIR out of *argc and argv
// (tool_folder_enter, the folders as given in *folder), printing the usage
// line after the line about a missing DIR. Returns true when the tool goes
// on with the arguments left; false when it is done, *status then its exit
// status: 0 after --help or --version, 2 for a missing DIR, 1 for a folder
// that cannot be entered.
bool tool_arguments_begin(const tool_arguments_struct *tool, int *argc, char **argv,
                          std::string *folder, int *status);

// tool_arguments_begin for a tool whose first argument is a command:
// returns it (argv[1] of the arguments left), or nullptr when the tool is
// done, *status then its exit status, which is also 2 after the line
// "PROGRAM: a command is needed" and the usage line when no argument is left.
const char *tool_arguments_command(const tool_arguments_struct *tool, int *argc, char **argv,
                                   int *status);

// Refuses wrong arguments: prints "PROGRAM: REASONARGUMENT" and the usage
// line. Returns 2, the exit status for wrong arguments.
int tool_arguments_refuse(const tool_arguments_struct *tool, const char *reason,
                          const char *argument);

// Reads text as a whole decimal number from 0 to most (at most INT_MAX) into
// *n: digits only, leading zeros allowed, so that "12abc", "", "-3", "+3" and
// " 3" are mistakes and not numbers. Returns whether it was one; *n is
// untouched when not.
bool tool_arguments_number(const char *text, long most, int *n);

// An argument that none of the command's options took: appends it to
// *operands and returns true; or, when it is an option (it begins with '-'
// and is more than "-", which is an operand), refuses it as "unknown option
// ARGUMENT" and returns false, *status then 2.
bool tool_arguments_operand(const tool_arguments_struct *tool, const char *argument,
                            std::vector<const char *> *operands, int *status);
