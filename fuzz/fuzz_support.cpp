// Input framing and drawing surface of the fuzz targets.
#include "fuzz_support.h"

#include <cstdlib>

// Holds the read position that walks an input file by file, the one surface that all drawings
// share, and the table of positions they are drawn at. A target wraps its input once, then takes
// files in a fixed order.
fuzz_input_struct fuzz_input(const uint8_t *data, size_t size) {
    fuzz_input_struct input = {data, size, 0};
    return input;
}

fuzz_file_struct fuzz_next_file(fuzz_input_struct *input) {
    fuzz_file_struct file = {false, nullptr, 0};
    // The position never passes the size, so this cannot wrap. A tail under 4 bytes is used up,
    // and later calls find nothing either.
    if (input->size - input->position < 4) {
        input->position = input->size;
        return file;
    }
    const uint8_t *field = input->data + input->position;
    uint32_t length = static_cast<uint32_t>(field[0]) | static_cast<uint32_t>(field[1]) << 8 |
                      static_cast<uint32_t>(field[2]) << 16 | static_cast<uint32_t>(field[3]) << 24;
    input->position += 4;
    if (length == 0xFFFFFFFFu) {
        return file;
    }
    size_t available = input->size - input->position;
    file.present = true;
    file.data = input->data + input->position;
    // A length of 100 with 10 bytes left gives 10.
    file.size = length < available ? length : available;
    input->position += file.size;
    return file;
}

SDL_Surface *fuzz_surface(void) {
    static SDL_Surface *surface = nullptr;
    if (surface == nullptr) {
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, fuzz_surface_width, fuzz_surface_height, 8, 0,
                                       0, 0, 0);
        // Without padding, drawing code that took the width for the pitch would go unnoticed.
        if (surface == nullptr || surface->pitch <= surface->w) {
            abort();
        }
    }
    return surface;
}

static const int w = fuzz_surface_width;
static const int h = fuzz_surface_height;

const int fuzz_positions[][2] = {
    {w / 3, h / 3},  {-4, -1},        {w - 4, h - 2},
    {-7, h - 10},    {w - 7, -3},     {2147483000, -2147483000},
    {0, 0},          {w - 1, h - 1},  {-40000, 0},
    {0, -40000},     {-100, h / 2},   {w / 2, -30},
    {w + 60, h / 2}, {w / 2, h + 20}, {40000, 40000},
};
const int fuzz_position_count = sizeof fuzz_positions / sizeof fuzz_positions[0];

const int *fuzz_position_for(size_t input_size, int n) {
    size_t count = static_cast<size_t>(fuzz_position_count);
    // Size 20 starts at 20 % 15 = 5, drawing 1 uses position 6.
    return fuzz_positions[(input_size + static_cast<size_t>(n)) % count];
}
