// The object palette: opening it on the right type and kind, stepping and
// scrolling, picking by key and by click (a new kind for the selected
// object, or a new object placed with nothing selected), undo of both,
// switching the type, closing without a change, and what it draws.
#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "object_palette.h"

namespace {

// Colours of the definitions, apart from the test font's glyph colours (30 to 67).
const int perm_colour = 70;
const int temp_colour = 90;

// Where the palette puts things on the 640 x 480 screen: six columns of
// cells 106 x 66 from (2, 12), the title at (4, 2), the keys at (4, 412).
struct point {
    int x;
    int y;
};

point cell_corner(int k, int first_row = 0) {
    return {2 + (k % 6) * 106, 12 + (k / 6 - first_row) * 66};
}

point cell_centre(int k, int first_row = 0) {
    point c = cell_corner(k, first_row);
    return {c.x + 53, c.y + 33};
}

class object_palette_test : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        history_clear(&history);
        install_test_font();
        // Fourteen permanent definitions: rows of 6, 6 and 2.
        std::vector<test_definition> perm;
        for (int k = 0; k < 14; k++) {
            perm.push_back({static_cast<Uint16>(100 + k), 2, 1, {perm_colour + k}});
        }
        set_definitions(0, perm);
        set_definitions(1, {{200, 2, 1, {temp_colour}},
                            {201, 3, 5, {temp_colour + 1}},
                            {202, 1, 1, {temp_colour + 2}}});
        set_objects(0, {{100, 0, 0, -1}, {105, 40, 20, -1}});
        set_objects(1, {{201, 200, 100, -1}});
        level.width = 2000;
        level.height = 1000;
    }
    void TearDown() override {
        history_clear(&history);
        editor_test::TearDown();
    }

    static void press(SDLKey key, SDLMod mod = KMOD_NONE) {
        SDL_Event ev;
        ev.key = key_event(key, mod);
        editor_handle_event(&ev);
    }
    static void click(int button, point at) {
        SDL_Event ev;
        ev.button = button_event(button, at.x, at.y);
        editor_handle_event(&ev);
    }
    static void select(int type, int id) {
        selection_set_single(&editor.selection, type, id);
    }
    static const object_palette_struct &palette() {
        return object_palette;
    }
    static std::vector<level_object_struct> list(int type) {
        return std::vector<level_object_struct>(level.object[type],
                                                level.object[type] + level.objects[type]);
    }
    // The id under cell k, centred: "%u" of it in 8-pixel characters.
    std::string cell_id(int k, int first_row, int characters) const {
        point c = cell_corner(k, first_row);
        return read_text(c.x + (106 - 8 * characters) / 2, c.y + 57, characters);
    }
    // The text of a line from (x, y) to the screen's right edge, without
    // the paper after its last character.
    std::string line_at(int x, int y) const {
        std::string text = read_text(x, y, (640 - x) / 8);
        return text.substr(0, text.find_last_not_of('_') + 1);
    }
    // Whether the ring (entry 0, two pixels wide, around the box) is drawn
    // around cell k: tested on its left and bottom sides.
    bool ring_at(int k) const {
        point c = cell_corner(k);
        return pixel(c.x + 2, c.y + 30) == 0 && pixel(c.x + 3, c.y + 30) == 0 &&
               pixel(c.x + 50, c.y + 54) == 0 && pixel(c.x + 50, c.y + 55) == 0 &&
               pixel(c.x + 4, c.y + 30) == 255;
    }
    // Whether the highlight's dashes (entries 0 and 255 taking turns) are on
    // the outline of cell k.
    bool dashes_at(int k) const {
        point c = cell_corner(k);
        int dark = 0;
        for (int x = c.x; x < c.x + 106; x++) {
            dark += pixel(x, c.y) == 0;
        }
        return dark >= 48 && dark <= 56;
    }
};

static bool same_objects(const std::vector<level_object_struct> &a,
                         const std::vector<level_object_struct> &b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i].id != b[i].id || a[i].x != b[i].x || a[i].y != b[i].y) {
            return false;
        }
    }
    return true;
}

