// R in the level view reads the style again: after quorvedit-style import
// wrote new files, the level is drawn from them and the palette follows.
#include <algorithm>

#include "editor_fixture.h"
#include "history.h"
#include "open_level.h"
#include "options.h"
#include "render.h"
#include "sample.h"
#include "session.h"
#include "style_pack.h"
#include "style_text.h"
#include "style_tool.h"
#include "tribe.h"

namespace {

// Checks that new style files on disk reach the screen only when R is pressed. The fixture writes
// the sample files, opens level 0 and loads its style and tribe into the globals. The test then
// exports that style to a folder in memory, repaints its pictures, imports the result and writes
// it over the style's files. Screens taken before, between and after are compared, the last one
// also with a fresh drawing of the same globals.
class editor_style_reload : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        // The fixture's own style is dropped without freeing it, so that style_free in TearDown
        // meets only what the loader allocated.
        style = style_struct();
        ASSERT_EQ(sample_write("."), 0);
        options_struct options = {};
        options.level_number = 0;
        session_open_level(&options);
        editor_load_style_and_tribe();
        install_test_font();
    }
    void TearDown() override {
        history_clear(&history);
        style_free(&style);
        tribe_free(&tribe);
        editor_test::TearDown();
    }
    // The 640 x 480 screen as the editor's own drawing makes it of the
    // globals now, nothing selected.
    static std::vector<Uint8> screen_now() {
        render_picture_struct picture;
        // This stays an EXPECT because an ASSERT returns without a value, which does not compile
        // in a function that returns one.
        EXPECT_EQ(render_picture_create(&picture, 640, 480), 0);
        render_screen(&picture, editor.level_x, editor.level_y);
        // The pixels are copied out before the picture that owns them is freed.
        std::vector<Uint8> pixels(picture.pixels, picture.pixels + 640 * 480);
        render_picture_free(&picture);
        return pixels;
    }
    static std::vector<Uint8> displayed() {
        std::vector<Uint8> pixels;
        const Uint8 *p = static_cast<const Uint8 *>(display_surface->pixels);
        // Rows are copied one at a time, since a surface's pitch may exceed 640 and the padding
        // bytes would spoil the comparison.
        for (int y = 0; y < 480; y++) {
            pixels.insert(pixels.end(), p + y * display_surface->pitch,
                          p + y * display_surface->pitch + 640);
        }
        return pixels;
    }
};

TEST_F(editor_style_reload, r_draws_the_level_from_the_style_an_import_wrote) {
    int n = level.style;
    compose();
    std::vector<Uint8> before = displayed();
    // Every frame of every definition painted in one new colour, and the
    // palette's first colour changed, written as quorvedit-style import does.
    style_files_struct files;
    ASSERT_EQ(style_tool_read(n, &files), 0);
    style_pack_folder folder;
    std::string problem;
    ASSERT_EQ(style_pack_export(files, &folder, &problem), 0) << problem;
    const std::vector<Uint8> &text = folder[style_pack_text_name];
    style_pack_struct pack;
    ASSERT_EQ(
        style_text_read(reinterpret_cast<const char *>(text.data()), text.size(), &pack, &problem),
        0);
    // The palette's entry 0 is the screen's colour 32, as the checks at the end show, so this one
    // change recolours what is painted with 32 below.
    pack.palette[0] = {63, 0, 0};
    SDL_Color colours[256];
    // The colours are made after the palette change, so the pictures are encoded with the new red.
    style_pack_colours(pack.palette, colours);
    for (auto &file : folder) {
        // The length is tested first because size() - 4 would wrap round for a shorter name. Files
        // that are not pictures, such as the text, are left as they are.
        if (file.first.size() < 4 || file.first.compare(file.first.size() - 4, 4, ".png") != 0) {
            continue;
        }
        style_picture_struct picture;
        ASSERT_EQ(style_picture_decode(file.second.data(), file.second.size(), &picture, &problem),
                  0);
        int transparent = -1;
        for (size_t i = 0; i < picture.index.size(); i++) {
            // Each pixel has four bytes with alpha last, so pixel 5 has its alpha at byte 23.
            // Clear pixels keep their index, which keeps the shapes; the rest become 32.
            if (picture.rgba[4 * i + 3] == 0) {
                transparent = picture.index[i];
            } else {
                picture.index[i] = 32;
            }
        }
        // The new picture replaces the old bytes in the folder, which is what the import below
        // reads.
        ASSERT_EQ(style_picture_encode(picture.width, picture.height, picture.index, colours,
                                       transparent, &file.second),
                  0);
    }
    style_files_struct made;
    std::string report;
    ASSERT_EQ(style_pack_import(pack, folder, {false, -1}, &made, &report, &problem), 0) << problem;
    char name[style_name_size];
    style_file_name(name, style_palette_file, 0, n);
    write_file(name, made.bytes[style_pack_palette]);
    // With the palette, this makes seven files: three kinds for each of the two object types.
    for (int type = 0; type < 2; type++) {
        for (style_file kind : {style_objects_file, style_frames_file, style_blocks_file}) {
            style_file_name(name, kind, type, n);
            write_file(name, made.bytes[style_pack_file_of(kind, type)]);
        }
    }
    // Nothing read yet: the view stays as it was.
    compose();
    // The files have changed, but the editor still draws from the style in memory.
    EXPECT_EQ(displayed(), before);
    capture_stdout();
    key(SDLK_r);
    std::string said = captured_stdout();
    compose();
    EXPECT_EQ(said, "style " + std::to_string(n) + " and tribe " + std::to_string(level.tribe) +
                        " read again\n");
    EXPECT_EQ(style.palette[0].r, 254);
    EXPECT_EQ(style.palette[0].g, 0);
    // The loaded style and the display's own palette are separate copies, and R has to renew both.
    EXPECT_EQ(display_surface->format->palette->colors[32].r, 254);
    EXPECT_EQ(display_surface->format->palette->colors[32].g, 0);
    std::vector<Uint8> after = displayed();
    EXPECT_NE(after, before);
    // A match with a fresh drawing shows that no part of the old picture was left standing.
    EXPECT_EQ(after, screen_now());
    // Every object pixel is the one colour now.
    size_t painted = static_cast<size_t>(std::count(after.begin(), after.end(), 32));
    // The count guards against a blank view, which would also differ from the first screen and
    // match a fresh drawing.
    EXPECT_GT(painted, 1000u);
}

} // namespace
