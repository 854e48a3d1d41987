// The parse functions read the bytes they are handed and nothing after them:
// each is given the front of a longer buffer whose rest holds telling
// values, which must not show in what it builds. No file is involved.
#include "cmp.h"
#include "graphics.h"
#include "raw.h"
#include "style.h"
#include "test_support.h"
#include "tribe.h"

namespace {

// The bytes, then tail bytes of 0xEE that lie beyond the size handed on.
bytes followed_by_tail(bytes front, size_t tail = 64) {
    front.insert(front.end(), tail, 0xEE);
    return front;
}

} // namespace

TEST(loader_parse, palettes_stop_at_the_end_of_their_bytes) {
    bytes data = followed_by_tail({63, 21, 42});
    SDL_Color palette[2] = {};
    style_read_palette(data.data(), 3, palette, 2);
    EXPECT_EQ(palette[0].r, 254);
    EXPECT_EQ(palette[0].g, 84);
    EXPECT_EQ(palette[0].b, 169);
    EXPECT_EQ(palette[1].r, 0);
    EXPECT_EQ(palette[1].b, 0);

    tribe_struct t = {};
    tribe_read_palette(data.data(), 2, &t);
    EXPECT_EQ(t.palette[0].r, 254);
    EXPECT_EQ(t.palette[0].g, 84);
    EXPECT_EQ(t.palette[0].b, 0);
    EXPECT_EQ(t.palette[31].r, 0);
}

TEST(loader_parse, object_definitions_and_frames_stop_at_the_end_of_their_bytes) {
    // One definition of 2 x 1 cells, one frame; then a 15-byte record beyond.
    bytes obj = {1, 0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 0, 0, 0, 0};
    bytes obj_data = followed_by_tail(obj);
    // The frame offset table at 0 names a dense entry at 2 of two values, of
    // which only the first lies inside the bytes handed on.
    bytes frl = {2, 0, 1, 2, 0, 5, 0};
    bytes frl_data = followed_by_tail(frl);
    int objects = 0;
    style_object_struct *object = nullptr;
    ASSERT_EQ(style_parse_objects(obj_data.data(), obj.size(), frl_data.data(), frl.size(), "A.OBJ",
                                  "A.FRL", &objects, &object),
              0);
    ASSERT_EQ(objects, 1);
    EXPECT_EQ(object[0].frame[0][0], 5);
    EXPECT_EQ(object[0].frame[0][1], style_empty_cell);
    style_struct owner = {};
    owner.objects[0] = objects;
    owner.object[0] = object;
    style_free(&owner);

    bytes blk;
    for (unsigned i = 0; i < 31; i++) {
        put_u8(&blk, i);
    }
    bytes blk_data = followed_by_tail(blk);
    int blocks = 0;
    style_block *block = nullptr;
    ASSERT_EQ(style_parse_blocks(blk_data.data(), blk.size(), "A.BLK", &blocks, &block), 0);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(block[0][15], 15);
    owner = {};
    owner.blocks[0] = blocks;
    owner.block[0] = block;
    style_free(&owner);
}

TEST(loader_parse, animation_frames_stop_at_the_end_of_the_stream_bytes) {
    // Two frames; the stream handed on holds only the first, and the bytes
    // after it would make a complete second frame.
    bytes ind = {0, 0, 0, 0, 2, 0};
    bytes stream = followed_by_tail({0xFF, 0xFF, 0xFF, 0xFF, 0x11, 0x07});
    for (size_t k = 6; k < stream.size(); k++) {
        stream[k] = 0xFF;
    }
    cmp_struct set = {};
    ASSERT_EQ(cmp_parse(ind.data(), ind.size(), stream.data(), 4, "A.IND", "A.CMP", &set), 0);
    ASSERT_EQ(set.animations, 1);
    ASSERT_EQ(set.animation[0].frames, 2);
    EXPECT_EQ(set.animation[0].frame_size[0], 4);
    EXPECT_EQ(set.animation[0].frame_size[1], 0);
    cmp_free(&set);
}

TEST(loader_parse, frames_and_images_stop_at_the_end_of_their_bytes) {
    // Two frames of 2 bytes announced; the frame bytes handed on hold 3.
    bytes din = followed_by_tail({2, 0, 2, 0});
    bytes del = followed_by_tail({1, 2, 3});
    graphics_struct set = {};
    ASSERT_EQ(graphics_parse(din.data(), 4, del.data(), 3, "A.DIN", "A.DEL", &set), 0);
    ASSERT_EQ(set.frames, 2);
    EXPECT_EQ(bytes(set.frame[1], set.frame[1] + 2), bytes({3, 0}));
    graphics_free(&set);

    bytes picture;
    for (unsigned i = 0; i < 18; i++) {
        put_u8(&picture, i);
    }
    bytes data = followed_by_tail(picture);
    raw_struct image = {};
    ASSERT_EQ(raw_parse(data.data(), picture.size(), "A.RAW", &image), 0);
    ASSERT_EQ(image.size, 18);
    const bytes planar = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    EXPECT_EQ(bytes(image.frame, image.frame + 16), planar);
    // The two bytes beyond the last whole plane run stay 0.
    EXPECT_EQ(bytes(image.frame + 16, image.frame + 18), bytes({0, 0}));
    raw_free(&image);
}
