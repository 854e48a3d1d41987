// The level list: a mode over the level view that shows every level of
// LEVELS/ as a thumbnail of the whole level (drawn by the overview's code)
// with its number, style and object counts, opens one of them in the same
// window, and makes new levels.
#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "damage.h"
#include "editor.h"
#include "mode.h"
#include "overview.h"

// One level of the folder as the list shows it.
struct level_list_entry_struct {
    int number;
    // Whether its files were read: a level is read when its cell first
    // shows, so that opening the list and each step through it read at
    // most a page of levels, whatever LEVELS/ holds.
    bool read;
    // Whether its three files loaded; its header when its level file did.
    bool loaded;
    bool header_read;
    Uint16 style;
    int objects[2];
    // The thumbnail, placed at the top-left corner of a cell's picture box,
    // in the palette indices of its own style: colours holds what entries
    // 32 to 239 mean there (that style's palette), empty when its header
    // did not load.
    overview_struct thumbnail;
    std::vector<SDL_Color> colours;
};

// The style entries of the palette (32 to 239), which the page shares
// between the thumbnails it shows while it is open.
const int level_list_first_colour = 32;
const int level_list_colour_count = 208;

// The colours of a page of thumbnails: what entries 32 to 239 hold while it
// shows, and for each thumbnail the entry each of its indices is drawn in.
struct level_list_colours_struct {
    SDL_Color colours[level_list_colour_count];
    std::vector<std::array<Uint8, 256>> maps;
};

struct level_list_struct {
    std::vector<level_list_entry_struct> entries;
    // The highlighted entry and the row of cells at the top.
    int highlight;
    int first_row;
    // Opening another level (or making a new one) waits for the answer to
    // what becomes of the unsaved edits: the entry to open, or -1 for a new
    // level like the highlighted one.
    bool asking;
    int ask_entry;
    std::string message;
    // The row whose page the palette's style entries hold now, -1 while
    // they hold the level's own colours; and the page's colours.
    int coloured_row;
    level_list_colours_struct page;
    // How the next level is read (as level_load_at takes flags): the first
    // read of an opening removes what killed saves left in LEVELS/.
    int read_flags;
};

extern level_list_struct level_list;

// The cells: a picture box of the thumbnail, then two lines of text.
const int level_list_columns = 3;
const int level_list_cell_width = 212;
const int level_list_cell_height = 132;
const int level_list_box_width = 200;
const int level_list_box_height = 100;
const int level_list_top = 14;

// Lists the folder's levels and reads those of the page shown (each through
// level_load_at, the current one as it stands in memory, edits and all) and
// draws their thumbnails; the others are read as a step of the highlight
// brings their rows onto the page. The highlight starts on the current
// level, the first row of the list at the top unless that would leave the
// current level off the page (then the fewest rows scrolled that show it). While the list is open,
// palette entries 32 to 239 show the page's thumbnails in their own styles' colours
// (level_list_share_colours), the panels show no preview, and the level's own colours come back
// when the list closes.
void level_list_open(void);

// The colours that entries 32 to 239 take for showing these thumbnails
// together, each in its own style's colours: every colour their pixels of
// indices 32 to 239 show, the most used first when they are more than 208,
// a colour left out drawn in the nearest one kept (by the sum of the squared
// differences of red, green and blue, over all 256 entries, others[] giving
// the entries below 32 and above 239). Other indices are drawn as they are.
// maps[i] is thumbnail i's translation of indices.
void level_list_share_colours(const std::vector<const level_list_entry_struct *> &shown,
                              const SDL_Color others[256], level_list_colours_struct *page);

// The list's input. Arrows (and keypad 4 6 8 2) move the highlight, Return
// or a left click on a cell opens that level, N makes a new level with the
// highlighted one's header; with unsaved edits both first ask: S saves
// them, K keeps them as the recovery copy, Escape stays. Escape or L closes.
// Answers mode_leave when the list closes (a level opened or not),
// editor_mode_help for F1, else mode_stay.
int level_list_event(const SDL_Event *ev);

// Draws the list over display_surface: the page over the whole picture but
// the panels, so that nothing of what showed before (the start screen's foot
// line) stays.
void level_list_draw(const frame_state_struct *frame, damage_struct *damage);

void level_list_close(void);

bool level_list_scrolls(void);

// The entry whose cell holds screen point (x, y), or -1.
int level_list_cell_at(int x, int y);

// The text lines of entry k: "level 3  style 1", "perm 12 temp 40" (or
// what did not load; "level 3" and "" while it is not read).
std::string level_list_line(int k, int line);
