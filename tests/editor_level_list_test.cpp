// The level list (L) on the generated sample: opening another level with
// unsaved edits asks, S saves them first, K keeps them as the recovery copy,
// Escape stays; N makes a new level that the first save writes, byte for byte.
#include <unistd.h>

#include "commit.h"
#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "keys.h"
#include "level_fields.h"
#include "level_folder.h"
#include "level_list.h"
#include "names.h"
#include "options.h"
#include "panels.h"
#include "recent.h"
#include "recovery.h"
#include "sample.h"
#include "session.h"
#include "tribe.h"

namespace {

class editor_level_list : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        // The sample's own style and tribe, loaded as start-up loads them.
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
    static std::vector<Uint8> file(const char *format, int n) {
        char name[64];
        snprintf(name, sizeof name, format, n);
        return read_file(name);
    }
    // Whether output has the save's line, which begins with the level file.
    static bool saved_line(const std::string &output, const std::string &level_file) {
        size_t at = output.find(level_file);
        size_t end = output.find('\n', at);
        return at != std::string::npos && (at == 0 || output[at - 1] == '\n') &&
               end != std::string::npos && output.compare(end - 6, 6, " saved") == 0;
    }
    // Steps the highlight down row by row to the list's end, so that every
    // row has shown and every entry is read.
    static void read_every_entry(void) {
        for (size_t k = 0; k < level_list.entries.size(); k += level_list_columns) {
            key(SDLK_DOWN);
        }
    }
    // The three files as a save of the level in memory writes them.
    static void expect_files_hold_level(int n) {
        std::vector<Uint8> contents[3];
        level_encode(&level, contents);
        EXPECT_EQ(file("LEVELS/LEVEL%03d.DAT", n), contents[0]);
        EXPECT_EQ(file("LEVELS/TEMP%03d.OBS", level.temp), contents[1]);
        EXPECT_EQ(file("LEVELS/PERM%03d.OBS", level.perm), contents[2]);
    }
};

TEST_F(editor_level_list, another_level_opens_after_s_saves_or_k_keeps_the_edits) {
    ASSERT_TRUE(session.level_loaded);
    // Picks object 0 of list 1, the object that level.object[1][0] reads below.
    selection_set_single(&editor.selection, 1, 0);
    key(SDLK_RIGHT);
    ASSERT_TRUE(session_unsaved());
    // Copied by value, because opening level 1 replaces the objects in memory before the saved
    // file is checked.
    level_object_struct moved = level.object[1][0];

    key(SDLK_l);
    ASSERT_EQ(editor.mode, editor_mode_levels);
    ASSERT_EQ(level_list.entries.size(), 3u);
    EXPECT_EQ(level_list.highlight, 0);
    EXPECT_EQ(level_list_line(0, 0), "level 0  style 0  open");
    // Index 0 of the entry's counts is shown as perm and index 1 as temp.
    EXPECT_EQ(level_list_line(1, 1), "perm " + std::to_string(level_list.entries[1].objects[0]) +
                                         "  temp " +
                                         std::to_string(level_list.entries[1].objects[1]));
    compose();
    key(SDLK_RIGHT);
    key(SDLK_RETURN);
    EXPECT_TRUE(level_list.asking);
    // Escape withdraws the question but leaves the list open with the highlight on level 1, so the
    // next Return asks about the same level again.
    key(SDLK_ESCAPE);
    EXPECT_FALSE(level_list.asking);
    EXPECT_EQ(session.level_number, 0);
    key(SDLK_RETURN);
    testing::internal::CaptureStdout();
    key(SDLK_s);
    std::string output = testing::internal::GetCapturedStdout();
    // The expected text stops before the temp number, leaving the save free to choose it.
    EXPECT_NE(output.find("LEVELS/LEVEL000.DAT, LEVELS/TEMP"), std::string::npos) << output;
    EXPECT_EQ(editor.mode, editor_mode_level);
    EXPECT_EQ(session.level_number, 1);
    // An index into the old level's objects would be meaningless in the new one, so the selection
    // must be empty, which is -1.
    EXPECT_EQ(editor.selection.selected_id, -1);
    EXPECT_FALSE(session_unsaved());
    EXPECT_EQ(session.loaded_style, level.style);
    level_struct saved = {};
    ASSERT_EQ(level_load(&saved, 0), 0);
    EXPECT_EQ(saved.object[1][0], moved);
    level_free(&saved);

    // Level 1, edited, and kept as the recovery copy on the way to level 0.
    std::vector<Uint8> level1_files = file("LEVELS/LEVEL%03d.DAT", 1);
    selection_set_single(&editor.selection, 0, 0);
    key(SDLK_DELETE);
    ASSERT_TRUE(session_unsaved());
    key(SDLK_l);
    // The highlight starts on the open level, so one Left reaches level 0.
    EXPECT_EQ(level_list.highlight, 1);
    key(SDLK_LEFT);
    key(SDLK_RETURN);
    ASSERT_TRUE(level_list.asking);
    testing::internal::CaptureStdout();
    key(SDLK_k);
    output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("unsaved edits of level 1 kept in "), std::string::npos) << output;
    EXPECT_EQ(session.level_number, 0);
    std::string folder;
    ASSERT_EQ(recovery_folder(1, &folder), 0);
    EXPECT_TRUE(recovery_newer(1, folder));
    EXPECT_EQ(file("LEVELS/LEVEL%03d.DAT", 1), level1_files);
}