TEST_F(object_palette_test, opening_with_a_selection_shows_its_type_and_marks_its_kind) {
    select(1, 0);
    press(SDLK_TAB);
    ASSERT_EQ(editor.mode, editor_mode_palette);
    EXPECT_EQ(palette().type, 1);
    EXPECT_EQ(palette().current, 1);
    EXPECT_EQ(palette().highlight, 1);
    compose();
    EXPECT_EQ(line_at(4, 2), "style 0 temp objects 1 to 3 of 3");
    EXPECT_EQ(line_at(4, 412), "arrows  return or click picks  w s scrolls  tab closes");
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cell_id(k, 0, 3), std::to_string(200 + k));
        point c = cell_corner(k);
        // The box (96 x 48 from (5, 5)) on the level view's background, the
        // frame 0 centred in it.
        EXPECT_EQ(pixel(c.x + 5, c.y + 5), 0);
        EXPECT_EQ(pixel(c.x + 100, c.y + 52), 0);
        EXPECT_EQ(pixel(c.x + 53, c.y + 29), temp_colour + k);
        EXPECT_EQ(ring_at(k), k == 1);
        EXPECT_EQ(dashes_at(k), k == 1);
    }
    // Definition 1 is 3 x 5 cells: 24 x 10 pixels in the middle of its box.
    point c = cell_corner(1);
    EXPECT_EQ(pixel(c.x + 5 + 36, c.y + 5 + 19), temp_colour + 1);
    EXPECT_EQ(pixel(c.x + 5 + 35, c.y + 5 + 19), 0);
    EXPECT_EQ(pixel(c.x + 5 + 59, c.y + 5 + 28), temp_colour + 1);
    EXPECT_EQ(pixel(c.x + 5 + 60, c.y + 5 + 28), 0);
    EXPECT_EQ(pixel(c.x + 5 + 59, c.y + 5 + 29), 0);
    // The rest of the palette's area is the paper, up to the panels' line.
    point after = cell_corner(3);
    EXPECT_EQ(pixel(after.x + 53, after.y + 30), 255);
    EXPECT_EQ(pixel(0, 0), 255);
    EXPECT_EQ(pixel(639, 300), 255);
    EXPECT_EQ(pixel(639, 439), 255);
    // Nothing was edited.
    EXPECT_EQ(level.objects[1], 1);
    EXPECT_EQ(level.object[1][0].id, 201);
}

TEST_F(object_palette_test, with_nothing_or_an_unknown_kind_selected_the_first_is_highlighted) {
    // Nothing selected, the temporary list current: the permanent ones show.
    select(1, -1);
    press(SDLK_TAB);
    EXPECT_EQ(palette().type, 0);
    EXPECT_EQ(palette().current, -1);
    EXPECT_EQ(palette().highlight, 0);
    compose();
    EXPECT_EQ(line_at(4, 2), "style 0 perm objects 1 to 14 of 14");
    EXPECT_EQ(line_at(4, 412),
              "arrows  return or click picks  page up down type  w s scrolls  tab closes");
    for (int k = 0; k < 14; k++) {
        EXPECT_EQ(cell_id(k, 0, 3), std::to_string(100 + k)) << k;
        EXPECT_FALSE(ring_at(k)) << k;
    }
    EXPECT_TRUE(dashes_at(0));
    press(SDLK_ESCAPE);

    // An object whose id has no definition: its type, nothing marked.
    set_objects(0, {{999, 0, 0, -1}});
    select(0, 0);
    press(SDLK_TAB);
    EXPECT_EQ(palette().type, 0);
    EXPECT_EQ(palette().current, -1);
    EXPECT_EQ(palette().highlight, 0);
}

struct step_case {
    int from;
    SDLKey key;
    int to;
};

TEST_F(object_palette_test, the_arrows_step_the_highlight_in_the_style_order_and_by_rows) {
    // Fourteen definitions in rows 0-5, 6-11 and 12-13.
    const step_case cases[] = {
        {0, SDLK_LEFT, 13}, {13, SDLK_RIGHT, 0}, {5, SDLK_RIGHT, 6},  {6, SDLK_LEFT, 5},
        {2, SDLK_DOWN, 8},  {8, SDLK_DOWN, 13},  {12, SDLK_DOWN, 12}, {13, SDLK_DOWN, 13},
        {9, SDLK_UP, 3},    {3, SDLK_UP, 3},     {7, SDLK_KP6, 8},    {7, SDLK_KP4, 6},
        {7, SDLK_KP8, 1},   {1, SDLK_KP2, 7},    {11, SDLK_DOWN, 13}, {13, SDLK_UP, 7},
    };
    std::vector<level_object_struct> perm = list(0);
    for (const step_case &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        press(SDLK_TAB);
        object_palette.highlight = c.from;
        mode_redraw[editor_mode_palette] = false;
        press(c.key);
        EXPECT_EQ(palette().highlight, c.to);
        EXPECT_EQ(editor.mode, editor_mode_palette);
        EXPECT_TRUE(mode_redraw[editor_mode_palette]);
        press(SDLK_TAB);
        EXPECT_EQ(editor.mode, editor_mode_level);
    }
    EXPECT_TRUE(same_objects(list(0), perm));
    EXPECT_EQ(editor.selection.selected_id, -1);
}

