// The folder browser: bounded reading of a folder's subfolders, the game
// data a folder holds, typed paths and their completion, its keys and its
// drawing with the built-in font.
#include "folder_browser.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "builtin_font.h"
#include "editor.h"
#include "keys.h"
#include "level_folder.h"
#include "message.h"
#include "screen.h"
#include "start_screen.h"
#include "text_page.h"
#include "user_state.h"

// Lets the user walk the file system and pick a folder with game data, all in one global state of
// folder, rows, highlight, scroll and typed path. Entering a folder rebuilds the rows; what a row
// holds is found out only when it is first drawn or chosen, and then kept with the row. Keys and
// clicks change the state and raise mode_redraw for the folders mode; drawing does nothing until
// that flag is up and lowers it at the end. Opening switches SDL's character translation on and
// closing puts the earlier setting back, so the two belong in pairs.
folder_browser_struct folder_browser;

// The folder the browser showed last in this run.
static std::string last_folder;

// The list's horizontal extent in pixels, shared by the drawing and the click test: changing it in
// one place only would make clicks miss the rows that are seen.
static const int left = 24;
static const int width = 592;
static const int wheel_rows = 3;

// Opens path as a folder and nothing else: O_DIRECTORY refuses a device, a
// FIFO or a file before anything of it is opened, and O_NONBLOCK keeps even
// that refusal from waiting. Null with errno set when it is none.
static DIR *open_folder(const std::string &path) {
    int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    // From here the stream owns the descriptor, and closedir closes both. Only when fdopendir
    // fails must the descriptor be closed by hand, with errno kept across close, which may change
    // it, because callers turn errno into their message.
    DIR *listing = fdopendir(descriptor);
    if (listing == nullptr) {
        int error = errno;
        close(descriptor);
        errno = error;
    }
    return listing;
}

// Whether the entry of listing is a folder: its kind when the listing gives
// one, else (a link, an unknown kind) what the file system says of where it
// leads, counted in *asked.
static bool is_folder(DIR *listing, const struct dirent *entry, int *asked) {
    // Most file systems give the kind with the entry, which costs no further call. A file, device
    // or FIFO is refused on that alone; only links and unknown kinds go on to fstatat and count
    // against the caller's limit.
    if (entry->d_type == DT_DIR) {
        return true;
    }
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) {
        return false;
    }
    (*asked)++;
    struct stat status;
    // fstatat looks at the inode only: nothing is opened.
    return fstatat(dirfd(listing), entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

// Decides whether a folder holds game data by counting the level files in its LEVELS folder,
// reading at most folder_browser_levels_read_max entries so that a huge folder cannot stall the
// browser. When it holds none, lacks says why in words that open_or_say and go_to_typed put into
// their lines.
folder_browser_data_struct folder_browser_data(const std::string &path) {
    folder_browser_data_struct data;
    data.game_data = false;
    data.levels = 0;
    data.first_level = -1;
    DIR *listing = open_folder(path + (path == "/" ? "" : "/") + "LEVELS");
    if (listing == nullptr) {
        data.lacks = errno == ENOENT || errno == ENOTDIR
                         ? "no LEVELS/ folder"
                         : std::string("LEVELS/ cannot be read (") + strerror(errno) + ")";
        return data;
    }
    int read = 0;
    while (read < folder_browser_levels_read_max) {
        const struct dirent *entry = readdir(listing);
        if (entry == nullptr) {
            break;
        }
        read++;
        int n = level_folder_entry_number(listing, entry);
        if (n >= 0) {
            data.levels++;
            // readdir gives entries in no particular order, so the lowest number is kept as they
            // come: 7, 3, 12 gives 7, then 3, then 3. The -1 from the start means none was found
            // yet and must not take part in the minimum.
            data.first_level = data.first_level < 0 ? n : std::min(data.first_level, n);
        }
    }
    closedir(listing);
    data.game_data = data.levels > 0;
    if (!data.game_data) {
        data.lacks = read == folder_browser_levels_read_max
                         ? "no level file among the first " +
                               std::to_string(folder_browser_levels_read_max) +
                               " entries of LEVELS/"
                         : "no level file (LEVELS/LEVEL000.DAT and so on) in LEVELS/";
    }
    return data;
}

// Names beginning with a dot after the others, each part by its bytes.
static bool listed_before(const std::string &a, const std::string &b) {
    bool a_hidden = !a.empty() && a[0] == '.';
    bool b_hidden = !b.empty() && b[0] == '.';
    // When just one of the two is hidden, a comes first exactly when b is the hidden one: "zoo"
    // before ".cache". Otherwise plain comparison decides, which keeps this a strict order, as
    // std::sort requires.
    if (a_hidden != b_hidden) {
        return b_hidden;
    }
    return a < b;
}

// The subfolders of path that begin with prefix, within the bounds.
static int list_starting(const std::string &path, const std::string &prefix,
                         std::vector<std::string> *names, bool *cut, std::string *reason) {
    names->clear();
    *cut = false;
    DIR *listing = open_folder(path);
    if (listing == nullptr) {
        *reason = strerror(errno);
        return -1;
    }
    int read = 0;
    int asked = 0;
    while (true) {
        // Three limits end the reading: entries read, file system questions asked, and names kept.
        // They are tested before the next entry is read, so cut means that there may be more, not
        // that there surely is.
        if (read == folder_browser_read_max || asked == folder_browser_ask_max ||
            static_cast<int>(names->size()) == folder_browser_kept_max) {
            *cut = true;
            break;
        }
        errno = 0;
        const struct dirent *entry = readdir(listing);
        if (entry == nullptr) {
            break;
        }
        read++;
        const char *name = entry->d_name;
        // The prefix is tested before is_folder, so names that don't match use up neither the
        // questions nor the kept places. That is how a typed beginning can reach folders that a
        // full listing left out.
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0 ||
            strncmp(name, prefix.c_str(), prefix.size()) != 0) {
            continue;
        }
        if (is_folder(listing, entry, &asked)) {
            names->push_back(name);
        }
    }
    closedir(listing);
    // Sorting comes after the limits, so a cut list holds the matching folders met first in
    // reading order, not the first ones by name.
    std::sort(names->begin(), names->end(), listed_before);
    return 0;
}

