// quorvedit-sample [--force] DIR: writes a complete sample data directory
// under DIR, refusing a directory that already holds files unless forced, so
// that edits made in an earlier sample are never written over.
#include <cstdio>
#include <cstring>

#include "sample.h"
#include "version.h"

static const char *const usage_line = "usage: quorvedit-sample [--force] DIR\n";

static const char *const help_text =
    "Writes a complete sample data directory for quorvedit under DIR: two\n"
    "styles, two tribes, the font and three levels in LEVELS/, STYLES/ and\n"
    "GRAPHICS/, every byte of them made by this program. The same bytes on\n"
    "every run.\n"
    "\n"
    "  --force    write even into a DIR that already holds files, replacing\n"
    "             the sample's files there (other files stay)\n"
    "  --help     this text\n"
    "  --version  the version and the license\n"
    "\n"
    "Without --force a DIR that holds anything is left alone: the exit status\n"
    "is 1, as when a file cannot be written; wrong arguments give 2.\n";

int main(int argc, char **argv) {
    const char *directory = nullptr;
    bool force = false;
    if (version_answer(argc, argv, "quorvedit-sample", usage_line, help_text)) {
        return 0;
    }
    // --force counts in any position and may be repeated. Another argument starting with two
    // dashes, an empty one or a second directory ends the run with 2: for "a b", directory is
    // already a when b is reached. A name with a single dash, such as -x, is taken as the
    // directory.
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--force") == 0) {
            force = true;
        } else if (strncmp(argv[i], "--", 2) == 0 || argv[i][0] == '\0' || directory != nullptr) {
            fputs(usage_line, stdout);
            return 2;
        } else {
            directory = argv[i];
        }
    }
    // Reached with no arguments left to use, for example when --force stands alone.
    if (directory == nullptr) {
        fputs(usage_line, stdout);
        return 2;
    }
    // This check must come before sample_write, which creates directories under DIR. With --force
    // the directory is not even looked at.
    if (!force && sample_holds_files(directory)) {
        printf("%s already holds files; quorvedit-sample --force %s writes the sample over them\n",
               directory, directory);
        return 1;
    }
    // Any failure becomes 1, which keeps 2 for wrong arguments.
    return sample_write(directory) == 0 ? 0 : 1;
}
