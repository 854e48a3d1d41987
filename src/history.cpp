// The undo history: recording the changes of each edit, undoing and redoing
// whole steps, and dropping the oldest steps beyond the memory limit.
#include "history.h"

#include <cassert>

// Keeps finished edits as a row of steps, with done marking the border between those that can be
// undone and those that can be redone. An edit gathers its changes in pending between history_open
// and history_close, which turns them into a step. Undo and redo need that step closed; they only
// move the border and return a step, and the caller applies it to the level. A byte count kept
// beside the steps decides when the oldest are dropped.
history_struct history;

// The memory limit is kept. State numbers start again from 0, so one taken before the clear cannot
// be compared with one taken after.
void history_clear(history_struct *history) {
    history->steps.clear();
    history->done = 0;
    history->open = false;
    history->pending.changes.clear();
    history->pending_replaced.clear();
    history->bytes = 0;
    history->base_state = 0;
    history->last_state = 0;
}

static size_t selection_bytes(const selection_struct *selection) {
    // Capacity is counted rather than size, since that is the memory the vectors hold.
    return (selection->members[0].capacity() + selection->members[1].capacity()) * sizeof(int);
}

static size_t step_bytes(const history_step_struct *step) {
    // A step must measure the same when dropped as when added, or the running total drifts; closed
    // steps are therefore not altered.
    return sizeof *step + step->changes.capacity() * sizeof(history_change_struct) +
           selection_bytes(&step->selection_before) + selection_bytes(&step->selection_after);
}

void history_open(history_struct *history, const selection_struct *selection) {
    if (history->open) {
        return;
    }
    history->pending.changes.clear();
    history->pending_replaced.clear();
    history->pending.selection_before = *selection;
    history->pending.selection_after = *selection;
    history->pending.state = 0;
    history->open = true;
}

static bool same_object(const level_object_struct *a, const level_object_struct *b) {
    // The cached style index is left out, so a difference in it alone does not count as a change.
    return a->id == b->id && a->x == b->x && a->y == b->y;
}

static long long object_key(int type, int index) {
    // The list type fills the upper half and the index the lower, so equal indices in different
    // lists get different keys: type 1, index 5 gives 4294967301.
    return static_cast<long long>(type) << 32 | static_cast<unsigned>(index);
}

void history_record(history_struct *history, int kind, int type, int index,
                    const level_object_struct *before, const level_object_struct *after) {
    assert(history->open);
    std::vector<history_change_struct> &changes = history->pending.changes;
    if (kind == history_change_modify) {
        auto found = history->pending_replaced.find(object_key(type, index));
        if (found != history->pending_replaced.end()) {
            // The first before is kept and only after moves on, so a long drag costs one change
            // per object. Changes are only appended while a step is open, so the stored position
            // stays valid.
            changes[found->second].after = *after;
            return;
        }
        history->pending_replaced[object_key(type, index)] = changes.size();
    } else {
        // The indices after this one move, so earlier replacements no longer
        // name the objects they did.
        history->pending_replaced.clear();
    }
    history_change_struct change;
    change.kind = kind;
    change.type = type;
    change.index = index;
    // The missing side of an insertion or removal gets a filler object, which undo and redo do not
    // read.
    change.before = before != nullptr ? *before : level_object_struct{0, 0, 0, -1};
    change.after = after != nullptr ? *after : level_object_struct{0, 0, 0, -1};
    changes.push_back(change);
}

void history_record_field(history_struct *history, int index, long before, long after) {
    assert(history->open);
    history_change_struct change = {};
    change.kind = history_change_field;
    change.index = index;
    change.value_before = before;
    change.value_after = after;
    history->pending.changes.push_back(change);
}

bool history_open_changed(const history_struct *history) {
    if (!history->open) {
        return false;
    }
    for (const history_change_struct &change : history->pending.changes) {
        // An object moved away and back within a step ends equal to its start and does not count;
        // insertions, removals and field changes always do.
        if (change.kind != history_change_modify || !same_object(&change.before, &change.after)) {
            return true;
        }
    }
    return false;
}

void history_close(history_struct *history, const selection_struct *selection) {
    if (!history->open) {
        return;
    }
    // Asked before open is cleared, because history_open_changed answers false for a closed step.
    bool changed = history_open_changed(history);
    history->open = false;
    history->pending_replaced.clear();
    if (!changed) {
        history->pending.changes.clear();
        return;
    }
    // A new edit discards the undone steps: with three steps and two undone, the last two go
    // before the new one is added.
    while (history->steps.size() > history->done) {
        history->bytes -= step_bytes(&history->steps.back());
        history->steps.pop_back();
    }
    history->steps.push_back(history_step_struct());
    history_step_struct &step = history->steps.back();
    step.changes.swap(history->pending.changes);
    // Trimmed before step_bytes measures it, so spare capacity is neither held nor counted.
    step.changes.shrink_to_fit();
    step.selection_before = history->pending.selection_before;
    step.selection_after = *selection;
    // Numbers are not reused after an undo: if steps 2 and 3 are discarded, the next edit is 4, so
    // it cannot be mistaken for either.
    step.state = ++history->last_state;
    history->done = history->steps.size();
    history->bytes += step_bytes(&step);
    size_t limit = history->memory_limit != 0 ? history->memory_limit : history_memory_limit;
    // The newest step stays even when it alone exceeds the limit, so the latest edit can be
    // undone. No undone steps remain at this point, so done falls together with the size.
    while (history->bytes > limit && history->steps.size() > 1) {
        history->bytes -= step_bytes(&history->steps.front());
        // With the oldest step gone, undoing everything left leads to the state that step
        // produced, so its number becomes the base.
        history->base_state = history->steps.front().state;
        history->steps.pop_front();
        history->done--;
    }
}

const history_step_struct *history_undo(history_struct *history) {
    assert(!history->open);
    if (history->done == 0) {
        return nullptr;
    }
    history->done--;
    // With three steps done, done falls to 2 and steps[2], the latest, is returned. The pointer
    // leads into the history, so the caller must finish with it before another edit is closed.
    return &history->steps[history->done];
}

const history_step_struct *history_redo(history_struct *history) {
    assert(!history->open);
    if (history->done == history->steps.size()) {
        return nullptr;
    }
    history->done++;
    return &history->steps[history->done - 1];
}

unsigned long history_state(const history_struct *history) {
    // The number belongs to the last step in force, so undoing an edit and redoing it returns to
    // the same number.
    return history->done > 0 ? history->steps[history->done - 1].state : history->base_state;
}
