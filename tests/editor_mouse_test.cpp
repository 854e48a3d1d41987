// Mouse selection, dragging on the 8 x 2 grid and scrolling by keys and by
// the screen edges.
#include "editor_fixture.h"
#include "panels.h"

namespace {

// Fixture for the mouse and scroll tests. The definitions are given in cells of 8 x 2 pixels, so
// perm 100 covers 16 x 6 pixels, perm 6000 8 x 2 and temp 200 32 x 8; the coordinates in the tests
// are chosen from these boxes. The helpers build SDL events and call the handlers directly, while
// the tests read the results from the shared editor, level and panels state.
class editor_mouse : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        // Definition ids: perm 100 (2 x 3 cells), 6000 (1 x 1); temp 200 (4 x 4).
        set_definitions(0, {{100, 2, 3, {1}}, {6000, 1, 1, {2}}});
        set_definitions(1, {{200, 4, 4, {3}}});
    }
    // Skips editor_handle_event; the dispatch has its own test at the end of the file.
    void click(int button, int x, int y) {
        SDL_MouseButtonEvent ev = button_event(button, x, y);
        editor_mouse_button_down(&ev);
    }
    // x and y are the pointer's absolute position, xrel and yrel the distance a drag uses. They
    // are passed separately, so a test can drag an object while the pointer stays at one place.
    void move(int x, int y, int state, int xrel, int yrel) {
        SDL_MouseMotionEvent ev = motion_event(x, y, state, xrel, yrel);
        editor_mouse_motion(&ev);
    }
    // Prepares a drag without a click. The flag has to be set here because motion moves the
    // selected object only while selection_draggable is true.
    void select(int type, int id) {
        selection_set_single(&editor.selection, type, id);
        editor.selection_draggable = true;
    }
};

struct rectangle_case {
    int x;
    int y;
    bool inside;
};

// The rectangle is half-open: the left and top edges belong to it, x + w and y + h do not.
// Neighbouring rectangles therefore never claim the same pixel.
TEST_F(editor_mouse, point_in_rectangle_takes_the_left_and_top_edges_only) {
    SDL_Rect rect = {-4, 10, 20, 5};
    // The rectangle covers columns -4 to 15 (-4 + 20 = 16 is outside) and rows 10 to 14 (10 + 5 =
    // 15 is outside).
    const rectangle_case cases[] = {
        {-4, 10, true}, {15, 14, true}, {16, 10, false}, {-5, 10, false},
        {0, 9, false},  {0, 15, false}, {15, 15, false}, {5, 12, true},
    };
    for (const rectangle_case &c : cases) {
        EXPECT_EQ(point_in_rectangle(c.x, c.y, &rect), c.inside) << c.x << "," << c.y;
    }
    // With no width or no height even the rectangle's own corner is outside.
    SDL_Rect flat = {0, 0, 0, 10};
    EXPECT_FALSE(point_in_rectangle(0, 0, &flat));
    SDL_Rect thin = {0, 0, 10, 0};
    EXPECT_FALSE(point_in_rectangle(0, 0, &thin));
    // The size is unsigned: a wide rectangle reaches beyond 32767.
    SDL_Rect wide = {30000, 0, 60000, 1};
    // 30000 + 60000 - 1 = 89999 is the last column inside. Reading the width as a signed 16-bit
    // number would turn 60000 into -5536 and lose the hit.
    EXPECT_TRUE(point_in_rectangle(89999, 0, &wide));
}

struct position_case {
    int x;
    int y;
    // Objects whose definition id is below this are skipped; 0 lets all ids through.
    int id_min;
    int expected;
};

