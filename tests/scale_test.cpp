// The window's scale: choosing it, where the picture lies in the window, the
// pointer's way back to picture coordinates, the enlargement of every pixel,
// and the editor in a scaled window and a full screen.
#include <algorithm>
#include <cstring>
#include <vector>

#include "display.h"
#include "editor_fixture.h"
#include "options.h"
#include "scale.h"
#include "session.h"

namespace {

// A text is taken only as a whole: one digit from 1 to 8, or auto in lower case. A sign, a space,
// a leading zero or anything after the digit gives -1, and so does the empty text.
TEST(scale, parse_takes_one_to_eight_and_auto) {
    struct parse_case {
        const char *text;
        int result;
        int scale;
    };
    const parse_case cases[] = {
        {"1", 0, 1},   {"8", 0, 8},     {"3", 0, 3},   {"auto", 0, scale_auto}, {"0", -1, 7},
        {"9", -1, 7},  {"", -1, 7},     {"2x", -1, 7}, {" 2", -1, 7},           {"10", -1, 7},
        {"-1", -1, 7}, {"AUTO", -1, 7}, {"+2", -1, 7}, {"02", -1, 7},           {"auto2", -1, 7},
    };
    for (const parse_case &c : cases) {
        // The rejected cases expect 7 back, so a failed parse must leave the caller's value alone.
        // No accepted digit in the table is 7, so a result that was never written shows there too.
        int scale = 7;
        EXPECT_EQ(scale_parse(c.text, &scale), c.result) << '"' << c.text << '"';
        EXPECT_EQ(scale, c.scale) << '"' << c.text << '"';
    }
}

// The fit adds 32 to the window's width and 96 to its height before comparing with the desktop.
// For 2560 x 1440, scale 3 would need 3 x 480 + 96 = 1536 rows, so 2 is the answer. A desktop side
// of 0 gives 1, and a huge desktop stops at 8.
TEST(scale, fit_is_the_largest_window_that_leaves_room_for_its_frame) {
    struct fit_case {
        int desktop_w;
        int desktop_h;
        int scale;
    };
    const fit_case cases[] = {
        {1920, 1080, 2},
        {3840, 2160, 4},
        {2560, 1440, 2},
        {1366, 768, 1},
        {1280, 1024, 1},
        {0, 0, 1},
        {5000, 0, 1},
        {20000, 20000, 8},
        // 2 x 640 + 32 = 1312 and 2 x 480 + 96 = 1056 exactly, and one less.
        {1312, 1056, 2},
        {1311, 1056, 1},
        {1312, 1055, 1},
    };
    for (const fit_case &c : cases) {
        EXPECT_EQ(scale_fit(640, 480, c.desktop_w, c.desktop_h), c.scale)
            << c.desktop_w << "x" << c.desktop_h;
    }
}

// The factor is the smaller of the two whole quotients, and half of what is left over goes before
// the picture. For 1920 x 1080 the quotients are 3 and 2, so the factor is 2, with x = (1920 -
// 1280) / 2 = 320 and y = (1080 - 960) / 2 = 60.
TEST(scale, layout_is_the_largest_whole_factor_centred) {
    struct layout_case {
        int window_w;
        int window_h;
        scale_layout_struct expected;
        // Factor 1 is not enough for an identity: 1366 x 768 has margins and 320 x 200 cuts the
        // picture, so both expect false although neither is enlarged.
        bool identity;
    };
    const layout_case cases[] = {
        {640, 480, {1, 0, 0, 640, 480}, true},
        {1280, 960, {2, 0, 0, 1280, 960}, false},
        {1920, 1440, {3, 0, 0, 1920, 1440}, false},
        {1920, 1080, {2, 320, 60, 1920, 1080}, false},
        {1366, 768, {1, 363, 144, 1366, 768}, false},
        {3840, 2160, {4, 640, 120, 3840, 2160}, false},
        // An odd rest leaves the smaller half on the left and at the top.
        {1281, 961, {2, 0, 0, 1281, 961}, false},
        {1283, 963, {2, 1, 1, 1283, 963}, false},
        // A full screen beyond eight times the picture is enlarged further.
        {7680, 4320, {9, 960, 0, 7680, 4320}, false},
        // Smaller than the picture: no factor below 1, cut at the right and bottom.
        {320, 200, {1, 0, 0, 320, 200}, false},
    };
    for (const layout_case &c : cases) {
        scale_layout_struct l = scale_layout_for(640, 480, c.window_w, c.window_h);
        EXPECT_EQ(l.factor, c.expected.factor) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(l.x, c.expected.x) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(l.y, c.expected.y) << c.window_w << "x" << c.window_h;
        // The layout keeps the size of the whole window, margins included, not that of the
        // enlarged picture.
        EXPECT_EQ(l.width, c.window_w);
        EXPECT_EQ(l.height, c.window_h);
        EXPECT_EQ(scale_layout_identity(&l, 640, 480), c.identity);
    }
    scale_layout_struct screen = scale_layout_for(640, 480, 1920, 1080);
    // A rectangle's corner is enlarged and then moved by the margin, while its size is only
    // enlarged: 320 + 4 x 2 = 328, 60 + 440 x 2 = 940, and 120 x 40 becomes 240 x 80.
    SDL_Rect panel = {4, 440, 120, 40};
    SDL_Rect sent = scale_window_rect(&screen, &panel);
    EXPECT_EQ(sent.x, 328);
    EXPECT_EQ(sent.y, 940);
    EXPECT_EQ(sent.w, 240);
    EXPECT_EQ(sent.h, 80);
}

// A window point loses the margin, is divided by the factor and is then held within 0 to 639 and 0
// to 479. The return value tells whether the point was on the picture before it was held there.
TEST(scale, window_points_divide_down_and_clamp_to_the_picture) {
    struct point_case {
        int x;
        int y;
        int px;
        int py;
        bool inside;
    };
    scale_layout_struct window = scale_layout_for(640, 480, 1920, 1440);
    const point_case in_window[] = {
        {0, 0, 0, 0, true},           {2, 2, 0, 0, true},           {3, 5, 1, 1, true},
        {1919, 1439, 639, 479, true}, {1917, 1437, 639, 479, true}, {1916, 1436, 638, 478, true},
        {959, 720, 319, 240, true},
    };
    for (const point_case &c : in_window) {
        // No picture coordinate is -1, so an output that was not written cannot pass for a result.
        int px = -1;
        int py = -1;
        EXPECT_EQ(scale_to_picture(&window, 640, 480, c.x, c.y, &px, &py), c.inside);
        EXPECT_EQ(px, c.px) << c.x << "," << c.y;
        EXPECT_EQ(py, c.py) << c.x << "," << c.y;
    }
    // Full screen on 1920 x 1080: the picture at (320, 60), twice as large;
    // the margins count as the picture's edges, but are not on it.
    scale_layout_struct screen = scale_layout_for(640, 480, 1920, 1080);
    // The cases one pixel outside matter most. (319 - 320) / 2 is 0 in C++, the same column that
    // 320 gives, so the quotient cannot tell the margin from the picture. On the right, (1600 -
    // 320) / 2 = 640 has to be held at 639.
    const point_case on_screen[] = {
        {320, 60, 0, 0, true},         {321, 61, 0, 0, true},         {322, 62, 1, 1, true},
        {319, 60, 0, 0, false},        {0, 0, 0, 0, false},           {1599, 1019, 639, 479, true},
        {1600, 1019, 639, 479, false}, {1919, 1079, 639, 479, false}, {100, 500, 0, 220, false},
        {1000, 59, 340, 0, false},
    };
    for (const point_case &c : on_screen) {
        int px = -1;
        int py = -1;
        EXPECT_EQ(scale_to_picture(&screen, 640, 480, c.x, c.y, &px, &py), c.inside)
            << c.x << "," << c.y;
        EXPECT_EQ(px, c.px) << c.x << "," << c.y;
        EXPECT_EQ(py, c.py) << c.x << "," << c.y;
    }
}

// Builds a motion event in window pixels. The position fields are unsigned and the relative ones
// signed, so a position must not be negative while a step may be. The state is a mask of held
// buttons, such as SDL_BUTTON(1), not a button number.
SDL_Event motion(int x, int y, int xrel, int yrel, int state) {
    SDL_Event ev = {};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.type = SDL_MOUSEMOTION;
    ev.motion.x = static_cast<Uint16>(x);
    ev.motion.y = static_cast<Uint16>(y);
    ev.motion.xrel = static_cast<Sint16>(xrel);
    ev.motion.yrel = static_cast<Sint16>(yrel);
    ev.motion.state = static_cast<Uint8>(state);
    return ev;
}

// Builds a press or a release in window pixels. The event's own state field stays zero in both, so
// type alone tells them apart.
SDL_Event button(Uint8 type, int button_number, int x, int y) {
    SDL_Event ev = {};
    ev.type = type;
    ev.button.type = type;
    ev.button.button = static_cast<Uint8>(button_number);
    ev.button.x = static_cast<Uint16>(x);
    ev.button.y = static_cast<Uint16>(y);
    return ev;
}

// Relative movement has to be the difference of two converted positions, not the converted step.
// At factor 3 a step of 1 divided by 3 is 0, and a slow drag would never move. From x = 100 to 101
// the column stays 33, and at 102 it becomes 34, so the second step reports 1.
TEST(scale, motion_steps_add_up_to_the_picture_movement) {
    scale_layout_struct window = scale_layout_for(640, 480, 1920, 1440);
    // One window pixel at a time, right and down, then back left by bigger
    // steps: the picture's relative movements sum to its change of position.
    int x = 100;
    int y = 50;
    int sum_x = 0;
    int sum_y = 0;
    // The steps end at (142, 65), so the sums must end at 47 - 33 = 14 and 21 - 16 = 5. The
    // backward steps check that the rounding does not drift when the direction changes.
    const int steps[][2] = {{1, 1}, {1, 0},  {1, 1},   {1, 0}, {1, 1},   {1, 0},
                            {1, 1}, {-7, 0}, {-2, -3}, {5, 2}, {-1, -1}, {40, 13}};
    for (const auto &step : steps) {
        x += step[0];
        y += step[1];
        SDL_Event ev = motion(x, y, step[0], step[1], SDL_BUTTON(1));
        ASSERT_TRUE(scale_translate_event(&window, 640, 480, &ev));
        EXPECT_EQ(ev.motion.x, x / 3);
        EXPECT_EQ(ev.motion.y, y / 3);
        EXPECT_EQ(ev.motion.state, SDL_BUTTON(1));
        sum_x += ev.motion.xrel;
        sum_y += ev.motion.yrel;
        // Compared after each step, so that an error in one step cannot be hidden by an opposite
        // one later.
        EXPECT_EQ(sum_x, x / 3 - 100 / 3);
        EXPECT_EQ(sum_y, y / 3 - 50 / 3);
    }
    // Into a full screen's margin and on: the pointer stops at the picture's edge.
    scale_layout_struct screen = scale_layout_for(640, 480, 1920, 1080);
    SDL_Event out = motion(300, 500, -40, 0, 0);
    ASSERT_TRUE(scale_translate_event(&screen, 640, 480, &out));
    // The pointer came from window column 340, picture column (340 - 320) / 2 = 10, and is now
    // held at column 0. The relative movement is therefore -10 and not half of -40.
    EXPECT_EQ(out.motion.x, 0);
    EXPECT_EQ(out.motion.y, 220);
    EXPECT_EQ(out.motion.xrel, -10);
    EXPECT_EQ(out.motion.yrel, 0);
    // Both ends of this movement, columns 300 and 10, lie in the left margin and convert to 0, so
    // nothing is left to report.
    SDL_Event further = motion(10, 500, -290, 0, 0);
    ASSERT_TRUE(scale_translate_event(&screen, 640, 480, &further));
    EXPECT_EQ(further.motion.x, 0);
    EXPECT_EQ(further.motion.xrel, 0);
}

// A false return tells the caller to drop the event. Motion in the margin is kept and held at the
// edge, but a button there would otherwise act on the edge pixel nearest to it.
TEST(scale, buttons_in_a_full_screens_margin_are_dropped) {
    scale_layout_struct screen = scale_layout_for(640, 480, 1920, 1080);
    // The last picture row on the screen is 60 + 960 - 1 = 1019, which gives (1019 - 60) / 2 =
    // 479. Column 323 gives 1.
    SDL_Event on = button(SDL_MOUSEBUTTONDOWN, 1, 323, 1019);
    EXPECT_TRUE(scale_translate_event(&screen, 640, 480, &on));
    EXPECT_EQ(on.button.x, 1);
    EXPECT_EQ(on.button.y, 479);
    EXPECT_EQ(on.button.button, 1);
    for (const SDL_Event &margin :
         {button(SDL_MOUSEBUTTONDOWN, 1, 319, 500), button(SDL_MOUSEBUTTONDOWN, 3, 1700, 500),
          button(SDL_MOUSEBUTTONUP, 1, 900, 1079)}) {
        // The list's elements are const and the translation writes into its event, so each one is
        // copied first.
        SDL_Event ev = margin;
        EXPECT_FALSE(scale_translate_event(&screen, 640, 480, &ev));
    }
    // Other events pass untouched.
    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_m;
    EXPECT_TRUE(scale_translate_event(&screen, 640, 480, &key));
    EXPECT_EQ(key.key.keysym.sym, SDLK_m);
}

TEST(scale, an_identity_layout_leaves_every_event_as_it_came) {
    scale_layout_struct window = scale_layout_for(640, 480, 640, 480);
    // A relative movement larger than the position, as synthetic events may
    // carry, stays as it is.
    SDL_Event ev = motion(5, 7, 100, -3, SDL_BUTTON(3));
    EXPECT_TRUE(scale_translate_event(&window, 640, 480, &ev));
    EXPECT_EQ(ev.motion.x, 5);
    EXPECT_EQ(ev.motion.y, 7);
    // With the usual conversion the previous column would be 5 - 100 = -95, held at 0, and the
    // movement would come out as 5. The identity has to skip that arithmetic altogether.
    EXPECT_EQ(ev.motion.xrel, 100);
    EXPECT_EQ(ev.motion.yrel, -3);
    SDL_Event click = button(SDL_MOUSEBUTTONDOWN, 2, 639, 479);
    EXPECT_TRUE(scale_translate_event(&window, 640, 480, &click));
    EXPECT_EQ(click.button.x, 639);
    EXPECT_EQ(click.button.y, 479);
}

// An 8-bit surface of its own over pixels filled with a sentinel.
struct test_surface {
    // Must be declared before surface: members are initialised in the order of their declaration,
    // and the surface is made from this buffer's address.
    std::vector<Uint8> pixels;
    // Borrows the buffer of pixels and does not copy it, so the vector must not be resized while
    // the surface is in use.
    SDL_Surface *surface;
    // The pitch is in bytes and may exceed w. The extra bytes of each row also hold fill, so a
    // write past the row's end can be detected.
    test_surface(int w, int h, int pitch, Uint8 fill)
        : pixels(static_cast<size_t>(pitch) * h, fill),
          surface(SDL_CreateRGBSurfaceFrom(pixels.data(), w, h, 8, pitch, 0, 0, 0, 0)) {}
    // SDL does not free a buffer that the caller supplied. This ends the surface alone, and the
    // vector releases the pixels afterwards.
    ~test_surface() {
        SDL_FreeSurface(surface);
    }
    // Steps by the pitch, not the width, and does not check the range: the caller keeps x and y
    // within the surface.
    Uint8 at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * surface->pitch + x];
    }
};

