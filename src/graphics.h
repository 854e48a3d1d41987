// Frame sets: a size file (.DIN) of 16-bit frame sizes and a frame file (.DEL)
// of frames stored bottom row first, index 0 transparent; and the font.
#pragma once

#include <SDL.h>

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

// A frame file shorter than its size file announces leaves the missing bytes
// 0, and those bytes cost memory that no file backs: a 1 MB size file can
// announce 500,000 frames of 65,535 bytes, 32 GB. A real frame set misses no
// bytes at all, so 16 MB of unbacked bytes (some 50 full 640 x 480 screens)
// is far beyond any truncated real set and still cheap to allocate.
extern const unsigned long long graphics_max_missing_bytes;

// Loads name.DIN and name.DEL. Returns 0, or -1 (reported) with *graphics
// untouched, when either file cannot be opened or the sizes announce more than
// graphics_max_missing_bytes beyond what the frame file holds. Frame bytes
// missing from a short frame file are 0.
int graphics_load(graphics_struct *graphics, const char *name);

// Releases every frame and both arrays and empties the record. Safe to repeat.
void graphics_free(graphics_struct *graphics);

// Draws frame frame as a width x height picture with its top-left corner at
// (x, y), clipped to dest. Bytes the frame lacks, like a frame that does not
// exist, count as transparent.
void graphics_blit(SDL_Surface *dest, int x, int y, const graphics_struct *graphics, int frame,
                   int width, int height);
