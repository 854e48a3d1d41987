// The middle button's pan of the level view: its start, its end, and the
// view origin following the pointer in between.
#include "view_pan.h"

#include "editor.h"
#include "preferences.h"

view_pan_struct view_pan;

void view_pan_reset(void) {
    view_pan.active = false;
}

bool view_pan_press(int button) {
    if (!preferences.middle_pan || button != SDL_BUTTON_MIDDLE) {
        return false;
    }
    view_pan.active = true;
    return true;
}

void view_pan_release(int button) {
    if (button == SDL_BUTTON_MIDDLE) {
        view_pan.active = false;
    }
}

int view_pan_motion(const SDL_MouseMotionEvent *ev, int factor, int level_width, int level_height,
                    int *level_x, int *level_y) {
    if (view_pan.active && (ev->state & SDL_BUTTON(SDL_BUTTON_MIDDLE)) == 0) {
        // Released outside the window, where no release came.
        view_pan.active = false;
    }
    if (!view_pan.active) {
        return view_pan_not_taken;
    }
    int x = editor_clamp_origin(*level_x - factor * ev->xrel, level_width);
    int y = editor_clamp_origin(*level_y - factor * ev->yrel, level_height);
    if (x == *level_x && y == *level_y) {
        return view_pan_stayed;
    }
    *level_x = x;
    *level_y = y;
    return view_pan_moved;
}
