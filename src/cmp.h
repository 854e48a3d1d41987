// Compressed animation sets: an index file (.IND) of sizes and frame counts
// and a stream file (.CMP) of four-plane, nibble-coded frames.
#pragma once

#include <SDL.h>

#include <cstddef>

// One animation: frames code streams; frame_size[j] is the length of frame j,
// so that a frame cut short by the end of its file is never read past.
struct cmp_animation_struct {
    Uint8 width;
    Uint8 height;
    Uint8 frames;
    Uint8 **frame;
    int *frame_size;
};

struct cmp_struct {
    int animations;
    cmp_animation_struct *animation;
};

// Six bytes of an index file can ask for 255 frames, each costing a pointer
// and a length even when the stream holds nothing for it; a real set has a
// few thousand frames at most, so an index file may ask for this many in all.
const size_t cmp_frames_limit = size_t(1) << 16;

// The two files of the animation set name are name followed by these.
const char cmp_index_extension[] = ".IND";
const char cmp_stream_extension[] = ".CMP";

// Loads name.IND and name.CMP. Returns 0, or -1 (reported) with *cmp untouched
// when a file cannot be opened or the index asks for more than cmp_frames_limit
// frames. A frame cut short by the end of the stream keeps the bytes it has.
int cmp_load(cmp_struct *cmp, const char *name);

// Releases everything cmp_load allocated and empties the record. Safe to repeat.
void cmp_free(cmp_struct *cmp);

// Draws frame frame of animation animation with its origin at (x, y),
// clipped to dest. An animation or frame that does not exist draws nothing.
void cmp_blit(SDL_Surface *dest, int x, int y, const cmp_struct *cmp, int animation, int frame);
