// The messages page (Ctrl+M in every mode): every line this run printed
// (src/message keeps them), the newest last, scrollable, drawn with the
// built-in font over whatever mode it was opened from, which gets its
// picture back exactly when the page closes.
#pragma once

#include <SDL.h>

#include <string>

#include "damage.h"
#include "mode.h"
#include "panel_cache.h"
#include "text_page.h"

// The page's geometry: its lines stand from messages_page_left, the first
// at messages_page_top, messages_page_rows of them at once, each cut into
// rows of messages_page_columns characters.
const int messages_page_left = 16;
const int messages_page_top = 26;
const int messages_page_rows = 39;
const int messages_page_columns = 100;

struct messages_page_struct {
    // The first row shown: 0 .. messages_page_last_top(); and whether the
    // page follows the newest line (it opens there, and End goes back to it).
    int top;
    bool at_end;
    // The lines' generation (message_log_generation) the rows were made from.
    unsigned long generation;
    // What palette entries 1 to 6 held under the page, and the picture
    // under it, both given back when it closes.
    text_page_saved_struct colours;
    panel_cache_struct under;
};

extern messages_page_struct messages_page;

// What a short message says to point at the page: "see the messages, Ctrl+M"
// (the keys in force).
std::string messages_page_see(void);

// Whether the key-down ev is the key that opens the page (the level view's
// row "messages", whatever mode is open).
bool messages_page_key(const SDL_KeyboardEvent *ev);

// The rows the kept lines make: each line as it was printed, its control
// characters shown as blanks, cut into rows of messages_page_columns; and
// how many there are. A note on the first row tells of lines that gave way.
int messages_page_row_count(void);
std::string messages_page_row(int row);

// The largest first row: the newest line fills the last one.
int messages_page_last_top(void);

// Starts at the newest line, keeps the picture under the page and lends it
// its colours.
void messages_page_open(void);

// Up and Down (W, S) scroll a row, Page Up and Page Down (Space) a page,
// Home and End go to the oldest and the newest line, the wheel scrolls
// three rows; F1 answers editor_mode_help (the help takes the page's
// place); Ctrl+M or Escape closes the page (answers mode_leave, else
// mode_stay).
int messages_page_event(const SDL_Event *ev);

// Draws the whole page and adds it to *damage when a redraw is asked for
// (mode_redraw[editor_mode_messages], which it clears) or a line came since it was drawn;
// otherwise nothing.
void messages_page_draw(const frame_state_struct *frame, damage_struct *damage);

// Gives the picture under the page and palette entries 1 to 6 back.
void messages_page_close(void);

// The page does not scroll the level view.
bool messages_page_scrolls(void);
