// The page of a folder without game data: instead of a black window, what
// the folder lacks and how to get data to edit (the sample, or another
// folder). A mode of its own, drawn with the built-in font.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "damage.h"
#include "mode.h"
#include "text_page.h"

// Whether the working directory holds no game data: no level file in
// LEVELS/ (or no LEVELS/ at all).
bool no_data_page_needed(void);

// What the working directory lacks of game data, one line each, in the
// order LEVELS/, the level files, STYLES/, GRAPHICS/, the font: "LEVELS/
// (the folder of the level files)", "no level file in LEVELS/
// (LEVELS/LEVEL000.DAT ...)", "STYLES/ (...)", "GRAPHICS/ (...)",
// "GRAPHICS/FONT.DIN and GRAPHICS/FONT.DEL (the font)"; a part that is
// there is left out, and a part inside a missing folder is not listed again.
std::vector<std::string> no_data_page_missing(void);

// The page as a mode (src/mode). Opening it reads what is missing and
// borrows the pages' colours; closing gives them back.
void no_data_page_open(void);
void no_data_page_close(void);
bool no_data_page_scrolls(void);

// Return (or keypad Enter) answers mode_leave (the empty level view), F1
// the help page over it, Escape quits (editor.quit; the keys are the
// table's); every key draws the page again.
int no_data_page_event(const SDL_Event *ev);

// The page over the whole picture while mode_redraw[editor_mode_no_data] is
// set (which it clears): the program's
// name, the folder, what it lacks, how to get the sample and open another
// folder, and the keys; all of it counts as changed.
void no_data_page_draw(const frame_state_struct *frame, damage_struct *damage);

// The lines the page shows under its title, for the folder and what it
// lacks as given (what the page draws and a test reads).
std::vector<std::string> no_data_page_lines(const std::string &folder,
                                            const std::vector<std::string> &missing);
