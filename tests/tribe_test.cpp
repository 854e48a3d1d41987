// The tribe bundle: its file order shown by which files get reported, the
// palette, a missing panel against a missing palette, drawing and release.
#include <fstream>
#include <regex>

#include "test_support.h"
#include "tribe.h"

namespace {

// Tests loading, drawing and releasing a tribe bundle against tiny files written into the scratch
// directory. Each test writes the files it needs, runs tribe_load, and compares the result, the
// printed reports and the members with values worked out by hand. Which files are absent is part
// of the input, since the reports reveal what the loader tried to open. The shared bundle is
// released by the fixture, while bundles local to a test are that test's own concern.
const bytes end4 = {0xFF, 0xFF, 0xFF, 0xFF};

// Repeats one color for all 32 entries, giving a complete palette file of 96 bytes.
bytes palette_of(Uint8 r, Uint8 g, Uint8 b) {
    bytes out;
    for (int i = 0; i < 32; i++) {
        out.insert(out.end(), {r, g, b});
    }
    return out;
}

class tribe_files : public scratch_test {
  protected:
    // Releases the bundle even when a failed ASSERT ended the test early. This also runs for a
    // bundle never loaded or already released, so tribe_free has to accept empty members.
    void TearDown() override {
        tribe_free(&loaded);
        scratch_test::TearDown();
    }
    // Must start zeroed, because tribe_free looks at it whether or not a load has filled it.
    tribe_struct loaded = {};
};

} // namespace

// The files of tribe 7 in load order, each made to exist in turn. A missing
// member is reported by its own loader and the bundle still loads, so the
// lines show the order: palette, animations (.IND, then .CMP), then panel.
TEST_F(tribe_files, files_load_in_order_palette_animations_panel) {
    const std::vector<std::pair<std::string, bytes>> files = {
        {"GRAPHICS/TRIBE007.PAL", palette_of(21, 21, 21)},
        {"GRAPHICS/TRIBE007.IND", {0, 0, 0, 0, 1, 0}},
        {"GRAPHICS/TRIBE007.CMP", end4},
        {"GRAPHICS/TPANL007.DIN", {2, 0}},
        {"GRAPHICS/TPANL007.DEL", {5, 6}},
    };
    // Entry k lists the reports expected with the first k files present. Without the palette
    // nothing else is tried; a missing .IND or .CMP still lets the panel be tried, so two reports
    // appear.
    const std::vector<std::vector<std::pair<std::string, std::string>>> reports = {
        {{"src/tribe.cpp", "GRAPHICS/TRIBE007.PAL"}},
        {{"src/cmp.cpp", "GRAPHICS/TRIBE007.IND"}, {"src/graphics.cpp", "GRAPHICS/TPANL007.DIN"}},
        {{"src/cmp.cpp", "GRAPHICS/TRIBE007.CMP"}, {"src/graphics.cpp", "GRAPHICS/TPANL007.DIN"}},
        {{"src/graphics.cpp", "GRAPHICS/TPANL007.DIN"}},
        {{"src/graphics.cpp", "GRAPHICS/TPANL007.DEL"}},
        {},
    };
    // Pass k runs with k files, as each pass ends by writing the next one. The bound is inclusive
    // so that a sixth pass sees all five.
    for (size_t k = 0; k <= files.size(); k++) {
        SCOPED_TRACE("files present: " + std::to_string(k));
        tribe_struct t = {};
        capture_stdout();
        int result = tribe_load(&t, 7);
        expect_missing_reports(captured_stdout(), reports[k]);
        // Only the missing palette makes the load fail; other absent files are reported but the
        // result stays 0.
        EXPECT_EQ(result, k == 0 ? -1 : 0);
        EXPECT_EQ(t.palette[31].g, k >= 1 ? 84 : 0);
        EXPECT_EQ(t.cmp.animations, k >= 3 ? 1 : 0);
        EXPECT_EQ(t.cmp.animation != nullptr, k >= 3);
        EXPECT_EQ(t.panel.frames, k >= 5 ? 1 : 0);
        EXPECT_EQ(t.panel.frame != nullptr, k >= 5);
        tribe_free(&t);
        if (k < files.size()) {
            write_file(files[k].first, files[k].second);
        }
    }
}

