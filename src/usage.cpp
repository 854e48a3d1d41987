// The program's help as --help prints it and the help page shows it: the
// command line (src/options), every mode's keys, what the preferences add,
// and where the editor keeps its state.
#include "usage.h"

#include "keys.h"
#include "options.h"
#include "platform.h"
#include "preferences.h"

// In the browser page, which has no command line, its own ways in before
// the keys, and where it keeps what the desktop keeps in files.
static const char *const page_usage_text =
    "In this browser page (the desktop's command line does not apply):\n"
    "  Open folder             load a game data folder (the one that holds\n"
    "                          LEVELS/, STYLES/ and GRAPHICS/) into the page and\n"
    "                          open its level 0; dropping the folder on the\n"
    "                          picture does the same; where the browser lets a\n"
    "                          page write a folder, saves go back into it once\n"
    "                          you agree\n"
    "  Download changes        a zip of every file of the open folder added or\n"
    "                          changed since it was opened\n"
    "  the start screen        the page without ?open= in its address: the\n"
    "                          folders loaded before (Return opens one, R its\n"
    "                          recovery copy), O any folder of the page, S writes\n"
    "                          the sample data and opens it\n"
    "\n";
static const char *const page_usage_end =
    "\n"
    "The page's title shows the level, unsaved edits and the last save; Ctrl+M\n"
    "shows every line the run printed. While edits are unsaved, a recovery copy\n"
    "is kept every 30 seconds in the browser's storage, which R on the start\n"
    "screen opens; the clipboard, the list of folders and the preferences\n"
    "(~/.config/quorvedit/quorvedit.conf) are kept there too and survive a\n"
    "reload.\n";

std::string usage_help_text(void) {
    return platform_text(options_usage_text, page_usage_text) + keys_help_text() +
           preferences_help_text(&preferences) + platform_text(options_usage_end, page_usage_end);
}
