// Frame sets: a size file (.DIN) of 16-bit frame sizes and a frame file (.DEL)
// of frames stored bottom row first, index 0 transparent; and the font.
#pragma once

#include <SDL.h>

struct graphics_struct {
    int frames;
    Uint16 *size;
    Uint8 **frame;
};

// The panel font, loaded from GRAPHICS/FONT; starts empty.
extern graphics_struct font;

// Loads name.DIN and name.DEL. Returns 0, or -1 (reported) with *graphics
// untouched. Frame bytes missing from a short frame file are 0.
int graphics_load(graphics_struct *graphics, const char *name);

// Releases every frame and both arrays and empties the record. Safe to repeat.
void graphics_free(graphics_struct *graphics);

// Draws frame frame as a width x height picture with its top-left corner at
// (x, y), clipped to dest. Bytes the frame lacks, like a frame that does not
// exist, count as transparent.
void graphics_blit(SDL_Surface *dest, int x, int y, const graphics_struct *graphics, int frame,
                   int width, int height);
