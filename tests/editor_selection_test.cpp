// Many objects at once: Shift+click adding and removing, the rectangle
// selection over both lists, group drags and moves with the remainders,
// group insert and delete with undo and redo, the frames and the primary's
// panels, and copy, cut and paste through the clipboard file.
#include <unistd.h>

#include <functional>
#include <regex>

#include "blit.h"
#include "clipboard.h"
#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "panels.h"
#include "rectangle_select.h"
#include "session.h"

namespace {

typedef std::vector<level_object_struct> object_list;
typedef std::vector<int> indices;

class editor_many : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        history.memory_limit = 0;
        // Boxes: perm 100 is 16 x 6 pixels, perm 6000 8 x 2; temp 200 is
        // 32 x 8, temp 201 8 x 2.
        set_definitions(0, {{100, 2, 3, {1}}, {6000, 1, 1, {2}}});
        set_definitions(1, {{200, 4, 4, {3}}, {201, 1, 1, {4}}});
        // Where the first frame puts the panels.
        panels.level_panel.y = 440;
        panels.object_panel.y = 440;
        editor.redraw = false;
    }
    void TearDown() override {
        history_clear(&history);
        editor_test::TearDown();
    }
    void move(int x, int y, int state, int xrel, int yrel) {
        SDL_MouseMotionEvent ev = motion_event(x, y, state, xrel, yrel);
        editor_mouse_motion(&ev);
    }
    static object_list list(int type) {
        return object_list(level.object[type], level.object[type] + level.objects[type]);
    }
    // The selection must be exactly these members with this primary.
    static void expect_selected(const indices &perm, const indices &temp, int type, int id) {
        const selection_struct *selected = &editor.selection;
        EXPECT_EQ(selected->members[0], perm);
        EXPECT_EQ(selected->members[1], temp);
        EXPECT_EQ(editor.selection.selected_type, type);
        EXPECT_EQ(editor.selection.selected_id, id);
    }
    // Selects by clicks: a plain one on the first point, Shift on the others.
    void select_by_clicks(const std::vector<std::pair<int, int>> &points) {
        for (size_t i = 0; i < points.size(); i++) {
            shift(i > 0);
            click(1, points[i].first, points[i].second);
            release(1, points[i].first, points[i].second);
        }
        shift(false);
    }
    static Uint8 dash(int phase) {
        return (phase & 7) <= 3 ? 255 : 0;
    }
};

// One click of a sequence and the selection after it.
struct click_step {
    const char *name;
    int button;
    bool shift;
    int x;
    int y;
    indices perm;
    indices temp;
    int type;
    int id;
    bool draggable;
};

TEST_F(editor_many, shift_click_adds_and_removes_and_a_plain_click_goes_back_to_one) {
    set_objects(0, {{100, 0, 0, -1}, {100, 40, 0, -1}});
    set_objects(1, {{200, 100, 0, -1}, {201, 200, 0, -1}});
    const click_step steps[] = {
        {"a plain click selects one", 1, false, 2, 2, {0}, {}, 0, 0, true},
        {"shift adds one of the same list", 1, true, 42, 2, {0, 1}, {}, 0, 1, true},
        {"shift with the right button adds one of the other list",
         3,
         true,
         102,
         2,
         {0, 1},
         {0},
         1,
         0,
         true},
        {"shift on a selected one removes it", 1, true, 2, 2, {1}, {0}, 1, 0, false},
        {"removing the primary makes the first one left primary",
         1,
         true,
         102,
         2,
         {1},
         {},
         0,
         1,
         false},
        {"shift where no object is keeps the selection", 1, true, 300, 300, {1}, {}, 0, 1, false},
        {"and so does a right click there", 3, true, 300, 300, {1}, {}, 0, 1, false},
        {"shift adds again", 1, true, 202, 1, {1}, {1}, 1, 1, true},
        {"a plain right click goes back to one", 3, false, 42, 2, {1}, {}, 0, 1, true},
        {"removing the last one selects nothing", 1, true, 42, 2, {}, {}, 0, -1, false},
        {"a plain click where no object is selects nothing",
         1,
         false,
         300,
         300,
         {},
         {},
         0,
         -1,
         true},
    };
    for (const click_step &step : steps) {
        SCOPED_TRACE(step.name);
        editor.redraw = false;
        shift(step.shift);
        click(step.button, step.x, step.y);
        release(step.button, step.x, step.y);
        expect_selected(step.perm, step.temp, step.type, step.id);
        EXPECT_EQ(editor.selection_draggable, step.draggable);
        EXPECT_TRUE(editor.redraw);
        EXPECT_FALSE(rectangle_select.active);
    }
}

TEST_F(editor_many, a_plain_press_on_one_of_several_keeps_them_until_a_release_without_a_move) {
    set_objects(0, {{100, 0, 0, -1}});
    set_objects(1, {{200, 100, 0, -1}, {201, 200, 0, -1}});
    select_by_clicks({{2, 2}, {102, 2}, {202, 1}});
    expect_selected({0}, {0, 1}, 1, 1);
    // Pressed on the first: all stay selected, it is the primary, and a
    // release with less than a grid step of movement selects it alone.
    click(1, 2, 2);
    expect_selected({0}, {0, 1}, 0, 0);
    move(5, 3, SDL_BUTTON(1), 3, 1);
    expect_selected({0}, {0, 1}, 0, 0);
    release(1, 5, 3);
    expect_selected({0}, {}, 0, 0);
    EXPECT_EQ(list(0)[0], (level_object_struct{100, 0, 0, -1}));
    EXPECT_TRUE(history.steps.empty());
}

