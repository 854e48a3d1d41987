// The program's help as --help prints it and the help page shows it: the
// command line (src/options), every mode's keys, what the preferences add,
// and where the editor keeps its state.
#include "usage.h"

#include "keys.h"
#include "options.h"
#include "preferences.h"

std::string usage_help_text(void) {
    return std::string(options_usage_text) + keys_help_text() +
           preferences_help_text(&preferences) + options_usage_end;
}
