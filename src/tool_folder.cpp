// -C DIR and --data DIR of the command-line tools: the folder they work in.
#include "tool_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// Compacts argv in place while it walks it: kept is where the next argument that stays goes, and
// folder options are skipped over after their chdir. Folders are entered as they are met, so "-C a
// -C b" ends in a/b. A failure returns at once, with *argc unchanged and the earlier folders
// already entered.
int tool_folder_enter(const char *program, int *argc, char **argv, std::string *entered) {
    entered->clear();
    int kept = 1;
    bool options = true;
    for (int i = 1; i < *argc; i++) {
        const char *arg = argv[i];
        // The "--" itself stays in argv, since no form matches once options is false.
        if (options && strcmp(arg, "--") == 0) {
            options = false;
        }
        const bool short_form = options && strcmp(arg, "-C") == 0;
        const bool long_form = options && strcmp(arg, "--data") == 0;
        const bool joined = options && strncmp(arg, "--data=", 7) == 0;
        if (!short_form && !long_form && !joined) {
            argv[kept++] = argv[i];
            continue;
        }
        // The joined form starts after the 7 characters of "--data="; the others consume the next
        // argument.
        const char *folder = joined ? arg + 7 : i + 1 < *argc ? argv[++i] : nullptr;
        const char *name = short_form ? "-C" : "--data";
        if (folder == nullptr || folder[0] == '\0') {
            printf("%s: %s needs DIR\n", program, name);
            return 2;
        }
        if (chdir(folder) != 0) {
            printf("%s: %s %s: %s\n", program, name, folder, strerror(errno));
            return 1;
        }
        *entered += (entered->empty() ? "" : "/") + std::string(folder);
    }
    argv[kept] = nullptr;
    *argc = kept;
    return 0;
}
