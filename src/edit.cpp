// The edit operations on the level's object lists, and undo and redo, which
// replay the history's changes through the same three list primitives; these
// keep the lists' spatial indices in step.
#include "edit.h"

#include <cassert>
#include <cstdio>

#include "level_fields.h"
#include "spatial.h"
#include "style.h"

// Object coordinates are 16-bit and wrap.
static Sint16 wrap16(int value) {
    // Going through Uint16 reduces the sum modulo 65536 before it takes a sign: 32760 + 10 gives
    // 32770, which comes out as -32766.
    return static_cast<Sint16>(static_cast<Uint16>(value));
}

// Written only by the three primitives, so a header field change leaves it alone, while replacing
// an object with an equal one still counts.
static unsigned long changes = 0;

// The three primitives every change is made of.
static void replace_at(int type, int index, const level_object_struct *object) {
    // The list is written first, because the spatial index is handed the list as it stands after
    // the change.
    level.object[type][index] = *object;
    spatial_replaced(&spatial[type], level.objects[type], level.object[type], index);
    changes++;
}

static void insert_at(int type, int index, const level_object_struct *object) {
    // object_insert duplicates the element at index (or adds a blank one at
    // the end), which then becomes the new object.
    object_insert(&level.objects[type], &level.object[type], index);
    // object must not point into this list: the insertion has just shifted its elements, so such a
    // pointer could now read a different object.
    level.object[type][index] = *object;
    spatial_inserted(&spatial[type], level.objects[type], level.object[type], index);
    changes++;
}

static void remove_at(int type, int index) {
    object_delete(&level.objects[type], &level.object[type], index);
    spatial_removed(&spatial[type], level.objects[type], level.object[type], index);
    changes++;
}

unsigned long edit_changes(void) {
    return changes;
}

void edit_begin(const selection_struct *selection) {
    history_open(&history, selection);
}

void edit_end(const selection_struct *selection) {
    history_close(&history, selection);
}

bool edit_is_open(void) {
    return history.open;
}

void edit_move(int type, int index, int dx, int dy) {
    // This copy is the only source of the old position once replace_at has overwritten it.
    // Repeated moves within a step merge in history_record: from x 10, moves by 3 and then 4 leave
    // one change from 10 to 17.
    level_object_struct before = level.object[type][index];
    level_object_struct after = before;
    after.x = wrap16(before.x + dx);
    after.y = wrap16(before.y + dy);
    replace_at(type, index, &after);
    history_record(&history, history_change_modify, type, index, &before, &after);
}

void edit_set_kind(int type, int index, int style_id) {
    assert(style_id >= 0 && style_id < style.objects[type]);
    level_object_struct before = level.object[type][index];
    level_object_struct after = before;
    // The style index and the id are set as a pair from one definition, and before holds the old
    // pair, so undo brings both back together.
    after.style_id = style_id;
    after.id = style.object[type][style_id].id;
    replace_at(type, index, &after);
    history_record(&history, history_change_modify, type, index, &before, &after);
}

bool edit_has_room(int type, size_t more) {
    size_t count = static_cast<size_t>(level.objects[type]);
    // Subtracting from the limit avoids an overflow in count + more, and the first test keeps that
    // subtraction from wrapping. With a limit of 100, a list of 98 takes 2 more but not 3.
    if (more <= level_objects_limit && count <= level_objects_limit - more) {
        return true;
    }
    printf("%s:%d\tthe %s list holds %zu objects; %zu more would pass the %zu that a level "
           "file may hold, nothing was added\n",
           __FILE__, __LINE__, type == 0 ? "perm" : "temp", count, more, level_objects_limit);
    return false;
}

bool edit_duplicate(int type, int index, int dx, int dy) {
    if (!edit_has_room(type, 1)) {
        return false;
    }
    level_object_struct copy = level.object[type][index];
    copy.x = wrap16(copy.x + dx);
    copy.y = wrap16(copy.y + dy);
    // When index is the last object, index + 1 equals the count and the insertion becomes an
    // append.
    insert_at(type, index + 1, &copy);
    history_record(&history, history_change_insert, type, index + 1, nullptr, &copy);
    return true;
}

