// Where the editor's state and its preferences live under the user's home,
// and creating the state's folders.
#include "user_state.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Finds the folders for the editor's state, data and preferences, and creates folders on request.
// Each lookup prefers its XDG variable and falls back to a path under the home folder, which comes
// from HOME or else the user database. Only absolute paths are accepted, and a lookup that finds
// none returns false with its output untouched.
bool user_state_home(std::string *home) {
    const char *found = getenv("HOME");
    if (found == nullptr || found[0] != '/') {
        const struct passwd *user = getpwuid(getuid());
        found = user != nullptr ? user->pw_dir : nullptr;
    }
    if (found == nullptr || found[0] != '/') {
        return false;
    }
    *home = found;
    return true;
}

// $VARIABLE/quorvedit when the variable holds an absolute path, else
// HOME/under_home/quorvedit.
static bool xdg_directory(const char *variable, const char *under_home, std::string *directory) {
    const char *set = getenv(variable);
    if (set != nullptr && set[0] == '/') {
        *directory = std::string(set) + "/quorvedit";
        return true;
    }
    std::string home;
    if (!user_state_home(&home)) {
        return false;
    }
    *directory = home + "/" + under_home + "/quorvedit";
    return true;
}

bool user_state_directory(std::string *directory) {
    return xdg_directory("XDG_STATE_HOME", ".local/state", directory);
}

bool user_state_data_directory(std::string *directory) {
    return xdg_directory("XDG_DATA_HOME", ".local/share", directory);
}

bool user_state_config_directory(std::string *directory) {
    return xdg_directory("XDG_CONFIG_HOME", ".config", directory);
}

// Makes each folder of path from the top down, as mkdir needs the parent to exist.
int user_state_make_directories(const std::string &path) {
    // The search starts at 1 to pass over the root's slash: "/home/a/b" gives "/home", "/home/a"
    // and then, with no slash left, the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        // A folder that is already there is no failure, so repeated calls succeed; new ones are
        // open to their owner only.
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
