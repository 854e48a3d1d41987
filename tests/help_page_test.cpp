// The help page (F1) under the dummy driver: its lines are the key table's
// help that --help prints, its keys scroll and close it, and the picture and
// the palette under it come back exactly, over the level view and over the
// start screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "builtin_font.h"
#include "display.h"
#include "editor_fixture.h"
#include "help_page.h"
#include "keys.h"
#include "level_list.h"
#include "message.h"
#include "object_palette.h"
#include "panels.h"
#include "preferences.h"
#include "properties.h"
#include "quorvedit.h"
#include "scale.h"
#include "session.h"
#include "start_screen.h"
#include "usage.h"

namespace {

class help_page_test : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        keys_reset_bindings();
        // Colours of a tribe in the entries the page borrows, and two
        // objects drawn from them, so that a palette not given back or a
        // picture not redrawn shows.
        std::vector<SDL_Color> tribe_colours;
        for (int i = 0; i < 32; i++) {
            tribe_colours.push_back({static_cast<Uint8>(8 * i), static_cast<Uint8>(200 - 4 * i),
                                     static_cast<Uint8>(i * 7), 0});
        }
        scale_set_colors(tribe_colours.data(), 0, 32);
        set_definitions(0, {{0, 32, 16, {3}}});
        set_definitions(1, {{0, 64, 32, {5}}});
        set_objects(0, {{0, 100, 120, -1}});
        set_objects(1, {{0, 300, 200, -1}});
        session.level_loaded = true;
    }
    void TearDown() override {
        while (editor.mode != editor_mode_level) {
            mode_close();
        }
        keys_reset_bindings();
        editor_test::TearDown();
    }
    std::vector<Uint8> picture() const {
        std::vector<Uint8> pixels;
        for (int y = 0; y < display_surface->h; y++) {
            const Uint8 *row = static_cast<const Uint8 *>(display_surface->pixels) +
                               static_cast<size_t>(y) * display_surface->pitch;
            pixels.insert(pixels.end(), row, row + display_surface->w);
        }
        return pixels;
    }
    static std::vector<SDL_Color> palette() {
        const SDL_Palette *p = display_surface->format->palette;
        return std::vector<SDL_Color>(p->colors, p->colors + p->ncolors);
    }
    static bool same_colours(const std::vector<SDL_Color> &a, const std::vector<SDL_Color> &b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); i++) {
            if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) {
                return false;
            }
        }
        return true;
    }
    // Whether row r of the page (0 = the first under the title) shows
    // exactly line, as the built-in font draws it on the page's background
    // in either of the page's two ink colours.
    bool row_shows(int r, const std::string &line) const {
        SDL_Surface *expected = SDL_CreateRGBSurface(SDL_SWSURFACE, display_surface->w,
                                                     builtin_font_line_height, 8, 0, 0, 0, 0);
        EXPECT_NE(expected, nullptr);
        if (expected == nullptr) {
            return false;
        }
        SDL_FillRect(expected, nullptr, text_page_background);
        builtin_font_blit(expected, help_page_left, 0, 255, line.c_str());
        int y0 = help_page_top + r * builtin_font_line_height;
        bool same = true;
        for (int y = 0; y < builtin_font_line_height && same; y++) {
            const Uint8 *want = static_cast<const Uint8 *>(expected->pixels) +
                                static_cast<size_t>(y) * expected->pitch;
            for (int x = 0; x < display_surface->w && same; x++) {
                Uint8 got = pixel(x, y0 + y);
                same = want[x] == 255 ? got == text_page_text || got == text_page_accent
                                      : got == text_page_background;
            }
        }
        SDL_FreeSurface(expected);
        return same;
    }
    static bool sends_nothing(const damage_struct &damage) {
        return !damage.whole && damage.count == 0;
    }
    static damage_struct frame(Uint32 ticks = 0) {
        frame_state_struct state = {};
        state.ticks = ticks;
        damage_struct damage;
        editor_compose(&state, &damage);
        return damage;
    }
};

