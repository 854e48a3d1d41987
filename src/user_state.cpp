// Where the editor's state lives under the user's home, and creating it.
#include "user_state.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// $VARIABLE/quorvedit when the variable holds an absolute path, else
// HOME/fallback/quorvedit.
static bool xdg_directory(const char *variable, const char *fallback, std::string *directory) {
    const char *value = getenv(variable);
    if (value != nullptr && value[0] == '/') {
        *directory = std::string(value) + "/quorvedit";
        return true;
    }
    const char *home = getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const struct passwd *user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') {
        return false;
    }
    *directory = std::string(home) + "/" + fallback + "/quorvedit";
    return true;
}

bool user_state_directory(std::string *directory) {
    return xdg_directory("XDG_STATE_HOME", ".local/state", directory);
}

bool user_state_data_directory(std::string *directory) {
    return xdg_directory("XDG_DATA_HOME", ".local/share", directory);
}

int user_state_make_directories(const std::string &path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            printf("%s:%d\t%s\n", __FILE__, __LINE__, part.c_str());
            printf("%s\n", strerror(errno));
            return -1;
        }
        if (slash == std::string::npos) {
            return 0;
        }
    }
}
