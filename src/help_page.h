// The help page (F1): the whole text --help prints (src/usage): the command
// line, every key and mouse action of every mode one line each, what the
// preferences add (the wheel, the keys that run a program), drawn with the built-in
// font over whatever mode it was opened from, which gets its picture back
// exactly when the page closes.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "damage.h"
#include "mode.h"
#include "panel_cache.h"
#include "text_page.h"

// The page's geometry: its lines stand from help_page_left, the first at
// help_page_top, help_page_rows of them at once.
const int help_page_left = 16;
const int help_page_top = 26;
const int help_page_rows = 39;

struct help_page_struct {
    // usage_help_text() as the page opened, split into lines (the keys in
    // force, so a rebound key shows as it is bound).
    std::vector<std::string> lines;
    // The line shown first: 0 .. help_page_last_top().
    int top;
    // What palette entries 1 to 6 held under the page.
    text_page_saved_struct colours;
    // The picture under the page, put back when it closes: a mode over the
    // level view redraws only its own part, so the rest must come back as it
    // was.
    panel_cache_struct under;
};

extern help_page_struct help_page;

// The largest first line: the end of the text fills the last row.
int help_page_last_top(void);

// Takes the help text, starts at its top, keeps the picture under it and
// lends the page its colours.
void help_page_open(void);

// Up and Down (W, S) scroll a line, Page Up and Page Down (Space) a page,
// Home and End go to the top and the end, the wheel scrolls three lines;
// F1 or Escape closes the page (answers mode_leave); every other event
// answers mode_stay.
int help_page_event(const SDL_Event *ev);

// Draws the whole page (it covers the panels too) and adds the whole picture
// to *damage, when a redraw is asked for (mode_redraw[editor_mode_help], which it clears);
// otherwise nothing, so that a page at rest costs nothing.
void help_page_draw(const frame_state_struct *frame, damage_struct *damage);

// Gives the picture under the page and palette entries 1 to 6 back, and
// lets go of the lines.
void help_page_close(void);

// The page does not scroll the level view.
bool help_page_scrolls(void);
