// Fuzzes raw images from bytes: parse, then draw at sizes smaller and larger
// than the image.
#include "fuzz_support.h"
#include "raw.h"

// Parses one framed file into a zeroed image, then draws it at sizes derived from its byte count
// and frees it twice. An absent file still gets drawn, as an empty image.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_input_struct input = fuzz_input(data, size);
    fuzz_file_struct file = fuzz_next_file(&input);
    raw_struct loaded = {};
    if (file.present) {
        raw_parse(file.data, file.size, "GRAPHICS/IMAGE.RAW", &loaded);
    }
    SDL_Surface *surface = fuzz_surface();
    // The smallest square that holds the image: size 10 gives side 4, size 0 gives 1.
    int side = 1;
    while (side * side < loaded.size) {
        side++;
    }
    int sizes[][2] = {{1, 1},           {side, side}, {side + 3, side + 3},
                      {loaded.size, 1}, {1, 700},     {0, 10},
                      {-5, 5},          {side, 0},    {loaded.size + 1, 2}};
    int drawing = 0;
    for (const auto &picture : sizes) {
        const int *at = fuzz_position_for(size, drawing++);
        raw_blit(surface, at[0], at[1], &loaded, picture[0], picture[1]);
    }
    raw_free(&loaded);
    raw_free(&loaded);
    return 0;
}