TEST_F(editor_many, a_drag_moves_every_selected_object_on_the_grid_with_the_primary_s_remainders) {
    const drag_case cases[] = {
        {"+5 and +5 across", {{5, 0}, {5, 0}}, 8, 0, 2, 0},
        {"-5 and -4 across", {{-5, 0}, {-4, 0}}, -8, 0, -1, 0},
        {"+1 three times down", {{0, 1}, {0, 1}, {0, 1}}, 0, 2, 0, 1},
        {"both ways at once", {{17, -3}, {-1, 0}}, 16, -2, 0, -1},
    };
    const object_list perm = {{100, 40, 40, -1}, {6000, 200, 100, -1}};
    const object_list temp = {{200, 100, 60, -1}};
    for (const drag_case &c : cases) {
        SCOPED_TRACE(c.name);
        set_objects(0, perm);
        set_objects(1, temp);
        history_clear(&history);
        select_by_clicks({{41, 41}, {101, 61}, {200, 100}});
        expect_selected({0, 1}, {0}, 0, 1);
        selection_struct before = editor.selection;
        // The press on a member keeps them all.
        click(1, 101, 61);
        int x = 101;
        int y = 61;
        for (const auto &m : c.moves) {
            x += m.first;
            y += m.second;
            move(x, y, SDL_BUTTON(1), m.first, m.second);
        }
        EXPECT_EQ(editor.mouse_snap_x, c.snap_x);
        EXPECT_EQ(editor.mouse_snap_y, c.snap_y);
        auto moved = [&c](const level_object_struct &o) {
            return level_object_struct{o.id, static_cast<Sint16>(o.x + c.dx),
                                       static_cast<Sint16>(o.y + c.dy), -1};
        };
        EXPECT_EQ(list(0), (object_list{moved(perm[0]), moved(perm[1])}));
        EXPECT_EQ(list(1), (object_list{moved(temp[0])}));
        // A drag that moved keeps them all selected after the release.
        release(1, x, y);
        expect_selected({0, 1}, {0}, 1, 0);
        // The drag is one edit, undone with the whole selection it started from.
        move(x, y, 0, 0, 0);
        ASSERT_EQ(history.steps.size(), 1u);
        press(SDLK_z, KMOD_LCTRL);
        EXPECT_EQ(list(0), perm);
        EXPECT_EQ(list(1), temp);
        expect_selected(before.members[0], before.members[1], 1, 0);
        press(SDLK_y, KMOD_LCTRL);
        EXPECT_EQ(list(0), (object_list{moved(perm[0]), moved(perm[1])}));
        expect_selected({0, 1}, {0}, 1, 0);
    }
}

TEST_F(editor_many, the_pointer_on_an_edge_carries_every_dragged_object_with_the_view) {
    level.width = 2000;
    level.height = 2000;
    editor.level_x = 100;
    editor.level_y = 100;
    set_objects(0, {{100, 140, 140, -1}});
    set_objects(1, {{200, 300, 300, -1}});
    select_by_clicks({{41, 41}, {201, 201}});
    click(1, 41, 41);
    // Down to the bottom row with the button held: the view scrolls 4 a frame.
    move(41, 479, SDL_BUTTON(1), 0, 438);
    EXPECT_EQ(list(0)[0].y, 140 + 438);
    EXPECT_EQ(list(1)[0].y, 300 + 438);
    editor_scroll();
    EXPECT_EQ(editor.level_y, 104);
    EXPECT_EQ(list(0)[0].y, 140 + 442);
    EXPECT_EQ(list(1)[0].y, 300 + 442);
    EXPECT_EQ(list(0)[0].x, 140);
    EXPECT_EQ(list(1)[0].x, 300);
}

TEST_F(editor_many, the_move_keys_move_all_and_the_id_keys_only_the_primary) {
    const object_list perm = {{100, 40, 40, -1}, {6000, 200, 100, -1}};
    const object_list temp = {{200, 100, 60, -1}};
    set_objects(0, perm);
    set_objects(1, temp);
    select_by_clicks({{41, 41}, {101, 61}});
    shift(true);
    press(SDLK_LEFT, KMOD_LSHIFT);
    shift(false);
    press(SDLK_KP2);
    EXPECT_EQ(list(0), (object_list{{100, 24, 42, -1}, perm[1]}));
    EXPECT_EQ(list(1), (object_list{{200, 84, 62, -1}}));
    EXPECT_EQ(history.steps.size(), 2u);
    // The temporary object is the primary: End gives it the next kind alone.
    press(SDLK_END);
    EXPECT_EQ(list(1)[0].id, 201);
    EXPECT_EQ(list(0)[0].id, 100);
    expect_selected({0}, {0}, 1, 0);
    // Page Down goes on from the primary, alone.
    press(SDLK_PAGEDOWN);
    expect_selected({0}, {}, 0, 0);
    press(SDLK_z, KMOD_LCTRL);
    press(SDLK_z, KMOD_LCTRL);
    expect_selected({0}, {0}, 1, 0);
    EXPECT_EQ(list(0), (object_list{{100, 24, 40, -1}, perm[1]}));
    EXPECT_EQ(list(1), (object_list{{200, 84, 60, -1}}));
}

// A selection set by hand: members and a primary.
void select_members(const indices &perm, const indices &temp, int type, int id) {
    editor.selection = selection_struct{type, id, {perm, temp}};
    editor.selection_draggable = true;
}

