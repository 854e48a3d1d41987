// Which mode has the window, the one under the help page, and every mode's
// "draw me again" flag.
#include "mode.h"

bool mode_redraw[editor_mode_count];

int mode_under_help = editor_mode_level;

bool mode_is_open(int mode) {
    return editor.mode == mode || (editor.mode == editor_mode_help && mode_under_help == mode);
}