// The question's answers are the quit question's rows: rebound, they answer
// by their new keys only, and the list's line names those.
TEST_F(editor_level_list, the_question_is_answered_by_the_keys_its_answers_are_bound_to) {
    const std::vector<SDLKey> free = free_keys(2);
    ASSERT_EQ(free.size(), 2u);
    keys_clear_bindings(keys_command_quit_keep);
    keys_clear_bindings(keys_command_quit_stay);
    ASSERT_TRUE(keys_bind(keys_command_quit_keep, free[0], 0));
    ASSERT_TRUE(keys_bind(keys_command_quit_stay, free[1], keys_mod_ctrl));
    selection_set_single(&editor.selection, 1, 0);
    key(SDLK_RIGHT);
    ASSERT_TRUE(session_unsaved());
    key(SDLK_l);
    key(SDLK_RIGHT);
    key(SDLK_RETURN);
    ASSERT_TRUE(level_list.asking);
    const std::string line = keys_foot_line(editor_mode_levels, 1);
    EXPECT_NE(line.find("s save them first  " + keys_font_text(keys_command_quit_keep) +
                        " keep them as the recovery copy  " +
                        keys_font_text(keys_command_quit_stay) + " stay"),
              std::string::npos)
        << line;
    EXPECT_EQ(line.find(" k "), std::string::npos) << line;
    // The old keys answer nothing now; the question stands.
    testing::internal::CaptureStdout();
    key(SDLK_k);
    key(SDLK_ESCAPE);
    key(free[1]);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(level_list.asking);
    EXPECT_EQ(session.level_number, 0);
    EXPECT_EQ(editor.mode, editor_mode_levels);
    // F1, as everywhere, lays the help over the question, which stands when
    // the help closes.
    key(SDLK_F1);
    EXPECT_EQ(editor.mode, editor_mode_help);
    key(SDLK_ESCAPE);
    EXPECT_EQ(editor.mode, editor_mode_levels);
    EXPECT_TRUE(level_list.asking);
    key(free[1], KMOD_LCTRL);
    EXPECT_FALSE(level_list.asking);
    EXPECT_EQ(session.level_number, 0);
    key(SDLK_RETURN);
    ASSERT_TRUE(level_list.asking);
    testing::internal::CaptureStdout();
    key(free[0]);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("unsaved edits of level 0 kept in "), std::string::npos) << output;
    EXPECT_EQ(session.level_number, 1);
    EXPECT_EQ(editor.mode, editor_mode_level);
    keys_reset_bindings();
}

// The sample holds levels 0 to 2, so the new one becomes 3. It takes style, time and width from
// the highlighted level but none of its objects.
TEST_F(editor_level_list, n_makes_a_new_level_that_the_first_save_writes) {
    key(SDLK_l);
    key(SDLK_RIGHT); // level 1's header
    testing::internal::CaptureStdout();
    key(SDLK_n);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("LEVELS/LEVEL003.DAT is new; the first save writes it\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(editor.mode, editor_mode_level);
    EXPECT_EQ(session.level_number, 3);
    EXPECT_NE(session_title().find(", new"), std::string::npos) << session_title();
    // A new level counts as unsaved before any edit, since no file of it exists yet.
    EXPECT_TRUE(session_unsaved());
    EXPECT_EQ(level.objects[0] + level.objects[1], 0);
    EXPECT_FALSE(file_exists("LEVELS/LEVEL003.DAT"));
    level_struct like = {};
    ASSERT_EQ(level_load(&like, 1), 0);
    EXPECT_EQ(level.style, like.style);
    EXPECT_EQ(level.time, like.time);
    EXPECT_EQ(level.width, like.width);
    level_free(&like);

    // An object from the palette, the time in P, and the save.
    key(SDLK_TAB);
    ASSERT_EQ(editor.mode, editor_mode_palette);
    key(SDLK_RETURN);
    ASSERT_EQ(level.objects[0], 1);
    key(SDLK_p);
    // The page starts on its first field, so the field's index is the number of Down presses.
    // Looking it up keeps the test valid if fields are reordered.
    for (int i = 0; i < level_field_find("time"); i++) {
        key(SDLK_DOWN);
    }
    key(SDLK_3);
    key(SDLK_3);
    key(SDLK_RETURN);
    key(SDLK_ESCAPE);
    EXPECT_EQ(level.time, 33);
    testing::internal::CaptureStdout();
    key(SDLK_BACKQUOTE);
    output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("LEVELS/LEVEL003.DAT, LEVELS/TEMP"), std::string::npos) << output;
    EXPECT_FALSE(session_unsaved());
    EXPECT_EQ(session_title().find(", new"), std::string::npos);
    expect_files_hold_level(3);
    // Reloaded, the files give the same level.
    level_struct reloaded = {};
    ASSERT_EQ(level_load(&reloaded, 3), 0);
    // Both levels are encoded and compared as bytes, because the structs hold pointers that differ
    // even when the objects are equal.
    std::vector<Uint8> a[3];
    std::vector<Uint8> b[3];
    level_encode(&reloaded, a);
    level_encode(&level, b);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(a[i], b[i]);
    }
    level_free(&reloaded);
}