TEST_F(tribe_files, a_missing_palette_leaves_every_member_untouched) {
    cmp_animation_struct animation = {};
    Uint16 size = 0;
    Uint8 *frame = nullptr;
    tribe_struct t = {};
    // The members point at local variables to make any change visible, so this bundle must not be
    // given to tribe_free.
    t.cmp = {1, &animation};
    t.panel = {1, &size, &frame};
    for (SDL_Color &c : t.palette) {
        c = {1, 2, 3, 4};
    }
    // The other files exist: they must not be opened all the same.
    write_file("GRAPHICS/TRIBE012.IND", {0, 0, 0, 0, 1, 0});
    write_file("GRAPHICS/TRIBE012.CMP", end4);
    write_file("GRAPHICS/TPANL012.DIN", {});
    write_file("GRAPHICS/TPANL012.DEL", {});
    capture_stdout();
    EXPECT_EQ(tribe_load(&t, 12), -1);
    expect_missing_reports(captured_stdout(), {{"src/tribe.cpp", "GRAPHICS/TRIBE012.PAL"}});
    EXPECT_EQ(t.cmp.animations, 1);
    EXPECT_EQ(t.cmp.animation, &animation);
    EXPECT_EQ(t.panel.frames, 1);
    EXPECT_EQ(t.panel.size, &size);
    EXPECT_EQ(t.panel.frame, &frame);
    for (const SDL_Color &c : t.palette) {
        // Each component fills its own decimal digit: 1 + 20 + 300 + 4000 = 4321.
        EXPECT_EQ(c.r + c.g * 10 + c.b * 100 + c.unused * 1000, 4321);
    }
    // On the untouched empty bundle the release has nothing to release.
    capture_stdout();
    EXPECT_EQ(tribe_load(&loaded, 12), -1);
    // The text is not needed, but the capture has to be ended before another can start.
    captured_stdout();
    tribe_free(&loaded);
    EXPECT_EQ(loaded.cmp.animation, nullptr);
    EXPECT_EQ(loaded.panel.frame, nullptr);
}

TEST_F(tribe_files, palette_components_are_scaled_and_a_short_file_gives_0) {
    bytes pal;
    for (int i = 0; i < 32; i++) {
        pal.insert(pal.end(), {0, 21, 63});
    }
    pal.push_back(7); // a 33rd entry is not read
    write_file("GRAPHICS/TRIBE1234.PAL", pal);
    for (SDL_Color &c : loaded.palette) {
        // A marker that shows the load sets r, g and b and leaves the fourth component alone.
        c.unused = 0x5A;
    }
    capture_stdout();
    EXPECT_EQ(tribe_load(&loaded, 1234), 0);
    expect_missing_reports(captured_stdout(), {{"src/cmp.cpp", "GRAPHICS/TRIBE1234.IND"},
                                               {"src/graphics.cpp", "GRAPHICS/TPANL1234.DIN"}});
    for (const SDL_Color &c : loaded.palette) {
        EXPECT_EQ(c.r, 0);
        // 21 * 255 / 63 is exactly 85, yet 84 is expected, and likewise 254 for 63. Changing the
        // scaling to exact or rounded arithmetic would fail here.
        EXPECT_EQ(c.g, 84);
        EXPECT_EQ(c.b, 254);
        EXPECT_EQ(c.unused, 0x5A);
    }

    // Four bytes fill entry 0 and only the red of entry 1. The 0x77 set beforehand proves that the
    // remaining components are written as 0, not skipped.
    write_file("GRAPHICS/TRIBE000.PAL", {63, 42, 22, 63});
    tribe_struct t = {};
    for (SDL_Color &c : t.palette) {
        c.r = c.g = c.b = 0x77;
    }
    capture_stdout();
    EXPECT_EQ(tribe_load(&t, 0), 0);
    captured_stdout();
    EXPECT_EQ(t.palette[0].r, 254);
    EXPECT_EQ(t.palette[0].g, 169);
    EXPECT_EQ(t.palette[0].b, 89);
    EXPECT_EQ(t.palette[1].r, 254);
    EXPECT_EQ(t.palette[1].g, 0);
    EXPECT_EQ(t.palette[1].b, 0);
    for (int i = 2; i < 32; i++) {
        // The OR is 0 only when all three components are.
        EXPECT_EQ(t.palette[i].r | t.palette[i].g | t.palette[i].b, 0) << i;
    }
    tribe_free(&t);
}

