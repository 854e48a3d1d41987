// The level pictures of quorvedit-render: the sample levels against pictures
// committed once, the screen picture against the level view, sizes from none
// to far beyond the screen, the palette of a new mode, and every error path.
//
// The golden pictures under tests/golden/ were made by the tool itself from
// the sample data and looked at before they were committed; after a deliberate
// change of the drawing, remake them from a fresh sample directory with
//   quorvedit-sample DIR && cd DIR && quorvedit-render N .../tests/golden/levelNNN.png
// (and --screen 600 100 for screen000_600_100.png, --sheet 0 for sheet000.png,
// --sheet 1 --tribe 1 for sheet001.png) and look at them again.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "level.h"
#include "quorvedit_version.h"
#include "render.h"
#include "sample.h"
#include "style.h"
#include "test_support.h"
#include "tribe.h"

namespace {

// Pixels are kept as palette indices, row after row, one byte each, width * height in all. Since
// indices and colours are stored apart, two entries of the same colour still count as different
// pixels.
struct png_picture {
    int width = 0;
    int height = 0;
    std::vector<Uint8> indices;
    std::vector<png_color> palette;
};

// Reads an 8-bit indexed PNG as its indices and palette; false for any other file.
bool read_png(const std::string &path, png_picture *picture) {
    FILE *file = fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    // The null handlers leave libpng its default error handling, which jumps back to the setjmp
    // below instead of returning an error code.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Any later libpng call that fails lands here a second time with a nonzero value. The struct
    // pointers and the file are set before this point and not changed by the reading calls, so
    // their values are still defined for the clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Rows are read below without any conversion into one byte per pixel and in a single pass. A
    // lower bit depth would pack several pixels into a byte, and an interlaced file would need
    // several passes, so both are turned down.
    bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
                   png_get_bit_depth(png, info) == 8 &&
                   png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    png_colorp colours = nullptr;
    int count = 0;
    if (indexed) {
        png_get_PLTE(png, info, &colours, &count);
        picture->width = static_cast<int>(png_get_image_width(png, info));
        picture->height = static_cast<int>(png_get_image_height(png, info));
        picture->palette.assign(colours, colours + count);
        // The cast widens the first factor, so the product is computed in size_t and not in int.
        picture->indices.assign(static_cast<size_t>(picture->width) * picture->height, 0);
        for (int y = 0; y < picture->height; y++) {
            // Each row is read straight into its place: at 8 bits a row takes exactly width bytes,
            // so row y starts at y * width.
            png_read_row(png, &picture->indices[static_cast<size_t>(y) * picture->width], nullptr);
        }
        // Reading on to the end chunk makes a file that stops after its last row fail too, through
        // the jump above.
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    // For a readable PNG of another kind this is false and *picture is left untouched.
    return indexed;
}

Uint8 pixel(const png_picture &picture, int x, int y) {
    // There is no range check: an x at or past the width would silently read from the next row, so
    // callers keep both coordinates inside the picture.
    return picture.indices[static_cast<size_t>(y) * picture.width + x];
}

// The golden pictures are found from the source tree, because the working directory during a test
// holds only the generated sample data and the output.
std::string golden_path(const std::string &name) {
    return std::string(QUORVEDIT_SOURCE_DIR) + "/tests/golden/" + name;
}

// Runs the program's main with these arguments; its output lands in *output.
int run_render(const std::vector<std::string> &arguments, std::string *output) {
    return run_main(render_main, "quorvedit-render", arguments, output);
}

// Compares two pictures index by index and names the first differing pixels.
void expect_same_indices(const png_picture &actual, const png_picture &expected,
                         const std::string &what) {
    // The loops below index both pictures with the size of the first, so equal sizes are a
    // precondition. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(actual.width, expected.width) << what;
    ASSERT_EQ(actual.height, expected.height) << what;
    int wrong = 0;
    for (int y = 0; y < actual.height; y++) {
        for (int x = 0; x < actual.width; x++) {
            Uint8 a = pixel(actual, x, y);
            Uint8 e = pixel(expected, x, y);
            // wrong++ is reached only when the indices differ, so it counts each differing pixel
            // while only the first five are printed. With 100 differing pixels there are five
            // messages, and the check at the end reports 100.
            if (a != e && wrong++ < 5) {
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << int(a)
                              << ", expected " << int(e);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << what << ": pixels that differ";
}

// Equal indices prove the same picture only together with equal colours, so callers use this
// beside expect_same_indices where the palette matters. The alternative, comparing colours per
// pixel, would hide a swapped index.
void expect_same_palette(const png_picture &actual, const png_picture &expected,
                         const std::string &what) {
    ASSERT_EQ(actual.palette.size(), 256u) << what;
    ASSERT_EQ(expected.palette.size(), 256u) << what;
    for (size_t i = 0; i < 256; i++) {
        const png_color &a = actual.palette[i];
        const png_color &e = expected.palette[i];
        EXPECT_TRUE(a.red == e.red && a.green == e.green && a.blue == e.blue)
            << what << ": palette entry " << i << " is " << int(a.red) << " " << int(a.green) << " "
            << int(a.blue) << ", expected " << int(e.red) << " " << int(e.green) << " "
            << int(e.blue);
    }
}

// Each test starts with a complete set of sample data in its working directory, so it may resize,
// remove or add files there without touching another test.
class render_test : public scratch_test {
  protected:
    void SetUp() override {
        // The base set-up has to run first: the sample is written to the current directory, which
        // must already be the scratch one.
        scratch_test::SetUp();
        ASSERT_EQ(sample_write("."), 0);
    }

    // Renders and reads the result back from out (by default the second
    // argument); fails the test when either fails.
    void render(const std::vector<std::string> &arguments, png_picture *picture,
                const std::string &out = "") {
        // The second argument is the output only in the form LEVEL OUT.png. For --sheet 0
        // sheet.png it is the number 0, so such callers must pass out themselves.
        std::string path = out.empty() ? arguments[1] : out;
        std::string output;
        // A failure here returns from this helper only. The caller then continues with the picture
        // as it stands, which for a fresh one is 0 x 0 without pixels, so callers check sizes
        // before they index it.
        ASSERT_EQ(run_render(arguments, &output), 0) << output;
        ASSERT_TRUE(read_png(path, picture)) << path;
        // One line: the picture written, named as given, and its size.
        EXPECT_EQ(output, path + " written, " + std::to_string(picture->width) + " x " +
                              std::to_string(picture->height) + " pixels\n");
    }

    // Gives sample level n the header size w x h, keeping its objects.
    void resize_level(int n, int w, int h) {
        // The level goes through a full load and save, so only the two header fields change on
        // disk. The sizes are stored in 16 bits, which makes 65535 the largest value that can be
        // passed.
        ASSERT_EQ(level_load(&level, n), 0);
        level.width = static_cast<Uint16>(w);
        level.height = static_cast<Uint16>(h);
        ASSERT_EQ(level_save(&level, n), 0);
        level_free(&level);
        // The reset leaves nothing of this level in the variable, whatever level_free itself
        // clears, before the next load or render.
        level = level_struct();
    }
};

// One run and the picture it must equal. An empty out means that the output name is the second
// argument, as render() assumes by default.
struct golden_case {
    std::vector<std::string> arguments;
    const char *golden;
    const char *out;
};

TEST_F(render_test, the_sample_levels_and_styles_match_their_golden_pictures) {
    const golden_case cases[] = {
        {{"0", "level000.png"}, "level000.png", ""},
        {{"1", "level001.png"}, "level001.png", ""},
        {{"2", "level002.png"}, "level002.png", ""},
        {{"0", "screen.png", "--screen", "600", "100"}, "screen000_600_100.png", ""},
        {{"--sheet", "0", "sheet.png"}, "sheet000.png", "sheet.png"},
        {{"--sheet", "1", "sheet.png", "--tribe", "1"}, "sheet001.png", "sheet.png"},
    };
    // The three sheet.png and screen outputs share names between cases, which is harmless because
    // each picture is read back right after its run.
    for (const golden_case &c : cases) {
        png_picture actual;
        png_picture golden;
        render(c.arguments, &actual, c.out);
        ASSERT_TRUE(read_png(golden_path(c.golden), &golden)) << c.golden;
        expect_same_indices(actual, golden, c.golden);
        expect_same_palette(actual, golden, c.golden);
    }
}

// -C DIR and --data DIR render the data of DIR, OUT.png relative to it as with
// git -C: the same pictures as when started there.
TEST_F(render_test, the_folder_named_by_c_or_data_is_rendered_as_if_started_there) {
    // The three cases cover the option before the other arguments, between them, and in the form
    // with an equals sign. The output is never the second argument here, so out is always filled
    // in.
    const golden_case cases[] = {
        {{"-C", "..", "1", "via_c.png"}, "level001.png", "via_c.png"},
        {{"--sheet", "0", "--data", "..", "sheet_c.png"}, "sheet000.png", "sheet_c.png"},
        {{"--data=..", "0", "screen_c.png", "--screen", "600", "100"},
         "screen000_600_100.png",
         "screen_c.png"},
    };
    ASSERT_EQ(mkdir("elsewhere", 0777), 0);
    for (const golden_case &c : cases) {
        // This relative step works for each case because the run before it moved the process back
        // up to the data folder. A run that stayed in elsewhere would make the next chdir fail.
        ASSERT_EQ(chdir("elsewhere"), 0);
        png_picture actual;
        png_picture golden;
        // The tool went back up into the data folder, where OUT.png is.
        render(c.arguments, &actual, c.out);
        ASSERT_TRUE(read_png(golden_path(c.golden), &golden)) << c.golden;
        expect_same_indices(actual, golden, c.golden);
        // Together with the read in render(), this shows that the output name was resolved after
        // the change of folder and not before it.
        EXPECT_FALSE(file_exists(std::string("elsewhere/") + c.out)) << c.out;
    }
    std::string output;
    // The folder does not exist, so the run ends with status 1 and the system's reason, and does
    // not go on to load a level from the current folder.
    EXPECT_EQ(run_render({"-C", "nowhere", "1", "a.png"}, &output), 1);
    EXPECT_EQ(output, "quorvedit-render: -C nowhere: No such file or directory\n");
}

// The screen is the level view seen through a 640 x 480 window at the view
// origin, wherever no panel covers it; the panels hold only their fill and text.
TEST_F(render_test, the_screen_shows_the_level_view_at_the_origin_under_the_panels) {
    png_picture view;
    render({"0", "view.png"}, &view);
    // The last origin reaches past the right edge: the level is 2000 pixels wide, so from screen
    // column 500 on there is no level pixel to compare and the loop skips those columns.
    const int origins[][2] = {{0, 0}, {600, 100}, {1500, 0}};
    for (const auto &origin : origins) {
        png_picture screen;
        render(
            {"0", "screen.png", "--screen", std::to_string(origin[0]), std::to_string(origin[1])},
            &screen);
        ASSERT_EQ(screen.width, 640);
        ASSERT_EQ(screen.height, 480);
        std::string what = "origin " + std::to_string(origin[0]) + "," + std::to_string(origin[1]);
        int wrong = 0;
        int panel_fill = 0;
        for (int y = 0; y < 480; y++) {
            for (int x = 0; x < 640; x++) {
                // The two panels take the bottom 40 rows, 120 and 88 pixels wide, with a gap of
                // four columns between them in which the level must still show.
                bool in_panel = y >= 440 && ((x >= 4 && x < 124) || (x >= 128 && x < 216));
                int lx = x + origin[0];
                int ly = y + origin[1];
                Uint8 s = pixel(screen, x, y);
                if (in_panel) {
                    // The comparison adds 0 or 1, so this counts the panel pixels that have the
                    // fill index 255.
                    panel_fill += s == 255;
                } else if (lx < view.width && ly < view.height && s != pixel(view, lx, ly) &&
                           wrong++ < 5) {
                    ADD_FAILURE() << what << ": screen pixel (" << x << ", " << y << ") is "
                                  << int(s) << ", the level's (" << lx << ", " << ly << ") is "
                                  << int(pixel(view, lx, ly));
                }
            }
        }
        // The two panels cover (120 + 88) * 40 = 8320 pixels. More than 4160 of them must be fill,
        // and fewer than 8320, since a full count would mean that no text was drawn.
        EXPECT_EQ(wrong, 0) << what;
        // Text covers part of the level panel; the rest is its fill.
        EXPECT_GT(panel_fill, (120 + 88) * 40 / 2) << what;
        EXPECT_LT(panel_fill, (120 + 88) * 40) << what;
    }
}

// At --zoom K each pixel is the whole level view's at K times its place
// from the view origin: the whole level K times smaller (rounded up), and
// the screen wherever no panel covers it.
TEST_F(render_test, a_zoomed_picture_is_the_level_view_point_sampled) {
    png_picture view;
    render({"1", "view.png"}, &view);
    for (int k : {2, 4, 8}) {
        const std::string zoom = std::to_string(k);
        png_picture small;
        render({"1", "small.png", "--zoom", zoom}, &small);
        // The division rounds up so that a partial last step still gets a pixel. At zoom 8 a width
        // of 960 gives 967 / 8 = 120, and 961 would give 121.
        ASSERT_EQ(small.width, (view.width + k - 1) / k) << zoom;
        ASSERT_EQ(small.height, (view.height + k - 1) / k) << zoom;
        int wrong = 0;
        for (int y = 0; y < small.height; y++) {
            for (int x = 0; x < small.width; x++) {
                // Rounding up keeps the sampled place inside the view: at width 960 and zoom 8 the
                // last column is 119, which reads view column 952.
                if (pixel(small, x, y) != pixel(view, k * x, k * y) && wrong++ < 5) {
                    ADD_FAILURE() << "zoom " << zoom << ": (" << x << ", " << y << ")";
                }
            }
        }
        EXPECT_EQ(wrong, 0) << zoom;
        // Both parts of the origin are odd, so a screen that rounded its origin to a multiple of
        // the zoom would sample other pixels and fail.
        const int origin_x = 37;
        const int origin_y = 11;
        png_picture screen;
        render({"1", "screen.png", "--screen", std::to_string(origin_x), std::to_string(origin_y),
                "--zoom", zoom},
               &screen);
        ASSERT_EQ(screen.width, 640);
        int shown = 0;
        // The rows stop at 440, where the panels begin, so no panel pixel has to be left out one
        // by one.
        for (int y = 0; y < 440; y++) {
            for (int x = 0; x < 640; x++) {
                long long lx = origin_x + static_cast<long long>(k) * x;
                long long ly = origin_y + static_cast<long long>(k) * y;
                // Screen pixels beyond the level have no counterpart. At zoom 8 in a level 960
                // wide, column 115 reads 37 + 920 = 957, while column 116 would read 965 and is
                // skipped.
                if (lx >= view.width || ly >= view.height) {
                    continue;
                }
                shown++;
                if (pixel(screen, x, y) !=
                        pixel(view, static_cast<int>(lx), static_cast<int>(ly)) &&
                    wrong++ < 5) {
                    ADD_FAILURE() << "screen at zoom " << zoom << ": (" << x << ", " << y << ")";
                }
            }
        }
        // wrong is not reset after the whole-level loop, so the limit of five messages applies to
        // both comparisons of one zoom together.
        EXPECT_EQ(wrong, 0) << zoom;
        // Without this check an origin outside the level would skip all pixels and the comparison
        // would pass having compared nothing.
        EXPECT_GT(shown, 0) << zoom;
    }
}

TEST(render_palette, entries_240_to_255_are_those_of_a_new_8_bit_mode) {
    // The dummy driver of the test environment opens no window.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The mode asks for 8 bits so that the surface has a palette at all; its 256 entries are the
    // reference for the colours that render_palette fills in without a window.
    SDL_Surface *mode = SDL_SetVideoMode(640, 480, 8, SDL_HWPALETTE);
    ASSERT_NE(mode, nullptr) << SDL_GetError();
    ASSERT_NE(mode->format->palette, nullptr);
    ASSERT_EQ(mode->format->palette->ncolors, 256);
    SDL_Color colours[256];
    render_palette(colours);
    // Only the top 16 entries are compared, and only red, green and blue; the fourth byte of
    // SDL_Color carries no colour here.
    for (int i = 240; i < 256; i++) {
        const SDL_Color &m = mode->format->palette->colors[i];
        EXPECT_TRUE(colours[i].r == m.r && colours[i].g == m.g && colours[i].b == m.b)
            << "entry " << i << " is " << int(colours[i].r) << " " << int(colours[i].g) << " "
            << int(colours[i].b) << ", the mode's " << int(m.r) << " " << int(m.g) << " "
            << int(m.b);
    }
    // The display surface belongs to the video subsystem and goes away with it, so its palette
    // must not be read after this line.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Draws frames 0 and, where there are more, 1 of definition d the way the
// level view does, into an expected picture of the given width.
void draw_expected(std::vector<int> *expected, int width, int height, const style_struct &style,
                   int type, const style_object_struct &d, int x, int y) {
    // Frame 1 is drawn after frame 0 and overwrites it where both have a cell. A definition with a
    // single frame simply ends the loop early.
    for (int f = 0; f < d.frames && f < 2; f++) {
        for (int sy = 0; sy < d.height; sy++) {
            for (int sx = 0; sx < d.width; sx++) {
                Uint16 v = d.frame[f][sy * d.width + sx];
                // An empty cell is skipped and not drawn as index 0, so what lies beneath it, such
                // as the same cell of frame 0, stays visible.
                if (v == style_empty_cell) {
                    continue;
                }
                // A cell is 8 pixels wide and 2 high, stored as 16 bytes. Byte 11 of cell (2, 5)
                // goes to column 16 + 3 = 19 and row 10 + 1 = 11 from the definition's corner.
                for (int p = 0; p < 16; p++) {
                    int px = x + 8 * sx + p % 8;
                    int py = y + 2 * sy + p / 8;
                    // Pixels outside the picture are dropped one at a time, which is what lets a
                    // definition lie partly over an edge.
                    if (px >= 0 && py >= 0 && px < width && py < height) {
                        (*expected)[static_cast<size_t>(py) * width + px] = style.block[type][v][p];
                    }
                }
            }
        }
    }
}

TEST_F(render_test, a_level_far_larger_than_the_screen_is_drawn_whole_to_its_far_corner) {
    const int w = 5000;
    const int h = 3000;
    // Two copies of the grass ground (temp id 3): one in the open, one cut by
    // the right and bottom edges.
    ASSERT_EQ(level_load(&level, 0), 0);
    level.width = w;
    level.height = h;
    // The second place leaves only 24 columns and 6 rows inside the picture, so that copy ends at
    // the far corner.
    const int places[][2] = {{3200, 2100}, {w - 24, h - 6}};
    for (const auto &place : places) {
        // The old count is the index of the new last object. It is read before the insertion,
        // which receives the count by pointer.
        int n = level.objects[1];
        object_insert(&level.objects[1], &level.object[1], n - 1);
        level.object[1][n] = {3, static_cast<Sint16>(place[0]), static_cast<Sint16>(place[1]), -1};
    }
    ASSERT_EQ(level_save(&level, 0), 0);
    // The number is saved first because the reset below wipes it from the level, and it is needed
    // for loading the style later.
    int style_number = level.style;
    level_free(&level);
    level = level_struct();

    png_picture big;
    png_picture golden;
    render({"0", "big.png"}, &big);
    ASSERT_TRUE(read_png(golden_path("level000.png"), &golden));
    ASSERT_EQ(big.width, w);
    ASSERT_EQ(big.height, h);

    ASSERT_EQ(style_load(&style, style_number), 0);
    // The picture to expect starts as index 0, the background of a level where nothing is drawn.
    std::vector<int> expected(static_cast<size_t>(w) * h, 0);
    int k = -1;
    for (int i = 0; i < style.objects[1]; i++) {
        // The search keeps the last definition with id 3 and stays at -1 when there is none, which
        // the assertion below catches before the index is used.
        k = style.object[1][i].id == 3 ? i : k;
    }
    ASSERT_GE(k, 0);
    const style_object_struct &grass = style.object[1][k];
    // The grass must be larger than the 24 x 6 pixels left at the corner; otherwise the second
    // copy would fit whole and no clipping would be tested.
    ASSERT_GT(8 * grass.width, 24);
    ASSERT_GT(2 * grass.height, 6);
    for (const auto &place : places) {
        draw_expected(&expected, w, h, style, 1, grass, place[0], place[1]);
    }
    // grass refers into this style, so the style can be freed only after both copies are in the
    // expected picture.
    style_free(&style);
    style = style_struct();

    // The sample level's own objects fill the golden's 2000 x 400; some reach
    // a little beyond it, which that picture cut off.
    int wrong = 0;
    int drawn = 0;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            // A value of -1 means that the pixel is not judged. With a golden picture of 2000 x
            // 400, pixel (2050, 100) is left out, while (100, 420) and (2100, 0) are compared with
            // the hand-drawn grass.
            int meant = -1;
            if (x < golden.width && y < golden.height) {
                meant = pixel(golden, x, y);
            } else if (x >= golden.width + 100 || y >= golden.height + 20) {
                meant = expected[static_cast<size_t>(y) * w + x];
                drawn += meant != 0;
            }
            if (meant >= 0 && pixel(big, x, y) != meant && wrong++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(pixel(big, x, y))
                              << ", expected " << meant;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(drawn, 0) << "the grass draws nothing visible";
    // The count above could be met by the copy in the open alone, so the corner pixel is looked at
    // separately to prove that the cut copy was drawn.
    EXPECT_NE(pixel(big, w - 1, h - 1), 0) << "the cut grass misses the far corner";
}

TEST_F(render_test, a_level_without_area_has_no_picture_but_a_screen) {
    const int sizes[][2] = {{0, 240}, {960, 0}, {0, 0}};
    for (const auto &size : sizes) {
        // Each pass loads the level as the pass before left it. That is enough because both
        // dimensions are set anew each time.
        resize_level(1, size[0], size[1]);
        std::string what = std::to_string(size[0]) + " x " + std::to_string(size[1]);
        std::string output;
        EXPECT_EQ(run_render({"1", "level.png"}, &output), 1) << what;
        EXPECT_EQ(output, "LEVELS/LEVEL001.DAT: the level is " + what +
                              " pixels, there is nothing to draw\n");
        // The refusal must come before the output is created, so not even an empty file may
        // remain.
        EXPECT_FALSE(file_exists("level.png")) << what;

        png_picture screen;
        render({"1", "screen.png", "--screen", "0", "0"}, &screen);
        EXPECT_EQ(screen.width, 640) << what;
        EXPECT_EQ(screen.height, 480) << what;
        // Pixel (4, 440) is the upper left corner of the first panel, which has to appear even
        // when there is no level behind it.
        EXPECT_EQ(pixel(screen, 4, 440), 255) << what << ": the level panel is missing";
    }
}

TEST_F(render_test, a_header_beyond_the_picture_limit_is_refused_before_drawing) {
    // These are the largest sizes the header can hold. Their product is 4,294,836,225, which does
    // not fit a signed 32-bit integer, so a check computed in int could let the level through.
    resize_level(1, 65535, 65535);
    std::string output;
    EXPECT_EQ(run_render({"1", "level.png"}, &output), 1);
    EXPECT_EQ(output, "LEVELS/LEVEL001.DAT: the level is 65535 x 65535 pixels, more than " +
                          std::to_string(render_max_pixels) + " pixels\n");
    EXPECT_FALSE(file_exists("level.png"));
}

TEST_F(render_test, wrong_arguments_print_the_usage_and_write_nothing) {
    // The cases fall into groups: missing or surplus names, options without their values, repeated
    // options, numbers that are malformed or out of range, and options that do not go with the
    // chosen form, such as --zoom with --sheet.
    const std::vector<std::string> cases[] = {
        {},
        {"0"},
        {"0", "a.png", "b.png"},
        {"0", "a.png", "--screen"},
        {"0", "a.png", "--screen", "1"},
        {"0", "a.png", "--screen", "1", "y"},
        {"0", "a.png", "--screen", "1", "2000000"},
        {"0", "a.png", "--screen", "1", "2", "--screen", "1", "2"},
        {"0", "a.png", "--frame"},
        {"-v", "0", "a.png"},
        {"12abc", "a.png"},
        {"", "a.png"},
        {"-3", "a.png"},
        {"1000", "a.png"},
        {"2147483647", "a.png"},
        {"--sheet"},
        {"--sheet", "a.png"},
        {"--sheet", "-1", "a.png"},
        {"--sheet", "0"},
        {"--sheet", "0", "a.png", "b.png"},
        {"--sheet", "0", "--sheet", "1", "a.png"},
        {"--sheet", "0", "a.png", "--screen", "1", "2"},
        {"--sheet", "0", "a.png", "--tribe"},
        {"--sheet", "0", "a.png", "--tribe", "x"},
        {"--sheet", "0", "a.png", "--tribe", "1", "--tribe", "1"},
        {"--tribe", "1", "0", "a.png"},
        {"0", "a.png", "--zoom"},
        {"0", "a.png", "--zoom", "3"},
        {"0", "a.png", "--zoom", "16"},
        {"0", "a.png", "--zoom", "0"},
        {"0", "a.png", "--zoom", "2", "--zoom", "2"},
        {"--sheet", "0", "a.png", "--zoom", "2"},
    };
    for (const std::vector<std::string> &arguments : cases) {
        std::string joined;
        for (const std::string &a : arguments) {
            // The quotes make an empty argument visible in a failure message, where it would
            // otherwise vanish between two spaces.
            joined += " '" + a + "'";
        }
        std::string output;
        // Status 2 stands for a wrong command line, as opposed to the 1 of a run that was
        // understood but failed.
        EXPECT_EQ(run_render(arguments, &output), 2) << joined;
        // The usage is searched for and not compared with the whole output, so a line about the
        // particular mistake may come before it.
        EXPECT_NE(output.find("usage: quorvedit-render [-C DIR] LEVEL OUT.png [--screen X Y] "
                              "[--zoom 2|4|8]\n"
                              "       quorvedit-render [-C DIR] --sheet STYLE OUT.png [--tribe "
                              "N]\n"),
                  std::string::npos)
            << joined << ": " << output;
        EXPECT_FALSE(file_exists("a.png")) << joined;
    }
    std::string output;
    // The other arguments form a valid command, yet --help wins and no picture is drawn; the same
    // holds for --version below.
    EXPECT_EQ(run_render({"0", "a.png", "--help"}, &output), 0);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // output begins with this text.
    EXPECT_EQ(output.rfind("usage: quorvedit-render", 0), 0u) << output;
    EXPECT_NE(output.find("--screen X Y"), std::string::npos) << output;
    EXPECT_NE(output.find("--sheet STYLE OUT.png"), std::string::npos) << output;
    EXPECT_EQ(run_render({"0", "a.png", "--version"}, &output), 0);
    EXPECT_EQ(
        output.rfind(std::string("quorvedit-render ") + QUORVEDIT_VERSION + "\nCopyright ", 0), 0u)
        << output;
    EXPECT_NE(output.find("\nMIT License"), std::string::npos) << output;
    EXPECT_FALSE(file_exists("a.png"));
}

// A data file to delete and a command that needs it.
struct missing_case {
    const char *removed;
    std::vector<std::string> arguments;
};

TEST_F(render_test, a_file_that_does_not_load_ends_the_run_after_its_loader_line) {
    const missing_case cases[] = {
        {"LEVELS/LEVEL001.DAT", {"1", "old.png"}},
        {"LEVELS/PERM021.OBS", {"1", "old.png"}},
        {"GRAPHICS/TRIBE001.PAL", {"1", "old.png"}},
        {"STYLES/DATA001.PAL", {"1", "old.png"}},
        {"GRAPHICS/FONT.DIN", {"1", "old.png", "--screen", "0", "0"}},
        {"STYLES/PERM000.BLK", {"--sheet", "0", "old.png"}},
        {"GRAPHICS/TRIBE000.PAL", {"--sheet", "1", "old.png"}},
        {"GRAPHICS/TRIBE001.PAL", {"--sheet", "0", "old.png", "--tribe", "1"}},
        {"GRAPHICS/FONT.DEL", {"--sheet", "0", "old.png"}},
    };
    const bytes old_picture = {1, 2, 3};
    for (const missing_case &c : cases) {
        // The sample is written again for each case because the case before deleted one of its
        // files. Exactly one file is therefore absent in each run.
        ASSERT_EQ(sample_write("."), 0);
        ASSERT_EQ(remove(c.removed), 0) << c.removed;
        // The three bytes stand where the output will go. If the run opened or truncated its
        // output before loading everything, the comparison at the end would show it.
        write_file("old.png", old_picture);
        std::string output;
        EXPECT_EQ(run_render(c.arguments, &output), 1) << c.removed;
        EXPECT_NE(output.find(std::string(".cpp:")), std::string::npos) << output;
        // The loader's line names the file after a tab and ends there, so the match is on the
        // whole path and not on part of a longer one. The case of sheet 1 without --tribe also
        // shows that tribe 0 is the default.
        EXPECT_NE(output.find(std::string("\t") + c.removed + "\n"), std::string::npos)
            << c.removed << ": " << output;
        EXPECT_EQ(read_file("old.png"), old_picture) << c.removed;
    }
}

TEST_F(render_test, an_output_that_cannot_be_written_is_named_and_leaves_nothing) {
    ASSERT_EQ(mkdir("pictures", 0777), 0);
    // A directory under the output's own name lets the picture be written to a temporary file but
    // blocks the final rename.
    ASSERT_EQ(mkdir("pictures/taken.png", 0777), 0);
    const char *const paths[] = {"missing/level.png", "pictures/taken.png"};
    for (const char *path : paths) {
        std::string output;
        EXPECT_EQ(run_render({"1", path}, &output), 1) << path;
        // The line starts with the source path of the code that reports the error, here the render
        // tool and not a loader.
        EXPECT_EQ(output.rfind("tools/render/", 0), 0u) << output;
        EXPECT_NE(output.find(std::string("\t") + path + "\n"), std::string::npos) << output;
        // The line after it says why.
        const char *reason = path == paths[0] ? "No such file or directory\n" : "Is a directory\n";
        // The reason must follow directly on the line after the path, so the two are matched as
        // one string.
        EXPECT_NE(output.find(std::string(path) + "\n" + reason), std::string::npos) << output;
    }
    // No temporary stays beside the directory that blocked the rename.
    EXPECT_EQ(list_directory("pictures"), std::vector<std::string>{"taken.png"});
    EXPECT_TRUE(list_directory("pictures/taken.png").empty());

    // A picture that can be written replaces the old file whole.
    write_file("pictures/level.png", {1, 2, 3});
    png_picture picture;
    render({"1", "pictures/level.png"}, &picture);
    EXPECT_EQ(picture.width, 960);
    // The exact list also shows that a successful write leaves no temporary behind.
    EXPECT_EQ(list_directory("pictures"), (std::vector<std::string>{"level.png", "taken.png"}));
}

// Frame 0 of definition d centred in the 96 x 48 box at (x, y) on entry 0,
// as a plain loop: what a cell of the sheet must show for a definition that
// fits its box.
void draw_expected_box(std::vector<int> *expected, int width, const style_struct &style, int type,
                       const style_object_struct &d, int x, int y) {
    // The whole box is set to 0 first, which turns it from unjudged into expected background:
    // stray pixels around a small definition are then found as well.
    for (int r = 0; r < 48; r++) {
        for (int c = 0; c < 96; c++) {
            (*expected)[static_cast<size_t>(y + r) * width + x + c] = 0;
        }
    }
    // Widths count cells of 8 pixels and heights cells of 2. A definition of 5 x 7 cells is 40 x
    // 14 pixels and starts (96 - 40) / 2 = 28 columns and (48 - 14) / 2 = 17 rows into the box.
    int left = x + (96 - 8 * d.width) / 2;
    int top = y + (48 - 2 * d.height) / 2;
    for (int sy = 0; sy < d.height; sy++) {
        for (int sx = 0; sx < d.width; sx++) {
            // Only frame 0 is used, unlike the level view, and nothing is clipped, so the caller
            // must make sure that the definition fits.
            Uint16 v = d.frame[0][sy * d.width + sx];
            if (v == style_empty_cell) {
                continue;
            }
            for (int p = 0; p < 16; p++) {
                (*expected)[static_cast<size_t>(top + 2 * sy + p / 8) * width + left + 8 * sx +
                            p % 8] = style.block[type][v][p];
            }
        }
    }
}

// Each definition of both types in its cell, in the style's order: six
// cells of 106 x 66 to a row from (2, 12) under each page's title, the
// permanent page first; entries 0-31 of the picture's palette from the tribe.
TEST_F(render_test, a_sheet_shows_every_definition_of_both_types_in_the_style_order) {
    // Style 1 is drawn with two tribes: the definitions stay the same while the first 32 palette
    // entries have to follow the tribe.
    const int cases[][2] = {{0, 0}, {1, 1}, {1, 0}};
    for (const auto &c : cases) {
        std::string what = "style " + std::to_string(c[0]) + " tribe " + std::to_string(c[1]);
        png_picture sheet;
        render({"--sheet", std::to_string(c[0]), "sheet.png", "--tribe", std::to_string(c[1])},
               &sheet, "sheet.png");
        style_struct loaded = {};
        ASSERT_EQ(style_load(&loaded, c[0]), 0);
        tribe_struct colours = {};
        ASSERT_EQ(tribe_load(&colours, c[1]), 0);
        int rows[2];
        for (int t = 0; t < 2; t++) {
            // Rounds up to whole rows of six: 24 definitions take 29 / 6 = 4 rows, and 25 would
            // take 5.
            rows[t] = (loaded.objects[t] + 5) / 6;
        }
        EXPECT_EQ(sheet.width, 640) << what;
        // The height is a title of 12 pixels and the rows of 66 for each page, with 4 more at the
        // bottom.
        ASSERT_EQ(sheet.height, 12 + 66 * rows[0] + 12 + 66 * rows[1] + 4) << what;
        // Pixels start as -1, not judged, so the titles and ids between the boxes are left out of
        // the comparison.
        std::vector<int> expected(static_cast<size_t>(sheet.width) * sheet.height, -1);
        int page_y = 0;
        for (int t = 0; t < 2; t++) {
            // More than six definitions force a second row, without which the step from row to row
            // would go untested.
            ASSERT_GT(loaded.objects[t], 6) << what;
            for (int k = 0; k < loaded.objects[t]; k++) {
                const style_object_struct &d = loaded.object[t][k];
                // draw_expected_box writes without a bounds check, so both size assertions must
                // hold before it is called.
                ASSERT_LE(8 * d.width, 96) << what << ": the sample's definitions fit their box";
                ASSERT_LE(2 * d.height, 48) << what;
                // The box sits 5 pixels inside its cell. Definition 8 is in column 2 of row 1, so
                // its box starts at x = 2 + 212 + 5 = 219 and y = 12 + 66 + 5 = 83 below the top
                // of its page.
                int x = 2 + (k % 6) * 106 + 5;
                int y = page_y + 12 + (k / 6) * 66 + 5;
                draw_expected_box(&expected, sheet.width, loaded, t, d, x, y);
            }
            // The second page begins right after the last row of the first, so this step must use
            // the row count of the page just drawn.
            page_y += 12 + 66 * rows[t];
        }
        int wrong = 0;
        int drawn = 0;
        for (int y = 0; y < sheet.height; y++) {
            for (int x = 0; x < sheet.width; x++) {
                int e = expected[static_cast<size_t>(y) * sheet.width + x];
                // Counts expected pixels that are not background, so that the check below fails if
                // the boxes were nearly empty and the comparison proved little.
                drawn += e > 0;
                if (e >= 0 && pixel(sheet, x, y) != e && wrong++ < 5) {
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is "
                                  << int(pixel(sheet, x, y)) << ", expected " << e;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << what;
        EXPECT_GT(drawn, 10000) << what;
        // Outside the boxes: the white paper with the titles and ids in the font's ink.
        EXPECT_EQ(pixel(sheet, 0, 0), 255) << what;
        EXPECT_EQ(pixel(sheet, 639, sheet.height - 1), 255) << what;
        ASSERT_EQ(sheet.palette.size(), 256u);
        for (int i = 0; i < 32; i++) {
            const png_color &p = sheet.palette[i];
            const SDL_Color &q = colours.palette[i];
            EXPECT_TRUE(p.red == q.r && p.green == q.g && p.blue == q.b) << what << " entry " << i;
        }
        style_free(&loaded);
        tribe_free(&colours);
    }
}

// 40,000 permanent definitions of one cell need 6,667 rows: a sheet of more
// pixels than any picture may have.
TEST_F(render_test, a_sheet_beyond_the_picture_limit_is_refused_before_drawing) {
    // Style 2 is made from copies of style 0's files. PERM002.OBJ and PERM002.FRL are missing from
    // the list because they are written by hand below.
    for (const char *name : {"DATA%03d.PAL", "TEMP%03d.OBJ", "TEMP%03d.FRL", "TEMP%03d.BLK",
                             "PERM%03d.BLK", "OBJEC%03d.IND", "OBJEC%03d.CMP"}) {
        char from[64];
        char to[64];
        // The same pattern is filled in twice, so DATA000.PAL of style 0 becomes DATA002.PAL of
        // style 2.
        snprintf(from, sizeof from, (std::string("STYLES/") + name).c_str(), 0);
        snprintf(to, sizeof to, (std::string("STYLES/") + name).c_str(), 2);
        write_file(to, read_file(from));
    }
    bytes objects;
    // The loop variable is also the id, and 40,000 fits its 16 bits, so the ids are distinct. Each
    // record takes 15 bytes: six 16-bit values and three single bytes.
    for (int k = 0; k < 40000; k++) {
        // id, unknown, frl 0, unknown, 1 x 1 cell, 1 frame, unknown, unknown
        for (unsigned v : {unsigned(k), 0u, 0u, 0u}) {
            put_u16(&objects, v);
        }
        put_u8(&objects, 1);
        put_u8(&objects, 1);
        put_u8(&objects, 1);
        put_u16(&objects, 0);
        put_u16(&objects, 0);
    }
    write_file("STYLES/PERM002.OBJ", objects);
    // One frame table for all: frame 0 at offset 2, dense, one cell of block 0.
    bytes frames;
    // The table has a single 16-bit offset, so the data of frame 0 begins at byte 2, directly
    // behind it. All 40,000 definitions use this one entry.
    put_u16(&frames, 2);
    put_u8(&frames, 1);
    put_u16(&frames, 1);
    put_u16(&frames, 0);
    write_file("STYLES/PERM002.FRL", frames);
    std::string output;
    EXPECT_EQ(run_render({"--sheet", "2", "sheet.png"}, &output), 1);
    // The 24 temporary definitions come with the files copied from style 0 and fill four rows of
    // six.
    int rows_temp = 4;
    // The permanent page takes (40000 + 5) / 6 = 6667 rows. Together the height is 12 + 440022 +
    // 12 + 264 + 4 = 440314 pixels.
    long long height = 12 + 66 * 6667 + 12 + 66 * rows_temp + 4;
    EXPECT_EQ(output, "style 2: the sheet of 40000 and 24 definitions is 640 x " +
                          std::to_string(height) + " pixels, more than " +
                          std::to_string(render_max_pixels) + " pixels\n");
    EXPECT_FALSE(file_exists("sheet.png"));
}

} // namespace

namespace {

// The picture as libpng writes it with its defaults, as the render tool's
// encoder did before it deflated in stripes: the size a new file must not
// exceed.
std::vector<Uint8> libpng_encoded(const render_picture_struct *picture,
                                  const SDL_Color colours[256]) {
    std::vector<Uint8> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error in any call below returns here, and the empty result tells the caller that there is
    // no reference size to compare with.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // The encoded bytes are appended to out through the pointer registered here, so no file is
    // involved; the empty second function is the flush, which memory does not need.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto *to = static_cast<std::vector<Uint8> *>(png_get_io_ptr(p));
            to->insert(to->end(), data, data + length);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, picture->width, picture->height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (int i = 0; i < 256; i++) {
        palette[i] = png_color{colours[i].r, colours[i].g, colours[i].b};
    }
    // The palette has to be set before png_write_info, which writes the header chunks ahead of the
    // pixel rows.
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < picture->height; y++) {
        png_write_row(png, picture->pixels + static_cast<size_t>(y) * picture->width);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Uint32 big_u32(const std::vector<Uint8> &bytes, size_t at) {
    // Each byte is widened to 32 unsigned bits before the shift, since a byte of 128 or more moved
    // up 24 places would overflow an int. The four bytes must lie inside the vector, which callers
    // check first.
    return static_cast<Uint32>(bytes[at]) << 24 | static_cast<Uint32>(bytes[at + 1]) << 16 |
           static_cast<Uint32>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Walks the chunks of file, checking each CRC, and inflates its IDAT data as
// one zlib stream (its Adler-32 checked by zlib) into *rows. false, with
// *why, at the first fault.
bool inflate_idat(const std::vector<Uint8> &file, std::vector<Uint8> *rows, std::string *why) {
    std::vector<Uint8> stream;
    // The chunks begin after the 8 bytes of the PNG signature, which are skipped here without
    // being compared.
    size_t at = 8;
    std::string last;
    // A chunk takes at least 12 bytes: length, type and CRC of 4 each around its data, which may
    // be empty.
    while (at + 12 <= file.size()) {
        Uint32 length = big_u32(file, at);
        std::string type(file.begin() + at + 4, file.begin() + at + 8);
        // The length comes from the file, so it is checked against the file's size before the CRC
        // and the data are read with it.
        if (at + 12 + length > file.size()) {
            *why = type + " runs past the end";
            return false;
        }
        // The CRC covers the type and the data but not the length field, hence the start at byte 4
        // and the 4 extra bytes.
        uLong crc = crc32(0L, file.data() + at + 4, length + 4);
        if (crc != big_u32(file, at + 8 + length)) {
            *why = type + ": wrong CRC";
            return false;
        }
        if (type == "IDAT") {
            // The data of several IDAT chunks forms one zlib stream, so it is joined before
            // inflating; chunk borders mean nothing to zlib.
            stream.insert(stream.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
        }
        last = type;
        at += 12 + length;
    }
    // Both conditions are needed: the last whole chunk must be IEND, and no bytes may follow it.
    if (last != "IEND" || at != file.size()) {
        *why = "no IEND at the end";
        return false;
    }
    z_stream z = {};
    if (inflateInit(&z) != Z_OK) {
        *why = "inflateInit";
        return false;
    }
    // The caller sets the size of rows, which is the exact length expected. The filler value keeps
    // bytes that inflate never wrote from looking like correct zeros.
    rows->assign(rows->size(), 0xAB);
    z.next_in = stream.data();
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = rows->data();
    z.avail_out = static_cast<uInt>(rows->size());
    // All input and the whole output space are given at once, so a single call has to finish the
    // stream.
    int result = inflate(&z, Z_FINISH);
    // The stream must have ended, used up its input and filled the rows exactly. A stream one row
    // short ends properly but leaves avail_out above zero, and bytes behind its end leave avail_in
    // above zero.
    bool whole = result == Z_STREAM_END && z.avail_in == 0 && z.avail_out == 0;
    inflateEnd(&z);
    if (!whole) {
        *why = "the stream does not inflate to the rows and end with them (" +
               std::to_string(result) + ")";
    }
    return whole;
}

struct encode_case {
    const char *name;
    int width;
    int height;
    // 0 one colour, 1 noise, 2 8 x 8 blocks from a few, as a level's are.
    int content;
};

} // namespace

// The files it compares are written in a fresh directory of its own.
class render_png : public scratch_test {};

TEST_F(render_png, the_striped_stream_gives_every_pixel_and_is_no_larger_than_libpngs) {
    // The sizes range from a single pixel to the widest row a level can have, and the contents
    // from one repeated byte to noise that barely compresses, the case in which overhead from the
    // stripes would show most in the size.
    const encode_case cases[] = {
        {"one pixel", 1, 1, 2},
        {"a few rows", 7, 3, 1},
        {"the screen", 640, 480, 2},
        {"three stripes of noise", 513, 4099, 1},
        {"rows of the widest level", 65535, 40, 2},
        {"many stripes", 3000, 2500, 2},
        {"one colour, many stripes", 4096, 1024, 0},
    };
    SDL_Color colours[256];
    for (int i = 0; i < 256; i++) {
        // Red equals the index, so the 256 colours are distinct and a shifted palette cannot pass.
        // Blue wraps at 256: entry 37 gets 259 - 256 = 3.
        colours[i] = SDL_Color{static_cast<Uint8>(i), static_cast<Uint8>(255 - i),
                               static_cast<Uint8>(i * 7), 0};
    }
    for (const encode_case &c : cases) {
        SCOPED_TRACE(c.name);
        render_picture_struct picture;
        ASSERT_EQ(render_picture_create(&picture, c.width, c.height), 0);
        // The generator restarts from the same seed for each case, so the pixels are the same in
        // each run and do not depend on the order of the cases.
        Uint32 state = 12345;
        auto next = [&state]() {
            state = state * 1103515245u + 12345u;
            // The byte is taken from bits 16 to 23, because the low bits of such a generator
            // repeat after short periods.
            return static_cast<Uint8>(state >> 16);
        };
        std::vector<Uint8> blocks(8 * 64);
        for (Uint8 &b : blocks) {
            b = next();
        }
        for (int y = 0; y < c.height; y++) {
            for (int x = 0; x < c.width; x++) {
                Uint8 &p = picture.pixels[static_cast<size_t>(y) * c.width + x];
                if (c.content == 0) {
                    p = 77;
                } else if (c.content == 1) {
                    p = next();
                } else {
                    // Chooses one of the 8 blocks from the place in the picture. Pixel (70, 130)
                    // gives 8 * 31 + 16 * 17 + 1 * 2 = 522, which is block 2, and within it row 2
                    // and column 6.
                    int block = ((x / 8) * 31 + (y / 8) * 17 + (x / 64) * (y / 64)) % 8;
                    p = blocks[static_cast<size_t>(block) * 64 + (y % 8) * 8 + x % 8];
                }
            }
        }
        std::vector<Uint8> encoded;
        ASSERT_EQ(render_png_encode(&picture, colours, &encoded), 0);
        std::vector<Uint8> before = libpng_encoded(&picture, colours);
        ASSERT_FALSE(before.empty());
        // The reference is encoded from the same pixels and palette, so the sizes differ only by
        // the way of encoding.
        EXPECT_LE(encoded.size(), before.size());

        // The stream itself: the unfiltered rows, whole.
        std::vector<Uint8> rows(static_cast<size_t>(c.width + 1) * c.height);
        std::string why;
        ASSERT_TRUE(inflate_idat(encoded, &rows, &why)) << why;
        size_t wrong = 0;
        for (int y = 0; y < c.height; y++) {
            // An inflated row is one byte longer than the picture's: the filter type comes first,
            // then the pixels.
            const Uint8 *row = rows.data() + static_cast<size_t>(y) * (c.width + 1);
            // A filter type of 0 means that the pixels are stored as they are. Only then can the
            // rest of the row be compared directly with the picture.
            wrong += row[0] != 0;
            wrong +=
                memcmp(row + 1, picture.pixels + static_cast<size_t>(y) * c.width, c.width) != 0;
        }
        EXPECT_EQ(wrong, 0u);

        // libpng reads it as the same picture with the same palette.
        write_file("striped.png", encoded);
        // Both files go through the same reader, so a difference found below comes from the
        // encoders and not from the way of reading.
        write_file("libpng.png", before);
        png_picture striped;
        png_picture reference;
        ASSERT_TRUE(read_png("striped.png", &striped));
        ASSERT_TRUE(read_png("libpng.png", &reference));
        expect_same_indices(striped, reference, c.name);
        expect_same_palette(striped, reference, c.name);
        render_picture_free(&picture);
    }
}

#ifdef QUORVEDIT_RENDER_WITHOUT_DISPLAY
// The command as a user runs it, which loads no display library, draws every
// golden picture as the library's own code does with the display library's
// surfaces and fill (the test above).
TEST_F(render_test, the_command_links_no_display_library_and_draws_the_golden_pictures) {
    // readelf lists the libraries that the program file itself asks for, so the program does not
    // have to be started for this check.
    ASSERT_EQ(
        system(
            (std::string("readelf -d '") + QUORVEDIT_RENDER_TOOL + "' > needed.txt 2>&1").c_str()),
        0);
    std::string needed(reinterpret_cast<const char *>(read_file("needed.txt").data()),
                       read_file("needed.txt").size());
    // At least one entry must be present; otherwise an empty or unexpected listing would also
    // contain no libSDL and the next check would pass without meaning.
    EXPECT_NE(needed.find("(NEEDED)"), std::string::npos) << needed;
    EXPECT_EQ(needed.find("libSDL"), std::string::npos) << needed;
    const golden_case cases[] = {
        {{"1", "level001.png"}, "level001.png", ""},
        {{"0", "screen.png", "--screen", "600", "100"}, "screen000_600_100.png", ""},
        {{"--sheet", "1", "sheet.png", "--tribe", "1"}, "sheet001.png", "sheet.png"},
    };
    for (const golden_case &c : cases) {
        std::string command = std::string("'") + QUORVEDIT_RENDER_TOOL + "'";
        for (const std::string &argument : c.arguments) {
            // The arguments are joined without quotes, which holds as long as the cases contain no
            // spaces or characters special to a shell.
            command += " " + argument;
        }
        // Here the built program runs as a separate process through the shell, unlike render(),
        // which calls the tool's main function. Both output streams go to one file, so an
        // unexpected warning would fail the comparison below.
        ASSERT_EQ(system((command + " > tool.out 2>&1").c_str()), 0) << command;
        // Follows the same rule as render(): without an explicit output name, the second argument
        // is the picture.
        const std::string path = c.out[0] != '\0' ? c.out : c.arguments[1];
        png_picture actual;
        png_picture golden;
        ASSERT_TRUE(read_png(path, &actual)) << command;
        const bytes said = read_file("tool.out");
        EXPECT_EQ(std::string(said.begin(), said.end()),
                  path + " written, " + std::to_string(actual.width) + " x " +
                      std::to_string(actual.height) + " pixels\n")
            << command;
        ASSERT_TRUE(read_png(golden_path(c.golden), &golden)) << c.golden;
        expect_same_indices(actual, golden, c.golden);
        expect_same_palette(actual, golden, c.golden);
    }
}
#endif
