// The editor's command line, read into one record before anything starts.
#include "options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int options_parse(int argc, char **argv, options_struct *options) {
    options->level_number = 0;
    options->help = false;
    options->version = false;
    options->recover = false;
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
        } else if (strcmp(argument, "--recover") == 0) {
            options->recover = true;
        } else {
            printf("quorvedit: unknown option %s (quorvedit --help lists them)\n", argument);
            return -1;
        }
    }
    return 0;
}
