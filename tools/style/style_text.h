// style.json: the text of a style folder, written one palette entry, one
// definition and one frame a line for line diffs, and read back strictly.
#pragma once

#include <cstddef>
#include <string>

#include "style_pack.h"

// The form, member order fixed:
//   "format"            style_text_format
//   "palette"           the palette file's entries, [red, green, blue] each
//                       (6-bit components as the file holds them, 0 to 255)
//   "palette_beyond", "animation_index", "animation_stream"
//                       names of kept files in the folder, or null
//   "perm", "temp"      each {"blocks", "frame_lists", "objects_beyond" (names
//                       or null), "unused_blocks" (numbers), "definitions"}
// A definition is {"id", "width", "height", "frl", "unknown", "frames"}, of
// which only "id" and "frames" are needed: "width" and "height" come from
// the first picture when left out, a definition without "frl" gets new
// frame entries, "unknown" (four numbers) is zeros when left out. A frame is
// {"picture": name or null, "cells": rows of block numbers, null for an
// empty cell}, or only a picture's name. A name is relative to the folder:
// parts of letters, digits, '.', '_' and '-', not starting with '.', joined by '/'.
extern const char *const style_text_format;

// The largest style.json that is read: far beyond the text of the largest
// style files a style can load.
const size_t style_text_limit = size_t(64) << 20;

// The most values (numbers, strings, nulls) a style.json may hold: the cells
// both types can load and some room for the rest; a text of small values
// beyond it is refused while it is parsed, before it costs a tree.
const size_t style_text_values_limit = 2 * (size_t(1) << 22) + (size_t(1) << 20);

// Appends nothing: sets *text to the form of pack.
void style_text_write(const style_pack_struct &pack, std::string *text);

// Reads the size bytes at data into *pack. Returns 0, or -1 with *problem
// (one line, no newline) naming the place: the line and column of malformed
// JSON, else the JSON pointer of a value missing, unknown, given twice, of
// the wrong type or out of range; *pack is then untouched.
int style_text_read(const char *data, size_t size, style_pack_struct *pack, std::string *problem);
