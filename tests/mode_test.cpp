// The modes' one shape: opening and ending a mode through src/mode, what
// every opening and ending does for each mode, and which modes scroll.
#include "editor_fixture.h"
#include "mode_switch.h"
#include "object_palette.h"
#include "overview.h"
#include "view_cache.h"

namespace {

class mode_test : public editor_test {
  protected:
    // The base set-up runs first, so the level size and the single object written here stand on
    // top of whatever it leaves. The width 1000 is read back in the overview test as
    // overview.level_width; change both together.
    void SetUp() override {
        editor_test::SetUp();
        level.width = 1000;
        level.height = 800;
        set_definitions(0, {{100, 2, 1, {10}}});
        set_objects(0, {{100, 40, 20, -1}});
    }
};

TEST_F(mode_test, every_mode_opens_and_ends_the_same_way) {
    for (int mode :
         {editor_mode_palette, editor_mode_overview, editor_mode_properties, editor_mode_levels}) {
        SCOPED_TRACE(mode);
        // Values other than those expected afterwards: the zero offsets and the set redraw flag
        // can then come only from mode_open, not from the state before it.
        editor.mouse_snap_x = 5;
        editor.mouse_snap_y = 1;
        editor.redraw = false;
        mode_open(mode);
        EXPECT_EQ(editor.mode, mode);
        EXPECT_EQ(editor.mouse_snap_x, 0);
        EXPECT_EQ(editor.mouse_snap_y, 0);
        EXPECT_TRUE(editor.redraw);
        EXPECT_FALSE(mode_scrolls());
        // Opening it again changes nothing.
        editor.redraw = false;
        // With redraw cleared just before, a flag that stays false shows that opening the current
        // mode returns without asking for a new picture.
        mode_open(mode);
        EXPECT_EQ(editor.mode, mode);
        EXPECT_FALSE(editor.redraw);
        // The offset is made non-zero again because closing has to clear it on its own, apart from
        // what opening did.
        editor.mouse_snap_x = -3;
        mode_close();
        EXPECT_EQ(editor.mode, editor_mode_level);
        EXPECT_EQ(editor.mouse_snap_x, 0);
        EXPECT_TRUE(editor.redraw);
        EXPECT_TRUE(mode_scrolls());
    }
    // Ending the level view does nothing.
    editor.redraw = false;
    mode_close();
    EXPECT_EQ(editor.mode, editor_mode_level);
    EXPECT_FALSE(editor.redraw);
}

TEST_F(mode_test, a_mode_opened_over_another_ends_that_one_first) {
    mode_open(editor_mode_palette);
    mode_open(editor_mode_overview);
    EXPECT_EQ(editor.mode, editor_mode_overview);
    // The width comes from the level set in SetUp, which shows that the overview's own opening ran
    // and not just the change of editor.mode.
    EXPECT_EQ(overview.level_width, 1000);
    // One close is enough to reach the level view, so the overview does not return to the palette
    // it was opened over.
    mode_close();
    EXPECT_EQ(editor.mode, editor_mode_level);
}

TEST_F(mode_test, events_reach_the_current_mode_with_the_pointer_recorded) {
    mode_open(editor_mode_overview);
    SDL_Event ev = {};
    ev.motion = motion_event(30, 40, SDL_BUTTON(1), 30, 40);
    mode_event(&ev);
    EXPECT_EQ(editor.mouse_x, 30);
    EXPECT_EQ(editor.mouse_y, 40);
    EXPECT_EQ(editor.mouse_state, SDL_BUTTON(1));
    // Nothing is dragged in the map.
    EXPECT_EQ(editor.mouse_snap_x, 0);
    // SDL_Event is a union, so it is emptied before the key is stored; otherwise bytes of the
    // motion event would remain beside the key's fields.
    ev = SDL_Event();
    ev.key = key_event(SDLK_ESCAPE);
    mode_event(&ev);
    EXPECT_EQ(editor.mode, editor_mode_level);
    EXPECT_FALSE(editor.quit) << "Escape closed the map, not the editor";
    // The same Escape event is sent a second time, now with the level view current, and there it
    // quits. What the key means depends on the mode at the time it arrives.
    editor_handle_event(&ev);
    EXPECT_TRUE(editor.quit);
}

TEST_F(mode_test, a_mode_over_the_level_view_leaves_no_picture_for_a_partial_redraw) {
    compose();
    // The cache has to be valid before the loop, or finding it invalid after a mode is drawn would
    // prove nothing for the first mode.
    ASSERT_TRUE(view_cache.valid);
    for (int mode :
         {editor_mode_palette, editor_mode_overview, editor_mode_properties, editor_mode_levels}) {
        mode_open(mode);
        damage_struct damage;
        frame_state_struct frame = {0};
        // editor_compose is called directly to get at the damage it reports. A mode's page covers
        // the level's picture, so the damage must be the whole surface and the cached view must be
        // dropped; a partial redraw would otherwise build on pixels that are no longer there.
        editor_compose(&frame, &damage);
        EXPECT_TRUE(damage.whole);
        EXPECT_FALSE(view_cache.valid);
        mode_close();
        // The first picture after closing fills the cache again, which also restores the starting
        // condition for the next mode in the loop.
        compose();
        EXPECT_TRUE(view_cache.valid);
    }
}

} // namespace
