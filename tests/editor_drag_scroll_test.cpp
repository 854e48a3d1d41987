// A drag is one undo step whatever scrolls it: held W, A, S, D with the
// key repeat the editor sets, the pointer's stale button mask after a
// release, a group of objects; the Shift rectangle's scrolling leaves no
// step; the move keys' repeats each stay a step of their own.
#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "panels.h"
#include "rectangle_select.h"

namespace {

typedef std::vector<level_object_struct> object_list;

class editor_drag_scroll : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        history_clear(&history);
        level.width = 4000;
        level.height = 4000;
        set_definitions(0, {{100, 2, 4, {10}}});
        set_definitions(1, {{200, 2, 4, {13}}});
        set_objects(0, {{100, 96, 96, -1}, {100, 160, 96, -1}});
        set_objects(1, {{200, 224, 96, -1}});
        // The panels where a drawn frame puts them.
        panels.level_panel.y = 440;
        panels.object_panel.y = 440;
        // The pointer rests away from the edges.
        pointer(300, 300, 0);
    }
    void TearDown() override {
        history_clear(&history);
        editor_test::TearDown();
    }

    static void handle(SDL_Event ev) {
        editor_handle_event(&ev);
    }
    static void pointer(int x, int y, int state) {
        SDL_Event ev = {};
        ev.motion = motion_event(x, y, state, x - editor.mouse_x, y - editor.mouse_y);
        handle(ev);
    }
    static void button(Uint8 type, int x, int y) {
        SDL_Event ev = {};
        ev.button = button_event(SDL_BUTTON_LEFT, x, y);
        ev.button.type = type;
        handle(ev);
    }
    static void key(SDLKey sym, SDLMod mod = KMOD_NONE) {
        SDL_Event ev = {};
        ev.key = key_event(sym, mod);
        handle(ev);
    }
    // Holds sym down for frames frames of 40 ms as the frame loop runs them:
    // its key-down at the first frame's start, then the repeats the key
    // repeat makes (after editor_key_repeat_delay, then one every
    // editor_key_repeat_interval), each handled in the frame it falls in,
    // and the scrolling after each frame's events. Returns the key-down
    // events handed on.
    int hold(SDLKey sym, int frames, SDLMod mod = KMOD_NONE) {
        keys[sym] = 1;
        int events = 0;
        int next = 0;
        for (int f = 0; f < frames; f++) {
            const int frame_end = (f + 1) * 40;
            while (next < frame_end) {
                key(sym, mod);
                events++;
                next = next == 0 ? editor_key_repeat_delay : next + editor_key_repeat_interval;
            }
            editor_scroll();
        }
        keys[sym] = 0;
        return events;
    }
    static object_list list(int type) {
        return object_list(level.object[type], level.object[type] + level.objects[type]);
    }
    static void undo() {
        key(SDLK_z, KMOD_LCTRL);
    }
    static void redo() {
        key(SDLK_y, KMOD_LCTRL);
    }
    // The history holds exactly one step, its undo gives the lists before
    // and its redo the lists after, whatever closes it first.
    static void expect_one_step(const object_list before[2], const object_list after[2]) {
        undo();
        EXPECT_EQ(list(0), before[0]);
        EXPECT_EQ(list(1), before[1]);
        undo();
        EXPECT_EQ(list(0), before[0]) << "a second Ctrl+Z finds nothing";
        EXPECT_EQ(list(1), before[1]);
        redo();
        EXPECT_EQ(list(0), after[0]);
        EXPECT_EQ(list(1), after[1]);
        redo();
        EXPECT_EQ(list(0), after[0]) << "a second Ctrl+Y finds nothing";
        EXPECT_EQ(list(1), after[1]);
    }
};

TEST_F(editor_drag_scroll, a_drag_carried_by_s_held_with_its_repeats_is_one_step) {
    const object_list before[2] = {list(0), list(1)};
    // Press on object 0 of the permanent list, one grid step right.
    pointer(100, 100, 0);
    button(SDL_MOUSEBUTTONDOWN, 100, 100);
    pointer(108, 100, SDL_BUTTON(1));
    ASSERT_EQ(level.object[0][0].x, 104);
    // S held 1.2 seconds: a key-down and its 24 repeats, the view and the
    // object 2 pixels further every frame.
    EXPECT_EQ(hold(SDLK_s, 30), 25);
    EXPECT_EQ(editor.level_y, 60);
    EXPECT_EQ(level.object[0][0].y, 96 + 60);
    button(SDL_MOUSEBUTTONUP, 108, 100);
    const object_list after[2] = {list(0), list(1)};
    expect_one_step(before, after);
    EXPECT_EQ(level.object[0][0].x, 104);
    EXPECT_EQ(level.object[0][0].y, 156);
}