TEST_F(help_page_test, f1_shows_the_help_over_the_level_view_and_gives_the_picture_back) {
    compose();
    const std::vector<Uint8> before = picture();
    const std::vector<SDL_Color> colours = palette();

    key(SDLK_F1);
    ASSERT_EQ(editor.mode, editor_mode_help);
    damage_struct shown = frame();
    EXPECT_TRUE(shown.whole);
    EXPECT_NE(picture(), before);
    EXPECT_FALSE(same_colours(palette(), colours)) << "the page draws in its own colours";
    EXPECT_TRUE(row_shows(0, text_lines(usage_help_text())[0]));
    // A page at rest draws and sends nothing.
    EXPECT_TRUE(sends_nothing(frame(40)));

    // Keys of the level view mean nothing here: Delete does not delete.
    key(SDLK_DELETE);
    EXPECT_EQ(level.objects[0], 1);
    EXPECT_EQ(editor.mode, editor_mode_help);

    // Both closing keys, each from a fresh page.
    for (SDLKey closing : {SDLK_ESCAPE, SDLK_F1}) {
        if (editor.mode != editor_mode_help) {
            key(SDLK_F1);
            frame();
        }
        key(SDLK_DOWN);
        frame();
        key(closing);
        EXPECT_EQ(editor.mode, editor_mode_level) << keys_key_text(closing, 0);
        EXPECT_FALSE(editor.quit) << "Escape closes the page, it does not quit";
        damage_struct back = frame();
        EXPECT_TRUE(back.whole);
        EXPECT_EQ(picture(), before) << keys_key_text(closing, 0);
        EXPECT_TRUE(same_colours(palette(), colours)) << keys_key_text(closing, 0);
    }
}

TEST_F(help_page_test, the_page_shows_the_help_text_that_help_prints_line_by_line) {
    key(SDLK_F1);
    const std::vector<std::string> lines = text_lines(usage_help_text());
    ASSERT_EQ(help_page.lines, lines);
    ASSERT_GT(static_cast<int>(lines.size()), help_page_rows) << "the text is longer than a page";
    frame();
    for (int r = 0; r < help_page_rows; r++) {
        EXPECT_TRUE(row_shows(r, lines[static_cast<size_t>(r)])) << r << ": " << lines[r];
    }
    // Every line fits the picture, so nothing is cut.
    for (const std::string &line : lines) {
        EXPECT_LE(help_page_left + builtin_font_measure(line.c_str()), surface_width) << line;
    }
    // Every mode's section is there, the page's and the start screen's too.
    for (const char *heading :
         {"keys:", "mouse:", "object palette (Tab):", "map (M):", "properties (P):",
          "level list (L):", "start screen (quorvedit --start):", "help page (F1):"}) {
        bool found = false;
        for (const std::string &line : lines) {
            found = found || line.rfind(heading, 0) == 0;
        }
        EXPECT_TRUE(found) << heading;
    }

    // The end of the text on the last row.
    key(SDLK_END);
    frame();
    EXPECT_EQ(help_page.top, help_page_last_top());
    EXPECT_TRUE(row_shows(help_page_rows - 1, lines.back())) << lines.back();
}

