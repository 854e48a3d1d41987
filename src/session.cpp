// What keeps the user's work in a session: opening, saving, the unsaved
// state and the window title, the recovery copy, and the signals that end a run.
#include "session.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "history.h"
#include "level.h"
#include "message.h"
#include "messages_page.h"
#include "mode.h"
#include "names.h"
#include "platform.h"
#include "recent.h"
#include "recovery.h"
#include "scale.h"
#include "screen.h"
#include "stop_signal.h"
#include "title.h"
#include "view_aids.h"
#include "zoom.h"

session_struct session;

void session_reset(void) {
    session.level_number = 0;
    session.level_loaded = false;
    session.loaded_style = -1;
    session.loaded_tribe = -1;
    session.saved_state = 0;
    session.last_save = title_save_none;
    session.saved_time = 0;
    session.recovery_folder.clear();
    session.recovery_waiting = false;
    session.recovered = false;
    session.recovery_owned = false;
    session.recovery_state = 0;
    session.recovery_ticks = 0;
    session.title.clear();
    session.new_level = false;
    session.missing.clear();
    session.style_failed = false;
    session.tribe_failed = false;
    session.font_failed = false;
}

std::string session_not_loaded_parts(void) {
    std::vector<std::string> parts;
    if (session.style_failed) {
        parts.push_back("style " + std::to_string(session.loaded_style));
    }
    if (session.tribe_failed) {
        parts.push_back("tribe " + std::to_string(session.loaded_tribe));
    }
    if (session.font_failed) {
        parts.push_back("the font");
    }
    std::string text;
    for (size_t i = 0; i < parts.size(); i++) {
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    }
    return text;
}

void session_loaded_part(const char *part, int result) {
    bool failed = result != 0;
    if (strcmp(part, "style") == 0) {
        session.style_failed = failed;
    } else if (strcmp(part, "tribe") == 0) {
        session.tribe_failed = failed;
    } else {
        session.font_failed = failed;
    }
}

void session_start_clock(Uint32 ticks) {
    session.recovery_ticks = ticks;
}

bool session_unsaved(void) {
    return history_open_changed(&history) || history_state(&history) != session.saved_state;
}

// Removes the recovery copy, and the data directory's folder of copies
// when no other is left in it. Returns 0 or -1 (reported).
static int remove_recovery_copy(void) {
    if (recovery_remove(session.recovery_folder) != 0) {
        return -1;
    }
    return recovery_remove_empty_parent(session.recovery_folder);
}

static void remember_folder(void);

void session_save(void) {
    char level_n[level_name_size];
    level_file_name(level_n, session.level_number);
    if (!session.level_loaded) {
        // Its header and lists are incomplete: writing them would replace
        // files (those of level 0's objects, say) that this level never read.
        message_print("%s did not load, nothing was written", level_n);
        return;
    }
    if (level_save(&level, session.level_number) != 0) {
        session.last_save = title_save_failed;
        // After the save's own lines, which say why: what they mean, for
        // the messages page, which a reader sees without the title.
        message_print("level %d was not saved (its edits stay unsaved)", session.level_number);
        return;
    }
    // Every file the save wrote, in the order it wrote them.
    char temp_n[level_name_size];
    char perm_n[level_name_size];
    level_objects_file_name(temp_n, 1, level.temp);
    level_objects_file_name(perm_n, 0, level.perm);
    message_print("%s, %s and %s saved", level_n, temp_n, perm_n);
    session.new_level = false;
    // The level saved last is the one the start screen opens in this folder
    // (a new level's first save makes it that).
    remember_folder();
    session.last_save = title_save_done;
    session.saved_time = time(nullptr);
    session.saved_state = history_state(&history);
    session.recovered = false;
    // The files hold this run's edits now; a copy of them is no longer needed.
    if (session.recovery_owned && remove_recovery_copy() == 0) {
        session.recovery_owned = false;
    }
}

void session_catch_signals(void) {
    stop_signal_catch();
}

