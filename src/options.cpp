// The editor's command line, read into one record before anything starts.
#include "options.h"

#include <cstdio>
#include <cstring>

#include "scale.h"

// A whole decimal number from 0 to options_level_max, digits only (leading
// zeros allowed): "12abc", "-3", " 4" and "1e3" are mistakes, not levels.
static bool parse_level(const char *text, int *n) {
    // An empty argument has no digit to fail on in the loop below, so without this test it would
    // pass as level 0.
    if (text[0] == '\0') {
        return false;
    }
    long value = 0;
    for (const char *p = text; *p != '\0'; p++) {
        if (*p < '0' || *p > '9') {
            return false;
        }
        value = value * 10 + (*p - '0');
        // Testing after each digit keeps value at or below the limit before the next
        // multiplication, so a long run of digits cannot overflow. With a limit of 999, "0042"
        // goes 0, 0, 4, 42 and passes, while "1000" reaches 100, then 1000, and stops.
        if (value > options_level_max) {
            return false;
        }
    }
    *n = static_cast<int>(value);
    // The number is stored on success alone; after a refusal *n keeps what it held.
    return true;
}

// The value of an option that takes one: what follows "NAME=", else the
// next argument. Returns null after a line when there is none.
static const char *option_value(int argc, char **argv, int *i, const char *name,
                                const char *wanted) {
    const char *argument = argv[*i];
    size_t length = strlen(name);
    // The caller has matched the name with is_option, so this character is either "=" or the
    // terminator. For "--data=x" the length is 6 and the value starts at index 7; "--data=" gives
    // an empty string, not null.
    if (argument[length] == '=') {
        return argument + length + 1;
    }
    if (*i + 1 == argc) {
        printf("quorvedit: %s needs a value: %s\n", name, wanted);
        return nullptr;
    }
    *i += 1;
    // Moving the caller's index makes its loop skip the value. The argument is taken as it stands,
    // even when it starts with dashes: "--data --start" names a directory "--start".
    return argv[*i];
}

// Whether argument is the option name, alone or followed by "=".
static bool is_option(const char *argument, const char *name) {
    size_t length = strlen(name);
    // A matching prefix proves that argument has at least length characters, so reading
    // argument[length] stays within the string. "--database" shares the prefix "--data" but is
    // refused because "b" follows it.
    return strncmp(argument, name, length) == 0 &&
           (argument[length] == '\0' || argument[length] == '=');
}

// Each field gets its default first, so a reused record carries nothing over. The first mistake
// ends the reading and leaves in the record what was read before it. Help and version only set
// flags here, so a mistake after them still gives -1.
int options_parse(int argc, char **argv, options_struct *options) {
    // 0 is also a level that can be asked for; level_given tells the two apart.
    options->level_number = 0;
    options->level_given = false;
    options->help = false;
    options->version = false;
    options->preferences = false;
    options->recover = false;
    options->follow_outside_links = false;
    options->whole_frames = false;
    options->scale = options_scale_unset;
    options->start = false;
    options->data.clear();
    for (int i = 1; i < argc; i++) {
        const char *argument = argv[i];
        // The single-dash spellings must be matched before the next branch, which refuses a dash
        // followed by anything but a dash or a digit.
        if (strcmp(argument, "--help") == 0 || strcmp(argument, "-h") == 0 ||
            strcmp(argument, "-help") == 0) {
            options->help = true;
        } else if (argument[0] == '-' && argument[1] != '-' && argument[1] != '\0' &&
                   (argument[1] < '0' || argument[1] > '9')) {
            // "-x" ends here, while "-3" and a lone "-" go on to the level branch, where
            // parse_level refuses them with the message about whole numbers.
            printf("quorvedit: unknown option %s (quorvedit --help lists them)\n", argument);
            return -1;
        } else if (strncmp(argument, "--", 2) != 0) {
            // Tested before parsing, so that the first number is still there for the message.
            if (options->level_given) {
                printf("quorvedit: %s: only one level number may be given (level %d is already)\n",
                       argument, options->level_number);
                return -1;
            }
            if (!parse_level(argument, &options->level_number)) {
                printf("quorvedit: %s: the level is a whole number from 0 to %d\n", argument,
                       options_level_max);
                return -1;
            }
            options->level_given = true;
        } else if (strcmp(argument, "--version") == 0) {
            options->version = true;
        } else if (strcmp(argument, "--preferences") == 0) {
            options->preferences = true;
        } else if (strcmp(argument, "--recover") == 0) {
            options->recover = true;
        } else if (strcmp(argument, "--follow-outside-links") == 0) {
            options->follow_outside_links = true;
        } else if (strcmp(argument, "--whole-frames") == 0) {
            options->whole_frames = true;
        } else if (strcmp(argument, "--start") == 0) {
            options->start = true;
        } else if (is_option(argument, "--data")) {
            const char *value = option_value(argc, argv, &i, "--data", "a data directory");
            if (value == nullptr) {
                return -1;
            }
            // An empty directory, from "--data=" or an empty next argument, would look the same as
            // the option not being given, so it is refused.
            if (value[0] == '\0') {
                printf("quorvedit: --data needs a value: a data directory\n");
                return -1;
            }
            options->data = value;
        } else if (is_option(argument, "--scale")) {
            char wanted[32];
            // The longest int takes 11 characters, which makes 25 with the words around it, so the
            // text fits.
            snprintf(wanted, sizeof wanted, "1 to %d, or auto", scale_max);
            const char *value = option_value(argc, argv, &i, "--scale", wanted);
            if (value == nullptr) {
                return -1;
            }
            // An empty value from "--scale=" also comes here and is left to scale_parse to judge.
            if (scale_parse(value, &options->scale) != 0) {
                printf("quorvedit: --scale %s: the scale is 1 to %d, or auto\n", value, scale_max);
                return -1;
            }
        } else {
            // Flags are compared whole, so "--start=1" ends here too, as does a bare "--".
            printf("quorvedit: unknown option %s (quorvedit --help lists them)\n", argument);
            return -1;
        }
    }
    // When --data or --scale is repeated, the last value stands.
    return 0;
}

// The limits 999 and 8 are written out in this text, so they must be changed by hand along with
// options_level_max and scale_max.
const char *const options_usage_text =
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
    "                          (Return opens one, R its recovery copy), O any\n"
    "                          other folder, S writes the sample data and opens\n"
    "                          it, Escape quits; quitting with unsaved edits asks\n"
    "                          first\n"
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
const char *const options_usage_end =
    "\n"
    "The window title shows the level, unsaved edits and the last save; Ctrl+M\n"
    "shows every line the run printed. While edits are unsaved, a recovery copy\n"
    "is kept every 30 seconds and on quitting under $XDG_STATE_HOME/quorvedit/\n"
    "recovery/ (~/.local/state/quorvedit/...), which quorvedit --data DIR N\n"
    "--recover opens from anywhere;\n"
    "the clipboard is the file $XDG_STATE_HOME/quorvedit/clipboard. Keys of your\n"
    "own, the wheel, the middle button and keys that run a program (the game on\n"
    "this level) are set in $XDG_CONFIG_HOME/quorvedit/quorvedit.conf\n"
    "(~/.config/quorvedit/quorvedit.conf).\n";
