// The start beyond the window and the level: texts that end the program at
// once, --data, the scale, the window driver, the start screen's part.
#include "start_up.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "display.h"
#include "editor.h"
#include "mode.h"
#include "mode_switch.h"
#include "preferences.h"
#include "scale.h"
#include "start_screen.h"
#include "usage.h"
#include "version.h"
#include "video_driver.h"

// Settles the parts of a start that surround loading a level. start_up_text_only answers requests
// for printed text, preferences before help and help before version, while the data folder, the
// scale and the window driver each have a function that reads the options or the environment. For
// the start screen, start_up_open_start_screen opens its mode, start_up_choosing holds until a
// choice or a quit, and start_up_take_choice moves the result into the options.
bool start_up_text_only(const options_struct *options, int *status) {
    if (options->help || options->preferences) {
        // What is printed is the preferences' effect; their problems go apart.
        preferences_start();
        preferences_report(&preferences, true);
    }
    if (options->preferences) {
        fputs(preferences_text(&preferences).c_str(), stdout);
        *status = preferences.problems.empty() ? 0 : 1;
        return true;
    }
    if (options->help) {
        fputs(usage_help_text().c_str(), stdout);
        *status = 0;
        return true;
    }
    if (options->version) {
        version_print("quorvedit");
        *status = 0;
        return true;
    }
    return false;
}

int start_up_enter_data(const options_struct *options) {
    if (!options->data.empty() && chdir(options->data.c_str()) != 0) {
        printf("quorvedit: --data %s: %s\n", options->data.c_str(), strerror(errno));
        return -1;
    }
    return 0;
}

int start_up_scale(const options_struct *options) {
    if (options->scale != options_scale_unset) {
        return options->scale;
    }
    const char *value = getenv("QUORVEDIT_SCALE");
    int scale = scale_min;
    // An unset or empty variable keeps the smallest scale without a line; a value that does not
    // parse gets a line and the same scale, whatever scale_parse left behind.
    if (value != nullptr && value[0] != '\0' && scale_parse(value, &scale) != 0) {
        printf("quorvedit: QUORVEDIT_SCALE=%s is not a scale (1 to %d, or auto); the scale is 1\n",
               value, scale_max);
        scale = scale_min;
    }
    return scale;
}

int start_up_window_driver(std::string *reason) {
    const char *driver = video_driver_choose(getenv("DISPLAY"), getenv("WAYLAND_DISPLAY"),
                                             getenv("SDL_VIDEODRIVER"));
    // Compares addresses, not text, so video_driver_choose has to return this very constant.
    if (driver == video_driver_no_display) {
        *reason = "no display: DISPLAY is not set";
        return -1;
    }
    // An empty name leaves the environment as it is; any other replaces a value already set.
    if (driver[0] != '\0' && setenv("SDL_VIDEODRIVER", driver, 1) != 0) {
        *reason = std::string("SDL_VIDEODRIVER=") + driver + " cannot be set: " + strerror(errno);
        return -1;
    }
    return 0;
}

void start_up_open_start_screen(void) {
    display_lock();
    mode_open(editor_mode_start);
}

bool start_up_choosing(void) {
    return !editor.quit && !start_screen_has_chosen();
}

bool start_up_take_choice(options_struct *options) {
    // The call stands before the quit test so that the options are filled in even when the user
    // quits.
    bool chosen = start_screen_take_choice(options) && !editor.quit;
    while (editor.mode != editor_mode_level) {
        mode_close();
    }
    // The level view draws everything afresh.
    display.send_whole = true;
    return chosen;
}
