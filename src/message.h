// The lines the editor prints while it runs (a refused command, a save and
// its reason, a recovery copy, a loader's reason): each goes to standard
// output as it is and is also kept, so that the window title shows the
// latest for a few seconds and the messages page every one of the run.
#pragma once

#include <SDL.h>

#include <string>

// How long the title shows a message, from the first frame that saw it.
const Uint32 message_shown_ms = 5000;

// The one printer of the running editor's lines: prints the line (a printf
// format and its arguments, without the newline) and a newline to standard
// output, and keeps it as the latest message. Reads no clock: the lines
// printed between two frames are dated by the next call of message_current.
void message_print(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The message the title shows at now, the frame's clock in milliseconds
// (SDL_GetTicks at the frame's start): the lines printed since the previous
// call are dated now and become the shown message, joined by ": " (a file's
// line and the reason after it read as one), each without a leading
// "src/module.cpp:LINE" and the blank or tab after it. "" once
// message_shown_ms have passed since it was dated, or when nothing was printed.
std::string message_current(Uint32 now);

// What message_due returns when the title changes by itself no more.
const Uint32 message_never = 0xFFFFFFFFu;

// How many ms after now, a clock message_current has seen, the title's
// message goes away by itself, or message_never when the title at now
// shows none (nothing printed, or gone already).
Uint32 message_due(Uint32 now);

// Forgets every message and the kept lines (a new run, or a test).
void message_reset(void);

// The lines of this run that the messages page lists, oldest first: every
// line message_print printed, and once message_keep_standard_output is in
// force every line anything wrote to standard output (a loader's reasons
// too). At most message_log_max are kept; the oldest give way.
const size_t message_log_max = 10000;
size_t message_log_count(void);
// Line index (0 .. message_log_count() - 1) as it was printed, "" for any other.
const std::string &message_log_line(size_t index);
// How many older lines gave way to newer ones.
size_t message_log_dropped(void);
// Counts up with every line kept, so that a page knows when to draw again.
unsigned long message_log_generation(void);

// From now on standard output is a stream that writes every byte through to
// the output it was (its descriptor, at once at each line's end) and keeps
// each line it ends for the messages page. A line longer than
// message_line_max is kept cut there. Returns 0, or -1 where the C library
// cannot put a stream of the program's own in its place (then only
// message_print's lines are kept).
const size_t message_line_max = 2000;
int message_keep_standard_output(void);
