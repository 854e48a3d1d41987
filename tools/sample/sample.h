// The sample data directory: every style, tribe, font and level it holds,
// drawn by this generator alone, and the writing of it under a directory.
#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "level.h"

// A pixel that a picture leaves undrawn: transparent in the formats that have
// transparency, the background colour (palette index 0) in style blocks.
const int sample_clear = -1;

// The palette index every font glyph is drawn in: entry 1 of each sample
// tribe palette, which is dark, so the text shows on the panels' entry 255
// (never set by the editor, so white from the display's default palette).
const int sample_font_ink = 1;

// A picture of width x height pixels, row by row from the top: palette
// indices, or sample_clear.
struct sample_image_struct {
    int width;
    int height;
    std::vector<int> pixels;
};

// One compressed animation: the sizes its index entry states and its frames.
struct sample_animation_struct {
    Uint16 width;
    Uint16 height;
    std::vector<sample_image_struct> frames;
};

// One object definition as the style files describe it: frames[j] holds the
// width x height cells of frame j (block indices of the definition's type, or
// style_empty_cell). A definition whose shares is not -1 points its frame
// table at that of definition shares of the same list, whose cells it has.
struct sample_definition_struct {
    const char *name;
    Uint16 id;
    Uint8 width;
    Uint8 height;
    Uint16 unknown[4];
    std::vector<std::vector<Uint16>> frames;
    int shares;
};

// One decoded 8x2 block, row by row: byte by * 8 + bx.
typedef std::array<Uint8, 16> sample_block;

// One style; lists indexed by object type (0 perm, 1 temp). The palette
// holds 6-bit components for display entries 32 to 239.
struct sample_style_struct {
    int number;
    const char *name;
    Uint8 palette[208][3];
    std::vector<sample_definition_struct> definitions[2];
    std::vector<sample_block> blocks[2];
    std::vector<sample_animation_struct> animations;
};

// One tribe bundle: 6-bit palette for display entries 0 to 31, animations
// and the panel frame set (index 0 of a panel frame is transparent).
struct sample_tribe_struct {
    int number;
    Uint8 palette[32][3];
    std::vector<sample_animation_struct> animations;
    std::vector<sample_image_struct> panel;
};

// One level: its header (whose objects and object fields stay 0 and null)
// and its two object lists, indexed by object type.
struct sample_level_struct {
    int number;
    level_struct header;
    std::vector<level_object_struct> objects[2];
};

struct sample_content_struct {
    std::vector<sample_style_struct> styles;
    std::vector<sample_tribe_struct> tribes;
    std::vector<sample_image_struct> font;
    std::vector<sample_level_struct> levels;
};

// Fills *content with everything the sample directory holds; the same
// content on every call.
void sample_build(sample_content_struct *content);

// Whether directory exists and holds an entry (a directory that cannot be
// read counts as empty: the writing names what fails). The sample is never
// written over files without being asked to.
bool sample_holds_files(const char *directory);

// Writes the sample data under directory: directory/LEVELS, STYLES and
// GRAPHICS are created when missing and their files replaced. Returns 0, or
// -1 after a line naming the directory or file that could not be written.
int sample_write(const char *directory);
