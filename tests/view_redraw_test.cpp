// The redraw bookkeeping: which redraw a drag step asks for, the parts a
// partial redraw draws again, and what the outlines add to a frame's damage.
#include <vector>

#include "damage.h"
#include "editor.h"
#include "editor_fixture.h"
#include "rectangle_select.h"
#include "selection.h"
#include "view_cache.h"
#include "view_redraw.h"

namespace {

SDL_Rect rect(int x, int y, int w, int h) {
    SDL_Rect r;
    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

bool same(const SDL_Rect &a, const SDL_Rect &b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

std::string text(const SDL_Rect &r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

class view_redraw_test : public editor_test {};

TEST_F(view_redraw_test, a_drag_step_asks_for_a_partial_redraw_only_when_none_is_pending) {
    struct redraw_case {
        bool redraw;
        bool partial;
        bool partial_after;
    } cases[] = {
        {false, false, true}, // nothing pending: the step's parts alone
        {true, false, false}, // a whole redraw asked for stays whole
        {true, true, true},   // another step's partial redraw stays partial
    };
    for (const redraw_case &c : cases) {
        editor.redraw = c.redraw;
        editor.partial_redraw = c.partial;
        view_redraw_partly();
        EXPECT_TRUE(editor.redraw);
        EXPECT_EQ(editor.partial_redraw, c.partial_after) << c.redraw << c.partial;
    }
}

TEST_F(view_redraw_test, a_drag_step_redraws_around_old_and_new_places_and_the_old_outline) {
    set_definitions(0, {{100, 2, 3, {10}}});
    set_objects(0, {{100, 40, 20, -1}});
    selection_set_single(&editor.selection, 0, 0);
    ASSERT_NE(editor_resolved_definition(editor_selected_object(), 0), nullptr);
    // As the picture shows them: the object and its frame at (10, 10), an
    // outline partly off the left edge.
    view_cache.box = rect(10, 10, 16, 6);
    editor.selection_frame = rect(9, 9, 18, 8);
    editor.member_frames.clear();
    rectangle_select.frame = rect(-5, 100, 30, 20);
    editor.drag_changes = 1;
    view_redraw_outlines_struct due;
    due.selection_frame = rect(39, 19, 18, 8);
    due.rectangle_frame = rect(0, 0, 0, 0);

    const std::vector<SDL_Rect> parts = view_redraw_changed_parts(due, 640, 480);

    ASSERT_EQ(parts.size(), 5u);
    EXPECT_TRUE(same(parts[0], rect(9, 9, 48, 18))) << text(parts[0]);
    EXPECT_TRUE(same(parts[1], rect(0, 100, 25, 1))) << text(parts[1]);
    EXPECT_TRUE(same(parts[2], rect(0, 119, 25, 1))) << text(parts[2]);
    EXPECT_TRUE(parts[3].w == 0 || parts[3].h == 0) << "the left side is off the surface";
    EXPECT_TRUE(same(parts[4], rect(24, 101, 1, 18))) << text(parts[4]);
    // The outlines due are the ones placed now.
    EXPECT_TRUE(same(editor.selection_frame, due.selection_frame));
    EXPECT_EQ(rectangle_select.frame.w, 0);

    // No step and the outline where it was: nothing to draw again.
    editor.drag_changes = 0;
    EXPECT_TRUE(view_redraw_changed_parts(due, 640, 480).empty());
}

TEST_F(view_redraw_test, many_member_frames_add_one_rectangle_around_them) {
    editor.selection_frame = rect(0, 0, 0, 0);
    rectangle_select.frame = rect(0, 0, 0, 0);
    // Three frames leave room for the panels in the list; four do not.
    for (int members = 3; members <= 4; members++) {
        editor.member_frames.clear();
        for (int i = 0; i < members; i++) {
            editor.member_frames.push_back(rect(100 * i, 50, 20, 10));
        }
        damage_struct damage;
        damage_clear(&damage);
        view_redraw_add_outlines(&damage, 640, 480);
        ASSERT_FALSE(damage.whole);
        if (members == 3) {
            ASSERT_EQ(damage.count, 12) << "four sides of each";
            EXPECT_TRUE(same(damage.rect[0], rect(0, 50, 20, 1))) << text(damage.rect[0]);
        } else {
            ASSERT_EQ(damage.count, 1);
            EXPECT_TRUE(same(damage.rect[0], rect(0, 50, 320, 10))) << text(damage.rect[0]);
        }
    }
}

} // namespace
