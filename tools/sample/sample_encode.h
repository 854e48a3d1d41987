// Turning the sample content into the bytes of the game's files: each
// writer is the inverse of its loader, field by field, little-endian.
#pragma once

#include <SDL.h>

#include <vector>

#include "sample.h"

// entries colours of three 6-bit components, red, green, blue.
void encode_palette(const Uint8 (*palette)[3], int entries, std::vector<Uint8> *out);

// The object file (15-byte records) and the frame-list file of one type.
// Returns 0, or -1 when a table, entry or sparse data area would start past
// the 16-bit offsets' reach.
int encode_objects(const std::vector<sample_definition_struct> &definitions,
                   std::vector<Uint8> *obj, std::vector<Uint8> *frl);

// The block file: one 16-byte record per block, four planes of four bytes.
void encode_blocks(const std::vector<sample_block> &blocks, std::vector<Uint8> *out);

// The index file (.IND) and the stream file (.CMP) of an animation set.
void encode_animations(const std::vector<sample_animation_struct> &animations,
                       std::vector<Uint8> *ind, std::vector<Uint8> *cmp);

// The code stream of one frame: four planes of nibble codes.
void encode_cmp_frame(const sample_image_struct &image, std::vector<Uint8> *out);

// The size file (.DIN) and the frame file (.DEL) of a frame set; frames are
// stored bottom row first with sample_clear as index 0.
void encode_frame_set(const std::vector<sample_image_struct> &frames, std::vector<Uint8> *din,
                      std::vector<Uint8> *del);

// The level file (30 bytes) and the temporary and permanent object files.
void encode_level(const sample_level_struct &level, std::vector<Uint8> *dat,
                  std::vector<Uint8> *temp, std::vector<Uint8> *perm);
