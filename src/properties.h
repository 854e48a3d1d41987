// The properties page: a mode over the level view that shows the level
// header's sixteen fields by name in file order, with their values and
// ranges from the one field table (src/level_fields), and sets them, each
// change one undoable edit.
#pragma once

#include <SDL.h>

#include <string>

#include "damage.h"
#include "editor.h"
#include "mode.h"

// The page's state while it is open.
struct properties_struct {
    // The chosen field (a level_fields index).
    int chosen;
    // The digits typed for a new value; "" when nothing is typed.
    std::string typed;
    // The latest refusal or change, shown on the page's last line.
    std::string message;
};

extern properties_struct properties;

// Where the page puts its lines: the first field's line, and one line per
// field below it, 12 pixels apart, their text 8 pixels in.
const int properties_top = 18;
const int properties_line_height = 12;
const int properties_text_x = 8;

// Enters the page on the first field, nothing typed.
void properties_open(void);

// The page's input. Up and Down (keypad 8, 2) choose a field; a digit
// starts or goes on typing a value (at most six digits), Backspace erases
// one, Return sets it; Left and Right (keypad 4, 6) step the value by 1 (by
// 10 with Shift). A value outside the field's range, and any change of a
// field that a save recounts or of an object file number, is refused with a
// line. Escape abandons what is typed, or with nothing typed closes the
// page, as P does. Each change is one edit (src/edit); a change of the
// style or the tribe loads it. Every key redraws. Answers mode_leave when the
// page closes, editor_mode_help for F1, else mode_stay.
int properties_event(const SDL_Event *ev);

// Draws the page over display_surface: the title, one line per field (name,
// value or what is typed, range, and why a field cannot be changed), the
// chosen one outlined in moving dashes, the latest message and the keys.
void properties_draw(const frame_state_struct *frame, damage_struct *damage);

// Leaves the page, forgetting what is typed.
void properties_close(void);

// Whether the view scrolls under the page: no, the keys are the page's.
bool properties_scrolls(void);

// The line of field index as the page shows it, without what is typed.
std::string properties_line(int index);
