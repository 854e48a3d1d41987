// Frame sets and font text: loading a size file and a frame file in step,
// failed and refused loads, clipped bottom-row-first drawing against a
// per-pixel reference, and the glyph cells of blit_text.
#include <climits>
#include <regex>
#include <string>
#include <vector>

#include "graphics.h"
#include "quorvedit.h"
#include "test_support.h"

namespace {

bytes size_file(const std::vector<unsigned> &sizes) {
    bytes out;
    for (unsigned size : sizes) {
        put_u16(&out, size);
    }
    return out;
}

// A frame set held by the test, viewed through a graphics_struct, so that
// drawing can be tested with frames that no loader would produce.
struct frame_set {
    explicit frame_set(const std::vector<bytes> &frames) : contents(frames) {
        for (bytes &frame : contents) {
            sizes.push_back(static_cast<Uint16>(frame.size()));
            pointers.push_back(frame.data());
        }
        view.frames = static_cast<int>(contents.size());
        view.size = sizes.empty() ? nullptr : sizes.data();
        view.frame = pointers.empty() ? nullptr : pointers.data();
    }
    std::vector<bytes> contents;
    std::vector<Uint16> sizes;
    std::vector<Uint8 *> pointers;
    graphics_struct view;
};

class frame_set_files : public scratch_test {
  protected:
    void TearDown() override {
        graphics_free(&loaded);
        scratch_test::TearDown();
    }
    graphics_struct loaded = {};
};

} // namespace

TEST_F(frame_set_files, loads_the_frames_in_step_from_the_concatenated_frame_file) {
    struct load_case {
        const char *what;
        bytes din;
        bytes del;
        std::vector<bytes> frames;
    };
    bytes odd = size_file({2, 1, 3});
    odd.push_back(0x55);
    const std::vector<load_case> cases = {
        {"empty size file", {}, {9, 9}, {}},
        {"seven-byte size file", odd, {10, 11, 12, 13, 14, 15}, {{10, 11}, {12}, {13, 14, 15}}},
        {"empty frame between others", size_file({2, 0, 1}), {1, 2, 3}, {{1, 2}, {}, {3}}},
        {"frame file longer than the sizes", size_file({1, 1}), {7, 8, 9, 10}, {{7}, {8}}},
        {"short frame file", size_file({2, 3, 2}), {4, 5, 6}, {{4, 5}, {6, 0, 0}, {0, 0}}},
        {"empty frame file", size_file({3}), {}, {{0, 0, 0}}},
        {"largest frame size", size_file({65535, 1}), bytes(65536, 3), {bytes(65535, 3), {3}}},
    };
    for (const load_case &c : cases) {
        SCOPED_TRACE(c.what);
        write_file("GRAPHICS/SET.DIN", c.din);
        write_file("GRAPHICS/SET.DEL", c.del);
        capture_stdout();
        ASSERT_EQ(graphics_load(&loaded, "GRAPHICS/SET"), 0);
        EXPECT_EQ(captured_stdout(), "");
        ASSERT_EQ(loaded.frames, static_cast<int>(c.frames.size()));
        for (int i = 0; i < loaded.frames; i++) {
            ASSERT_EQ(loaded.size[i], c.frames[i].size()) << "frame " << i;
            EXPECT_EQ(bytes(loaded.frame[i], loaded.frame[i] + loaded.size[i]), c.frames[i])
                << "frame " << i;
        }
        graphics_free(&loaded);
    }
}

TEST_F(frame_set_files, a_missing_file_is_reported_and_leaves_the_record_untouched) {
    struct missing_case {
        const char *what;
        bool din;
        bool del;
        const char *reported;
    };
    const std::vector<missing_case> cases = {
        {"missing size file", false, true, "GRAPHICS/GONE.DIN"},
        {"missing frame file", true, false, "GRAPHICS/GONE.DEL"},
        // The size file is opened first, and the frame file is not tried without it.
        {"both missing", false, false, "GRAPHICS/GONE.DIN"},
    };
    for (const missing_case &c : cases) {
        SCOPED_TRACE(c.what);
        remove("GRAPHICS/GONE.DIN");
        remove("GRAPHICS/GONE.DEL");
        if (c.din) {
            write_file("GRAPHICS/GONE.DIN", size_file({1}));
        }
        if (c.del) {
            write_file("GRAPHICS/GONE.DEL", {1});
        }
        Uint16 sizes[1] = {4};
        Uint8 pixels[4] = {1, 2, 3, 4};
        Uint8 *frames[1] = {pixels};
        graphics_struct record = {1, sizes, frames};
        capture_stdout();
        EXPECT_EQ(graphics_load(&record, "GRAPHICS/GONE"), -1);
        // Either file is reported from graphics_load's one read of the pair.
        expect_report_from(captured_stdout(), "src/graphics.cpp", c.reported, "name");
        EXPECT_EQ(record.frames, 1);
        EXPECT_EQ(record.size, sizes);
        EXPECT_EQ(record.frame, frames);
    }
}

