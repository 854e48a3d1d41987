// The pages' foot lines as drawn: every key on a page's foot, rebound in a
// preferences file, shows rebound where its default keys stood, in the
// page's own picture.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "builtin_font.h"
#include "editor_fixture.h"
#include "keys.h"
#include "level_list.h"
#include "mode_switch.h"
#include "object_palette.h"
#include "panels.h"
#include "preferences.h"
#include "screen.h"
#include "selection.h"

namespace {

class foot_lines_test : public editor_test {
  protected:
    void TearDown() override {
        for (int i = 0; i < editor_mode_count && editor.mode != editor_mode_level; i++) {
            mode_close();
        }
        preferences_defaults(&preferences);
        keys_reset_bindings();
        editor_test::TearDown();
    }

    // Whether display_surface shows text drawn in the built-in font, in one
    // colour, anywhere: every pixel of its glyphs that colour and no other
    // pixel of the box it fills.
    static bool shows(const std::string &text) {
        const int width = builtin_font_measure(text.c_str());
        SDL_Surface *mask =
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, builtin_font_glyph_height, 8, 0, 0, 0, 0);
        EXPECT_NE(mask, nullptr);
        if (mask == nullptr) {
            return false;
        }
        SDL_FillRect(mask, nullptr, 0);
        builtin_font_blit(mask, 0, 0, 1, text.c_str());
        const Uint8 *m = static_cast<const Uint8 *>(mask->pixels);
        // The first pixel of a glyph, where the search reads the colour.
        int fx = 0;
        int fy = 0;
        for (int i = width * builtin_font_glyph_height - 1; i >= 0; i--) {
            if (m[(i / width) * mask->pitch + i % width] != 0) {
                fx = i % width;
                fy = i / width;
            }
        }
        const SDL_Surface *s = display_surface;
        bool found = false;
        for (int y = 0; y + builtin_font_glyph_height <= s->h && !found; y++) {
            for (int x = 0; x + width <= s->w && !found; x++) {
                const Uint8 *at =
                    static_cast<const Uint8 *>(s->pixels) + static_cast<size_t>(y) * s->pitch + x;
                const Uint8 colour = at[fy * s->pitch + fx];
                bool same = true;
                for (int gy = 0; gy < builtin_font_glyph_height && same; gy++) {
                    for (int gx = 0; gx < width && same; gx++) {
                        const bool set = m[gy * mask->pitch + gx] != 0;
                        same = (at[gy * s->pitch + gx] == colour) == set;
                    }
                }
                found = same;
            }
        }
        SDL_FreeSurface(mask);
        return found;
    }

    // The preferences file holding text, read and put in force as at start-up.
    void use_preferences(const std::string &text) {
        const std::string config = std::string(getenv("XDG_CONFIG_HOME"));
        mkdir(config.c_str(), 0700);
        mkdir((config + "/quorvedit").c_str(), 0700);
        write_file(config + "/quorvedit/quorvedit.conf", bytes(text.begin(), text.end()));
        preferences_start();
        EXPECT_TRUE(preferences.problems.empty())
            << (preferences.problems.empty() ? "" : preferences.problems[0]);
    }

    // The page of mode open and drawn, over the level view as it is opened.
    static void show_page(int mode) {
        for (int i = 0; i < editor_mode_count && editor.mode != editor_mode_level; i++) {
            mode_close();
        }
        mode_open(mode);
        ASSERT_EQ(editor.mode, mode);
        compose();
    }
    // The first function key no mode binds (SDLK_UNKNOWN for none).
    static SDLKey free_function_key() {
        for (SDLKey sym : free_keys(keys_command_count)) {
            if (sym >= SDLK_F1) {
                return sym;
            }
        }
        return SDLK_UNKNOWN;
    }
};

