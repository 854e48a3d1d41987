// Compressed animations: the index and stream files, frame ends found from the
// codes alone, the drawing codes and their clipping, frames cut short by the
// end of the stream, oversized index files and the diagnostics.
#include <algorithm>
#include <fstream>
#include <regex>

#include "cmp.h"
#include "test_support.h"

namespace {

// Writes index and stream files byte by byte, loads them with cmp_load and checks both the frames
// stored and the pixels cmp_blit sets. The index gives counts but no frame lengths, so the tests
// join known frames into one stream and compare frame_bytes with the pieces to see where the
// loader split it. The fixture's load replaces the set in loaded, and draw_one goes through load,
// so a test can inspect the stored frame after drawing it. Failed loads are tried on a separate
// set whose old contents must survive.
struct index_entry {
    unsigned width, height, frames;
};

// Six bytes an entry and no count in front, so the number of animations follows from the file's
// length.
bytes index_file(const std::vector<index_entry> &entries) {
    bytes out;
    for (const index_entry &e : entries) {
        put_u16(&out, e.width);
        put_u16(&out, e.height);
        put_u16(&out, e.frames);
    }
    return out;
}

bytes concat(const std::vector<bytes> &parts) {
    bytes out;
    for (const bytes &part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// One end-of-plane code for each of the four planes. Alone it is a whole frame that draws nothing;
// after other codes it closes whatever planes are left.
const bytes end4 = {0xFF, 0xFF, 0xFF, 0xFF};

// Neither index is checked here, so callers first assert the counts. A frame of size 0 gives an
// empty vector.
bytes frame_bytes(const cmp_struct &cmp, int animation, int frame) {
    const cmp_animation_struct &a = cmp.animation[animation];
    return bytes(a.frame[frame], a.frame[frame] + a.frame_size[frame]);
}

struct pixel {
    int x, y;
    Uint8 value;
};

class cmp_files : public scratch_test {
  protected:
    // Comes before the base class cleans up, and also covers tests that stopped early at a failed
    // assertion.
    void TearDown() override {
        cmp_free(&loaded);
        scratch_test::TearDown();
    }
    int load(const bytes &ind, const bytes &stream) {
        write_file("GRAPHICS/SET.IND", ind);
        write_file("GRAPHICS/SET.CMP", stream);
        // Releases the set of an earlier call in the same test. On the first call loaded is
        // zeroed, which cmp_free accepts.
        cmp_free(&loaded);
        return cmp_load(&loaded, "GRAPHICS/SET");
    }
    // Loads one animation of one frame and draws it at (x, y) on a surface of
    // 0xEE; returns the pixels that changed.
    std::vector<pixel> draw_one(const bytes &frame, int x, int y, int w = 24, int h = 6) {
        EXPECT_EQ(load(index_file({{0, 0, 1}}), frame), 0);
        // The buffer is a row taller than h and its rows are three bytes longer than w, so a pixel
        // drawn just past an edge lands in memory the test can look at.
        test_surface surface(w, h + 1, w + 3, 0xEE);
        surface.surface->h = h; // a guard row and guard columns beyond the surface
        cmp_blit(surface.surface, x, y, &loaded, 0, 0);
        std::vector<pixel> changed;
        // The scan takes in the guard row and columns, so a stray pixel appears in the result as
        // an extra one. Pixels come out by row and then column, the order that expected lists must
        // be sorted into.
        for (int r = 0; r < h + 1; r++) {
            for (int c = 0; c < w + 3; c++) {
                // A pixel drawn with the value 0xEE would go unnoticed, so test frames have to
                // avoid it.
                if (surface.at(c, r) != 0xEE) {
                    changed.push_back({c, r, surface.at(c, r)});
                }
            }
        }
        return changed;
    }
    cmp_struct loaded = {};
};

bool operator==(const pixel &a, const pixel &b) {
    return a.x == b.x && a.y == b.y && a.value == b.value;
}

std::ostream &operator<<(std::ostream &out, const pixel &p) {
    // Converted to int because a Uint8 would be printed as a character.
    return out << "(" << p.x << ", " << p.y << ") = " << int(p.value);
}

} // namespace

TEST_F(cmp_files, frames_end_at_their_fourth_end_of_plane_code_and_draw_their_literals) {
    // A code byte holds two nibbles, the high one first. 0x21 is a run of two (5, 6) and a run of
    // one (7), and 0x00 ends the row. 0xA1 skips two plane columns and draws 8 at plane column 2,
    // which is surface column 2 + 4 * 2 = 10.
    const bytes twelve = {0x21, 0x05, 0x06, 0x07, 0x00, 0xA1, 0x08, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    struct case_ {
        const char *name;
        bytes frame;
        std::vector<pixel> drawn_at_2_1;
    } cases[] = {
        {"the empty frame", end4, {}},
        {"literals, a skip and row ends", twelve, {{2, 1, 5}, {6, 1, 6}, {10, 1, 7}, {10, 2, 8}}},
        {"0x50 is a run of five, then a row end",
         concat({{0x50, 1, 2, 3, 4, 5, 0x10, 6}, end4}),
         {{2, 1, 1}, {6, 1, 2}, {10, 1, 3}, {14, 1, 4}, {18, 1, 5}, {2, 2, 6}}},
        {"0x05 is a row end, then a run of five",
         concat({{0x05, 1, 2, 3, 4, 5}, end4}),
         {{2, 2, 1}, {6, 2, 2}, {10, 2, 3}, {14, 2, 4}, {18, 2, 5}}},
        {"0x00 is a single row end", concat({{0x00, 0x10, 9}, end4}), {{2, 2, 9}}},
        {"0xFF inside a run is a pixel",
         concat({{0x20, 0xFF, 0xFF}, end4}),
         {{2, 1, 0xFF}, {6, 1, 0xFF}}},
        {"a literal 0 is drawn", concat({{0x10, 0x00}, end4}), {{2, 1, 0}}},
        {"skips of 1 to 6", concat({{0x91, 1, 0xE1, 2}, end4}), {{6, 1, 1}, {2 + 4 * 8, 1, 2}}},
        {"each plane starts at row 0, one surface column further right",
         concat({{0x10, 1, 0xFF, 0x00, 0x10, 2, 0xFF, 0x10, 3, 0xFF, 0x10, 4, 0xFF}}),
         {{2, 1, 1}, {4, 1, 3}, {5, 1, 4}, {3, 2, 2}}},
    };
    for (const case_ &c : cases) {
        SCOPED_TRACE(c.name);
        // 40 columns wide, because the case with skips draws at column 34.
        std::vector<pixel> drawn = draw_one(c.frame, 2, 1, 40, 6);
        ASSERT_EQ(loaded.animations, 1);
        ASSERT_EQ(loaded.animation[0].frames, 1);
        // The measured frame is the whole stream, byte for byte.
        EXPECT_EQ(frame_bytes(loaded, 0, 0), c.frame);
        std::vector<pixel> expected = c.drawn_at_2_1;
        // The cases list pixels in drawing order, plane by plane, while draw_one returns them by
        // row and column.
        std::sort(expected.begin(), expected.end(), [](const pixel &a, const pixel &b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(cmp_files, frames_follow_one_another_in_the_stream) {
    // 13 bytes: two entries; the first asks for 0x0102 frames, which is 2.
    bytes ind = index_file({{0x1234, 0x5678, 0x0102}, {7, 8, 1}});
    // A thirteenth byte that completes no entry. The loader must ignore it and still find two
    // animations.
    ind.push_back(0x99);
    // Skip codes carry no pixel bytes, runs of 1 to 8 do.
    const bytes a0 = concat({{0x20, 0xFF, 0xFF, 0x9E}, end4});
    // 0x80 announces eight pixels, so the 0xFF after the 7 is the eighth of them and not the end
    // of a plane. A scan that took it for one would end this frame a byte early.
    const bytes a1 = concat({{0x10, 0x33, 0x00, 0x80, 1, 2, 3, 4, 5, 6, 7, 0xFF}, end4});
    // The low nibble of 0x1F is F, yet the byte does not end the plane; that takes the whole byte
    // 0xFF. 0x7A is a run of seven and then a skip, which brings no bytes of its own.
    const bytes b0 = concat({{0x1F, 0x44, 0x7A, 1, 2, 3, 4, 5, 6, 7}, end4});
    const bytes next = end4; // not reached by any entry
    ASSERT_EQ(load(ind, concat({a0, a1, b0, next})), 0);
    ASSERT_EQ(loaded.animations, 2);
    // Just the low byte of each field counts: 0x1234 gives 0x34, as 0x0102 gives 2 frames.
    EXPECT_EQ(loaded.animation[0].width, 0x34);
    EXPECT_EQ(loaded.animation[0].height, 0x78);
    ASSERT_EQ(loaded.animation[0].frames, 2);
    EXPECT_EQ(loaded.animation[1].width, 7);
    EXPECT_EQ(loaded.animation[1].height, 8);
    ASSERT_EQ(loaded.animation[1].frames, 1);
    EXPECT_EQ(frame_bytes(loaded, 0, 0), a0);
    EXPECT_EQ(frame_bytes(loaded, 0, 1), a1);
    EXPECT_EQ(frame_bytes(loaded, 1, 0), b0);
}

TEST_F(cmp_files, a_reserved_nibble_reports_once_and_drawing_goes_on) {
    // The reserved nibble stands once before the run and once after it. The 9 lands at 0, 0 both
    // times, so the nibble neither moves the column nor uses up a byte.
    for (const bytes &frame : {concat({{0xF1, 0x09}, end4}), concat({{0x1F, 0x09}, end4})}) {
        capture_stdout();
        std::vector<pixel> drawn = draw_one(frame, 0, 0);
        std::string output = captured_stdout();
        EXPECT_EQ(frame_bytes(loaded, 0, 0), frame);
        EXPECT_EQ(drawn, (std::vector<pixel>{{0, 0, 9}}));
        std::smatch match;
        // regex_match has to cover the whole output, so a second report or any other text would
        // fail it.
        ASSERT_TRUE(std::regex_match(output, match, std::regex("src/cmp\\.cpp:([0-9]+)\n")))
            << output;
        // The reported number must lead to the very source line that prints it, which is looked up
        // in the source itself.
        EXPECT_NE(source_line("src/cmp.cpp", std::stoi(match[1]))
                      .find("printf(\"%s:%d\\n\", __FILE__, __LINE__)"),
                  std::string::npos);
    }
}

// A frame in every plane, whose planes end without a row end so that the next
// plane starts at the plane column reached: at the origin it sets these pixels. Drawn anywhere,
// exactly those that land on the surface appear.
TEST_F(cmp_files, drawing_clips_each_pixel_at_every_edge) {
    const bytes frame = {0x30, 1, 2,  3,  0x91, 4,  0xFF, 0x10, 5,  0x20, 6,    7,  0xFF, 0x18,
                         8,    9, 10, 11, 12,   13, 14,   15,   16, 0xFF, 0xE1, 17, 0xFF};
    // Plane 0 ends at plane column 2 and plane 2 at plane column 9, so the
    // first pixels of planes 1 and 3 lie at columns 4 * 2 + 1 and 4 * 15 + 3.
    const std::vector<pixel> at_origin = {
        {0, 0, 1},   {4, 0, 2},   {8, 0, 3},   {4, 1, 4},   {9, 0, 5},   {1, 1, 6},
        {5, 1, 7},   {2, 0, 8},   {6, 0, 9},   {10, 0, 10}, {14, 0, 11}, {18, 0, 12},
        {22, 0, 13}, {26, 0, 14}, {30, 0, 15}, {34, 0, 16}, {63, 0, 17}};
    const int w = 30, h = 3;
    // The frame reaches from column 0 to column 63. At -63 its last pixel falls on surface column
    // 0, at -70 nothing is left, at 29 its first column is on the last one of the surface, and at
    // 30 it is just outside. The huge values try the clipping far from the surface.
    for (int x : {-70, -63, -40, -35, -9, -5, -1, 0, 3, 20, 29, 30, 1 << 30}) {
        for (int y : {-3, -2, -1, 0, 1, 2, 3, -(1 << 30)}) {
            std::vector<pixel> expected;
            for (const pixel &p : at_origin) {
                // Summed in a wider type, so that the expectation itself cannot overflow at the
                // extreme positions.
                long long c = static_cast<long long>(x) + p.x;
                long long r = static_cast<long long>(y) + p.y;
                if (c >= 0 && c < w && r >= 0 && r < h) {
                    expected.push_back({static_cast<int>(c), static_cast<int>(r), p.value});
                }
            }
            std::sort(expected.begin(), expected.end(), [](const pixel &a, const pixel &b) {
                return a.y != b.y ? a.y < b.y : a.x < b.x;
            });
            EXPECT_EQ(draw_one(frame, x, y, w, h), expected) << "at (" << x << ", " << y << ")";
        }
    }
}

TEST_F(cmp_files, a_frame_cut_short_keeps_the_bytes_that_exist) {
    struct case_ {
        const char *name;
        bytes stream;
        std::vector<bytes> frames;
        std::vector<pixel> first_drawn;
    } cases[] = {
        {"cut inside a literal run", concat({end4, {0x30, 1, 2}}), {end4, {0x30, 1, 2}, {}}, {}},
        {"without its last end-of-plane codes",
         {0x10, 5, 0xFF, 0xFF},
         {{0x10, 5, 0xFF, 0xFF}, {}, {}},
         {{0, 0, 5}}},
        {"an empty stream", {}, {{}, {}, {}}, {}},
    };
    for (const case_ &c : cases) {
        SCOPED_TRACE(c.name);
        // Asks for three frames from streams that end sooner. The count stays 3: the frame at the
        // break keeps the bytes there are, and those after it have size 0.
        ASSERT_EQ(load(index_file({{0, 0, 3}}), c.stream), 0);
        ASSERT_EQ(loaded.animation[0].frames, 3);
        for (int j = 0; j < 3; j++) {
            EXPECT_EQ(frame_bytes(loaded, 0, j), c.frames[j]) << "frame " << j;
        }
        // Frame buffers are exactly as long as the bytes stored, so drawing
        // past them would show under the sanitizer.
        test_surface surface(16, 2, 16, 0xEE);
        cmp_blit(surface.surface, 0, 0, &loaded, 0, 1);
        cmp_blit(surface.surface, 0, 0, &loaded, 0, 2);
        bytes expected(32, 0xEE);
        // The run announces three pixels and has two. These are still drawn, at plane columns 0
        // and 1 and so at surface columns 0 and 4.
        if (c.frames[1] == bytes{0x30, 1, 2}) {
            expected[0] = 1;
            expected[4] = 2;
        }
        EXPECT_EQ(surface.pixels, expected);
        // A fresh surface, so the pixels of frame 0 are judged apart from those of the other two.
        test_surface first(16, 2, 16, 0xEE);
        cmp_blit(first.surface, 0, 0, &loaded, 0, 0);
        bytes first_expected(32, 0xEE);
        for (const pixel &p : c.first_drawn) {
            first_expected[p.y * 16 + p.x] = p.value;
        }
        EXPECT_EQ(first.pixels, first_expected);
    }
}

TEST_F(cmp_files, animations_and_frames_out_of_range_draw_nothing) {
    ASSERT_EQ(load(index_file({{0, 0, 1}, {0, 0, 0}}), concat({{0x10, 5}, end4})), 0);
    // The second animation exists but has no frames, which makes even its frame 0 out of range.
    // The other requests are one past either end.
    const std::pair<int, int> requests[] = {{-1, 0}, {2, 0}, {0, 1}, {0, -1}, {1, 0}};
    for (const auto &[animation, frame] : requests) {
        test_surface surface(8, 2, 8, 0xEE);
        cmp_blit(surface.surface, 0, 0, &loaded, animation, frame);
        EXPECT_EQ(surface.pixels, bytes(16, 0xEE)) << animation << " " << frame;
    }
    cmp_struct empty = {};
    test_surface surface(8, 2, 8, 0xEE);
    cmp_blit(surface.surface, 0, 0, &empty, 0, 0);
    EXPECT_EQ(surface.pixels, bytes(16, 0xEE));
    // The same set does draw for a valid request, so the untouched surfaces above come from the
    // range checks.
    cmp_blit(surface.surface, 0, 0, &loaded, 0, 0);
    EXPECT_EQ(surface.at(0, 0), 5);
}

TEST_F(cmp_files, missing_files_are_reported_and_leave_the_set_untouched) {
    cmp_animation_struct sentinel = {};
    // The old contents are a count of 3 and a pointer to a local variable. A failed load must
    // neither free nor replace them, and this set must not be passed to cmp_free.
    cmp_struct set = {3, &sentinel};
    capture_stdout();
    EXPECT_EQ(cmp_load(&set, "GRAPHICS/NONE"), -1);
    // The stream file is not tried when the index file is missing.
    expect_missing_reports(captured_stdout(), {{"src/cmp.cpp", "GRAPHICS/NONE.IND"}});
    // With the index in place the next load gets as far as the stream file, whose name the second
    // report must give.
    write_file("GRAPHICS/NONE.IND", index_file({{0, 0, 1}}));
    capture_stdout();
    EXPECT_EQ(cmp_load(&set, "GRAPHICS/NONE"), -1);
    expect_missing_reports(captured_stdout(), {{"src/cmp.cpp", "GRAPHICS/NONE.CMP"}});
    EXPECT_EQ(set.animations, 3);
    EXPECT_EQ(set.animation, &sentinel);
}

TEST_F(cmp_files, an_index_asking_for_too_many_frames_is_refused) {
    std::vector<index_entry> at_limit(257, {0, 0, 255});
    at_limit.push_back({0, 0, 1});
    // 257 * 255 + 1 is 65536, so the first index is exactly at the limit and the second asks for
    // one frame more.
    ASSERT_EQ(257u * 255 + 1, cmp_frames_limit);
    std::vector<index_entry> over = at_limit;
    over.back().frames = 2;
    ASSERT_EQ(load(index_file(at_limit), end4), 0);
    EXPECT_EQ(loaded.animations, 258);
    EXPECT_EQ(frame_bytes(loaded, 0, 0), end4);
    // The stream's four bytes went to the first frame. The remaining 65535 frames are there but
    // empty.
    EXPECT_EQ(loaded.animation[257].frame_size[0], 0);

    // The largest index file there may be, every entry asking for 255 frames.
    std::vector<index_entry> largest(cmp_index_file_limit / 6, {0, 0, 255});
    for (const auto &entries : {over, largest}) {
        cmp_animation_struct sentinel = {};
        cmp_struct set = {3, &sentinel};
        write_file("GRAPHICS/BIG.IND", index_file(entries));
        write_file("GRAPHICS/BIG.CMP", end4);
        capture_stdout();
        EXPECT_EQ(cmp_load(&set, "GRAPHICS/BIG"), -1);
        std::string output = captured_stdout();
        EXPECT_TRUE(std::regex_match(
            output, std::regex("src/cmp\\.cpp:[0-9]+\tGRAPHICS/BIG\\.IND: asks for [^\n]*\n")))
            << output;
        EXPECT_EQ(set.animations, 3);
        EXPECT_EQ(set.animation, &sentinel);
    }
}

TEST_F(cmp_files, free_empties_the_set_and_may_repeat) {
    cmp_struct empty = {};
    cmp_free(&empty);
    cmp_free(&empty);
    EXPECT_EQ(empty.animations, 0);
    EXPECT_EQ(empty.animation, nullptr);
    // Frees a set with a whole frame, a frame cut short and an animation without frames in one go.
    ASSERT_EQ(load(index_file({{0, 0, 2}, {0, 0, 0}}), concat({end4, {0x10}})), 0);
    cmp_free(&loaded);
    EXPECT_EQ(loaded.animations, 0);
    EXPECT_EQ(loaded.animation, nullptr);
    cmp_free(&loaded);
}
