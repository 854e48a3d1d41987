// Frame sets: a size file (.DIN) of 16-bit frame sizes and a frame file (.DEL)
// of frames stored bottom row first, index 0 transparent; and the font.
#pragma once

#include <SDL.h>

#include <cstddef>

struct graphics_struct {
    int frames;
    Uint16 *size;
    Uint8 **frame;
};

// The two files of the frame set name are name followed by these.
const char graphics_size_extension[] = ".DIN";
const char graphics_frame_extension[] = ".DEL";

// The name of the panel font's frame set, relative to the data directory.
const char graphics_font_name[] = "GRAPHICS/FONT";

// The panel font, loaded from graphics_font_name; starts empty.
extern graphics_struct font;

// Size files are refused beyond this many bytes: 32,768 frames, where a real
// set has some hundreds at most (the font 68), and each frame costs a few
// dozen bytes of bookkeeping even when it is empty.
const size_t graphics_sizes_file_limit = 65536;

// Frame files are refused beyond this many bytes. A glyph is 64 bytes and a
// 640 x 80 panel 51,200; 8 MiB holds over 160 such panels, and a set held
// twice while it loads (the file, then its frames) still costs under 20 MB.
const size_t graphics_frames_file_limit = size_t(8) << 20;

// A frame file shorter than its size file announces leaves the missing bytes
// 0, and those bytes cost memory that no file backs: a size file within its
// limit can announce 32,768 frames of 65,535 bytes, 2 GB. A real frame set
// misses no bytes at all, and a copy cut short misses its tail: 1 MiB of
// unbacked bytes (sixteen frames of the largest size) is far beyond that and
// keeps a few bytes of size file from costing more than the frame file may.
extern const unsigned long long graphics_max_missing_bytes;

// Parses the din_size bytes at din of a size file and the del_size bytes at
// del of its frame file into *graphics; din_n and del_n name the two files in
// the lines that refuse them. Returns 0, or -1 (reported) with *graphics
// untouched, when either is beyond its file limit or the sizes announce more
// than graphics_max_missing_bytes beyond what the frame file holds. Frame
// bytes missing from a short frame file are 0.
int graphics_parse(const Uint8 *din, size_t din_size, const Uint8 *del, size_t del_size,
                   const char *din_n, const char *del_n, graphics_struct *graphics);

// Reads name.DIN and name.DEL whole and parses them with graphics_parse.
// Returns 0, or -1 (reported) with *graphics untouched, when either file
// cannot be read, is beyond its limit or is refused by the parse. The frame
// file is not tried when the size file cannot be read.
int graphics_load(graphics_struct *graphics, const char *name);

// Releases every frame and both arrays and empties the record. Safe to repeat.
void graphics_free(graphics_struct *graphics);

// Draws frame frame as a width x height picture with its top-left corner at
// (x, y), clipped to dest. Bytes the frame lacks, like a frame that does not
// exist, count as transparent.
void graphics_blit(SDL_Surface *dest, int x, int y, const graphics_struct *graphics, int frame,
                   int width, int height);