TEST_F(frame_set_files, sizes_far_beyond_the_frame_file_are_refused_before_allocating) {
    // The frame file holds 10 bytes; the size files announce that much plus
    // what no file backs.
    struct bound_case {
        const char *what;
        unsigned long long missing;
        bool loads;
    };
    const std::vector<bound_case> cases = {
        {"exactly the limit", graphics_max_missing_bytes, true},
        {"one byte more", graphics_max_missing_bytes + 1, false},
        {"a size file at its limit of largest frames",
         graphics_sizes_file_limit / 2 * 65535ull - 10, false},
    };
    for (const bound_case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned> sizes;
        for (unsigned long long left = c.missing + 10; left > 0;) {
            unsigned size = left < 65535 ? static_cast<unsigned>(left) : 65535;
            sizes.push_back(size);
            left -= size;
        }
        write_file("GRAPHICS/BIG.DIN", size_file(sizes));
        write_file("GRAPHICS/BIG.DEL", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        capture_stdout();
        int result = graphics_load(&loaded, "GRAPHICS/BIG");
        std::string output = captured_stdout();
        if (c.loads) {
            ASSERT_EQ(result, 0);
            EXPECT_EQ(output, "");
            ASSERT_EQ(loaded.frames, static_cast<int>(sizes.size()));
            EXPECT_EQ(loaded.frame[0][9], 10);
            EXPECT_EQ(loaded.frame[0][10], 0);
            int last = loaded.frames - 1;
            EXPECT_EQ(loaded.frame[last][loaded.size[last] - 1], 0);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(std::regex_match(
                output, std::regex("src/graphics\\.cpp:[0-9]+\tGRAPHICS/BIG\\.DIN: frame sizes "
                                   "announce [^\n]*\n")))
                << output;
            EXPECT_EQ(loaded.frames, 0);
            EXPECT_EQ(loaded.size, nullptr);
            EXPECT_EQ(loaded.frame, nullptr);
        }
        graphics_free(&loaded);
    }
}

TEST_F(frame_set_files, free_empties_the_record_and_may_be_repeated) {
    write_file("GRAPHICS/SET.DIN", size_file({2, 0, 3}));
    write_file("GRAPHICS/SET.DEL", {1, 2, 3, 4, 5});
    ASSERT_EQ(graphics_load(&loaded, "GRAPHICS/SET"), 0);
    graphics_free(&loaded);
    EXPECT_EQ(loaded.frames, 0);
    EXPECT_EQ(loaded.size, nullptr);
    EXPECT_EQ(loaded.frame, nullptr);
    graphics_free(&loaded);
    EXPECT_EQ(loaded.frames, 0);
}

TEST(graphics_blit, draws_the_first_stored_row_at_the_bottom_and_leaves_zero_transparent) {
    frame_set set({{1, 0, 3, 4, 5, 6}});
    guarded_surface s(5, 4, 6, 0xEE);
    graphics_blit(s.surface, 1, 1, &set.view, 0, 3, 2);
    const std::vector<std::vector<Uint8>> expected = {
        {0xEE, 0xEE, 0xEE, 0xEE, 0xEE},
        {0xEE, 4, 5, 6, 0xEE},
        {0xEE, 1, 0xEE, 3, 0xEE},
        {0xEE, 0xEE, 0xEE, 0xEE, 0xEE},
    };
    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 5; column++) {
            EXPECT_EQ(s.at(column, row), expected[row][column]) << column << "," << row;
        }
    }
}