TEST_F(editor_mouse, get_object_by_position_tests_boxes_from_the_end_of_the_list) {
    // Box of id 100: 16 x 6 pixels. Object 2 overlaps object 0; object 3 has no definition.
    set_objects(0, {{100, 40, 20, -1}, {6000, 200, 200, -1}, {100, 48, 22, -1}, {77, 0, 0, -1}});
    // Object 0 covers 40 to 55 by 20 to 25 and object 2 covers 48 to 63 by 22 to 27. Point (55,
    // 25) is in both and gives 2, the later one; (47, 21) is only in object 0. At (48, 22) a
    // minimum of 101 rules out both, as their id is 100. Object 3 lies at (0, 0) but has no box to
    // hit.
    const position_case cases[] = {
        {40, 20, 0, 0},    {55, 25, 0, 2},    {47, 21, 0, 0},      {56, 20, 0, -1},
        {40, 26, 0, -1},   {39, 20, 0, -1},   {63, 27, 0, 2},      {64, 27, 0, -1},
        {48, 22, 0, 2},    {48, 22, 101, -1}, {200, 200, 5000, 1}, {207, 201, 6000, 1},
        {208, 201, 0, -1}, {0, 0, 0, -1},
    };
    for (const position_case &c : cases) {
        EXPECT_EQ(get_object_by_position(c.x, c.y, 0, c.id_min), c.expected)
            << c.x << "," << c.y << " from id " << c.id_min;
    }
    // An object whose id has no definition has style_id -1, while id 100 resolves to 0, the first
    // perm definition.
    EXPECT_EQ(level.object[0][3].style_id, -1);
    EXPECT_EQ(level.object[0][2].style_id, 0);
}

struct click_case {
    const char *name;
    std::vector<level_object_struct> perm;
    std::vector<level_object_struct> temp;
    int button;
    int x;
    int y;
    // 0 is a perm object and 1 a temp one, matching the first index of level.object.
    int expected_type;
    int expected_id;
};

// The expected order is perm objects with high ids, then temp objects, then the whole perm list.
// Id 6000 counts as high and 100 does not. Within one list the later object wins.
TEST_F(editor_mouse, a_click_selects_the_object_drawn_in_front) {
    // Boxes: perm 100 is 16 x 6, perm 6000 8 x 2, temp 200 32 x 8 pixels.
    const level_object_struct plain = {100, 10, 10, -1};
    const level_object_struct front = {6000, 10, 10, -1};
    const level_object_struct temp = {200, 0, 4, -1};
    // Point (12, 10) lies in all three boxes, so the search order decides. Point (20, 14) is below
    // the temp box, which ends at row 11, and right of the front box, which ends at column 17, so
    // only the plain object is left.
    const click_case cases[] = {
        {"a front perm object beats a temp one", {front}, {temp}, 1, 12, 10, 0, 0},
        {"a temp object beats a plain perm one", {plain}, {temp}, 1, 12, 10, 1, 0},
        {"a plain perm object where no temp lies", {plain}, {temp}, 1, 20, 14, 0, 0},
        {"the plain perm list is searched last", {front, plain}, {temp}, 1, 20, 14, 0, 1},
        {"the later of two overlapping objects", {plain, {100, 12, 12, -1}}, {}, 1, 14, 13, 0, 1},
        {"the right button selects too", {plain}, {temp}, 3, 12, 10, 1, 0},
        {"an empty spot selects nothing", {plain}, {temp}, 1, 300, 300, 0, -1},
    };
    for (const click_case &c : cases) {
        SCOPED_TRACE(c.name);
        set_objects(0, c.perm);
        set_objects(1, c.temp);
        // Starts on a temp object, so a perm hit or a miss has to change the selection. A miss
        // ends with type 0 and id -1.
        selection_set_single(&editor.selection, 1, 0);
        editor.redraw = false;
        editor.selection_draggable = false;
        editor.mouse_snap_x = 5;
        editor.mouse_snap_y = -1;
        // Where the first frame puts the panels.
        panels.level_panel.y = 440;
        // At their initial place at the top of the screen the panels would take the clicks at (12,
        // 10) before the level is searched.
        panels.object_panel.y = 440;
        click(c.button, c.x, c.y);
        EXPECT_EQ(editor.selection.selected_type, c.expected_type);
        EXPECT_EQ(editor.selection.selected_id, c.expected_id);
        // Holds for the miss as well: a click on the level view allows dragging whether or not it
        // hit something, and motion checks separately that an object is selected.
        EXPECT_TRUE(editor.selection_draggable);
        EXPECT_TRUE(editor.redraw);
        // Movement left over from an earlier drag must not count towards the next one.
        EXPECT_EQ(editor.mouse_snap_x, 0);
        EXPECT_EQ(editor.mouse_snap_y, 0);
    }
}

TEST_F(editor_mouse, a_click_adds_the_view_origin) {
    set_objects(0, {{100, 110, 100, -1}});
    editor.level_x = 100;
    editor.level_y = 50;
    // Screen (10, 50) plus the origin (100, 50) is level (110, 100), the object's top-left pixel.
    // One column to the left misses.
    click(1, 10, 50);
    EXPECT_EQ(editor.selection.selected_id, 0);
    click(1, 9, 50);
    EXPECT_EQ(editor.selection.selected_id, -1);
}

