// The selected objects: one or many, from both object lists, with the
// primary one among them that the panels and the preview show; and the edits
// that act on all of them at once, made through src/edit.
#pragma once

#include <cstddef>
#include <vector>

#include "level.h"
#include "selection_record.h"

// Nothing selected (list 0, id -1).
selection_struct selection_none(void);

// The object id of list type alone; with id -1 nothing, type kept.
void selection_set_single(selection_struct *selection, int type, int id);

// Number of selected objects.
size_t selection_count(const selection_struct *selection);

// Whether object index of list type is selected.
bool selection_contains(const selection_struct *selection, int type, int index);

// Adds object index of list type, which becomes the primary, and returns
// true; or, when it is selected, removes it and returns false: the primary
// is then the first object left in list order (the permanent list first),
// or nothing (list 0, id -1).
bool selection_toggle(selection_struct *selection, int type, int index);

// Adds every object of both lists of the global level whose box (its
// definition's in the global style; an object without one has none) lies
// wholly inside the level rectangle [left, right) x [top, bottom). When
// nothing was selected, the primary becomes the one of them drawn in front
// (the last of the latest pass of the stacking order, level_passes, that
// holds one). Returns how many were added.
int selection_add_inside(selection_struct *selection, long long left, long long top,
                         long long right, long long bottom);

// The edits. Each acts on the global level through src/edit, records into
// the open step (one must be open) and takes a selection of objects that
// exist.

// Moves every selected object by (dx, dy); nothing at all when both are 0.
void selection_move(const selection_struct *selection, int dx, int dy);

// Inserts after each selected object a copy of it moved by (dx, dy); the
// selection becomes the copies, the primary's copy the primary. Returns
// true; false, changing nothing, when a list has no room for its copies
// (edit_has_room's line).
bool selection_duplicate(selection_struct *selection, int dx, int dy);

// Deletes every selected object. The selection becomes the object that came
// before the primary in its list, or when the primary was the first one left
// there the last object of that list, or nothing when it is empty.
void selection_delete(selection_struct *selection);

// How selection_restack moves the selected objects in their lists, which is
// the order they are drawn in: one place towards the start (drawn behind
// the object before them) or the end (in front of the one after them), or
// all the way, the selected objects of a list keeping their own order.
const int selection_back_one = 0;
const int selection_forward_one = 1;
const int selection_to_start = 2;
const int selection_to_end = 3;

// Moves every selected object as how says; a selected object already
// against the start (end) or against a selected one that cannot move stays.
// The selection follows the objects. Returns whether any object moved.
bool selection_restack(selection_struct *selection, int how);

// Appends object to list type, so that it is drawn over the others, and adds
// it to the selection, as the primary when primary is set. Returns true;
// false, changing nothing, when the list has no room.
bool selection_append(selection_struct *selection, int type, const level_object_struct *object,
                      bool primary);
