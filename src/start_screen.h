// The start screen (quorvedit --start): the program's name and version, the
// data folders opened before with their levels and waiting recovery copies,
// and the keys that open one, write and open the sample data, or quit. A
// mode of its own, drawn with the built-in font, so that it works without
// any game data.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "damage.h"
#include "editor.h"
#include "mode.h"
#include "options.h"
#include "recent.h"
#include "text_page.h"

// One folder of the list, as the screen found it when it opened.
struct start_screen_entry_struct {
    recent_folder_struct folder;
    // The LEVELS/LEVELnnn.DAT files in it; -1 when its LEVELS/ cannot be read.
    int levels;
    // The levels whose recovery copy waits there, in order.
    std::vector<int> recovery_levels;
};

// What the screen asks the program to do when it has chosen: nothing yet,
// or open the level (from its recovery copy) of the folder it made the
// working directory.
const int start_screen_waiting = 0;
const int start_screen_open_level = 1;

struct start_screen_struct {
    std::vector<start_screen_entry_struct> entries;
    // The folder the highlight is on (0 when the list is empty).
    int highlighted;
    int action;
    int level;
    bool recover;
    // Return opened a folder of several levels: their list (src/level_list)
    // comes up over the level, so that any of them is one key away.
    bool list_levels;
    // The latest line the screen printed, shown at its foot.
    std::string line;
};

extern start_screen_struct start_screen;

// The palette entries the screen draws with, the pages' (src/text_page): 0
// to 31 are the tribe's once a level is open, so the screen's own colours
// there go with it.
const Uint8 start_screen_background = text_page_background;
const Uint8 start_screen_text = text_page_text;
const Uint8 start_screen_dim = text_page_dim;
const Uint8 start_screen_bar = text_page_bar;
const Uint8 start_screen_accent = text_page_accent;
const Uint8 start_screen_mark = text_page_mark;

// Where S writes the sample data: $XDG_DATA_HOME/quorvedit/sample, by
// default ~/.local/share/quorvedit/sample. Returns false when no home is known.
bool start_screen_sample_folder(std::string *folder);

// Reads the list of folders (src/recent), counts each one's levels and
// recovery copies, puts the highlight on the first and sets the screen's
// colours; nothing chosen yet.
void start_screen_open(void);

// Up and Down move the highlight; Return opens the highlighted folder's last
// level, R its recovery copy; S writes the sample data (unless its folder
// holds files already) and opens its level 0; O opens the folder browser
// (src/folder_browser) over the screen; F1 opens the help page over
// the screen; Escape quits (the keys are the table's, src/keys); a click on a
// folder highlights it, a second click opens it. Opening makes the folder
// the working directory; a folder that cannot be entered stays listed, with
// a line saying why. Answers editor_mode_help for F1, else mode_stay.
int start_screen_event(const SDL_Event *ev);

// Opens folder (absolute; the folder browser's choice) as Return opens a
// listed one: makes it the working directory and asks for its level n, with
// the list of its levels over it when list_levels. Returns false, with a
// line saying why (start_screen.line), when it cannot be entered.
bool start_screen_open_chosen(const std::string &folder, int n, bool list_levels);

// The level the screen opens in folder: the one opened there last when the
// folder is listed, else first_level.
int start_screen_level_in(const std::string &folder, int first_level);

// The level Return opens in entry: the one opened there last.
int start_screen_level_of(const start_screen_entry_struct *entry);

// The mode the editor opens once the chosen level is loaded: the level list
// after Return on a folder of several levels, else the level view.
int start_screen_next_mode(void);

// Draws the whole screen on display_surface, without the panels (no level
// is open), and adds all of it to *damage, when a redraw is asked for
// (mode_redraw[editor_mode_start], which it clears); otherwise nothing, so that a screen at
// rest costs nothing.
void start_screen_draw(const frame_state_struct *frame, damage_struct *damage);

// Let go of the list.
void start_screen_close(void);

// Whether the screen has made its choice since it opened: a level to open,
// or none; the events after it wait in the queue for the level view.
bool start_screen_has_chosen(void);

// The choice into *options: the level chosen and whether its recovery copy
// is opened (both as the screen left them when nothing was chosen); returns
// whether a level is to be opened.
bool start_screen_take_choice(options_struct *options);
