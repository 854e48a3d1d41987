// Placing many objects quickly under the dummy driver: once a kind is picked
// in the object palette, Space and Ctrl+left click place another object of
// it at the pointer, selected, each one an edit of its own for undo; without
// a kind picked they refuse (Space) or select (Ctrl+click); the keys they sit
// beside keep their meaning.
#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "keys.h"
#include "session.h"
#include "stamp.h"
#include "test_support.h"

namespace {

typedef std::vector<level_object_struct> object_list;

class editor_place : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        history_clear(&history);
        // A 16 x 2 and a 24 x 6 permanent kind, an 8 x 2 temporary one.
        set_definitions(0, {{100, 2, 1, {10}}, {101, 3, 3, {11}}});
        set_definitions(1, {{200, 1, 1, {13}}});
        set_objects(0, {{100, 400, 300, -1}});
        set_objects(1, {});
        selection_set_single(&editor.selection, 0, -1);
        session.level_loaded = true;
    }
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        history_clear(&history);
        editor_test::TearDown();
    }
    static void point_at(int x, int y) {
        SDL_Event ev = {};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.x = static_cast<Uint16>(x);
        ev.motion.y = static_cast<Uint16>(y);
        editor_handle_event(&ev);
    }
    static void control(bool held) {
        SDL_SetModState(held ? KMOD_LCTRL : KMOD_NONE);
        editor_sample_modifiers();
    }
    // Tab, the highlight stepped right steps times, Return: with nothing
    // selected, the palette places one in the middle of the view.
    static void pick_in_palette(int steps) {
        key(SDLK_TAB);
        ASSERT_EQ(editor.mode, editor_mode_palette);
        for (int i = 0; i < steps; i++) {
            key(SDLK_RIGHT);
        }
        key(SDLK_RETURN);
        ASSERT_EQ(editor.mode, editor_mode_level);
        // The panels in their places, which clicks test.
        compose();
    }
    static object_list list(int type) {
        return object_list(level.object[type], level.object[type] + level.objects[type]);
    }
};

// Each way of placing: what was picked, where the pointer is, and the object
// it must add (its box centred on the pointer, the corner on the 8 x 2 grid).
TEST_F(editor_place, space_and_ctrl_click_place_the_kind_picked_last_at_the_pointer) {
    struct place_case {
        const char *name;
        int steps;     // palette steps right from the first permanent kind
        bool by_click; // Ctrl+left click instead of Space
        int view_x;    // the view origin
        int view_y;
        int x; // pointer
        int y;
        level_object_struct placed;
    };
    const place_case cases[] = {
        // 16 x 2 centred on (100, 50): corner (92, 49) rounded down to (88, 48).
        {"space, first kind", 0, false, 0, 0, 100, 50, {100, 88, 48, 0}},
        // 24 x 6 centred on (100, 51): (88, 48).
        {"space, second kind", 1, false, 0, 0, 100, 51, {101, 88, 48, 1}},
        {"space, scrolled view", 0, false, 64, 30, 100, 50, {100, 152, 78, 0}},
        {"ctrl click, first kind", 0, true, 0, 0, 300, 200, {100, 288, 198, 0}},
        {"ctrl click, second kind", 1, true, 8, 2, 13, 11, {101, 8, 10, 1}},
        // Near the origin the corner goes negative, as a move there would.
        {"space at the corner", 1, false, 0, 0, 3, 1, {101, -16, -2, 1}},
    };
    for (const place_case &c : cases) {
        SCOPED_TRACE(c.name);
        set_objects(0, {{100, 400, 300, -1}});
        selection_set_single(&editor.selection, 0, -1);
        history_clear(&history);
        pick_in_palette(c.steps);
        // The palette placed one; the placing adds another of its kind.
        ASSERT_EQ(level.objects[0], 2);
        const object_list before = list(0);
        editor.level_x = c.view_x;
        editor.level_y = c.view_y;
        point_at(c.x, c.y);
        if (c.by_click) {
            control(true);
            click(SDL_BUTTON_LEFT, c.x, c.y);
            control(false);
        } else {
            key(SDLK_SPACE);
        }
        ASSERT_EQ(level.objects[0], 3);
        EXPECT_EQ(level.object[0][2], c.placed);
        EXPECT_EQ(list(0)[0], before[0]);
        EXPECT_EQ(list(0)[1], before[1]);
        EXPECT_EQ(editor.selection.selected_type, 0);
        EXPECT_EQ(editor.selection.selected_id, 2);
        EXPECT_EQ(selection_count(&editor.selection), 1u);
        EXPECT_TRUE(editor.selection_draggable);
        EXPECT_EQ(level.objects[1], 0);
    }
}

