// The level view's inputs: every one of them, changed alone, makes the
// inputs built now differ from those of the picture drawn, and nothing else
// does.
#include <functional>

#include "edit.h"
#include "editor.h"
#include "editor_fixture.h"
#include "panels.h"
#include "rectangle_select.h"
#include "screen.h"
#include "selection.h"
#include "spatial.h"
#include "view_aids.h"
#include "view_cache.h"
#include "zoom.h"

namespace {

// Takes snapshots of the level view's inputs before and after single changes, then asks the cache
// itself which redraws a drawn frame still allows. The first test runs a table of change and
// restore pairs against the global editor, level, display and view state, comparing two
// view_inputs_struct values. The second composes a real frame so that the cache holds a record,
// then makes edits and changes on top of it. Both tests work on shared globals, so a change has to
// be put back before the next check or that check would no longer be about one input.
class view_cache_test : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        level.width = 1000;
        level.height = 800;
        set_definitions(0, {{100, 2, 1, {10}}});
        set_definitions(1, {{200, 2, 1, {11}}});
        // Two objects in each list: the cases that pick id 1, swap the member, copy the array or
        // cut the count to 1 need a second object to work on.
        set_objects(0, {{100, 40, 20, -1}, {100, 80, 20, -1}});
        set_objects(1, {{200, 40, 60, -1}, {200, 80, 60, -1}});
    }
};

// Arbitrary but different values, one per list. The "other definitions" case swaps in {11, 23}, so
// a comparison that looked only at list 0's 11 would miss it.
const unsigned long long fingerprints[2] = {11, 22};

// One input changed alone, and put back.
struct input_case {
    const char *name;
    // Runs with the inputs still as drawn. Where the old value can't be worked out again, it is
    // first saved in one of the test's static variables for restore to use.
    std::function<void()> change;
    std::function<void()> restore;
};

TEST_F(view_cache_test, every_input_changed_alone_is_noticed) {
    // Static, since lambdas without a capture can reach only static locals; change and restore
    // share the saved values through them.
    static int level_x, level_y;
    static SDL_Surface *surface;
    // Display_surface points at this copy between change and restore, so it has to outlive the
    // lambda that fills it.
    static SDL_Surface copy;
    static void *pixels;
    static selection_struct selection;
    static SDL_Rect rect;
    static level_object_struct *array;
    static int count;
    static int size;
    const unsigned long long other_style[2] = {11, 23};
    static const unsigned long long *style_now;
    style_now = fingerprints;
    SDL_Surface *other = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 8, 0, 0, 0, 0);
    ASSERT_NE(other, nullptr);
    static SDL_Surface *other_surface;
    other_surface = other;
    const input_case cases[] = {
        {"another surface of the same pixels",
         [] {
             surface = display_surface;
             // Copies the struct only: the pixels pointer, size and pitch stay equal, which leaves
             // the surface's address as the one difference.
             copy = *display_surface;
             display_surface = &copy;
         },
         [] { display_surface = surface; }},
        {"the surface's pixels elsewhere",
         [] {
             pixels = display_surface->pixels;
             display_surface->pixels = other_surface->pixels;
         },
         [] { display_surface->pixels = pixels; }},
        {"the surface narrower", [] { display_surface->w -= 8; }, [] { display_surface->w += 8; }},
        {"the surface lower", [] { display_surface->h -= 2; }, [] { display_surface->h += 2; }},
        {"the surface's pitch", [] { display_surface->pitch += 16; },
         [] { display_surface->pitch -= 16; }},
        {"the view moved across", [] { level_x = editor.level_x, editor.level_x += 8; },
         [] { editor.level_x = level_x; }},
        {"the view moved down", [] { level_y = editor.level_y, editor.level_y += 2; },
         [] { editor.level_y = level_y; }},
        {"the view zoomed out", [] { zoom.factor = 2; }, [] { zoom.factor = 1; }},
        {"the primary of the other list",
         [] {
             selection = editor.selection;
             // The selected id stays as it was, so the list number alone tells the two primaries
             // apart.
             editor.selection.selected_type = 1;
         },
         [] { editor.selection = selection; }},
        {"another primary",
         [] {
             selection = editor.selection;
             editor.selection.selected_id = 1;
         },
         [] { editor.selection = selection; }},
        {"a member more",
         [] {
             selection = editor.selection;
             editor.selection.members[1].push_back(1);
         },
         [] { editor.selection = selection; }},
        {"another member of the same count",
         [] {
             selection = editor.selection;
             editor.selection.members[0] = {1};
         },
         [] { editor.selection = selection; }},
        {"the preview panel moved",
         [] { rect = panels.preview_panel, panels.preview_panel.y += 10; },
         [] { panels.preview_panel = rect; }},
        {"an object moved by an edit", [] { move_object(0, 1, 8, 0); },
         [] { move_object(0, 1, -8, 0); }},
        {"another array of the list",
         [] {
             // The new array holds equal objects at another address. It is static because
             // level.object[1] still points to it after this lambda returns.
             array = level.object[1];
             static level_object_struct others[2];
             others[0] = array[0];
             others[1] = array[1];
             level.object[1] = others;
         },
         [] { level.object[1] = array; }},
        {"the list shorter", [] { count = level.objects[0], level.objects[0] = 1; },
         [] { level.objects[0] = count; }},
        {"the list's index built again", [] { spatial_forget(&spatial[1]); }, [] {}},
        {"other definitions", [&] { style_now = other_style; }, [] { style_now = fingerprints; }},
        {"the grid shown", [] { view_aids.grid = true; }, [] { view_aids.grid = false; }},
        {"the edges shown", [] { view_aids.edges = true; }, [] { view_aids.edges = false; }},
        {"the boxes shown", [] { view_aids.boxes = true; }, [] { view_aids.boxes = false; }},
        {"the level wider", [] { size = level.width, level.width += 1; },
         [] { level.width = size; }},
        {"the level higher", [] { size = level.height, level.height += 1; },
         [] { level.height = size; }},
        {"the selection frame moved",
         [] { rect = editor.selection_frame, editor.selection_frame.x += 1; },
         [] { editor.selection_frame = rect; }},
        {"the rectangle outline drawn",
         [] {
             rect = rectangle_select.frame, rectangle_select.frame = {1, 2, 30, 40};
         },
         [] { rectangle_select.frame = rect; }},
        {"a member frame more",
         [] {
             editor.member_frames.push_back({5, 6, 7, 8});
         },
         [] { editor.member_frames.pop_back(); }},
        {"a member frame moved", [] { editor.member_frames[0].y += 1; },
         [] { editor.member_frames[0].y -= 1; }},
    };
    // The table's starting point: a single selected object and one member frame, which the last
    // case needs as member_frames[0].
    selection_set_single(&editor.selection, 0, 0);
    editor.member_frames = {{1, 2, 3, 4}};
    view_inputs_struct drawn, now;
    view_inputs_now(&drawn, fingerprints);
    view_inputs_now(&now, fingerprints);
    // The control for the whole table: if two snapshots of one state already differed, every
    // EXPECT_FALSE below would pass without noticing its change.
    ASSERT_TRUE(view_inputs_same(drawn, now)) << "nothing changed, nothing noticed";
    for (const input_case &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Built while the change is in place; style_now is read here, so the definitions case
        // takes effect through this argument.
        view_inputs_now(&now, style_now);
        EXPECT_FALSE(view_inputs_same(drawn, now));
        c.restore();
        // Taken afresh because a restore need not bring every input back: the forgotten index has
        // an empty restore, and moving the object back is itself another edit. Keeping the old
        // snapshot would let such a leftover make later cases differ.
        view_inputs_now(&drawn, fingerprints);
    }
    // Freed only after the loop, since one case lends its pixels to display_surface until the
    // restore.
    SDL_FreeSurface(other);
}

