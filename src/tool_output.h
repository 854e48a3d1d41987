// What a command-line tool writes to standard output: its text apart from
// its lines, so that the text parses whatever the files held.
#pragma once

#include <string>

// Until tool_output_end, every line the program prints on standard output
// (the loaders' included) goes to standard error instead, and
// tool_output_write writes to the standard output of before.
void tool_output_begin(void);

// Puts standard output back as it was before tool_output_begin; nothing
// when it was not called.
void tool_output_end(void);

// Writes text whole to the tool's standard output (the one of before
// tool_output_begin, while it holds). Returns 0, or 1 when it failed.
int tool_output_write(const std::string &text);
