// The data folder a command-line tool works in: -C DIR or --data DIR (as
// git -C and make -C), taken out of the arguments before the tool reads them.
#pragma once

#include <string>

// Takes every "-C DIR", "--data DIR" and "--data=DIR" out of argv (lowering
// *argc, the other arguments keeping their order) and makes each DIR in turn
// the working directory, a relative one relative to the one before, as git
// -C does; every path the tool reads or writes afterwards is relative to it.
// *entered gets the folders as given, joined by '/' ("" when none was).
// Returns 0; 2 after the line "PROGRAM: -C needs DIR" when a DIR is missing
// (the caller prints its usage); 1 after the line "PROGRAM: -C DIR: reason"
// when a folder cannot be entered. Arguments after "--" are left alone.
int tool_folder_enter(const char *program, int *argc, char **argv, std::string *entered);
