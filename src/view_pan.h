// Panning the level view with the middle button ([mouse] middle = pan):
// from the middle press until its release the level moves with the pointer.
// Owns whether a pan is under way.
#pragma once

#include <SDL.h>

struct view_pan_struct {
    // The middle button was pressed with the preference on and has not been
    // released (nor seen up at a motion) since.
    bool active;
};

extern view_pan_struct view_pan;

// No pan under way.
void view_pan_reset(void);

// A press of button in the level view: with [mouse] middle = pan the middle
// button starts a pan, and the press goes no further (true); any other
// press, or without the preference, false.
bool view_pan_press(int button);

// A release of button: the middle button's ends a pan.
void view_pan_release(int button);

// What view_pan_motion did with a motion event.
// No pan under way: the motion goes on to the rest of the level view.
const int view_pan_not_taken = 0;
// Taken by the pan; the view stayed (clamped already where it moves to).
const int view_pan_stayed = 1;
// Taken by the pan, and the view origin moved: the view is drawn again.
const int view_pan_moved = 2;

// A motion event: a pan under way ends when the event's mask no longer
// holds the middle button; one still under way moves the view origin
// (*level_x, *level_y) against the pointer's travel, factor times as far at
// zoom 1/factor, so that the level point under the pointer stays, clamped as
// scrolling clamps it to a level of level_width x level_height. Returns one
// of the answers above.
int view_pan_motion(const SDL_MouseMotionEvent *ev, int factor, int level_width, int level_height,
                    int *level_x, int *level_y);
