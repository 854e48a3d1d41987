// quorvedit-level: a level's three files as JSON and back, one file as text
// for git diff, and the level check; run in a data directory like the editor.
#pragma once

// The whole program: quorvedit-level export LEVEL [-o FILE] | import FILE
// LEVEL | show FILE | check LEVEL, and --help, --version. Returns 0 on success
// (for check: nothing found); 1 when a file cannot be read or written, a
// document is refused (after one line naming the place), or check found
// something; 2 after a usage line for wrong arguments, and for a check whose
// level or style did not load.
int level_tool_main(int argc, char **argv);
