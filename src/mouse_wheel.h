// What a notch of the mouse wheel does in the level view with [mouse]
// wheel = scroll: it scrolls the view (with Shift sideways), or with Ctrl
// asks for a zoom about the pointer (up in, down out). Without the
// preference a notch is a press like any other button's. Owns the notch's
// length; keeps no state.
#pragma once

// A notch scrolls this many pixels of the view.
const int mouse_wheel_step = 32;

// What a press was to the wheel.
// Not a notch the wheel takes: the press goes on as any other button's.
const int mouse_wheel_none = 0;
// Ctrl with a notch: zoom to zoom_factor about the pointer (which may be
// the factor in force already at either end of the zoom).
const int mouse_wheel_zoom = 1;
// A notch scrolled the view origin by travel level pixels (0 when clamped),
// across when sideways, else down: the view is drawn again, and a dragged
// object travels along.
const int mouse_wheel_scroll = 2;

struct mouse_wheel_answer_struct {
    int action;
    int zoom_factor;
    bool sideways;
    int travel;
};

// A press of button (SDL_BUTTON_WHEELUP or SDL_BUTTON_WHEELDOWN for a
// notch), with Shift and Ctrl held or not, at zoom 1/factor: a scroll moves
// *level_x (sideways) or *level_y by 32 view pixels (factor times as many
// level pixels), down or right for the wheel down, clamped as scrolling
// clamps it to a level of level_width x level_height.
mouse_wheel_answer_struct mouse_wheel_press(int button, bool shift, bool control, int factor,
                                            int level_width, int level_height, int *level_x,
                                            int *level_y);