// A picture in which neighbouring pixels differ, so that a pixel copied to
// the wrong place shows.
void fill_picture(test_surface *picture) {
    for (int y = 0; y < picture->surface->h; y++) {
        for (int x = 0; x < picture->surface->w; x++) {
            // The values run from 1 to 251 and are never 0, the value the windows are filled with,
            // so a 0 in a window means a pixel that was not written. Pixel (10, 10) is 70 + 130 +
            // 20 = 220, plus 1.
            picture->pixels[static_cast<size_t>(y) * picture->surface->pitch + x] =
                static_cast<Uint8>((x * 7 + y * 13 + (x * y) / 5) % 251 + 1);
        }
    }
}

// Builds the expected window independently, row by row, and compares it byte for byte. It thus
// finds missing and misplaced pixels as well as writes into margins, row padding or places outside
// the rectangles.
TEST(scale, enlarge_gives_every_window_pixel_its_picture_pixel_and_no_other) {
    // Rectangles whole, odd, cut by the picture's edges and wholly outside it.
    const std::vector<std::vector<SDL_Rect>> rect_sets = {
        {{0, 0, 640, 480}},
        {{3, 5, 17, 9}, {100, 200, 333, 1}, {639, 479, 1, 1}},
        {{-10, -4, 30, 20}, {630, 470, 50, 50}, {700, 10, 5, 5}, {5, 5, 0, 7}},
    };
    // The pitch of the picture and the window are wider than their rows.
    test_surface picture(640, 480, 656, 0);
    fill_picture(&picture);
    // Goes one beyond the largest scale that can be asked for, since the layout of a large full
    // screen can reach 9.
    for (int factor : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        // A full screen's margin around the picture on two sides.
        const int left = factor % 2 == 0 ? 0 : 5;
        // The two conditions mix the margins: factors 1, 5 and 7 have both kinds, 2, 4 and 8 one
        // at the top and bottom, 3 and 9 one at the sides, and 6 none.
        const int top = factor % 3 == 0 ? 0 : 2;
        // The margins add 10 columns and 4 rows at most, far less than another 640 or 480, so they
        // cannot raise the factor the layout chooses.
        const int w = 640 * factor + 2 * left;
        const int h = 480 * factor + 2 * top;
        for (size_t set = 0; set < rect_sets.size(); set++) {
            // A new window for each set, so that pixels written for an earlier set cannot hide
            // ones missing now. The 24 bytes past each row must stay 0.
            test_surface window(w, h, w + 24, 0);
            scale_layout_struct layout = scale_layout_for(640, 480, w, h);
            // The expected rows below are computed from these three numbers, so a different layout
            // would make every later comparison meaningless.
            ASSERT_EQ(layout.factor, factor);
            ASSERT_EQ(layout.x, left);
            ASSERT_EQ(layout.y, top);
            const std::vector<SDL_Rect> &rects = rect_sets[set];
            scale_enlarge(picture.surface, window.surface, &layout, rects.data(),
                          static_cast<int>(rects.size()));
            // The window row each picture row must give (and the margins'
            // rows of nothing), built once per picture row; then each
            // window row against it, in the whole pitch.
            const int pitch = window.surface->pitch;
            std::vector<Uint8> expected(static_cast<size_t>(pitch), 0);
            // Neither a picture row nor the -1 of a margin row, so the first window row always
            // builds its expectation.
            int expected_for = -2;
            int wrong = 0;
            // Stops after five wrong rows, since one mistake in the copying tends to spoil very
            // many.
            for (int y = 0; y < h && wrong < 5; y++) {
                // The range is tested before dividing, because a negative difference rounds
                // towards zero: with top 2 and factor 5, row 0 would give (0 - 2) / 5 = 0 and pass
                // for picture row 0.
                int py = y >= top && y < top + 480 * factor ? (y - top) / factor : -1;
                // The window rows of one picture row are alike, so at factor 9 one expected row
                // serves nine comparisons.
                if (py != expected_for) {
                    std::fill(expected.begin(), expected.end(), 0);
                    for (const SDL_Rect &r : rects) {
                        // The test for a negative row is needed on its own: the rectangle from row
                        // -4 with height 20 contains -1, and the margin rows would otherwise be
                        // expected to hold picture pixels.
                        if (py < 0 || py < r.y || py >= r.y + r.h) {
                            continue;
                        }
                        // Cuts the rectangle to the picture's columns. The one at x = -10 with
                        // width 30 leaves 0 to 19, and the one at 700 leaves nothing because its
                        // end becomes 640. The explicit int is needed because the rectangle's x
                        // has a narrower type.
                        for (int px = std::max<int>(r.x, 0); px < std::min(r.x + r.w, 640); px++) {
                            std::fill_n(expected.begin() + left + px * factor, factor,
                                        picture.at(px, py));
                        }
                    }
                    expected_for = py;
                }
                const Uint8 *row = window.pixels.data() + static_cast<size_t>(y) * pitch;
                // The quick comparison covers the whole pitch, and the column is looked up only
                // for a row that differs. That column may lie in the padding.
                if (memcmp(row, expected.data(), expected.size()) != 0) {
                    int x = static_cast<int>(
                        std::mismatch(expected.begin(), expected.end(), row).first -
                        expected.begin());
                    ADD_FAILURE() << "factor " << factor << ", rectangles " << set
                                  << ": window pixel " << x << "," << y << " is " << int(row[x])
                                  << ", not " << int(expected[x]);
                    wrong++;
                }
            }
        }
    }
}