// The page holds all that quorvedit --help prints: the command line's
// options and, with a preferences file, the wheel, the middle button and
// the keys that run a program.
TEST_F(help_page_test, the_page_holds_all_that_help_prints_with_the_preferences) {
    const std::string config = directory + "/config";
    ASSERT_EQ(mkdir(config.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((config + "/quorvedit").c_str(), 0700), 0);
    const std::string file =
        "[mouse]\nwheel = scroll\nmiddle = pan\n[commands]\nF5 = ./play {level}\n";
    write_file(config + "/quorvedit/quorvedit.conf", bytes(file.begin(), file.end()));
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", config.c_str(), 1), 0);
    std::string help;
    EXPECT_EQ(run_main(quorvedit_main, "quorvedit", {"--help"}, &help), 0);
    key(SDLK_F1);
    const std::vector<std::string> printed = text_lines(help);
    EXPECT_EQ(help_page.lines, printed);
    for (const char *wanted :
         {"  --data DIR ", "  --start ", "  mouse wheel             scroll the view",
          "  middle drag ", "  F5 ", "./play {level}"}) {
        bool found = false;
        for (const std::string &line : help_page.lines) {
            found = found || line.find(wanted) != std::string::npos;
        }
        EXPECT_TRUE(found) << wanted;
    }
    key(SDLK_ESCAPE);
    // The defaults again for the tests after this one.
    unsetenv("XDG_CONFIG_HOME");
    preferences_defaults(&preferences);
    preferences_apply(&preferences);
    keys_reset_bindings();
}

TEST_F(help_page_test, keys_and_the_wheel_scroll_within_the_text) {
    key(SDLK_F1);
    const int last = help_page_last_top();
    const int page = help_page_rows - 1;
    ASSERT_GT(last, page) << "a text of more than two pages";
    struct scroll_case {
        SDLKey sym;
        int wheel;
        int from;
        int to;
    };
    const scroll_case cases[] = {
        {SDLK_DOWN, 0, 0, 1},
        {SDLK_s, 0, 0, 1},
        {SDLK_KP2, 0, 5, 6},
        {SDLK_UP, 0, 0, 0},
        {SDLK_w, 0, 7, 6},
        {SDLK_DOWN, 0, last, last},
        {SDLK_PAGEDOWN, 0, 0, page},
        {SDLK_SPACE, 0, 0, page},
        {SDLK_PAGEDOWN, 0, last - 1, last},
        {SDLK_PAGEUP, 0, 3, 0},
        {SDLK_PAGEUP, 0, last, last - page},
        {SDLK_END, 0, 0, last},
        {SDLK_HOME, 0, last, 0},
        {SDLK_UNKNOWN, SDL_BUTTON_WHEELDOWN, 0, 3},
        {SDLK_UNKNOWN, SDL_BUTTON_WHEELUP, 2, 0},
        {SDLK_UNKNOWN, SDL_BUTTON_WHEELDOWN, last - 1, last},
    };
    for (const scroll_case &c : cases) {
        help_page.top = c.from;
        if (c.wheel != 0) {
            SDL_Event ev = {};
            ev.type = SDL_MOUSEBUTTONDOWN;
            ev.button = button_event(c.wheel, 300, 200);
            mode_event(&ev);
        } else {
            key(c.sym);
        }
        EXPECT_EQ(help_page.top, c.to)
            << keys_key_text(c.sym, 0) << " wheel " << c.wheel << " from " << c.from;
        EXPECT_EQ(editor.mode, editor_mode_help);
    }
    // A scroll draws the page again; one at its end changes nothing.
    help_page.top = 0;
    frame();
    key(SDLK_DOWN);
    EXPECT_TRUE(frame().whole);
    EXPECT_TRUE(row_shows(0, help_page.lines[1]));
    key(SDLK_HOME);
    frame();
    key(SDLK_UP);
    EXPECT_TRUE(sends_nothing(frame()));
}

TEST_F(help_page_test, a_rebound_key_shows_and_works_as_it_is_bound) {
    // Two keys no mode binds by default: one more to open the help, one
    // instead of those that close it.
    const std::vector<SDLKey> free = free_keys(2);
    ASSERT_EQ(free.size(), 2u);
    ASSERT_TRUE(keys_bind(keys_command_help, free[0], 0));
    keys_clear_bindings(keys_command_help_close);
    ASSERT_TRUE(keys_bind(keys_command_help_close, free[1], 0));

    key(SDLK_F1);
    EXPECT_EQ(editor.mode, editor_mode_help) << "F1 still opens the page: only a key was added";
    const std::string closing = "  " + keys_key_text(free[1], 0) + " ";
    bool listed = false;
    for (const std::string &line : help_page.lines) {
        listed = listed || line.rfind(closing, 0) == 0;
    }
    EXPECT_TRUE(listed) << "the page lists" << closing << "as the key that closes it";
    key(SDLK_ESCAPE);
    EXPECT_EQ(editor.mode, editor_mode_help) << "Escape no longer closes it";
    key(free[1]);
    EXPECT_EQ(editor.mode, editor_mode_level);
    key(free[0]);
    EXPECT_EQ(editor.mode, editor_mode_help);
}

TEST_F(help_page_test, every_mode_opens_the_help_and_gets_itself_back_as_it_was) {
    // The level list reads LEVELS/ of the scratch directory: two levels.
    write_file("LEVELS/LEVEL000.DAT", bytes(30, 0));
    write_file("LEVELS/LEVEL001.DAT", bytes(30, 0));
    struct mode_case {
        SDLKey opens;
        int mode;
        // A step inside the mode first, whose result must outlive the help.
        SDLKey step;
        int *state;
        int stepped;
    };
    const mode_case cases[] = {
        {SDLK_TAB, editor_mode_palette, SDLK_RIGHT, &object_palette.highlight, 0},
        {SDLK_m, editor_mode_overview, SDLK_UNKNOWN, nullptr, 0},
        {SDLK_p, editor_mode_properties, SDLK_DOWN, &properties.chosen, 1},
        {SDLK_l, editor_mode_levels, SDLK_RIGHT, &level_list.highlight, 1},
    };
    for (const mode_case &c : cases) {
        SCOPED_TRACE(c.mode);
        compose();
        key(c.opens);
        ASSERT_EQ(editor.mode, c.mode);
        if (c.step != SDLK_UNKNOWN) {
            key(c.step);
        }
        frame();
        const int stepped = c.state != nullptr ? *c.state : 0;
        if (c.state != nullptr && c.mode != editor_mode_palette) {
            EXPECT_EQ(stepped, c.stepped);
        }
        const std::vector<Uint8> before = picture();
        const std::vector<SDL_Color> colours = palette();

        key(SDLK_F1);
        ASSERT_EQ(editor.mode, editor_mode_help);
        EXPECT_TRUE(mode_is_open(c.mode));
        frame();
        EXPECT_NE(picture(), before);
        display.send_whole = false;
        key(SDLK_ESCAPE);
        ASSERT_EQ(editor.mode, c.mode) << "Escape closed the help only";
        // The picture under the page, every pixel of it, is back and sent
        // whole; the mode's own state is as it was.
        EXPECT_EQ(picture(), before);
        EXPECT_TRUE(same_colours(palette(), colours));
        EXPECT_TRUE(display.send_whole);
        if (c.state != nullptr) {
            EXPECT_EQ(*c.state, stepped);
        }
        frame();
        mode_close();
        ASSERT_EQ(editor.mode, editor_mode_level);
    }
}

TEST_F(help_page_test, over_the_start_screen_the_help_returns_to_it) {
    std::string state = directory + "/state";
    ASSERT_EQ(setenv("XDG_STATE_HOME", state.c_str(), 1), 0);
    message_reset();
    mode_open(editor_mode_start);
    frame();
    const std::vector<Uint8> before = picture();
    const std::vector<SDL_Color> colours = palette();
    EXPECT_EQ(session_title(nullptr), "quorvedit: start screen");

    key(SDLK_F1);
    ASSERT_EQ(editor.mode, editor_mode_help);
    EXPECT_TRUE(mode_is_open(editor_mode_start));
    EXPECT_EQ(session_title(nullptr), "quorvedit: start screen") << "the title stays the screen's";
    frame();
    EXPECT_NE(picture(), before);
    key(SDLK_ESCAPE);
    EXPECT_EQ(editor.mode, editor_mode_start);
    EXPECT_FALSE(editor.quit) << "Escape closed the page only";
    EXPECT_TRUE(frame().whole);
    EXPECT_EQ(picture(), before);
    EXPECT_TRUE(same_colours(palette(), colours));
    // The screen at rest sends nothing; its own Escape still quits.
    EXPECT_TRUE(sends_nothing(frame()));
    key(SDLK_ESCAPE);
    EXPECT_TRUE(editor.quit);
    mode_close();
    unsetenv("XDG_STATE_HOME");
}

} // namespace