TEST_F(editor_level_list, a_second_new_level_takes_none_of_the_unsaved_first_ones_numbers) {
    key(SDLK_l);
    key(SDLK_n);
    ASSERT_EQ(session.level_number, 3);
    // The first new level has no files under LEVELS, so its numbers can't be seen there, yet the
    // second must still avoid them. They are noted now because N replaces the level.
    Uint16 first_temp = level.temp;
    Uint16 first_perm = level.perm;
    key(SDLK_l);
    key(SDLK_n);
    ASSERT_TRUE(level_list.asking);
    testing::internal::CaptureStdout();
    key(SDLK_k);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(session.level_number, 4);
    EXPECT_NE(level.temp, first_temp);
    EXPECT_NE(level.perm, first_perm);
}

TEST_F(editor_level_list, a_new_style_on_the_properties_page_is_loaded_and_undone) {
    ASSERT_EQ(level.style, 0);
    style_struct other = {};
    ASSERT_EQ(style_load(&other, 1), 0);
    // Style 1 is loaded separately to learn its object counts, which then show that the editor's
    // style was really exchanged, not just its number.
    int counts[2] = {other.objects[0], other.objects[1]};
    style_free(&other);
    key(SDLK_p);
    for (int i = 0; i < level_field_find("style"); i++) {
        key(SDLK_DOWN);
    }
    key(SDLK_RIGHT);
    EXPECT_EQ(level.style, 1);
    EXPECT_EQ(session.loaded_style, 1);
    EXPECT_EQ(style.objects[0], counts[0]);
    EXPECT_EQ(style.objects[1], counts[1]);
    key(SDLK_ESCAPE);
    // Undo has to bring back the loaded style along with the number. The last check relies on the
    // sample's styles 0 and 1 having different counts in list 1.
    key(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(level.style, 0);
    EXPECT_EQ(session.loaded_style, 0);
    EXPECT_NE(style.objects[1], counts[1]);
}

struct highlight_case {
    const char *name;
    int start;
    SDLKey key;
    int highlight;
};

TEST_F(editor_level_list, the_arrows_move_the_highlight_within_the_list) {
    // Levels 3 to 6 like level 1: seven in all, three to a row.
    for (int n = 3; n <= 6; n++) {
        level_struct made = {};
        ASSERT_EQ(level_folder_new("", 1, nullptr, &made), 0);
        std::vector<Uint8> contents[3];
        level_encode(&made, contents);
        ASSERT_EQ(level_commit("", n, made.temp, made.perm, contents, 0), 0);
    }
    // Seven cells make the rows 0-2, 3-5 and 6. Down adds three: 1 becomes 4, but 4 would become
    // 7, past the end, so it stays at 4 instead of slipping to 6.
    const highlight_case cases[] = {
        {"right", 0, SDLK_RIGHT, 1},
        {"keypad 6", 5, SDLK_KP6, 6},
        {"right at the end", 6, SDLK_RIGHT, 6},
        {"left", 4, SDLK_LEFT, 3},
        {"keypad 4 at the start", 0, SDLK_KP4, 0},
        {"down a row", 1, SDLK_DOWN, 4},
        {"keypad 2", 3, SDLK_KP2, 6},
        {"down past the end", 4, SDLK_DOWN, 4},
        {"up a row", 5, SDLK_UP, 2},
        {"keypad 8 on the first row", 2, SDLK_KP8, 2},
        {"another key", 3, SDLK_q, 3},
    };
    for (const highlight_case &c : cases) {
        SCOPED_TRACE(c.name);
        key(SDLK_l);
        ASSERT_EQ(level_list.entries.size(), 7u);
        EXPECT_EQ(level_list.highlight, 0);
        // Set directly, since reopening the list puts the highlight back on level 0.
        level_list.highlight = c.start;
        key(c.key);
        EXPECT_EQ(level_list.highlight, c.highlight);
        EXPECT_EQ(editor.mode, editor_mode_levels);
        key(SDLK_ESCAPE);
        EXPECT_EQ(editor.mode, editor_mode_level);
        EXPECT_EQ(session.level_number, 0);
        EXPECT_FALSE(editor.quit);
    }
    // A click on a cell opens its level.
    key(SDLK_l);
    int x = 0;
    int y = 0;
    // Walks down the column x = 300 until it meets cell 1. If there is none, y ends at 400 and the
    // assertion below fails.
    for (y = 0; y < 400 && level_list_cell_at(x + 300, y) != 1; y++) {
    }
    ASSERT_EQ(level_list_cell_at(300, y), 1);
    SDL_Event click = {};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 300;
    click.button.y = static_cast<Uint16>(y);
    // Nothing is unsaved, so the click opens level 1 without a question.
    editor_handle_event(&click);
    EXPECT_EQ(editor.mode, editor_mode_level);
    EXPECT_EQ(session.level_number, 1);
}

// Levels first to last like level first: written as a save writes them.
void make_levels_like(int like, int first, int last) {
    for (int n = first; n <= last; n++) {
        level_struct made = {};
        ASSERT_EQ(level_folder_new("", like, nullptr, &made), 0);
        std::vector<Uint8> contents[3];
        level_encode(&made, contents);
        ASSERT_EQ(level_commit("", n, made.temp, made.perm, contents, 0), 0);
        level_free(&made);
    }
}

// The list starts at its first row: every level is reachable from there,
// and the current one shows (the fewest rows scrolled when it lies below
// the page's three rows).
TEST_F(editor_level_list, the_list_shows_the_first_row_unless_the_current_level_lies_below) {
    // Twelve levels, three to a row, three rows to a page.
    make_levels_like(1, 3, 11);
    struct first_row_case {
        int current;
        int first_row;
    };
    const first_row_case cases[] = {{0, 0}, {3, 0}, {5, 0}, {8, 0}, {9, 1}, {11, 1}};
    for (const first_row_case &c : cases) {
        SCOPED_TRACE(c.current);
        testing::internal::CaptureStdout();
        session_switch_level(c.current);
        editor_level_changed();
        testing::internal::GetCapturedStdout();
        key(SDLK_l);
        ASSERT_EQ(level_list.entries.size(), 12u);
        EXPECT_EQ(level_list.entries[static_cast<size_t>(level_list.highlight)].number, c.current);
        EXPECT_EQ(level_list.first_row, c.first_row);
        compose();
        // The cell of level 0 (or of the first row shown) and the current
        // one are both on the page.
        int x = 0;
        int y = 0;
        bool current_shown = false;
        for (y = 0; y < surface_height; y += 4) {
            for (x = 0; x < surface_width; x += 4) {
                current_shown = current_shown || level_list_cell_at(x, y) == level_list.highlight;
            }
        }
        EXPECT_TRUE(current_shown);
        EXPECT_EQ(level_list_cell_at(surface_width / 2 - 300, level_list_top + 10),
                  c.first_row * level_list_columns);
        key(SDLK_ESCAPE);
    }
}

// Every thumbnail shows in its own style's colours: while the list is open
// the style entries of the palette hold the colours the page's thumbnails
// need, and the level's own colours come back when it closes.
TEST_F(editor_level_list, each_thumbnail_shows_in_its_own_styles_colours) {
    ASSERT_EQ(level.style, 0);
    const std::vector<SDL_Color> own(style.palette, style.palette + 208);
    key(SDLK_l);
    ASSERT_EQ(level_list.entries.size(), 3u);
    // Levels 1 and 2 are of the other style, whose colours differ.
    ASSERT_EQ(level_list.entries[1].style, 1);
    size_t differing = 0;
    for (size_t k = 0; k < 208; k++) {
        const SDL_Color &a = level_list.entries[0].colours[k];
        const SDL_Color &b = level_list.entries[1].colours[k];
        differing += a.r != b.r || a.g != b.g || a.b != b.b;
    }
    ASSERT_GT(differing, 100u) << "the two styles' palettes hardly differ";
    compose();
    const SDL_Color *shown = display_surface->format->palette->colors;
    for (size_t k = 0; k < level_list.entries.size(); k++) {
        SCOPED_TRACE(k);
        const level_list_entry_struct &entry = level_list.entries[k];
        // Where the thumbnail lies: the cell's box, as the drawing places
        // it (the cells centred, three to a row, from the top line).
        const int cell_x = (surface_width - level_list_columns * level_list_cell_width) / 2 +
                           int(k) % level_list_columns * level_list_cell_width;
        const int cell_y = level_list_top + int(k) / level_list_columns * level_list_cell_height;
        ASSERT_EQ(level_list_cell_at(cell_x, cell_y), int(k));
        const int box_x = cell_x + (level_list_cell_width - level_list_box_width) / 2;
        const int box_y = cell_y + 2;
        const SDL_Rect &area = entry.thumbnail.area;
        size_t styled = 0;
        size_t wrong = 0;
        for (int row = 0; row < area.h; row++) {
            for (int column = 0; column < area.w; column++) {
                const Uint8 index =
                    entry.thumbnail.pixels[static_cast<size_t>(row) * area.w + column];
                if (index < 32 || index > 239) {
                    continue;
                }
                styled++;
                const Uint8 on_screen = static_cast<const Uint8 *>(
                    display_surface->pixels)[(box_y + area.y + row) * display_surface->pitch +
                                             box_x + area.x + column];
                const SDL_Color &want = entry.colours[index - 32];
                const SDL_Color &got = shown[on_screen];
                wrong += want.r != got.r || want.g != got.g || want.b != got.b;
            }
        }
        EXPECT_GT(styled, 1000u) << "the thumbnail shows little of its style";
        EXPECT_EQ(wrong, 0u) << "of " << styled << " pixels";
    }
    key(SDLK_ESCAPE);
    compose();
    for (size_t k = 0; k < 208; k++) {
        const SDL_Color &got = display_surface->format->palette->colors[32 + k];
        EXPECT_TRUE(got.r == own[k].r && got.g == own[k].g && got.b == own[k].b) << k;
    }
}

// More colours than the style's 208 entries: the most used keep entries of
// their own, each other one is drawn in the nearest kept.
TEST_F(editor_level_list, a_page_of_more_colours_than_entries_keeps_the_most_used) {
    level_list_entry_struct reds;
    level_list_entry_struct greens;
    reds.colours.assign(208, SDL_Color{0, 0, 0, 0});
    greens.colours.assign(208, SDL_Color{0, 0, 0, 0});
    for (int k = 0; k < 104; k++) {
        // Each much used red has a little used one beside it.
        reds.colours[2 * k] = SDL_Color{static_cast<Uint8>(2 * k), 0, 0, 0};
        reds.colours[2 * k + 1] = SDL_Color{static_cast<Uint8>(2 * k), 1, 0, 0};
        greens.colours[k] = SDL_Color{0, static_cast<Uint8>(2 * k + 10), 0, 0};
        for (int i = 0; i < 5; i++) {
            reds.thumbnail.pixels.push_back(static_cast<Uint8>(32 + 2 * k));
            greens.thumbnail.pixels.push_back(static_cast<Uint8>(32 + k));
        }
        reds.thumbnail.pixels.push_back(static_cast<Uint8>(32 + 2 * k + 1));
    }
    SDL_Color others[256];
    for (SDL_Color &c : others) {
        c = SDL_Color{255, 255, 255, 0};
    }
    level_list_colours_struct page;
    level_list_share_colours({&reds, &greens}, others, &page);
    ASSERT_EQ(page.maps.size(), 2u);
    auto entry_colour = [&page, &others](Uint8 index) {
        return index >= 32 && index < 240 ? page.colours[index - 32] : others[index];
    };
    for (int k = 0; k < 104; k++) {
        SCOPED_TRACE(k);
        const SDL_Color heavy = entry_colour(page.maps[0][static_cast<size_t>(32 + 2 * k)]);
        const SDL_Color light = entry_colour(page.maps[0][static_cast<size_t>(32 + 2 * k + 1)]);
        const SDL_Color green = entry_colour(page.maps[1][static_cast<size_t>(32 + k)]);
        EXPECT_EQ(heavy.r, 2 * k);
        EXPECT_EQ(heavy.g, 0);
        // The little used red is drawn in the much used one next to it.
        EXPECT_EQ(light.r, 2 * k);
        EXPECT_EQ(light.g, 0);
        EXPECT_EQ(green.r, 0);
        EXPECT_EQ(green.g, 2 * k + 10);
    }
    // Indices outside the style's entries are drawn as they are.
    EXPECT_EQ(page.maps[0][0], 0);
    EXPECT_EQ(page.maps[1][255], 255);
}

// The list covers the whole picture but the panels: nothing of what showed
// before stays beside them, and no preview shows in the page's colours.
TEST_F(editor_level_list, nothing_of_the_picture_before_stays_beside_the_panels) {
    selection_set_single(&editor.selection, 0, 0);
    compose();
    ASSERT_GT(panels.preview_panel.w, 0);
    SDL_FillRect(display_surface, nullptr, 77);
    key(SDLK_l);
    compose();
    EXPECT_EQ(panels.preview_panel.w, 0);
    const Uint8 *pixels = static_cast<const Uint8 *>(display_surface->pixels);
    int left_over = 0;
    for (int y = 0; y < surface_height; y++) {
        for (int x = 0; x < surface_width; x++) {
            if (!point_in_rectangle(x, y, &panels.level_panel) &&
                !point_in_rectangle(x, y, &panels.object_panel) &&
                y >= surface_height - panels.level_panel.h) {
                left_over += pixels[y * display_surface->pitch + x] != 255;
            }
        }
    }
    EXPECT_EQ(left_over, 0) << "pixels beside the panels are not the page's";
    key(SDLK_ESCAPE);
    compose();
    EXPECT_GT(panels.preview_panel.w, 0) << "the preview is back with the level view";
}

// A new level's first save makes it the folder's last level, which the start
// screen opens.
TEST_F(editor_level_list, a_saved_new_level_is_the_one_the_folder_opens_at_next) {
    key(SDLK_l);
    key(SDLK_n);
    ASSERT_EQ(session.level_number, 3);
    std::vector<recent_folder_struct> folders;
    ASSERT_EQ(recent_read(&folders), 0);
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders[0].level, 0) << "not saved yet, so not the folder's level";
    testing::internal::CaptureStdout();
    key(SDLK_BACKQUOTE);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(file_exists("LEVELS/LEVEL003.DAT"));
    ASSERT_EQ(recent_read(&folders), 0);
    ASSERT_FALSE(folders.empty());
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(folders[0].path, here);
    EXPECT_EQ(folders[0].level, 3);
}

} // namespace

