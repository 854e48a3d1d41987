// The wheel's notch in the level view: a scroll of the view, or with Ctrl
// the zoom it asks for.
#include "mouse_wheel.h"

#include <SDL.h>

#include "editor.h"
#include "preferences.h"
#include "zoom.h"

mouse_wheel_answer_struct mouse_wheel_press(int button, bool shift, bool control, int factor,
                                            int level_width, int level_height, int *level_x,
                                            int *level_y) {
    mouse_wheel_answer_struct answer = {mouse_wheel_none, factor, false, 0};
    if (!preferences.wheel_scroll ||
        (button != SDL_BUTTON_WHEELUP && button != SDL_BUTTON_WHEELDOWN)) {
        return answer;
    }
    // Ctrl is tested before Shift, so a notch with both held zooms and leaves both origins as they
    // are.
    if (control) {
        answer.action = mouse_wheel_zoom;
        answer.zoom_factor =
            button == SDL_BUTTON_WHEELUP ? zoom_in_factor(factor) : zoom_out_factor(factor);
        return answer;
    }
    const int direction = button == SDL_BUTTON_WHEELDOWN ? 1 : -1;
    // The axis chosen here must match the level size passed to the clamp below, or x would be held
    // to the height.
    int *origin = shift ? level_x : level_y;
    // Kept so that travel is the distance really moved: at factor 2 a notch down asks for 64, but
    // gives 10 if the clamp allows only 10.
    const int before = *origin;
    *origin = editor_clamp_origin(*origin + direction * mouse_wheel_step * factor,
                                  shift ? level_width : level_height);
    answer.action = mouse_wheel_scroll;
    answer.sideways = shift;
    answer.travel = *origin - before;
    return answer;
}
