// quorvedit-style: a style's files as PNG pictures and style.json and back,
// the style check and the style as text; run in a data directory like the editor.
#pragma once

#include <string>

#include "style_pack.h"

// The whole program: quorvedit-style export N DIR | import DIR N [--nearest]
// [--fill INDEX] | check N | show N | show FILE, and --help, --version.
// Returns 0 on success (for check: nothing that import would refuse or that
// names what is not there); 1 when a file cannot be read or written, a
// folder is refused (after one line naming the file, the frame and the
// cell), or check found something; 2 after a usage line for wrong arguments.
int style_tool_main(int argc, char **argv);

// Reads the files of style n from STYLES/ of the working directory, under
// the lock of STYLES/ after the recovery of an interrupted import. A missing
// file is not present; returns 0, or -1 after the lines of a file that is
// there but cannot be read or is beyond its limit.
int style_tool_read(int n, style_files_struct *files);

// The style as text, one line a palette entry, a definition and a cell row.
void style_tool_show_text(const style_files_struct &files, std::string *text);
