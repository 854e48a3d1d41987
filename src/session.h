// What keeps the user's work in a session: opening the level (or its
// recovery copy), saving, whether edits are unsaved, the window title, the
// recovery copy of unsaved edits, and the signals that end a run.
#pragma once

#include <SDL.h>

#include <ctime>
#include <string>

#include "editor.h"
#include "mode.h"
#include "options.h"

struct session_struct {
    // The number of the level being edited, which it is loaded and saved by,
    // and whether level_load succeeded (a level that did not load is never
    // saved).
    int level_number;
    bool level_loaded;
    // The style and tribe numbers loaded, -1 before the first load.
    int loaded_style;
    int loaded_tribe;
    // The history's state that the level's files hold; a state no history
    // reaches while they hold something else (a level opened from its
    // recovery copy).
    unsigned long saved_state;
    // The latest save of this run (title_save_none, _done, _failed) and the
    // time of the latest successful one.
    int last_save;
    time_t saved_time;
    // The recovery copy: its folder ("" when there is no state directory);
    // whether a copy of an earlier run, newer than the files, waits there;
    // whether the level was opened from it; whether this run's edits are in
    // it (this run wrote it or opened it), the history's state it holds, and
    // the clock when it was written.
    std::string recovery_folder;
    bool recovery_waiting;
    bool recovered;
    bool recovery_owned;
    unsigned long recovery_state;
    Uint32 recovery_ticks;
    // The window title last given to the display library.
    std::string title;
    // The level is new: no file of it exists until its first save.
    bool new_level;
    // The files of the level that did not load, for the title ("" for none).
    std::string missing;
    // Whether the style and the tribe loaded last, and the font, did not
    // load (their loaders said why on standard output), for the title.
    bool style_failed;
    bool tribe_failed;
    bool font_failed;
};

extern session_struct session;

// While edits are unsaved, the recovery copy is written again when the one
// written last (or the start) is this old and older than the edits.
const Uint32 recovery_interval_ms = 30000;

// Level 0, not loaded, nothing saved, no recovery folder, no title set.
void session_reset(void);

// Loads the level options names into level, session.level_number and
// session.level_loaded: its own files, or with --recover its recovery copy
// when one newer than the files exists. Tells of a newer copy that waits.
// With --follow-outside-links, every later load and save follows a level
// file's link wherever it leads.
void session_open_level(const options_struct *options);

// Opens level n in place of the current one, as start-up opens the level
// the command line names (its own files; a newer recovery copy is told of).
// The current level is left as quitting leaves it (session_end): unsaved
// edits go into its recovery copy. The history starts empty.
void session_switch_level(int n);

// Opens made (a header with empty lists, as level_folder_new makes it) as
// the new level n, leaving the current one as session_switch_level does:
// unsaved until its first save writes its three files.
void session_open_new_level(int n, const level_struct *made);

// The save command: writes the level with level_save and says so in one
// line naming the level file; a level that did not load is never written
// (a line says so). A successful save removes this run's recovery copy and
// makes the level the data folder's last one in the list of recent folders
// (src/recent), which the start screen opens.
void session_save(void);

// Whether the object lists differ from what the level's files hold: edits
// since the last save (or since loading) that were not undone.
bool session_unsaved(void);

// The window title for the editor's state, with message (when not null or
// "") after it; and setting it on the window, with the message the frame
// shows (src/message), when it changed.
std::string session_title(const char *message = nullptr);
void session_update_title(const frame_state_struct *frame);

// What did not load of the style, the tribe and the font ("style 7, tribe
// 2 and the font"), "" when all did.
std::string session_not_loaded_parts(void);

// After a load of part ("style", "tribe" or "font") that returned result:
// remembers whether it failed, for the title to say so and point to the
// messages page, where the loader's own lines give the reason.
void session_loaded_part(const char *part, int result);

// Where the recovery copy's 30 seconds start counting.
void session_start_clock(Uint32 ticks);

// Writes the recovery copy when edits are unsaved and the interval is up.
// An earlier run's copy that waits to be opened is moved aside, never
// replaced.
void session_keep_recovery_copy(const frame_state_struct *frame);

// How many ms after now, the frame's clock once the title and the recovery
// copy have been kept for it, the next of them changes by itself: the
// title's message goes, or the recovery copy of unsaved edits is due (0
// when it is due already); message_never when neither will.
Uint32 session_due(Uint32 now);

// Writes the unsaved edits into the recovery copy now, unless it holds them
// already. Returns 0, or -1 (after a line, or with no recovery folder known).
int session_keep_edits(void);

// On the way out: unsaved edits go into the recovery copy (a line names its
// folder), and a copy of this run whose edits were saved or undone goes away.
void session_end(void);

// From now on SIGINT, SIGTERM and SIGHUP end the run as Escape does;
// session_signalled tells whether one came.
void session_catch_signals(void);
bool session_signalled(void);