TEST_F(object_palette_test, tab_right_right_return_gives_the_kind_end_end_gives) {
    const int kinds[] = {0, 5, 12, 13};
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        set_objects(0, {{100, 0, 0, -1}, {static_cast<Uint16>(100 + kind), 40, 20, -1}});
        select(0, 1);
        // Every frame's drawing resolves the style indices the id keys step.
        compose();
        press(SDLK_END);
        press(SDLK_END);
        level_object_struct by_end = level.object[0][1];

        set_objects(0, {{100, 0, 0, -1}, {static_cast<Uint16>(100 + kind), 40, 20, -1}});
        history_clear(&history);
        select(0, 1);
        press(SDLK_TAB);
        press(SDLK_RIGHT);
        press(SDLK_RIGHT);
        press(SDLK_RETURN);
        EXPECT_EQ(editor.mode, editor_mode_level);
        level_object_struct by_palette = level.object[0][1];
        EXPECT_EQ(by_palette.id, by_end.id);
        EXPECT_EQ(by_palette.style_id, by_end.style_id);
        EXPECT_EQ(by_palette.id, 100 + (kind + 2) % 14);
        EXPECT_EQ(by_palette.x, 40);
        EXPECT_EQ(by_palette.y, 20);
        EXPECT_EQ(editor.selection.selected_type, 0);
        EXPECT_EQ(editor.selection.selected_id, 1);
    }
}