TEST_F(foot_lines_test, a_key_rebound_in_the_preferences_shows_rebound_on_its_page) {
    // A key no mode binds, with Ctrl: no text of any page reads so.
    const SDLKey free = free_function_key();
    ASSERT_NE(free, SDLK_UNKNOWN);
    const std::string own = keys_key_text(free, keys_mod_ctrl);
    int checked = 0;
    for (size_t i = 0; i < keys_foot_count(); i++) {
        const keys_foot_struct *entry = keys_foot(i);
        const keys_command_struct *row = keys_command(entry->command);
        // The pages in the level's font are the next test's.
        if (entry->line == keys_foot_off || row->kind != keys_kind_command ||
            entry->font_keys != nullptr) {
            continue;
        }
        SCOPED_TRACE(row->name);
        keys_reset_bindings();
        const std::string before = keys_foot_line(entry->mode, entry->line);
        // What stood there: the row's keys and, for an entry that shares the
        // next one's words, the comma before them.
        const std::string words = entry->text[0] == '\0' ? ", " : std::string(": ") + entry->text;
        const size_t at = before.find(row->keys + words);
        ASSERT_NE(at, std::string::npos) << before;
        // The row's own key, and no key for the rows listed with it.
        std::string file = std::string("[keys]\n") + row->name + " = " + own + "\n";
        for (int next = entry->command + 1;
             next < keys_command_count && keys_command(next)->keys[0] == '\0'; next++) {
            if (keys_command(next)->kind == keys_kind_command) {
                file += std::string(keys_name_of(next)) + " = none\n";
            }
        }
        use_preferences(file);
        std::string expected = before;
        expected.replace(at, strlen(row->keys), own);
        EXPECT_EQ(keys_foot_line(entry->mode, entry->line), expected);
        show_page(entry->mode);
        if (entry->mode == editor_mode_quit) {
            // The question lists its answers' keys in a column of their own.
            EXPECT_TRUE(shows(own)) << own;
        } else {
            // The help and messages pages go on with where the reader is.
            const std::string drawn =
                entry->mode == editor_mode_help || entry->mode == editor_mode_messages
                    ? expected + "   "
                    : expected;
            EXPECT_TRUE(shows(drawn)) << drawn;
        }
        checked++;
    }
    EXPECT_GT(checked, 15);
}

// The same on the pages drawn in the level's font, the palette's line of
// keys and the level list's (and its question's): a key rebound in the
// preferences shows rebound there in that font's words, read off the
// picture.
TEST_F(foot_lines_test, a_key_rebound_in_the_preferences_shows_rebound_in_the_level_s_font) {
    install_test_font();
    const SDLKey free = free_function_key();
    ASSERT_NE(free, SDLK_UNKNOWN);
    const std::string own = keys_key_text(free, keys_mod_ctrl);
    int checked = 0;
    for (size_t i = 0; i < keys_foot_count(); i++) {
        const keys_foot_struct *entry = keys_foot(i);
        const keys_command_struct *row = keys_command(entry->command);
        if (entry->line == keys_foot_off || entry->font_keys == nullptr ||
            row->kind != keys_kind_command) {
            continue;
        }
        SCOPED_TRACE(row->name);
        keys_reset_bindings();
        const std::string before = keys_foot_line(entry->mode, entry->line);
        const std::string stood =
            std::string(entry->font_keys) + (entry->text[0] != '\0' ? " " : "") + entry->text;
        const size_t at = before.find(stood);
        ASSERT_NE(at, std::string::npos) << before;
        std::string file = std::string("[keys]\n") + row->name + " = " + own + "\n";
        for (int next = entry->command + 1;
             next < keys_command_count && keys_command(next)->keys[0] == '\0'; next++) {
            if (keys_command(next)->kind == keys_kind_command) {
                file += std::string(keys_name_of(next)) + " = none\n";
            }
        }
        use_preferences(file);
        const std::string font_own = keys_font_text(entry->command);
        EXPECT_EQ(font_own.compare(0, 5, "ctrl "), 0) << font_own;
        std::string expected = before;
        expected.replace(at, strlen(entry->font_keys), font_own);
        EXPECT_EQ(keys_foot_line(entry->mode, entry->line), expected);
        // The page drawn: the palette with nothing selected, the level list
        // as it is or asking.
        selection_set_single(&editor.selection, 0, -1);
        show_page(entry->mode);
        int x = 8;
        int y = surface_height - panels.level_panel.h - 12;
        if (entry->mode == editor_mode_palette) {
            object_palette_layout_struct layout;
            object_palette_screen_layout(&layout);
            x = layout.x + 4;
            y = layout.grid_y + layout.rows * object_palette_cell_height + 4;
        } else if (entry->line == 1) {
            level_list.asking = true;
            expected = "unsaved edits  " + expected;
            mode_redraw[editor_mode_levels] = true;
            compose();
        }
        // A line longer than the picture is cut at its edge.
        const size_t fits = static_cast<size_t>((surface_width - x) / 8);
        std::string text = read_text(x, y, static_cast<int>(fits));
        text = text.substr(0, text.find_last_not_of('_') + 1);
        EXPECT_EQ(text, expected.substr(0, fits));
        level_list.asking = false;
        checked++;
    }
    EXPECT_EQ(checked, 12);
}

} // namespace