TEST_F(editor_many, insert_copies_every_selected_object_after_itself_as_one_edit) {
    object_list perm;
    for (int i = 0; i < 5; i++) {
        perm.push_back({100, static_cast<Sint16>(10 * i), 0, -1});
    }
    const object_list temp = {{200, 1, 1, -1}, {201, 2, 2, -1}, {200, 3, 3, -1}};
    set_objects(0, perm);
    set_objects(1, temp);
    select_members({1, 3, 4}, {0, 2}, 0, 3);
    press(SDLK_INSERT);
    auto copy = [](const level_object_struct &o) {
        return level_object_struct{o.id, static_cast<Sint16>(o.x + 8), static_cast<Sint16>(o.y + 8),
                                   -1};
    };
    const object_list perm_after = {perm[0], perm[1],       copy(perm[1]), perm[2],
                                    perm[3], copy(perm[3]), perm[4],       copy(perm[4])};
    const object_list temp_after = {temp[0], copy(temp[0]), temp[1], temp[2], copy(temp[2])};
    EXPECT_EQ(list(0), perm_after);
    EXPECT_EQ(list(1), temp_after);
    expect_selected({2, 5, 7}, {1, 4}, 0, 5);
    ASSERT_EQ(history.steps.size(), 1u);
    press(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(list(0), perm);
    EXPECT_EQ(list(1), temp);
    expect_selected({1, 3, 4}, {0, 2}, 0, 3);
    press(SDLK_y, KMOD_LCTRL);
    EXPECT_EQ(list(0), perm_after);
    EXPECT_EQ(list(1), temp_after);
    expect_selected({2, 5, 7}, {1, 4}, 0, 5);
    // Again: the copies are copied.
    press(SDLK_KP0);
    EXPECT_EQ(list(0)[3], copy(copy(perm[1])));
    EXPECT_EQ(level.objects[0], 11);
}

struct delete_case {
    const char *name;
    indices perm;
    indices temp;
    int type;
    int id;
    object_list perm_after;
    object_list temp_after;
    int type_after;
    int id_after;
};

TEST_F(editor_many, delete_removes_every_selected_object_and_selects_the_one_before_the_primary) {
    const object_list perm = {
        {100, 0, 0, -1}, {100, 10, 0, -1}, {100, 20, 0, -1}, {100, 30, 0, -1}, {100, 40, 0, -1}};
    const object_list temp = {{200, 1, 1, -1}, {201, 2, 2, -1}, {200, 3, 3, -1}};
    const delete_case cases[] = {
        {"from both lists", {1, 3, 4}, {0, 2}, 0, 3, {perm[0], perm[2]}, {temp[1]}, 0, 1},
        {"the first ones: the last left is selected",
         {0, 1},
         {1},
         0,
         1,
         {perm[2], perm[3], perm[4]},
         {temp[0], temp[2]},
         0,
         2},
        {"a whole list: nothing is selected",
         {2},
         {0, 1, 2},
         1,
         1,
         {perm[0], perm[1], perm[3], perm[4]},
         {},
         1,
         -1},
        {"the primary after others of its list",
         {4},
         {0, 2},
         1,
         2,
         {perm[0], perm[1], perm[2], perm[3]},
         {temp[1]},
         1,
         0},
    };
    for (const delete_case &c : cases) {
        SCOPED_TRACE(c.name);
        set_objects(0, perm);
        set_objects(1, temp);
        history_clear(&history);
        select_members(c.perm, c.temp, c.type, c.id);
        press(SDLK_DELETE);
        EXPECT_EQ(list(0), c.perm_after);
        EXPECT_EQ(list(1), c.temp_after);
        indices alone;
        if (c.id_after >= 0) {
            alone.push_back(c.id_after);
        }
        expect_selected(c.type_after == 0 ? alone : indices(),
                        c.type_after == 1 ? alone : indices(), c.type_after, c.id_after);
        ASSERT_EQ(history.steps.size(), 1u);
        press(SDLK_z, KMOD_LCTRL);
        EXPECT_EQ(list(0), perm);
        EXPECT_EQ(list(1), temp);
        expect_selected(c.perm, c.temp, c.type, c.id);
        press(SDLK_y, KMOD_LCTRL);
        EXPECT_EQ(list(0), c.perm_after);
        EXPECT_EQ(list(1), c.temp_after);
        EXPECT_EQ(editor.selection.selected_id, c.id_after);
    }
}

TEST_F(editor_many, a_shift_drag_from_an_empty_point_selects_what_lies_wholly_inside) {
    // Inside [10, 62) x [10, 42): perm 0 and the front perm 2 and temp 0; perm
    // 1 reaches out of it; perm 3 has no definition, so no box; temp 1 lies
    // outside.
    set_objects(0, {{100, 16, 20, -1}, {100, 56, 20, -1}, {6000, 24, 30, -1}, {77, 20, 22, -1}});
    set_objects(1, {{200, 30, 34, -1}, {201, 90, 40, -1}});
    shift(true);
    click(1, 10, 10);
    EXPECT_TRUE(rectangle_select.active);
    expect_selected({}, {}, 0, -1);
    move(61, 41, SDL_BUTTON(1), 51, 31);
    EXPECT_TRUE(editor.redraw);
    // The outline, drawn each frame at the selection frame's phase.
    int phase = box_dashed_phase();
    compose();
    for (int i = 0; i < 51; i++) {
        ASSERT_EQ(pixel(10 + i, 10), dash(phase + i)) << i;
    }
    for (int i = 0; i < 31; i++) {
        ASSERT_EQ(pixel(61, 10 + i), dash(phase + 51 + i)) << i;
    }
    EXPECT_EQ(pixel(9, 10), 0);
    EXPECT_EQ(pixel(62, 41), 0);
    // Dragging it moved nothing.
    EXPECT_EQ(list(0)[0], (level_object_struct{100, 16, 20, -1}));
    release(1, 61, 41);
    EXPECT_FALSE(rectangle_select.active);
    expect_selected({0, 2}, {0}, 0, 2);
    EXPECT_TRUE(history.steps.empty());
    compose();
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(pixel(10 + i, 10), 0) << "the outline stays after the release";
    }
}

