// Compressed animation sets: loading the index and stream files, finding each
// frame's end from its codes, and drawing a frame plane by plane.
#include "cmp.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "binary.h"
#include "file_pair.h"
#include "memory.h"

static const size_t index_entry_size = 6;

// Command bytes that are codes of their own, and the count of end-of-plane
// codes that completes a frame.
static const Uint8 end_of_row = 0x00;
static const Uint8 end_of_plane = 0xFF;
static const int planes = 4;

// Walks the codes of the frame that starts at start of the size bytes of
// stream, exactly as cmp_blit consumes them, and returns the position after
// its fourth end-of-plane code. A pixel byte of 0xFF inside a literal run is
// stepped over, never counted. At and past the end the stream reads as
// end-of-plane codes, so that the walk over a frame cut short still stops.
static size_t frame_end(const Uint8 *stream, size_t size, size_t start) {
    size_t o = start;
    int ended = 0;
    while (ended < planes) {
        Uint8 c = o < size ? stream[o] : end_of_plane;
        o++;
        if (c == end_of_plane) {
            ended++;
            continue;
        }
        int nibbles[2] = {c >> 4, c & 0x0F};
        for (int n : nibbles) {
            if (n >= 1 && n <= 8) {
                o += static_cast<size_t>(n);
            }
        }
    }
    return o;
}

static const file_pair_struct set_files = {{cmp_index_extension, cmp_stream_extension},
                                           {cmp_index_file_limit, cmp_stream_file_limit}};

int cmp_parse(const Uint8 *ind, size_t ind_size, const Uint8 *stream, size_t stream_size,
              const char *ind_n, const char *cmp_n, cmp_struct *cmp) {
    if (file_pair_check(&set_files, ind_size, stream_size, __FILE__, __LINE__, ind_n, cmp_n) != 0) {
        return -1;
    }
    // Each entry's frame count lies in its fifth byte; only that low byte counts.
    size_t count = ind_size / index_entry_size;
    binary_reader_struct reader = binary_reader(ind, ind_size);
    size_t frames = 0;
    for (size_t i = 0; i < count; i++) {
        Uint8 entry_frames = 0;
        binary_seek(&reader, i * index_entry_size + 4);
        binary_read_u8(&reader, &entry_frames);
        frames += entry_frames;
    }
    if (frames > cmp_frames_limit) {
        printf("%s:%d\t%s: asks for %zu frames, more than %zu\n", __FILE__, __LINE__, ind_n, frames,
               cmp_frames_limit);
        return -1;
    }

    cmp_animation_struct *animations =
        static_cast<cmp_animation_struct *>(memory_alloc(count, sizeof(cmp_animation_struct)));
    binary_seek(&reader, 0);
    size_t start = 0;
    for (size_t i = 0; i < count; i++) {
        cmp_animation_struct *animation = &animations[i];
        // The record keeps the low byte of each 16-bit field.
        Uint16 width = 0;
        Uint16 height = 0;
        Uint16 frame_count = 0;
        binary_read_u16(&reader, &width);
        binary_read_u16(&reader, &height);
        binary_read_u16(&reader, &frame_count);
        animation->width = static_cast<Uint8>(width & 0xFF);
        animation->height = static_cast<Uint8>(height & 0xFF);
        animation->frames = static_cast<Uint8>(frame_count & 0xFF);
        animation->frame = static_cast<Uint8 **>(memory_alloc(animation->frames, sizeof(Uint8 *)));
        animation->frame_size = static_cast<int *>(memory_alloc(animation->frames, sizeof(int)));
        for (int j = 0; j < animation->frames; j++) {
            // Frames follow one another in the stream; one cut short by the
            // end of the file keeps only the bytes that exist.
            size_t end = frame_end(stream, stream_size, start);
            if (end > stream_size) {
                end = stream_size;
            }
            size_t size = end - start;
            Uint8 *frame = static_cast<Uint8 *>(memory_alloc(size, 1));
            if (size > 0) {
                memcpy(frame, stream + start, size);
            }
            animation->frame[j] = frame;
            animation->frame_size[j] = static_cast<int>(size);
            start = end;
        }
    }
    cmp->animations = static_cast<int>(count);
    cmp->animation = animations;
    return 0;
}

int cmp_load(cmp_struct *cmp, const char *name) {
    file_pair_files_struct files;
    if (file_pair_load(&files, &set_files, __FILE__, __LINE__, name) != 0) {
        return -1;
    }
    const std::vector<Uint8> &index = files.bytes[0];
    const std::vector<Uint8> &stream = files.bytes[1];
    return cmp_parse(index.data(), index.size(), stream.data(), stream.size(), files.path[0],
                     files.path[1], cmp);
}

void cmp_free(cmp_struct *cmp) {
    for (int i = 0; cmp->animation != nullptr && i < cmp->animations; i++) {
        cmp_animation_struct *animation = &cmp->animation[i];
        for (int j = 0; animation->frame != nullptr && j < animation->frames; j++) {
            memory_free(animation->frame[j]);
        }
        memory_free(animation->frame);
        memory_free(animation->frame_size);
        animation->frame = nullptr;
        animation->frame_size = nullptr;
    }
    memory_free(cmp->animation);
    cmp->animation = nullptr;
    cmp->animations = 0;
}

void cmp_blit(SDL_Surface *dest, int x, int y, const cmp_struct *cmp, int animation, int frame) {
    if (cmp->animation == nullptr || animation < 0 || animation >= cmp->animations) {
        return;
    }
    const cmp_animation_struct *a = &cmp->animation[animation];
    if (a->frame == nullptr || a->frame_size == nullptr || frame < 0 || frame >= a->frames) {
        return;
    }
    const Uint8 *codes = a->frame[frame];
    const long long size = a->frame_size[frame];
    Uint8 *pixels = static_cast<Uint8 *>(dest->pixels);
    // Positions in 64 bits: a long stream can move the column or row far.
    long long o = 0;
    long long sy = 0;
    long long sx = 0;
    int p = 0;
    while (p < planes && o < size) {
        Uint8 c = codes[o++];
        if (c == end_of_row) {
            sx = 0;
            sy++;
            continue;
        }
        if (c == end_of_plane) {
            // The plane column stays where the plane's last row left it.
            sy = 0;
            p++;
            continue;
        }
        int nibbles[2] = {c >> 4, c & 0x0F};
        for (int n : nibbles) {
            if (n == 0) {
                sx = 0;
                sy++;
            } else if (n <= 8) {
                // A run stays on one row.
                const long long row = static_cast<long long>(y) + sy;
                const bool row_on = row >= 0 && row < dest->h;
                for (int k = 0; k < n; k++) {
                    if (o >= size) {
                        return;
                    }
                    long long column = static_cast<long long>(x) + 4 * sx + p;
                    if (row_on && column >= 0 && column < dest->w) {
                        pixels[row * dest->pitch + column] = codes[o];
                    }
                    o++;
                    sx++;
                }
            } else if (n <= 14) {
                sx += n - 8;
            } else {
                printf("%s:%d\n", __FILE__, __LINE__);
            }
        }
    }
}