// What the list shows of one entry, the thumbnail's pixels and place too.
static std::string entry_text(const level_list_entry_struct &e) {
    std::string text =
        std::to_string(e.number) + " " + std::to_string(e.loaded) + " " +
        std::to_string(e.header_read) + " " + std::to_string(e.style) + " " +
        std::to_string(e.objects[0]) + " " + std::to_string(e.objects[1]) + " " +
        std::to_string(e.thumbnail.area.x) + "," + std::to_string(e.thumbnail.area.y) + "," +
        std::to_string(e.thumbnail.area.w) + "," + std::to_string(e.thumbnail.area.h) + " ";
    text.append(e.thumbnail.pixels.begin(), e.thumbnail.pixels.end());
    return text;
}

TEST_F(editor_level_list, a_folder_of_a_thousand_levels_and_many_other_files_lists_as_each_loads) {
    // Levels 3 to 1002 in five kinds (1000 to 1002 beyond the level numbers,
    // so not listed): copies of the sample's three, one whose
    // temporary objects file is missing, and one cut short in its header.
    const std::vector<Uint8> sample_level[3] = {file("LEVELS/LEVEL%03d.DAT", 0),
                                                file("LEVELS/LEVEL%03d.DAT", 1),
                                                file("LEVELS/LEVEL%03d.DAT", 2)};
    for (int n = 3; n <= 1002; n++) {
        std::vector<Uint8> contents = sample_level[n % 3];
        if (n % 5 == 3) {
            contents[6] = 0xEE; // TEMP number 0x..EE: no such file
        } else if (n % 5 == 4) {
            contents.resize(9);
        }
        char name[64];
        snprintf(name, sizeof name, "LEVELS/LEVEL%03d.DAT", n);
        write_file(name, contents);
    }
    // Thousands of other files, names near a level's among them, and the
    // temporaries of killed saves, which the list removes as a load does.
    for (int k = 0; k < 3000; k++) {
        char name[64];
        snprintf(name, sizeof name,
                 k % 3 == 0   ? "LEVELS/NOTE%04d.TXT"
                 : k % 3 == 1 ? "LEVELS/LEVEL%04d.DAT.bak"
                              : "LEVELS/level%03d.dat",
                 k);
        write_file(name, {1, 2, 3});
    }
    write_file("LEVELS/LEVEL7.DAT", sample_level[0]);
    std::vector<std::string> leftovers;
    for (int k = 0; k < 5; k++) {
        leftovers.push_back(std::string("LEVELS/") + commit_temporary_prefix + "4242-" +
                            std::to_string(k) + "-000000001");
        write_file(leftovers.back(), {9});
    }

    testing::internal::CaptureStdout();
    key(SDLK_l);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(editor.mode, editor_mode_levels);
    // LEVEL1000.DAT to LEVEL1002.DAT hold no level a number from 0 to 999
    // names: they are not listed.
    ASSERT_EQ(level_list.entries.size(), 1000u);
    for (const std::string &leftover : leftovers) {
        EXPECT_NE(access(leftover.c_str(), F_OK), 0) << leftover;
    }
    // Only the page shown is read; each step down reads the row it brings.
    size_t read = 0;
    for (const level_list_entry_struct &e : level_list.entries) {
        read += e.read;
    }
    EXPECT_GT(read, 0u);
    EXPECT_LE(read, 3u * level_list_columns);
    EXPECT_FALSE(level_list.entries[999].read);
    EXPECT_EQ(level_list_line(999, 0), "level 999");
    EXPECT_EQ(level_list_line(999, 1), "");
    read_every_entry();
    // Each entry as a load of its level alone gives it.
    std::vector<std::string> listed;
    for (size_t k = 0; k < level_list.entries.size(); k++) {
        const level_list_entry_struct &e = level_list.entries[k];
        ASSERT_EQ(e.number, static_cast<int>(k));
        ASSERT_TRUE(e.read) << k;
        listed.push_back(entry_text(e));
        if (e.number == session.level_number) {
            continue;
        }
        level_struct alone = {};
        testing::internal::CaptureStdout();
        bool loaded = level_load(&alone, e.number) == 0;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(e.loaded, loaded) << e.number;
        EXPECT_EQ(e.loaded, e.number % 5 != 3 && e.number % 5 != 4) << e.number;
        EXPECT_EQ(e.header_read, alone.seen.file[0].name[0] != '\0') << e.number;
        EXPECT_EQ(e.style, alone.style) << e.number;
        EXPECT_EQ(e.objects[0], alone.objects[0]) << e.number;
        EXPECT_EQ(e.objects[1], alone.objects[1]) << e.number;
        level_free(&alone);
    }
    key(SDLK_ESCAPE);

    // The first twenty levels alone in the folder list as they did among the rest.
    for (int n = 20; n <= 1002; n++) {
        char name[64];
        snprintf(name, sizeof name, "LEVELS/LEVEL%03d.DAT", n);
        ASSERT_EQ(unlink(name), 0);
    }
    testing::internal::CaptureStdout();
    key(SDLK_l);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(level_list.entries.size(), 20u);
    read_every_entry();
    for (size_t k = 0; k < 20; k++) {
        EXPECT_EQ(entry_text(level_list.entries[k]), listed[k]) << k;
    }
}