// Five objects in five presses; each is one edit: undo takes them back one at
// a time, newest first, with the selection as it was; redo puts them back.
TEST_F(editor_place, every_object_placed_is_an_edit_of_its_own) {
    pick_in_palette(0);
    const object_list after_pick = list(0);
    std::vector<object_list> states = {after_pick};
    for (int i = 0; i < 5; i++) {
        point_at(40 + 40 * i, 100 + 10 * i);
        if (i % 2 == 0) {
            key(SDLK_SPACE);
        } else {
            control(true);
            click(SDL_BUTTON_LEFT, 40 + 40 * i, 100 + 10 * i);
            control(false);
        }
        states.push_back(list(0));
        EXPECT_EQ(editor.selection.selected_id, level.objects[0] - 1);
    }
    ASSERT_EQ(level.objects[0], 7);
    for (int i = 5; i-- > 0;) {
        key(SDLK_z, KMOD_LCTRL);
        EXPECT_EQ(list(0), states[static_cast<size_t>(i)]) << "after undo " << 5 - i;
        EXPECT_EQ(editor.selection.selected_id, level.objects[0] - 1) << "after undo " << 5 - i;
    }
    for (size_t i = 1; i <= 5; i++) {
        key(SDLK_y, KMOD_LCTRL);
        EXPECT_EQ(list(0), states[i]) << "after redo " << i;
    }
    // One more undo than the placings: the palette's own placing goes too.
    for (int i = 0; i < 6; i++) {
        key(SDLK_z, KMOD_LCTRL);
    }
    EXPECT_EQ(level.objects[0], 1);
}

// A Ctrl+click held drags the object it placed on the 8 x 2 grid, as one
// more edit: undo takes back the drag, then the placing.
TEST_F(editor_place, a_ctrl_click_held_drags_the_object_it_placed) {
    pick_in_palette(0);
    point_at(300, 200);
    control(true);
    click(SDL_BUTTON_LEFT, 300, 200);
    control(false);
    ASSERT_EQ(level.objects[0], 3);
    const level_object_struct placed = level.object[0][2];
    for (int x = 301; x <= 316; x++) {
        SDL_Event ev = {};
        ev.type = SDL_MOUSEMOTION;
        ev.motion = motion_event(x, 200, SDL_BUTTON(1), 1, 0);
        editor_handle_event(&ev);
    }
    release(SDL_BUTTON_LEFT, 316, 200);
    SDL_Event rest = {};
    rest.type = SDL_MOUSEMOTION;
    rest.motion = motion_event(316, 200, 0, 0, 0);
    editor_handle_event(&rest);
    EXPECT_EQ(level.object[0][2].x, placed.x + 16);
    EXPECT_EQ(level.object[0][2].y, placed.y);
    key(SDLK_z, KMOD_LCTRL);
    ASSERT_EQ(level.objects[0], 3);
    EXPECT_EQ(level.object[0][2], placed);
    key(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(level.objects[0], 2);
}

// The kind is the one picked last, also by re-kinding a selected object; a
// placing is refused with a line, changing nothing, when nothing was picked
// or the style no longer has the kind; Ctrl+click without a kind selects.
TEST_F(editor_place, a_placing_without_a_kind_refuses_and_ctrl_click_then_selects) {
    point_at(100, 50);
    const unsigned long state = history_state(&history);
    std::string output;
    capture_stdout();
    key(SDLK_SPACE);
    output = captured_stdout();
    EXPECT_EQ(output, "nothing to place yet: pick a kind in the object palette (Tab) first\n");
    EXPECT_EQ(level.objects[0], 1);
    EXPECT_EQ(history_state(&history), state) << "a refused placing is no edit";

    // Ctrl+click on the object selects it, as a plain click does.
    control(true);
    click(SDL_BUTTON_LEFT, 404, 301);
    control(false);
    EXPECT_EQ(level.objects[0], 1);
    EXPECT_EQ(editor.selection.selected_id, 0);

    // Re-kinding the selected object in the palette picks that kind too.
    key(SDLK_TAB);
    key(SDLK_RIGHT);
    key(SDLK_RETURN);
    ASSERT_EQ(level.object[0][0].id, 101);
    key(SDLK_SPACE);
    ASSERT_EQ(level.objects[0], 2);
    EXPECT_EQ(level.object[0][1].id, 101);

    // A style without that kind any more.
    set_definitions(0, {{100, 2, 1, {10}}});
    capture_stdout();
    key(SDLK_SPACE);
    output = captured_stdout();
    EXPECT_EQ(output, "the style has no perm definition of id 101 to place\n");
    EXPECT_EQ(level.objects[0], 2);
}

// Space and Ctrl sit beside the keys that were there, which keep their meaning:
// Insert still duplicates 8 right and 8 down, Return alone does nothing, a
// plain click selects, Shift+click adds to the selection.
TEST_F(editor_place, the_keys_beside_it_keep_their_meaning) {
    pick_in_palette(1);
    ASSERT_EQ(level.objects[0], 2);
    const level_object_struct placed = level.object[0][1];
    key(SDLK_INSERT);
    ASSERT_EQ(level.objects[0], 3);
    EXPECT_EQ(level.object[0][2].x, placed.x + 8);
    EXPECT_EQ(level.object[0][2].y, placed.y + 8);
    key(SDLK_RETURN);
    EXPECT_EQ(level.objects[0], 3);
    click(SDL_BUTTON_LEFT, 404, 301);
    EXPECT_EQ(level.objects[0], 3);
    EXPECT_EQ(editor.selection.selected_id, 0);
    shift(true);
    click(SDL_BUTTON_LEFT, placed.x + 1, placed.y + 1);
    shift(false);
    EXPECT_EQ(level.objects[0], 3);
    EXPECT_EQ(selection_count(&editor.selection), 2u);
    EXPECT_EQ(keys_lookup(editor_mode_level, SDLK_SPACE, KMOD_NONE), keys_command_place);
    // The right button with Ctrl selects as ever.
    control(true);
    click(SDL_BUTTON_RIGHT, 404, 301);
    control(false);
    EXPECT_EQ(level.objects[0], 3);
    EXPECT_EQ(editor.selection.selected_id, 0);
}

} // namespace
