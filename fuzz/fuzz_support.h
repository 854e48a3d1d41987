// What every fuzz target shares: the framing that turns one input into the
// bytes of a family's files, and a small 8-bit surface to draw on.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

// Splits an input into files: each file is a 4-byte little-endian length and
// that many bytes (cut at the end of the input); the length 0xFFFFFFFF, or an
// input that ends before a length, means the file is absent.
struct fuzz_input_struct {
    const uint8_t *data;
    size_t size;
    size_t position;
};

fuzz_input_struct fuzz_input(const uint8_t *data, size_t size);

// One file of an input: present, with size bytes at data (inside the input),
// or absent, as a loader finds a file that cannot be opened.
struct fuzz_file_struct {
    bool present;
    const Uint8 *data;
    size_t size;
};

// Takes the next file of the input.
fuzz_file_struct fuzz_next_file(fuzz_input_struct *input);

// An 8-bit surface of fuzz_surface_width x fuzz_surface_height whose rows
// have padding, created once. Far smaller than the editor's 640 x 480: the
// drawing clips against whatever size it is given, a frame crosses the edges
// of a small surface more often, and every drawing costs a fraction.
const int fuzz_surface_width = 61;
const int fuzz_surface_height = 37;
SDL_Surface *fuzz_surface(void);

// Positions on, across and off every edge of the surface, and at the ends of
// the int range; the first lies inside.
extern const int fuzz_positions[][2];
extern const int fuzz_position_count;

// The most drawings an input makes. A few bytes can claim tens of thousands
// of frames; all of them are still parsed and freed, but drawing every one
// would cost far more than it could find.
const int fuzz_drawings_limit = 1024;

// The position of drawing number n of an input of input_size bytes: the
// drawings of an input visit every position in turn, from a start that the
// input's size picks. Drawing each frame at every position would cost most
// of an execution in instrumented pixel loops, and over the inputs every
// frame meets every position anyway.
const int *fuzz_position_for(size_t input_size, int n);
