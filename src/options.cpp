// The editor's command line, read into one record before anything starts.
#include "options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scale.h"

int options_parse(int argc, char **argv, options_struct *options) {
    options->level_number = 0;
    options->help = false;
    options->version = false;
    options->preferences = false;
    options->recover = false;
    options->whole_frames = false;
    options->scale = options_scale_unset;
    bool have_level = false;
    for (int i = 1; i < argc; i++) {
        const char *argument = argv[i];
        // "-3" is level -3, so only a double dash makes an option.
        if (strncmp(argument, "--", 2) != 0) {
            if (!have_level) {
                options->level_number = static_cast<int>(strtol(argument, nullptr, 10));
                have_level = true;
            }
        } else if (strcmp(argument, "--help") == 0) {
            options->help = true;
        } else if (strcmp(argument, "--version") == 0) {
            options->version = true;
        } else if (strcmp(argument, "--preferences") == 0) {
            options->preferences = true;
        } else if (strcmp(argument, "--recover") == 0) {
            options->recover = true;
        } else if (strcmp(argument, "--whole-frames") == 0) {
            options->whole_frames = true;
        } else if (strcmp(argument, "--scale") == 0 || strncmp(argument, "--scale=", 8) == 0) {
            const char *value = argument[7] == '=' ? argument + 8 : nullptr;
            if (value == nullptr) {
                if (i + 1 == argc) {
                    printf("quorvedit: --scale needs a value: 1 to %d, or auto\n", scale_max);
                    return -1;
                }
                value = argv[++i];
            }
            if (scale_parse(value, &options->scale) != 0) {
                printf("quorvedit: --scale %s: the scale is 1 to %d, or auto\n", value, scale_max);
                return -1;
            }
        } else {
            printf("quorvedit: unknown option %s (quorvedit --help lists them)\n", argument);
            return -1;
        }
    }
    return 0;
}