// The window starts as all 9 and the margins are filled with 4, so a single pass shows both a
// margin pixel left out and a picture pixel overwritten.
TEST(scale, margins_are_filled_and_the_picture_is_left_alone) {
    const int w = 1920;
    const int h = 1080;
    test_surface window(w, h, w, 9);
    scale_layout_struct layout = scale_layout_for(640, 480, w, h);
    scale_fill_margins(window.surface, &layout, 640, 480, 4);
    long long wrong = 0;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            // The picture covers 2 x 640 columns from 320 and 2 x 480 rows from 60, which end
            // before 1600 and 1020.
            bool picture = x >= 320 && x < 1600 && y >= 60 && y < 1020;
            wrong += window.at(x, y) != (picture ? 9 : 4);
        }
    }
    EXPECT_EQ(wrong, 0);
    // A window the picture fills has no margin.
    test_surface full(1280, 960, 1280, 9);
    scale_layout_struct filled = scale_layout_for(640, 480, 1280, 960);
    scale_fill_margins(full.surface, &filled, 640, 480, 4);
    // The layout has the picture at (0, 0) in the full size, so every byte must still be 9.
    EXPECT_EQ(std::count(full.pixels.begin(), full.pixels.end(), 9),
              static_cast<long>(full.pixels.size()));
}