// Every placement of a 5 x 4 frame around and over a 7 x 6 surface, so that
// the frame hangs half off each edge, over corners, and wholly off each side.
TEST(graphics_blit, matches_the_per_pixel_reference_at_every_placement) {
    bytes full;
    for (int i = 0; i < 20; i++) {
        full.push_back(static_cast<Uint8>(i % 6 == 0 ? 0 : 100 + i));
    }
    bytes short_frame(full.begin(), full.begin() + 13);
    frame_set set({full, short_frame, {}});
    struct frame_case {
        const char *what;
        int frame;
        bytes reference;
    };
    const std::vector<frame_case> cases = {
        {"whole frame", 0, full},   {"frame shorter than the picture", 1, short_frame},
        {"empty frame", 2, {}},     {"frame past the last", 3, {}},
        {"negative frame", -1, {}},
    };
    for (const frame_case &c : cases) {
        for (int y = -5; y <= 7; y++) {
            for (int x = -6; x <= 8; x++) {
                SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(x) + "," +
                             std::to_string(y));
                guarded_surface s(7, 6, 9, 0xEE);
                bytes expected = s.pixels;
                reference_blit(s, &expected, x, y, c.reference, 5, 4, rows_bottom_first);
                graphics_blit(s.surface, x, y, &set.view, c.frame, 5, 4);
                ASSERT_EQ(s.pixels, expected);
            }
        }
    }
}

// A frame wider than eight pixels is drawn eight pixels at a time where a
// row allows it; every byte value that could confuse a mask of the non-zero
// bytes (0x80, 0x01, 0x7F, 0xFF next to zeros) must come out as drawn one by one.
TEST(graphics_blit, wide_frames_match_the_per_pixel_reference_at_every_placement) {
    const Uint8 values[] = {0, 0x80, 0x01, 0,    0,    0x7F, 0xFF, 0, 0x81,
                            0, 0,    0,    0x40, 0xFE, 0,    0x02, 0};
    bytes wide;
    for (int i = 0; i < 21 * 3; i++) {
        wide.push_back(values[i % (sizeof values / sizeof *values)]);
    }
    bytes cut(wide.begin(), wide.begin() + 21 * 2 + 11);
    frame_set set({wide, cut});
    for (int frame = 0; frame < 2; frame++) {
        const bytes &reference = frame == 0 ? wide : cut;
        for (int y = -3; y <= 5; y++) {
            for (int x = -22; x <= 30; x++) {
                SCOPED_TRACE("frame " + std::to_string(frame) + " at " + std::to_string(x) + "," +
                             std::to_string(y));
                guarded_surface s(29, 5, 33, 0xEE);
                for (size_t i = 0; i < s.pixels.size(); i++) {
                    s.pixels[i] = static_cast<Uint8>(0x90 + i % 7);
                }
                bytes expected = s.pixels;
                reference_blit(s, &expected, x, y, reference, 21, 3, rows_bottom_first);
                graphics_blit(s.surface, x, y, &set.view, frame, 21, 3);
                ASSERT_EQ(s.pixels, expected);
            }
        }
    }
}

TEST(graphics_blit, extreme_positions_and_sizes_draw_only_what_lies_on_the_surface) {
    bytes frame = patterned_picture(65535);
    frame_set set({frame});
    std::vector<extreme_draw_case> cases = extreme_draw_cases(65535);
    cases.push_back({3, -60000, 1, 65535});
    expect_draws_as_reference(
        cases,
        [&](SDL_Surface *surface, const extreme_draw_case &c) {
            graphics_blit(surface, c.x, c.y, &set.view, 0, c.width, c.height);
        },
        [&](const guarded_surface &s, bytes *expected, const extreme_draw_case &c) {
            reference_blit(s, expected, c.x, c.y, frame, c.width, c.height, rows_bottom_first);
        });
    // Far more rows and columns than any frame holds: the visible rows lie
    // beyond the frame's bytes, so nothing shows.
    guarded_surface s(7, 6, 9, 0xEE);
    bytes untouched = s.pixels;
    graphics_blit(s.surface, 0, 0, &set.view, 0, 100000, 100000);
    EXPECT_EQ(s.pixels, untouched);
}

namespace {

// Glyph g of the test font: its first stored row (the bottom of the cell) is
// g + 100, the rest g, and the last stored byte (top right) is transparent.
bytes glyph(int g) {
    bytes out(64, static_cast<Uint8>(g));
    for (int k = 0; k < 8; k++) {
        out[k] = static_cast<Uint8>(g + 100);
    }
    out[63] = 0;
    return out;
}

std::vector<bytes> test_font(int frames) {
    std::vector<bytes> out;
    for (int g = 0; g < frames; g++) {
        out.push_back(glyph(g));
    }
    return out;
}

// The surface after drawing each listed glyph (or none, -1) in consecutive
// 8-pixel cells from (x, y).
bytes expected_text(const guarded_surface &s, int x, int y, const std::vector<int> &glyphs) {
    bytes pixels = s.pixels;
    for (size_t i = 0; i < glyphs.size(); i++) {
        if (glyphs[i] < 0) {
            continue;
        }
        for (int row = 0; row < 8; row++) {
            for (int column = 0; column < 8; column++) {
                Uint8 value = static_cast<Uint8>(row == 7 ? glyphs[i] + 100 : glyphs[i]);
                if (row == 0 && column == 7) {
                    continue;
                }
                pixels[s.offset(x + 8 * static_cast<long long>(i) + column, y + row)] = value;
            }
        }
    }
    return pixels;
}

} // namespace

