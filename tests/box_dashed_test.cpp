// The dashed selection outline: walking order and colours, the phase that
// moves one step per call, clipping against a per-pixel reference, and
// rectangles that draw nothing.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "blit.h"
#include "test_support.h"

namespace {

// Neither dash colour, so that every written pixel shows.
const Uint8 fill = 0x77;

Uint8 dash(long long phase) {
    return (phase % 8 + 8) % 8 <= 3 ? 255 : 0;
}

// The colours of a 2 x 2 outline drawn at one phase, in walking order,
// identify that phase: 1111, 1110, 1100, 1000, 0000, 0001, 0011, 0111.
int phase_of(const std::vector<Uint8> &colours) {
    for (int phase = 0; phase < 8; phase++) {
        bool same = true;
        for (int i = 0; i < 4; i++) {
            same = same && colours[i] == dash(phase + i);
        }
        if (same) {
            return phase;
        }
    }
    return -1;
}

// The phase box_dashed holds now, found by drawing a 2 x 2 outline; the call
// itself moves the phase on, so it returns the phase of the next call.
int next_phase() {
    guarded_surface s(2, 2, 2, fill);
    box_dashed(s.surface, 0, 0, 2, 2);
    int phase = phase_of({s.at(0, 0), s.at(1, 0), s.at(1, 1), s.at(0, 1)});
    EXPECT_GE(phase, 0) << "not a dash pattern";
    return (phase + 1) % 8;
}

// The outline as it is defined: the pixels of the four sides in walking
// order, each at the next phase, written only when on the surface.
void reference_box(const guarded_surface &s, bytes *pixels, long long x, long long y,
                   long long width, long long height, int phase) {
    if (width <= 0 || height <= 0) {
        return;
    }
    long long sw = width - 1;
    long long sh = height - 1;
    std::vector<std::pair<long long, long long>> walk;
    for (long long i = 0; i < sw; i++) {
        walk.push_back({x + i, y});
    }
    for (long long i = 0; i < sh; i++) {
        walk.push_back({x + sw, y + i});
    }
    for (long long i = 0; i < sw; i++) {
        walk.push_back({x + sw - i, y + sh});
    }
    for (long long i = 0; i < sh; i++) {
        walk.push_back({x, y + sh - i});
    }
    for (size_t p = 0; p < walk.size(); p++) {
        long long column = walk[p].first;
        long long row = walk[p].second;
        if (column >= 0 && column < s.surface->w && row >= 0 && row < s.surface->h) {
            (*pixels)[s.offset(column, row)] = dash(phase + static_cast<long long>(p));
        }
    }
}

} // namespace

namespace {

// The first calls of a process: each fault is told on standard error, and
// the number of faults is the exit status.
int first_call_faults() {
    guarded_surface s(20, 10, 24, fill);
    box_dashed(s.surface, 2, 3, 10, 4);
    const Uint8 top[9] = {255, 255, 255, 255, 0, 0, 0, 0, 255};
    int faults = 0;
    for (int i = 0; i < 9; i++) {
        if (s.at(2 + i, 3) != top[i]) {
            fprintf(stderr, "top column %d is %d\n", 2 + i, s.at(2 + i, 3));
            faults++;
        }
    }
    // The right side starts at phase 1 in row y: phases 1, 2, 3 are dashes, 4 is not.
    for (int i = 0; i < 4; i++) {
        if (s.at(11, 3 + i) != (i < 3 ? 255 : 0)) {
            fprintf(stderr, "right side row %d is %d\n", 3 + i, s.at(11, 3 + i));
            faults++;
        }
    }
    bytes expected(s.pixels.size(), fill);
    reference_box(s, &expected, 2, 3, 10, 4, 0);
    if (s.pixels != expected) {
        fprintf(stderr, "the outline is not the one of phase 0\n");
        faults++;
    }
    int next = next_phase();
    if (next != 2) {
        fprintf(stderr, "the third call starts at phase %d\n", next);
        faults++;
    }
    return faults;
}

} // namespace

// Needs the phase the process starts with, so it runs in a fresh process of
// its own whatever ran before it.
TEST(box_dashed_death_test, the_first_call_of_a_process_starts_at_phase_zero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exit(first_call_faults()), ::testing::ExitedWithCode(0), "");
}

TEST(box_dashed, a_two_by_two_outline_walks_clockwise_at_consecutive_phases) {
    int start = next_phase();
    for (int call = 0; call < 8; call++) {
        guarded_surface s(4, 4, 5, fill);
        box_dashed(s.surface, 1, 2, 2, 2);
        // The walking order decides which colour reaches which pixel; read in
        // any other order, some of the eight patterns are not dash patterns.
        int phase = phase_of({s.at(1, 2), s.at(2, 2), s.at(2, 3), s.at(1, 3)});
        EXPECT_EQ(phase, (start + call) % 8) << "call " << call;
        int written = 0;
        for (Uint8 pixel : s.pixels) {
            written += pixel != fill;
        }
        EXPECT_EQ(written, 4) << "call " << call;
    }
}

// Rectangles of many shapes at every position around and over a 12 x 8
// surface: sides along row 0 and column 0, the corner at (0, 0), sides
// skipped above and left of the surface, and outlines beyond the right and
// bottom edges.
TEST(box_dashed, matches_the_per_pixel_reference_wherever_the_outline_lies) {
    struct shape {
        int width, height;
    };
    const std::vector<shape> shapes = {{2, 2}, {10, 4}, {3, 7}, {12, 8}, {1, 5}, {5, 1}, {1, 1}};
    int phase = next_phase();
    for (const shape &r : shapes) {
        for (int y = -9; y <= 9; y++) {
            for (int x = -13; x <= 13; x++) {
                SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height) + " at " +
                             std::to_string(x) + "," + std::to_string(y));
                guarded_surface s(12, 8, 15, fill);
                bytes expected = s.pixels;
                reference_box(s, &expected, x, y, r.width, r.height, phase);
                box_dashed(s.surface, x, y, r.width, r.height);
                ASSERT_EQ(s.pixels, expected);
                phase = (phase + 1) % 8;
            }
        }
    }
    EXPECT_EQ(next_phase(), (phase + 1) % 8);
}

