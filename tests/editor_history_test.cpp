// Undo and redo: every kind of edit undone and redone exactly, with its
// selection; a whole drag as one edit; redo steps dropped by a new edit; the
// history's memory limit.
#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "panels.h"

namespace {

// Two of these compare element by element through the fixture's operator==, in order, so a
// reordered list counts as different.
typedef std::vector<level_object_struct> object_list;

// The lists and the selection, as undo must bring them back.
struct editor_snapshot {
    object_list lists[2];
    int selected_type;
    int selected_id;
};

// Starts each test with three objects in list 0, two in list 1 and an empty history. The history
// is global, so its steps and limit are reset on both sides of a test.
class editor_history : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        history_clear(&history);
        // A limit of 0 does not mean room for nothing: the test of ten thousand edits runs under
        // it and expects every step kept.
        history.memory_limit = 0;
        // The object lists use these same ids, and each type has at least two definitions, so the
        // id keys have another one to change to.
        set_definitions(0, {{100, 2, 1, {10}}, {101, 2, 1, {11}}, {102, 1, 1, {12}}});
        set_definitions(1, {{200, 2, 1, {13}}, {201, 1, 1, {14}}});
        reset_lists();
    }
    void reset_lists() {
        set_objects(0, {{100, 0, 0, -1}, {101, 40, 20, -1}, {102, 80, 40, -1}});
        set_objects(1, {{200, 200, 100, -1}, {201, 240, 120, -1}});
        // Must follow set_objects: steps recorded against the replaced lists would no longer fit
        // them.
        history_clear(&history);
    }
    void TearDown() override {
        history_clear(&history);
        history.memory_limit = 0;
        editor_test::TearDown();
    }
    // Copies the objects by value, so later edits, which may reallocate the arrays, leave the
    // snapshot as it was.
    static editor_snapshot snapshot() {
        editor_snapshot s;
        for (int t = 0; t < 2; t++) {
            s.lists[t].assign(level.object[t], level.object[t] + level.objects[t]);
        }
        s.selected_type = editor.selection.selected_type;
        s.selected_id = editor.selection.selected_id;
        return s;
    }
    // The trace adds when to each failure message, which tells apart the several calls within one
    // test.
    static void expect_state(const editor_snapshot &expected, const char *when) {
        SCOPED_TRACE(when);
        editor_snapshot now = snapshot();
        EXPECT_EQ(now.lists[0], expected.lists[0]);
        EXPECT_EQ(now.lists[1], expected.lists[1]);
        EXPECT_EQ(now.selected_type, expected.selected_type);
        EXPECT_EQ(now.selected_id, expected.selected_id);
    }
    static void press(SDLKey key, SDLMod mod = KMOD_NONE) {
        SDL_KeyboardEvent ev = key_event(key, mod);
        editor_key_down(&ev);
    }
    // Undo goes through the left Ctrl key and redo through the right one, so both are exercised.
    static void undo() {
        press(SDLK_z, KMOD_LCTRL);
    }
    static void redo() {
        press(SDLK_y, KMOD_RCTRL);
    }
};

struct edit_case {
    const char *name;
    int type;
    int index;
    std::vector<std::pair<SDLKey, SDLMod>> keys;
};

// For each case: edit, undo, redo, undo, then redo again with the other shortcut, comparing lists
// and selection with the snapshots taken before and after the edit.
TEST_F(editor_history, every_key_edit_is_undone_and_redone_with_its_selection) {
    const edit_case cases[] = {
        {"right", 0, 1, {{SDLK_RIGHT, KMOD_NONE}}},
        {"left with shift", 1, 0, {{SDLK_KP4, KMOD_LSHIFT}}},
        {"up", 0, 0, {{SDLK_UP, KMOD_NONE}}},
        {"down", 1, 1, {{SDLK_KP2, KMOD_NONE}}},
        {"insert in the middle", 0, 1, {{SDLK_INSERT, KMOD_NONE}}},
        {"insert at the end", 1, 1, {{SDLK_KP0, KMOD_NONE}}},
        {"delete the first", 0, 0, {{SDLK_DELETE, KMOD_NONE}}},
        {"delete the last", 1, 1, {{SDLK_KP_PERIOD, KMOD_NONE}}},
        {"next id", 0, 2, {{SDLK_END, KMOD_NONE}}},
        {"previous id", 1, 0, {{SDLK_HOME, KMOD_NONE}}},
    };
    for (const edit_case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_lists();
        selection_set_single(&editor.selection, c.type, c.index);
        editor_snapshot before = snapshot();
        for (const auto &key : c.keys) {
            // The Shift step is taken from the sampled state, so setting the modifier in the event
            // alone would give the single step.
            SDL_SetModState(key.second);
            editor_sample_modifiers();
            press(key.first, key.second);
        }
        SDL_SetModState(KMOD_NONE);
        editor_sample_modifiers();
        editor_snapshot after = snapshot();
        // Guards the checks below: if the key had changed nothing, before and after would be equal
        // and undo would seem to work.
        ASSERT_FALSE(after.lists[0] == before.lists[0] && after.lists[1] == before.lists[1]);
        undo();
        expect_state(before, "undone");
        redo();
        expect_state(after, "redone");
        undo();
        press(SDLK_z, static_cast<SDLMod>(KMOD_LCTRL | KMOD_LSHIFT));
        expect_state(after, "redone with ctrl+shift+z");
    }
}

