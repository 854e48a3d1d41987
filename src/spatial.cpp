// The spatial index of the object lists: buckets of list indices by cell,
// kept in step with every insertion, removal and replacement.
#include "spatial.h"

#include <algorithm>
#include <cstdint>

// Answers which objects have their position inside a rectangle by sorting list indices into cells
// of the position plane, and tracks which objects still need object_style_id run on them. A full
// build fills the buckets from the list; afterwards the calls that report a replacement, insertion
// or removal adjust the buckets or drop the index. Searching and resolving first compare the
// array's address and count with the recorded ones and build again when they differ. A change that
// leaves both as they were goes unnoticed unless it is reported, so a report must follow each edit
// of the list.
spatial_struct spatial[2];

// The plane of 16-bit positions: [plane_first, plane_end) on both axes.
static const long long plane_first = -32768;
static const long long plane_end = 32768;

// Serves rows as well as columns, both axes having the same range. Subtracting plane_first makes
// the lowest position, -32768, give 0, so a coordinate inside the plane is never negative when
// shifted.
static int cell_column(long long coordinate) {
    return static_cast<int>((coordinate - plane_first) >> spatial_cell_shift);
}

// Cells are numbered row by row, y choosing the row; spatial_find computes the same number when it
// walks a rectangle, so the two must agree.
static int cell_at(const level_object_struct *o) {
    return cell_column(o->y) * spatial_cells + cell_column(o->x);
}

// One mark bit per object and one summary bit per word of marks, both rounded up: 65 objects need
// 2 words and 1 summary word. The arrays only grow, and new words start at zero, as spatial_find
// expects of every word.
static void size_marks(spatial_struct *index, int objects) {
    size_t words = (static_cast<size_t>(objects) + 63) / 64;
    if (index->marks.size() < words) {
        index->marks.resize(words, 0);
    }
    size_t summary_words = (words + 63) / 64;
    if (index->summary.size() < summary_words) {
        index->summary.resize(summary_words, 0);
    }
}

// Adds value to the bucket of cell, in order.
static void bucket_insert(spatial_struct *index, int cell, int value) {
    std::vector<int> *bucket = &index->cells[cell];
    // A bucket that gets its first value enters the occupied list, and occupied_at remembers its
    // place there so that bucket_erase can take it out without a search.
    if (bucket->empty()) {
        index->occupied_at[cell] = static_cast<int>(index->occupied.size());
        index->occupied.push_back(cell);
    }
    bucket->insert(std::lower_bound(bucket->begin(), bucket->end(), value), value);
}

// Takes value out of the bucket of cell.
static void bucket_erase(spatial_struct *index, int cell, int value) {
    std::vector<int> *bucket = &index->cells[cell];
    auto at = std::lower_bound(bucket->begin(), bucket->end(), value);
    if (at == bucket->end() || *at != value) {
        return;
    }
    bucket->erase(at);
    if (bucket->empty()) {
        // The last occupied cell fills the gap: taking cell 7 out of {7, 3, 9} leaves {9, 3}, with
        // occupied_at[9] now 0. The -1 is written last, so it also holds when the emptied cell was
        // itself the last one.
        int place = index->occupied_at[cell];
        int last = index->occupied.back();
        index->occupied[place] = last;
        index->occupied_at[last] = place;
        index->occupied.pop_back();
        index->occupied_at[cell] = -1;
    }
}

static void build(spatial_struct *index, int objects, const level_object_struct *object) {
    const size_t total = static_cast<size_t>(spatial_cells) * spatial_cells;
    if (index->cells.size() != total) {
        index->cells.assign(total, std::vector<int>());
        index->occupied_at.assign(total, -1);
        index->occupied.clear();
    }
    // Only the buckets that hold something need emptying.
    for (int cell : index->occupied) {
        index->cells[cell].clear();
        index->occupied_at[cell] = -1;
    }
    index->occupied.clear();
    index->cell_of.resize(static_cast<size_t>(objects));
    for (int j = 0; j < objects; j++) {
        int cell = cell_at(&object[j]);
        std::vector<int> *bucket = &index->cells[cell];
        if (bucket->empty()) {
            index->occupied_at[cell] = static_cast<int>(index->occupied.size());
            index->occupied.push_back(cell);
        }
        // The loop goes up through the list, so appending keeps the bucket ascending without the
        // search bucket_insert makes.
        bucket->push_back(j);
        index->cell_of[j] = cell;
    }
    size_marks(index, objects);
    index->reshuffles = 0;
    index->object = object;
    index->objects = objects;
    index->built = true;
    index->generation++;
    index->unresolved.clear();
    index->all_unresolved = true;
}

// Builds the index when it was not made for this list.
static void make_current(spatial_struct *index, int objects, const level_object_struct *object) {
    if (!index->built || index->object != object || index->objects != objects) {
        build(index, objects, object);
    }
    index->reshuffles = 0;
}