TEST(box_dashed, a_skipped_top_side_still_moves_the_right_side_on_by_its_length) {
    int bb = next_phase();
    guarded_surface s(12, 8, 15, fill);
    // Top row -1 is off the surface; the right side, column 7, starts there
    // at phase bb + 5 and reaches row 0 one step later.
    box_dashed(s.surface, 2, -1, 6, 4);
    EXPECT_EQ(s.at(7, 0), dash(bb + 6));
    EXPECT_EQ(s.at(7, 1), dash(bb + 7));
    for (int column = 2; column <= 7; column++) {
        EXPECT_EQ(s.at(column, 2), dash(bb + 8 + (7 - column))) << column;
    }
    EXPECT_EQ(s.at(2, 1), dash(bb + 14));
    EXPECT_EQ(s.at(2, 0), dash(bb + 15));
}

TEST(box_dashed, an_outline_at_the_origin_draws_its_corner) {
    int bb = next_phase();
    guarded_surface s(12, 8, 15, fill);
    box_dashed(s.surface, 0, 0, 4, 3);
    EXPECT_EQ(s.at(0, 0), dash(bb));
    EXPECT_EQ(s.at(1, 0), dash(bb + 1));
    EXPECT_EQ(s.at(0, 1), dash(bb + 9));
}

TEST(box_dashed, the_ninth_call_repeats_the_first) {
    int phase = next_phase();
    std::vector<bytes> pictures;
    for (int call = 0; call < 9; call++) {
        guarded_surface s(12, 8, 15, fill);
        box_dashed(s.surface, 1, 1, 9, 5);
        pictures.push_back(s.pixels);
    }
    EXPECT_EQ(pictures[8], pictures[0]);
    for (int call = 1; call < 8; call++) {
        EXPECT_NE(pictures[call], pictures[0]) << "call " << call;
    }
    EXPECT_EQ(next_phase(), (phase + 10) % 8);
}

TEST(box_dashed, rectangles_that_show_nothing_write_nothing_and_move_the_phase_one_step) {
    struct empty_case {
        int x, y, width, height;
    };
    const std::vector<empty_case> cases = {
        {0, 0, 0, 0},
        {2, 2, 0, 5},
        {2, 2, 5, 0},
        {2, 2, -3, 4},
        {2, 2, 4, -3},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {-200000, 3, 100000, 3},
        {3, -200000, 3, 100000},
        {-50000, -50000, 100000, 100000},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MAX, 2, 100000, 3},
    };
    for (const empty_case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                     std::to_string(c.width) + "x" + std::to_string(c.height));
        int phase = next_phase();
        guarded_surface s(12, 8, 15, fill);
        bytes untouched = s.pixels;
        box_dashed(s.surface, c.x, c.y, c.width, c.height);
        EXPECT_EQ(s.pixels, untouched);
        EXPECT_EQ(next_phase(), (phase + 2) % 8);
    }
}

TEST(box_dashed, huge_outlines_across_the_surface_draw_only_their_visible_pixels) {
    struct huge_case {
        int x, y, width, height;
    };
    const std::vector<huge_case> cases = {
        {-50000, 2, 100000, 3},
        {-99990, -3, 100000, 100000},
        {3, -70000, 4, 140000},
        {-5, -5, 100000, 7},
    };
    for (const huge_case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                     std::to_string(c.width) + "x" + std::to_string(c.height));
        int phase = next_phase();
        guarded_surface s(12, 8, 15, fill);
        bytes expected = s.pixels;
        reference_box(s, &expected, c.x, c.y, c.width, c.height, phase);
        box_dashed(s.surface, c.x, c.y, c.width, c.height);
        EXPECT_EQ(s.pixels, expected);
        EXPECT_NE(s.pixels, bytes(s.pixels.size(), fill));
    }
}

// Outlines drawn at a given phase: the same pixels as box_dashed starting
// there, and the phase of the next box_dashed call not moved.
TEST(box_dashed,
     an_outline_at_a_given_phase_is_that_phase_s_and_leaves_the_dashes_where_they_were) {
    struct phased_case {
        int x, y, width, height, phase;
    };
    const std::vector<phased_case> cases = {
        {1, 1, 9, 5, 0}, {-3, 2, 10, 4, 5}, {4, -2, 3, 7, 7}, {8, 6, 9, 9, 13}, {2, 2, 0, 5, 3},
    };
    for (const phased_case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                     std::to_string(c.width) + "x" + std::to_string(c.height) + " phase " +
                     std::to_string(c.phase));
        int before = box_dashed_phase();
        EXPECT_EQ(next_phase(), (before + 1) % 8);
        before = box_dashed_phase();
        guarded_surface s(12, 8, 15, fill);
        bytes expected = s.pixels;
        reference_box(s, &expected, c.x, c.y, c.width, c.height, c.phase % 8);
        box_dashed_at(s.surface, c.x, c.y, c.width, c.height, c.phase);
        EXPECT_EQ(s.pixels, expected);
        EXPECT_EQ(box_dashed_phase(), before);
        EXPECT_EQ(next_phase(), (before + 1) % 8);
    }
}
