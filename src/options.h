// The editor's command line: the level number and the options, which may
// stand before or after it.
#pragma once

// What the command line asks for.
struct options_struct {
    // The first argument that is not an option, read as a decimal number
    // (leading blanks and a sign accepted, reading stops at the first
    // character that is not a digit, no digits give 0); 0 without one.
    int level_number;
    // --help, --version: answer and end.
    bool help;
    bool version;
    // --preferences: print the preferences in effect as a preferences file and end.
    bool preferences;
    // --recover: open the level's recovery copy instead of its files.
    bool recover;
    // --whole-frames: draw the whole level view at every redraw and send the
    // whole window in every frame.
    bool whole_frames;
    // --scale N (or --scale=N): the window's scale, 1 to 8 or scale_auto
    // ("auto"); options_scale_unset when not given.
    int scale;
};

const int options_scale_unset = -1;

// Reads argv[1] to argv[argc - 1] into *options. An argument that starts
// with "--" is an option; any other one is a level number, of which only the
// first counts. An option that takes a value (--scale) takes the next
// argument, or what follows its "=". Returns 0, or -1 after a line naming an
// unknown option, a missing value or a value the option does not take.
int options_parse(int argc, char **argv, options_struct *options);
