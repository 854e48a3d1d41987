// What every fuzz target shares: a scratch directory, the framing that turns
// one input into the files of a family, and a 640x480 8-bit surface.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

// Enters a fresh scratch directory (once per process) holding LEVELS/,
// STYLES/ and GRAPHICS/.
void fuzz_enter_scratch_directory(void);

// Splits an input into files: each file is a 4-byte little-endian length and
// that many bytes (cut at the end of the input); the length 0xFFFFFFFF, or an
// input that ends before a length, means the file is absent.
struct fuzz_input_struct {
    const uint8_t *data;
    size_t size;
    size_t position;
};

fuzz_input_struct fuzz_input(const uint8_t *data, size_t size);

// Writes the next file of the input to path, or removes path when that file
// is absent.
void fuzz_write_next_file(fuzz_input_struct *input, const char *path);

// A 640x480 8-bit surface, created once; its pixels are cleared by fuzz_surface_clear.
SDL_Surface *fuzz_surface(void);

// Positions on, across and off every edge of the 640x480 surface.
extern const int fuzz_positions[][2];
extern const int fuzz_position_count;

// Removes every file in directory (not recursively).
void fuzz_clear_directory(const char *directory);
