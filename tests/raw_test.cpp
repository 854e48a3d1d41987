// Raw images: de-interleaving whole planes of a .RAW file, files of odd
// lengths, a missing file, and clipped top-row-first drawing against a
// per-pixel reference.
#include <climits>
#include <string>
#include <vector>

#include "raw.h"
#include "test_support.h"

namespace {

// Consecutive values make each byte tell its place in the file: with first 1, the byte at offset 4
// is 5. This holds up to 256 bytes, after which the values repeat.
bytes counting(int count, int first) {
    bytes out;
    for (int i = 0; i < count; i++) {
        put_u8(&out, static_cast<unsigned>(first + i));
    }
    return out;
}

// Frees the image after each test, even when an assertion ended the test early. A test that has
// freed it already does no harm, as raw_free may be repeated.
class raw_files : public scratch_test {
  protected:
    void TearDown() override {
        raw_free(&loaded);
        scratch_test::TearDown();
    }
    // Starts out empty, in the state raw_free leaves behind, so a test that loads nothing can
    // still be torn down.
    raw_struct loaded = {};
};

} // namespace

TEST_F(raw_files, loads_the_whole_planes_and_zeroes_an_incomplete_remainder) {
    struct load_case {
        const char *what;
        bytes file;
        bytes image;
    };
    // A plane is a quarter of the file, rounded down, and pixel k comes from plane k % 4 at
    // position k / 4. For 18 bytes a plane is 4 long, so pixel 5 is the byte at offset 4 + 1,
    // which is 6. The last two bytes belong to no whole plane, and the image ends in two zeros.
    // With 3 bytes the planes are empty and all is zero.
    const std::vector<load_case> cases = {
        {"16 bytes", counting(16, 0), {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15}},
        {"empty file", {}, {}},
        {"8 bytes", counting(8, 1), {1, 3, 5, 7, 2, 4, 6, 8}},
        {"18 bytes",
         counting(18, 1),
         {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16, 0, 0}},
        {"5 bytes", counting(5, 1), {1, 2, 3, 4, 0}},
        {"3 bytes", counting(3, 1), {0, 0, 0}},
    };
    for (const load_case &c : cases) {
        SCOPED_TRACE(c.what);
        write_file("GRAPHICS/PIC.RAW", c.file);
        capture_stdout();
        ASSERT_EQ(raw_load(&loaded, "GRAPHICS/PIC"), 0);
        EXPECT_EQ(captured_stdout(), "");
        // The next line reads this many bytes from the frame, so a wrong size has to stop the test
        // first.
        ASSERT_EQ(loaded.size, static_cast<int>(c.image.size()));
        EXPECT_EQ(bytes(loaded.frame, loaded.frame + loaded.size), c.image);
        raw_free(&loaded);
    }
}

TEST_F(raw_files, a_missing_file_is_reported_and_leaves_the_record_untouched) {
    Uint8 pixels[2] = {1, 2};
    // A record apart from the fixture's, because TearDown would hand that one to raw_free and
    // these pixels lie on the stack.
    raw_struct record = {2, pixels};
    capture_stdout();
    EXPECT_EQ(raw_load(&record, "GRAPHICS/GONE"), -1);
    expect_report_from(captured_stdout(), "src/raw.cpp", "GRAPHICS/GONE.RAW", "raw_n");
    EXPECT_EQ(record.size, 2);
    EXPECT_EQ(record.frame, pixels);
}

TEST_F(raw_files, free_empties_the_record_and_may_be_repeated) {
    write_file("GRAPHICS/PIC.RAW", counting(8, 1));
    ASSERT_EQ(raw_load(&loaded, "GRAPHICS/PIC"), 0);
    raw_free(&loaded);
    EXPECT_EQ(loaded.size, 0);
    EXPECT_EQ(loaded.frame, nullptr);
    raw_free(&loaded);
    EXPECT_EQ(loaded.size, 0);
}

