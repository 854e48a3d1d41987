// The level files as text: the JSON form of a level's three files that
// quorvedit-level exports and imports, and the plain text of one file for diffs.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

#include "level.h"
#include "names.h"

// The JSON form, one level per document, member order fixed, one object per line:
//   "format"            level_text_format
//   "header"            the level file's sixteen fields by name, in file order;
//                       a field the file does not wholly hold is null, and so is
//                       every field after it
//   "level_file_beyond" hex of the level file's bytes after its last whole field
//                       (beyond byte 30, or a stray byte of a short file)
//   "temp_objects"      the temp list, {"id", "x", "y"} per object, in file order
//   "temp_remainder"    hex of the 1 to 5 bytes after the temp file's last record
//   "perm_objects"      the perm list, likewise
//   "perm_remainder"    hex of the perm file's remainder
// The three files are handled as bytes throughout, in level_commit's order:
// files[0] the level file, files[1] the temp objects, files[2] the perm objects.
extern const char *const level_text_format;

// The JSON form of the three files. Every level file of up to level_file_limit
// bytes and every object file of up to level_objects_limit records (and a
// remainder) converts, and level_text_import gives back the same bytes.
void level_text_export(const std::vector<Uint8> files[3], std::string *json);

// The largest document level_text_import reads: far beyond the form of two
// lists of level_objects_limit objects each.
const size_t level_text_limit = 256u << 20;

// Reads a document of the JSON form from size bytes at text into files
// (replacing them): exactly the bytes it describes, counters as they stand.
// Returns 0; or -1 with files untouched and *problem set to one line (no
// newline) naming the place: the line and column of malformed JSON, else the
// JSON pointer of the value that is missing, of the wrong type, out of range,
// given twice or unknown.
int level_text_import(const char *text, size_t size, std::vector<Uint8> files[3],
                      std::string *problem);

// The header number of object file type (0 perm, 1 temp) that the level file
// names, as the level loader reads it (0 when the file does not hold it).
Uint16 level_text_objects_number(const std::vector<Uint8> &level_file, int type);

// What level_text_show makes of a file.
const int level_text_level_file = 0;
const int level_text_objects_file = 1;

// Which kind a file is by its name (a path, or a name ending in it, as
// git's temporary copies do): ".DAT" a level file and ".OBS" an object file,
// in either case; any other name by its size, 30 bytes being a level file.
int level_text_kind(const char *name, size_t size);

// One file as plain lines for a line diff: first what it is and its length,
// then a level file's header fields one per line ("tribe 3"), or an object
// file's records one per line ("id 10 x 16 y 20", no index, so an insertion
// shows as one line), then any bytes beyond them in hex, 16 to a line.
// With named, the records of an object file of type (0 perm, 1 temp) whose
// id has a name say it after the id ("id 10 (apple tree) x 16 y 20").
void level_text_show(int kind, const std::vector<Uint8> &bytes, std::string *text,
                     const names_struct *named = nullptr, int type = 0);