namespace {

// Level 9: level 1's header, but its temporary objects in TEMP099.OBS, which
// is not there, and its permanent ones in level 1's own file, which the load
// never reaches.
class editor_level_not_loaded : public editor_level_list {
  protected:
    void SetUp() override {
        editor_level_list::SetUp();
        level_struct one = {};
        ASSERT_EQ(level_load(&one, 1), 0);
        shared_perm = one.perm;
        level_free(&one);
        std::vector<Uint8> header = file("LEVELS/LEVEL%03d.DAT", 1);
        header[6] = 99; // temp, little-endian
        header[7] = 0;
        write_file("LEVELS/LEVEL009.DAT", header);
        perm_before = file("LEVELS/PERM%03d.OBS", shared_perm);
        testing::internal::CaptureStdout();
        session_switch_level(9);
        editor_level_changed();
        testing::internal::GetCapturedStdout();
        ASSERT_FALSE(session.level_loaded);
    }
    // Places the highlighted kind of the palette, as Tab and Return do.
    static void place_from_palette() {
        key(SDLK_TAB);
        ASSERT_EQ(editor.mode, editor_mode_palette);
        key(SDLK_RETURN);
        ASSERT_EQ(editor.mode, editor_mode_level);
    }
    int shared_perm = 0;
    std::vector<Uint8> perm_before;
};

TEST_F(editor_level_not_loaded, the_title_names_only_the_file_that_is_missing) {
    std::string title = session_title();
    EXPECT_NE(title.find("missing LEVELS/TEMP099.OBS"), std::string::npos) << title;
    EXPECT_EQ(title.find("PERM"), std::string::npos) << title;
    // Both gone: both are named.
    session_switch_level(1);
    char perm_n[32];
    snprintf(perm_n, sizeof perm_n, "LEVELS/PERM%03d.OBS", shared_perm);
    ASSERT_EQ(unlink(perm_n), 0);
    testing::internal::CaptureStdout();
    session_switch_level(9);
    testing::internal::GetCapturedStdout();
    title = session_title();
    EXPECT_NE(title.find("missing LEVELS/TEMP099.OBS " + std::string(perm_n)), std::string::npos)
        << title;
}

TEST_F(editor_level_not_loaded, its_edits_are_unsaved_asked_about_kept_and_never_written) {
    place_from_palette();
    ASSERT_EQ(level.objects[0] + level.objects[1], 1);
    EXPECT_TRUE(session_unsaved());
    EXPECT_NE(session_title().find("unsaved edits"), std::string::npos) << session_title();

    // The save refuses, as before.
    testing::internal::CaptureStdout();
    key(SDLK_BACKQUOTE);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "LEVELS/LEVEL009.DAT did not load, nothing was written\n");