TEST_F(editor_history, a_whole_drag_with_its_remainders_and_scrolling_is_one_edit) {
    // The level is made larger than the 640 x 480 surface so that the view has room to scroll.
    level.width = 2000;
    level.height = 2000;
    panels.level_panel.y = 440;
    panels.object_panel.y = 440;
    editor.mouse_x = 300;
    editor.mouse_y = 300;
    press(SDLK_RIGHT); // nothing selected: no edit
    // Object 101 lies at (40, 20) and is two blocks of 8 x 2 pixels wide, so (44, 21) hits it.
    SDL_MouseButtonEvent down = button_event(1, 44, 21);
    editor_mouse_button_down(&down);
    ASSERT_EQ(editor.selection.selected_id, 1);
    // The click selects; the edit starts with the drag's first step.
    editor_snapshot before = snapshot();
    // The moves add up to (19, 5), which is no whole number of grid steps of 8 and 2, so
    // remainders are carried during the drag.
    const std::pair<int, int> moves[] = {{5, 1}, {5, 1}, {-2, 3}, {11, 0}};
    int x = 44;
    int y = 21;
    for (const auto &move : moves) {
        x += move.first;
        y += move.second;
        SDL_MouseMotionEvent motion = motion_event(x, y, SDL_BUTTON(1), move.first, move.second);
        editor_mouse_motion(&motion);
    }
    // The pointer on the right edge carries the dragged object along.
    SDL_MouseMotionEvent edge = motion_event(639, y, SDL_BUTTON(1), 639 - x, 0);
    editor_mouse_motion(&edge);
    // Two rounds of scrolling with the button still down must join the running edit instead of
    // adding steps.
    editor_scroll();
    editor_scroll();
    editor_snapshot dragged = snapshot();
    ASSERT_NE(dragged.lists[0][1].x, before.lists[0][1].x);
    ASSERT_NE(dragged.lists[0][1].y, before.lists[0][1].y);
    // Moving on without the button ends the drag's edit.
    SDL_MouseMotionEvent release = motion_event(300, 300, 0, -339, 0);
    editor_mouse_motion(&release);

    undo();
    expect_state(before, "one undo takes back the whole drag");
    EXPECT_EQ(level.object[0][1].x, 40);
    EXPECT_EQ(level.object[0][1].y, 20);
    // A second undo finds nothing, which shows that the drag was a single step and that the key
    // press without a selection left none.
    undo();
    expect_state(before, "nothing before it to undo");
    redo();
    expect_state(dragged, "redone");
}

// Undo and redo restore the selection stored with a step, so the redo after Page Down brings back
// object 0 as selected.
TEST_F(editor_history, a_new_edit_drops_the_redo_steps_but_selecting_does_not) {
    selection_set_single(&editor.selection, 0, 0);
    press(SDLK_RIGHT);
    press(SDLK_DOWN);
    editor_snapshot after_both = snapshot();
    undo();
    editor_snapshot after_first = snapshot();
    // Stepping the selection is no edit: the undone move can still be redone.
    press(SDLK_PAGEDOWN);
    redo();
    expect_state(after_both, "redone after selecting");
    undo();
    expect_state(after_first, "undone again");
    // Home changes the id from 100 back around to the last definition, 102. Being an edit, it
    // discards the undone move down.
    press(SDLK_HOME);
    editor_snapshot kinds = snapshot();
    ASSERT_EQ(kinds.lists[0][0].id, 102);
    redo();
    expect_state(kinds, "the new edit replaced the undone move");
    // Two undos take back the id change and then the first move, which reaches the starting
    // object.
    undo();
    undo();
    EXPECT_EQ(level.object[0][0].x, 0);
    EXPECT_EQ(level.object[0][0].y, 0);
    EXPECT_EQ(level.object[0][0].id, 100);
}

