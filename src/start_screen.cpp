// The start screen: the list of data folders opened before, its keys, the
// sample data it writes, and its drawing with the built-in font.
#include "start_screen.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "builtin_font.h"
#include "keys.h"
#include "level_folder.h"
#include "message.h"
#include "messages_page.h"
#include "options.h"
#include "platform.h"
#include "quorvedit_version.h"
#include "recovery.h"
#include "sample.h"
#include "screen.h"
#include "user_state.h"

// Runs the start screen around one shared state. start_screen_open fills the entries and sets the
// action to waiting; keys and clicks then move the highlight or end in open_folder, which sets
// action, level and recover only after the folder became the working directory.
// start_screen_take_choice copies the level and the recover flag into the options, and
// start_screen_next_mode reads list_levels. Drawing is done only while
// mode_redraw[editor_mode_start] is set, so code that changes what is shown has to see that it is.
start_screen_struct start_screen;

// The screen's geometry: the list's first row and the height of a row.
static const int list_x = 32;
static const int list_y = 100;
static const int row_height = 16;
static const int list_width = 576;

bool start_screen_sample_folder(std::string *folder) {
    std::string data;
    if (!user_state_data_directory(&data)) {
        return false;
    }
    *folder = data + "/sample";
    return true;
}

// The number of level files in folder/LEVELS, as level_folder_entry_number
// finds them (nothing in a stranger's folder is opened); -1 when it cannot
// be read.
static int count_levels(const std::string &folder) {
    // A LEVELS folder that cannot be opened gives -1, kept apart from 0 for one that opens but
    // holds no level files; the drawing words the two differently.
    DIR *listing = opendir((folder + "/LEVELS").c_str());
    if (listing == nullptr) {
        return -1;
    }
    int count = 0;
    while (const struct dirent *entry = readdir(listing)) {
        if (level_folder_entry_number(listing, entry) >= 0) {
            count++;
        }
    }
    closedir(listing);
    return count;
}

void start_screen_open(void) {
    // The state of an earlier visit has to go first: an action left at start_screen_open_level
    // would make start_screen_has_chosen answer true before any key was pressed.
    start_screen.entries.clear();
    start_screen.highlighted = 0;
    start_screen.action = start_screen_waiting;
    start_screen.level = 0;
    start_screen.recover = false;
    start_screen.list_levels = false;
    start_screen.line.clear();
    std::vector<recent_folder_struct> folders;
    recent_read(&folders);
    for (const recent_folder_struct &folder : folders) {
        start_screen_entry_struct entry;
        entry.folder = folder;
        entry.levels = count_levels(folder.path);
        recovery_waiting_levels(folder.path, &entry.recovery_levels);
        start_screen.entries.push_back(entry);
    }
    // Nothing to give back: a level's tribe replaces the entries.
    mode_redraw[editor_mode_start] = true;
    text_page_use_colours(nullptr);
}

void start_screen_close(void) {
    // Only the list goes. The action, level, recover and list_levels stay, so the choice can still
    // be read after the screen is closed.
    start_screen.entries.clear();
}

// The screen's line: printed (and so in the window title) and shown at its foot.
static void say(const std::string &line) {
    // The line goes through "%s" because it may contain a folder's path, where a percent sign
    // would otherwise be taken as a format.
    message_print("%s", line.c_str());
    start_screen.line = line;
    mode_redraw[editor_mode_start] = true;
}

int start_screen_level_of(const start_screen_entry_struct *entry) {
    return entry->folder.level;
}

// Makes folder the working directory and asks for level n of it (from its
// recovery copy). A folder that cannot be entered is said so and stays.
static void open_folder(const std::string &folder, int n, bool recover) {
    // Cleared before the attempt, so that a failed one leaves no request for the level list.
    // Callers that want the list therefore set it after this returns.
    start_screen.list_levels = false;
    // On failure the action is not touched, so a waiting screen goes on waiting and the user can
    // pick another folder.
    if (chdir(folder.c_str()) != 0) {
        say(folder + ": " + strerror(errno));
        return;
    }
    start_screen.action = start_screen_open_level;
    start_screen.level = n;
    start_screen.recover = recover;
}

bool start_screen_open_chosen(const std::string &folder, int n, bool list_levels) {
    open_folder(folder, n, false);
    start_screen.list_levels = start_screen.action == start_screen_open_level && list_levels;
    return start_screen.action == start_screen_open_level;
}

int start_screen_level_in(const std::string &folder, int first_level) {
    for (const start_screen_entry_struct &entry : start_screen.entries) {
        // Paths are compared as text, so the same folder spelled another way counts as not listed
        // and gets first_level.
        if (entry.folder.path == folder) {
            return start_screen_level_of(&entry);
        }
    }
    return first_level;
}

