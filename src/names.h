// The names of a style's object definitions: a plain text file beside the
// style in STYLES/, of the editor's own (no game file has its name), so that
// the names travel with a mod; read from bytes, checked, and written safely.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// One name per definition, by object type (0 perm, 1 temp) and id: the two
// types' ids overlap, so each line says its type.
struct names_struct {
    std::map<Uint16, std::string> name[2];
};

// The names of the loaded style.
extern names_struct names;

// The file's name for style n, relative to the data directory:
// "STYLES/quorvedit-names-NNN.txt" (three digits at least); fits this many bytes.
const size_t names_file_name_size = 40;
void names_file_name(char name[names_file_name_size], int n);

// A names file is small text; one far beyond any real one is refused.
const size_t names_file_limit = 256 * 1024;
// A name is 1 to this many characters from ' ' to '~', with no blank at
// either end.
const size_t names_name_limit = 40;
// At most this many problems are kept of one file; the rest are counted.
const size_t names_problems_kept = 20;

// The file, line by line: "perm ID NAME" or "temp ID NAME" (ID decimal,
// 0 to 65535, one blank between the parts, the name the rest of the line),
// blank lines and lines starting with '#' ignored, '\n' or "\r\n" ends.
// A line that is none of these, or that names a type and id given on an
// earlier line, is skipped; problems gets "line N: why" for the first
// names_problems_kept of them. Returns the number of lines skipped.
size_t names_parse(const Uint8 *data, size_t size, names_struct *names,
                   std::vector<std::string> *problems);

// The file's bytes for names: a comment line saying what it is, then the
// perm names, then the temp ones, each by increasing id. names_parse of them
// gives names back.
void names_encode(const names_struct *names, std::vector<Uint8> *bytes);

// Whether text may stand as a name (see names_name_limit).
bool names_valid(const char *text);

// The name of definition id of type, or null when it has none.
const char *names_get(const names_struct *names, int type, Uint16 id);

// Gives definition id of type the name text (names_valid), or none for "".
void names_set(names_struct *names, int type, Uint16 id, const char *text);

// Where the names file keeps its bytes: the file itself, or, when it is a
// symbolic link (a chain of them too), the link's end, but only when that
// is a regular file whose name ends in ".txt" directly in the same STYLES/
// folder (the folder told by its identity, not by the link's text), so that
// styles may share one names file. Any other link (to another folder, out
// of the data directory, missing, a loop, to a FIFO, a device, a directory
// or one of the game's files) is neither read nor written: its line names
// the link and its target (quote_name) and says what the end is.

// Reads the names of style n into *names (replacing them). No file gives no
// names and no line. Returns 0; or -1 with *names empty after a line naming
// the file and one saying why (it cannot be read, is beyond the limit, or
// is a link refused as above); each skipped line of a file that was read is
// reported on its own line.
int names_load(int n, names_struct *names);

// Writes *names as the names file of style n (its end, as above) through a
// synced temporary beside it and a rename over it, so that the file holds
// its old lines or all of the new ones and a link stays a link; the file
// keeps its mode, and one of several hard links becomes a file of its own
// (its other names keep the old bytes), with a line saying so.
// Returns 0, or -1 after a line naming the file.
int names_save(int n, const names_struct *names);

// Names the object (type, id) of style n in its names file as text ("" to
// take its name away), changing nothing else of the file: the file is read
// again just before (so what another editor wrote since is kept) and only
// the first line that names that object is replaced or removed, or a new
// line added at the end with the file's own line end; comments, unknown
// lines, line ends and the file's mode stay. It is written as names_save
// writes (through a link to its end within STYLES/, a hard-linked file made
// one of its own with a line). A file that cannot be read (beyond
// names_file_limit, not a regular file, a link refused as above,
// unreadable) is not replaced. Returns 0 with *names set to the file as it
// is now, or -1 with a line (message_print, so the title shows it) and the
// file as it was.
int names_rename_in_file(int n, int type, Uint16 id, const char *text, names_struct *names);