    // Another level from the list asks first; K keeps the edits.
    key(SDLK_l);
    ASSERT_EQ(editor.mode, editor_mode_levels);
    key(SDLK_LEFT);
    key(SDLK_RETURN);
    ASSERT_TRUE(level_list.asking);
    testing::internal::CaptureStdout();
    key(SDLK_k);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("unsaved edits of level 9 kept in "), std::string::npos) << output;
    EXPECT_NE(session.level_number, 9);
    std::string folder;
    ASSERT_EQ(recovery_folder(9, &folder), 0);
    EXPECT_TRUE(recovery_newer(9, folder));

    // Opened from the copy, the edits are back, and still never written over
    // the object files level 9 never read.
    options_struct options = {};
    options.level_number = 9;
    options.recover = true;
    session_end();
    level_free(&level);
    level = level_struct{};
    history_clear(&history);
    session_reset();
    testing::internal::CaptureStdout();
    session_open_level(&options);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(level.objects[0] + level.objects[1], 1);
    EXPECT_FALSE(session.level_loaded);
    testing::internal::CaptureStdout();
    session_save();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "LEVELS/LEVEL009.DAT did not load, nothing was written\n");
    EXPECT_EQ(file("LEVELS/PERM%03d.OBS", shared_perm), perm_before);
    EXPECT_FALSE(file_exists("LEVELS/TEMP099.OBS"));
}

