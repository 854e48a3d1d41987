// The editor's own font: every printable character has a glyph of its own in
// its cell, the glyphs draw and clip as the other drawing does.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "builtin_font.h"
#include "test_support.h"

namespace {

// The pixels one character sets, as rows of '#' and '.', the whole cell's
// width (the advance) and the glyph's height.
std::string drawn(char c) {
    test_surface s(builtin_font_advance, builtin_font_glyph_height, builtin_font_advance, 0);
    const char text[2] = {c, '\0'};
    builtin_font_blit(s.surface, 0, 0, 7, text);
    std::string rows;
    for (int y = 0; y < builtin_font_glyph_height; y++) {
        for (int x = 0; x < builtin_font_advance; x++) {
            EXPECT_TRUE(s.at(x, y) == 0 || s.at(x, y) == 7);
            rows += s.at(x, y) == 7 ? '#' : '.';
        }
        rows += '|';
    }
    return rows;
}

TEST(builtin_font, every_printable_character_has_a_glyph_of_its_own_inside_its_cell) {
    std::set<std::string> seen;
    for (char c = ' '; c <= '~'; c++) {
        SCOPED_TRACE(std::string(1, c));
        EXPECT_TRUE(builtin_font_has_glyph(c));
        std::string rows = drawn(c);
        // The sixth column is the gap between characters.
        for (int y = 0; y < builtin_font_glyph_height; y++) {
            EXPECT_EQ(rows[y * (builtin_font_advance + 1) + builtin_font_glyph_width], '.');
        }
        EXPECT_EQ(rows.find('#') == std::string::npos, c == ' ');
        EXPECT_TRUE(seen.insert(rows).second) << "drawn as another character is: " << rows;
    }
    EXPECT_FALSE(builtin_font_has_glyph('\t'));
    EXPECT_FALSE(builtin_font_has_glyph('\x7f'));
    EXPECT_FALSE(builtin_font_has_glyph(static_cast<char>(0xe9)));
}

TEST(builtin_font, glyphs_are_the_characters_they_stand_for) {
    EXPECT_EQ(drawn('A'), ".###..|#...#.|#...#.|#####.|#...#.|#...#.|#...#.|......|......|");
    EXPECT_EQ(drawn('g'), "......|......|.####.|#...#.|#...#.|#...#.|.####.|....#.|.###..|");
    EXPECT_EQ(drawn('1'), "..#...|.##...|..#...|..#...|..#...|..#...|.###..|......|......|");
    // A byte without a glyph shows as a question mark.
    EXPECT_EQ(drawn('\x01'), drawn('?'));
    EXPECT_EQ(drawn(static_cast<char>(0xff)), drawn('?'));
}

TEST(builtin_font, text_is_measured_and_drawn_a_cell_per_character) {
    EXPECT_EQ(builtin_font_measure(""), 0);
    EXPECT_EQ(builtin_font_measure("F1 help"), 7 * builtin_font_advance);
    test_surface s(40, 12, 41, 0);
    builtin_font_blit(s.surface, 2, 1, 9, "AA");
    for (int y = 0; y < builtin_font_glyph_height; y++) {
        for (int x = 0; x < builtin_font_advance; x++) {
            EXPECT_EQ(s.at(2 + x, 1 + y), s.at(2 + builtin_font_advance + x, 1 + y));
        }
    }
    // Other pixels keep what they held.
    EXPECT_EQ(s.at(0, 0), 0);
    EXPECT_EQ(s.at(1, 1), 0);
    EXPECT_EQ(s.at(3, 1), 9);
}

TEST(builtin_font, scaled_text_is_the_text_with_every_pixel_a_square) {
    test_surface one(30, 10, 30, 0);
    test_surface three(90, 30, 90, 0);
    builtin_font_blit(one.surface, 0, 0, 5, "q~");
    builtin_font_blit_scaled(three.surface, 0, 0, 5, 3, "q~");
    for (int y = 0; y < 30; y++) {
        for (int x = 0; x < 90; x++) {
            ASSERT_EQ(three.at(x, y), one.at(x / 3, y / 3)) << x << "," << y;
        }
    }
    test_surface none(10, 10, 10, 0);
    builtin_font_blit_scaled(none.surface, 0, 0, 5, 0, "W");
    EXPECT_EQ(none.pixels, bytes(100, 0));
}

TEST(builtin_font, text_is_clipped_pixel_by_pixel_at_every_edge) {
    const int places[][2] = {{-3, -4},     {4, 3},           {-100000, 0},       {0, INT_MIN},
                             {INT_MAX, 0}, {INT_MAX - 8, 2}, {INT_MIN, INT_MIN}, {5, 4}};
    for (const auto &place : places) {
        SCOPED_TRACE(std::to_string(place[0]) + "," + std::to_string(place[1]));
        guarded_surface s(7, 6, 9, 0xEE);
        builtin_font_blit_scaled(s.surface, place[0], place[1], 1, 2, "#@W");
        // Only pixels of the surface itself changed: padding and guards hold 0xEE.
        for (long long y = -guarded_surface::guard_rows; y < 6 + guarded_surface::guard_rows; y++) {
            for (long long x = 0; x < 9; x++) {
                if (y >= 0 && y < 6 && x < 7) {
                    continue;
                }
                EXPECT_EQ(s.pixels[s.offset(x, y)], 0xEE) << x << "," << y;
            }
        }
    }
    // A glyph partly off the left edge shows its right part.
    test_surface part(6, 9, 6, 0);
    builtin_font_blit(part.surface, -4, 0, 3, "H");
    EXPECT_EQ(part.at(0, 0), 3);
    EXPECT_EQ(part.at(0, 3), 3);
    EXPECT_EQ(part.at(1, 0), 0);
}

} // namespace