static const start_screen_entry_struct *highlighted_entry(void) {
    // With an empty list highlighted is 0, which names no entry, so callers get null and must test
    // for it.
    if (start_screen.entries.empty()) {
        return nullptr;
    }
    return &start_screen.entries[static_cast<size_t>(start_screen.highlighted)];
}

static void open_highlighted(void) {
    const start_screen_entry_struct *entry = highlighted_entry();
    if (entry == nullptr) {
        say("no folder to open: S writes the sample data and opens it");
        return;
    }
    open_folder(entry->folder.path, start_screen_level_of(entry), false);
    // Three levels bring up the list; a single level opens directly, and so does a folder whose
    // count is -1.
    start_screen.list_levels = start_screen.action == start_screen_open_level && entry->levels > 1;
}

int start_screen_next_mode(void) {
    return start_screen.list_levels ? editor_mode_levels : editor_mode_level;
}

// R: the waiting copy of the level opened last, else the first that waits.
static void recover_highlighted(void) {
    const start_screen_entry_struct *entry = highlighted_entry();
    if (entry == nullptr || entry->recovery_levels.empty()) {
        say("no recovery copy waits for this folder");
        return;
    }
    const std::vector<int> &waiting = entry->recovery_levels;
    // With copies waiting for levels 2 and 5, a folder last opened at level 5 recovers 5, and one
    // last opened at level 7 recovers 2. The empty case has returned above, so waiting[0] exists.
    int n = std::find(waiting.begin(), waiting.end(), entry->folder.level) != waiting.end()
                ? entry->folder.level
                : waiting[0];
    open_folder(entry->folder.path, n, true);
}

// S: the sample data into its folder, unless that holds files already (a
// sample written before, edited perhaps), then its level 0.
static void open_sample(void) {
    std::string folder;
    if (!start_screen_sample_folder(&folder)) {
        say("no home folder is known for the sample data (set HOME or XDG_DATA_HOME)");
        return;
    }
    if (user_state_make_directories(folder) != 0) {
        // Set without say, so nothing more is printed here. The redraw that shows it was already
        // asked for by start_screen_event when the key came in.
        start_screen.line = "the sample's folder cannot be made: " + messages_page_see();
        return;
    }
    // Tested before sample_write, so that files already there are not written over; both ways then
    // go on to open the folder.
    if (sample_holds_files(folder.c_str())) {
        say(folder + " already holds files: they are opened as they are");
    } else if (sample_write(folder.c_str()) != 0) {
        start_screen.line = "the sample data could not be written: " + messages_page_see();
        return;
    } else {
        say("the sample data is written in " + folder);
    }
    open_folder(folder, 0, false);
}

static int key_down(const SDL_KeyboardEvent *ev) {
    int count = static_cast<int>(start_screen.entries.size());
    const int command = keys_lookup(editor_mode_start, ev->keysym.sym, ev->keysym.mod);
    switch (command) {
    case keys_command_start_up:
        if (start_screen.highlighted > 0) {
            start_screen.highlighted--;
        }
        break;
    case keys_command_start_down:
        // Also false for an empty list (0 + 1 < 0), so the highlight stays at 0.
        if (start_screen.highlighted + 1 < count) {
            start_screen.highlighted++;
        }
        break;
    case keys_command_start_open:
        open_highlighted();
        break;
    case keys_command_start_recover:
        recover_highlighted();
        break;
    case keys_command_start_sample:
        open_sample();
        break;
    case keys_command_start_browse:
        return editor_mode_folders;
    case keys_command_start_help:
        return editor_mode_help;
    case keys_command_start_quit:
        editor.quit = true;
        // The action stays at waiting, so start_screen_take_choice returns false after a quit from
        // here; start_up_choosing looks at editor.quit for this reason.
        break;
    default:
        return keys_unhandled(command);
    }
    return mode_stay;
}

// The row under the picture point (x, y), or -1.
static int row_at(int x, int y) {
    // Points above the list must be turned away before the division: it truncates toward zero, so
    // y = 95 would give (95 - 100) / 16 = 0 and hit the first row.
    if (x < list_x || x >= list_x + list_width || y < list_y) {
        return -1;
    }
    // y = 133 gives 33 / 16, row 2. A point below the last entry gives a row past the list and so
    // -1.
    int row = (y - list_y) / row_height;
    return row < static_cast<int>(start_screen.entries.size()) ? row : -1;
}