TEST_F(view_cache_test, the_cache_says_same_only_for_the_picture_drawn) {
    // A whole frame records; the same state asks for nothing.
    selection_set_single(&editor.selection, 0, 0);
    compose();
    ASSERT_TRUE(view_cache.valid);
    // Computed from the real style rather than the made-up pair above, because they have to match
    // what compose() recorded.
    const unsigned long long now[2] = {spatial_style_fingerprint(&style, 0),
                                       spatial_style_fingerprint(&style, 1)};
    EXPECT_TRUE(view_cache_same_picture(now));
    // A drag step's edits are the only difference a partial redraw allows.
    editor.partial_redraw = true;
    // The number of edits that drag steps account for. With one move_object since the frame, 1
    // matches; after the second move there are two edits against 1, and the answer is no until
    // this is raised to 2.
    editor.drag_changes = 1;
    move_object(0, 0, 8, 0);
    EXPECT_FALSE(view_cache_same_picture(now));
    EXPECT_TRUE(view_cache_only_drag_changes(now));
    // One edit more than the steps made is not a drag's.
    move_object(0, 1, 8, 0);
    EXPECT_FALSE(view_cache_only_drag_changes(now));
    editor.drag_changes = 2;
    EXPECT_TRUE(view_cache_only_drag_changes(now));
    // Nor is a moved view, nor an aid on.
    editor.level_x += 8;
    // Put back at once, so that the grid check below fails for the grid alone.
    EXPECT_FALSE(view_cache_only_drag_changes(now));
    editor.level_x -= 8;
    view_aids.grid = true;
    EXPECT_FALSE(view_cache_only_drag_changes(now));
    view_aids.grid = false;
    // Forgotten, nothing is the picture drawn.
    view_cache_forget();
    EXPECT_FALSE(view_cache_same_picture(now));
    EXPECT_FALSE(view_cache_only_drag_changes(now));
}

} // namespace
