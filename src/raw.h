// Raw images: one four-plane picture per .RAW file, stored top row first,
// index 0 transparent.
#pragma once

#include <SDL.h>

#include <cstddef>

struct raw_struct {
    int size;
    Uint8 *frame;
};

// Raw files are refused beyond this many bytes: a raw file is one picture,
// and 16 MiB is one of 4096 x 4096 pixels, over fifty 640 x 480 screens; an
// image held twice while it loads (the file, then the de-interleaved
// picture) still costs 32 MiB.
const size_t raw_file_limit = size_t(16) << 20;

// De-interleaves the size bytes at data of a raw file into *raw; raw_n names
// the file in the line that refuses it. Returns 0, or -1 (reported) with *raw
// untouched when size is beyond raw_file_limit.
int raw_parse(const Uint8 *data, size_t size, const char *raw_n, raw_struct *raw);

// Reads name.RAW whole and parses it with raw_parse. Returns 0, or -1
// (reported) with *raw untouched when it cannot be read or is beyond
// raw_file_limit.
int raw_load(raw_struct *raw, const char *name);

// Releases the image and empties the record. Safe to repeat.
void raw_free(raw_struct *raw);

// Draws the image as a width x height picture with its top-left corner at
// (x, y), clipped to dest; pixels beyond the image's size are not drawn.
void raw_blit(SDL_Surface *dest, int x, int y, const raw_struct *raw, int width, int height);
