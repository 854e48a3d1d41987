// Shift+click adding and removing, and the press on one of several selected
// objects that keeps them all until a release without a move.
#include "multi_select.h"

#include <SDL.h>

#include "selection.h"

multi_select_struct multi_select;

void multi_select_reset(void) {
    multi_select.single_on_release = false;
}

int multi_select_click(selection_struct *selection, int button, bool shift, int type, int id,
                       bool *draggable) {
    if (shift && id == -1) {
        *draggable = false;
        return multi_select_on_nothing;
    }
    if (shift) {
        // Only an object just added may be dragged on, with the others.
        *draggable = selection_toggle(selection, type, id);
        return multi_select_taken;
    }
    if (button == SDL_BUTTON_LEFT && selection_count(selection) > 1 &&
        selection_contains(selection, type, id)) {
        selection->selected_type = type;
        selection->selected_id = id;
        multi_select.single_on_release = true;
        return multi_select_taken;
    }
    return multi_select_plain;
}

void multi_select_moved(void) {
    multi_select.single_on_release = false;
}

bool multi_select_release(selection_struct *selection) {
    if (!multi_select.single_on_release) {
        return false;
    }
    multi_select.single_on_release = false;
    multi_select_primary_alone(selection);
    return true;
}

void multi_select_primary_alone(selection_struct *selection) {
    selection_set_single(selection, selection->selected_type, selection->selected_id);
}
