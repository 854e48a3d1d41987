// Fuzzes raw images: load, then draw at sizes smaller and larger than the image.
#include "fuzz_support.h"
#include "raw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_enter_scratch_directory();
    fuzz_input_struct input = fuzz_input(data, size);
    fuzz_write_next_file(&input, "GRAPHICS/IMAGE.RAW");
    raw_struct loaded = {};
    raw_load(&loaded, "GRAPHICS/IMAGE");
    SDL_Surface *surface = fuzz_surface();
    int side = 1;
    while (side * side < loaded.size) {
        side++;
    }
    int sizes[][2] = {{1, 1},           {side, side}, {side + 3, side + 3},
                      {loaded.size, 1}, {1, 700},     {0, 10},
                      {-5, 5},          {side, 0},    {loaded.size + 1, 2}};
    for (const auto &picture : sizes) {
        for (int p = 0; p < fuzz_position_count; p++) {
            raw_blit(surface, fuzz_positions[p][0], fuzz_positions[p][1], &loaded, picture[0],
                     picture[1]);
        }
    }
    raw_free(&loaded);
    raw_free(&loaded);
    return 0;
}