TEST(scale, the_margin_colour_is_the_first_black_or_else_the_darkest) {
    SDL_Color colours[256];
    for (int i = 0; i < 256; i++) {
        colours[i] = {static_cast<Uint8>(i), 200, 90, 0};
    }
    SDL_Palette palette = {256, colours};
    // No black: the darkest colour, entry 0 here.
    EXPECT_EQ(scale_black_entry(&palette), 0);
    // Entry 0 becomes white to take it out of the contest. Entries 40 and 41 have the same channel
    // sum of 10, so the expected 41 means that blue counts as darker than the same amount of red.
    colours[0] = {255, 255, 255, 0};
    colours[40] = {10, 0, 0, 0};
    colours[41] = {0, 0, 10, 0};
    EXPECT_EQ(scale_black_entry(&palette), 41);
    // Two entries are now black. The lower index wins, although it is set later here.
    colours[200] = {0, 0, 0, 0};
    colours[77] = {0, 0, 0, 0};
    EXPECT_EQ(scale_black_entry(&palette), 77);
    // The count of 0 decides, even though the colour array is there. With no entry to choose from,
    // as with no palette at all, the answer falls back to 0.
    SDL_Palette empty = {0, colours};
    EXPECT_EQ(scale_black_entry(&empty), 0);
    EXPECT_EQ(scale_black_entry(nullptr), 0);
}

