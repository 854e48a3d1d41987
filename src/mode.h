// The front end's modes: their numbers, the shape every mode has, what a
// mode's event answers, each mode's "draw me again" flag, and which one has
// the window. The switch between them is src/mode_switch.
#pragma once

#include <SDL.h>

#include <vector>

#include "damage.h"
#include "editor.h"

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
// The messages page (src/messages_page): every line this run printed,
// opened by its key in any mode; it lies over that mode as the help does.
const int editor_mode_messages = 8;
// The question before quitting with unsaved edits (src/quit_question).
const int editor_mode_quit = 9;
// The folder browser (src/folder_browser), opened from the start screen,
// which stays open under it.
const int editor_mode_folders = 10;
// How many modes there are; a new mode takes this number and raises it.
const int editor_mode_count = 11;

// What one frame reads once, at its start, and hands to whatever needs it.
struct frame_state_struct {
    // SDL_GetTicks at the start of the frame: the preview's animation clock.
    Uint32 ticks;
};

// The modes that lie over another one, which has the window again when they
// close: the help page and the messages page over any mode (one of them at
// a time: opening the other closes it first), the folder browser over the
// start screen.
bool mode_lies_over(int mode);

// What a mode's event answers: stay open, be closed, or open the mode of
// that number (0 or more) over it or in its place; the front end
// (src/mode_switch) does it once the event is handled.
const int mode_stay = -1;
const int mode_leave = -2;

// Every mode has the same shape. A mode NAME is a module of its own
// (src/NAME.h, src/NAME.cpp) with these entry points, which take what they
// need as arguments and keep the mode's own state in the module:
//
//   void NAME_open(void);
//       Entered, through mode_open: set up the mode's state. The mode is
//       already the current one, the drag remainders are cleared, and a
//       redraw of the level view (editor.redraw) and of the mode
//       (mode_redraw[editor_mode_NAME]) is asked for.
//   int NAME_event(const SDL_Event *ev);
//       One event in picture coordinates; answers mode_stay, mode_leave or
//       the number of the mode to open. mode_event has already recorded the
//       pointer of a motion event (editor_track_pointer) and cleared the
//       drag remainders of a button press; a quit request, an expose event
//       and events outside the picture never reach a mode.
//   void NAME_draw(const frame_state_struct *frame, damage_struct *damage);
//       The frame's picture on display_surface, drawn again while
//       mode_redraw[editor_mode_NAME] is set (which it clears), the panels
//       through panels_draw where its picture has them; adds to *damage what
//       it changed (damage_whole when in doubt). The panels are placed
//       before, and a mode that shows the level view around it has it drawn
//       first (mode_shows_level_view).
//   void NAME_close(void);
//       Left, through mode_close: let go of the mode's state.
//   bool NAME_scrolls(void);
//       Whether W, A, S, D and the pointer on a screen edge scroll the level
//       view while the mode is open.
//
// A mode never opens or ends a mode itself, nor calls another mode or the
// front end: its event answers, and src/mode_switch acts. Its keys are rows
// of the key table (src/keys) with the mode's number, so that --help, the
// help page and a preferences file know them; its event handler asks
// keys_lookup(editor_mode_NAME, ...) which command a key is.
//
// Adding a mode: its module with the five entry points above; its number
// here (editor_mode_NAME, and editor_mode_count raised); one case in each
// switch of src/mode_switch.cpp (open, event, draw, close, scrolls, and
// shows_level_view when the level view shows around it); its rows, its
// bindings and its heading of the help in src/keys.cpp, F1 answering
// editor_mode_help and Escape leaving among them unless its line of
// mode_ways there says why not (and its keys in README's and the manual
// page's tables, which a test compares); and the command that opens it
// answers its number.

// Each mode's own "draw me again" flag, by its number: set by the mode when
// its picture changes and by the switch when the mode opens or has the
// window again, cleared by the mode's draw. The level view's own is
// editor.redraw.
extern bool mode_redraw[editor_mode_count];

// The modes that the current one lies over (mode_lies_over), the latest
// last: each has the window again when the one over it closes.
extern std::vector<int> mode_under;

// Whether mode is the current one, or one that the current one lies over.
bool mode_is_open(int mode);