struct rectangle_case {
    const char *name;
    std::pair<int, int> from;
    std::pair<int, int> to;
    // Selected by a click first, or (-1, -1) for nothing.
    std::pair<int, int> first;
    indices perm;
    indices temp;
    int type;
    int id;
};

TEST_F(editor_many, the_rectangle_grows_with_the_view_scrolling_under_the_pointer) {
    level.width = 2000;
    level.height = 2000;
    editor.level_x = 100;
    editor.level_y = 100;
    // 16 x 6 boxes below the screen's bottom row (level row 579 before the
    // view scrolls, 603 after): the first ends above row 603, the second not.
    set_objects(0, {{100, 150, 590, -1}, {100, 160, 600, -1}});
    shift(true);
    click(1, 40, 40);
    move(80, 479, SDL_BUTTON(1), 40, 439);
    for (int frame = 0; frame < 3; frame++) {
        editor_scroll();
    }
    // Shift doubles the scrolling: 8 rows a frame.
    EXPECT_EQ(editor.level_y, 124);
    editor.redraw = true;
    compose();
    EXPECT_EQ(rectangle_select.frame.y, 40 - 24);
    EXPECT_EQ(rectangle_select.frame.h, 479 - 16 + 1);
    release(1, 80, 479);
    expect_selected({0}, {}, 0, 0);
}

TEST_F(editor_many, the_rectangle_adds_to_the_selection_and_picks_a_primary_as_a_click_would) {
    // perm 0 (16 x 6 at 100, 100), perm 1 (front, 8 x 2 at 120, 100),
    // temp 0 (32 x 8 at 100, 110), temp 1 (8 x 2 at 300, 300).
    set_objects(0, {{100, 100, 100, -1}, {6000, 120, 100, -1}});
    set_objects(1, {{200, 100, 110, -1}, {201, 300, 300, -1}});
    const rectangle_case cases[] = {
        {"around all three near: the front perm one",
         {99, 99},
         {131, 117},
         {-1, -1},
         {0, 1},
         {0},
         0,
         1},
        {"drawn from the bottom right", {132, 118}, {100, 100}, {-1, -1}, {0, 1}, {0}, 0, 1},
        {"one pixel short of temp 0", {99, 99}, {130, 117}, {-1, -1}, {0, 1}, {}, 0, 1},
        {"without a front one: the last temp one", {99, 105}, {131, 117}, {-1, -1}, {}, {0}, 1, 0},
        {"perm only: the last one", {99, 99}, {116, 106}, {-1, -1}, {0}, {}, 0, 0},
        {"added to a selection, whose primary stays",
         {99, 99},
         {131, 117},
         {301, 301},
         {0, 1},
         {0, 1},
         1,
         1},
        {"nothing inside: nothing changes", {200, 200}, {250, 250}, {301, 301}, {}, {1}, 1, 1},
    };
    for (const rectangle_case &c : cases) {
        SCOPED_TRACE(c.name);
        selection_set_single(&editor.selection, 0, -1);
        if (c.first.first >= 0) {
            shift(false);
            click(1, c.first.first, c.first.second);
            release(1, c.first.first, c.first.second);
        }
        shift(true);
        click(1, c.from.first, c.from.second);
        move(c.to.first, c.to.second, SDL_BUTTON(1), c.to.first - c.from.first,
             c.to.second - c.from.second);
        release(1, c.to.first, c.to.second);
        expect_selected(c.perm, c.temp, c.type, c.id);
    }
}

TEST_F(
    editor_many,
    without_shift_a_drag_from_an_empty_point_does_nothing_and_the_right_button_draws_no_rectangle) {
    set_objects(0, {{100, 100, 100, -1}});
    set_objects(1, {{200, 300, 300, -1}});
    select_by_clicks({{101, 101}, {301, 301}});
    click(1, 10, 10);
    expect_selected({}, {}, 0, -1);
    move(200, 200, SDL_BUTTON(1), 190, 190);
    release(1, 200, 200);
    EXPECT_FALSE(rectangle_select.active);
    expect_selected({}, {}, 0, -1);
    EXPECT_EQ(list(0)[0], (level_object_struct{100, 100, 100, -1}));

    shift(true);
    click(3, 10, 10);
    EXPECT_FALSE(rectangle_select.active);
    move(400, 400, SDL_BUTTON(3), 390, 390);
    release(3, 400, 400);
    expect_selected({}, {}, 0, -1);

    // A rectangle whose button was let go outside the window ends at the
    // next motion without it.
    click(1, 10, 10);
    move(350, 350, SDL_BUTTON(1), 340, 340);
    move(350, 350, 0, 0, 0);
    EXPECT_FALSE(rectangle_select.active);
    expect_selected({0}, {0}, 1, 0);
}

