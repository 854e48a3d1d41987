// The program's help: the one text that quorvedit --help prints and the help
// page (F1) shows.
#pragma once

#include <string>

// The usage lines and the options, the help of every mode's keys (src/keys),
// what the preferences in force add (the wheel, the middle button, the keys
// that run a program), and where the title, the recovery copy, the clipboard
// and the preferences file are.
std::string usage_help_text(void);