TEST_F(editor_mouse, middle_button_and_wheel_only_clear_the_remainders) {
    set_objects(0, {{100, 10, 10, -1}});
    for (int button : {SDL_BUTTON_MIDDLE, SDL_BUTTON_WHEELUP, SDL_BUTTON_WHEELDOWN}) {
        selection_set_single(&editor.selection, 1, -1);
        editor.redraw = false;
        // Set to true because a click handled as a panel click would clear it.
        editor.selection_draggable = true;
        editor.mouse_snap_x = 7;
        editor.mouse_snap_y = 1;
        click(button, 12, 12);
        EXPECT_EQ(editor.selection.selected_type, 1) << button;
        EXPECT_EQ(editor.selection.selected_id, -1) << button;
        EXPECT_FALSE(editor.redraw) << button;
        EXPECT_TRUE(editor.selection_draggable) << button;
        EXPECT_EQ(editor.mouse_snap_x, 0) << button;
        EXPECT_EQ(editor.mouse_snap_y, 0) << button;
    }
}

TEST_F(editor_mouse, clicks_on_the_panels_keep_the_selection_but_stop_the_drag) {
    // Placed so that it lies under the level panel once the panels are at y 440.
    set_objects(0, {{100, 10, 445, -1}});
    select(0, 0);
    // Before the first frame the panels still lie at the top of the screen.
    capture_stdout();
    click(1, 4, 0);
    click(1, 215, 39);
    EXPECT_EQ(captured_stdout(), "click inside level_panel\nclick inside object_panel\n");
    EXPECT_EQ(editor.selection.selected_id, 0);
    EXPECT_FALSE(editor.selection_draggable);

    // Drawing a frame moves the panels from the top of the screen to y 440; the clicks below
    // depend on that.
    compose();
    ASSERT_EQ(panels.level_panel.y, 440);
    ASSERT_EQ(panels.preview_panel.y, 440);
    capture_stdout();
    click(1, 10, 445); // over the object, but the panel covers it
    click(3, 130, 479);
    click(1, 125, 450); // the gap between the panels is the level view
    std::string out = captured_stdout();
    // Three clicks but two messages: the gap click belongs to no panel.
    EXPECT_EQ(out, "click inside level_panel\nclick inside object_panel\n");
    EXPECT_EQ(editor.selection.selected_id, -1) << "the gap click hit nothing";

    // The gap click cleared the selection. An object must be selected again, and a frame drawn,
    // before the preview panel can be clicked.
    select(0, 0);
    compose();
    editor.redraw = false;
    click(1, 220, 440);
    // A click on the preview toggles this flag; the next click inside it turns it back.
    EXPECT_TRUE(panels.preview_panel_shoved);
    EXPECT_FALSE(editor.selection_draggable);
    EXPECT_EQ(editor.selection.selected_id, 0);
    EXPECT_TRUE(editor.redraw);
    // The preview of the 16 x 6 object ends at column 237.
    click(1, 237, 447);
    EXPECT_FALSE(panels.preview_panel_shoved);
    click(1, 238, 447);
    EXPECT_FALSE(panels.preview_panel_shoved);
    // Column 238 is just past the preview, so the click goes to the level view, which allows
    // dragging again and leaves the shoved flag alone.
    EXPECT_TRUE(editor.selection_draggable);
}

// Each motion is added to the remainder, whole grid steps are moved, and the rest is kept with its
// sign. For example 5 + 5 = 10 moves 8 and leaves 2, while -5 - 4 = -9 moves -8 and leaves -1, so
// the division rounds towards zero.
TEST_F(editor_mouse, dragging_moves_on_the_grid_and_carries_signed_remainders) {
    const drag_case cases[] = {
        {"+5 and +5 move 8 and leave 2", {{5, 0}, {5, 0}}, 8, 0, 2, 0},
        {"-5 and -4 move -8 and leave -1", {{-5, 0}, {-4, 0}}, -8, 0, -1, 0},
        {"+1 three times moves 2 down and leaves 1", {{0, 1}, {0, 1}, {0, 1}}, 0, 2, 0, 1},
        {"-3 vertically moves -2 and leaves -1", {{0, -3}}, 0, -2, 0, -1},
        {"a large move keeps its remainder", {{21, 7}}, 16, 6, 5, 1},
        {"back and forth cancels", {{7, 1}, {-7, -1}}, 0, 0, 0, 0},
    };
    for (const drag_case &c : cases) {
        SCOPED_TRACE(c.name);
        // The start (3, 11) is off the grid on purpose: a drag shifts the object by grid steps but
        // does not align it to the grid.
        set_objects(0, {{100, 3, 11, -1}});
        select(0, 0);
        editor.mouse_snap_x = 0;
        editor.mouse_snap_y = 0;
        for (const auto &m : c.moves) {
            editor.redraw = false;
            move(300, 200, SDL_BUTTON_LMASK, m.first, m.second);
        }
        EXPECT_EQ(level.object[0][0].x, 3 + c.dx);
        EXPECT_EQ(level.object[0][0].y, 11 + c.dy);
        EXPECT_EQ(editor.mouse_snap_x, c.snap_x);
        EXPECT_EQ(editor.mouse_snap_y, c.snap_y);
        // In the back-and-forth case no motion reaches a grid step, yet the last one still asks
        // for a redraw.
        EXPECT_TRUE(editor.redraw);
    }
}

