// What the program does at start beyond opening the window and loading the
// level: the texts that end it at once, the data folder, the window's scale,
// the choice of a driver that gives a window, and the start screen's part
// before the level view (its frames are the frame loop's).
#pragma once

#include <string>

#include "options.h"

// Whether the options ask for a text alone (--help, --preferences,
// --version): printed on standard output (--help and --preferences with the
// preferences' effect, their problems apart), *status the exit status (0,
// or 1 for --preferences with a problem in the file).
bool start_up_text_only(const options_struct *options, int *status);

// With --data, makes that folder the working directory, as if started there
// (every path the editor prints stays relative to it). Returns 0, or -1
// after a line saying why.
int start_up_enter_data(const options_struct *options);

// The window's scale: --scale, else QUORVEDIT_SCALE (a line when it is no
// scale, which counts as 1), else 1.
int start_up_scale(const options_struct *options);

// Without a display the display library would fall back to a driver that
// draws into the terminal; with one, only its window system's driver is
// asked for (SDL_VIDEODRIVER set to it), unless SDL_VIDEODRIVER names
// another. Returns 0, or -1 with *reason the line saying why no window can
// be had (the caller prints the window's line before it).
int start_up_window_driver(std::string *reason);

// Opens the start screen over a locked surface; its frames run while
// start_up_choosing() holds, until it has made a data folder the working
// directory and chosen its level, or the user quit.
void start_up_open_start_screen(void);
bool start_up_choosing(void);

// After those frames: every mode closed (the help page may lie over the
// screen when the window is closed), the next picture sent whole; the
// choice into *options. False when the user quit instead.
bool start_up_take_choice(options_struct *options);