TEST_F(raw_files, the_example_image_draws_top_row_first_with_zero_transparent) {
    write_file("GRAPHICS/PIC.RAW", counting(16, 0));
    ASSERT_EQ(raw_load(&loaded, "GRAPHICS/PIC"), 0);
    guarded_surface s(7, 6, 8, 0xEE);
    raw_blit(s.surface, 2, 1, &loaded, 4, 4);
    const std::vector<std::vector<Uint8>> rows = {
        {0xEE, 4, 8, 12},
        {1, 5, 9, 13},
        {2, 6, 10, 14},
        {3, 7, 11, 15},
    };
    // The whole buffer is compared, so a byte written outside the 4 x 4 picture shows up too. The
    // picture's first pixel is 0 and leaves the background at (2, 1).
    bytes expected = bytes(s.pixels.size(), 0xEE);
    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 4; column++) {
            expected[s.offset(2 + column, 1 + row)] = rows[row][column];
        }
    }
    EXPECT_EQ(s.pixels, expected);
}

// Every placement of a 5 x 4 picture around and over a 7 x 6 surface, so that
// it hangs half off each edge, over corners, and wholly off each side.
TEST(raw_blit, matches_the_per_pixel_reference_at_every_placement) {
    // Pixels 0, 6, 12 and 18 are transparent; the others run from 101 to 119, which cannot be
    // mistaken for the background 0xEE.
    bytes full;
    for (int i = 0; i < 20; i++) {
        full.push_back(static_cast<Uint8>(i % 6 == 0 ? 0 : 100 + i));
    }
    // An image of 13 bytes drawn as 5 x 4 is larger than the image.
    bytes short_image(full.begin(), full.begin() + 13);
    for (const bytes &image : {full, short_image, bytes()}) {
        bytes copy = image;
        // An empty image is passed as size 0 with a null frame, the form raw_free gives a record,
        // and must draw nothing.
        raw_struct raw = {static_cast<int>(copy.size()), copy.empty() ? nullptr : copy.data()};
        // At y = -4 the picture of 4 rows has just left the top and at y = 6 the bottom; x = -5
        // and x = 7 do the same at the sides. The ranges go one step further each way.
        for (int y = -5; y <= 7; y++) {
            for (int x = -6; x <= 8; x++) {
                SCOPED_TRACE(std::to_string(image.size()) + " bytes at " + std::to_string(x) + "," +
                             std::to_string(y));
                guarded_surface s(7, 6, 9, 0xEE);
                bytes expected = s.pixels;
                reference_blit(s, &expected, x, y, image, 5, 4, rows_top_first);
                raw_blit(s.surface, x, y, &raw, 5, 4);
                ASSERT_EQ(s.pixels, expected);
            }
        }
    }
}

TEST(raw_blit, extreme_positions_and_sizes_draw_only_what_lies_on_the_surface) {
    bytes image = patterned_picture(70000);
    raw_struct raw = {static_cast<int>(image.size()), image.data()};
    expect_draws_as_reference(
        extreme_draw_cases(70000),
        [&](SDL_Surface *surface, const extreme_draw_case &c) {
            raw_blit(surface, c.x, c.y, &raw, c.width, c.height);
        },
        [&](const guarded_surface &s, bytes *expected, const extreme_draw_case &c) {
            reference_blit(s, expected, c.x, c.y, image, c.width, c.height, rows_top_first);
        });
    // Far more rows than the image holds: only the first rows exist.
    guarded_surface s(7, 6, 9, 0xEE);
    // Row 1 would start at offset 100000, past the image's 70000 bytes, so row 0 alone can show.
    // The product of both sizes, 10,000,000,000, does not fit in 32 bits.
    bytes expected = s.pixels;
    raw_blit(s.surface, 0, 0, &raw, 100000, 100000);
    for (int column = 0; column < 7; column++) {
        if (image[column] != 0) {
            expected[s.offset(column, 0)] = image[column];
        }
    }
    EXPECT_EQ(s.pixels, expected);
}
