// The sample font: 68 frames of 8x8 pixels whose frames 30 to 67 are our own
// glyphs for the digits, the letters a to z, space and "!".
#pragma once

#include "sample.h"

// Frame index of the first glyph (digit 0) and the number of frames.
const int sample_font_first_glyph = 30;
const int sample_font_frames = 68;

// The characters the glyph frames 30 to 67 show, in frame order.
extern const char sample_font_characters[];

// Appends the 68 font frames to *font, each 8x8, top row first; glyph pixels
// are sample_font_ink, everything else sample_clear.
void sample_font_build(std::vector<sample_image_struct> *font);