TEST_F(editor_level_not_loaded, quitting_keeps_its_edits) {
    place_from_palette();
    testing::internal::CaptureStdout();
    session_end();
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("unsaved edits of level 9 kept in "), std::string::npos) << output;
}

TEST_F(editor_level_not_loaded, n_makes_a_new_level_from_its_header) {
    key(SDLK_l);
    ASSERT_EQ(editor.mode, editor_mode_levels);
    // The highlight stands on the open level.
    ASSERT_EQ(level_list.entries[static_cast<size_t>(level_list.highlight)].number, 9);
    testing::internal::CaptureStdout();
    key(SDLK_n);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find(" is new; the first save writes it\n"), std::string::npos) << output;
    EXPECT_EQ(editor.mode, editor_mode_level);
    EXPECT_TRUE(session.new_level);
    level_struct nine = {};
    level_load(&nine, 9);
    EXPECT_EQ(level.style, nine.style);
    EXPECT_EQ(level.width, nine.width);
    EXPECT_NE(level.temp, 99);
    EXPECT_NE(level.perm, shared_perm);
    level_free(&nine);
    // Its header gone too, N says why in a line and the list stays open.
    session_switch_level(9);
    ASSERT_EQ(unlink("LEVELS/LEVEL009.DAT"), 0);
    key(SDLK_l);
    ASSERT_EQ(editor.mode, editor_mode_levels);
    testing::internal::CaptureStdout();
    key(SDLK_n);
    output = testing::internal::GetCapturedStdout();
    EXPECT_NE(
        output.find("LEVELS/LEVEL009.DAT did not load, so a new level cannot take its header"),
        std::string::npos)
        << output;
    EXPECT_EQ(editor.mode, editor_mode_levels);
}

} // namespace

