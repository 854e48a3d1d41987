// The front end's modes: which one has the window, and the one place that
// hands it the events and the drawing of a frame and ends it.
#pragma once

#include <SDL.h>

#include "damage.h"

// What the window shows and takes input for. The level view is the editor
// as it starts; every other mode lies over it and ends back in it.
const int editor_mode_level = 0;
// The object palette over the level view (src/object_palette), opened by Tab.
const int editor_mode_palette = 1;
// The map of the whole level over the level view (src/overview), opened by M.
const int editor_mode_overview = 2;
// The level header's properties page (src/properties), opened by P.
const int editor_mode_properties = 3;
// The list of the folder's levels (src/level_list), opened by L.
const int editor_mode_levels = 4;
// The start screen (src/start_screen) of quorvedit --start, before any level
// is open; it ends by making a folder the working directory.
const int editor_mode_start = 5;
// The help page (src/help_page), opened by F1 in any mode; it lies over
// that mode, which stays open under it and has the window again when the
// help closes.
const int editor_mode_help = 6;
// The page of a folder without game data (src/no_data_page), opened at
// start-up in such a folder instead of a black level view.
const int editor_mode_no_data = 7;
// How many modes there are; a new mode takes this number and raises it.
const int editor_mode_count = 8;

// What one frame reads once, at its start, and hands to whatever needs it.
struct frame_state_struct {
    // SDL_GetTicks at the start of the frame: the preview's animation clock.
    Uint32 ticks;
};

// Every mode has the same shape. A mode NAME is a module of its own
// (src/NAME.h, src/NAME.cpp) with these entry points, which take what they
// need as arguments and keep the mode's own state in the module:
//
//   void NAME_open(void);
//       Entered, through mode_open: set up the mode's state. The mode is
//       already the current one, the drag remainders are cleared and a
//       redraw is asked for (editor.redraw).
//   void NAME_event(const SDL_Event *ev);
//       One event in picture coordinates. mode_event has already recorded
//       the pointer of a motion event (editor_track_pointer) and cleared the
//       drag remainders of a button press; a quit request, an expose event
//       and events outside the picture never reach a mode.
//   void NAME_draw(const frame_state_struct *frame, damage_struct *damage);
//       The frame's picture on display_surface (whatever of the level view
//       it shows through editor_level_view_draw, the panels through
//       panels_draw where its picture has them); adds to *damage what it
//       changed (damage_whole when in doubt). The panels are placed before.
//   void NAME_close(void);
//       Left, through mode_close: let go of the mode's state.
//   bool NAME_scrolls(void);
//       Whether W, A, S, D and the pointer on a screen edge scroll the level
//       view while the mode is open.
//
// A mode ends itself by calling mode_close (never by setting editor.mode).
// Its keys are rows of the key table (src/keys) with the mode's number, so
// that --help, the help page and a preferences file know them; its event
// handler asks keys_lookup(editor_mode_NAME, ...) which command a key is.
//
// Adding a mode: its module with the five entry points above; its number
// here (editor_mode_NAME, and editor_mode_count raised); one case in each
// switch of src/mode.cpp (open, event, draw, close, scrolls); its rows, its
// bindings and its heading of the help in src/keys.cpp (and its keys in
// README's and the manual page's tables, which a test compares); and
// whatever opens it calls mode_open.

// Makes mode the current one and opens it; the level view is redrawn under
// it. Opening the mode that is open already does nothing. Any other mode
// open is closed first, except under the help page, which keeps the mode it
// was opened over.
void mode_open(int mode);

// Ends the current mode (unless it is the level view): closes it, clears
// the drag remainders and returns to the level view, which is drawn again;
// the help page returns to the mode it lay over instead.
void mode_close(void);

// Whether mode is the current one, or the one the help page lies over.
bool mode_is_open(int mode);

// Hands one event (in picture coordinates) to the current mode, after
// recording the pointer of a motion event and clearing the drag remainders
// of a button press.
void mode_event(const SDL_Event *ev);

// Draws the current mode's picture of this frame (the level view's, or a
// mode's over it); adds to *damage what changed.
void mode_draw(const frame_state_struct *frame, damage_struct *damage);

// Whether the view scrolls while the current mode is open.
bool mode_scrolls(void);