TEST(blit_text, draws_each_character_in_its_own_cell_with_its_glyph) {
    struct text_case {
        const char *text;
        std::vector<int> glyphs;
    };
    const std::vector<text_case> cases = {
        {"Ab1!?", {40, 41, 31, 67, -1}},
        {"", {}},
        {"09azAZ !", {30, 39, 40, 65, 40, 65, 66, 67}},
        // The neighbours of every glyph range have no glyph.
        {"/:@[`{\"~", {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"a\nb\tc", {40, -1, 41, -1, 42}},
        {"\x80z\xff\xe9", {-1, 65, -1, -1}},
    };
    frame_set font68(test_font(68));
    for (const text_case &c : cases) {
        SCOPED_TRACE(c.text);
        guarded_surface s(80, 12, 83, 0xEE);
        bytes expected = expected_text(s, 3, 2, c.glyphs);
        blit_text(s.surface, 3, 2, &font68.view, c.text);
        EXPECT_EQ(s.pixels, expected);
    }
}

TEST(blit_text, text_far_off_either_side_draws_only_its_cells_on_the_surface) {
    frame_set font68(test_font(68));
    guarded_surface s(80, 12, 83, 0xEE);
    bytes untouched = s.pixels;
    // Cells past the largest int lie beyond any surface: nothing is drawn and nothing wraps.
    blit_text(s.surface, INT_MAX - 9, 2, &font68.view, "abc");
    EXPECT_EQ(s.pixels, untouched);
    // Only the third cell of a text starting 16 pixels left of the surface is visible.
    bytes expected = expected_text(s, 0, 2, {42});
    blit_text(s.surface, -16, 2, &font68.view, "abc");
    EXPECT_EQ(s.pixels, expected);
}

TEST(blit_text, an_all_zero_glyph_changes_nothing) {
    std::vector<bytes> frames = test_font(68);
    frames[66] = bytes(64, 0);
    frame_set font_zero_space(frames);
    guarded_surface s(40, 10, 41, 0xEE);
    bytes expected = expected_text(s, 0, 1, {40, -1, 41});
    blit_text(s.surface, 0, 1, &font_zero_space.view, "a b");
    EXPECT_EQ(s.pixels, expected);
}

TEST(blit_text, a_font_lacking_glyphs_or_bytes_draws_only_what_it_has) {
    struct font_case {
        const char *what;
        int frames;
        const char *text;
        std::vector<int> glyphs;
    };
    // A font that failed to load is empty; one of 41 frames ends with the glyph of "a".
    const std::vector<font_case> cases = {
        {"empty font", 0, "ab1 !", {-1, -1, -1, -1, -1}},
        {"41 frames", 41, "ab9a", {40, -1, 39, 40}},
    };
    for (const font_case &c : cases) {
        SCOPED_TRACE(c.what);
        frame_set small(test_font(c.frames));
        guarded_surface s(40, 10, 41, 0xEE);
        bytes expected = expected_text(s, 0, 1, c.glyphs);
        blit_text(s.surface, 0, 1, &small.view, c.text);
        EXPECT_EQ(s.pixels, expected);
    }

    // A glyph of 20 bytes: two whole rows from the bottom and half of the third.
    std::vector<bytes> frames = test_font(68);
    frames[41].resize(20);
    frame_set short_glyph(frames);
    guarded_surface t(40, 10, 41, 0xEE);
    blit_text(t.surface, 0, 1, &short_glyph.view, "ab");
    for (int row = 0; row < 8; row++) {
        for (int column = 0; column < 8; column++) {
            Uint8 expected = 0xEE;
            if (row == 7) {
                expected = 141;
            } else if (row == 6 || (row == 5 && column < 4)) {
                expected = 41;
            }
            EXPECT_EQ(t.at(8 + column, 1 + row), expected) << column << "," << row;
        }
    }
}
