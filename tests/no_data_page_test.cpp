// The page of a folder without game data under the dummy driver: what it
// lacks for each layout of a folder, the keys (Return onto the empty level
// view, F1 the help over it, Escape quits), and the page drawn over the whole
// picture in the pages' colours, which go back when it closes.
#include <sys/stat.h>
#include <unistd.h>

#include "editor_fixture.h"
#include "keys.h"
#include "no_data_page.h"
#include "scale.h"
#include "test_support.h"

namespace {

class no_data_page_test : public editor_test {
  protected:
    // A failed assertion can leave a test with the page or the help still open, so modes are
    // closed until the level view is back, before the base class takes its state down. It is a
    // loop because one close need not reach the level view.
    void TearDown() override {
        while (editor.mode != editor_mode_level) {
            mode_close();
        }
        editor_test::TearDown();
    }
    // Builds a layout in the working directory. Folders are made before files and in the order
    // given, so a parent must come first. Each file gets a single zero byte, which is enough
    // because the checks go by name and not by content. A failed ASSERT leaves this helper but not
    // the test that called it.
    static void make(const std::vector<std::string> &folders,
                     const std::vector<std::string> &files) {
        for (const std::string &folder : folders) {
            ASSERT_EQ(mkdir(folder.c_str(), 0777), 0) << folder;
        }
        for (const std::string &file : files) {
            write_file(file, {0});
        }
    }
};

TEST_F(no_data_page_test, the_page_names_what_each_folder_lacks) {
    // needed and missing are separate answers. In "half a font" a level file is there, so the page
    // is not needed, yet the styles and the font are still listed as lacking.
    struct layout_case {
        const char *name;
        std::vector<std::string> folders;
        std::vector<std::string> files;
        bool needed;
        std::vector<std::string> missing;
    };
    const std::string levels = "LEVELS/ (the folder of the level files)";
    // Expected when LEVELS/ exists without a fitting file; when the folder itself is absent, the
    // folder's line stands in its place and not both. LEVELS/LEVEL1.DAT does not count as a level
    // file, whereas LEVELS/LEVEL004.DAT does.
    const std::string level_file = "a level file in LEVELS/ (LEVELS/LEVEL000.DAT and on)";
    const std::string styles = "STYLES/ (the styles that draw the objects)";
    const std::string graphics = "GRAPHICS/ (the tribes and the font)";
    // The two font files share one line, so having just FONT.DIN gives the same entry as having
    // neither.
    const std::string font = "GRAPHICS/FONT.DIN and GRAPHICS/FONT.DEL (the font)";
    const layout_case cases[] = {
        {"nothing", {}, {}, true, {levels, styles, graphics}},
        {"empty folders", {"LEVELS", "STYLES", "GRAPHICS"}, {}, true, {level_file, font}},
        {"a file that is no level",
         {"LEVELS"},
         {"LEVELS/NOTES.TXT", "LEVELS/LEVEL1.DAT"},
         true,
         {level_file, styles, graphics}},
        {"half a font",
         {"GRAPHICS", "LEVELS"},
         {"GRAPHICS/FONT.DIN", "LEVELS/LEVEL004.DAT"},
         false,
         {styles, font}},
        {"all there",
         {"LEVELS", "STYLES", "GRAPHICS"},
         {"LEVELS/LEVEL000.DAT", "GRAPHICS/FONT.DIN", "GRAPHICS/FONT.DEL"},
         false,
         {}},
    };
    const std::string here = directory;
    for (const layout_case &c : cases) {
        SCOPED_TRACE(c.name);
        // c is a reference into the array, so the difference of the addresses is the row's index
        // and the folders are named 0 to 4. Looping over copies would break this.
        const std::string folder = here + "/" + std::to_string(&c - cases);
        ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
        // The two functions under test take no path and look in the working directory, so each
        // case has to be entered first and left again afterwards.
        ASSERT_EQ(chdir(folder.c_str()), 0);
        make(c.folders, c.files);
        EXPECT_EQ(no_data_page_needed(), c.needed);
        EXPECT_EQ(no_data_page_missing(), c.missing);
        ASSERT_EQ(chdir(here.c_str()), 0);
    }
}

TEST_F(no_data_page_test, the_lines_say_the_folder_what_it_lacks_and_how_to_get_data) {
    const std::vector<std::string> lines =
        no_data_page_lines("/home/someone", {"LEVELS/ (the folder of the level files)"});
    // True when any line contains the text, wherever it stands in the line; the order of the lines
    // is not checked.
    auto has = [&lines](const std::string &text) {
        for (const std::string &line : lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("  /home/someone"));
    EXPECT_TRUE(has("  LEVELS/ (the folder of the level files)"));
    EXPECT_TRUE(has("quorvedit --start, then S"));
    EXPECT_TRUE(has("quorvedit-sample DIR"));
    EXPECT_TRUE(has("quorvedit --data DIR N"));
    // A long path keeps its end, and every line fits the picture.
    const std::string deep = "/" + std::string(200, 'd') + "/game";
    for (const std::string &line : no_data_page_lines(deep, {})) {
        // A line is reckoned as 32 pixels and 6 more for each character, so 20 characters reach to
        // 152. The size is cast because it is unsigned and surface_width is compared as a signed
        // number.
        EXPECT_LE(32 + static_cast<int>(line.size()) * 6, surface_width) << line;
    }
    // The folder stands on the second line. This path has 206 characters, and the cut must come
    // off its front, since the end tells the folders apart.
    EXPECT_NE(no_data_page_lines(deep, {})[1].find("dddd/game"), std::string::npos);
}

// What each key does on the page.
TEST_F(no_data_page_test, return_shows_the_empty_level_f1_the_help_escape_quits) {
    // mode and quit are what the editor must show after the key, starting from the open page with
    // quit cleared.
    struct key_case {
        SDLKey key;
        int mode;
        bool quit;
    };
    const key_case cases[] = {
        {SDLK_RETURN, editor_mode_level, false}, {SDLK_KP_ENTER, editor_mode_level, false},
        {SDLK_F1, editor_mode_help, false},      {SDLK_ESCAPE, editor_mode_no_data, true},
        {SDLK_TAB, editor_mode_no_data, false},  {SDLK_DELETE, editor_mode_no_data, false},
    };
    for (const key_case &c : cases) {
        SCOPED_TRACE(keys_key_text(c.key, 0));
        // The Escape case sets this flag, and the cases after it expect false, so it is cleared
        // each time round.
        editor.quit = false;
        mode_open(editor_mode_no_data);
        ASSERT_EQ(editor.mode, editor_mode_no_data);
        key(c.key);
        EXPECT_EQ(editor.mode, c.mode);
        EXPECT_EQ(editor.quit, c.quit);
        // After Escape, Tab and Delete the page is still open, and after F1 the help is. Opening a
        // mode that is already current does nothing, so the next case needs the level view to
        // start from.
        while (editor.mode != editor_mode_level) {
            mode_close();
        }
    }
    editor.quit = false;
}

// The page covers the whole picture in the pages' colours, and the entries
// it borrowed hold the level's colours again once it is closed.
TEST_F(no_data_page_test, the_page_covers_the_picture_and_gives_the_colours_back) {
    std::vector<SDL_Color> tribe_colours;
    // Red and green rise with the index, so each entry is different and a colour put back in the
    // wrong place would be noticed. The largest values, 217 and 93, fit a Uint8. The table must
    // reach beyond text_page_mark, as the last loop reads it up to there.
    for (int i = 0; i < 32; i++) {
        tribe_colours.push_back({static_cast<Uint8>(7 * i), static_cast<Uint8>(3 * i), 90, 0});
    }
    scale_set_colors(tribe_colours.data(), 0, 32);
    // 200 is a palette index outside the page's range, so a pixel the page fails to cover can be
    // told from one it drew.
    SDL_FillRect(display_surface, nullptr, 200);
    mode_open(editor_mode_no_data);
    compose();
    const Uint8 *pixels = static_cast<const Uint8 *>(display_surface->pixels);
    int page = 0;
    int left = 0;
    for (int y = 0; y < surface_height; y++) {
        for (int x = 0; x < surface_width; x++) {
            // Rows are stepped by the pitch, which can be larger than the width when the surface
            // pads its rows.
            const Uint8 p = pixels[y * display_surface->pitch + x];
            page += p >= text_page_background && p <= text_page_mark;
            left += p == 200;
        }
    }
    EXPECT_EQ(left, 0) << "pixels of the picture before stay";
    EXPECT_EQ(page, surface_width * surface_height);
    // This points into the surface's own palette and is no copy, so the reads after the page has
    // closed see the colours of that moment.
    const SDL_Color *colours = display_surface->format->palette->colors;
    // Entry 1 must differ while the page is open. Without this the comparison at the end would
    // also pass if the page had not touched the palette at all.
    EXPECT_FALSE(colours[1].r == tribe_colours[1].r && colours[1].g == tribe_colours[1].g &&
                 colours[1].b == tribe_colours[1].b);
    key(SDLK_RETURN);
    ASSERT_EQ(editor.mode, editor_mode_level);
    // Every entry the page's drawing uses, from background to mark, has to hold the level's colour
    // again once Return has closed the page.
    for (int i = text_page_background; i <= text_page_mark; i++) {
        EXPECT_TRUE(colours[i].r == tribe_colours[i].r && colours[i].g == tribe_colours[i].g &&
                    colours[i].b == tribe_colours[i].b)
            << i;
    }
}

} // namespace
