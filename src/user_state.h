// The user's state directory of the editor, where what outlives one run is
// kept (the recovery copies, the clipboard), and making the folders in it;
// and the user's configuration directory of the editor (the preferences).
#pragma once

#include <string>

// $XDG_STATE_HOME/quorvedit when XDG_STATE_HOME is an absolute path, else
// ~/.local/state/quorvedit (the home from HOME when absolute, else from the
// password database). Returns false, with *directory untouched, when no home
// can be found.
bool user_state_directory(std::string *directory);

// The user's home: HOME when absolute, else the password database's.
// Returns false, with *home untouched, when neither gives one.
bool user_state_home(std::string *home);

// $XDG_DATA_HOME/quorvedit when XDG_DATA_HOME is an absolute path, else
// ~/.local/share/quorvedit, the home found as for the state directory.
// Returns false, with *directory untouched, when no home can be found.
bool user_state_data_directory(std::string *directory);

// $XDG_CONFIG_HOME/quorvedit when XDG_CONFIG_HOME is an absolute path, else
// ~/.config/quorvedit, the home found as above; false when none can be found.
bool user_state_config_directory(std::string *directory);

// Creates each missing directory of the absolute path, private to the user.
// Returns 0, or -1 after a line naming the directory and one saying why.
int user_state_make_directories(const std::string &path);
