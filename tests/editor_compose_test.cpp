// The composition of a frame: the level view in its stacking order, the
// selection frame, the three panels with their text and the animated preview.
#include "display.h"
#include "editor_fixture.h"
#include "panels.h"

namespace {

// Colours of the test definitions, chosen apart from the font's glyph colours.
const int plain_colour = 10;
// The colour of id 6000, the permanent object these tests expect in front of the temporary ones.
const int front_colour = 11;
// The colour of id 200, the one temporary definition.
const int temp_colour = 12;

// Fills both definition lists and the font before each test, so that a single pixel's colour tells
// which object, and which of its frames, was drawn last at that point.
class editor_compose_test : public editor_test {
  protected:
    // The base set-up runs first, and the definitions and the font are then laid over what it
    // prepared.
    void SetUp() override {
        editor_test::SetUp();
        // A definition gives the id, the width in cells of 8 pixels, the height in steps of 2
        // pixels, and one colour for each frame. Id 100, 2 wide and 1 high, therefore covers 16 x
        // 2 pixels. Tests below rely on the order too: id 500 is fifth, which makes its index 4.
        set_definitions(0, {
                               {100, 2, 1, {plain_colour}},
                               {6000, 2, 1, {front_colour}},
                               // Frame 1 fills only the right cell over frame 0.
                               {300, 2, 1, {13, 14}, {{}, {style_empty_cell, 14}}},
                               {400, 3, 2, {20, 21, 22, 23, 24}},
                               {500, 3, 18, {15}},
                               {501, 3, 19, {16}},
                               {502, 3, 30, {17}},
                               {101, 2, 1, {18}},
                           });
        set_definitions(1, {{200, 2, 1, {temp_colour}}});
        install_test_font();
    }
};

// One arrangement of the two lists, with the screen point to probe and the palette entry expected
// there; entry 0 means that the background shows.
struct stacking_case {
    const char *name;
    std::vector<level_object_struct> perm;
    std::vector<level_object_struct> temp;
    int x;
    int y;
    int colour;
};

// Most probes lie where two boxes overlap. With id 100 at x 0 and id 101 at x 8, the boxes cover
// columns 0 to 15 and 8 to 23, so column 8 shows whichever was drawn later. Swapping the two in
// the list turns the answer from 18 to 10.
TEST_F(editor_compose_test, the_level_view_stacks_perm_temp_and_front_perm) {
    const stacking_case cases[] = {
        {"temp over plain perm", {{100, 0, 0, -1}}, {{200, 0, 0, -1}}, 0, 0, temp_colour},
        {"front perm over temp", {{6000, 0, 0, -1}}, {{200, 0, 0, -1}}, 0, 0, front_colour},
        {"front perm over temp, placed before it in its list",
         {{6000, 0, 0, -1}, {100, 0, 0, -1}},
         {{200, 0, 0, -1}},
         0,
         0,
         front_colour},
        {"later perm over earlier perm", {{100, 0, 0, -1}, {101, 8, 0, -1}}, {}, 8, 0, 18},
        {"the list order decides, not the id",
         {{101, 8, 0, -1}, {100, 0, 0, -1}},
         {},
         8,
         0,
         plain_colour},
        {"front perm over a later plain perm",
         {{6000, 0, 0, -1}, {100, 8, 0, -1}},
         {},
         8,
         0,
         front_colour},
        {"later temp over earlier temp",
         {},
         {{200, 0, 0, -1}, {200, 8, 0, -1}},
         15,
         1,
         temp_colour},
        {"frame 1 over frame 0: left cell", {{300, 40, 6, -1}}, {}, 40, 6, 13},
        {"frame 1 over frame 0: right cell", {{300, 40, 6, -1}}, {}, 55, 7, 14},
        {"an object without a definition is not drawn", {{999, 0, 0, -1}}, {}, 0, 0, 0},
        {"nothing beside the box", {{100, 0, 0, -1}}, {}, 16, 0, 0},
        {"nothing below the box", {{100, 0, 0, -1}}, {}, 0, 2, 0},
        {"the five-frame object shows frame 1 over frame 0",
         {{400, 100, 100, -1}},
         {},
         100,
         100,
         21},
    };
    for (const stacking_case &c : cases) {
        SCOPED_TRACE(c.name);
        set_objects(0, c.perm);
        set_objects(1, c.temp);
        // Entry 99 is in none of the definitions. The cases that expect 0 would find 99 if drawing
        // the view did not clear the surface first.
        SDL_FillRect(display_surface, nullptr, 99);
        // Drawing the view takes the request back, as the check after the call shows, so each case
        // has to raise it again.
        editor.redraw = true;
        editor_draw_level_view();
        EXPECT_FALSE(editor.redraw);
        EXPECT_EQ(pixel(c.x, c.y), c.colour);
    }
}

// The screen position is the object's position less the view's origin: 20 - 5 = 15 and 10 - 3 = 7.
// The 16 x 2 box then covers columns 15 to 30 and rows 7 to 8, and the probes sit on its corners
// and just outside them.
TEST_F(editor_compose_test, the_view_origin_shifts_every_object) {
    set_objects(0, {{100, 20, 10, -1}});
    set_objects(1, {{200, -30, -4, -1}});
    editor.level_x = 5;
    editor.level_y = 3;
    editor_draw_level_view();
    EXPECT_EQ(pixel(15, 7), plain_colour);
    EXPECT_EQ(pixel(30, 8), plain_colour);
    EXPECT_EQ(pixel(14, 7), 0);
    EXPECT_EQ(pixel(31, 8), 0);
    EXPECT_EQ(pixel(15, 9), 0);
    // The temp object lies wholly outside the screen.
    for (int x = 0; x < 8; x++) {
        // The temporary object lands at (-35, -7) and ends at column -20. A missing clip could let
        // its pixels run into the surface's first row.
        EXPECT_EQ(pixel(x, 0), 0);
    }
}

// A mark planted in the picture tells whether the view was painted again: it survives a
// composition without a request and is wiped by one with it.
TEST_F(editor_compose_test, the_level_view_is_drawn_only_when_asked_for) {
    set_objects(0, {{100, 0, 0, -1}});
    compose();
    ASSERT_EQ(pixel(0, 0), plain_colour);
    Uint8 *pixels = static_cast<Uint8 *>(display_surface->pixels);
    // Surface rows are pitch bytes apart, with one byte to a pixel, so this is the point (300,
    // 100), away from the object and the panels.
    pixels[100 * display_surface->pitch + 300] = 99;
    // Moving the object in the list raises no redraw by itself, which is why the next composition
    // still shows it at its old place.
    move_object(0, 0, 64, 0);
    compose();
    EXPECT_EQ(pixel(300, 100), 99) << "without redraw the old picture stays";
    EXPECT_EQ(pixel(0, 0), plain_colour);
    editor.redraw = true;
    compose();
    EXPECT_EQ(pixel(300, 100), 0);
    EXPECT_EQ(pixel(0, 0), 0);
    EXPECT_EQ(pixel(64, 0), plain_colour);
}

// Guards against a screen size fixed in the drawing code: the surface is wider than the window,
// and its rows are 2004 bytes apart for 2000 pixels.
TEST_F(editor_compose_test, the_level_view_fits_a_surface_of_any_size) {
    test_surface whole(2000, 400, 2004, 77);
    SDL_Surface *window = display_surface;
    display_surface = whole.surface;
    // The box would reach column 2005, so it is cut at the right edge, and its two rows are the
    // last two of the surface.
    set_objects(0, {{100, 1990, 398, -1}});
    set_objects(1, {{200, 1000, 200, -1}});
    editor_draw_level_view();
    // The window's surface goes back before the checks, which read the other picture through its
    // own object, and before that object leaves scope.
    display_surface = window;
    EXPECT_EQ(whole.at(1990, 398), plain_colour);
    EXPECT_EQ(whole.at(1999, 399), plain_colour);
    EXPECT_EQ(whole.at(1989, 398), 0);
    EXPECT_EQ(whole.at(1000, 200), temp_colour);
    EXPECT_EQ(whole.at(0, 0), 0);
    // Byte 2000 is the first padding byte of row 0. It keeps its fill of 77 only if clearing and
    // clipping go by the width and not by the pitch.
    EXPECT_EQ(whole.pixels[2000], 77) << "the row padding is not the picture";
}

// One selected object with the view's origin and the frame expected around it, in screen
// coordinates.
struct selection_case {
    const char *name;
    int type;
    level_object_struct object;
    int level_x;
    int level_y;
    SDL_Rect expected;
};

// The frame starts one pixel before the box and is two pixels larger each way. Id 502 at (50, 60)
// under the origin (10, 20) gives x = 50 - 10 - 1 = 39, y = 60 - 20 - 1 = 39, w = 3 * 8 + 2 = 26
// and h = 30 * 2 + 2 = 62.
TEST_F(editor_compose_test, the_selection_frame_surrounds_the_box_by_one_pixel) {
    const selection_case cases[] = {
        {"a 2 x 1 perm object", 0, {100, 50, 60, -1}, 0, 0, {49, 59, 18, 4}},
        {"shifted by the view", 0, {502, 50, 60, -1}, 10, 20, {39, 39, 26, 62}},
        {"a temp object", 1, {200, 8, 8, -1}, 0, 0, {7, 7, 18, 4}},
        {"at the view's left edge, partly off the screen",
         0,
         {100, 30, 0, -1},
         30,
         0,
         {-1, -1, 18, 4}},
        {"without a definition: one cell", 0, {999, 50, 60, -1}, 0, 0, {49, 59, 10, 4}},
    };
    for (const selection_case &c : cases) {
        SCOPED_TRACE(c.name);
        set_objects(c.type, {c.object});
        // The other list is emptied so that an object of the previous case cannot colour the
        // pixels under the outline.
        set_objects(1 - c.type, {});
        selection_set_single(&editor.selection, c.type, 0);
        editor.level_x = c.level_x;
        editor.level_y = c.level_y;
        editor.redraw = true;
        compose();
        EXPECT_EQ(editor.selection_frame.x, c.expected.x);
        EXPECT_EQ(editor.selection_frame.y, c.expected.y);
        EXPECT_EQ(editor.selection_frame.w, c.expected.w);
        EXPECT_EQ(editor.selection_frame.h, c.expected.h);
        // The outline is dashed in entries 255 and 0 all round the box.
        int right = c.expected.x + c.expected.w - 1;
        int bottom = c.expected.y + c.expected.h - 1;
        int dashes = 0;
        // The frame may begin at -1, where there is no pixel to read, so the walk starts at column
        // 0 and the rows above the screen are skipped.
        for (int x = std::max(0, static_cast<int>(c.expected.x)); x <= right; x++) {
            for (int y : {static_cast<int>(c.expected.y), bottom}) {
                if (y >= 0) {
                    Uint8 p = pixel(x, y);
                    EXPECT_TRUE(p == 0 || p == 255) << x << "," << y;
                    // The background is entry 0 as well, so the check for 0 or 255 would pass with
                    // no outline at all. Counting the 255s proves that one was drawn.
                    dashes += p == 255;
                }
            }
        }
        EXPECT_GT(dashes, 0);
    }
}

// The frame's position has to be judged in full integers before it is stored in a rectangle with
// 16-bit fields: -25000 - 40000 - 1 = -65001, and adding 65536 would bring it back onto the
// screen.
TEST_F(editor_compose_test, a_selected_object_far_off_the_screen_has_no_frame_on_it) {
    // 65,001 pixels left of the screen: in 16 bits that would be x = 535.
    set_objects(0, {{100, -25000, 60, -1}});
    selection_set_single(&editor.selection, editor.selection.selected_type, 0);
    editor.level_x = 40000;
    editor.redraw = true;
    compose();
    // An empty size is how the frame says that there is nothing to outline.
    EXPECT_EQ(editor.selection_frame.w, 0);
    EXPECT_EQ(editor.selection_frame.h, 0);
    // The rows from 440 down hold the panels, so the search for stray outline pixels stops above
    // them.
    for (int y = 0; y < 440; y++) {
        for (int x = 0; x < 640; x++) {
            ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
        }
    }
}

// The frame follows the picture and not the list: while the old view stays on screen, the outline
// has to stay around the object as drawn there.
TEST_F(editor_compose_test, the_selection_frame_is_recomputed_only_at_a_redraw) {
    set_objects(0, {{100, 50, 60, -1}});
    selection_set_single(&editor.selection, editor.selection.selected_type, 0);
    compose();
    move_object(0, 0, 30, 0);
    compose();
    EXPECT_EQ(editor.selection_frame.x, 49);
    // Index -1 means that nothing is selected; the type is kept.
    selection_set_single(&editor.selection, editor.selection.selected_type, -1);
    editor.redraw = true;
    compose();
    EXPECT_EQ(editor.selection_frame.w, 0);
    EXPECT_EQ(editor.selection_frame.h, 0);
    EXPECT_EQ(editor.selection_frame.x, 49) << "the position is left as it was";
    EXPECT_EQ(editor.selection_frame.y, 59);
}

// The level panel covers columns 4 to 123 and the object panel 128 to 215, both from row 440. With
// the origin at (3, 11905), the three objects land at (230, 450), (112, 445) and (0, 470), so the
// second one shows only in the gap at columns 124 to 127.
TEST_F(editor_compose_test, with_nothing_selected_only_the_level_panel_has_text) {
    editor.level_x = 3;
    editor.level_y = 11905;
    editor.mouse_x = 100;
    editor.mouse_y = 17;
    // On screen: one object right of the panels, one ending in the gap at
    // column 127, one under the level panel.
    set_objects(0, {{100, 233, 12355, -1}, {100, 115, 12350, -1}, {100, 3, 12375, -1}});
    compose();
    EXPECT_EQ(read_text(8, 441, 14), "   where are  ");
    EXPECT_EQ(read_text(8, 451, 14), " the buttons !");
    // The first number is the view's origin and the second the pointer's place in the level,
    // origin plus mouse: 3 + 100 = 103, and below it 11905 + 17 = 11922.
    EXPECT_EQ(read_text(8, 461, 14), "mx     3   103");
    EXPECT_EQ(read_text(8, 471, 14), "my 11905 11922");
    EXPECT_EQ(panels.level_panel.y, 440);
    EXPECT_EQ(panels.object_panel.y, 440);
    EXPECT_EQ(pixel(4, 440), 255);
    EXPECT_EQ(pixel(123, 479), 255);
    for (int y = 440; y < 480; y++) {
        for (int x = 128; x < 216; x++) {
            ASSERT_EQ(pixel(x, y), 255) << "the object panel is empty at " << x << "," << y;
        }
    }
    EXPECT_EQ(panels.preview_panel.w, 0);
    EXPECT_EQ(panels.preview_panel.h, 0);
    // The object to the right of the panels and the one in the gap stay visible.
    EXPECT_EQ(pixel(230, 450), plain_colour);
    EXPECT_EQ(pixel(127, 445), plain_colour);
    // Column 220 is where a preview would begin; background there shows that none was drawn.
    EXPECT_EQ(pixel(220, 440), 0);
}

// Checks the panel's number formatting against the C library's, including values too wide for five
// columns. No redraw is requested inside the loop, so the text has to be renewed by each
// composition even when the view is not.
TEST_F(editor_compose_test, panel_numbers_read_as_printf_prints_them_in_five_columns) {
    const int values[] = {0,     1,     9,      10,     -1,      -9,      -10,    9999,
                          -9999, 99999, -99999, 100000, -100000, 1234567, -32768, 65535};
    for (int value : values) {
        SCOPED_TRACE(value);
        editor.level_x = value;
        // With the pointer at 0 both numbers of the first line equal the value; the second line
        // gets 7 and 7 - value, which brings in the opposite sign.
        editor.mouse_x = 0;
        editor.level_y = 7;
        editor.mouse_y = -value;
        compose();
        char expected[64];
        snprintf(expected, sizeof expected, "mx %5d %5d", value, value);
        std::string x_line = expected;
        snprintf(expected, sizeof expected, "my %5d %5d", 7, 7 - value);
        std::string y_line = expected;
        // The font has no minus sign: its cell keeps the panel's colour.
        for (std::string *line : {&x_line, &y_line}) {
            for (char &c : *line) {
                c = c == '-' ? '_' : c;
            }
        }
        // Fourteen cells fit the panel; the object panel covers what is
        // drawn beyond it.
        EXPECT_EQ(read_text(8, 461, 14), x_line.substr(0, 14));
        EXPECT_EQ(read_text(8, 471, 14), y_line.substr(0, 14));
    }
}

// One selected object, its place in its list and the four lines of text expected in the object
// panel.
struct object_panel_case {
    const char *name;
    int type;
    int index;
    level_object_struct object;
    const char *lines[4];
};

// The lines end at the same column, 211, as long as the numbers fit their width: ten cells from
// 132, eight from 148 and seven from 156.
TEST_F(editor_compose_test, the_object_panel_shows_list_index_id_and_position) {
    const object_panel_case cases[] = {
        {"perm", 0, 2, {100, 8, 300, -1}, {"perm     2", "id   100", "x     8", "y   300"}},
        {"temp", 1, 0, {200, 32767, 0, -1}, {"temp     0", "id   200", "x 32767", "y     0"}},
        {"negative values lose their sign",
         0,
         0,
         {999, -8, -32768, -1},
         {"perm     0", "id   999", "x    _8", "y _32768"}},
        {"the id is unsigned",
         1,
         1,
         {65535, 0, 0, -1},
         {"temp     1", "id 65535", "x     0", "y     0"}},
    };
    for (const object_panel_case &c : cases) {
        SCOPED_TRACE(c.name);
        // The filler objects stand at (1000, 1000), outside the screen. They are there so that the
        // selected object can have an index other than 0.
        std::vector<level_object_struct> list(3, {100, 1000, 1000, -1});
        list[c.index] = c.object;
        set_objects(c.type, list);
        selection_set_single(&editor.selection, c.type, c.index);
        editor.redraw = true;
        compose();
        EXPECT_EQ(read_text(132, 441, 10), c.lines[0]);
        EXPECT_EQ(read_text(148, 451, 8), c.lines[1]);
        EXPECT_EQ(read_text(156, 461, 7), c.lines[2]);
        // The length comes from the expected text because -32768 takes six characters, which makes
        // that line eight cells instead of seven.
        EXPECT_EQ(read_text(156, 471, std::string(c.lines[3]).size()), c.lines[3]);
        // Each line is framed by the panel's own colour.
        EXPECT_EQ(pixel(131, 441), 255);
        EXPECT_EQ(pixel(212, 441), 255);
        EXPECT_EQ(pixel(132, 440), 255);
    }
}

// An object's height and whether the panel is shoved, with the screen row expected for the panel's
// top.
struct preview_case {
    const char *name;
    Uint16 id;
    int height;
    bool shoved;
    int y;
};

// The panel is 2 * height + 2 rows high and starts at row 440, or higher if it would not fit above
// row 480. Height 30 gives 62 rows and a top of 480 - 62 = 418. Shoved, it stays at 440 and runs
// off the bottom.
TEST_F(editor_compose_test, the_preview_panel_sits_on_the_bottom_edge_or_the_panels_line) {
    const preview_case cases[] = {
        {"height 18 lines up with the panels", 500, 18, false, 440},
        {"height 19 fills the space to the bottom", 501, 19, false, 440},
        {"a taller object grows upward", 502, 30, false, 418},
        {"shoved, height 18 stays", 500, 18, true, 440},
        {"shoved, height 19 stays", 501, 19, true, 440},
        {"shoved, a taller object is pushed down", 502, 30, true, 440},
    };
    for (const preview_case &c : cases) {
        SCOPED_TRACE(c.name);
        set_objects(0, {{c.id, 300, 60, -1}});
        selection_set_single(&editor.selection, editor.selection.selected_type, 0);
        panels.preview_panel_shoved = c.shoved;
        editor.redraw = true;
        compose();
        // Ids 500, 501 and 502 have the colours 15, 16 and 17.
        int colour = 15 + (c.id - 500);
        int h = 2 * c.height + 2;
        EXPECT_EQ(panels.preview_panel.x, 220);
        EXPECT_EQ(panels.preview_panel.y, c.y);
        EXPECT_EQ(panels.preview_panel.w, 26);
        EXPECT_EQ(panels.preview_panel.h, h);
        // The object was listed with -1 here; by now it holds the index of its definition, 4 for
        // id 500.
        EXPECT_EQ(level.object[0][0].style_id, c.id - 500 + 4) << "the preview's definition";
        EXPECT_EQ(pixel(220, c.y), 255);
        EXPECT_EQ(pixel(245, c.y), 255);
        EXPECT_EQ(pixel(221, c.y + 1), colour);
        EXPECT_EQ(pixel(244, c.y + 1), colour);
        EXPECT_EQ(pixel(246, c.y + 1), 0) << "right of the panel the view shows";
        EXPECT_EQ(pixel(221, c.y - 1), 0) << "above the panel the view shows";
        int bottom = c.y + h - 1;
        // The shoved panel of height 30 ends at row 501, where there is no lower edge to probe.
        if (bottom < 480) {
            EXPECT_EQ(pixel(221, bottom), 255);
            EXPECT_EQ(pixel(221, bottom - 1), colour);
        }
        // Only height 18 leaves rows under the panel: it ends at 477, while the others reach 479
        // or go beyond it.
        if (bottom < 479) {
            EXPECT_EQ(pixel(221, bottom + 1), 0) << "the rows below stay the view's";
        }
    }
}

// The frame shown is 1 plus the hundreds of milliseconds modulo the number of frames after the
// first. At 1334 ms with five frames that is 13 % 4 + 1 = 2, and frame 2 has colour 22.
TEST_F(editor_compose_test, the_preview_animates_the_frames_after_the_first) {
    set_objects(0, {{400, 300, 60, -1}, {300, 100, 60, -1}});
    selection_set_single(&editor.selection, editor.selection.selected_type, 0);
    // Five frames: 1, 2, 3 and 4 take turns over frame 0, 100 ms each, by the
    // clock the frame read at its start.
    const std::pair<Uint32, int> clock[] = {{0, 1},   {99, 1},  {100, 2},  {250, 3},
                                            {399, 4}, {400, 1}, {1234, 1}, {1334, 2}};
    for (const auto &tick : clock) {
        SCOPED_TRACE(tick.first);
        EXPECT_EQ(panels_preview_frame(5, tick.first), tick.second);
        compose(tick.first);
        EXPECT_EQ(pixel(221, 441), 20 + tick.second);
    }
    // Two frames: frame 1 always over frame 0.
    selection_set_single(&editor.selection, editor.selection.selected_type, 1);
    // With a single frame to choose from, the clock makes no difference. Column 221 keeps frame
    // 0's colour through frame 1's empty cell, and column 229, one cell further, shows frame 1.
    for (Uint32 ticks : {0u, 100u, 12345u}) {
        EXPECT_EQ(panels_preview_frame(2, ticks), 1);
        compose(ticks);
        EXPECT_EQ(pixel(221, 441), 13);
        EXPECT_EQ(pixel(229, 441), 14);
    }
}

TEST_F(editor_compose_test, an_object_without_a_definition_has_no_preview) {
    set_objects(0, {{999, 300, 60, -1}});
    selection_set_single(&editor.selection, editor.selection.selected_type, 0);
    // A rectangle left from an earlier preview; composing has to empty it, or the panel would
    // still count as being there.
    panels.preview_panel = {220, 440, 26, 38};
    compose();
    EXPECT_EQ(panels.preview_panel.w, 0);
    EXPECT_EQ(panels.preview_panel.h, 0);
    EXPECT_EQ(pixel(220, 440), 0);
    EXPECT_EQ(read_text(148, 451, 8), "id   999");
}

// SDL does not allow a flip while the surface is locked, so the frame has to release a lock it
// finds and take it again afterwards. Both the editor's flag and, where it can be read, the
// library's count must end as they began.
TEST_F(editor_compose_test, a_frame_is_flipped_unlocked_and_keeps_the_lock_it_found) {
    // The lock count is the classic library's own field; the library on top
    // of SDL2 (1.2.50 and later) keeps its lock elsewhere.
    const bool lock_counted = SDL_Linked_Version()->patch < 50;
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        if (locked) {
            ASSERT_EQ(SDL_LockSurface(display_surface), 0);
        }
        // The flag must agree with the real lock, since it is what tells the editor whether there
        // is one to release.
        display.locked = locked;
        editor.redraw = true;
        editor_frame();
        EXPECT_EQ(display.locked, locked);
        if (lock_counted) {
            EXPECT_EQ(display_surface->locked, locked ? 1u : 0u);
        }
        // The frame was composed: the level panel is filled with entry 255.
        EXPECT_EQ(pixel(5, 475), 255);
        // Gives back the lock taken in this pass, so that the unlocked case starts from an
        // unlocked surface.
        if (display.locked) {
            SDL_UnlockSurface(display_surface);
            display.locked = false;
        }
    }
}

// Composing without a surface has to return without touching pixels, and the redraw request must
// survive so that the view is painted once a surface exists.
TEST_F(editor_compose_test, nothing_is_drawn_without_a_surface) {
    set_objects(0, {{100, 0, 0, -1}});
    selection_set_single(&editor.selection, editor.selection.selected_type, 0);
    SDL_Surface *window = display_surface;
    display_surface = nullptr;
    compose();
    EXPECT_TRUE(editor.redraw);
    display_surface = window;
}

// An object is selected so that both panels have text to draw; without glyphs their fill of entry
// 255 must remain untouched.
TEST_F(editor_compose_test, a_font_without_glyphs_leaves_the_panels_blank) {
    font = graphics_struct();
    set_objects(0, {{100, 0, 0, -1}});
    selection_set_single(&editor.selection, editor.selection.selected_type, 0);
    compose();
    for (int y = 440; y < 480; y++) {
        for (int x = 4; x < 216; x++) {
            // Columns 124 to 127 are the gap between the two panels, which belongs to the view.
            if (x < 124 || x >= 128) {
                ASSERT_EQ(pixel(x, y), 255) << x << "," << y;
            }
        }
    }
}

} // namespace