TEST_F(editor_history, edits_that_change_nothing_leave_no_step) {
    set_definitions(1, {{200, 2, 1, {13}}});
    // The object already holds index 0 of a list of one, so the next index wraps from 0 to 0.
    set_objects(1, {{200, 0, 0, 0}});
    selection_set_single(&editor.selection, 1, 0);
    unsigned long state = history_state(&history);
    // The only definition of its type: next id keeps the object as it is.
    press(SDLK_END);
    press(SDLK_PAGEUP);
    press(SDLK_RETURN);
    EXPECT_EQ(history_state(&history), state);
    EXPECT_TRUE(history.steps.empty());
    editor_snapshot now = snapshot();
    undo();
    expect_state(now, "nothing to undo");
}

// history_state names a point in the history, not the contents of the lists: undo returns to the
// saved value, while moving back with a new edit gives another one.
TEST_F(editor_history, undo_reaches_the_saved_state_again) {
    selection_set_single(&editor.selection, editor.selection.selected_type, 0);
    unsigned long saved = history_state(&history);
    press(SDLK_RIGHT);
    EXPECT_NE(history_state(&history), saved);
    undo();
    EXPECT_EQ(history_state(&history), saved);
    redo();
    EXPECT_NE(history_state(&history), saved);
    // Moving back by hand gives the same lists but is an edit of its own.
    press(SDLK_LEFT);
    EXPECT_NE(history_state(&history), saved);
}

TEST_F(editor_history, ten_thousand_edits_are_kept_and_the_memory_limit_drops_the_oldest) {
    selection_set_single(&editor.selection, editor.selection.selected_type, 0);
    // 5000 steps of 8 make 40000, beyond the largest 16-bit coordinate of 32767, so x wraps on the
    // way and undo must bring it back across the wrap.
    for (int i = 0; i < 10000; i++) {
        press(i % 2 == 0 ? SDLK_RIGHT : SDLK_DOWN);
    }
    EXPECT_EQ(history.steps.size(), 10000u);
    EXPECT_LT(history.bytes, history_memory_limit / 16);
    for (int i = 0; i < 10000; i++) {
        undo();
    }
    EXPECT_EQ(level.object[0][0].x, 0);
    EXPECT_EQ(level.object[0][0].y, 0);

    // A small limit keeps only the newest steps; the newest always stays.
    history_clear(&history);
    history.memory_limit = 4096;
    for (int i = 0; i < 1000; i++) {
        press(SDLK_RIGHT);
    }
    EXPECT_LE(history.bytes, 4096u);
    // How many steps fit depends on their size in memory, so the test only requires that some were
    // kept and some dropped.
    size_t kept = history.steps.size();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 1000u);
    // The five undos beyond the kept steps must do nothing.
    for (size_t i = 0; i < kept + 5; i++) {
        undo();
    }
    // Dropped moves can't be undone: if 100 steps were kept, x stays at 8 * 900 = 7200.
    EXPECT_EQ(level.object[0][0].x, static_cast<Sint16>(8 * (1000 - kept)));
    // No step fits into one byte, yet the insert just made must remain, so that it can be undone
    // and the list returns to three objects.
    history.memory_limit = 1;
    press(SDLK_INSERT);
    EXPECT_EQ(history.steps.size(), 1u);
    undo();
    EXPECT_EQ(level.objects[0], 3);
}

// Deleting from the middle of a long list shifts half of it. The step must still hold one change
// in under 1024 bytes, where a copy of the list would take far more.
TEST_F(editor_history, a_step_records_only_what_it_changed) {
    object_list many(100000, level_object_struct{100, 0, 0, -1});
    set_objects(0, many);
    selection_set_single(&editor.selection, editor.selection.selected_type, 50000);
    press(SDLK_DELETE);
    ASSERT_EQ(history.steps.size(), 1u);
    EXPECT_EQ(history.steps[0].changes.size(), 1u);
    EXPECT_LT(history.bytes, 1024u);
    undo();
    EXPECT_EQ(level.objects[0], 100000);
}

} // namespace