TEST_F(tribe_files, blit_draws_the_tribes_animation_frames) {
    write_file("GRAPHICS/TRIBE003.PAL", palette_of(1, 2, 3));
    write_file("GRAPHICS/TRIBE003.IND", {0, 0, 0, 0, 2, 0});
    // The first four bytes are frame 0, which is empty; the rest is frame 1, whose pixels are
    // drawn below.
    write_file("GRAPHICS/TRIBE003.CMP",
               {0xFF, 0xFF, 0xFF, 0xFF, 0x21, 5, 6, 7, 0xFF, 0xFF, 0xFF, 0xFF});
    write_file("GRAPHICS/TPANL003.DIN", {});
    write_file("GRAPHICS/TPANL003.DEL", {});
    ASSERT_EQ(tribe_load(&loaded, 3), 0);
    test_surface surface(16, 3, 16, 0xEE);
    tribe_blit(surface.surface, -4, 1, &loaded, 0, 1);
    bytes expected(48, 0xEE);
    // With pitch 16, index 16 begins row 1. Drawn from x -4, the frame leaves 6 at x 0 and 7 at x
    // 4, while the value 5 does not appear.
    expected[16 + 0] = 6;
    expected[16 + 4] = 7;
    EXPECT_EQ(surface.pixels, expected);
    tribe_blit(surface.surface, 0, 0, &loaded, 0, 0); // the empty frame
    tribe_blit(surface.surface, 0, 0, &loaded, 0, 2); // no such frame
    tribe_blit(surface.surface, 0, 0, &loaded, 1, 0); // no such animation
    // One comparison covers the three calls above: none of them may change a pixel.
    EXPECT_EQ(surface.pixels, expected);
}

TEST_F(tribe_files, free_releases_both_members_keeps_the_palette_and_may_repeat) {
    tribe_free(&loaded);
    write_file("GRAPHICS/TRIBE004.PAL", palette_of(63, 63, 63));
    write_file("GRAPHICS/TRIBE004.IND", {0, 0, 0, 0, 1, 0});
    write_file("GRAPHICS/TRIBE004.CMP", end4);
    // Two sizes of two bytes each, 1 and 2, which together account for the three bytes of the .DEL
    // file.
    write_file("GRAPHICS/TPANL004.DIN", {1, 0, 2, 0});
    write_file("GRAPHICS/TPANL004.DEL", {1, 2, 3});
    ASSERT_EQ(tribe_load(&loaded, 4), 0);
    ASSERT_EQ(loaded.panel.frames, 2);
    tribe_free(&loaded);
    EXPECT_EQ(loaded.cmp.animations, 0);
    EXPECT_EQ(loaded.cmp.animation, nullptr);
    EXPECT_EQ(loaded.panel.frames, 0);
    EXPECT_EQ(loaded.panel.size, nullptr);
    EXPECT_EQ(loaded.panel.frame, nullptr);
    // The palette is stored in the bundle itself, so its scaled 63 is still there after the
    // release.
    EXPECT_EQ(loaded.palette[0].r, 254);
    // A second release in a row, and the fixture's TearDown adds a third.
    tribe_free(&loaded);
}
