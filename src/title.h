// The window's title: the level, whether edits are unsaved, how the last
// save went, and what the user should know of its recovery copy.
#pragma once

#include <cstddef>

// The outcome of the latest save of this run.
const int title_save_none = 0;
const int title_save_done = 1;
const int title_save_failed = 2;

struct title_state_struct {
    int level_number;
    // The level's files did not all load, so it is never saved.
    bool not_loaded;
    bool unsaved;
    int last_save;
    // Local time of the latest successful save.
    int saved_hour;
    int saved_minute;
    int saved_second;
    // A recovery copy newer than the level's files waits to be opened, or
    // the level was opened from its recovery copy.
    bool recovery_waiting;
    bool recovered;
    // The window's scale; 1 is not shown.
    int scale;
    // The level view's zoom factor (k of zoom 1/k); 1 is not shown.
    int zoom;
    // The latest line the editor printed while it is shown (src/message), or
    // null or "" for none.
    const char *message;
    // The level is new (no file of it yet); the files of it that did not
    // load, the view aids that are on ("grid, edges"), the selected object's
    // name: each null or "" for none.
    bool new_level;
    const char *missing;
    // The level's files were read as they are beside a journal that could
    // be neither acted on nor set aside.
    bool journal_left;
    // What of the level's style, tribe and the font did not load ("style 7
    // and the font"), null or "" for nothing; and what points to the messages page
    // that gives the reasons ("see the messages, Ctrl+M").
    const char *not_loaded_parts;
    const char *see_messages;
    const char *aids;
    const char *object_name;
};

// Writes the title for state into text (at most size bytes, always ended):
// "quorvedit: level N", ", new" for a new level, then each part that applies
// after a comma ("missing FILES", "PARTS did not load: SEE",
// "LEVELS/.quorvedit-journal left unread", "showing AIDS" and the object's
// name last; a failed save says "save failed: SEE"),
// then " - " and the message when there is one.
void title_format(const title_state_struct *state, char *text, size_t size);
