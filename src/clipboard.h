// The clipboard: objects copied from a level, kept in one file of the user's
// state directory that every running editor shares, so that they can be
// pasted into another level or style; its format, reading and writing.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

#include "level.h"
#include "selection.h"

// One copied object: its list (0 perm, 1 temp), id and position. In the
// clipboard the position is relative to the primary object's, wrapping at
// 16 bits as coordinates do.
struct clipboard_object_struct {
    int type;
    Uint16 id;
    Sint16 x;
    Sint16 y;
};

// The copied objects, the permanent ones in list order, then the temporary
// ones; objects[primary] is the primary object, at (0, 0).
struct clipboard_struct {
    std::vector<clipboard_object_struct> objects;
    size_t primary;
};

// The file, little-endian: the signature, the version (u16), the number of
// records (u32, at least 1) and the index of the primary record (u32), then
// the records, each type (u8), id (u16), x and y (s16), then the CRC-32 of
// every byte before it (u32).
const char clipboard_signature[8] = {'Q', 'V', 'E', 'D', 'C', 'L', 'I', 'P'};
const Uint16 clipboard_version = 1;
const size_t clipboard_header_size = 18;
const size_t clipboard_record_size = 7;
const size_t clipboard_checksum_size = 4;
// Both lists at the most a level file holds; a file claiming more is refused
// before anything is allocated for it.
const size_t clipboard_records_limit = 2 * level_objects_limit;
const size_t clipboard_file_limit = clipboard_header_size +
                                    clipboard_records_limit * clipboard_record_size +
                                    clipboard_checksum_size;

// The file's path: clipboard in the user's state directory (src/user_state).
// Returns 0, or -1 when there is no state directory (nothing printed).
int clipboard_path(std::string *path);

// The selected objects of the global level (a selection of at
// least one object that exists) as the clipboard holds them.
void clipboard_copy(const selection_struct *selection, clipboard_struct *clipboard);

// The objects as they are pasted with the primary at (x, y): the others at
// their relative positions from there, wrapping at 16 bits.
void clipboard_place(const clipboard_struct *clipboard, int x, int y,
                     std::vector<clipboard_object_struct> *placed);

// The bytes of the file holding clipboard (at least one object, at most
// clipboard_records_limit).
void clipboard_encode(const clipboard_struct *clipboard, std::vector<Uint8> *bytes);

// Reads the size bytes at data as the file. Returns 0, or -1 with *reason
// saying what is wrong and *clipboard untouched, for bytes that are not such
// a file (another signature or version), claim too many records, have
// another size than their count gives, name the primary or a list that does
// not exist, place the primary anywhere but at (0, 0) or fail their checksum.
int clipboard_parse(const Uint8 *data, size_t size, clipboard_struct *clipboard,
                    std::string *reason);

// Writes clipboard to the file, creating the state directory (private to
// the user) when missing, through a synced temporary renamed over the old
// file, so that a reader finds the old file or all of the new one. Returns
// 0, or -1 after a line naming the file and one saying why.
int clipboard_write(const clipboard_struct *clipboard);

// Reads the file into *clipboard. Returns 0, or -1 with *clipboard untouched
// after a line naming the file and one saying why (nothing copied yet, not a
// clipboard file, damaged, too large).
int clipboard_read(clipboard_struct *clipboard);
