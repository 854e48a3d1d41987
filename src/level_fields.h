// The level header's sixteen fields as data: their names, widths and ranges
// in file order, and what a person may change of them; the one table that
// quorvedit-level's JSON form and the properties page both read.
#pragma once

#include <SDL.h>

#include "level.h"

// What may be done with a field by hand.
// Stored as it is and changed freely within its range.
const int level_field_free = 0;
// Recounted from the permanent objects by every save: shown, not changed.
const int level_field_counted = 1;
// Names one of the level's object files: changing it would make a save write
// another file (another level's, maybe), so it is shown, not changed.
const int level_field_file_number = 2;

struct level_field_struct {
    const char *name;
    // Bytes in the level file (1 or 2) and the byte it starts at.
    int size;
    int offset;
    // The allowed values, inclusive.
    long minimum;
    long maximum;
    int kind;
};

// The fields in file order; the level file is level_header_size bytes.
const int level_field_count = 16;
const int level_header_size = 30;
extern const level_field_struct level_fields[level_field_count];

// Index of the field called name, or -1.
int level_field_find(const char *name);

// The value of field index of the header.
long level_field_get(const level_struct *level, int index);

// Sets field index to value, which must lie in its range (asserted).
void level_field_set(level_struct *level, int index, long value);

// Whether value lies in the range of field index.
bool level_field_accepts(int index, long value);