// A drag needs the left button in the mask, selection_draggable and a selected object. Each case
// lacks one of them.
TEST_F(editor_mouse, motion_without_a_drag_only_records_the_pointer) {
    struct no_drag_case {
        const char *name;
        int state;
        bool draggable;
        int selected;
    };
    const no_drag_case cases[] = {
        {"right button only", SDL_BUTTON_RMASK, true, 0},
        {"no button", 0, true, 0},
        {"selected by key", SDL_BUTTON_LMASK, false, 0},
        {"nothing selected", SDL_BUTTON_LMASK, true, -1},
    };
    for (const no_drag_case &c : cases) {
        SCOPED_TRACE(c.name);
        set_objects(0, {{100, 3, 11, -1}});
        selection_set_single(&editor.selection, editor.selection.selected_type, c.selected);
        editor.selection_draggable = c.draggable;
        editor.mouse_snap_x = 0;
        editor.mouse_snap_y = 0;
        editor.redraw = false;
        move(123, 45, c.state, 9, 3);
        move(130, 50, c.state, 7, 5);
        EXPECT_EQ(level.object[0][0].x, 3);
        EXPECT_EQ(level.object[0][0].y, 11);
        EXPECT_EQ(editor.mouse_x, 130);
        EXPECT_EQ(editor.mouse_y, 50);
        EXPECT_EQ(editor.mouse_state, c.state);
        // The distances 9 + 7 and 3 + 5 are summed without being cut down to a remainder, as no
        // drag consumes them. A later click resets them.
        EXPECT_EQ(editor.mouse_snap_x, 16) << "the remainders keep growing";
        EXPECT_EQ(editor.mouse_snap_y, 8);
        EXPECT_FALSE(editor.redraw);
    }
}

TEST_F(editor_mouse, a_drag_from_a_panel_click_moves_nothing) {
    set_objects(0, {{100, 3, 11, -1}});
    select(0, 0);
    compose();
    capture_stdout();
    click(1, 20, 460);
    EXPECT_EQ(captured_stdout(), "click inside level_panel\n");
    // 40 pixels would be five grid steps. The object stays because the panel click cleared
    // selection_draggable, although the mask still reports the left button.
    move(60, 460, SDL_BUTTON_LMASK, 40, 0);
    EXPECT_EQ(level.object[0][0].x, 3);
}

struct scroll_case {
    const char *name;
    int level_x;
    int level_y;
    int mouse_x;
    int mouse_y;
    std::vector<SDLKey> held;
    bool shift;
    int expected_x;
    int expected_y;
    // Follows whether a key or an edge was active, not whether the view moved: opposite keys that
    // cancel out still redraw.
    bool redraw;
};

