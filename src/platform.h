// What differs between the desktop and the browser page (the build for
// emscripten): the key-state array, key repeat, what a page cannot do, and
// the page's own way where a text names the desktop's command line.
// Everything else is the same code on both.
#pragma once

#include <SDL.h>

#include "message.h"

#include <string>

// Why this build cannot start an outside program (a browser page runs
// none), or null where it can.
extern const char *const platform_no_programs;

// A text that tells how to do what the desktop does from its command line
// (open a data folder, the sample data, a recovery copy): desktop on the
// desktop, unchanged; in the browser page, which has no command line, page,
// naming the page's own way (its Open folder button, the start screen).
std::string platform_text(const std::string &desktop, const std::string &page);

// After a new video mode: where the display library leaves palette entries
// unset (transparent in the browser's), gives them SDL 1.2's default for an
// 8-bit mode, the index as 3 bits of red, 3 of green and 2 of blue, so that
// entries the editor never sets look as on the desktop.
void platform_mode_set(SDL_Surface *window);

// The editor's run has ended (Escape, the window closed): in the browser
// page, whose picture would otherwise stay as if the editor still ran, the
// page is told (window.quorveditEnded, when the page defines it), so that
// it says so and how to go on; nothing on the desktop, whose window is gone.
void platform_ended(int code);

// The display library's array of held keys, indexed by key symbol.
const Uint8 *platform_key_state(void);

// SDL_PollEvent, and where the display library repeats no key (the
// browser's), the key repeat that SDL_EnableKeyRepeat asks for, as SDL 1.2
// makes it: the last key pressed, while held, comes again as a key press
// (the same symbol, modifiers and character) once more than
// platform_repeat_delay ms have passed since the press and then more than
// platform_repeat_interval ms since the latest repeat, at most one each
// time the queue is found empty. The browser's own repeated presses are
// left out by the page.
const int platform_repeat_delay = 500;
const int platform_repeat_interval = 30;
int platform_poll_event(SDL_Event *ev);

// The frame loop's wait of ms milliseconds before the next frame. A
// browser page wakes at a higher cost than a desktop process, so there a
// frame at rest (it took no event and changed no pixel) sleeps until the
// page's next input event, or, when something changes by itself due ms
// later (message_never: nothing does), until then at the latest, and a
// held key's repeat still comes on time; the desktop waits ms.
void platform_delay(Uint32 ms, bool at_rest, Uint32 due);

// The repeat's state, apart so that it is testable with any clock: last is
// the event just taken from the queue (or null when it is empty), now the
// time in ms; returns whether *repeat was filled with a repeated press.
struct platform_repeat_struct {
    bool held;
    SDL_Event press;
    // When the press or the latest repeat came (or the delay ended).
    Uint32 since;
    // The delay has not ended yet.
    bool first;
};
bool platform_repeat_step(platform_repeat_struct *state, const SDL_Event *last, Uint32 now,
                          SDL_Event *repeat);
