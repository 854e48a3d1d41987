// The frame around one object on the view: one pixel around the pixels that
// show its box, at any zoom and view origin, and none when it misses the
// surface.
#include <string>

#include "editor_fixture.h"
#include "object_frame.h"

namespace {

class object_frame_test : public editor_test {};

TEST_F(object_frame_test, the_frame_lies_one_pixel_around_the_pixels_that_show_the_box) {
    // Kind 100 is 2 cells by 3 (16 x 6 pixels); kind 300 has no definition.
    set_definitions(0, {{100, 2, 3, {10}}});
    struct frame_case {
        const char *name;
        level_object_struct object;
        object_frame_view_struct view;
        bool placed;
        SDL_Rect frame;
    } cases[] = {
        {"at zoom 1", {100, 40, 20, -1}, {0, 0, 1, 640, 480}, true, {39, 19, 18, 8}},
        {"view moved", {100, 40, 20, -1}, {32, 10, 1, 640, 480}, true, {7, 9, 18, 8}},
        {"at zoom 1/2", {100, 40, 20, -1}, {0, 0, 2, 640, 480}, true, {19, 9, 10, 5}},
        {"no definition: one cell", {300, 40, 20, -1}, {0, 0, 1, 640, 480}, true, {39, 19, 10, 4}},
        {"its right column on the left edge",
         {100, -16, 20, -1},
         {0, 0, 1, 640, 480},
         true,
         {-17, 19, 18, 8}},
        {"wholly left of the surface", {100, -17, 20, -1}, {0, 0, 1, 640, 480}, false, {}},
        {"its frame's left side on the right edge",
         {100, 640, 20, -1},
         {0, 0, 1, 640, 480},
         true,
         {639, 19, 18, 8}},
        {"right of the surface", {100, 641, 20, -1}, {0, 0, 1, 640, 480}, false, {}},
        {"below a smaller surface", {100, 40, 100, -1}, {0, 0, 1, 200, 99}, false, {}},
        {"far off, beyond 16 bits", {100, 40, 20, -1}, {-65536, 0, 1, 640, 480}, false, {}},
    };
    for (const frame_case &c : cases) {
        set_objects(0, {c.object});
        SDL_Rect frame = {1, 2, 3, 4};
        const bool placed = object_frame_place(&level.object[0][0], 0, c.view, &frame);
        ASSERT_EQ(placed, c.placed) << c.name;
        const SDL_Rect expected = c.placed ? c.frame : SDL_Rect{1, 2, 3, 4};
        EXPECT_EQ(frame.x, expected.x) << c.name;
        EXPECT_EQ(frame.y, expected.y) << c.name;
        EXPECT_EQ(frame.w, expected.w) << c.name;
        EXPECT_EQ(frame.h, expected.h) << c.name;
    }
}

} // namespace