// Per frame a key scrolls by 2 and a screen edge by 4, both doubled by Shift. An edge replaces the
// key of its own direction, while the opposite key is still subtracted: at (0, 0) with S and D
// held, -4 + 2 = -2 takes 100 to 98. The result is clamped to the range from 0 to the level's size
// less one.
TEST_F(editor_mouse, scrolling_by_keys_and_edges_with_clamps) {
    const scroll_case cases[] = {
        {"no key, pointer inside: nothing", 100, 100, 320, 240, {}, false, 100, 100, false},
        {"pointer at (0, 0) pulls to the top-left", 100, 100, 0, 0, {}, false, 96, 96, true},
        {"the same with Shift", 100, 100, 0, 0, {}, true, 92, 92, true},
        {"S and D cannot beat the edge at (0, 0)",
         100,
         100,
         0,
         0,
         {SDLK_s, SDLK_d},
         false,
         98,
         98,
         true},
        {"the edge replaces the key of its own direction",
         100,
         100,
         0,
         0,
         {SDLK_w, SDLK_a},
         false,
         96,
         96,
         true},
        {"W and S together redraw but do not move",
         100,
         100,
         320,
         240,
         {SDLK_w, SDLK_s},
         false,
         100,
         100,
         true},
        {"A and D together redraw but do not move",
         100,
         100,
         320,
         240,
         {SDLK_a, SDLK_d},
         false,
         100,
         100,
         true},
        {"bottom row with W held moves down by 2",
         100,
         100,
         320,
         479,
         {SDLK_w},
         false,
         100,
         102,
         true},
        {"bottom row with W held and Shift moves down by 4",
         100,
         100,
         320,
         479,
         {SDLK_w},
         true,
         100,
         104,
         true},
        {"right column moves right by 4", 100, 100, 639, 240, {}, false, 104, 100, true},
        {"keys move by 2", 100, 100, 320, 240, {SDLK_s, SDLK_d}, false, 102, 102, true},
        {"keys with Shift move by 4", 100, 100, 320, 240, {SDLK_w, SDLK_a}, true, 96, 96, true},
        {"clamped at 0", 1, 3, 0, 0, {}, false, 0, 0, true},
        {"reaching the level's size clamps to one less",
         796,
         398,
         639,
         320,
         {SDLK_s},
         false,
         799,
         399,
         true},
        {"just below the level's size is kept",
         795,
         397,
         639,
         320,
         {SDLK_s},
         false,
         799,
         399,
         true},
        {"the bottom edge and S do not add up",
         100,
         100,
         320,
         479,
         {SDLK_s},
         false,
         100,
         104,
         true},
        {"the right edge and D do not add up", 100, 100, 639, 240, {SDLK_d}, true, 108, 100, true},
        {"at the last row the view stays", 799, 399, 320, 240, {SDLK_s}, false, 799, 399, true},
        {"one below the edge does not scroll", 100, 100, 1, 478, {}, false, 100, 100, false},
    };
    // The clamp cases depend on this size: 796 + 4 = 800 is cut to 799, and 795 + 4 = 799 is kept.
    level.width = 800;
    level.height = 400;
    for (const scroll_case &c : cases) {
        SCOPED_TRACE(c.name);
        // The key array outlives a case, so keys held in the previous one must be released.
        std::fill(keys.begin(), keys.end(), 0);
        for (SDLKey key : c.held) {
            keys[key] = 1;
        }
        editor.level_x = c.level_x;
        editor.level_y = c.level_y;
        editor.mouse_x = c.mouse_x;
        editor.mouse_y = c.mouse_y;
        // Shift is represented by its multiplier here; editor_scroll reads this rather than a key
        // from the held list.
        editor.delta_multipier = c.shift ? 2 : 1;
        editor.redraw = false;
        editor_scroll();
        EXPECT_EQ(editor.level_x, c.expected_x);
        EXPECT_EQ(editor.level_y, c.expected_y);
        EXPECT_EQ(editor.redraw, c.redraw);
    }
}

// The pointer starts at (0, 0), which counts as both the left and the top edge. With D held x
// changes by -4 + 2 = -2 a frame, from 10 to 4 in three frames; y goes 6, 2, 0 and stays clamped.
TEST_F(editor_mouse, before_any_motion_the_pointer_counts_as_the_top_left_corner) {
    level.width = 800;
    level.height = 400;
    editor.level_x = 10;
    editor.level_y = 6;
    keys[SDLK_d] = 1;
    for (int frame = 0; frame < 3; frame++) {
        editor.redraw = false;
        editor_scroll();
        EXPECT_TRUE(editor.redraw);
    }
    EXPECT_EQ(editor.level_x, 4);
    EXPECT_EQ(editor.level_y, 0);
}