int start_screen_event(const SDL_Event *ev) {
    // Asked for on every key or button press, whether or not it changes anything; moving the
    // highlight relies on this, as it sets no flag itself.
    if (ev->type == SDL_KEYDOWN || ev->type == SDL_MOUSEBUTTONDOWN) {
        mode_redraw[editor_mode_start] = true;
    }
    switch (ev->type) {
    case SDL_KEYDOWN:
        return key_down(&ev->key);
    case SDL_MOUSEBUTTONDOWN: {
        if (ev->button.button != SDL_BUTTON_LEFT) {
            break;
        }
        int row = row_at(ev->button.x, ev->button.y);
        if (row < 0) {
            break;
        }
        // The highlight counts wherever it came from: a row reached with the keys, or the first
        // row after opening, opens at one click.
        if (row == start_screen.highlighted) {
            open_highlighted();
        } else {
            start_screen.highlighted = row;
        }
        break;
    }
    default:
        break;
    }
    return mode_stay;
}

// text cut to at most width pixels, its start given up for "..." (a path's
// end tells folders apart best).
static std::string fitted(const std::string &text, int width) {
    // With room for 10 characters, a text of 14 keeps its last 7 behind the dots. The room must be
    // at least 3 characters, as the subtraction below is unsigned; the widths passed here are 384
    // pixels or more.
    size_t characters = static_cast<size_t>(width / builtin_font_advance);
    if (text.size() <= characters) {
        return text;
    }
    return "..." + text.substr(text.size() - (characters - 3));
}

void start_screen_draw(const frame_state_struct *frame, damage_struct *damage) {
    (void)frame;
    SDL_Surface *dest = display_surface;
    if (dest == nullptr || !mode_redraw[editor_mode_start]) {
        return;
    }
    // Cleared only once there is a surface to draw on, so a request made without one is kept for a
    // later frame.
    mode_redraw[editor_mode_start] = false;
    damage_whole(damage);
    // The whole surface is filled first, which wipes the old rows and texts; everything after is
    // drawn on top.
    text_page_fill(dest, 0, 0, dest->w, dest->h, start_screen_background);
    builtin_font_blit_scaled(dest, list_x, 24, start_screen_accent, 3, "quorvedit");
    std::string version = std::string("version ") + QUORVEDIT_VERSION + ", level editor";
    // Starts right of the name: nine letters at three times the font's advance, then a gap of 12
    // pixels.
    builtin_font_blit(dest, list_x + 9 * builtin_font_advance * 3 + 12, 40, start_screen_dim,
                      version.c_str());
    builtin_font_blit(dest, list_x, list_y - 20, start_screen_dim,
                      "Data folders opened before, most recent first:");
    if (start_screen.entries.empty()) {
        const std::string none =
            "None yet. " + keys_shown(keys_command_start_sample) +
            " writes the sample data and opens it; " +
            platform_text(keys_shown(keys_command_start_browse) + " opens a folder of your own.",
                          "Open folder, above, loads one of your own.");
        builtin_font_blit(dest, list_x + 8, list_y + 4, start_screen_text,
                          fitted(none, list_width - 8).c_str());
    }
    for (size_t i = 0; i < start_screen.entries.size(); i++) {
        const start_screen_entry_struct &entry = start_screen.entries[i];
        // The same geometry as row_at, and the two must change together: row 2 covers y 132 to 147
        // in both.
        int y = list_y + static_cast<int>(i) * row_height;
        // The bar goes down before the row's texts, which it would otherwise cover.
        if (static_cast<int>(i) == start_screen.highlighted) {
            text_page_fill(dest, list_x, y, list_width, row_height, start_screen_bar);
        }
        int text_y = y + 4;
        builtin_font_blit(dest, list_x + 8, text_y, start_screen_text,
                          fitted(entry.folder.path, 384).c_str());
        std::string levels = entry.levels < 0    ? "cannot be read"
                             : entry.levels == 1 ? "1 level"
                                                 : std::to_string(entry.levels) + " levels";
        // The path is cut to 384 pixels from x = 40 and so ends by 424, clear of the count at 432;
        // the recovery mark follows at 522.
        builtin_font_blit(dest, list_x + 400, text_y, start_screen_dim, levels.c_str());
        if (!entry.recovery_levels.empty()) {
            builtin_font_blit(dest, list_x + 490, text_y, start_screen_mark, "recovery copy");
        }
    }
    // The three key lines stand at y 410, 424 and 438, and the screen's latest line at 458.
    const int foot = 410;
    // The last line, dimmer, is the ways elsewhere.
    for (int line = 0; line < 3; line++) {
        builtin_font_blit(dest, list_x, foot + 14 * line,
                          line < 2 ? start_screen_text : start_screen_dim,
                          fitted(keys_foot_line(editor_mode_start, line), list_width).c_str());
    }
    builtin_font_blit(dest, list_x, foot + 48, start_screen_accent,
                      fitted(start_screen.line, list_width).c_str());
}

bool start_screen_has_chosen(void) {
    return start_screen.action != start_screen_waiting;
}

bool start_screen_take_choice(options_struct *options) {
    options->level_number = start_screen.level;
    options->recover = start_screen.recover;
    return start_screen.action == start_screen_open_level;
}
