// The desktop's and the browser page's differences: the key-state array, key
// repeat where the display library has none, and what a page cannot do.
#include "platform.h"

#ifdef __EMSCRIPTEN__
const char *const platform_no_programs = "a browser page cannot run an outside program";

const Uint8 *platform_key_state(void) {
    return SDL_GetKeyboardState(nullptr);
}

void platform_mode_set(SDL_Surface *window) {
    SDL_Color colours[256];
    for (int i = 0; i < 256; i++) {
        int r = i & 0xE0;
        int g = (i << 3) & 0xE0;
        int b = i & 0x03;
        b |= b << 2;
        colours[i].r = static_cast<Uint8>(r | r >> 3 | r >> 6);
        colours[i].g = static_cast<Uint8>(g | g >> 3 | g >> 6);
        colours[i].b = static_cast<Uint8>(b | b << 4);
        colours[i].unused = 0;
    }
    SDL_SetColors(window, colours, 0, 256);
}

int platform_poll_event(SDL_Event *ev) {
    static platform_repeat_struct state;
    if (SDL_PollEvent(ev) != 0) {
        platform_repeat_step(&state, ev, SDL_GetTicks(), nullptr);
        return 1;
    }
    return platform_repeat_step(&state, nullptr, SDL_GetTicks(), ev) ? 1 : 0;
}
#else
const char *const platform_no_programs = nullptr;

const Uint8 *platform_key_state(void) {
    return SDL_GetKeyState(nullptr);
}

void platform_mode_set(SDL_Surface *) {}

int platform_poll_event(SDL_Event *ev) {
    return SDL_PollEvent(ev);
}
#endif

bool platform_repeat_step(platform_repeat_struct *state, const SDL_Event *last, Uint32 now,
                          SDL_Event *repeat) {
    if (last != nullptr) {
        if (last->type == SDL_KEYDOWN) {
            state->held = true;
            state->press = *last;
            state->next = now + platform_repeat_delay;
        } else if (last->type == SDL_KEYUP && state->held &&
                   last->key.keysym.sym == state->press.key.keysym.sym) {
            state->held = false;
        }
        return false;
    }
    // Signed, so that a clock past the time counts however far past.
    if (!state->held || static_cast<Sint32>(now - state->next) < 0 || repeat == nullptr) {
        return false;
    }
    state->next = now + platform_repeat_interval;
    *repeat = state->press;
    return true;
}
