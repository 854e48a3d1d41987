// The undo history: steps of changes to the level's object lists, each with
// the selection before and after it, kept within a memory limit.
#pragma once

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <vector>

#include "level.h"
#include "selection_record.h"

// What one change did to list type at index: replaced an object (before by
// after), inserted after there, or removed before from there.
const int history_change_modify = 0;
const int history_change_insert = 1;
const int history_change_remove = 2;
// Set header field index (a level_fields index; type unused) from
// value_before to value_after.
const int history_change_field = 3;

struct history_change_struct {
    int kind;
    int type;
    int index;
    level_object_struct before;
    level_object_struct after;
    long value_before;
    long value_after;
};

// One edit: its changes in the order they were made.
struct history_step_struct {
    std::vector<history_change_struct> changes;
    selection_struct selection_before;
    selection_struct selection_after;
    // Names the state of the lists once this step is done.
    unsigned long state;
};

// steps[0, done) are done and steps[done, end) were undone and can be redone.
// While open, pending is the step still taking changes (a drag, say); it
// joins the steps when it closes.
struct history_struct {
    std::deque<history_step_struct> steps;
    size_t done;
    bool open;
    history_step_struct pending;
    // Where in pending each object replaced since its latest insertion or
    // removal has its change, by list and index.
    std::unordered_map<long long, size_t> pending_replaced;
    // Memory held by the closed steps, and the most they may hold (0 stands
    // for history_memory_limit).
    size_t bytes;
    size_t memory_limit;
    // The state before steps[0], and the latest state given to a step.
    unsigned long base_state;
    unsigned long last_state;
};

// The oldest steps are dropped while the steps hold more than this. A step
// costs some 150 bytes, 40 per object it changed and 8 per object selected
// before and after it, so a history of 10,000 single moves takes about two
// megabytes, far inside it.
const size_t history_memory_limit = size_t(64) << 20;

// The editor's history; starts empty.
extern history_struct history;

// Empties the history: nothing to undo or redo, state 0; the memory limit stays.
void history_clear(history_struct *history);

// Opens a new step that starts from selection, unless a step is open.
void history_open(history_struct *history, const selection_struct *selection);

// Records a change into the open step (one must be open). A replacement of an
// object that the step already replaced, with no insertion or removal since,
// updates that change: a drag costs one change per object however long it
// lasts.
void history_record(history_struct *history, int kind, int type, int index,
                    const level_object_struct *before, const level_object_struct *after);

// Records a change of header field index from before to after into the open step.
void history_record_field(history_struct *history, int index, long before, long after);

// Closes the open step with the selection after it. A step that changed no
// id, x or y is forgotten. Otherwise it replaces the steps that could be
// redone, and the oldest steps are dropped while the history holds more than
// its memory limit (the newest step always stays).
void history_close(history_struct *history, const selection_struct *selection);

// The step to undo (the latest done one), now counted as undone; null when
// there is none. The caller applies its changes backwards. No step is open.
const history_step_struct *history_undo(history_struct *history);

// The step to redo (the earliest undone one), now counted as done; null when
// there is none. The caller applies its changes forwards. No step is open.
const history_step_struct *history_redo(history_struct *history);

// The state of the lists after the done steps: back at the state of the last
// save, the lists are the saved ones again.
unsigned long history_state(const history_struct *history);

// Whether the open step holds any change.
bool history_open_changed(const history_struct *history);