void edit_delete(int type, int index) {
    level_object_struct before = level.object[type][index];
    remove_at(type, index);
    history_record(&history, history_change_remove, type, index, &before, nullptr);
}

bool edit_append(int type, const level_object_struct *object) {
    if (!edit_has_room(type, 1)) {
        return false;
    }
    // The count is read before the insertion raises it, so the recorded index is the one the new
    // object gets.
    int index = level.objects[type];
    insert_at(type, index, object);
    history_record(&history, history_change_insert, type, index, nullptr, object);
    return true;
}

void edit_swap(int type, int a, int b) {
    level_object_struct first = level.object[type][a];
    // Both objects are copied before either is written, since the first replacement destroys the
    // one at a. No index shifts, so a swap is two plain modifications.
    level_object_struct second = level.object[type][b];
    replace_at(type, a, &second);
    history_record(&history, history_change_modify, type, a, &first, &second);
    replace_at(type, b, &first);
    history_record(&history, history_change_modify, type, b, &second, &first);
}

void edit_relocate(int type, int from, int to) {
    level_object_struct object = level.object[type][from];
    // Removing first means to counts positions in the shortened list: taking A from 0 to 2 in A B
    // C D gives B C A D. The list never exceeds its old length, so no room check is needed.
    remove_at(type, from);
    history_record(&history, history_change_remove, type, from, &object, nullptr);
    insert_at(type, to, &object);
    history_record(&history, history_change_insert, type, to, nullptr, &object);
}

void edit_set_field(int index, long value) {
    long before = level_field_get(&level, index);
    // history_open_changed counts every recorded field change as a real one, so an equal value has
    // to be stopped here or it would leave an undo step that does nothing.
    if (before == value) {
        return;
    }
    level_field_set(&level, index, value);
    history_record_field(&history, index, before, value);
}

// Whatever step is open ends here: undo and redo act on whole edits.
static void close_open_step(void) {
    if (history.open) {
        // history_open stored the opening selection here, so a step ended this way has the same
        // selection before and after.
        selection_struct unchanged = history.pending.selection_after;
        history_close(&history, &unchanged);
    }
}

bool edit_undo(selection_struct *selection) {
    close_open_step();
    const history_step_struct *step = history_undo(&history);
    if (step == nullptr) {
        return false;
    }
    // Changes are reverted last to first, because each index refers to the list as it was when
    // that change was made. A relocation from 0 to 2 is undone by removing at 2, then inserting at
    // 0. The primitives are called directly, since the edit functions would record the undo
    // itself.
    for (size_t i = step->changes.size(); i-- > 0;) {
        const history_change_struct &change = step->changes[i];
        if (change.kind == history_change_field) {
            level_field_set(&level, change.index, change.value_before);
        } else if (change.kind == history_change_modify) {
            replace_at(change.type, change.index, &change.before);
        } else if (change.kind == history_change_insert) {
            remove_at(change.type, change.index);
        } else {
            insert_at(change.type, change.index, &change.before);
        }
    }
    *selection = step->selection_before;
    return true;
}

bool edit_redo(selection_struct *selection) {
    close_open_step();
    const history_step_struct *step = history_redo(&history);
    if (step == nullptr) {
        return false;
    }
    // Redo runs in recording order, so each index again meets the list it was recorded against.
    for (const history_change_struct &change : step->changes) {
        if (change.kind == history_change_field) {
            level_field_set(&level, change.index, change.value_after);
        } else if (change.kind == history_change_modify) {
            replace_at(change.type, change.index, &change.after);
        } else if (change.kind == history_change_insert) {
            insert_at(change.type, change.index, &change.after);
        } else {
            remove_at(change.type, change.index);
        }
    }
    *selection = step->selection_after;
    return true;
}
