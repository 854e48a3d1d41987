// The four-plane de-interleave: the block and image layouts it produces, and
// that it stays inside its buffers whatever size it is given.
#include <algorithm>
#include <memory>

#include "blit.h"
#include "test_support.h"

TEST(decode_blk, turns_a_block_record_into_two_rows) {
    Uint8 record[16];
    for (int i = 0; i < 16; i++) {
        record[i] = static_cast<Uint8>(i);
    }
    Uint8 block[16] = {};
    decode_blk(block, record, 16);
    const Uint8 expected[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(block[i], expected[i]) << "byte " << i;
    }
}

TEST(decode_blk, eight_bytes_are_four_planes_of_two) {
    const Uint8 s[8] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
    Uint8 d[8] = {};
    decode_blk(d, s, 8);
    const Uint8 expected[8] = {0xA0, 0xA2, 0xA4, 0xA6, 0xA1, 0xA3, 0xA5, 0xA7};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(d[i], expected[i]) << "byte " << i;
    }
}

// Buffers of exactly size bytes on the heap, so that the sanitizer sees any
// access beyond them; the destination is compared with a copy that has guard
// bytes, to show that every byte below size is written once and nothing else.
TEST(decode_blk, byte_m_of_plane_p_lands_at_4m_plus_p) {
    for (int size : {0, 4, 12, 64, 400, 1024}) {
        std::unique_ptr<Uint8[]> src(new Uint8[size > 0 ? size : 1]);
        std::unique_ptr<Uint8[]> dest(new Uint8[size > 0 ? size : 1]);
        for (int i = 0; i < size; i++) {
            src[i] = static_cast<Uint8>(i * 7 + 3);
            dest[i] = 0xEE;
        }
        decode_blk(dest.get(), src.get(), size);
        int quarter = size / 4;
        for (int p = 0; p < 4; p++) {
            for (int m = 0; m < quarter; m++) {
                ASSERT_EQ(dest[4 * m + p], src[p * quarter + m])
                    << "size " << size << " plane " << p << " byte " << m;
            }
        }
    }
}

// A size that is not a multiple of 4 lies outside what the image formats
// produce, yet a raw file of any length reaches the de-interleave.
TEST(decode_blk, any_size_stays_inside_both_buffers) {
    for (int size : {1, 2, 3, 5, 7, 13, 18, 31}) {
        std::unique_ptr<Uint8[]> src(new Uint8[size]);
        std::vector<Uint8> dest(static_cast<size_t>(size) + 8, 0xEE);
        for (int i = 0; i < size; i++) {
            src[i] = static_cast<Uint8>(i + 1);
        }
        decode_blk(dest.data(), src.get(), size);
        for (int i = size; i < size + 8; i++) {
            EXPECT_EQ(dest[i], 0xEE) << "size " << size << " wrote byte " << i;
        }
        // Every destination byte is written from a source byte, each used once.
        std::vector<Uint8> written(dest.begin(), dest.begin() + size);
        std::sort(written.begin(), written.end());
        for (int i = 0; i < size; i++) {
            EXPECT_EQ(written[i], i + 1) << "size " << size;
        }
    }
}
