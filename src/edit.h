// The edit operations: every change to the level's object lists goes through
// them, the commands, the drag, undo and redo alike, so each is recorded.
#pragma once

#include "history.h"
#include "level.h"

// Opens a step of the history, starting from selection, unless one is open:
// every change until edit_end belongs to one edit, undone as a whole.
void edit_begin(const selection_struct *selection);

// Closes the open step with the selection after the edit; does nothing when
// no step is open. A step that changed nothing is forgotten.
void edit_end(const selection_struct *selection);

// Whether a step is open.
bool edit_is_open(void);

// How many times the lists were changed since the program started: every
// replacement, insertion and removal counts one, undo and redo included.
unsigned long edit_changes(void);

// The changes. Each acts on list type of the global level, records itself
// into the open step (one must be open) and takes an index that exists.

// Moves object index by (dx, dy); each coordinate wraps at 16 bits.
void edit_move(int type, int index, int dx, int dy);

// Gives object index the id of definition style_id (which must exist) of
// the style's list type, and that index as its cached style index.
void edit_set_kind(int type, int index, int style_id);

// Whether list type has room for more objects: no list grows beyond
// level_objects_limit, the most a load reads back, so that no save writes a
// file that every load refuses. When it has not, prints a line saying so and
// returns false; the caller then changes nothing. An edit that adds several
// objects asks for all of them first, so that it is made whole or not at all.
bool edit_has_room(int type, size_t more);

// Inserts after object index a copy of it moved by (dx, dy). Returns true;
// false, changing nothing, when the list has no room (edit_has_room's line).
bool edit_duplicate(int type, int index, int dx, int dy);

// Removes object index; the later ones move down by one.
void edit_delete(int type, int index);

// Appends object to list type, so that it is drawn over the others. Returns
// true; false, changing nothing, when the list has no room.
bool edit_append(int type, const level_object_struct *object);

// Exchanges objects a and b of list type: the drawing order of the two.
void edit_swap(int type, int a, int b);

// Takes object from out of list type and puts it back at index to of the
// list as it is without it (0 the start, the count - 1 the end).
void edit_relocate(int type, int from, int to);

// Sets header field index (a level_fields index) of the global level to
// value, which its range must hold; nothing when it holds value already.
void edit_set_field(int index, long value);

// Undoes the latest edit, closing an open one first, and gives the selection
// from before it. Returns false, changing nothing, when there is none.
bool edit_undo(selection_struct *selection);

// Redoes the earliest undone edit and gives the selection from after it.
// Returns false, changing nothing, when there is none.
bool edit_redo(selection_struct *selection);