TEST_F(editor_drag_scroll, the_stale_mask_carrying_the_object_with_d_held_is_the_drags_step) {
    const object_list before[2] = {list(0), list(1)};
    pointer(100, 100, 0);
    button(SDL_MOUSEBUTTONDOWN, 100, 100);
    pointer(100, 102, SDL_BUTTON(1));
    ASSERT_EQ(level.object[0][0].y, 98);
    // Released without a motion after it: the last motion's mask still says
    // the button is down, so the object goes on travelling with the view.
    button(SDL_MOUSEBUTTONUP, 100, 102);
    EXPECT_EQ(hold(SDLK_d, 30), 25);
    EXPECT_EQ(editor.level_x, 60);
    // 60 pixels of scrolling carry the object 7 steps of 8, 4 left over.
    EXPECT_EQ(level.object[0][0].x, 96 + 56);
    EXPECT_EQ(editor.mouse_snap_x, 4);
    // The pointer moving without the button ends the step.
    pointer(150, 150, 0);
    const object_list after[2] = {list(0), list(1)};
    expect_one_step(before, after);
    EXPECT_EQ(level.object[0][0].x, 152);
    EXPECT_EQ(level.object[0][0].y, 98);
}

TEST_F(editor_drag_scroll, a_group_of_three_carried_by_s_and_then_d_is_one_step) {
    const object_list before[2] = {list(0), list(1)};
    // Select all three, the temporary one by Shift+click, then press on one
    // of them: they are dragged together.
    pointer(100, 100, 0);
    button(SDL_MOUSEBUTTONDOWN, 100, 100);
    button(SDL_MOUSEBUTTONUP, 100, 100);
    shift(true);
    button(SDL_MOUSEBUTTONDOWN, 164, 100);
    button(SDL_MOUSEBUTTONUP, 164, 100);
    button(SDL_MOUSEBUTTONDOWN, 228, 100);
    button(SDL_MOUSEBUTTONUP, 228, 100);
    shift(false);
    ASSERT_EQ(selection_count(&editor.selection), 3u);
    pointer(164, 100, 0);
    button(SDL_MOUSEBUTTONDOWN, 164, 100);
    pointer(172, 100, SDL_BUTTON(1));
    hold(SDLK_s, 30);
    button(SDL_MOUSEBUTTONUP, 172, 100);
    hold(SDLK_d, 30);
    const object_list after[2] = {list(0), list(1)};
    EXPECT_EQ(level.object[0][0], (level_object_struct{100, 96 + 8 + 56, 96 + 60, -1}));
    EXPECT_EQ(level.object[0][1], (level_object_struct{100, 160 + 8 + 56, 96 + 60, -1}));
    EXPECT_EQ(level.object[1][0], (level_object_struct{200, 224 + 8 + 56, 96 + 60, -1}));
    expect_one_step(before, after);
    EXPECT_EQ(selection_count(&editor.selection), 3u);
}

TEST_F(editor_drag_scroll, scrolling_under_the_shift_rectangle_leaves_no_step) {
    const object_list before[2] = {list(0), list(1)};
    const size_t steps = history.done;
    shift(true);
    pointer(20, 20, 0);
    button(SDL_MOUSEBUTTONDOWN, 20, 20);
    ASSERT_TRUE(rectangle_select.active);
    pointer(40, 40, SDL_BUTTON(1));
    hold(SDLK_s, 30, KMOD_LSHIFT);
    hold(SDLK_d, 30, KMOD_LSHIFT);
    // Twice the key step with Shift held.
    EXPECT_EQ(editor.level_y, 120);
    EXPECT_EQ(editor.level_x, 120);
    button(SDL_MOUSEBUTTONUP, 300, 300);
    shift(false);
    EXPECT_EQ(list(0), before[0]);
    EXPECT_EQ(list(1), before[1]);
    EXPECT_EQ(history.done, steps);
    EXPECT_FALSE(edit_is_open() && history_open_changed(&history));
    // The rectangle from (20, 20) to (420, 420) took every object.
    EXPECT_EQ(selection_count(&editor.selection), 3u);
}

TEST_F(editor_drag_scroll, each_repeat_of_a_move_key_stays_a_step_of_its_own) {
    pointer(100, 100, 0);
    button(SDL_MOUSEBUTTONDOWN, 100, 100);
    button(SDL_MOUSEBUTTONUP, 100, 100);
    // Right held for 30 frames: a key-down and 24 repeats, 25 moves of 8.
    const int events = hold(SDLK_RIGHT, 30);
    ASSERT_EQ(events, 25);
    EXPECT_EQ(level.object[0][0].x, 96 + 8 * events);
    for (int n = events - 1; n >= 0; n--) {
        undo();
        EXPECT_EQ(level.object[0][0].x, 96 + 8 * n);
    }
}

} // namespace