namespace {

// K keeps the edits only when the recovery copy is written; one that cannot
// be written (no recovery folder is known here) keeps the level open.
TEST_F(editor_level_list, k_stays_on_the_level_when_its_copy_cannot_be_written) {
    selection_set_single(&editor.selection, 1, 0);
    key(SDLK_RIGHT);
    ASSERT_TRUE(session_unsaved());
    const level_object_struct moved = level.object[1][0];
    key(SDLK_l);
    key(SDLK_RIGHT);
    key(SDLK_RETURN);
    ASSERT_TRUE(level_list.asking);
    const std::string folder = session.recovery_folder;
    session.recovery_folder.clear();
    key(SDLK_k);
    EXPECT_EQ(session.level_number, 0);
    EXPECT_EQ(editor.mode, editor_mode_levels);
    EXPECT_NE(level_list.message.find("the recovery copy could not be written"), std::string::npos)
        << level_list.message;
    EXPECT_TRUE(session_unsaved());
    EXPECT_EQ(level.object[1][0], moved);
    // With its folder back, K keeps the copy and goes.
    session.recovery_folder = folder;
    key(SDLK_RETURN);
    ASSERT_TRUE(level_list.asking);
    testing::internal::CaptureStdout();
    key(SDLK_k);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(session.level_number, 1);
    EXPECT_TRUE(recovery_newer(0, folder));
}

} // namespace
