// The display's state: the display mode (window or full screen), the lock
// of display_surface, and what a frame sends to the window, with the lock
// and the sending themselves.
#pragma once

#include <SDL.h>

#include "damage.h"

struct display_struct {
    // The display mode Alt+Return toggles.
    bool fullscreen;
    // display_surface is locked by the editor (and must be unlocked at the end).
    bool locked;
    // --whole-frames: every redraw draws the whole view and every frame sends
    // the whole window.
    bool whole_frames;
    // The window may have lost its picture: the next frame sends all of it.
    bool send_whole;
};

extern display_struct display;

// Windowed, unlocked, sending only what changed, the first frame whole.
void display_reset(void);

// Locks display_surface unless it is locked or missing; and unlocks it.
void display_lock(void);
void display_unlock(void);

// Hands the frame to the window: the whole surface after a whole redraw,
// with --whole-frames, or when the window may have lost its picture; else
// only the rectangles the frame changed, and nothing when nothing did. The
// surface is unlocked while it is sent and locked again after.
void display_present(const damage_struct *damage);
