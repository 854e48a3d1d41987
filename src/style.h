// The style: palette, object definitions with their frames, blocks and the
// animation set, loaded from STYLES/, and the drawing of one object frame.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

#include "cmp.h"

// One decoded 8x2 block, row by row: byte by * 8 + bx.
typedef Uint8 style_block[16];

// An empty cell of a frame: it names no block.
const Uint16 style_empty_cell = 0xFFFF;

// One object definition; frame[j] holds width * height cells, row by row.
struct style_object_struct {
    Uint16 id;
    Uint8 width;
    Uint8 height;
    Uint8 frames;
    Uint16 frl;
    Uint16 unknown[4];
    Uint16 **frame;
};

// The box of a placed object drawn by a definition: 8 pixels a cell across
// and 2 down from its (x, y), the half-open rectangle [left, right) x
// [top, bottom). Drawing, hit testing, the selection frames, the rectangle
// selection and the overview all use it; in 64 bits, so that no position
// plus size wraps.
struct style_box_struct {
    long long left;
    long long top;
    long long right;
    long long bottom;
};

inline long long style_box_width(const style_object_struct *d) {
    return 8LL * d->width;
}

inline long long style_box_height(const style_object_struct *d) {
    return 2LL * d->height;
}

inline style_box_struct style_box(const style_object_struct *d, long long x, long long y) {
    return style_box_struct{x, y, x + style_box_width(d), y + style_box_height(d)};
}

// Arrays indexed by object type (0 perm, 1 temp).
struct style_struct {
    int objects[2];
    style_object_struct *object[2];
    int blocks[2];
    style_block *block[2];
    cmp_struct skill;
    SDL_Color palette[208];
};

// The level's style; starts empty.
extern style_struct style;

// Turns a 6-bit palette component of the game's files into a display
// component: trunc(v * 4.047619f), low eight bits (63 gives 254).
Uint8 style_scale_component(Uint8 v);

// Every style file is refused beyond this many bytes. A cell names one of at
// most 65,535 blocks, so the largest block file a style can use holds 65,535
// records of 16 bytes, just under 1 MiB; the frame-list file is reached only
// through 16-bit offsets and counts (some 320 KiB at most), 1 MiB of object
// file is 69,905 definitions, more than there are ids, and a palette is 624
// bytes. Real style files are tens of KB.
const size_t style_file_limit = size_t(1) << 20;

// Sets the r, g and b of the first entries colours of palette from the size
// bytes at data of a palette file: three 6-bit components per entry, scaled;
// components past the end are 0. Reads nothing beyond 3 * entries bytes.
void style_read_palette(const Uint8 *data, size_t size, SDL_Color *palette, int entries);

// Every name of a style's files is built here, relative to the data
// directory, with numbers of at least three digits; each fits this many bytes.
const size_t style_name_size = 32;

enum style_file {
    style_palette_file,    // STYLES/DATA<n>.PAL
    style_objects_file,    // STYLES/PERM<n>.OBJ for type 0, STYLES/TEMP<n>.OBJ for type 1
    style_frames_file,     // STYLES/PERM<n>.FRL, STYLES/TEMP<n>.FRL
    style_blocks_file,     // STYLES/PERM<n>.BLK, STYLES/TEMP<n>.BLK
    style_animations_file, // STYLES/OBJEC<n>, the name cmp_load takes
};

// The name of file of style n; type (0 perm, 1 temp) counts for the object,
// frame-list and block files only.
void style_file_name(char name[style_name_size], style_file file, int type, int n);

// The directory of every style file, as its lock and its journal name it.
extern const char *const style_directory;

// Whether name (a file name in style_directory) is one of a style's files
// as style_file_name makes them, the animation set's two with .IND and
// .CMP; *n is then its style number.
bool style_file_named(const std::string &name, long *n);

// Finishes or undoes a replacement of style files (quorvedit-style import)
// that a crash interrupted; the caller holds commit_lock(style_directory).
// A journal with a record that names anything but files of one style is set
// aside unread. Returns 0 when no journal is left, or -1 after the lines of
// the problem.
int style_recover(void);

// Loads style n: palette, temp objects and blocks, perm objects and blocks,
// then the animation set, under the lock of style_directory after
// style_recover (so never a mix of an import's old and new files). Returns
// 0, or -1 at the first failure (reported); what loaded before it stays,
// with consistent counts and arrays.
int style_load(style_struct *style, int n);

// Fifteen bytes of an object file can ask for 255 frames of 255 x 255 cells;
// a small file must not make the editor allocate gigabytes. A real style asks
// for some ten thousand cells and a few hundred frames per object file, so
// these bounds lie far above it: 8 MB of cells, 512 KB of frame pointers, and
// a few million cell values read from the frame-list file.
const size_t style_cells_limit = size_t(1) << 22;
const size_t style_frames_limit = size_t(1) << 16;
const size_t style_values_limit = size_t(1) << 22;

// Parses the obj_size bytes at obj of an object file and the frl_size bytes
// at frl of its frame-list file into a new array of definitions with their
// frames; obj_n and frl_n name the two files in the lines that refuse them.
// Returns 0, or -1 (reported) with *objects and *object untouched when either
// holds more than style_file_limit bytes or the definitions ask for more
// cells, frames or cell values than the limits above. An entry of an unknown
// type, a sparse record outside the grid, dense values beyond it and anything
// past the end of the frame-list bytes leave their cells empty.
int style_parse_objects(const Uint8 *obj, size_t obj_size, const Uint8 *frl, size_t frl_size,
                        const char *obj_n, const char *frl_n, int *objects,
                        style_object_struct **object);

// Reads the object file obj_n and the frame-list file frl_n whole and parses
// them with style_parse_objects. Returns 0, or -1 (reported) with *objects
// and *object untouched when a file cannot be read, is beyond
// style_file_limit or is refused by the parse.
int style_load_objects(int *objects, style_object_struct **object, const char *obj_n,
                       const char *frl_n);

// De-interleaves the size bytes at data of a block file into a new array of
// size / 16 blocks (a remainder is never read); blk_n names the file in the
// line that refuses it. Returns 0, or -1 (reported) with *blocks and *block
// untouched when size is beyond style_file_limit.
int style_parse_blocks(const Uint8 *data, size_t size, const char *blk_n, int *blocks,
                       style_block **block);

// Reads the block file blk_n whole and parses it with style_parse_blocks.
// Returns 0, or -1 (reported) with *blocks and *block untouched.
int style_load_blocks(int *blocks, style_block **block, const char *blk_n);

// Releases everything style_load allocated; the palette stays. Safe to repeat.
void style_free(style_struct *style);

// Draws frame frame of definition object of type type with its top-left
// pixel at (x, y), clipped to dest. Empty cells, cells naming no block and
// requests for what does not exist leave the surface untouched; a definition
// of width or height 0 has no cells, and none is read.
void style_blit_object(SDL_Surface *dest, int x, int y, const style_struct *style, int type,
                       int object, int frame);

// Draws frame frame of definition object of type type scaled into the width x
// height box at (x, y), nearest neighbour: box pixel (i, j) shows the pixel of
// the full picture (8 * width cells by 2 * height cells of the definition)
// under the centre of the box pixel, as style_blit_object would have drawn it.
// Pixels whose source is an empty cell or a cell naming no block are left
// untouched; clipped to dest; a box or picture without area draws nothing.
void style_blit_object_scaled(SDL_Surface *dest, int x, int y, int width, int height,
                              const style_struct *style, int type, int object, int frame);
