// The desktop's and the browser page's differences: the key-state array, key
// repeat where the display library has none, what a page cannot do, and the
// texts that name the command line.
#include "platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Sleeps up to ms (with no timer at all when ms is negative), or until the
// page's next input event has reached the display library's queue (a task
// after the event, once every listener, the library's too, has run). The listeners stay for good:
// adding and removing them would cost the page more than the sleep saves.
// clang-format off
EM_ASYNC_JS(void, wait_for_input, (int ms), {
    if (Module.platformWake == undefined) {
        Module.platformWake = null;
        var kinds = [
            "keydown", "keyup", "mousedown", "mouseup", "mousemove", "wheel", "focus", "blur",
            "resize", "visibilitychange"
        ];
        kinds.forEach(function(kind) {
            window.addEventListener(kind,
                                    function() {
                                        var wake = Module.platformWake;
                                        if (wake != null) {
                                            Module.platformWake = null;
                                            setTimeout(wake, 0);
                                        }
                                    },
                                    {capture : true, passive : true});
        });
    }
    await new Promise(function(resolve) {
        var timer = ms < 0 ? null : setTimeout(
            function() {
                Module.platformWake = null;
                resolve();
            },
            ms);
        Module.platformWake = function() {
            if (timer != null) {
                clearTimeout(timer);
            }
            resolve();
        };
    });
});
// clang-format on

static platform_repeat_struct repeat_state;

void platform_delay(Uint32 ms, bool at_rest, Uint32 due) {
    if (!at_rest) {
        SDL_Delay(ms);
        return;
    }
    if (repeat_state.held) {
        // A held key's repeat is not held back by the rest.
        due = ms;
    }
    if (due == message_never) {
        wait_for_input(-1);
        return;
    }
    // The page's clock may lag the timer's by a millisecond: a frame that
    // finds nothing due yet asks again after ms.
    Uint32 wait = due > ms ? due : ms;
    wait_for_input(wait > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(wait));
}

const char *const platform_no_programs = "a browser page cannot run an outside program";

// clang-format off
EM_JS(void, tell_the_page_it_ended, (int code), {
    if (typeof window !== "undefined" && typeof window.quorveditEnded === "function") {
        window.quorveditEnded(code);
    }
});
// clang-format on

void platform_ended(int code) {
    tell_the_page_it_ended(code);
}

std::string platform_text(const std::string &, const std::string &page) {
    return page;
}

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
    if (SDL_PollEvent(ev) != 0) {
        platform_repeat_step(&repeat_state, ev, SDL_GetTicks(), nullptr);
        return 1;
    }
    return platform_repeat_step(&repeat_state, nullptr, SDL_GetTicks(), ev) ? 1 : 0;
}
#else
const char *const platform_no_programs = nullptr;

void platform_ended(int) {}

std::string platform_text(const std::string &desktop, const std::string &) {
    return desktop;
}

const Uint8 *platform_key_state(void) {
    return SDL_GetKeyState(nullptr);
}

void platform_mode_set(SDL_Surface *) {}

void platform_delay(Uint32 ms, bool, Uint32) {
    SDL_Delay(ms);
}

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
            state->since = now;
            state->first = true;
        } else if (last->type == SDL_KEYUP && state->held &&
                   last->key.keysym.sym == state->press.key.keysym.sym) {
            state->held = false;
        }
        return false;
    }
    if (!state->held || repeat == nullptr) {
        return false;
    }
    Uint32 waited = now - state->since;
    if (state->first) {
        // The end of the delay starts the first interval, with no press yet.
        if (waited > static_cast<Uint32>(platform_repeat_delay)) {
            state->since = now;
            state->first = false;
        }
        return false;
    }
    if (waited <= static_cast<Uint32>(platform_repeat_interval)) {
        return false;
    }
    state->since = now;
    *repeat = state->press;
    return true;
}