// Whether an insertion or a removal is worth renumbering the buckets for:
// a run of them without a use in between (the undo of an edit of many
// objects) costs less built again once.
static bool worth_renumbering(spatial_struct *index) {
    // Counts the edit as well as judging it. Callers put this test last in their condition, so
    // edits to an index that is dropped anyway are not counted.
    index->reshuffles++;
    return index->reshuffles <= spatial_renumberings;
}

// The buckets and the occupied list keep their contents: the next build needs that list to know
// which buckets to empty.
void spatial_forget(spatial_struct *index) {
    index->generation++;
    index->built = false;
    index->object = nullptr;
    index->objects = 0;
    index->unresolved.clear();
    index->all_unresolved = true;
}

// A drag replaces one object at every step: past one entry per object the
// whole list is resolved instead.
static void mark_unresolved(spatial_struct *index, int j) {
    if (index->all_unresolved) {
        return;
    }
    // An object replaced repeatedly has repeated entries here. With 3 objects, three entries fit
    // and the fourth replacement switches to the whole list.
    if (index->unresolved.size() >= static_cast<size_t>(index->objects)) {
        index->unresolved.clear();
        index->all_unresolved = true;
        return;
    }
    index->unresolved.push_back(j);
}

void spatial_replaced(spatial_struct *index, int objects, const level_object_struct *object,
                      int changed) {
    if (!index->built || index->object != object || index->objects != objects) {
        spatial_forget(index);
        return;
    }
    int cell = cell_at(&object[changed]);
    // The array already holds the new position, so only cell_of still knows which bucket has the
    // object.
    int old_cell = index->cell_of[changed];
    if (cell != old_cell) {
        bucket_erase(index, old_cell, changed);
        bucket_insert(index, cell, changed);
        index->cell_of[changed] = cell;
    }
    // Marked even when the cell is the same, since the replacement may differ in more than its
    // position.
    mark_unresolved(index, changed);
}

void spatial_inserted(spatial_struct *index, int objects, const level_object_struct *object,
                      int inserted) {
    // The array may have moved; the count tells whether the index knew the
    // list as it was.
    if (!index->built || index->objects != objects - 1 || !worth_renumbering(index)) {
        spatial_forget(index);
        return;
    }
    // Later indices move up before the new one goes in, or it would be raised too. With 5
    // inserted, a bucket {2, 5, 8} becomes {2, 6, 9}; adding one to the whole tail keeps it
    // sorted.
    for (int occupied : index->occupied) {
        std::vector<int> &bucket = index->cells[occupied];
        for (auto at = std::lower_bound(bucket.begin(), bucket.end(), inserted); at != bucket.end();
             ++at) {
            *at += 1;
        }
    }
    int cell = cell_at(&object[inserted]);
    bucket_insert(index, cell, inserted);
    index->cell_of.insert(index->cell_of.begin() + inserted, cell);
    for (int &j : index->unresolved) {
        j += j >= inserted ? 1 : 0;
    }
    index->object = object;
    // Set before mark_unresolved, which takes its limit from this count.
    index->objects = objects;
    mark_unresolved(index, inserted);
    size_marks(index, objects);
}

void spatial_removed(spatial_struct *index, int objects, const level_object_struct *object,
                     int removed) {
    if (!index->built || index->objects != objects + 1 || !worth_renumbering(index)) {
        spatial_forget(index);
        return;
    }
    // Erased before the renumbering, while the index still means the removed object: with 5
    // removed, {2, 5, 8} becomes {2, 8} and then {2, 7}. Its cell comes from cell_of because the
    // array no longer holds it.
    bucket_erase(index, index->cell_of[removed], removed);
    for (int occupied : index->occupied) {
        std::vector<int> &bucket = index->cells[occupied];
        for (auto at = std::upper_bound(bucket.begin(), bucket.end(), removed); at != bucket.end();
             ++at) {
            *at -= 1;
        }
    }
    index->cell_of.erase(index->cell_of.begin() + removed);
    // Compacts the list in place, dropping every entry of the removed object: with 5 removed, {5,
    // 2, 7, 5} becomes {2, 6}.
    size_t kept = 0;
    for (int j : index->unresolved) {
        if (j != removed) {
            index->unresolved[kept++] = j > removed ? j - 1 : j;
        }
    }
    index->unresolved.resize(kept);
    index->object = object;
    index->objects = objects;
}