// While an object is dragged, the distance the view scrolls is added to the same remainders as
// pointer motion, so the object keeps up with a pointer resting at the screen edge.
TEST_F(editor_mouse, a_dragged_object_travels_with_the_view) {
    level.width = 800;
    level.height = 400;
    set_objects(0, {{100, 200, 100, -1}});
    click(1, 205, 102);
    ASSERT_EQ(editor.selection.selected_id, 0);
    // The pointer reaches the right edge with the button held.
    move(639, 102, SDL_BUTTON_LMASK, 3, 0);
    EXPECT_EQ(level.object[0][0].x, 200);
    EXPECT_EQ(editor.mouse_snap_x, 3);
    editor_scroll();
    EXPECT_EQ(editor.level_x, 4);
    EXPECT_EQ(level.object[0][0].x, 200);
    EXPECT_EQ(editor.mouse_snap_x, 7);
    // The remainder is now 7 + 4 = 11: the object moves 8 and 3 is left, which is why it moves
    // only in every second frame here.
    editor_scroll();
    EXPECT_EQ(editor.level_x, 8);
    EXPECT_EQ(level.object[0][0].x, 208);
    EXPECT_EQ(editor.mouse_snap_x, 3);
    // The button goes up without another motion: the last mask still drags.
    SDL_Event up = {};
    up.type = SDL_MOUSEBUTTONUP;
    editor_handle_event(&up);
    editor_scroll();
    editor_scroll();
    // Two more frames add 8 to the view and, from 3 + 8 = 11, one more grid step to the object.
    EXPECT_EQ(editor.level_x, 16);
    EXPECT_EQ(level.object[0][0].x, 216);
    // Vertically the view and the object move on the 2-pixel grid.
    editor.mouse_x = 300;
    editor.mouse_y = 479;
    editor.mouse_snap_y = 1;
    // The pointer has left the right edge, so only y scrolls: 1 + 4 = 5 moves the object by 4 and
    // leaves 1.
    editor_scroll();
    EXPECT_EQ(editor.level_y, 4);
    EXPECT_EQ(level.object[0][0].y, 104);
    EXPECT_EQ(editor.mouse_snap_y, 1);
}

TEST_F(editor_mouse, a_clamped_frame_does_not_move_the_dragged_object) {
    level.width = 800;
    level.height = 400;
    set_objects(0, {{100, 200, 100, -1}});
    click(1, 205, 102);
    // Set after the click, which needed the origin at 0 to hit the object.
    editor.level_x = 2;
    editor.level_y = 398;
    // Puts the pointer in the bottom-left corner with the button held. The zero distances keep the
    // remainders at 0, so only scrolling could change them.
    move(0, 479, SDL_BUTTON_LMASK, 0, 0);
    editor_scroll();
    EXPECT_EQ(editor.level_x, 0);
    EXPECT_EQ(editor.level_y, 399);
    EXPECT_EQ(level.object[0][0].x, 200);
    EXPECT_EQ(level.object[0][0].y, 100);
    // The view moved by -2 and 1 instead of the -4 and 4 asked for; neither distance reaches the
    // remainders when the view is clamped.
    EXPECT_EQ(editor.mouse_snap_x, 0);
    EXPECT_EQ(editor.mouse_snap_y, 0);
}

TEST_F(editor_mouse, events_reach_their_handlers_and_a_quit_request_ends_the_loop) {
    set_objects(1, {{200, 0, 0, -1}});
    SDL_Event ev = {};
    ev.button = button_event(1, 2, 5); // left of the panels' first place
    editor_handle_event(&ev);
    EXPECT_EQ(editor.selection.selected_type, 1);
    EXPECT_EQ(editor.selection.selected_id, 0);
    // The members of SDL_Event share their storage, so this replaces the button event, type
    // included. The distances 8 and 2 are exactly one grid step each way.
    ev.motion = motion_event(44, 55, SDL_BUTTON_LMASK, 8, 2);
    editor_handle_event(&ev);
    EXPECT_EQ(editor.mouse_x, 44);
    EXPECT_EQ(level.object[1][0].x, 8);
    EXPECT_EQ(level.object[1][0].y, 2);
    ev.key = key_event(SDLK_RIGHT);
    editor_handle_event(&ev);
    EXPECT_EQ(level.object[1][0].x, 16);
    // The type is shared by the whole union, so this alone turns the same key event into a
    // release.
    ev.key.type = SDL_KEYUP;
    editor_handle_event(&ev);
    EXPECT_EQ(level.object[1][0].x, 16) << "key-up events are ignored";
    EXPECT_FALSE(editor.quit);
    ev.type = SDL_QUIT;
    editor_handle_event(&ev);
    // A quit event only raises the flag; the handler itself returns normally.
    EXPECT_TRUE(editor.quit);
}

} // namespace
