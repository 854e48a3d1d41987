// The switch between the modes (src/mode): opening and ending them, handing
// the current one its events and its drawing and doing what its event
// answers. Only the front end uses it; no mode does.
#pragma once

#include <SDL.h>

#include "damage.h"
#include "mode.h"

// Makes mode the current one and opens it; the level view and the mode are
// drawn again. Opening the mode that is open already does nothing. Any
// other mode open is closed first, except under a mode that lies over
// another (mode_lies_over: the help page, the messages page, the folder
// browser), which keeps the mode it was opened over; the help and the
// messages page replace each other.
void mode_open(int mode);

// Ends the current mode (unless it is the level view): closes it, clears
// the drag remainders and returns to the level view, which is drawn again;
// a mode that lies over another returns to that one instead, which is drawn
// again.
void mode_close(void);

// Hands one event (in picture coordinates) to the current mode over the
// level view, after recording the pointer of a motion event and clearing
// the drag remainders of a button press, then does what the mode answered.
// The messages page's key (messages_page_key) opens the page whatever mode
// is current, and no mode sees it.
// The level view's own events are the front end's (src/quorvedit); in it
// this only records the pointer and clears the remainders.
void mode_event(const SDL_Event *ev);

// Whether the level view is drawn this frame under the current mode's
// picture: in the level view itself and in the modes it shows around.
bool mode_shows_level_view(void);

// Draws the current mode's picture of this frame over the level view (none
// in the level view itself); adds to *damage what changed.
void mode_draw(const frame_state_struct *frame, damage_struct *damage);

// Whether the view scrolls while the current mode is open.
bool mode_scrolls(void);