// For a row with result -1, just the result and the line are compared, so its level number and
// scale carry no meaning.
struct scale_option_case {
    std::vector<std::string> arguments;
    int result;
    int level_number;
    int scale;
    // The complete output, line end included, and empty when the arguments are accepted.
    const char *line;
};

// Several rules meet in the table. A repeated option keeps its last value, and the argument after
// --scale is its value even if it looks like an option. An empty value after the equals sign is
// refused as a bad value, not as a missing one, and --scales is not taken for --scale.
TEST(options, scale_takes_its_value_before_or_after_the_level_number) {
    const scale_option_case cases[] = {
        {{}, 0, 0, options_scale_unset, ""},
        {{"--scale", "2", "3"}, 0, 3, 2, ""},
        {{"3", "--scale", "2"}, 0, 3, 2, ""},
        {{"--scale=auto", "5"}, 0, 5, scale_auto, ""},
        {{"--scale=8"}, 0, 0, 8, ""},
        {{"--scale", "2", "--scale", "4"}, 0, 0, 4, ""},
        {{"--recover", "--scale", "1", "9"}, 0, 9, 1, ""},
        {{"4", "--scale"}, -1, 0, 0, "quorvedit: --scale needs a value: 1 to 8, or auto\n"},
        {{"--scale", "9", "4"}, -1, 0, 0, "quorvedit: --scale 9: the scale is 1 to 8, or auto\n"},
        {{"--scale", "--recover"},
         -1,
         0,
         0,
         "quorvedit: --scale --recover: the scale is 1 to 8, or auto\n"},
        {{"--scale="}, -1, 0, 0, "quorvedit: --scale : the scale is 1 to 8, or auto\n"},
        {{"--scales", "2"},
         -1,
         0,
         0,
         "quorvedit: unknown option --scales (quorvedit --help lists them)\n"},
    };
    for (const scale_option_case &c : cases) {
        options_struct options;
        std::string out;
        int result = parse_options(c.arguments, &options, &out);
        EXPECT_EQ(result, c.result) << c.arguments.size();
        EXPECT_EQ(out, c.line);
        if (result == 0) {
            EXPECT_EQ(options.level_number, c.level_number);
            EXPECT_EQ(options.scale, c.scale);
        }
    }
}

// The editor in a scaled window under the dummy driver.
class editor_scale : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        // Box of id 100: 16 x 6 pixels.
        set_definitions(0, {{100, 2, 3, {1}}});
        set_definitions(1, {});
        // Larger than the picture both ways, so that a view starting at (100, 100) can scroll in
        // all four directions.
        level.width = 3000;
        level.height = 2000;
    }
    // Opens the window again at scale, on a desktop of desktop_w x desktop_h.
    void open_window(int scale, int desktop_w, int desktop_h) {
        // As a new run of the program: no window, then the first one.
        scale_release();
        // SDL owns the window's surface and ends it together with the video subsystem, so
        // display_surface must not keep pointing at it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        display_surface = nullptr;
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        display.fullscreen = false;
        // The order matters: the reset stores the requested scale, reading the desktop may lower
        // it or turn auto into a number, and the window is then opened at the outcome.
        scale_reset(scale);
        scale_read_desktop(desktop_w, desktop_h, surface_width, surface_height);
        ASSERT_EQ(video_init(surface_width, surface_height, 0), 0);
        ASSERT_NE(display_surface, nullptr);
    }
    // Takes the event by value, so whatever the handler writes into it stays out of the caller's
    // event.
    static void handle(SDL_Event ev) {
        editor_handle_event(&ev);
    }
    // Every window pixel against the picture pixel it enlarges, and the
    // margins against colour.
    static long long wrong_window_pixels(int margin_colour) {
        const SDL_Surface *window = scale_window.window;
        const scale_layout_struct &l = scale_window.layout;
        const Uint8 *picture = static_cast<const Uint8 *>(display_surface->pixels);
        const Uint8 *shown = static_cast<const Uint8 *>(window->pixels);
        long long wrong = 0;
        for (int y = 0; y < window->h; y++) {
            for (int x = 0; x < window->w; x++) {
                int px = x - l.x;
                int py = y - l.y;
                // Both sides of the range are checked on window pixels before any division, so a
                // pixel just left of or above the picture does not round into column or row 0.
                bool on = px >= 0 && py >= 0 && px < 640 * l.factor && py < 480 * l.factor;
                // A margin colour of -1 equals no byte, so a caller that passes it also demands
                // that the window has no margin at all.
                int expected =
                    on ? picture[(py / l.factor) * display_surface->pitch + px / l.factor]
                       : margin_colour;
                // The two surfaces have their own pitches, and each is addressed by its own.
                wrong += shown[y * window->pitch + x] != expected;
            }
        }
        return wrong;
    }
};

