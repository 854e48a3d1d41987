// The program's help as --help prints it and the help page shows it: the
// command line, every mode's keys, what the preferences add, and where the
// editor keeps its state.
#include "usage.h"

#include "keys.h"
#include "preferences.h"

namespace {

const char *const usage_text =
    "usage: quorvedit [LEVEL] [--data DIR] [--scale N|auto] [--recover]\n"
    "                 [--whole-frames] [--follow-outside-links]\n"
    "       quorvedit --start\n"
    "       quorvedit --preferences\n"
    "Edits level LEVEL (a whole decimal number from 0 to 999, default 0) of the\n"
    "game data in the current directory (LEVELS/, STYLES/ and GRAPHICS/).\n"
    "\n"
    "options (before or after LEVEL):\n"
    "  --data DIR              the game data in DIR, as if started there\n"
    "  --start                 the start screen: the data folders opened before\n"
    "                          (Return opens one, R its recovery copy), S writes\n"
    "                          the sample data and opens it, Escape quits\n"
    "  --scale N               show each pixel of the 640 x 480 picture as N x N\n"
    "                          (1 to 8); --scale auto takes the largest window that\n"
    "                          fits the desktop; the default is $QUORVEDIT_SCALE, or 1\n"
    "  --recover               open the level's recovery copy (the unsaved edits\n"
    "                          an earlier run kept) instead of its files\n"
    "  --follow-outside-links  read and save a level file that is a symbolic link\n"
    "                          to a place outside the data folder (refused without)\n"
    "  --whole-frames          draw the whole view at every redraw and send the\n"
    "                          whole window in every frame, instead of only what\n"
    "                          changed (for a display that shows only part of\n"
    "                          it, and to measure what that saves)\n"
    "  --help (-h), --version  print this text, or the version, and end\n"
    "  --preferences           print the preferences in effect as a preferences\n"
    "                          file, every setting with its default, and end\n"
    "\n";
const char *const usage_end =
    "\n"
    "The window title shows the level, unsaved edits and the last save. While\n"
    "edits are unsaved, a recovery copy is kept every 30 seconds and on quitting\n"
    "under $XDG_STATE_HOME/quorvedit/recovery/ (~/.local/state/quorvedit/...);\n"
    "the clipboard is the file $XDG_STATE_HOME/quorvedit/clipboard. Keys of your\n"
    "own, the wheel, the middle button and keys that run a program (the game on\n"
    "this level) are set in $XDG_CONFIG_HOME/quorvedit/quorvedit.conf\n"
    "(~/.config/quorvedit/quorvedit.conf).\n";

} // namespace

std::string usage_help_text(void) {
    return std::string(usage_text) + keys_help_text() + preferences_help_text(&preferences) +
           usage_end;
}
