// The lines the editor prints while it runs (a refused command, a save and
// its reason, a recovery copy): each goes to standard output as it is and is
// also kept, so that the window title shows the latest for a few seconds.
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

// Forgets every message (a new run, or a test).
void message_reset(void);
