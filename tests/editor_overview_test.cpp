// The overview: where the map lies, what it shows of the level, its outline
// of the view, its keys and clicks; and F, which centres the selection.
#include <algorithm>

#include "editor_fixture.h"
#include "overview.h"
#include "render.h"

namespace {

TEST(overview, the_map_keeps_the_levels_proportions_inside_the_margin) {
    struct place_case {
        int level_w;
        int level_h;
        int space_w;
        int space_h;
        SDL_Rect area;
    };
    // Inside the margin of 8 and the frame of 1 a 640 x 440 space leaves 622 x 422.
    const place_case cases[] = {
        {2000, 400, 640, 440, {9, 158, 622, 124}},
        {32000, 16000, 640, 440, {9, 64, 622, 311}},
        {400, 4000, 640, 440, {299, 9, 42, 422}},
        {622, 422, 640, 440, {9, 9, 622, 422}},
        {1244, 844, 640, 440, {9, 9, 622, 422}},
        // Never larger than the level.
        {300, 200, 640, 440, {170, 120, 300, 200}},
        {0, 0, 640, 440, {319, 219, 1, 1}},
        // A level far wider than tall keeps one row.
        {65535, 1, 640, 440, {9, 219, 622, 1}},
        {1200, 800, 618, 418, {9, 9, 600, 400}},
    };
    for (const place_case &c : cases) {
        overview_struct map;
        overview_place(&map, c.level_w, c.level_h, c.space_w, c.space_h);
        EXPECT_EQ(map.area.x, c.area.x) << c.level_w << "x" << c.level_h;
        EXPECT_EQ(map.area.y, c.area.y) << c.level_w << "x" << c.level_h;
        EXPECT_EQ(map.area.w, c.area.w) << c.level_w << "x" << c.level_h;
        EXPECT_EQ(map.area.h, c.area.h) << c.level_w << "x" << c.level_h;
        EXPECT_EQ(map.level_width, std::max(c.level_w, 1));
        EXPECT_EQ(map.level_height, std::max(c.level_h, 1));
    }
}

TEST(overview, each_map_position_stands_for_the_middle_of_its_stretch) {
    overview_struct map;
    overview_place(&map, 2000, 400, 640, 440);
    EXPECT_EQ(overview_level_x(&map, 0), 1);
    EXPECT_EQ(overview_level_x(&map, 621), 1998);
    EXPECT_EQ(overview_level_y(&map, 0), 1);
    // (2 x 123 + 1) x 400 / (2 x 124), rounded down.
    EXPECT_EQ(overview_level_y(&map, 123), 398);
    for (int c = 1; c < map.area.w; c++) {
        EXPECT_GT(overview_level_x(&map, c), overview_level_x(&map, c - 1));
    }
    // One to one, a position is its level coordinate.
    overview_place(&map, 300, 200, 640, 440);
    for (int c = 0; c < 300; c++) {
        ASSERT_EQ(overview_level_x(&map, c), c);
    }
    int x = -1;
    int y = -1;
    EXPECT_FALSE(overview_level_point(&map, 169, 150, &x, &y));
    EXPECT_FALSE(overview_level_point(&map, 470, 150, &x, &y));
    EXPECT_FALSE(overview_level_point(&map, 200, 119, &x, &y));
    EXPECT_FALSE(overview_level_point(&map, 200, 320, &x, &y));
    EXPECT_EQ(x, -1);
    EXPECT_TRUE(overview_level_point(&map, 170, 120, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(overview_level_point(&map, 469, 319, &x, &y));
    EXPECT_EQ(x, 299);
    EXPECT_EQ(y, 199);
}

class editor_overview : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        // Perm 100: 2 x 3 cells, two frames, the second with an empty cell;
        // perm 6000: 1 x 1; temp 200: 4 x 4; perm 101: 1 x 1 of cells naming
        // no block.
        set_definitions(0, {{100, 2, 3, {1, 2}, {{}, {style_empty_cell, 7, 7, 7, 7, 7}}},
                            {6000, 1, 1, {4}},
                            {101, 1, 1, {5}, {{999}}}});
        set_definitions(1, {{200, 4, 4, {3}}});
        style.blocks[0] = 256;
        // Blocks of several colours, so that a pixel sampled from the wrong
        // place of a block shows.
        for (int c = 0; c < 256; c++) {
            for (int p = 0; p < 16; p++) {
                patterned[c][p] = static_cast<Uint8>(c == 0 ? 0 : (c + p) % 250 + 1);
            }
        }
        style.block[0] = patterned;
        style.block[1] = patterned;
    }
    static void press(SDLKey key, SDLMod mod = KMOD_NONE) {
        SDL_KeyboardEvent ev = key_event(key, mod);
        editor_key_down(&ev);
    }
    static void handle(const SDL_Event &ev) {
        editor_handle_event(&ev);
    }
    static SDL_Event click(int button, int x, int y) {
        SDL_Event ev = {};
        ev.button = button_event(button, x, y);
        return ev;
    }
    static SDL_Event key(SDLKey sym) {
        SDL_Event ev = {};
        ev.key = key_event(sym);
        return ev;
    }
    // The level view of the whole level at full size, by the editor's drawing.
    std::vector<Uint8> full_level_view() {
        render_picture_struct picture;
        EXPECT_EQ(render_picture_create(&picture, level.width, level.height), 0);
        render_level_view(&picture);
        std::vector<Uint8> pixels(picture.pixels,
                                  picture.pixels + static_cast<size_t>(level.width) * level.height);
        render_picture_free(&picture);
        return pixels;
    }
    // Objects of every kind, overlapping, some cut by the level's edges, on
    // even coordinates.
    void set_mixed_level(int width, int height) {
        level.width = static_cast<Uint16>(width);
        level.height = static_cast<Uint16>(height);
        set_objects(0, {{100, 40, 20, -1},
                        {6000, 44, 22, -1},
                        {100, 200, 100, -1},
                        {101, 60, 60, -1},
                        {77, 300, 300, -1},
                        {100, static_cast<Sint16>(width - 8), 400, -1},
                        {100, -8, 10, -1},
                        {6000, 500, static_cast<Sint16>(height - 2), -1}});
        set_objects(1, {{200, 36, 16, -1}, {200, 210, 102, -1}, {200, 640, 600, -1}});
    }
    style_block patterned[256];
};

TEST_F(editor_overview, one_to_one_the_map_is_the_level_view) {
    set_mixed_level(300, 200);
    std::vector<Uint8> expected = full_level_view();
    overview_struct map;
    overview_place(&map, level.width, level.height, 640, 440);
    ASSERT_EQ(map.area.w, 300);
    overview_build(&map);
    ASSERT_EQ(map.pixels.size(), expected.size());
    EXPECT_TRUE(map.pixels == expected);
    EXPECT_GT(std::count_if(map.pixels.begin(), map.pixels.end(), [](Uint8 v) { return v != 0; }),
              500);
}

TEST_F(editor_overview, reduced_by_two_each_map_pixel_is_the_middle_of_its_square) {
    set_mixed_level(1200, 800);
    std::vector<Uint8> full = full_level_view();
    overview_struct map;
    overview_place(&map, level.width, level.height, 618, 418);
    ASSERT_EQ(map.area.w, 600);
    ASSERT_EQ(map.area.h, 400);
    overview_build(&map);
    long long wrong = 0;
    long long drawn = 0;
    for (int r = 0; r < 400; r++) {
        for (int c = 0; c < 600; c++) {
            Uint8 expected = full[static_cast<size_t>(2 * r + 1) * 1200 + 2 * c + 1];
            wrong += map.pixels[static_cast<size_t>(r) * 600 + c] != expected;
            drawn += expected != 0;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(drawn, 200);
}

TEST_F(editor_overview, an_object_smaller_than_a_map_pixel_still_shows) {
    level.width = 32000;
    level.height = 16000;
    // One cell, 8 x 2 pixels, in a map of about 51 level pixels per map pixel.
    set_objects(0, {{6000, 10000, 5003, -1}});
    set_objects(1, {});
    overview_struct map;
    overview_place(&map, level.width, level.height, 640, 440);
    overview_build(&map);
    ASSERT_EQ(map.area.w, 622);
    ASSERT_EQ(map.area.h, 311);
    int column = 10000 * 622 / 32000;
    int row = 5003 * 311 / 16000;
    for (int r = 0; r < map.area.h; r++) {
        for (int c = 0; c < map.area.w; c++) {
            Uint8 v = map.pixels[static_cast<size_t>(r) * 622 + c];
            if (c == column && r == row) {
                // The middle of the stretch, (10006, 5016), is nearest the
                // box's pixel (6, 1).
                EXPECT_EQ(v, patterned[4][8 + 6]);
            } else {
                ASSERT_EQ(v, 0) << c << "," << r;
            }
        }
    }
}

TEST_F(editor_overview, objects_beyond_the_level_are_cut_at_the_maps_edges) {
    level.width = 100;
    level.height = 60;
    // Wholly left, above, right and below the level, and across every edge.
    set_objects(1, {{200, -40, 10, -1},
                    {200, 10, -40, -1},
                    {200, 100, 10, -1},
                    {200, 10, 60, -1},
                    {200, -16, -4, -1},
                    {200, 84, 54, -1},
                    {200, -32768, -32768, -1},
                    {200, 32767, 32767, -1}});
    overview_struct map;
    overview_place(&map, level.width, level.height, 640, 440);
    overview_build(&map);
    ASSERT_EQ(map.area.w, 100);
    std::vector<Uint8> expected = full_level_view();
    EXPECT_TRUE(map.pixels == expected);
    EXPECT_EQ(map.pixels[0], patterned[3][0]);
    EXPECT_EQ(map.pixels[59 * 100 + 99], patterned[3][15]);
}

TEST_F(editor_overview, the_map_is_framed_and_outlines_the_view) {
    set_mixed_level(1200, 800);
    overview_struct map;
    overview_place(&map, level.width, level.height, 618, 418);
    overview_build(&map);
    overview_draw_map(display_surface, &map, 100, 50, 640, 480);
    // The frame around (9, 9, 600, 400).
    for (int x = 8; x <= 609; x++) {
        ASSERT_EQ(pixel(x, 8), 255) << x;
        ASSERT_EQ(pixel(x, 409), 255) << x;
    }
    for (int y = 8; y <= 409; y++) {
        ASSERT_EQ(pixel(8, y), 255) << y;
        ASSERT_EQ(pixel(609, y), 255) << y;
    }
    // The view from (100, 50), 640 x 480 level pixels: map columns 50 to 369,
    // rows 25 to 264, white outside, black inside it; the map's pixels elsewhere.
    const int left = 9 + 50;
    const int top = 9 + 25;
    const int right = 9 + 369;
    const int bottom = 9 + 264;
    for (int y = 9; y < 409; y++) {
        for (int x = 9; x < 609; x++) {
            bool edge = (x >= left && x <= right && (y == top || y == bottom)) ||
                        (y >= top && y <= bottom && (x == left || x == right));
            bool inner = (x >= left + 1 && x <= right - 1 && (y == top + 1 || y == bottom - 1)) ||
                         (y >= top + 1 && y <= bottom - 1 && (x == left + 1 || x == right - 1));
            Uint8 expected = edge    ? 255
                             : inner ? 0
                                     : map.pixels[static_cast<size_t>(y - 9) * 600 + x - 9];
            ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(editor_overview, the_outline_is_cut_at_the_maps_edges) {
    set_mixed_level(1200, 800);
    overview_struct map;
    overview_place(&map, level.width, level.height, 618, 418);
    overview_build(&map);
    // The view at the level's last column and row: one map pixel of it is left.
    overview_draw_map(display_surface, &map, 1199, 799, 640, 480);
    EXPECT_EQ(pixel(9 + 599, 9 + 399), 255);
    EXPECT_EQ(pixel(9 + 598, 9 + 399), map.pixels[399 * 600 + 598]);
    EXPECT_EQ(pixel(9 + 599, 9 + 398), map.pixels[398 * 600 + 599]);
    // Wholly off the map: no outline at all.
    memset(display_surface->pixels, 90, static_cast<size_t>(display_surface->pitch) * 480);
    overview_draw_map(display_surface, &map, 5000, 5000, 640, 480);
    long long changed_inside = 0;
    for (int y = 9; y < 409; y++) {
        for (int x = 9; x < 609; x++) {
            changed_inside += pixel(x, y) != map.pixels[static_cast<size_t>(y - 9) * 600 + x - 9];
        }
    }
    EXPECT_EQ(changed_inside, 0);
    EXPECT_EQ(pixel(7, 7), 90);
    EXPECT_EQ(pixel(610, 410), 90);
}

TEST_F(editor_overview, m_opens_the_map_over_the_level_view_and_m_or_escape_close_it) {
    set_mixed_level(2000, 400);
    install_test_font();
    selection_set_single(&editor.selection, editor.selection.selected_type, 0);
    editor.level_x = 300;
    editor.level_y = 20;
    compose();
    press(SDLK_m);
    ASSERT_EQ(editor.mode, editor_mode_overview);
    EXPECT_EQ(overview.area.x, 9);
    EXPECT_EQ(overview.area.y, 158);
    EXPECT_EQ(overview.area.w, 622);
    EXPECT_EQ(overview.area.h, 124);
    compose();
    // The frame, the map, the panels below it and the level view around it.
    EXPECT_EQ(pixel(8, 157), 255);
    EXPECT_EQ(pixel(9 + 100, 158 + 100), overview.pixels[100 * 622 + 100]);
    EXPECT_EQ(read_text(8, 441, 14), "   where are  ");
    EXPECT_EQ(pixel(0, 0), 0);

    // Keys of the level view do nothing here; Escape closes the map, not the editor.
    Sint16 x = level.object[0][0].x;
    handle(key(SDLK_RIGHT));
    handle(key(SDLK_DELETE));
    EXPECT_EQ(level.object[0][0].x, x);
    EXPECT_EQ(level.objects[0], 8);
    handle(key(SDLK_ESCAPE));
    EXPECT_FALSE(editor.quit);
    EXPECT_EQ(editor.mode, editor_mode_level);
    EXPECT_TRUE(editor.redraw);
    EXPECT_EQ(editor.level_x, 300);
    EXPECT_EQ(editor.level_y, 20);
    compose();
    // The level view again, as before the map (without the moving dashes).
    selection_set_single(&editor.selection, editor.selection.selected_type, -1);
    editor.redraw = true;
    compose();
    std::vector<Uint8> before(static_cast<Uint8 *>(display_surface->pixels),
                              static_cast<Uint8 *>(display_surface->pixels) + 640 * 480);
    press(SDLK_m);
    compose();
    handle(key(SDLK_m));
    EXPECT_EQ(editor.mode, editor_mode_level);
    compose();
    EXPECT_TRUE(
        std::equal(before.begin(), before.end(), static_cast<Uint8 *>(display_surface->pixels)));
    // Escape in the level view still quits.
    handle(key(SDLK_ESCAPE));
    EXPECT_TRUE(editor.quit);
}

TEST_F(editor_overview, a_click_on_the_map_centres_the_view_there_and_closes_it) {
    set_mixed_level(2000, 1600);
    compose();
    selection_set_single(&editor.selection, editor.selection.selected_type, 2);
    editor.selection_draggable = true;
    press(SDLK_m);
    ASSERT_EQ(editor.mode, editor_mode_overview);
    const SDL_Rect area = overview.area;
    struct click_case {
        int column;
        int row;
    };
    // The middle, a corner (clamped at 0), the far corner, and a point near it.
    const click_case cases[] = {
        {area.w / 2, area.h / 2}, {0, 0}, {area.w - 1, area.h - 1}, {area.w - 40, 3}};
    for (const click_case &c : cases) {
        if (editor.mode != editor_mode_overview) {
            press(SDLK_m);
        }
        editor.mouse_snap_x = 5;
        handle(click(SDL_BUTTON_LEFT, area.x + c.column, area.y + c.row));
        EXPECT_EQ(editor.mode, editor_mode_level);
        int point_x = overview_level_x(&overview, c.column);
        int point_y = overview_level_y(&overview, c.row);
        EXPECT_EQ(editor.level_x, std::max(point_x - 320, 0)) << c.column << "," << c.row;
        EXPECT_EQ(editor.level_y, std::max(point_y - 240, 0)) << c.column << "," << c.row;
        EXPECT_EQ(editor.selection.selected_id, 2);
        EXPECT_FALSE(editor.selection_draggable);
        EXPECT_EQ(editor.mouse_snap_x, 0);
        EXPECT_TRUE(editor.redraw);
    }
    // The right button too; the middle one, the frame, the margin and the
    // panels do nothing.
    press(SDLK_m);
    handle(click(SDL_BUTTON_RIGHT, area.x + 10, area.y + 10));
    EXPECT_EQ(editor.mode, editor_mode_level);
    press(SDLK_m);
    editor.level_x = 77;
    for (const SDL_Event &ev :
         {click(SDL_BUTTON_MIDDLE, area.x + 10, area.y + 10), click(4, area.x + 10, area.y + 10),
          click(SDL_BUTTON_LEFT, area.x - 1, area.y + 10),
          click(SDL_BUTTON_LEFT, area.x + area.w, area.y), click(SDL_BUTTON_LEFT, 3, 3),
          click(SDL_BUTTON_LEFT, 10, 470)}) {
        handle(ev);
        EXPECT_EQ(editor.mode, editor_mode_overview);
        EXPECT_EQ(editor.level_x, 77);
    }
    // Motion over the map is recorded, and moves no object.
    SDL_Event moved = {};
    moved.motion = motion_event(200, 300, SDL_BUTTON(1), 50, 50);
    editor.selection_draggable = true;
    Sint16 x = level.object[0][2].x;
    handle(moved);
    EXPECT_EQ(editor.mouse_x, 200);
    EXPECT_EQ(editor.mouse_y, 300);
    EXPECT_EQ(editor.mouse_state, SDL_BUTTON(1));
    EXPECT_EQ(level.object[0][2].x, x);
}

TEST_F(editor_overview, the_view_does_not_scroll_while_the_map_is_open) {
    set_mixed_level(2000, 1600);
    editor.level_x = 500;
    editor.level_y = 500;
    press(SDLK_m);
    keys[SDLK_d] = 1;
    editor_frame();
    EXPECT_EQ(editor.level_x, 500);
    keys[SDLK_d] = 0;
}

struct centre_case {
    const char *name;
    Sint16 x;
    Sint16 y;
    int level_x;
    int level_y;
};

TEST_F(editor_overview, f_centres_the_selection_clamped_as_scrolling) {
    level.width = 2000;
    level.height = 1000;
    // The box of 100 is 16 x 6: its middle is 8 across and 3 down from its corner.
    const centre_case cases[] = {
        {"in the middle", 1000, 500, 1000 + 8 - 320, 500 + 3 - 240},
        {"near the origin", 100, 60, 0, 0},
        {"at negative coordinates", -500, -300, 0, 0},
        {"beyond the level", 3000, 2000, 1999, 999},
        {"just inside", 2311, 1236, 1999, 999},
        {"one before the clamp", 2310, 1235, 1998, 998},
    };
    for (const centre_case &c : cases) {
        set_objects(0, {{100, c.x, c.y, -1}});
        selection_set_single(&editor.selection, 0, 0);
        editor.level_x = 7;
        editor.level_y = 7;
        editor.redraw = false;
        press(SDLK_f);
        EXPECT_EQ(editor.level_x, c.level_x) << c.name;
        EXPECT_EQ(editor.level_y, c.level_y) << c.name;
        EXPECT_TRUE(editor.redraw) << c.name;
    }
    // An object without a definition counts as one cell, as its frame does.
    set_objects(0, {{77, 1000, 500, -1}});
    press(SDLK_f);
    EXPECT_EQ(editor.level_x, 1000 + 4 - 320);
    EXPECT_EQ(editor.level_y, 500 + 1 - 240);
    // A level of width 0 clamps as scrolling does, to -1.
    level.width = 0;
    press(SDLK_f);
    EXPECT_EQ(editor.level_x, -1);
}

TEST_F(editor_overview, f_without_a_selection_says_so_and_keeps_the_view) {
    level.width = 2000;
    level.height = 1000;
    editor.level_x = 40;
    editor.level_y = 30;
    capture_stdout();
    press(SDLK_f);
    std::string out = captured_stdout();
    EXPECT_EQ(out.substr(0, 16), "src/quorvedit.cp");
    EXPECT_NE(out.find(" nothing selected, cannot centre it\n"), std::string::npos) << out;
    EXPECT_EQ(editor.level_x, 40);
    EXPECT_EQ(editor.level_y, 30);
}

TEST_F(editor_overview, a_shown_map_of_a_big_level_holds_every_object) {
    level.width = 32000;
    level.height = 16000;
    std::vector<level_object_struct> objects;
    for (int i = 0; i < 2000; i++) {
        objects.push_back({200, static_cast<Sint16>((i * 7919) % 31000),
                           static_cast<Sint16>((i * 104729) % 15900), -1});
    }
    set_objects(1, objects);
    set_objects(0, {});
    press(SDLK_m);
    long long drawn = std::count_if(overview.pixels.begin(), overview.pixels.end(),
                                    [](Uint8 v) { return v != 0; });
    // Each 32 x 8 box reaches one or two map columns and one row or two.
    EXPECT_GE(drawn, 1900);
    for (const level_object_struct &o : objects) {
        int column = static_cast<int>(static_cast<long long>(o.x) * 622 / 32000);
        int row = static_cast<int>(static_cast<long long>(o.y) * 311 / 16000);
        ASSERT_NE(overview.pixels[static_cast<size_t>(row) * 622 + column], 0) << o.x << "," << o.y;
    }
}

} // namespace
