// Fuzzes frame sets and the text drawn with them: size and frame file; every
// frame drawn at several sizes, and every byte value drawn as text.
#include "fuzz_support.h"
#include "graphics.h"
#include "quorvedit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_enter_scratch_directory();
    fuzz_input_struct input = fuzz_input(data, size);
    fuzz_write_next_file(&input, "GRAPHICS/FONT.DIN");
    fuzz_write_next_file(&input, "GRAPHICS/FONT.DEL");
    graphics_struct loaded = {};
    graphics_load(&loaded, "GRAPHICS/FONT");
    SDL_Surface *surface = fuzz_surface();
    for (int frame = -1; frame <= loaded.frames; frame++) {
        int frame_size = frame >= 0 && frame < loaded.frames ? loaded.size[frame] : 64;
        int width = frame_size % 97 + 1;
        // Sizes that fit the frame, that exceed it, and the glyph size.
        int sizes[][2] = {{8, 8},
                          {width, frame_size / width},
                          {width, frame_size / width + 2},
                          {frame_size + 1, 1},
                          {0, 5},
                          {-3, 4}};
        for (const auto &picture : sizes) {
            for (int p = 0; p < fuzz_position_count; p++) {
                graphics_blit(surface, fuzz_positions[p][0], fuzz_positions[p][1], &loaded, frame,
                              picture[0], picture[1]);
            }
        }
    }
    char text[256];
    for (int i = 0; i < 255; i++) {
        text[i] = static_cast<char>(i + 1);
    }
    text[255] = '\0';
    for (int p = 0; p < fuzz_position_count; p++) {
        blit_text(surface, fuzz_positions[p][0], fuzz_positions[p][1], &loaded, text);
    }
    graphics_free(&loaded);
    graphics_free(&loaded);
    return 0;
}
