// The editor's command line: the level number and the options, which may
// stand before or after it.
#pragma once

#include <string>

#include "level.h"

// The level numbers the command line takes: the three digits of the level
// files' names.
const int options_level_max = level_number_max;

// What the command line asks for.
struct options_struct {
    // The argument that is not an option: a whole decimal number from 0 to
    // options_level_max (digits only); 0 without one.
    int level_number;
    // Whether a level number was given.
    bool level_given;
    // --help (also -h, -help), --version: answer and end.
    bool help;
    bool version;
    // --preferences: print the preferences in effect as a preferences file and end.
    bool preferences;
    // --recover: open the level's recovery copy instead of its files.
    bool recover;
    // --follow-outside-links: a level file that is a symbolic link is read
    // and saved through wherever it leads, not only inside the data folder.
    bool follow_outside_links;
    // --whole-frames: draw the whole level view at every redraw and send the
    // whole window in every frame.
    bool whole_frames;
    // --scale N (or --scale=N): the window's scale, 1 to 8 or scale_auto
    // ("auto"); options_scale_unset when not given.
    int scale;
    // --start: open on the start screen (the data folders opened before).
    bool start;
    // --data DIR (or --data=DIR): the data directory, as if started in it;
    // "" when not given.
    std::string data;
};

const int options_scale_unset = -1;

// Reads argv[1] to argv[argc - 1] into *options. An argument that starts
// with "--" is an option, and so are -h and -help; any other one is the
// level number. An option that takes a value (--scale, --data) takes the
// next argument, or what follows its "=". Returns 0, or -1 after one line
// naming an unknown option, a missing value, a value the option does not
// take, a level argument that is not a whole number from 0 to
// options_level_max (no digits, other characters, a sign, too large), or a
// second level number.
int options_parse(int argc, char **argv, options_struct *options);

// What --help prints: options_usage_text, the help of every mode's keys
// (src/keys), the preferences' help, then options_usage_end.
extern const char *const options_usage_text;
extern const char *const options_usage_end;
