// The question before quitting with unsaved edits: in a session started
// from the start screen (or when the preferences ask for it), Escape in the
// level view and closing the window ask first whether to save the level,
// keep the edits as its recovery copy, or stay. A page of its own, drawn
// with the built-in font.
#pragma once

#include <SDL.h>

#include <string>

#include "damage.h"
#include "mode.h"
#include "text_page.h"

struct quit_question_struct {
    // Whether quitting with unsaved edits asks at all (quorvedit N quits at
    // once, as it always did, unless the preferences ask for it).
    bool ask;
    // The page's latest line (a failed save), "" for none.
    std::string line;
    text_page_saved_struct colours;
};

extern quit_question_struct quit_question;

// Whether a quit asked for now has to ask first: asking is on, and the
// level, which loaded, has unsaved edits.
bool quit_question_wanted(void);

// Lends the page its colours; no line yet.
void quit_question_open(void);

// S saves the level and quits, unless the save failed (the page says so and
// stays); K writes the edits into the recovery copy and quits, unless that
// failed (the page says so and stays);
// Escape closes the question, back to the level (answers mode_leave, else
// mode_stay). The keys are the table's (src/keys).
int quit_question_event(const SDL_Event *ev);

// Draws the whole page and adds it to *damage when a redraw is asked for
// (mode_redraw[editor_mode_quit], which it clears).
void quit_question_draw(const frame_state_struct *frame, damage_struct *damage);

// Gives palette entries 1 to 6 back.
void quit_question_close(void);

// The question does not scroll the level view.
bool quit_question_scrolls(void);