std::string session_title(const char *message) {
    if (mode_is_open(editor_mode_start)) {
        std::string title = "quorvedit: start screen";
        if (message != nullptr && message[0] != '\0') {
            title += std::string(" - ") + message;
        }
        return title;
    }
    title_state_struct state;
    state.level_number = session.level_number;
    state.not_loaded = !session.level_loaded;
    state.unsaved = session_unsaved();
    state.last_save = session.last_save;
    struct tm local = {};
    localtime_r(&session.saved_time, &local);
    state.saved_hour = local.tm_hour;
    state.saved_minute = local.tm_min;
    state.saved_second = local.tm_sec;
    state.recovery_waiting = session.recovery_waiting;
    state.recovered = session.recovered;
    state.scale = scale_window.scale;
    state.zoom = zoom.factor;
    state.message = message;
    state.new_level = session.new_level;
    state.missing = session.missing.c_str();
    state.journal_left = level.seen.journal_left != 0;
    std::string parts = session_not_loaded_parts();
    state.not_loaded_parts = parts.c_str();
    std::string see = messages_page_see();
    state.see_messages = see.c_str();
    std::string aids = view_aids_names();
    state.aids = aids.c_str();
    // The selected object's name, when its style's names file has one.
    const level_object_struct *o = editor_selected_object();
    state.object_name =
        o == nullptr ? nullptr : names_get(&names, editor.selection.selected_type, o->id);
    char text[512];
    title_format(&state, text, sizeof text);
    return text;
}

// The display library sends a title to the window system, so only a changed one.
void session_update_title(const frame_state_struct *frame) {
    std::string title = session_title(message_current(frame->ticks).c_str());
    if (display_surface != nullptr && title != session.title) {
        SDL_WM_SetCaption(title.c_str(), title.c_str());
        session.title = title;
    }
}

// Writes the recovery copy of the edits. An earlier run's copy that waits to
// be opened is moved aside first, never replaced. Returns 0 or -1 (reported).
static int write_recovery_copy(Uint32 ticks) {
    if (session.recovery_folder.empty()) {
        return -1;
    }
    if (!session.recovery_owned) {
        std::string aside;
        if (recovery_set_aside(session.recovery_folder, &aside) != 0) {
            return -1;
        }
        if (!aside.empty()) {
            message_print("the earlier recovery copy of level %d is now in %s",
                          session.level_number, aside.c_str());
        }
        session.recovery_waiting = false;
    }
    session.recovery_ticks = ticks;
    if (recovery_write(&level, session.level_number, session.recovery_folder) != 0) {
        return -1;
    }
    session.recovery_owned = true;
    session.recovery_state = history_state(&history);
    return 0;
}

// Whether the recovery copy holds these very edits (an open drag is newer).
static bool copy_is_current(void) {
    return session.recovery_owned && session.recovery_state == history_state(&history) &&
           !history_open_changed(&history);
}

void session_keep_recovery_copy(const frame_state_struct *frame) {
    // Edits of a level that did not load count as any others: they are kept,
    // though a save refuses to write them.
    if (!session_unsaved()) {
        return;
    }
    if (copy_is_current()) {
        return;
    }
    if (frame->ticks - session.recovery_ticks < recovery_interval_ms) {
        return;
    }
    write_recovery_copy(frame->ticks);
}

Uint32 session_due(Uint32 now) {
    Uint32 due = message_due(now);
    if (session_unsaved() && !copy_is_current() && !session.recovery_folder.empty()) {
        Uint32 passed = now - session.recovery_ticks;
        Uint32 recovery = passed >= recovery_interval_ms ? 0 : recovery_interval_ms - passed;
        due = recovery < due ? recovery : due;
    }
    return due;
}

// The command that opens level n's recovery copy from anywhere (in the
// browser page, which has no command line, the start screen's R).
static std::string recover_command(int n) {
    std::vector<char> cwd(PATH_MAX + 1);
    const std::string command =
        getcwd(cwd.data(), cwd.size()) == nullptr
            ? "quorvedit " + std::to_string(n) + " --recover, run in the data folder,"
            : recovery_open_command(cwd.data(), n);
    return platform_text(command, "R on the start screen");
}

// On the way out: unsaved edits go into the recovery copy, and a copy whose
// edits were saved or undone goes away.
int session_keep_edits(void) {
    if (copy_is_current()) {
        return 0;
    }
    return write_recovery_copy(SDL_GetTicks());
}

void session_end(void) {
    if (!session_unsaved()) {
        if (session.recovery_owned) {
            remove_recovery_copy();
        }
        return;
    }
    if (session_keep_edits() == 0) {
        message_print("unsaved edits of level %d kept in %s (%s opens them)", session.level_number,
                      session.recovery_folder.c_str(),
                      recover_command(session.level_number).c_str());
    } else {
        message_print("unsaved edits of level %d could not be kept", session.level_number);
    }
}