TEST_F(editor_many, every_selected_object_is_framed_and_the_panels_show_the_primary) {
    install_test_font();
    set_objects(0, {{100, 40, 20, -1}, {100, 900, 20, -1}});
    set_objects(1, {{200, 100, 60, -1}});
    select_members({0, 1}, {0}, 1, 0);
    editor.redraw = true;
    int phase = box_dashed_phase();
    compose();
    // The primary's panels and preview.
    EXPECT_EQ(read_text(132, 441, 10), "temp     0");
    EXPECT_EQ(read_text(148, 451, 8), "id   200");
    EXPECT_EQ(read_text(156, 461, 7), "x   100");
    EXPECT_EQ(read_text(156, 471, 7), "y    60");
    EXPECT_EQ(panels.preview_panel.w, 34);
    EXPECT_EQ(panels.preview_panel.h, 10);
    // A frame around each on the screen, all with the dashes of one phase;
    // the one beyond the screen's right edge has none.
    EXPECT_EQ(editor.selection_frame.x, 99);
    ASSERT_EQ(editor.member_frames.size(), 1u);
    for (int i = 0; i < 17; i++) {
        ASSERT_EQ(pixel(39 + i, 19), dash(phase + i)) << "member " << i;
    }
    for (int i = 0; i < 33; i++) {
        ASSERT_EQ(pixel(99 + i, 59), dash(phase + i)) << "primary " << i;
    }
    // The next frame's dashes are one step on, for both.
    compose();
    EXPECT_EQ(pixel(39 + 3, 19), dash(phase + 4));
    EXPECT_EQ(pixel(99 + 3, 59), dash(phase + 4));

    // A press on the other makes it the primary.
    click(1, 41, 21);
    editor.redraw = true;
    compose();
    EXPECT_EQ(read_text(132, 441, 10), "perm     0");
    EXPECT_EQ(read_text(156, 461, 7), "x    40");
    EXPECT_EQ(panels.preview_panel.w, 18);
    EXPECT_EQ(editor.member_frames.size(), 1u);
    EXPECT_EQ(editor.member_frames[0].x, 99);
}

// The two levels of the copy and paste tests, each with its own style.
class editor_clipboard : public editor_many {
  protected:
    void first_level() {
        set_definitions(0, {{100, 2, 3, {1}}, {6000, 1, 1, {2}}});
        set_definitions(1, {{200, 4, 4, {3}}, {201, 1, 1, {4}}});
        set_objects(0, {{100, 40, 20, -1}, {6000, 200, 100, -1}});
        set_objects(1, {{201, 64, 30, -1}});
        history_clear(&history);
        editor_reset();
        panels.level_panel.y = 440;
        panels.object_panel.y = 440;
    }
    // A style that defines none of the first level's permanent ids.
    void second_level() {
        set_definitions(0, {{300, 1, 1, {5}}});
        set_definitions(1, {{200, 4, 4, {6}}, {201, 2, 2, {7}}});
        set_objects(0, {{300, 0, 0, -1}});
        set_objects(1, {{200, 8, 8, -1}});
        history_clear(&history);
        editor_reset();
        panels.level_panel.y = 440;
        panels.object_panel.y = 440;
    }
    std::string clipboard_file() const {
        return state_directory + "/quorvedit/clipboard";
    }
};

