// The version line and the license that every program of the project
// prints for --version, and the scan for --help and --version of the tools.
#pragma once

// Prints "PROGRAM VERSION", a newline, and the license text.
void version_print(const char *program);

// Answers the first --help or --version among the arguments: --help prints
// usage then help, --version calls version_print. Returns true when it
// answered one, false when neither is given (nothing printed).
bool version_answer(int argc, char **argv, const char *program, const char *usage,
                    const char *help);
