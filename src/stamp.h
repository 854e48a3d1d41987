// Placing many objects of one kind quickly: the kind picked last in the
// object palette, and another object of it placed at a level point.
#pragma once

#include <SDL.h>

#include "selection.h"
#include "style.h"

// The kind picked last, by its object type and id, so that it still means
// the same definition after the style's list changes; none at first.
struct stamp_struct {
    bool picked;
    int type;
    Uint16 id;
};

extern stamp_struct stamp;

// Nothing picked.
void stamp_reset(void);

// The palette picked the definition of id in list type.
void stamp_remember(int type, Uint16 id);

// The corner a new object of definition d takes to have its box centred on
// the level point (x, y): rounded down to the 8 x 2 grid, wrapping at 16
// bits as every move does.
void stamp_corner(const style_object_struct *d, long long x, long long y, Sint16 *corner_x,
                  Sint16 *corner_y);

// Appends an object of the kind picked last (the first definition of its
// type with its id in the loaded style) with its box centred on the level
// point (x, y) (stamp_corner), through the edit operations (the caller has
// an edit open), and makes it the selection alone. Returns true; false after
// a line, changing nothing, when nothing was picked, the style has no
// definition of that id, or the list is full.
bool stamp_place(long long x, long long y, selection_struct *selection);