int folder_browser_list(const std::string &path, std::vector<std::string> *names, bool *cut,
                        std::string *reason) {
    return list_starting(path, "", names, cut, reason);
}

// Makes one absolute path of what was typed: from the root, from the home folder, or else from the
// folder shown. It works on the text alone and asks nothing of the file system, so ".." drops the
// part before it even where that part is a link. The empty result means that no home folder is
// known.
std::string folder_browser_resolve(const std::string &shown, const std::string &typed) {
    std::string whole;
    if (!typed.empty() && typed[0] == '/') {
        whole = typed;
    } else if (typed == "~" || typed.compare(0, 2, "~/") == 0) {
        std::string home;
        if (!user_state_home(&home)) {
            return "";
        }
        whole = home + "/" + typed.substr(1);
    } else {
        whole = shown + "/" + typed;
    }
    std::vector<std::string> parts;
    size_t at = 0;
    // With "/home/data" shown, typing "../x" gives "/home/data/../x": home and data are pushed,
    // ".." removes data, x is pushed, and the result is "/home/x". Empty parts are dropped, so the
    // doubled slashes that the joins above can produce do no harm, and ".." at the root stays at
    // the root.
    while (at <= whole.size()) {
        size_t end = whole.find('/', at);
        if (end == std::string::npos) {
            end = whole.size();
        }
        std::string part = whole.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string path;
    for (const std::string &part : parts) {
        path += "/" + part;
    }
    return path.empty() ? "/" : path;
}

std::string folder_browser_parent(const std::string &path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// Completes the last part of typed and leaves the part up to its last slash as it was typed, so
// "~/" or "../" is not replaced by a full path. One match is completed with a slash, ready for the
// next part; several give their common beginning. With no match typed comes back unchanged and
// *matches is 0.
std::string folder_browser_complete(const std::string &shown, const std::string &typed,
                                    int *matches, std::vector<std::string> *names) {
    *matches = 0;
    names->clear();
    size_t slash = typed.find_last_of('/');
    std::string head = slash == std::string::npos ? "" : typed.substr(0, slash + 1);
    std::string last = slash == std::string::npos ? typed : typed.substr(slash + 1);
    // A lone "~" has no slash and would otherwise be looked up as the beginning of a name in the
    // folder shown.
    if (typed == "~") {
        return "~/";
    }
    std::string folder = head.empty() ? shown : folder_browser_resolve(shown, head);
    if (folder.empty()) {
        return typed;
    }
    std::vector<std::string> found;
    bool cut = false;
    std::string reason;
    if (list_starting(folder, last, &found, &cut, &reason) != 0 || found.empty()) {
        return typed;
    }
    *matches = static_cast<int>(found.size());
    for (size_t i = 0; i < found.size() && i < 5; i++) {
        names->push_back(found[i]);
    }
    if (found.size() == 1) {
        return head + found[0] + "/";
    }
    // Starts from the first name and shortens it against each one: "levels_a" and "levels_b" leave
    // "levels_". Each match begins with the typed part, so the result is never shorter than that.
    std::string common = found[0];
    for (const std::string &name : found) {
        size_t k = 0;
        while (k < common.size() && k < name.size() && common[k] == name[k]) {
            k++;
        }
        common.resize(k);
    }
    return head + common;
}

// Row 0 stands for the folder itself, so row n is entries[n - 1] and there is at least one row
// even in an empty folder.
static int row_count(void) {
    return static_cast<int>(folder_browser.entries.size()) + 1;
}

static std::string row_path(int row) {
    if (row <= 0) {
        return folder_browser.folder;
    }
    const std::string &name = folder_browser.entries[static_cast<size_t>(row - 1)].name;
    return folder_browser.folder == "/" ? "/" + name : folder_browser.folder + "/" + name;
}

// The browser's line: shown at its foot and, unless it only clears the
// foot, printed (so that the messages page has it too).
static void say(const std::string &line) {
    folder_browser.line = line;
    if (!line.empty()) {
        message_print("%s", line.c_str());
    }
    mode_redraw[editor_mode_folders] = true;
}

// Brings the highlight into the existing rows first, then scrolls just far enough to show it, so
// callers may pass any row number, such as -1 or one far past the end. The last step keeps top
// from leaving blank rows below the list's end when there are enough rows to fill it.
static void keep_in_sight(void) {
    folder_browser_struct *b = &folder_browser;
    b->highlighted = std::max(0, std::min(b->highlighted, row_count() - 1));
    if (b->highlighted < b->top) {
        b->top = b->highlighted;
    } else if (b->highlighted >= b->top + folder_browser_rows) {
        b->top = b->highlighted - folder_browser_rows + 1;
    }
    b->top = std::max(0, std::min(b->top, std::max(0, row_count() - folder_browser_rows)));
}

int folder_browser_enter(const std::string &path, const std::string &name) {
    std::vector<std::string> names;
    bool cut = false;
    std::string reason;
    // The listing goes into a local vector first: when the folder cannot be read, the one shown
    // before stays whole, with its rows and highlight, and only the line changes.
    if (folder_browser_list(path, &names, &cut, &reason) != 0) {
        say(path + ": " + reason);
        return -1;
    }
    folder_browser_struct *b = &folder_browser;
    b->folder = path;
    last_folder = path;
    b->folder_data = folder_browser_data(path);
    b->entries.clear();
    for (const std::string &each : names) {
        folder_browser_entry_struct entry;
        entry.name = each;
        // Looking into LEVELS for each subfolder now would make entering a large folder slow;
        // row_data does it row by row when needed.
        entry.known = false;
        b->entries.push_back(entry);
    }
    b->cut = cut;
    b->highlighted = 0;
    b->top = 0;
    // Highlights the subfolder called name, which is how going to the parent leaves the highlight
    // on the folder just left. The + 1 skips row 0; without a match row 0 stays highlighted.
    for (size_t i = 0; i < b->entries.size(); i++) {
        if (b->entries[i].name == name) {
            b->highlighted = static_cast<int>(i) + 1;
        }
    }
    keep_in_sight();
    say(cut ? "only the first " + std::to_string(names.size()) +
                  " folders are listed (type a name to reach the others)"
            : "");
    return 0;
}

void folder_browser_open(void) {
    folder_browser.typed.clear();
    folder_browser.line.clear();
    // In SDL 1.2 the argument -1 only asks for the present setting. It is remembered for
    // folder_browser_close, then translation is switched on so that key events carry the character
    // typed.
    folder_browser.unicode_before = SDL_EnableUNICODE(-1);
    SDL_EnableUNICODE(1);
    // Where it was last in this run, else the working directory, else "/".
    std::vector<char> cwd(PATH_MAX + 1);
    std::string here = getcwd(cwd.data(), cwd.size()) != nullptr ? cwd.data() : "/";
    std::string message;
    if (!last_folder.empty() && folder_browser_enter(last_folder, "") == 0) {
        return;
    }
    // The failed attempt left its reason in line, and entering another folder will overwrite it.
    // It is kept here and put back below, so that the user learns why the last folder is not the
    // one shown.
    message = folder_browser.line;
    if (folder_browser_enter(here, "") != 0 && folder_browser_enter("/", "") != 0) {
        folder_browser.folder = "/";
        folder_browser.entries.clear();
        folder_browser.highlighted = 0;
        folder_browser.top = 0;
    }
    if (!message.empty()) {
        folder_browser.line = message;
    }
    mode_redraw[editor_mode_folders] = true;
}

void folder_browser_close(void) {
    folder_browser.entries.clear();
    SDL_EnableUNICODE(folder_browser.unicode_before);
}

bool folder_browser_scrolls(void) {
    return false;
}

// The game data of row, found out now when it was not yet.
static const folder_browser_data_struct &row_data(int row) {
    if (row <= 0) {
        return folder_browser.folder_data;
    }
    folder_browser_entry_struct &entry = folder_browser.entries[static_cast<size_t>(row - 1)];
    if (!entry.known) {
        entry.data = folder_browser_data(row_path(row));
        entry.known = true;
    }
    return entry.data;
}

// Opens path as --data would when it holds game data (answering
// mode_leave: back on the start screen, which has chosen); else says what
// it lacks (mode_stay).
static int open_or_say(const std::string &path, const folder_browser_data_struct &data) {
    if (!data.game_data) {
        say(path + " holds no game data: " + data.lacks);
        return mode_stay;
    }
    int n = start_screen_level_in(path, data.first_level);
    if (start_screen_open_chosen(path, n, data.levels > 1)) {
        return mode_leave;
    }
    // The start screen printed it already.
    folder_browser.line = start_screen.line;
    mode_redraw[editor_mode_folders] = true;
    return mode_stay;
}

// Return on row: open it when it holds game data, else go into it.
static int choose(int row) {
    // A copy, because row_data returns a reference into the browser's own state, which entering a
    // folder or closing the browser changes.
    const folder_browser_data_struct data = row_data(row);
    // Row 0 is the folder already shown, so going into it would lead nowhere: without game data
    // the user is told what it lacks instead.
    if (row == 0 || data.game_data) {
        return open_or_say(row_path(row), data);
    }
    folder_browser_enter(row_path(row), "");
    return mode_stay;
}

static int go_to_typed(void) {
    std::string path = folder_browser_resolve(folder_browser.folder, folder_browser.typed);
    if (path.empty()) {
        say("no home folder is known (set HOME)");
        return mode_stay;
    }
    struct stat status;
    // stat looks at the inode only: a device or a FIFO is not opened.
    if (stat(path.c_str(), &status) != 0) {
        say(path + ": " + strerror(errno));
        return mode_stay;
    }
    if (!S_ISDIR(status.st_mode)) {
        say(path + " is not a folder");
        return mode_stay;
    }
    folder_browser_data_struct data = folder_browser_data(path);
    if (data.game_data) {
        return open_or_say(path, data);
    }
    // The typed text is dropped only once the folder was entered, so a path that failed can still
    // be corrected. The line said afterwards replaces the one from folder_browser_enter.
    if (folder_browser_enter(path, "") == 0) {
        folder_browser.typed.clear();
        say(path + " holds no game data (" + data.lacks + "): its folders are listed");
    }
    return mode_stay;
}

static void complete(void) {
    int matches = 0;
    std::vector<std::string> names;
    const std::string typed = folder_browser.typed;
    folder_browser.typed = folder_browser_complete(folder_browser.folder, typed, &matches, &names);
    // No match is reported only when the text stayed the same too: "~" becomes "~/" with no
    // matches counted, and that is a success.
    if (matches == 0 && folder_browser.typed == typed) {
        say("no folder begins with " + (typed.empty() ? std::string("that") : typed));
    } else if (matches > 1) {
        std::string list;
        for (const std::string &name : names) {
            list += (list.empty() ? "" : ", ") + name;
        }
        // names holds at most five of the matches while the count covers them all: with 7 matches
        // the line gives five names and then ", ...".
        say(std::to_string(matches) + " folders: " + list + (matches > 5 ? ", ..." : ""));
    } else {
        say("");
    }
}

// The character the key types into a path, or 0.
static char typed_character(const SDL_KeyboardEvent *ev) {
    Uint16 unicode = ev->keysym.unicode;
    if (unicode >= ' ' && unicode < 0x7f) {
        return static_cast<char>(unicode);
    }
    // A character did come with the key, but not a printable ASCII one, such as Ctrl with a
    // letter. The key symbol must not be used then, or the plain letter would be typed.
    if (unicode != 0) {
        return 0;
    }
    // Without the characters (events made by a program): the key's own.
    SDLKey sym = ev->keysym.sym;
    bool shift = (ev->keysym.mod & (KMOD_LSHIFT | KMOD_RSHIFT)) != 0;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        // SDL 1.2 numbers its letter and digit keys by their ASCII codes, so the distance from
        // SDLK_a is the letter's place: Shift with SDLK_c gives 'A' + 2, which is 'C'.
        return static_cast<char>((shift ? 'A' : 'a') + (sym - SDLK_a));
    }
    if (sym >= SDLK_0 && sym <= SDLK_9 && !shift) {
        return static_cast<char>(sym);
    }
    switch (sym) {
    case SDLK_SLASH:
    case SDLK_PERIOD:
    case SDLK_SPACE:
    case SDLK_COMMA:
        return static_cast<char>(sym);
    case SDLK_MINUS:
        return shift ? '_' : '-';
    case SDLK_BACKQUOTE:
        return shift ? '~' : '`';
    default:
        return 0;
    }
}

static void move_to(int row) {
    folder_browser.highlighted = row;
    keep_in_sight();
    mode_redraw[editor_mode_folders] = true;
}

// Looks the key up as a command first and types it only when it is none. Several commands depend
// on whether a path is being typed: choose goes to the typed path or else the highlighted row,
// parent erases a character or else goes up, close clears the text or else leaves.
static int key_down(const SDL_KeyboardEvent *ev) {
    folder_browser_struct *b = &folder_browser;
    const int command = keys_lookup(editor_mode_folders, ev->keysym.sym, ev->keysym.mod);
    mode_redraw[editor_mode_folders] = true;
    switch (command) {
    case keys_command_folders_up:
        move_to(b->highlighted - 1);
        return mode_stay;
    case keys_command_folders_down:
        move_to(b->highlighted + 1);
        return mode_stay;
    case keys_command_folders_page_up:
        move_to(b->highlighted - (folder_browser_rows - 1));
        return mode_stay;
    case keys_command_folders_page_down:
        move_to(b->highlighted + (folder_browser_rows - 1));
        return mode_stay;
    case keys_command_folders_choose:
        return b->typed.empty() ? choose(b->highlighted) : go_to_typed();
    case keys_command_folders_into:
        if (b->highlighted > 0) {
            folder_browser_enter(row_path(b->highlighted), "");
        }
        return mode_stay;
    case keys_command_folders_parent:
        if (!b->typed.empty()) {
            b->typed.erase(b->typed.size() - 1);
            return mode_stay;
        }
        if (b->folder != "/") {
            size_t slash = b->folder.find_last_of('/');
            // Both arguments are new strings made before the call, so folder_browser_enter may
            // overwrite b->folder while using them. From "/a/b" it enters "/a" and highlights "b".
            folder_browser_enter(folder_browser_parent(b->folder), b->folder.substr(slash + 1));
        }
        return mode_stay;
    case keys_command_folders_complete:
        complete();
        return mode_stay;
    case keys_command_folders_help:
        return editor_mode_help;
    case keys_command_folders_close:
        if (b->typed.empty()) {
            return mode_leave;
        }
        b->typed.clear();
        b->line.clear();
        return mode_stay;
    default:
        // A key that is no command types.
        if (command != keys_command_none) {
            return keys_unhandled(command);
        }
        break;
    }
    char c = typed_character(ev);
    if (c != 0 && b->typed.size() < PATH_MAX) {
        b->typed += c;
    }
    return mode_stay;
}

int folder_browser_event(const SDL_Event *ev) {
    if (ev->type == SDL_KEYDOWN) {
        return key_down(&ev->key);
    }
    if (ev->type != SDL_MOUSEBUTTONDOWN) {
        return mode_stay;
    }
    folder_browser_struct *b = &folder_browser;
    if (ev->button.button == SDL_BUTTON_WHEELUP || ev->button.button == SDL_BUTTON_WHEELDOWN) {
        int step = ev->button.button == SDL_BUTTON_WHEELUP ? -wheel_rows : wheel_rows;
        // The wheel moves the view alone, within the same limits as keep_in_sight, so the
        // highlight may go out of sight; the next key that moves it scrolls back to it.
        b->top =
            std::max(0, std::min(b->top + step, std::max(0, row_count() - folder_browser_rows)));
        mode_redraw[editor_mode_folders] = true;
        return mode_stay;
    }
    if (ev->button.button != SDL_BUTTON_LEFT) {
        return mode_stay;
    }
    int x = ev->button.x;
    int y = ev->button.y;
    // Clicks above the list are turned away before the division below, which would round a small
    // negative offset towards zero and so hit the first row.
    if (x < left || x >= left + width || y < folder_browser_list_y) {
        return mode_stay;
    }
    int row = b->top + (y - folder_browser_list_y) / folder_browser_row_height;
    if (row >= row_count() || row >= b->top + folder_browser_rows) {
        return mode_stay;
    }
    mode_redraw[editor_mode_folders] = true;
    // The first click on a row highlights it and a further one chooses it, with no time limit
    // between them. After entering a folder, row 0 is usually highlighted already, so one click
    // there chooses it.
    if (row == b->highlighted) {
        return choose(row);
    }
    b->highlighted = row;
    return mode_stay;
}

// text cut to at most width pixels, its start given up for "...".
static std::string fitted(const std::string &text, int pixels) {
    // The font has one width for its characters, so pixels turn into a count by division. With
    // room for 10, "/home/data/game" becomes "...ta/game": the end is kept, where the typing goes
    // on. The room must be at least three characters, since characters - 3 is unsigned.
    size_t characters = static_cast<size_t>(pixels / builtin_font_advance);
    if (text.size() <= characters) {
        return text;
    }
    return "..." + text.substr(text.size() - (characters - 3));
}

// A name as the font can show it: control characters as blanks.
static std::string shown_name(std::string name) {
    for (char &c : name) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and the
        // letters of UTF-8 names would be blanked as control characters.
        if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') {
            c = ' ';
        }
    }
    return name;
}