TEST_F(editor_scale, scale_1_draws_on_the_window_itself) {
    // At scale 1 there is no separate picture: drawing goes straight to the window, and the title
    // does not mention the scale.
    EXPECT_EQ(display_surface, scale_window.window);
    EXPECT_EQ(scale_window.picture, nullptr);
    EXPECT_EQ(display_surface->w, 640);
    EXPECT_EQ(display_surface->h, 480);
    EXPECT_EQ(session_title().find("scale"), std::string::npos);
}

TEST_F(editor_scale, a_scaled_window_shows_the_picture_enlarged_with_the_same_colours) {
    // The desktop size of 0 stands for unknown, which keeps scale 3 from being lowered.
    open_window(3, 0, 0);
    SDL_Surface *window = scale_window.window;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->w, 1920);
    EXPECT_EQ(window->h, 1440);
    EXPECT_EQ(window->format->BitsPerPixel, 8);
    // The checks below compare two surfaces and would prove nothing if both names meant the same
    // one.
    ASSERT_NE(display_surface, window);
    EXPECT_EQ(display_surface, scale_window.picture);
    EXPECT_EQ(display_surface->w, 640);
    EXPECT_EQ(display_surface->h, 480);
    EXPECT_EQ(display_surface->format->BitsPerPixel, 8);
    EXPECT_NE(session_title().find(", scale 3"), std::string::npos) << session_title();

    SDL_Color colours[256];
    for (int i = 0; i < 256; i++) {
        // Red rises while green falls, so an entry stored at a wrong index or left at its old
        // colour shows.
        colours[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i), 7, 0};
    }
    scale_set_colors(colours, 0, 256);
    // Enlarging copies colour indices, so the same index has to mean the same colour in both
    // palettes.
    for (SDL_Surface *s : {window, display_surface}) {
        for (int i = 0; i < 256; i++) {
            EXPECT_EQ(s->format->palette->colors[i].r, i);
            EXPECT_EQ(s->format->palette->colors[i].g, 255 - i);
        }
    }

    // The second box reaches past the picture: 633 + 16 = 649 and 475 + 6 = 481. Drawing and
    // enlarging are thus tried at the cut right and bottom edges too.
    set_objects(0, {{100, 40, 20, -1}, {100, 633, 475, -1}});
    selection_set_single(&editor.selection, editor.selection.selected_type, 0);
    compose();
    scale_present(nullptr, 0);
    EXPECT_EQ(wrong_window_pixels(-1), 0);

    // Only the rectangles asked for are enlarged: an object moved under the
    // panels shows in the window once its rectangle is sent.
    Uint8 *picture = static_cast<Uint8 *>(display_surface->pixels);
    // Changes two picture rows, of which the next call sends just the first.
    memset(picture, 33, 640 * 2);
    SDL_Rect first_row = {0, 0, 640, 1};
    scale_present(&first_row, 1);
    const Uint8 *shown = static_cast<const Uint8 *>(window->pixels);
    // Picture row 0 becomes window rows 0 to 2, right up to column 1919. Window row 3 belongs to
    // picture row 1, which was changed but not sent, so it must not show 33 yet.
    EXPECT_EQ(shown[0], 33);
    EXPECT_EQ(shown[2 * window->pitch + 1919], 33);
    EXPECT_NE(shown[3 * window->pitch], 33);
    scale_present(nullptr, 0);
    EXPECT_EQ(wrong_window_pixels(-1), 0);
}

TEST_F(editor_scale, full_screen_centres_the_largest_picture_on_black_and_comes_back) {
    // Scale 3 asks for a window of 1920 x 1440, which this desktop cannot
    // show: the scale is lowered to the largest that fits, with a line.
    capture_stdout();
    open_window(3, 1920, 1080);
    EXPECT_EQ(captured_stdout(), "quorvedit: a window of scale 3 (1920 x 1440) does not fit the "
                                 "desktop of 1920 x 1080; the scale is 2\n");
    EXPECT_EQ(scale_window.window->w, 1280);
    EXPECT_EQ(scale_window.window->h, 960);
    SDL_Color colours[256];
    for (int i = 0; i < 256; i++) {
        colours[i] = {static_cast<Uint8>(i), 100, 100, 0};
    }
    // Entry 0, the level view's background, is not black; entry 77 is.
    colours[77] = {0, 0, 0, 0};
    scale_set_colors(colours, 0, 256);
    set_objects(0, {{100, 40, 20, -1}});
    compose();
    scale_present(nullptr, 0);

    // The same event serves for both directions, as Alt and Return switch back as well as forth.
    SDL_KeyboardEvent toggle = key_event(SDLK_RETURN, KMOD_LALT);
    editor_key_down(&toggle);
    ASSERT_TRUE(display.fullscreen);
    ASSERT_NE(scale_window.window, nullptr);
    // The full screen takes the desktop's size, not that of the window before it, and the picture
    // keeps factor 2 between its margins.
    EXPECT_EQ(scale_window.window->w, 1920);
    EXPECT_EQ(scale_window.window->h, 1080);
    EXPECT_EQ(scale_window.layout.factor, 2);
    EXPECT_EQ(scale_window.layout.x, 320);
    EXPECT_EQ(scale_window.layout.y, 60);
    EXPECT_EQ(display_surface, scale_window.picture);
    // The switch brings new surfaces, so the colours set before it have to be carried over into
    // both palettes.
    for (SDL_Surface *s : {scale_window.window, display_surface}) {
        for (int i = 0; i < 256; i++) {
            EXPECT_EQ(s->format->palette->colors[i].r, colours[i].r) << i;
            EXPECT_EQ(s->format->palette->colors[i].g, colours[i].g) << i;
        }
    }
    compose();
    scale_present(nullptr, 0);
    // The margins must use entry 77, the black one. Entry 0 would show here as a visible colour.
    EXPECT_EQ(wrong_window_pixels(77), 0);
    EXPECT_NE(session_title().find(", scale 2"), std::string::npos);

    editor_key_down(&toggle);
    ASSERT_FALSE(display.fullscreen);
    EXPECT_EQ(scale_window.window->w, 1280);
    EXPECT_EQ(scale_window.window->h, 960);
    EXPECT_EQ(scale_window.layout.factor, 2);
    compose();
    scale_present(nullptr, 0);
    EXPECT_EQ(wrong_window_pixels(-1), 0);
}

