// The display's state, the lock of display_surface and the sending of a
// frame's picture to the window (through src/scale, which enlarges it).
#include "display.h"

#include "scale.h"
#include "screen.h"

display_struct display;

void display_reset(void) {
    display.fullscreen = false;
    display.locked = false;
    display.whole_frames = false;
    display.send_whole = true;
}

void display_lock(void) {
    if (display_surface != nullptr && !display.locked && SDL_LockSurface(display_surface) == 0) {
        display.locked = true;
    }
}

void display_unlock(void) {
    if (display_surface != nullptr && display.locked) {
        SDL_UnlockSurface(display_surface);
    }
    display.locked = false;
}

void display_present(const damage_struct *damage) {
    if (display_surface == nullptr) {
        return;
    }
    bool whole = damage->whole || display.whole_frames || display.send_whole;
    if (!whole && damage->count == 0) {
        return;
    }
    SDL_Rect rects[damage_capacity];
    for (int i = 0; i < damage->count; i++) {
        rects[i] = damage->rect[i];
    }
    // A surface must be unlocked to be shown: SDL 1.2 on top of SDL2 shows
    // nothing of a surface flipped or updated while locked.
    bool was_locked = display.locked;
    display_unlock();
    // The rectangles are the picture's; at a scale above 1 they are
    // enlarged into the window.
    if (whole) {
        scale_present(nullptr, 0);
    } else {
        scale_present(rects, damage->count);
    }
    if (was_locked) {
        display_lock();
    }
    display.send_whole = false;
}
