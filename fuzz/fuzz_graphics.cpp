// Fuzzes frame sets from bytes and the text drawn with them: size and frame
// file; every frame drawn at several sizes, and every byte value drawn as text.
#include "fuzz_support.h"
#include "graphics.h"
#include "quorvedit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_input_struct input = fuzz_input(data, size);
    fuzz_file_struct din = fuzz_next_file(&input);
    fuzz_file_struct del = fuzz_next_file(&input);
    graphics_struct loaded = {};
    if (din.present && del.present) {
        graphics_parse(din.data, din.size, del.data, del.size, "GRAPHICS/FONT.DIN",
                       "GRAPHICS/FONT.DEL", &loaded);
    }
    SDL_Surface *surface = fuzz_surface();
    int drawing = 0;
    for (int frame = -1; frame <= loaded.frames && drawing < fuzz_drawings_limit; frame++) {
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
            const int *at = fuzz_position_for(size, drawing++);
            graphics_blit(surface, at[0], at[1], &loaded, frame, picture[0], picture[1]);
        }
    }
    char text[256];
    for (int i = 0; i < 255; i++) {
        text[i] = static_cast<char>(i + 1);
    }
    text[255] = '\0';
    // Text far off the surface costs a clip per glyph: it goes everywhere.
    for (int p = 0; p < fuzz_position_count; p++) {
        blit_text(surface, fuzz_positions[p][0], fuzz_positions[p][1], &loaded, text);
    }
    graphics_free(&loaded);
    graphics_free(&loaded);
    return 0;
}
