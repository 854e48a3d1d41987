// The folder browser of the start screen (O): any folder of the machine,
// its subfolders listed with those that hold game data (LEVELS/ with level
// files) marked, a path typed with Tab completing it, and the chosen folder
// opened as --data opens one. A mode of its own over the start screen, drawn
// with the built-in font. Reading a folder is bounded, and only folders are
// ever opened: never a device, a FIFO or a file.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "damage.h"
#include "mode.h"

// The bounds of reading one folder: the entries read of it, the entries
// whose kind needs asking the file system (a link, an unknown kind), and
// the subfolders kept; past any of them the listing stops and says so. The
// entries of a LEVELS/ read to find its level files.
const int folder_browser_read_max = 50000;
const int folder_browser_ask_max = 2000;
const int folder_browser_kept_max = 10000;
const int folder_browser_levels_read_max = 10000;

// The rows shown at once, from folder_browser_list_y, folder_browser_row_height each.
const int folder_browser_rows = 22;
const int folder_browser_list_y = 64;
const int folder_browser_row_height = 14;

// What a folder holds of game data.
struct folder_browser_data_struct {
    // It holds LEVELS/ with level files (LEVELnnn.DAT) in it.
    bool game_data = false;
    // The level files found, and the lowest level number among them (-1 for none).
    int levels = 0;
    int first_level = -1;
    // What it lacks when it holds no game data ("no LEVELS/ folder").
    std::string lacks;
};

// What the folder at path (absolute) holds of game data. Reads only names
// in path/LEVELS, at most folder_browser_levels_read_max of them.
folder_browser_data_struct folder_browser_data(const std::string &path);

// One subfolder of the folder shown.
struct folder_browser_entry_struct {
    std::string name;
    // Whether data below was found out yet (it is, for the rows drawn).
    bool known = false;
    folder_browser_data_struct data;
};

// The subfolders of path (absolute), sorted by name, those whose name begins
// with a dot after the others; a link is listed when it leads to a folder.
// Returns 0 (*cut telling whether a bound stopped the listing), or -1 with
// *reason saying why the folder cannot be read (nothing in *names then).
int folder_browser_list(const std::string &path, std::vector<std::string> *names, bool *cut,
                        std::string *reason);

// The absolute path that typed names: typed as it is when it begins with
// '/', from the home when it begins with "~/" (or is "~"), else from shown;
// ".", ".." and repeated slashes taken out by name (as a shell's cd does),
// never above "/". "" for a typed path from ~ without a home.
std::string folder_browser_resolve(const std::string &shown, const std::string &typed);

// The folder above path ("/" for "/").
std::string folder_browser_parent(const std::string &path);

// Tab on typed (a path as folder_browser_resolve reads it, from shown): the
// subfolders of the folder its part up to the last '/' names that begin with
// its last part. One of them: typed completed with its name and a '/'.
// Several: typed completed as far as their names agree. None: typed as it
// is. *matches gets how many there were; *names the first few of them.
std::string folder_browser_complete(const std::string &shown, const std::string &typed,
                                    int *matches, std::vector<std::string> *names);

struct folder_browser_struct {
    // The folder shown (absolute), its subfolders, and the row highlighted:
    // 0 is the folder shown itself, k > 0 its subfolder entries[k - 1].
    std::string folder;
    folder_browser_data_struct folder_data;
    std::vector<folder_browser_entry_struct> entries;
    bool cut;
    int highlighted;
    // The first row shown.
    int top;
    // The path being typed ("" for none).
    std::string typed;
    // The latest line the browser said, shown at its foot.
    std::string line;
    // Whether the display library's key events carried characters before.
    int unicode_before;
};

extern folder_browser_struct folder_browser;

// Shows the folder the browser showed last in this run, else (or when that
// cannot be read any more, which is said) the working directory; the
// display library is asked for the characters of keys.
void folder_browser_open(void);

// Up and Down move the highlight, Page Up and Page Down by a page; Return
// opens the highlighted folder when it holds game data (as --data would,
// its last opened or first level, with the list of its levels when it holds
// several), else goes into it, and says what a folder without game data
// lacks; Right goes into it; Backspace and Left go up (with a path typed,
// rub out its last character); characters type a path, which Return goes to
// (and opens, when it holds game data); Tab completes it; Escape forgets the
// typed path, else closes the browser; F1 the help page. A click highlights
// a row, a click on the highlighted row is Return; the wheel scrolls.
// Answers mode_leave when a folder was opened (the start screen has chosen)
// or the browser closes, editor_mode_help for F1, else mode_stay.
int folder_browser_event(const SDL_Event *ev);

// Goes into path (absolute): lists it and highlights its row name (or the
// folder itself when "" or not listed). A folder that cannot be read is said
// so, and the browser stays where it was. Returns 0 or -1.
int folder_browser_enter(const std::string &path, const std::string &name);

// Draws the whole browser and adds it to *damage when a redraw is asked for
// (mode_redraw[editor_mode_folders], which it clears); finds out the game data of the rows it draws.
void folder_browser_draw(const frame_state_struct *frame, damage_struct *damage);

// Lets go of the listing, and of the keys' characters.
void folder_browser_close(void);

// The browser does not scroll the level view.
bool folder_browser_scrolls(void);