void folder_browser_draw(const frame_state_struct *frame, damage_struct *damage) {
    (void)frame;
    SDL_Surface *dest = display_surface;
    if (dest == nullptr || !mode_redraw[editor_mode_folders]) {
        return;
    }
    folder_browser_struct *b = &folder_browser;
    text_page_fill(dest, 0, 0, dest->w, dest->h, text_page_background);
    builtin_font_blit(dest, left, 8, text_page_accent,
                      "quorvedit: open a data folder (game data: LEVELS/ with level files)");
    builtin_font_blit(dest, left, 24, text_page_dim, "Folder:");
    builtin_font_blit(dest, left + 60, 24, text_page_text,
                      fitted(shown_name(b->folder), width - 60).c_str());
    text_page_fill(dest, left, 38, width, 16, text_page_bar);
    builtin_font_blit(dest, left + 4, 42, text_page_dim, "Path:");
    builtin_font_blit(dest, left + 60, 42, text_page_text,
                      fitted(shown_name(b->typed) + "_", width - 64).c_str());
    int last = std::min(row_count(), b->top + folder_browser_rows);
    for (int row = b->top; row < last; row++) {
        int y = folder_browser_list_y + (row - b->top) * folder_browser_row_height;
        if (row == b->highlighted) {
            text_page_fill(dest, left, y, width, folder_browser_row_height, text_page_bar);
        }
        // Only the rows in sight are asked for, so scrolling looks into new folders as they
        // appear, and later redraws use what was found.
        const folder_browser_data_struct &data = row_data(row);
        std::string name = row == 0
                               ? "(this folder)"
                               : shown_name(b->entries[static_cast<size_t>(row - 1)].name) + "/";
        builtin_font_blit(dest, left + 8, y + 3, text_page_text, fitted(name, 380).c_str());
        if (data.game_data) {
            std::string mark = "game data, " + std::to_string(data.levels) +
                               (data.levels == 1 ? " level" : " levels");
            builtin_font_blit(dest, left + 400, y + 3, text_page_mark, mark.c_str());
        }
    }
    const int foot = folder_browser_list_y + folder_browser_rows * folder_browser_row_height + 8;
    for (int line = 0; line < 2; line++) {
        builtin_font_blit(dest, left, foot + 14 * line, text_page_text,
                          fitted(keys_foot_line(editor_mode_folders, line), width).c_str());
    }
    builtin_font_blit(dest, left, foot + 34, text_page_accent,
                      fitted(shown_name(b->line), width).c_str());
    // Lowered only after the whole picture is drawn; the damage then covers the whole surface,
    // because the fill at the start repainted all of it.
    mode_redraw[editor_mode_folders] = false;
    damage_whole(damage);
}