TEST_F(editor_clipboard, objects_copied_from_one_level_are_pasted_into_another_at_the_pointer) {
    first_level();
    select_by_clicks({{41, 21}, {65, 31}});
    capture_stdout();
    press(SDLK_c, KMOD_LCTRL);
    EXPECT_EQ(captured_stdout(), "copied 2 objects\n");
    EXPECT_TRUE(file_exists(clipboard_file()));
    EXPECT_TRUE(history.steps.empty());

    second_level();
    editor.level_x = 16;
    editor.level_y = 4;
    // The pointer at level point (117, 55): the primary goes to (112, 54).
    move(101, 51, 0, 0, 0);
    capture_stdout();
    press(SDLK_v, KMOD_RCTRL);
    EXPECT_EQ(captured_stdout(), "");
    const object_list perm = {{300, 0, 0, -1}, {100, 112 - 24, 54 - 10, -1}};
    const object_list temp = {{200, 8, 8, -1}, {201, 112, 54, -1}};
    EXPECT_EQ(list(0), perm);
    EXPECT_EQ(list(1), temp);
    expect_selected({1}, {1}, 1, 1);
    EXPECT_FALSE(editor.selection_draggable);
    // Its id has no definition here: it is kept as it is, undrawn but selected.
    editor.redraw = true;
    compose();
    EXPECT_EQ(level.object[0][1].style_id, -1);
    EXPECT_EQ(pixel(112 - 24 - 16, 54 - 10 - 4), 0);
    EXPECT_EQ(pixel(112 - 16, 54 - 4), 7);

    // One edit, undone and redone with its selection.
    ASSERT_EQ(history.steps.size(), 1u);
    press(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(list(0), (object_list{perm[0]}));
    EXPECT_EQ(list(1), (object_list{temp[0]}));
    expect_selected({}, {}, 0, -1);
    press(SDLK_y, KMOD_LCTRL);
    EXPECT_EQ(list(0), perm);
    EXPECT_EQ(list(1), temp);
    expect_selected({1}, {1}, 1, 1);

    // Cut: the pasted ones go to the clipboard and away; pasted again
    // somewhere else on the grid.
    capture_stdout();
    press(SDLK_x, KMOD_LCTRL);
    EXPECT_EQ(captured_stdout(), "copied 2 objects\n");
    EXPECT_EQ(list(0), (object_list{perm[0]}));
    EXPECT_EQ(list(1), (object_list{temp[0]}));
    move(7, 3, 0, 0, 0);
    press(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(list(0), (object_list{perm[0], {100, 16 - 24, 6 - 10, -1}}));
    EXPECT_EQ(list(1), (object_list{temp[0], {201, 16, 6, -1}}));
    EXPECT_EQ(history.steps.size(), 3u);

    // Back in the first level, the clipboard is what the second one copied last.
    first_level();
    move(0, 0, 0, 0, 0);
    press(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(list(1), (object_list{{201, 64, 30, -1}, {201, 0, 0, -1}}));
    EXPECT_EQ(list(0)[2], (level_object_struct{100, -24, -10, -1}));
}

TEST_F(editor_clipboard, copy_and_cut_need_a_selection_and_keys_without_ctrl_do_nothing) {
    first_level();
    capture_stdout();
    press(SDLK_c, KMOD_LCTRL);
    press(SDLK_x, KMOD_LCTRL);
    std::string output = captured_stdout();
    EXPECT_NE(output.find("src/quorvedit.cpp:"), std::string::npos);
    EXPECT_NE(output.find(" nothing selected, cannot copy\n"), std::string::npos) << output;
    EXPECT_NE(output.find(" nothing selected, cannot cut\n"), std::string::npos) << output;
    EXPECT_FALSE(file_exists(clipboard_file()));
    select_by_clicks({{41, 21}});
    capture_stdout();
    press(SDLK_c);
    press(SDLK_x);
    press(SDLK_v);
    EXPECT_EQ(captured_stdout(), "");
    EXPECT_FALSE(file_exists(clipboard_file()));
    EXPECT_EQ(level.objects[0], 2);
}

TEST_F(editor_clipboard, a_cut_whose_copy_fails_deletes_nothing) {
    first_level();
    select_by_clicks({{41, 21}, {65, 31}});
    // A file where the state folder must go.
    write_file(state_directory + "/quorvedit", {1});
    capture_stdout();
    press(SDLK_x, KMOD_LCTRL);
    std::string output = captured_stdout();
    EXPECT_NE(output.find("\t" + clipboard_file() + "\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("copied"), std::string::npos) << output;
    EXPECT_EQ(level.objects[0], 2);
    EXPECT_EQ(level.objects[1], 1);
    EXPECT_TRUE(history.steps.empty());
    expect_selected({0}, {0}, 1, 0);
}

struct damaged_case {
    const char *name;
    bytes file;
    const char *reason;
};

TEST_F(editor_clipboard, a_damaged_or_missing_clipboard_is_refused_with_a_line_and_pastes_nothing) {
    first_level();
    select_by_clicks({{41, 21}, {65, 31}});
    capture_stdout();
    press(SDLK_c, KMOD_LCTRL);
    EXPECT_EQ(captured_stdout(), "copied 2 objects\n");
    const bytes good = read_file(clipboard_file());
    bytes flipped = good;
    flipped[good.size() - 6] ^= 1;
    const damaged_case cases[] = {
        {"cut short", bytes(good.begin(), good.end() - 1),
         "damaged: 35 bytes where 2 objects take 36"},
        {"a changed byte", flipped, "damaged: its checksum does not match"},
        {"a level file", level_objects_bytes({{100, 1, 1, -1}}),
         "not a clipboard file of this editor"},
        {"empty", {}, "not a clipboard file of this editor"},
    };
    for (const damaged_case &c : cases) {
        SCOPED_TRACE(c.name);
        write_file(clipboard_file(), c.file);
        second_level();
        capture_stdout();
        press(SDLK_v, KMOD_LCTRL);
        expect_reasoned_reports(captured_stdout(),
                                {{"src/clipboard.cpp", clipboard_file(), c.reason}});
        EXPECT_EQ(list(0), (object_list{{300, 0, 0, -1}}));
        EXPECT_EQ(list(1), (object_list{{200, 8, 8, -1}}));
        EXPECT_TRUE(history.steps.empty());
    }
    unlink(clipboard_file().c_str());
    capture_stdout();
    press(SDLK_v, KMOD_LCTRL);
    expect_reasoned_reports(captured_stdout(), {{"src/clipboard.cpp", clipboard_file(),
                                                 "nothing has been copied yet"}});
    EXPECT_EQ(level.objects[0], 1);
}

// A FIFO, a device or a link in the clipboard's place is refused unread,
// without waiting for a writer, and nothing is pasted.
TEST_F(editor_clipboard, a_clipboard_that_is_no_regular_file_is_refused_unread) {
    first_level();
    select_by_clicks({{41, 21}});
    capture_stdout();
    press(SDLK_c, KMOD_LCTRL);
    EXPECT_EQ(captured_stdout(), "copied 1 object\n");
    const std::string real = state_directory + "/quorvedit/real";
    ASSERT_EQ(rename(clipboard_file().c_str(), real.c_str()), 0);
    struct hostile_case {
        const char *name;
        std::function<void()> make;
        const char *reason;
    };
    const std::vector<hostile_case> cases = {
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(clipboard_file().c_str(), 0600), 0); },
         "a FIFO, not a regular file; it is not read"},
        {"a device", [&] { ASSERT_EQ(symlink("/dev/zero", clipboard_file().c_str()), 0); },
         "a symbolic link, which is not followed here; it is not read"},
        {"a link to a good clipboard",
         [&] { ASSERT_EQ(symlink(real.c_str(), clipboard_file().c_str()), 0); },
         "a symbolic link, which is not followed here; it is not read"},
    };
    for (const hostile_case &c : cases) {
        SCOPED_TRACE(c.name);
        unlink(clipboard_file().c_str());
        c.make();
        second_level();
        capture_stdout();
        press(SDLK_v, KMOD_LCTRL);
        expect_reasoned_reports(captured_stdout(),
                                {{"src/clipboard.cpp", clipboard_file(), c.reason}});
        EXPECT_EQ(list(0), (object_list{{300, 0, 0, -1}}));
        EXPECT_EQ(list(1), (object_list{{200, 8, 8, -1}}));
        EXPECT_TRUE(history.steps.empty());
    }
}

// A clipboard of more objects than a list takes (a clipboard holds up to
// two lists' worth) is refused whole: a save could not write the list.
TEST_F(editor_clipboard, a_paste_past_the_list_limit_is_refused_whole) {
    clipboard_struct huge;
    huge.objects.assign(level_objects_limit + 1, {1, 201, 8, 2});
    huge.objects[0] = {1, 201, 0, 0};
    huge.primary = 0;
    ASSERT_EQ(clipboard_write(&huge), 0);
    second_level();
    capture_stdout();
    press(SDLK_v, KMOD_LCTRL);
    std::string output = captured_stdout();
    EXPECT_TRUE(
        std::regex_match(output, std::regex("src/edit\\.cpp:[0-9]+\tthe temp list holds 1 "
                                            "objects; 1000001 more would pass the 1000000 "
                                            "that a level file may hold, nothing was added\n")))
        << output;
    EXPECT_EQ(list(0), (object_list{{300, 0, 0, -1}}));
    EXPECT_EQ(list(1), (object_list{{200, 8, 8, -1}}));
    EXPECT_TRUE(history.steps.empty());
}

// Insert copies every selected object or none, and neither it nor a pick
// from the object palette grows a list past the most a load reads back.
TEST_F(editor_many, duplicates_and_placements_stop_at_the_list_limit) {
    // Three objects to click, the rest far outside the view, two places left.
    object_list objects(level_objects_limit - 2, {201, -30000, -30000, -1});
    objects[0] = {201, 0, 0, -1};
    objects[1] = {201, 40, 0, -1};
    objects[2] = {201, 80, 0, -1};
    set_objects(1, objects);
    objects.clear();
    select_by_clicks({{1, 1}, {41, 1}, {81, 1}});
    ASSERT_EQ(selection_count(&editor.selection), 3u);
    capture_stdout();
    press(SDLK_INSERT);
    EXPECT_TRUE(std::regex_match(captured_stdout(),
                                 std::regex("src/edit\\.cpp:[0-9]+\tthe temp list holds 999998 "
                                            "objects; 3 more would pass the 1000000 that a "
                                            "level file may hold, nothing was added\n")));
    EXPECT_EQ(level.objects[1], static_cast<int>(level_objects_limit - 2));
    EXPECT_TRUE(history.steps.empty());
    // One selected: its copy fits, twice, then the list is full.
    select_by_clicks({{1, 1}});
    for (int i = 0; i < 2; i++) {
        capture_stdout();
        press(SDLK_INSERT);
        EXPECT_EQ(captured_stdout(), "");
    }
    EXPECT_EQ(level.objects[1], static_cast<int>(level_objects_limit));
    const size_t steps = history.steps.size();
    EXPECT_EQ(steps, 2u);
    capture_stdout();
    press(SDLK_INSERT);
    EXPECT_NE(captured_stdout().find("the temp list holds 1000000 objects; 1 more would pass"),
              std::string::npos);
    EXPECT_EQ(level.objects[1], static_cast<int>(level_objects_limit));
    EXPECT_EQ(history.steps.size(), steps);
    // With nothing selected, a pick from the palette's temporary page would
    // place a new object: refused the same way, and nothing is selected.
    click(1, 300, 300);
    release(1, 300, 300);
    ASSERT_EQ(editor.selection.selected_id, -1);
    // Through the frame loop's dispatch, which hands keys to the palette.
    auto dispatch = [](SDLKey key) {
        SDL_Event ev;
        ev.key = key_event(key);
        editor_handle_event(&ev);
    };
    dispatch(SDLK_TAB);
    dispatch(SDLK_PAGEDOWN);
    capture_stdout();
    dispatch(SDLK_RETURN);
    EXPECT_NE(captured_stdout().find("the temp list holds 1000000 objects; 1 more would pass"),
              std::string::npos);
    EXPECT_EQ(level.objects[1], static_cast<int>(level_objects_limit));
    EXPECT_EQ(history.steps.size(), steps);
    EXPECT_EQ(editor.selection.selected_id, -1);
}

} // namespace

namespace {

// A group whose members stand side by side in their list, with the primary
// first, in the middle or last among them: every group edit must leave the
// primary on the same object (or its copy), which the panels, the preview
// and the id keys then act on.
struct primary_case {
    const char *name;
    int type;
    indices members;
    int primary;
};

class editor_group_primary : public editor_many,
                             public ::testing::WithParamInterface<primary_case> {
  protected:
    // Four objects in each list, each with its own x, so that an object is
    // known by its place.
    void SetUp() override {
        editor_many::SetUp();
        set_definitions(0, {{100, 2, 3, {1}}, {101, 1, 1, {2}}});
        set_definitions(1, {{200, 4, 4, {3}}, {201, 1, 1, {4}}});
        object_list perm, temp;
        for (int i = 0; i < 4; i++) {
            perm.push_back({100, static_cast<Sint16>(40 * i), 0, -1});
            temp.push_back({200, static_cast<Sint16>(40 * i), 100, -1});
        }
        set_objects(0, perm);
        set_objects(1, temp);
        const primary_case &c = GetParam();
        indices lists[2];
        lists[c.type] = c.members;
        lists[1 - c.type] = {0};
        select_members(lists[0], lists[1], c.type, c.primary);
        primary_x = list(c.type)[c.primary].x;
    }
    // The primary, which must be the object first at x primary_x (or, with
    // copied, its copy, 8 pixels right of it).
    void expect_primary_at(Sint16 x) const {
        const selection_struct &s = editor.selection;
        ASSERT_EQ(s.selected_type, GetParam().type);
        ASSERT_GE(s.selected_id, 0);
        EXPECT_EQ(list(s.selected_type)[s.selected_id].x, x);
        EXPECT_TRUE(selection_contains(&s, s.selected_type, s.selected_id));
    }
    Sint16 primary_x = 0;
};

const primary_case primary_cases[] = {
    {"perm_first", 0, {1, 2, 3}, 1},     {"perm_middle", 0, {1, 2, 3}, 2},
    {"perm_last", 0, {1, 2, 3}, 3},      {"temp_first", 1, {0, 1}, 0},
    {"temp_last", 1, {0, 1}, 1},         {"temp_middle", 1, {0, 1, 2, 3}, 2},
    {"perm_first_of_all", 0, {0, 1}, 0},
};

TEST_P(editor_group_primary, insert_makes_the_copy_of_the_primary_the_primary) {
    press(SDLK_INSERT);
    expect_primary_at(primary_x + 8);
    compose();
    // The next id key re-kinds that copy and nothing else.
    const int type = GetParam().type;
    const int primary = editor.selection.selected_id;
    const object_list before = list(type);
    press(SDLK_END);
    const object_list after = list(type);
    for (size_t i = 0; i < after.size(); i++) {
        if (static_cast<int>(i) == primary) {
            EXPECT_NE(after[i].id, before[i].id) << "the primary was not re-kinded";
        } else {
            EXPECT_EQ(after[i], before[i]) << "object " << i << " was re-kinded";
        }
    }
    // And the save writes that new kind on the copy of the primary.
    level.temp = 4;
    level.perm = 5;
    session.level_number = 7;
    session.level_loaded = true;
    press(SDLK_BACKQUOTE);
    EXPECT_EQ(read_file(type == 0 ? "LEVELS/PERM005.OBS" : "LEVELS/TEMP004.OBS"),
              level_objects_bytes(after));
    // Undone, the primary is the original again.
    press(SDLK_z, KMOD_LCTRL);
    press(SDLK_z, KMOD_LCTRL);
    expect_primary_at(primary_x);
}

TEST_P(editor_group_primary, restacking_keeps_the_primary_on_its_object) {
    const int hows[] = {selection_back_one, selection_forward_one, selection_to_start,
                        selection_to_end};
    for (int how : hows) {
        edit_begin(&editor.selection);
        selection_restack(&editor.selection, how);
        edit_end(&editor.selection);
        expect_primary_at(primary_x);
    }
}

TEST_P(editor_group_primary, copy_and_paste_keep_the_primary_on_its_copy) {
    press(SDLK_c, KMOD_LCTRL);
    editor.mouse_x = 304;
    editor.mouse_y = 200;
    press(SDLK_v, KMOD_LCTRL);
    // The primary is pasted at the pointer.
    expect_primary_at(static_cast<Sint16>(304 + editor.level_x));
}

TEST_P(editor_group_primary, delete_selects_what_stood_before_the_primary) {
    const primary_case &c = GetParam();
    const object_list before = list(c.type);
    press(SDLK_DELETE);
    // The object before the first member, or when there is none the last
    // object left in the list.
    const int first = c.members.front();
    const Sint16 expected = first > 0 ? before[first - 1].x : before.back().x;
    if (first == 0 && c.members.back() == static_cast<int>(before.size()) - 1) {
        EXPECT_EQ(editor.selection.selected_id, -1);
        return;
    }
    expect_primary_at(expected);
}

TEST_P(editor_group_primary, a_pick_from_the_palette_re_kinds_the_primary_alone) {
    const int type = GetParam().type;
    const int primary = editor.selection.selected_id;
    const object_list before = list(type);
    key(SDLK_TAB);
    ASSERT_EQ(editor.mode, editor_mode_palette);
    key(SDLK_RIGHT);
    key(SDLK_RETURN);
    ASSERT_EQ(editor.mode, editor_mode_level);
    const object_list after = list(type);
    for (size_t i = 0; i < after.size(); i++) {
        if (static_cast<int>(i) == primary) {
            EXPECT_NE(after[i].id, before[i].id) << "the primary was not re-kinded";
        } else {
            EXPECT_EQ(after[i], before[i]) << "object " << i << " was re-kinded";
        }
    }
    expect_primary_at(primary_x);
}

INSTANTIATE_TEST_SUITE_P(cases, editor_group_primary, ::testing::ValuesIn(primary_cases),
                         [](const ::testing::TestParamInfo<primary_case> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
