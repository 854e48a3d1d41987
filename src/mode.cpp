// Which mode has the window, the ones under it, and every mode's "draw me
// again" flag.
#include "mode.h"

#include <algorithm>

bool mode_redraw[editor_mode_count];

std::vector<int> mode_under;

bool mode_lies_over(int mode) {
    return mode == editor_mode_help || mode == editor_mode_messages || mode == editor_mode_folders;
}

bool mode_is_open(int mode) {
    return editor.mode == mode ||
           std::find(mode_under.begin(), mode_under.end(), mode) != mode_under.end();
}