TEST_F(editor_scale, full_screen_from_scale_1_enlarges_and_a_window_is_the_picture_again) {
    // The desktop allows factor 1 only, as 768 / 480 is 1. The margins of (1366 - 640) / 2 = 363
    // and (768 - 480) / 2 = 144 still call for a picture surface of its own in full screen.
    open_window(1, 1366, 768);
    EXPECT_EQ(display_surface, scale_window.window);
    SDL_KeyboardEvent toggle = key_event(SDLK_RETURN, KMOD_LALT);
    editor_key_down(&toggle);
    EXPECT_EQ(scale_window.layout.factor, 1);
    EXPECT_EQ(scale_window.layout.x, 363);
    EXPECT_EQ(scale_window.layout.y, 144);
    EXPECT_EQ(display_surface, scale_window.picture);
    compose();
    scale_present(nullptr, 0);
    // This test sets no colours, so the margin's entry is looked up in whatever palette the window
    // has.
    EXPECT_EQ(wrong_window_pixels(scale_black_entry(scale_window.window->format->palette)), 0);
    editor_key_down(&toggle);
    EXPECT_EQ(display_surface, scale_window.window);
    EXPECT_EQ(scale_window.picture, nullptr);
    // A desktop of unknown size gives today's full screen of the picture's size.
    open_window(1, 0, 0);
    editor_key_down(&toggle);
    EXPECT_EQ(scale_window.window->w, 640);
    EXPECT_EQ(display_surface, scale_window.window);
}

TEST_F(editor_scale, a_mode_smaller_than_the_picture_is_refused) {
    // One row short is enough to be refused. After the refusal no window is attached, and the
    // surface is still the test's to free.
    SDL_Surface *small = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 479, 8, 0, 0, 0, 0);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(scale_attach(small, 640, 480), nullptr);
    EXPECT_EQ(scale_window.window, nullptr);
    // Nothing is sent to a window that is not there.
    scale_present(nullptr, 0);
    SDL_FreeSurface(small);
}

TEST_F(editor_scale, auto_takes_the_largest_scale_the_desktop_leaves_room_for) {
    open_window(scale_auto, 3840, 2160);
    // The stored scale is the number that auto led to. Scale 4 needs 4 x 480 + 96 = 2016 of the
    // 2160 rows, while 5 would need 2496.
    EXPECT_EQ(scale_window.scale, 4);
    EXPECT_EQ(scale_window.window->w, 2560);
    EXPECT_NE(session_title().find(", scale 4"), std::string::npos);
    open_window(scale_auto, 1024, 768);
    EXPECT_EQ(scale_window.scale, 1);
    EXPECT_EQ(display_surface, scale_window.window);
}

TEST(scale, a_scale_whose_window_does_not_fit_the_desktop_is_lowered_with_a_line) {
    struct lowering_case {
        int requested;
        int desktop_w;
        int desktop_h;
        int scale;
        const char *line;
    };
    const lowering_case cases[] = {
        {2, 1920, 1080, 2, ""},
        // The window itself fits, though not with room for a frame: it stays.
        {2, 1280, 1024, 2, ""},
        {2, 1280, 960, 2, ""},
        {2, 1279, 1024, 1,
         "quorvedit: a window of scale 2 (1280 x 960) does not fit the desktop of 1279 x 1024; "
         "the scale is 1\n"},
        {3, 1920, 1440, 3, ""},
        {4, 1920, 1080, 2,
         "quorvedit: a window of scale 4 (2560 x 1920) does not fit the desktop of 1920 x 1080; "
         "the scale is 2\n"},
        {8, 800, 600, 1,
         "quorvedit: a window of scale 8 (5120 x 3840) does not fit the desktop of 800 x 600; the "
         "scale is 1\n"},
        // An unknown desktop lowers nothing.
        {5, 0, 0, 5, ""},
        {1, 320, 200, 1, ""},
    };
    for (const lowering_case &c : cases) {
        // Set anew for every case, since the case before may have lowered the shared scale.
        scale_reset(c.requested);
        capture_stdout();
        scale_read_desktop(c.desktop_w, c.desktop_h, 640, 480);
        EXPECT_EQ(captured_stdout(), c.line) << c.requested;
        EXPECT_EQ(scale_window.scale, c.scale) << c.requested;
    }
    // The scale outlives this test, which has no fixture to restore it, so the last case's value
    // is cleared here.
    scale_reset(scale_min);
}

