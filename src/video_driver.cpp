// The video drivers that open no window, and the choice of a user who asks
// for one of them by name.
#include "video_driver.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Without a display the classic library falls back to a text-mode driver,
// and the library on top of SDL2 to its off-screen one.
static const char *const windowless_drivers[] = {"aalib", "caca", "offscreen", "dummy"};

// Whether the comma-separated list names driver.
static bool list_names(const char *list, const char *driver) {
    const size_t length = strlen(driver);
    for (const char *name = list; *name != '\0';) {
        const char *end = strchr(name, ',');
        const size_t name_length = end != nullptr ? static_cast<size_t>(end - name) : strlen(name);
        if (name_length == length && strncasecmp(name, driver, length) == 0) {
            return true;
        }
        if (end == nullptr) {
            break;
        }
        name = end + 1;
    }
    return false;
}

bool video_driver_shows_window(const char *driver, const char *requested) {
    for (const char *windowless : windowless_drivers) {
        if (strcasecmp(driver, windowless) == 0) {
            return requested != nullptr && list_names(requested, driver);
        }
    }
    return true;
}

int video_driver_prefer_software(void) {
    const char *const hints[2][2] = {{"SDL_RENDER_DRIVER", "software"},
                                     {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
    int result = 0;
    for (const auto &hint : hints) {
        // Without overwriting: a value the user set is theirs.
        if (setenv(hint[0], hint[1], 0) != 0) {
            printf("%s:%d\tcannot set %s=%s: %s\n", __FILE__, __LINE__, hint[0], hint[1],
                   strerror(errno));
            result = -1;
        }
    }
    return result;
}

const char *const video_driver_as_named = "";
const char *const video_driver_no_display = nullptr;

static bool is_set(const char *value) {
    return value != nullptr && value[0] != '\0';
}

const char *video_driver_choose(const char *display, const char *wayland_display,
                                const char *requested) {
    if (is_set(requested)) {
        return video_driver_as_named;
    }
    if (is_set(display)) {
        return "x11";
    }
    if (is_set(wayland_display)) {
        return "wayland";
    }
    return video_driver_no_display;
}