// The files of level n that do not load, by name, after a failed load. The
// load stops at the first file it cannot read, so of the ones after it only
// those that are not there at all are named.
static std::string missing_files(const level_struct *read, int n) {
    char names_n[3][level_name_size];
    level_file_name(names_n[0], n);
    if (read->seen.file[0].name[0] == '\0') {
        return names_n[0];
    }
    level_objects_file_name(names_n[1], 1, read->temp);
    level_objects_file_name(names_n[2], 0, read->perm);
    std::string missing;
    bool failed_one_named = false;
    for (int i = 1; i < 3; i++) {
        if (read->seen.file[i].name[0] != '\0') {
            continue;
        }
        struct stat status;
        bool absent = lstat(names_n[i], &status) != 0 && errno == ENOENT;
        if (!failed_one_named || absent) {
            missing += (missing.empty() ? "" : " ") + std::string(names_n[i]);
        }
        failed_one_named = true;
    }
    return missing;
}

// A level that loaded puts its data folder first in the list of recent ones.
static void remember_folder(void) {
    std::vector<char> cwd(PATH_MAX + 1);
    if (session.level_loaded && getcwd(cwd.data(), cwd.size()) != nullptr) {
        recent_add(cwd.data(), session.level_number);
    }
}

// Loads the level the command line names: its own files, or with --recover
// its recovery copy; tells of a newer copy that waits.
void session_open_level(const options_struct *options) {
    session.level_number = options->level_number;
    level_follow_outside_links(options->follow_outside_links);
    if (recovery_folder(session.level_number, &session.recovery_folder) != 0) {
        session.recovery_folder.clear();
    }
    char level_n[level_name_size];
    level_file_name(level_n, session.level_number);
    bool newer = !session.recovery_folder.empty() &&
                 recovery_newer(session.level_number, session.recovery_folder);
    if (options->recover && newer) {
        session.level_loaded = level_load_at(session.recovery_folder.c_str(), &level,
                                             session.level_number, level_files_no_links) == 0;
        // A copy of a level whose own files did not load is saved no more
        // than that level was: its save would replace object files (another
        // level's, say) that it never read.
        level_struct own = {};
        if (session.level_loaded && level_load(&own, session.level_number) != 0) {
            session.level_loaded = false;
            session.missing = missing_files(&own, session.level_number);
        }
        level_free(&own);
        session.recovered = true;
        session.recovery_owned = true;
        // The files hold something else until the first save.
        session.saved_state = static_cast<unsigned long>(-1);
        message_print("%s opened from its recovery copy in %s", level_n,
                      session.recovery_folder.c_str());
        remember_folder();
        return;
    }
    if (options->recover) {
        message_print("%s has no recovery copy newer than its files; its files are opened",
                      level_n);
    }
    session.level_loaded = level_load(&level, session.level_number) == 0;
    remember_folder();
    session.missing =
        session.level_loaded ? std::string() : missing_files(&level, session.level_number);
    // The loaders' lines named these on standard output; the title keeps them.
    if (newer) {
        session.recovery_waiting = true;
        message_print("%s has a newer recovery copy in %s (%s opens it)", level_n,
                      session.recovery_folder.c_str(),
                      recover_command(session.level_number).c_str());
    }
}

void session_switch_level(int n) {
    session_end();
    level_free(&level);
    level = level_struct{};
    history_clear(&history);
    // The font stays loaded from one level to the next.
    bool font_failed = session.font_failed;
    session_reset();
    session.font_failed = font_failed;
    options_struct options = {};
    options.level_number = n;
    session_open_level(&options);
}

void session_open_new_level(int n, const level_struct *made) {
    session_end();
    level_free(&level);
    history_clear(&history);
    // The font stays loaded from one level to the next.
    bool font_failed = session.font_failed;
    session_reset();
    session.font_failed = font_failed;
    level = *made;
    session.level_number = n;
    session.level_loaded = true;
    session.new_level = true;
    // Nothing of it is on disk: unsaved until the first save.
    session.saved_state = static_cast<unsigned long>(-1);
    if (recovery_folder(n, &session.recovery_folder) != 0) {
        session.recovery_folder.clear();
    }
    char level_n[level_name_size];
    level_file_name(level_n, n);
    message_print("%s is new; the first save writes it", level_n);
}

// SIGINT, SIGTERM and SIGHUP end the run as Escape does, keeping the unsaved
// edits in the recovery copy.
bool session_signalled(void) {
    return stop_signal_count() != 0;
}