TEST_F(editor_scale, clicks_and_drags_in_window_pixels_act_on_picture_pixels) {
    open_window(3, 0, 0);
    set_objects(0, {{100, 40, 20, -1}});
    // The panels' places, which clicks test, come with the first frame.
    compose();
    // The box covers picture columns 40 to 55, window columns 120 to 167.
    handle(button(SDL_MOUSEBUTTONDOWN, 1, 168, 60));
    // Window column 168 is picture column 56, one past the box, so nothing is selected.
    EXPECT_EQ(editor.selection.selected_id, -1);
    // The box's last pixel: 167 / 3 = 55 and 77 / 3 = 25, its rows being 20 to 25.
    handle(button(SDL_MOUSEBUTTONDOWN, 1, 167, 77));
    EXPECT_EQ(editor.selection.selected_id, 0);
    // Column 119 / 3 = 39 is one before the box, so this click clears the selection again.
    handle(button(SDL_MOUSEBUTTONDOWN, 1, 119, 60));
    EXPECT_EQ(editor.selection.selected_id, -1);
    handle(button(SDL_MOUSEBUTTONDOWN, 1, 120, 60));
    ASSERT_EQ(editor.selection.selected_id, 0);
    // A drag of 24 window pixels right, one at a time, and 6 down: 8 and 2
    // picture pixels, one step of the grid each.
    int x = 120;
    int y = 60;
    // Two of every three events move the pointer by no picture pixel. The remaining ones add up in
    // the snap counters until a whole grid step is reached.
    for (int i = 0; i < 24; i++) {
        x += 1;
        handle(motion(x, y, 1, 0, SDL_BUTTON(1)));
    }
    for (int i = 0; i < 6; i++) {
        y += 1;
        handle(motion(x, y, 0, 1, SDL_BUTTON(1)));
    }
    EXPECT_EQ(level.object[0][0].x, 48);
    EXPECT_EQ(level.object[0][0].y, 22);
    // The pointer ends at window (144, 66), picture (48, 22), and the snap counters are empty
    // because both steps came out whole.
    EXPECT_EQ(editor.mouse_x, 48);
    EXPECT_EQ(editor.mouse_y, 22);
    EXPECT_EQ(editor.mouse_snap_x, 0);
    EXPECT_EQ(editor.mouse_snap_y, 0);
    // 23 window pixels more are 7 picture pixels: no step yet, 7 carried.
    handle(motion(x + 23, y, 23, 0, SDL_BUTTON(1)));
    // 167 / 3 = 55 lies 7 beyond 48, one short of the step of 8, so the box stays and the 7 waits
    // for the next movement.
    EXPECT_EQ(level.object[0][0].x, 48);
    EXPECT_EQ(editor.mouse_snap_x, 7);
}

TEST_F(editor_scale, the_windows_edges_scroll) {
    open_window(3, 0, 0);
    struct edge_case {
        int x;
        int y;
        int level_x;
        int level_y;
    };
    // From the view origin (100, 100): the last three window columns and rows
    // are the picture's last, the first three its first.
    const edge_case cases[] = {
        {1919, 700, 104, 100}, {1917, 700, 104, 100}, {1916, 700, 100, 100},
        {0, 700, 96, 100},     {2, 700, 96, 100},     {3, 700, 100, 100},
        {900, 1439, 100, 104}, {900, 1437, 100, 104}, {900, 0, 100, 96},
    };
    for (const edge_case &c : cases) {
        // Each case starts from the same origin, because a scroll moves the view by 4.
        editor.level_x = 100;
        editor.level_y = 100;
        // The event stores just the pointer's position, and the call after it turns an edge
        // position into a scroll. At 1917 / 3 = 639 the view moves, at 1916 / 3 = 638 it does not.
        handle(motion(c.x, c.y, 0, 0, 0));
        editor_scroll();
        EXPECT_EQ(editor.level_x, c.level_x) << c.x << "," << c.y;
        EXPECT_EQ(editor.level_y, c.level_y) << c.x << "," << c.y;
    }
}

TEST_F(editor_scale, in_full_screen_the_screen_edges_scroll_and_margin_clicks_do_nothing) {
    open_window(2, 1920, 1080);
    SDL_KeyboardEvent toggle = key_event(SDLK_RETURN, KMOD_LALT);
    editor_key_down(&toggle);
    ASSERT_EQ(scale_window.layout.x, 320);
    ASSERT_EQ(scale_window.layout.y, 60);
    editor.level_x = 100;
    editor.level_y = 100;
    // The pointer is in the left margin and counts as picture column 0, so the view scrolls left.
    // Its row is (540 - 60) / 2 = 240, away from both horizontal edges.
    handle(motion(0, 540, 0, 0, 0));
    editor_scroll();
    EXPECT_EQ(editor.level_x, 96);
    EXPECT_EQ(editor.level_y, 100);
    // The corner of the screen is held at (639, 479) and scrolls both ways at once, from (96, 100)
    // to (100, 104).
    handle(motion(1919, 1079, 0, 0, 0));
    editor_scroll();
    EXPECT_EQ(editor.level_x, 100);
    EXPECT_EQ(editor.level_y, 104);
    // An object at the picture's left edge, picture rows 200 to 205, window
    // rows 460 to 471: a click in the margin beside it is no click on it.
    editor.level_x = 0;
    // With the view at the level's origin, level and picture coordinates are the same for the
    // clicks below.
    editor.level_y = 0;
    set_objects(0, {{100, 0, 200, -1}});
    // Held at the edge, this click would be at column 0 and row (461 - 60) / 2 = 200, right on the
    // object. It selects nothing because the button event is dropped.
    handle(button(SDL_MOUSEBUTTONDOWN, 1, 10, 461));
    EXPECT_EQ(editor.selection.selected_id, -1);
    EXPECT_FALSE(editor.selection_draggable);
    // The same row just inside the picture, (321 - 320) / 2 = 0, shows that the object can be hit
    // there and then dragged.
    handle(button(SDL_MOUSEBUTTONDOWN, 1, 321, 461));
    EXPECT_EQ(editor.selection.selected_id, 0);
    EXPECT_TRUE(editor.selection_draggable);
}

} // namespace
