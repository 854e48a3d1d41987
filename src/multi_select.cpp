// Shift+click adding and removing, and the press on one of several selected
// objects that keeps them all until a release without a move, and the
// frames of the selected objects besides the primary.
#include "multi_select.h"

#include "blit.h"
#include "level.h"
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

std::vector<SDL_Rect> multi_select_frames(const selection_struct *selection,
                                          const object_frame_view_struct &view) {
    std::vector<SDL_Rect> frames;
    for (int t = 0; t < 2; t++) {
        for (int index : selection->members[t]) {
            SDL_Rect frame;
            if ((t != selection->selected_type || index != selection->selected_id) &&
                object_frame_place(&level.object[t][index], t, view, &frame)) {
                frames.push_back(frame);
            }
        }
    }
    return frames;
}

void multi_select_draw_frames(SDL_Surface *dest, const std::vector<SDL_Rect> &frames, int phase) {
    for (const SDL_Rect &frame : frames) {
        box_dashed_at(dest, frame.x, frame.y, frame.w, frame.h, phase);
    }
}
