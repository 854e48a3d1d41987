// The spatial index of an object list: the list indices of its objects in
// buckets by the cell of the level plane that holds their top-left corner,
// so that drawing and hit testing look only at the objects near a rectangle.
#pragma once

#include <SDL.h>

#include <vector>

#include "level.h"
#include "style.h"

// Cells are 1 << spatial_cell_shift pixels square; spatial_cells across and
// down cover every 16-bit position.
const int spatial_cell_shift = 8;
const int spatial_cells = 65536 >> spatial_cell_shift;

// An insertion or a removal renumbers the buckets; past this many of them
// without a use in between, the index is built again at its next use.
const int spatial_renumberings = 8;

// What the index knows of one list. Zero-initialised it is empty and built
// at its first use.
struct spatial_struct {
    // The array and count the buckets were made for; when the list is found
    // with another array or count, the index is built again.
    const level_object_struct *object;
    int objects;
    bool built;
    // Moves on whenever the index is forgotten or built again.
    unsigned long generation;
    // spatial_cells * spatial_cells buckets, row by row, each holding list
    // indices in increasing order; and the cell of every object.
    std::vector<std::vector<int>> cells;
    std::vector<int> cell_of;
    // The cells whose bucket holds something, in no order, and where each
    // cell stands among them (-1 for an empty one).
    std::vector<int> occupied;
    std::vector<int> occupied_at;
    // Insertions and removals since the index was last used.
    int reshuffles;
    // Objects whose cached style index may not hold since the last
    // spatial_resolve; every object when resolved_style is not the
    // fingerprint of the style's definitions in use.
    std::vector<int> unresolved;
    bool all_unresolved;
    unsigned long long resolved_style;
    // Scratch of spatial_find: one bit per object, and one bit per 64 of them.
    std::vector<Uint64> marks;
    std::vector<Uint64> summary;
};

// The indices of the global level's two lists, by object type. Every change
// to those lists goes through src/edit, which keeps them current.
extern spatial_struct spatial[2];

// The list was replaced as a whole (loaded, installed by a tool or a test),
// or its elements were written in place outside src/edit: the index is
// built again at its next use, and every object counts as unresolved.
void spatial_forget(spatial_struct *index);

// Element index of the list (objects elements at object) was just replaced:
// its position may have changed, and so may its cached style index.
void spatial_replaced(spatial_struct *index, int objects, const level_object_struct *object,
                      int changed);

// Element index was just inserted; the elements from there on moved up by
// one. The list now has objects elements at object.
void spatial_inserted(spatial_struct *index, int objects, const level_object_struct *object,
                      int inserted);

// Element index was just removed; the later elements moved down by one. The
// list now has objects elements at object (null at 0).
void spatial_removed(spatial_struct *index, int objects, const level_object_struct *object,
                     int removed);

// Sets *found to the indices, in increasing order, of the objects of the list
// whose top-left corner (x, y) lies in [x0, x1) x [y0, y1), bounds of any
// value. Builds the index first when it was not made for this array and count.
void spatial_find(spatial_struct *index, int objects, const level_object_struct *object,
                  long long x0, long long y0, long long x1, long long y1, std::vector<int> *found);

// Resolves, with object_style_id against style's list type, the style index
// of every object that was changed, inserted or installed since the last
// call (of every object after spatial_forget or when fingerprint, which must
// be spatial_style_fingerprint(style, type), differs from the last call's):
// each object's cached style index is then what a pass over the whole list
// would have left.
void spatial_resolve(spatial_struct *index, int objects, level_object_struct *object,
                     const style_struct *style, int type, unsigned long long fingerprint);

// A number that changes whenever the style's definitions of type do: their
// array, count, ids, sizes, frame counts and frame arrays, and the array and
// count of the type's blocks.
unsigned long long spatial_style_fingerprint(const style_struct *style, int type);

// The largest box of the style's definitions of type: 8 x width and 2 x
// height pixels, each at its own maximum (0 and 0 without definitions).
void spatial_largest_box(const style_struct *style, int type, int *width, int *height);
