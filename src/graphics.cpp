// Frame sets: loading a size file and a frame file into numbered frames,
// releasing them, drawing one frame clipped to a surface; and the global font.
#include "graphics.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "binary.h"
#include "blit.h"
#include "file_pair.h"
#include "memory.h"

graphics_struct font = {0, nullptr, nullptr};

const unsigned long long graphics_max_missing_bytes = 1024 * 1024;

static const file_pair_struct set_files = {{graphics_size_extension, graphics_frame_extension},
                                           {graphics_sizes_file_limit, graphics_frames_file_limit}};

int graphics_parse(const Uint8 *din, size_t din_size, const Uint8 *del, size_t del_size,
                   const char *din_n, const char *del_n, graphics_struct *graphics) {
    if (file_pair_check(&set_files, din_size, del_size, __FILE__, __LINE__, din_n, del_n) != 0) {
        return -1;
    }
    // An odd last byte of the size file is not a frame.
    size_t count = din_size / 2;

    // Every size is read before anything is allocated, so that a size file
    // announcing far more than the frame file holds is refused cheaply.
    binary_reader_struct sizes = binary_reader(din, din_size);
    unsigned long long announced = 0;
    for (size_t i = 0; i < count; i++) {
        Uint16 size = 0;
        binary_read_u16(&sizes, &size);
        announced += size;
    }
    if (announced > del_size && announced - del_size > graphics_max_missing_bytes) {
        printf("%s:%d\t%s: frame sizes announce %llu bytes more than %s holds\n", __FILE__,
               __LINE__, din_n, announced - del_size, del_n);
        return -1;
    }

    Uint16 *size = static_cast<Uint16 *>(memory_alloc(count, sizeof(Uint16)));
    Uint8 **frame = static_cast<Uint8 **>(memory_alloc(count, sizeof(Uint8 *)));
    // Frame i starts where frame i - 1 ended in the frame file.
    binary_seek(&sizes, 0);
    size_t offset = 0;
    for (size_t i = 0; i < count; i++) {
        size[i] = 0;
        binary_read_u16(&sizes, &size[i]);
        frame[i] = static_cast<Uint8 *>(memory_alloc(size[i], 1));
        size_t present = offset < del_size ? del_size - offset : 0;
        if (present > size[i]) {
            present = size[i];
        }
        if (present > 0) {
            memcpy(frame[i], del + offset, present);
        }
        if (present < size[i]) {
            memset(frame[i] + present, 0, size[i] - present);
        }
        offset += size[i];
    }
    graphics->frames = static_cast<int>(count);
    graphics->size = size;
    graphics->frame = frame;
    return 0;
}

int graphics_load(graphics_struct *graphics, const char *name) {
    file_pair_files_struct files;
    if (file_pair_load(&files, &set_files, __FILE__, __LINE__, name) != 0) {
        return -1;
    }
    const std::vector<Uint8> &din = files.bytes[0];
    const std::vector<Uint8> &del = files.bytes[1];
    return graphics_parse(din.data(), din.size(), del.data(), del.size(), files.path[0],
                          files.path[1], graphics);
}

void graphics_free(graphics_struct *graphics) {
    if (graphics->frame != nullptr) {
        for (int i = 0; i < graphics->frames; i++) {
            memory_free(graphics->frame[i]);
        }
    }
    memory_free(graphics->frame);
    graphics->frame = nullptr;
    memory_free(graphics->size);
    graphics->size = nullptr;
    graphics->frames = 0;
}

// Eight pixels at a time: glyph rows mix ink and holes unpredictably, so a
// mask of the non-zero bytes replaces a branch per pixel.
static inline void blend_eight(Uint8 *to, const Uint8 *from) {
    Uint64 ink;
    Uint64 under;
    memcpy(&ink, from, 8);
    memcpy(&under, to, 8);
    const Uint64 low7 = 0x7F7F7F7F7F7F7F7Full;
    // Bit 7 of each byte is set when the byte is not 0; no carry crosses
    // into the next byte.
    Uint64 set = (ink | ((ink & low7) + low7)) & ~low7;
    Uint64 mask = (set >> 7) * 0xFF;
    under = (ink & mask) | (under & ~mask);
    memcpy(to, &under, 8);
}

void graphics_blit(SDL_Surface *dest, int x, int y, const graphics_struct *graphics, int frame,
                   int width, int height) {
    if (frame < 0 || frame >= graphics->frames) {
        return;
    }
    const Uint8 *bytes = graphics->frame[frame];
    long long present = graphics->size[frame];
    blit_clip_struct clip;
    if (!blit_clip(dest, x, y, width, height, &clip)) {
        return;
    }
    const long long first_x = clip.first_x;
    const long long last_x = clip.last_x;
    Uint8 *pixels = static_cast<Uint8 *>(dest->pixels);
    if (first_x == 0 && last_x == width && clip.first_y == 0 && clip.last_y == height &&
        width % 8 == 0 && present >= static_cast<long long>(width) * height) {
        // The whole frame on the surface with every byte present, as a glyph
        // of the panels' text is: the same blend without any per-row limit.
        const Uint8 *from = bytes + static_cast<ptrdiff_t>(height - 1) * width;
        Uint8 *to = pixels + static_cast<ptrdiff_t>(y) * dest->pitch + x;
        for (int sy = 0; sy < height; sy++) {
            for (int sx = 0; sx < width; sx += 8) {
                blend_eight(to + sx, from + sx);
            }
            from -= width;
            to += dest->pitch;
        }
        return;
    }
    for (long long sy = clip.first_y; sy < clip.last_y; sy++) {
        // Frames are stored bottom row first.
        long long start = (height - 1 - sy) * static_cast<long long>(width);
        // Bytes the frame lacks are transparent.
        long long end = present - start < last_x ? present - start : last_x;
        if (end <= first_x) {
            continue;
        }
        // Only the addresses of bytes that exist are formed: row + sx and
        // start + sx for the visible columns sx of this row.
        long long row = (y + sy) * dest->pitch + x;
        long long sx = first_x;
        for (; sx + 8 <= end; sx += 8) {
            blend_eight(pixels + (row + sx), bytes + (start + sx));
        }
        for (; sx < end; sx++) {
            Uint8 value = bytes[start + sx];
            if (value != 0) {
                pixels[row + sx] = value;
            }
        }
    }
}
