// The --version and --help answers shared by the editor and its tools.
#include "version.h"

#include <cstdio>
#include <cstring>

#include "quorvedit_version.h"

// Answers go to standard output and nothing here exits: version_answer returns true so that its
// caller can stop.
void version_print(const char *program) {
    printf("%s %s\n%s", program, QUORVEDIT_VERSION, QUORVEDIT_LICENSE_TEXT);
}

bool version_answer(int argc, char **argv, const char *program, const char *usage,
                    const char *help) {
    // Starts after the program name; the first match wins, so "--version --help" prints only the
    // version.
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--help") == 0) {
            fputs(usage, stdout);
            fputs(help, stdout);
            return true;
        }
        if (strcmp(argv[i], "--version") == 0) {
            version_print(program);
            return true;
        }
    }
    return false;
}
