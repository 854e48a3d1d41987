// The pictures of a style's frames: 8-bit indexed PNG files written with the
// display's 256 colours and a transparent index, and PNG files of any kind
// read back, bounded, into pixels that say how they were given.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

// The largest picture a frame can be: 255 cells of 8 pixels across, 255 of 2 down.
const int style_picture_max_width = 255 * 8;
const int style_picture_max_height = 255 * 2;
// A PNG file of a frame is refused beyond this many bytes (an uncompressed
// picture of the largest frame is about 4 MB).
const size_t style_picture_file_limit = size_t(16) << 20;

// Encodes width x height pixels (row by row, palette indices) as an 8-bit
// indexed PNG with the 256 colours, index transparent (0 to 255) made fully
// transparent, or none when transparent is -1. Returns 0, or -1 when the
// size is outside 1 .. the maxima above or the encoder fails.
int style_picture_encode(int width, int height, const std::vector<Uint8> &pixels,
                         const SDL_Color colours[256], int transparent, std::vector<Uint8> *out);

// A picture read back. by_index: an 8-bit indexed PNG of 256 colours, whose
// indices are the display's own (as export writes them): index holds them
// and rgba the colour and alpha each index has in the file. Any other PNG is
// read by colour: rgba holds each pixel, index is empty.
struct style_picture_struct {
    int width;
    int height;
    bool by_index;
    std::vector<Uint8> index;
    std::vector<Uint8> rgba;
};

// Decodes the size bytes at data as a PNG into *picture. Returns 0, or -1
// with *reason set (one line) when it is no PNG, is damaged, or is wider or
// taller than the maxima above (refused before its pixels are held).
int style_picture_decode(const Uint8 *data, size_t size, style_picture_struct *picture,
                         std::string *reason);