void spatial_find(spatial_struct *index, int objects, const level_object_struct *object,
                  long long x0, long long y0, long long x1, long long y1, std::vector<int> *found) {
    found->clear();
    make_current(index, objects, object);
    // Cutting the rectangle to the plane keeps the cell numbers below within the table, however
    // far the caller's rectangle reaches.
    const long long left = std::max<long long>(x0, plane_first);
    const long long right = std::min<long long>(x1, plane_end);
    const long long top = std::max<long long>(y0, plane_first);
    const long long bottom = std::min<long long>(y1, plane_end);
    if (objects == 0 || left >= right || top >= bottom) {
        return;
    }
    const int column0 = cell_column(left);
    // The right edge is exclusive, so the last column is that of right - 1; right itself could
    // name a column past the table when it equals plane_end.
    const int column1 = cell_column(right - 1);
    const int row0 = cell_column(top);
    const int row1 = cell_column(bottom - 1);
    // Cells at the border can reach outside the rectangle, so each candidate's own position is
    // tested.
    auto inside = [&](int j) {
        const level_object_struct &o = object[j];
        return o.x >= left && o.x < right && o.y >= top && o.y < bottom;
    };
    if (column0 == column1 && row0 == row1) {
        // One bucket is already in list order.
        for (int j : index->cells[row0 * spatial_cells + column0]) {
            if (inside(j)) {
                found->push_back(j);
            }
        }
        return;
    }
    // Several buckets: their union in list order through a bitmap of the
    // objects, with a bitmap of its non-zero words to read it back quickly.
    Uint64 *marks = index->marks.data();
    Uint64 *summary = index->summary.data();
    for (int row = row0; row <= row1; row++) {
        for (int column = column0; column <= column1; column++) {
            for (int j : index->cells[row * spatial_cells + column]) {
                if (inside(j)) {
                    // Object 4100 sets bit 4 of marks[64], and bit 0 of summary[1] to say that
                    // word 64 is not empty.
                    marks[j >> 6] |= Uint64(1) << (j & 63);
                    summary[j >> 12] |= Uint64(1) << ((j >> 6) & 63);
                }
            }
        }
    }
    const size_t summary_words = index->summary.size();
    for (size_t s = 0; s < summary_words; s++) {
        Uint64 words = summary[s];
        // Each word is zeroed as it is read, which leaves both bitmaps empty for the next search.
        summary[s] = 0;
        while (words != 0) {
            size_t m = s * 64 + static_cast<size_t>(__builtin_ctzll(words));
            // Clears the lowest set bit, the one just read, so words and bits come out ascending;
            // the loop conditions keep zero away from __builtin_ctzll, whose result for it is
            // undefined.
            words &= words - 1;
            Uint64 bits = marks[m];
            marks[m] = 0;
            while (bits != 0) {
                found->push_back(
                    static_cast<int>(m * 64 + static_cast<size_t>(__builtin_ctzll(bits))));
                bits &= bits - 1;
            }
        }
    }
}

void spatial_resolve(spatial_struct *index, int objects, level_object_struct *object,
                     const style_struct *style, int type, unsigned long long fingerprint) {
    // Has to come before the test below, because a build sets all_unresolved.
    make_current(index, objects, object);
    if (index->all_unresolved || index->resolved_style != fingerprint) {
        for (int j = 0; j < objects; j++) {
            object_style_id(&object[j], style, type);
        }
    } else {
        for (int j : index->unresolved) {
            object_style_id(&object[j], style, type);
        }
    }
    index->unresolved.clear();
    index->all_unresolved = false;
    index->resolved_style = fingerprint;
}

// Each value turns the hash by a rotation: one step per value, so that a
// style of hundreds of definitions costs a frame next to nothing.
static void fingerprint_add(unsigned long long *hash, unsigned long long value) {
    *hash = ((*hash << 7) | (*hash >> 57)) ^ value;
}

unsigned long long spatial_style_fingerprint(const style_struct *style, int type) {
    unsigned long long hash = 0x9E3779B97F4A7C15ull;
    // The addresses count as well as the numbers, so definitions held in another array give
    // another fingerprint even when their values match.
    fingerprint_add(&hash, reinterpret_cast<uintptr_t>(style->object[type]));
    fingerprint_add(&hash, static_cast<unsigned long long>(style->objects[type]));
    fingerprint_add(&hash, reinterpret_cast<uintptr_t>(style->block[type]));
    fingerprint_add(&hash, static_cast<unsigned long long>(style->blocks[type]));
    for (int k = 0; k < style->objects[type]; k++) {
        const style_object_struct &d = style->object[type][k];
        // The fields are packed into one value from bits 0, 16, 24 and 32: id 5, width 2, height 3
        // and frames 4 give 0x403020005.
        fingerprint_add(&hash, static_cast<unsigned long long>(d.id) | Uint64(d.width) << 16 |
                                   Uint64(d.height) << 24 | Uint64(d.frames) << 32);
        fingerprint_add(&hash, reinterpret_cast<uintptr_t>(d.frame));
    }
    return hash;
}

// The two maxima are taken separately and may come from different definitions: boxes of 10 x 40
// and 30 x 20 give 30 x 40. Without definitions both are 0.
void spatial_largest_box(const style_struct *style, int type, int *width, int *height) {
    int w = 0;
    int h = 0;
    for (int k = 0; k < style->objects[type]; k++) {
        w = std::max(w, static_cast<int>(style_box_width(&style->object[type][k])));
        h = std::max(h, static_cast<int>(style_box_height(&style->object[type][k])));
    }
    *width = w;
    *height = h;
}
