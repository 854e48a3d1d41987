// quorvedit-sample [--force] [-C DIR] [DIR]: writes a complete sample data directory
// under DIR, refusing a directory that already holds files unless forced, so
// that edits made in an earlier sample are never written over.
#include <cstdio>
#include <cstring>
#include <string>

#include "sample.h"
#include "tool_arguments.h"

// Goes to standard output, not standard error, whenever the arguments are refused with status 2.
static const char *const usage_line = "usage: quorvedit-sample [--force] [-C DIR] [DIR]\n";

static const char *const help_text =
    "Writes a complete sample data directory for quorvedit under DIR: two\n"
    "styles, two tribes, the font and three levels in LEVELS/, STYLES/ and\n"
    "GRAPHICS/, every byte of them made by this program. The same bytes on\n"
    "every run.\n"
    "\n"
    "  --force             write even into a DIR that already holds files,\n"
    "                      replacing the sample's files there (other files stay)\n"
    "  -C DIR, --data DIR  go into DIR first (it must exist), as git -C does;\n"
    "                      without a DIR after it the sample goes there\n"
    "  --help              this text\n"
    "  --version           the version and the license\n"
    "\n"
    "A line says where the sample was written. Without --force a DIR that holds anything is left "
    "alone: the exit status\n"
    "is 1, as when a file cannot be written; wrong arguments give 2.\n";

// Settles the arguments first, then the target directory, then whether it may be written to, so
// nothing is written until every check has passed.
int main(int argc, char **argv) {
    const char *directory = nullptr;
    bool force = false;
    const tool_arguments_struct tool = {"quorvedit-sample", usage_line, help_text};
    std::string folder;
    int exit_status = 0;
    // The loop below knows only --force and DIR, so the options shared between the tools must be
    // dealt with before it; on false, exit_status is already the program's result.
    if (!tool_arguments_begin(&tool, &argc, argv, &folder, &exit_status)) {
        return exit_status;
    }
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--force") == 0) {
            // An unknown long option, an empty argument or a second DIR ends the run; --force may
            // stand before or after DIR.
            force = true;
        } else if (strncmp(argv[i], "--", 2) == 0 || argv[i][0] == '\0' || directory != nullptr) {
            fputs(usage_line, stdout);
            return 2;
        } else {
            directory = argv[i];
        }
    }
    // With neither DIR nor -C there is no default to the current directory: the target must be
    // named.
    if (directory == nullptr && folder.empty()) {
        fputs(usage_line, stdout);
        return 2;
    }
    // What the lines call it: as the user named it.
    std::string shown = directory == nullptr ? folder
                        : folder.empty()     ? std::string(directory)
                                             : folder + "/" + directory;
    // Set only after shown is built, so that messages keep the user's wording: "-C work" shows
    // "work" and writes to ".", while "-C work demo" shows "work/demo" and writes to "demo".
    if (directory == nullptr) {
        directory = ".";
    }
    // With --force the directory is not even looked at.
    if (!force && sample_holds_files(directory)) {
        printf("%s already holds files; quorvedit-sample --force %s writes the sample over them\n",
               shown.c_str(), shown.c_str());
        return 1;
    }
    // sample_write has already printed which directory or file failed, so only the status is left
    // to give.
    if (sample_write(directory) != 0) {
        return 1;
    }
    printf("the sample data written into %s: LEVELS/, STYLES/ and GRAPHICS/ (quorvedit --data "
           "%s 0 opens its level 0)\n",
           shown.c_str(), shown.c_str());
    return 0;
}