TEST_F(object_palette_test, a_pick_with_a_selection_re_kinds_it_as_one_undoable_edit) {
    select(0, 1);
    editor.selection_draggable = true;
    press(SDLK_TAB);
    EXPECT_EQ(palette().highlight, 5);
    press(SDLK_DOWN);
    editor.redraw = false;
    press(SDLK_KP_ENTER);
    EXPECT_EQ(editor.mode, editor_mode_level);
    EXPECT_TRUE(editor.redraw);
    ASSERT_EQ(level.objects[0], 2);
    EXPECT_EQ(level.object[0][1].id, 111);
    EXPECT_EQ(level.object[0][1].style_id, 11);
    EXPECT_EQ(level.object[0][1].x, 40);
    EXPECT_EQ(level.object[0][1].y, 20);
    EXPECT_EQ(editor.selection.selected_type, 0);
    EXPECT_EQ(editor.selection.selected_id, 1);
    EXPECT_TRUE(editor.selection_draggable);
    // The panel shows the new kind.
    compose();
    EXPECT_EQ(read_text(148, 451, 8), "id   111");

    press(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(level.object[0][1].id, 105);
    EXPECT_EQ(editor.selection.selected_id, 1);
    press(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(level.object[0][1].id, 105) << "the pick was more than one edit";
    press(SDLK_y, KMOD_LCTRL);
    EXPECT_EQ(level.object[0][1].id, 111);
    // Alt+Return is never a pick.
    press(SDLK_TAB);
    press(SDLK_RIGHT);
    press(SDLK_RETURN, KMOD_LALT);
    EXPECT_EQ(editor.mode, editor_mode_palette);
    EXPECT_EQ(level.object[0][1].id, 111);
}

struct placement_case {
    const char *name;
    int level_x;
    int level_y;
    int type;
    int k;
    Sint16 x;
    Sint16 y;
};

TEST_F(object_palette_test, a_pick_with_nothing_selected_places_a_new_object_at_the_view_centre) {
    std::vector<test_definition> perm;
    for (int k = 0; k < 14; k++) {
        perm.push_back({static_cast<Uint16>(100 + k), 2, 1, {perm_colour + k}});
    }
    perm[3] = {103, 3, 5, {perm_colour + 3}};
    // Wider and taller than the view: 800 x 500 pixels.
    perm[4] = {104, 100, 250, {perm_colour + 4}};
    set_definitions(0, perm);
    // The box's top-left corner: the view's 640 x 440 centred on it, rounded
    // down to the 8 x 2 grid, 16 bits wrapping.
    const placement_case cases[] = {
        {"16 x 2 at the origin", 0, 0, 1, 0, 312, 218},
        {"24 x 10 with the view off the grid", 13, 7, 0, 3, 320, 222},
        {"larger than the view", 0, 0, 0, 4, -80, -30},
        {"larger than the view, off the grid", 4, 1, 0, 4, -80, -30},
        {"near the 16-bit end", 65530, 0, 1, 0, 304, 218},
    };
    for (const placement_case &c : cases) {
        SCOPED_TRACE(c.name);
        set_objects(0, {{100, 0, 0, -1}, {105, 40, 20, -1}});
        set_objects(1, {{201, 200, 100, -1}});
        history_clear(&history);
        select(0, -1);
        editor.selection_draggable = false;
        editor.level_x = c.level_x;
        editor.level_y = c.level_y;
        std::vector<level_object_struct> before[2] = {list(0), list(1)};

        press(SDLK_TAB);
        if (c.type == 1) {
            press(SDLK_PAGEDOWN);
        }
        object_palette.highlight = c.k;
        press(SDLK_RETURN);
        EXPECT_EQ(editor.mode, editor_mode_level);
        ASSERT_EQ(level.objects[c.type], static_cast<int>(before[c.type].size()) + 1);
        const level_object_struct &placed = level.object[c.type][level.objects[c.type] - 1];
        EXPECT_EQ(placed.id, style.object[c.type][c.k].id);
        EXPECT_EQ(placed.style_id, c.k);
        EXPECT_EQ(placed.x, c.x);
        EXPECT_EQ(placed.y, c.y);
        EXPECT_TRUE(same_objects(list(1 - c.type), before[1 - c.type]));
        EXPECT_EQ(editor.selection.selected_type, c.type);
        EXPECT_EQ(editor.selection.selected_id, level.objects[c.type] - 1);
        EXPECT_TRUE(editor.selection_draggable);
        std::vector<level_object_struct> after = list(c.type);

        // One edit: undone, nothing is selected again.
        press(SDLK_z, KMOD_LCTRL);
        EXPECT_TRUE(same_objects(list(c.type), before[c.type]));
        EXPECT_EQ(editor.selection.selected_id, -1);
        press(SDLK_z, KMOD_LCTRL);
        EXPECT_TRUE(same_objects(list(c.type), before[c.type]));
        press(SDLK_y, KMOD_LCTRL);
        EXPECT_TRUE(same_objects(list(c.type), after));
        EXPECT_EQ(editor.selection.selected_id, level.objects[c.type] - 1);
    }
}

TEST_F(object_palette_test, a_placed_object_is_drawn_in_front_and_can_be_dragged_at_once) {
    // A permanent object of another kind right where the new one lands.
    set_objects(0, {{101, 312, 218, -1}});
    press(SDLK_TAB);
    press(SDLK_RETURN);
    ASSERT_EQ(level.objects[0], 2);
    compose();
    EXPECT_EQ(pixel(312, 218), perm_colour);
    EXPECT_EQ(pixel(304, 218), 0);
    // Draggable at once: a motion with the left button held moves it.
    SDL_Event motion;
    motion.motion = motion_event(120, 130, SDL_BUTTON(1), 16, 4);
    editor_handle_event(&motion);
    EXPECT_EQ(level.object[0][1].x, 328);
    EXPECT_EQ(level.object[0][1].y, 222);
    EXPECT_EQ(level.object[0][0].x, 312);
}

TEST_F(object_palette_test, an_empty_list_gets_its_first_object) {
    select(1, 0);
    press(SDLK_DELETE);
    ASSERT_EQ(level.objects[1], 0);
    ASSERT_EQ(editor.selection.selected_id, -1);
    press(SDLK_TAB);
    EXPECT_EQ(palette().type, 0);
    press(SDLK_PAGEDOWN);
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    press(SDLK_RETURN);
    ASSERT_EQ(level.objects[1], 1);
    EXPECT_EQ(level.object[1][0].id, 202);
    EXPECT_EQ(level.object[1][0].x, 312);
    EXPECT_EQ(level.object[1][0].y, 218);
    EXPECT_EQ(editor.selection.selected_type, 1);
    EXPECT_EQ(editor.selection.selected_id, 0);

    // Both lists empty.
    set_objects(0, {});
    set_objects(1, {});
    select(0, -1);
    press(SDLK_TAB);
    press(SDLK_RETURN);
    ASSERT_EQ(level.objects[0], 1);
    EXPECT_EQ(level.object[0][0].id, 100);
    EXPECT_EQ(level.objects[1], 0);
    press(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(level.objects[0], 0);
    EXPECT_EQ(editor.selection.selected_id, -1);
}

TEST_F(object_palette_test, a_type_without_definitions_shows_none_and_picks_nothing) {
    set_definitions(1, {});
    press(SDLK_TAB);
    press(SDLK_PAGEUP);
    ASSERT_EQ(palette().type, 1);
    compose();
    EXPECT_EQ(line_at(4, 2), "style 0 temp objects none");
    for (SDLKey key : {SDLK_RIGHT, SDLK_LEFT, SDLK_DOWN, SDLK_UP, SDLK_RETURN}) {
        press(key);
        compose();
    }
    click(SDL_BUTTON_LEFT, cell_centre(0));
    EXPECT_EQ(editor.mode, editor_mode_palette);
    EXPECT_EQ(level.objects[1], 1);
    EXPECT_EQ(level.objects[0], 2);
    EXPECT_EQ(pixel(cell_centre(0).x, cell_centre(0).y), 255);
}

TEST_F(object_palette_test, page_up_and_page_down_switch_the_type_only_with_nothing_selected) {
    press(SDLK_TAB);
    object_palette.highlight = 5;
    const std::pair<SDLKey, int> switches[] = {
        {SDLK_PAGEDOWN, 1}, {SDLK_PAGEUP, 0}, {SDLK_KP3, 1}, {SDLK_KP9, 0}, {SDLK_PAGEUP, 1}};
    for (const auto &s : switches) {
        press(s.first);
        EXPECT_EQ(palette().type, s.second) << s.first;
        EXPECT_EQ(palette().highlight, 0) << s.first;
    }
    compose();
    EXPECT_EQ(line_at(4, 2), "style 0 temp objects 1 to 3 of 3");
    EXPECT_EQ(editor.selection.selected_id, -1) << "the level view's Page Up selected something";
    press(SDLK_ESCAPE);

    // With a selection its type stays, and so does the selection.
    select(1, 0);
    press(SDLK_TAB);
    press(SDLK_PAGEDOWN);
    press(SDLK_PAGEUP);
    EXPECT_EQ(palette().type, 1);
    EXPECT_EQ(palette().highlight, 1);
    EXPECT_EQ(editor.selection.selected_type, 1);
    EXPECT_EQ(editor.selection.selected_id, 0);
}

TEST_F(object_palette_test, the_palette_scrolls_by_rows_with_w_s_and_the_wheel) {
    // A hundred definitions: 17 rows, 6 of them in view, so rows 0 to 11 can
    // be the first.
    std::vector<test_definition> many;
    for (int k = 0; k < 100; k++) {
        many.push_back({static_cast<Uint16>(1000 + k), 1, 1, {perm_colour + k % 100}});
    }
    set_definitions(0, many);
    press(SDLK_TAB);
    compose();
    EXPECT_EQ(line_at(4, 2), "style 0 perm objects 1 to 36 of 100");
    press(SDLK_s);
    EXPECT_EQ(palette().first_row, 1);
    compose();
    EXPECT_EQ(line_at(4, 2), "style 0 perm objects 7 to 42 of 100");
    EXPECT_EQ(cell_id(6, 1, 4), "1006");
    EXPECT_EQ(cell_id(41, 1, 4), "1041");
    EXPECT_EQ(palette().highlight, 0) << "scrolling moved the highlight";
    EXPECT_FALSE(dashes_at(0)) << "the highlight shows while scrolled out of view";
    press(SDLK_w);
    press(SDLK_w);
    EXPECT_EQ(palette().first_row, 0);
    for (int i = 0; i < 20; i++) {
        click(SDL_BUTTON_WHEELDOWN, cell_centre(0));
    }
    EXPECT_EQ(palette().first_row, 11);
    compose();
    EXPECT_EQ(line_at(4, 2), "style 0 perm objects 67 to 100 of 100");
    EXPECT_EQ(cell_id(99, 11, 4), "1099");
    click(SDL_BUTTON_WHEELUP, cell_centre(0));
    EXPECT_EQ(palette().first_row, 10);
    // Ctrl+S is not a scroll.
    press(SDLK_s, KMOD_LCTRL);
    EXPECT_EQ(palette().first_row, 10);
    EXPECT_EQ(editor.mode, editor_mode_palette);

    // The view follows the highlight.
    press(SDLK_RIGHT);
    EXPECT_EQ(palette().highlight, 1);
    EXPECT_EQ(palette().first_row, 0);
    press(SDLK_LEFT);
    press(SDLK_LEFT);
    EXPECT_EQ(palette().highlight, 99);
    EXPECT_EQ(palette().first_row, 11);
    for (int i = 0; i < 4; i++) {
        press(SDLK_UP);
    }
    EXPECT_EQ(palette().highlight, 75);
    EXPECT_EQ(palette().first_row, 11);
    press(SDLK_UP);
    EXPECT_EQ(palette().first_row, 11);
    press(SDLK_UP);
    EXPECT_EQ(palette().highlight, 63);
    EXPECT_EQ(palette().first_row, 10);
    compose();
    EXPECT_TRUE(dashes_at(63 - 60));

    // Opened on a kind far down, the view starts where it shows.
    press(SDLK_ESCAPE);
    set_objects(0, {{1090, 0, 0, -1}});
    select(0, 0);
    press(SDLK_TAB);
    EXPECT_EQ(palette().highlight, 90);
    EXPECT_EQ(palette().first_row, 10);
}

TEST_F(object_palette_test, a_click_picks_the_definition_under_the_pointer) {
    press(SDLK_TAB);
    compose();
    // Clicks that pick nothing: the title, the margin, past the last
    // definition, the line of keys, a panel, and the right button.
    const point misses[] = {{100, 5},        {1, 100},   {639, 100}, cell_centre(14),
                            cell_centre(35), {300, 415}, {20, 460},  {150, 445}};
    for (const point &p : misses) {
        click(SDL_BUTTON_LEFT, p);
        EXPECT_EQ(editor.mode, editor_mode_palette) << p.x << ", " << p.y;
    }
    click(SDL_BUTTON_RIGHT, cell_centre(3));
    click(SDL_BUTTON_MIDDLE, cell_centre(3));
    EXPECT_EQ(editor.mode, editor_mode_palette);
    EXPECT_EQ(level.objects[0], 2);

    // Any pixel of a cell picks it: here the corner of cell 8.
    point corner = cell_corner(8);
    click(SDL_BUTTON_LEFT, {corner.x + 105, corner.y + 65});
    EXPECT_EQ(editor.mode, editor_mode_level);
    ASSERT_EQ(level.objects[0], 3);
    EXPECT_EQ(level.object[0][2].id, 108);

    // With a selection: its kind.
    select(1, 0);
    press(SDLK_TAB);
    compose();
    click(SDL_BUTTON_LEFT, cell_centre(2));
    EXPECT_EQ(level.object[1][0].id, 202);
    EXPECT_EQ(level.objects[1], 1);
}

TEST_F(object_palette_test, a_click_goes_by_the_rows_the_screen_shows) {
    std::vector<test_definition> many;
    for (int k = 0; k < 100; k++) {
        many.push_back({static_cast<Uint16>(1000 + k), 1, 1, {perm_colour + k % 100}});
    }
    set_definitions(0, many);
    select(0, 0);
    press(SDLK_TAB);
    press(SDLK_s);
    compose();
    // Scrolled again in the same frame, before the screen showed it.
    press(SDLK_s);
    click(SDL_BUTTON_LEFT, cell_centre(0, 0));
    EXPECT_EQ(level.object[0][0].id, 1006);
}

TEST_F(object_palette_test, escape_and_tab_close_the_palette_and_escape_quits_only_outside_it) {
    select(0, 1);
    std::vector<level_object_struct> perm = list(0);
    for (SDLKey key : {SDLK_ESCAPE, SDLK_TAB}) {
        press(SDLK_TAB);
        press(SDLK_RIGHT);
        editor.redraw = false;
        press(key);
        EXPECT_EQ(editor.mode, editor_mode_level) << key;
        EXPECT_TRUE(editor.redraw) << key;
        EXPECT_FALSE(editor.quit) << key;
        EXPECT_TRUE(same_objects(list(0), perm)) << key;
        EXPECT_EQ(editor.selection.selected_id, 1);
    }
    press(SDLK_ESCAPE);
    EXPECT_TRUE(editor.quit);

    // The window's close button quits from the palette too.
    editor.quit = false;
    press(SDLK_TAB);
    SDL_Event quit;
    quit.type = SDL_QUIT;
    editor_handle_event(&quit);
    EXPECT_TRUE(editor.quit);
}

TEST_F(object_palette_test, the_palette_covers_the_level_view_until_it_closes) {
    set_objects(0, {{100, 0, 100, -1}, {105, 40, 20, -1}});
    compose();
    ASSERT_EQ(pixel(0, 100), perm_colour);
    press(SDLK_TAB);
    compose();
    EXPECT_EQ(pixel(0, 100), 255);
    EXPECT_EQ(pixel(300, 425), 255);
    // Drawn again only when something asks for it.
    static_cast<Uint8 *>(display_surface->pixels)[425 * display_surface->pitch + 300] = 7;
    compose();
    EXPECT_EQ(pixel(300, 425), 7);
    press(SDLK_x);
    compose();
    EXPECT_EQ(pixel(300, 425), 255);
    // The panels stay where they are.
    EXPECT_EQ(read_text(8, 441, 14), "   where are  ");
    press(SDLK_TAB);
    compose();
    EXPECT_EQ(pixel(0, 100), perm_colour);
    EXPECT_EQ(pixel(300, 425), 0);
}

TEST_F(object_palette_test, the_level_view_does_not_scroll_under_the_palette) {
    keys[SDLK_d] = 1;
    editor.mouse_x = 300;
    editor.mouse_y = 200;
    press(SDLK_TAB);
    editor_frame();
    EXPECT_EQ(editor.level_x, 0);
    press(SDLK_TAB);
    editor_frame();
    EXPECT_EQ(editor.level_x, 2);
}

TEST_F(object_palette_test, each_cell_shows_frame_0_and_large_definitions_reduced_to_its_box) {
    // 24 x 4 cells (192 x 8 pixels), each cell column its own block; 2 x 100
    // cells (16 x 200 pixels); two frames of which only the first shows.
    std::vector<Uint16> columns;
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 24; c++) {
            columns.push_back(static_cast<Uint16>(100 + c));
        }
    }
    set_definitions(1,
                    {{300, 24, 4, {0}, {columns}}, {301, 2, 100, {140}}, {302, 2, 1, {141, 142}}});
    press(SDLK_TAB);
    press(SDLK_PAGEDOWN);
    compose();
    // Halved: 96 x 4 in the middle of the box's height; box pixel column i
    // shows picture column 2i + 1, of cell (2i + 1) / 8.
    point c = cell_corner(0);
    int box_x = c.x + 5;
    int box_y = c.y + 5;
    for (int i = 0; i < 96; i++) {
        for (int j = 0; j < 4; j++) {
            ASSERT_EQ(pixel(box_x + i, box_y + 22 + j), 100 + (2 * i + 1) / 8) << i << ", " << j;
        }
        EXPECT_EQ(pixel(box_x + i, box_y + 21), 0);
        EXPECT_EQ(pixel(box_x + i, box_y + 26), 0);
    }
    EXPECT_EQ(pixel(box_x - 1, box_y + 23), 255);
    EXPECT_EQ(pixel(box_x + 96, box_y + 23), 255);
    EXPECT_EQ(cell_id(0, 0, 3), "300");
    // 16 x 200 reduced to 3 x 48 (16 * 48 / 200, rounded down), centred.
    c = cell_corner(1);
    int drawn = 0;
    int left = 1000;
    int right = -1;
    for (int y = c.y + 5; y < c.y + 53; y++) {
        for (int x = c.x + 5; x < c.x + 101; x++) {
            if (pixel(x, y) == 140) {
                drawn++;
                left = std::min(left, x);
                right = std::max(right, x);
            } else {
                EXPECT_EQ(pixel(x, y), 0) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(drawn, 3 * 48);
    EXPECT_EQ(left, c.x + 5 + 46);
    EXPECT_EQ(right, c.x + 5 + 48);
    EXPECT_EQ(pixel(c.x + 53, c.y + 4), 255);
    EXPECT_EQ(pixel(c.x + 53, c.y + 53), 255);
    // Frame 0 only.
    c = cell_corner(2);
    EXPECT_EQ(pixel(c.x + 5 + 40, c.y + 5 + 23), 141);
    EXPECT_EQ(pixel(c.x + 5 + 55, c.y + 5 + 24), 141);
}

} // namespace
