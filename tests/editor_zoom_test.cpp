// The zoomed level view: its picture against the full-size view k times as
// large, point-sampled; the zoom keys and the wheel about the pointer;
// clicks, drags, rectangles, paste, placing and scrolling in level pixels,
// with the saved files; undo across zoom changes; idle frames at zoom.
#include <cstring>
#include <string>
#include <vector>

#include "clipboard.h"
#include "damage.h"
#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "keys.h"
#include "object_palette.h"
#include "panels.h"
#include "preferences.h"
#include "rectangle_select.h"
#include "selection.h"
#include "session.h"
#include "spatial.h"
#include "stamp.h"
#include "view_aids.h"
#include "zoom.h"

namespace {

// Checks the level view at factors 1, 2, 4 and 8, where one view pixel stands for that many level
// pixels each way. A level point is the view's origin, editor.level_x and level_y, plus the factor
// times the view position; the expected numbers follow from this rule. Tests set definitions,
// objects and often zoom.factor directly, then send key and mouse events and compare pixels,
// object lists or saved files. These globals are shared, so tables of cases set or reset what they
// use before each row.
typedef std::vector<level_object_struct> object_list;

class editor_zoom : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        // Blocks whose 16 pixels all differ, so that a sample taken from
        // the wrong column or row of a block shows.
        for (int c = 0; c < 256; c++) {
            for (int i = 0; i < 16; i++) {
                // The steps of 5 run from 0 to 75, so the sixteen values stay distinct even where
                // the mask wraps them: block 1 holds 16, 21 and so on up to 91.
                patterned[c][i] = static_cast<Uint8>((c * 16 + i * 5) & 0xFF);
            }
        }
        for (int t = 0; t < 2; t++) {
            style.block[t] = patterned;
            // Cells from 200 on name no block: they draw nothing.
            style.blocks[t] = 200;
        }
        // The size sets the scroll limits seen below: the view's origin can reach 3999 across, the
        // level's last column.
        level.width = 4000;
        level.height = 3000;
    }

    // The editor's level view drawn whole onto surface at the current zoom.
    static void draw_onto(SDL_Surface *surface) {
        SDL_Surface *previous = display_surface;
        // The editor draws to a global surface, so it is swapped for the call and put back after
        // it. The redraw flag asks for a drawing even if nothing has changed.
        display_surface = surface;
        editor.redraw = true;
        editor_draw_level_view();
        display_surface = previous;
    }

    // A left press at the view's (x, y), the moves (relative, left button
    // held) and the release where the pointer ends.
    static void drag(int x, int y, const std::vector<std::pair<int, int>> &moves) {
        click(SDL_BUTTON_LEFT, x, y);
        // The moves add up, and each event carries both the new place and the step, as SDL reports
        // them.
        for (const auto &move : moves) {
            x += move.first;
            y += move.second;
            SDL_MouseMotionEvent ev = motion_event(x, y, SDL_BUTTON(1), move.first, move.second);
            editor_mouse_motion(&ev);
        }
        release(SDL_BUTTON_LEFT, x, y);
        // A last motion with no button held and no step lets the editor see that the pointer now
        // moves freely, so the drag cannot run on into later events.
        SDL_MouseMotionEvent still = motion_event(x, y, 0, 0, 0);
        editor_mouse_motion(&still);
    }

    static void point_at(int x, int y) {
        SDL_MouseMotionEvent ev = motion_event(x, y, 0, 0, 0);
        editor_mouse_motion(&ev);
    }

    static object_list list(int type) {
        // The list is a copy, so it stays as it was when later edits change the level.
        return object_list(level.object[type], level.object[type] + level.objects[type]);
    }

    // Level 7 with permanent file 5 and temporary file 4, loaded and saved.
    static void as_level_seven() {
        // These numbers choose the saved files, PERM005.OBS and TEMP004.OBS; session.level_loaded
        // must be true because saving is off for a level that did not load.
        level.perm = 5;
        level.temp = 4;
        session.level_number = 7;
        session.level_loaded = true;
    }

    // Definitions of every kind the composition meets: two frames, empty
    // cells, cells naming no block, shapes narrower and lower than a sample.
    void define_everything() {
        // Sizes are counted in blocks of 8 x 2 pixels, so object 100, 2 wide and 4 high, covers 16
        // x 8. A list of cells has one entry per block: six for a frame of 101, sixteen for 102.
        const Uint16 e = style_empty_cell;
        set_definitions(
            0, {{100, 2, 4, {10}},
                {101, 3, 2, {20, 21}, {{}, {e, 22, e, 23, e, 250}}},
                {5000, 1, 3, {30}},
                {102, 4, 4, {40}, {{40, e, 41, 42, e, 43, e, 44, 45, 46, e, 300, 47, e, 48, 49}}},
                {103, 1, 1, {50}}});
        set_definitions(
            1,
            {{200, 2, 2, {60}}, {201, 5, 1, {70, 71}, {{}, {e, 72, e, 73, e}}}, {202, 1, 1, {80}}});
    }

    style_block patterned[256];
};

} // namespace

TEST_F(editor_zoom, every_pixel_is_the_full_size_views_pixel_k_times_as_far) {
    define_everything();
    // Random objects over and around the views, ids of every definition
    // and some without one, on and off the grid.
    Uint32 state = 12345;
    auto next = [&state](int bound) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a few steps, so they are shifted out
        // before the remainder is taken. Unsigned arithmetic makes the overflow well defined.
        return static_cast<int>((state >> 8) % static_cast<Uint32>(bound));
    };
    const Uint16 perm_ids[] = {100, 101, 5000, 102, 103, 5001, 999};
    const Uint16 temp_ids[] = {200, 201, 202, 777};
    object_list perm;
    object_list temp;
    for (int i = 0; i < 3000; i++) {
        // Positions run from -60 to 5239 across and from -30 to 3969 down, so objects also lie
        // partly or wholly outside the level.
        perm.push_back({perm_ids[next(7)], static_cast<Sint16>(next(5300) - 60),
                        static_cast<Sint16>(next(4000) - 30), -1});
        temp.push_back({temp_ids[next(4)], static_cast<Sint16>(next(5300) - 60),
                        static_cast<Sint16>(next(4000) - 30), -1});
    }
    set_objects(0, perm);
    set_objects(1, temp);
    const struct {
        int level_x;
        int level_y;
    } origins[] = {{0, 0}, {13, 7}, {1001, 333}, {5, 2999}};
    for (int k : {2, 4, 8}) {
        // The surface holds the whole area the zoomed view covers, 5120 x 3840 at 1/8, so that
        // each sample has a full-size pixel to be compared with.
        test_surface full(640 * k, 480 * k, 640 * k, 77);
        for (const auto &origin : origins) {
            SCOPED_TRACE("zoom 1/" + std::to_string(k) + " at " + std::to_string(origin.level_x) +
                         ", " + std::to_string(origin.level_y));
            editor.level_x = origin.level_x;
            editor.level_y = origin.level_y;
            zoom.factor = 1;
            draw_onto(full.surface);
            zoom.factor = k;
            // This wipes out what the case before left on the display, so that a pixel the zoomed
            // drawing misses is not taken for a drawn one.
            memset(display_surface->pixels, 77, static_cast<size_t>(display_surface->pitch) * 480);
            draw_onto(display_surface);
            int wrong = 0;
            // Both loops stop after five wrong pixels, or one mistake could print hundreds of
            // thousands of lines.
            for (int y = 0; y < 480 && wrong < 5; y++) {
                for (int x = 0; x < 640 && wrong < 5; x++) {
                    // The sample is the top left pixel of each k x k square: at 1/4, view pixel
                    // (10, 3) must equal the full view's (40, 12).
                    if (pixel(x, y) != full.at(k * x, k * y)) {
                        ADD_FAILURE() << "pixel " << x << ", " << y << " is " << int(pixel(x, y))
                                      << ", the full view's " << int(full.at(k * x, k * y));
                        wrong++;
                    }
                }
            }
        }
    }
}

TEST_F(editor_zoom, the_zoomed_view_at_zoom_one_is_the_plain_view) {
    define_everything();
    set_objects(0, {{100, 64, 32, -1}, {101, 3, 1, -1}, {5000, 70, 30, -1}});
    set_objects(1, {{200, 66, 31, -1}});
    test_surface plain(640, 480, 640, 1);
    editor.level_x = 3;
    editor.level_y = 1;
    draw_onto(plain.surface);
    // Out and back in: the same picture, pixel for pixel.
    press(SDLK_MINUS, KMOD_LCTRL);
    compose();
    press(SDLK_0, KMOD_LCTRL);
    ASSERT_EQ(zoom.factor, 1);
    // Zooming out and back may move the origin when it is clamped on the way, so it is set again
    // before the pictures are compared.
    editor.level_x = 3;
    editor.level_y = 1;
    // The two surfaces start with different fills, 1 and 2, so a pixel that neither drawing
    // touches fails the comparison too.
    test_surface again(640, 480, 640, 2);
    draw_onto(again.surface);
    EXPECT_EQ(plain.pixels, again.pixels);
}

TEST_F(editor_zoom, selection_frames_lie_around_the_pixels_that_show_the_box) {
    set_definitions(0, {{100, 2, 4, {10}}, {103, 1, 1, {50}}});
    // The frame lies one pixel outside the view pixels whose samples fall in the box. At 1/2 from
    // origin 3, the samples 65 to 79 hit the box 64 to 79, which are view pixels 31 to 38; the
    // frame therefore starts at 30 and is 10 wide. A box that falls between two samples still
    // counts as one pixel.
    struct frame_case {
        const char *name;
        int k;
        int level_x;
        int level_y;
        level_object_struct object;
        SDL_Rect frame;
    } cases[] = {
        {"zoom 1 as always", 1, 0, 0, {100, 64, 32, -1}, {63, 31, 18, 10}},
        {"16 x 8 at 1/4", 4, 0, 0, {100, 64, 32, -1}, {15, 7, 6, 4}},
        {"16 x 8 at 1/2, the view off the grid", 2, 3, 1, {100, 64, 32, -1}, {30, 15, 10, 6}},
        {"8 x 2 between two samples keeps one pixel", 8, 0, 0, {103, 1, 1, -1}, {0, -1, 3, 3}},
        {"8 x 2 at 1/8 on a sample", 8, 0, 0, {103, 64, 32, -1}, {7, 3, 3, 3}},
    };
    for (const frame_case &c : cases) {
        SCOPED_TRACE(c.name);
        set_objects(0, {c.object});
        selection_set_single(&editor.selection, 0, 0);
        zoom.factor = c.k;
        editor.level_x = c.level_x;
        editor.level_y = c.level_y;
        editor.redraw = true;
        compose();
        EXPECT_EQ(editor.selection_frame.x, c.frame.x);
        EXPECT_EQ(editor.selection_frame.y, c.frame.y);
        EXPECT_EQ(editor.selection_frame.w, c.frame.w);
        EXPECT_EQ(editor.selection_frame.h, c.frame.h);
    }
}

TEST_F(editor_zoom, ctrl_makes_the_restacking_and_duplicating_keys_zoom) {
    const struct {
        SDLKey sym;
        // The modifiers are kept as int because combining two SDLMod values with | gives an int in
        // C++; they are cast back for the lookup.
        int mod;
        int command;
    } cases[] = {
        {SDLK_MINUS, KMOD_NONE, keys_command_send_back},
        {SDLK_MINUS, KMOD_LSHIFT, keys_command_send_to_back},
        {SDLK_MINUS, KMOD_LCTRL, keys_command_zoom_out},
        {SDLK_MINUS, KMOD_RCTRL | KMOD_LSHIFT, keys_command_zoom_out},
        {SDLK_KP_MINUS, KMOD_LCTRL, keys_command_zoom_out},
        {SDLK_EQUALS, KMOD_NONE, keys_command_bring_forward},
        {SDLK_EQUALS, KMOD_LCTRL, keys_command_zoom_in},
        {SDLK_EQUALS, KMOD_LCTRL | KMOD_RSHIFT, keys_command_zoom_in},
        {SDLK_PLUS, KMOD_LCTRL, keys_command_zoom_in},
        {SDLK_KP_PLUS, KMOD_LCTRL | KMOD_LSHIFT, keys_command_zoom_in},
        {SDLK_0, KMOD_LCTRL, keys_command_zoom_reset},
        {SDLK_KP0, KMOD_NONE, keys_command_duplicate},
        {SDLK_KP0, KMOD_RCTRL, keys_command_zoom_reset},
    };
    for (const auto &c : cases) {
        // Shift changes the command without Ctrl but not with it, so Ctrl+Shift+= zooms in just as
        // Ctrl+= does.
        EXPECT_EQ(keys_lookup(editor_mode_level, c.sym, static_cast<SDLMod>(c.mod)), c.command)
            << keys_key_text(c.sym, keys_mods_of(static_cast<SDLMod>(c.mod)));
    }
}

TEST_F(editor_zoom, keys_and_the_wheel_zoom_about_the_pointer_or_the_views_centre) {
    set_definitions(0, {{100, 2, 4, {10}}});
    struct step {
        // A key with Ctrl, or a wheel button with Ctrl; at the pointer (x, y),
        // or after the pointer left the window (x and y -1).
        SDLKey key;
        int wheel;
        int x;
        int y;
        int factor;
        int level_x;
        int level_y;
    };
    // Each step keeps the level point under the pointer, then clamps the origin. From (200, 100)
    // with the pointer at (100, 50) that point is (300, 150), so factor 2 starts at 300 - 200 =
    // 100 and 150 - 100 = 50. Factor 4 would start at -100 and is held at 0, which puts another
    // point under the pointer; zooming back in therefore ends at (700, 350) and not where it
    // began.
    struct zoom_case {
        const char *name;
        bool wheel_preference;
        int level_x;
        int level_y;
        std::vector<step> steps;
    } cases[] = {
        {"out and in by keys about the pointer, clamped at the level's start",
         false,
         200,
         100,
         {{SDLK_MINUS, 0, 100, 50, 2, 100, 50},
          {SDLK_MINUS, 0, 100, 50, 4, 0, 0},
          {SDLK_KP_MINUS, 0, 100, 50, 8, 0, 0},
          {SDLK_MINUS, 0, 100, 50, 8, 0, 0},
          {SDLK_PLUS, 0, 100, 50, 4, 400, 200},
          {SDLK_EQUALS, 0, 100, 50, 2, 600, 300},
          {SDLK_0, 0, 100, 50, 1, 700, 350},
          {SDLK_EQUALS, 0, 100, 50, 1, 700, 350}}},
        {"Ctrl+0 from 1/8 keeps the level point under the pointer",
         false,
         0,
         0,
         {{SDLK_MINUS, 0, 300, 200, 2, 0, 0},
          {SDLK_MINUS, 0, 300, 200, 4, 0, 0},
          {SDLK_MINUS, 0, 300, 200, 8, 0, 0},
          {SDLK_0, 0, 300, 200, 1, 2100, 1400}}},
        {"with the pointer on a panel, about the view's centre",
         false,
         1000,
         500,
         {{SDLK_MINUS, 0, 10, 450, 2, 680, 260}, {SDLK_PLUS, 0, 10, 450, 1, 1000, 500}}},
        {"with the pointer gone from the window, about the view's centre",
         false,
         1000,
         500,
         {{SDLK_MINUS, 0, 100, 50, 2, 900, 450}, {SDLK_MINUS, 0, -1, -1, 4, 260, 0}}},
        {"clamped at the level's end",
         false,
         3500,
         2500,
         {{SDLK_MINUS, 0, 100, 100, 2, 3400, 2400}, {SDLK_0, 0, 600, 400, 1, 3999, 2800}}},
        {"Ctrl+wheel about the pointer with the wheel preference",
         true,
         500,
         500,
         {{SDLK_UNKNOWN, SDL_BUTTON_WHEELDOWN, 40, 30, 2, 460, 470},
          {SDLK_UNKNOWN, SDL_BUTTON_WHEELDOWN, 600, 30, 4, 0, 410},
          {SDLK_UNKNOWN, SDL_BUTTON_WHEELUP, 600, 30, 2, 1200, 470}}},
        {"Ctrl+wheel does nothing without it",
         false,
         500,
         500,
         {{SDLK_UNKNOWN, SDL_BUTTON_WHEELDOWN, 40, 30, 1, 500, 500}}},
    };
    for (const zoom_case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts at full size; the steps within a case build on one another.
        zoom_reset();
        preferences.wheel_scroll = c.wheel_preference;
        editor.level_x = c.level_x;
        editor.level_y = c.level_y;
        compose();
        for (const step &s : c.steps) {
            if (s.x < 0) {
                // In SDL 1.2 the pointer leaving the window arrives as an active event with no
                // gain and the mouse focus state. After it the editor must no longer zoom about
                // the last known position.
                SDL_Event left = {};
                left.type = SDL_ACTIVEEVENT;
                left.active.gain = 0;
                left.active.state = SDL_APPMOUSEFOCUS;
                editor_handle_event(&left);
            } else {
                point_at(s.x, s.y);
            }
            if (s.wheel != 0) {
                // SDL 1.2 reports the wheel as a mouse button, and button events carry no
                // modifiers. Ctrl is therefore set in SDL's state and sampled, while a key event
                // brings its own.
                SDL_SetModState(KMOD_LCTRL);
                editor_sample_modifiers();
                click(s.wheel, s.x, s.y);
                SDL_SetModState(KMOD_NONE);
                editor_sample_modifiers();
            } else {
                key(s.key, KMOD_LCTRL);
            }
            EXPECT_EQ(zoom.factor, s.factor);
            EXPECT_EQ(editor.level_x, s.level_x);
            EXPECT_EQ(editor.level_y, s.level_y);
            compose();
        }
    }
    preferences.wheel_scroll = false;
}

TEST_F(editor_zoom, clicks_and_drags_work_in_level_pixels_and_are_saved) {
    set_definitions(0, {{100, 2, 4, {10}}});
    set_definitions(1, {{200, 1, 1, {60}}});
    // The pointer's movement is multiplied by the factor and the object then lands on the 8 x 2
    // grid. At zoom 1, 10 pixels right gives 74, which becomes 72. At 1/4 the first pixel is only
    // 4 level pixels, too little for a grid step; it is carried over, and the second makes it 8.
    // At 1/8 a press at 10 is level 80, just past the box's last column 79.
    struct drag_row {
        const char *name;
        int k;
        int level_x;
        int level_y;
        int press_x;
        int press_y;
        std::vector<std::pair<int, int>> moves;
        // Where the object at (64, 32) ends; (64, 32) when missed.
        int x;
        int y;
    } rows[] = {
        {"zoom 1", 1, 0, 0, 70, 35, {{5, 5}, {5, 5}}, 72, 42},
        {"1/2: two level pixels a pointer pixel", 2, 0, 0, 35, 17, {{3, 1}, {2, 0}}, 72, 34},
        {"1/4, remainders carried with their sign", 4, 0, 0, 17, 9, {{1, 1}, {1, -1}}, 72, 32},
        {"1/8 on the box's first column", 8, 0, 0, 8, 4, {{1, 0}, {-3, 1}}, 48, 40},
        {"1/8 one pixel right of the box misses it", 8, 0, 0, 10, 4, {{1, 0}}, 64, 32},
        {"1/4 with the view off the grid", 4, 6, 2, 15, 8, {{2, 2}}, 72, 40},
    };
    for (const drag_row &r : rows) {
        SCOPED_TRACE(r.name);
        set_objects(0, {{100, 64, 32, -1}});
        set_objects(1, {{200, 300, 300, -1}});
        // Each row needs an empty history and no selection, or the undo and the selection check
        // below could see the row before.
        history_clear(&history);
        editor.selection = selection_none();
        as_level_seven();
        zoom.factor = r.k;
        editor.level_x = r.level_x;
        editor.level_y = r.level_y;
        compose();
        drag(r.press_x, r.press_y, r.moves);
        // A row counts as a miss when its object stays at (64, 32), so a row that hits must end
        // somewhere else.
        const bool hit = r.x != 64 || r.y != 32;
        EXPECT_EQ(editor.selection.selected_id, hit ? 0 : -1);
        press(SDLK_BACKQUOTE);
        EXPECT_EQ(
            read_file("LEVELS/PERM005.OBS"),
            level_objects_bytes({{100, static_cast<Sint16>(r.x), static_cast<Sint16>(r.y), -1}}));
        EXPECT_EQ(read_file("LEVELS/TEMP004.OBS"), level_objects_bytes({{200, 300, 300, -1}}));
        // One drag, one undo step.
        press(SDLK_z, KMOD_LCTRL);
        EXPECT_EQ(list(0), object_list({{100, 64, 32, -1}}));
    }
}

TEST_F(editor_zoom, rectangles_shift_clicks_group_drags_paste_and_placing_use_level_points) {
    set_definitions(0, {{100, 2, 4, {10}}});
    set_definitions(1, {{200, 1, 1, {60}}});
    set_objects(0, {{100, 64, 32, -1}});
    set_objects(1, {{200, 100, 50, -1}, {200, 200, 52, -1}});
    as_level_seven();
    zoom.factor = 4;
    compose();

    // Shift and a left drag from where nothing is: level (8, 8) to (120, 60).
    shift(true);
    click(SDL_BUTTON_LEFT, 2, 2);
    SDL_MouseMotionEvent ev = motion_event(30, 15, SDL_BUTTON(1), 28, 13);
    editor_mouse_motion(&ev);
    // The outline is worked out while drawing, so the frame is read only after a compose.
    compose();
    // The outline's corners are the view pixels of the rectangle's corners.
    EXPECT_EQ(rectangle_select.frame.x, 2);
    EXPECT_EQ(rectangle_select.frame.y, 2);
    // Both corners are included: 2 to 30 is 29 pixels, and 2 to 15 is 14.
    EXPECT_EQ(rectangle_select.frame.w, 29);
    EXPECT_EQ(rectangle_select.frame.h, 14);
    release(SDL_BUTTON_LEFT, 30, 15);
    EXPECT_EQ(selection_count(&editor.selection), 2u);
    EXPECT_TRUE(selection_contains(&editor.selection, 0, 0));
    EXPECT_TRUE(selection_contains(&editor.selection, 1, 0));
    EXPECT_FALSE(selection_contains(&editor.selection, 1, 1));
    // Shift+click at level (200, 52) adds the third.
    click(SDL_BUTTON_LEFT, 50, 13);
    release(SDL_BUTTON_LEFT, 50, 13);
    shift(false);
    EXPECT_TRUE(selection_contains(&editor.selection, 1, 1));

    // A press on one of them drags all three: 2 pixels right, 1 down at 1/4.
    drag(17, 9, {{2, 1}});
    EXPECT_EQ(list(0), object_list({{100, 72, 36, -1}}));
    EXPECT_EQ(list(1), object_list({{200, 108, 54, -1}, {200, 208, 56, -1}}));

    // Copied and pasted at the pointer's level point (4 x (51, 26) = (204,
    // 104)), the primary on the 8 x 2 grid.
    selection_set_single(&editor.selection, 0, 0);
    press(SDLK_c, KMOD_LCTRL);
    point_at(51, 26);
    press(SDLK_v, KMOD_LCTRL);
    // The pointer's 204 goes down to 200, the nearest multiple of 8 below it; 104 is already even
    // and stays.
    EXPECT_EQ(list(0), object_list({{100, 72, 36, -1}, {100, 200, 104, -1}}));

    // Placed from the palette with nothing selected: centred on the 2560 x
    // 1760 level pixels the view above the panels shows.
    editor.selection = selection_none();
    key(SDLK_TAB);
    ASSERT_EQ(editor.mode, editor_mode_palette);
    object_palette.highlight = 0;
    key(SDLK_RETURN);
    // The count is asserted first because the next line reads the third object.
    ASSERT_EQ(level.objects[0], 3);
    // The middle of 2560 x 1760 is (1280, 880); half of the 16 x 8 box taken off gives (1272,
    // 876), which already lies on the grid.
    EXPECT_EQ(level.object[0][2], (level_object_struct{100, 1272, 876, -1}));

    press(SDLK_BACKQUOTE);
    EXPECT_EQ(read_file("LEVELS/PERM005.OBS"),
              level_objects_bytes({{100, 72, 36, -1}, {100, 200, 104, -1}, {100, 1272, 876, -1}}));
    EXPECT_EQ(read_file("LEVELS/TEMP004.OBS"),
              level_objects_bytes({{200, 108, 54, -1}, {200, 208, 56, -1}}));
}

TEST_F(editor_zoom, scrolling_goes_k_times_as_far_within_the_same_bounds) {
    // A held key scrolls 2 view pixels a call and a window edge 4, each times the factor; Shift
    // doubles the key's step. S with Shift at 1/8 thus moves 2 x 2 x 8 = 32. Near the limits the
    // step is cut short: 10 - 16 stops at 0, and 3990 + 16 at 3999.
    struct scroll_case {
        const char *name;
        int k;
        SDLKey held;
        bool shift;
        int mouse_x;
        int mouse_y;
        int level_x;
        int level_y;
        int after_x;
        int after_y;
    } cases[] = {
        {"D at zoom 1", 1, SDLK_d, false, 300, 200, 100, 100, 102, 100},
        {"D at 1/4", 4, SDLK_d, false, 300, 200, 100, 100, 108, 100},
        {"S with Shift at 1/8", 8, SDLK_s, true, 300, 200, 100, 100, 100, 132},
        {"the right edge at 1/2", 2, SDLK_UNKNOWN, false, 639, 200, 100, 100, 108, 100},
        {"the top edge at 1/8", 8, SDLK_UNKNOWN, false, 300, 0, 100, 100, 100, 68},
        {"clamped at the level's start", 8, SDLK_a, false, 300, 200, 10, 5, 0, 5},
        {"clamped at the level's end", 8, SDLK_d, false, 300, 200, 3990, 5, 3999, 5},
    };
    for (const scroll_case &c : cases) {
        SCOPED_TRACE(c.name);
        zoom.factor = c.k;
        editor.level_x = c.level_x;
        editor.level_y = c.level_y;
        point_at(c.mouse_x, c.mouse_y);
        // Keys held in the row before are let go, or they would scroll in this one too.
        keys.assign(SDLK_LAST, 0);
        if (c.held != SDLK_UNKNOWN) {
            keys[c.held] = 1;
        }
        shift(c.shift);
        editor_scroll();
        shift(false);
        EXPECT_EQ(editor.level_x, c.after_x);
        EXPECT_EQ(editor.level_y, c.after_y);
    }
}

TEST_F(editor_zoom, undo_and_redo_ignore_zoom_changes) {
    set_definitions(0, {{100, 2, 4, {10}}});
    set_objects(0, {{100, 64, 32, -1}});
    zoom.factor = 4;
    compose();
    drag(17, 9, {{2, 1}});
    ASSERT_EQ(list(0), object_list({{100, 72, 36, -1}}));
    // The pointer is moved away from the object, so the zoom keys work about a place that has
    // nothing to do with the drag.
    point_at(200, 200);
    // From 1/4 this goes to full size, and the three presses of minus then go through 1/2 and 1/4
    // to 1/8.
    key(SDLK_0, KMOD_LCTRL);
    key(SDLK_MINUS, KMOD_LCTRL);
    key(SDLK_MINUS, KMOD_LCTRL);
    key(SDLK_MINUS, KMOD_LCTRL);
    ASSERT_EQ(zoom.factor, 8);
    // The zoom changes are no edits: the first undo takes the drag back,
    // and there is nothing before it.
    key(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(list(0), object_list({{100, 64, 32, -1}}));
    EXPECT_EQ(zoom.factor, 8);
    // With the history used up, a further undo must change neither the objects nor the zoom.
    key(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(list(0), object_list({{100, 64, 32, -1}}));
    key(SDLK_y, KMOD_LCTRL);
    EXPECT_EQ(list(0), object_list({{100, 72, 36, -1}}));
    EXPECT_EQ(zoom.factor, 8);
}

TEST_F(editor_zoom, the_panel_and_the_title_name_the_zoomed_point_and_the_zoom) {
    install_test_font();
    zoom.factor = 4;
    editor.level_x = 8;
    editor.level_y = 4;
    point_at(100, 50);
    compose();
    // The first number is the view's origin, the second the level point under the pointer: 8 + 4 x
    // 100 = 408 here, and 4 + 4 x 50 = 204 below.
    EXPECT_EQ(read_text(8, 461, 14), "mx     8   408");
    EXPECT_EQ(read_text(8, 471, 14), "my     4   204");
    EXPECT_NE(session_title("").find(", zoom 1/4"), std::string::npos) << session_title("");
    zoom.factor = 1;
    // At full size the title leaves the zoom out.
    EXPECT_EQ(session_title("").find("zoom"), std::string::npos) << session_title("");
}

TEST_F(editor_zoom, a_resting_zoomed_view_sends_nothing_and_a_zoom_change_sends_it_whole) {
    set_definitions(0, {{100, 2, 4, {10}}});
    set_objects(0, {{100, 64, 32, -1}, {100, 3000, 2000, -1}});
    for (int k : {2, 4, 8}) {
        SCOPED_TRACE(k);
        zoom.factor = k;
        editor.redraw = true;
        point_at(300, 200);
        damage_struct damage;
        frame_state_struct frame = {0};
        // The first compose draws the new zoom and its damage is not checked; it only sets the
        // picture that the next frames are compared with.
        editor_compose(&frame, &damage);
        // The next redraws change nothing: nothing is drawn or sent.
        for (int step = 1; step <= 2; step++) {
            // A redraw is asked for, so the empty damage must come from finding nothing changed
            // and not from skipping the frame.
            editor.redraw = true;
            frame.ticks = static_cast<Uint32>(step * 40);
            editor_compose(&frame, &damage);
            EXPECT_FALSE(damage.whole);
            EXPECT_EQ(damage.count, 0);
        }
        key(SDLK_MINUS, KMOD_LCTRL);
        editor_compose(&frame, &damage);
        // At 1/8 the key cannot zoom out further, so nothing changes and the view is not sent
        // whole.
        EXPECT_EQ(damage.whole, k != 8) << "a change of zoom draws it all";
    }
}

TEST_F(editor_zoom, the_aids_follow_the_zoomed_level) {
    set_definitions(0, {{100, 2, 4, {10}}});
    // Object 999 has no definition, so its box cannot come from a size in the style and is drawn
    // as a dashed 8 x 8.
    set_objects(0, {{100, 64, 32, -1}, {999, 128, 64, -1}});
    level.width = 400;
    level.height = 200;
    zoom.factor = 4;
    view_aids.edges = true;
    view_aids.boxes = true;
    editor.redraw = true;
    compose();
    // The level's 400 x 200 pixels are the view's 100 x 50; its outline
    // lies on their edge pixels, the outside stays background.
    EXPECT_EQ(pixel(0, 0), view_aids_colour);
    EXPECT_EQ(pixel(99, 30), view_aids_colour);
    EXPECT_EQ(pixel(50, 49), view_aids_colour);
    EXPECT_EQ(pixel(100, 30), 0);
    EXPECT_EQ(pixel(50, 50), 0);
    // The object's box, 16 x 8 at (64, 32), is the view's 4 x 2 at (16, 8).
    EXPECT_EQ(pixel(16, 8), view_aids_colour);
    EXPECT_EQ(pixel(19, 9), view_aids_colour);
    // The box's 4 pixels end at column 19, so column 20 must not carry the box's colour.
    EXPECT_NE(pixel(20, 9), view_aids_colour);
    // The undefined one's dashed 8 x 8 box at (128, 64): 2 x 2 at (32, 16).
    int dashes = 0;
    for (int y = 16; y < 18; y++) {
        for (int x = 32; x < 34; x++) {
            // Pixels are counted because a dashed line leaves gaps; it is enough that some of the
            // four are lit.
            dashes += pixel(x, y) == 255 ? 1 : 0;
        }
    }
    EXPECT_GT(dashes, 0);
    // The aids are global and would otherwise still be drawn in later tests.
    view_aids_reset();
}

TEST_F(editor_zoom, centring_puts_the_object_at_the_middle_of_the_zoomed_view) {
    set_definitions(0, {{100, 2, 4, {10}}});
    set_objects(0, {{100, 2000, 1000, -1}});
    selection_set_single(&editor.selection, 0, 0);
    // The box's middle (2008, 1004) under the view's (320, 240).
    const struct {
        int k;
        int level_x;
        int level_y;
    } cases[] = {{1, 1688, 764}, {2, 1368, 524}, {4, 728, 44}, {8, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.k);
        zoom.factor = c.k;
        press(SDLK_f);
        EXPECT_EQ(editor.level_x, c.level_x);
        EXPECT_EQ(editor.level_y, c.level_y);
    }
}

TEST_F(editor_zoom, space_and_ctrl_click_place_at_the_pointers_level_point) {
    set_definitions(0, {{100, 2, 4, {10}}});
    set_objects(0, {});
    // Space and Ctrl+click place the object remembered here, so neither needs a selection or the
    // palette.
    stamp_remember(0, 100);
    zoom.factor = 4;
    compose();
    // The 16 x 8 box centred on level (204, 104), its corner on the grid.
    point_at(51, 26);
    press(SDLK_SPACE);
    // Ctrl+click at the view's (30, 40): level (120, 160).
    SDL_SetModState(KMOD_LCTRL);
    editor_sample_modifiers();
    click(SDL_BUTTON_LEFT, 30, 40);
    release(SDL_BUTTON_LEFT, 30, 40);
    SDL_SetModState(KMOD_NONE);
    editor_sample_modifiers();
    // Half the box is taken off the pointer's level point and x goes down to a multiple of 8: 204
    // - 8 = 196 becomes 192, and 104 - 4 = 100 stays. For the click, 120 - 8 = 112 and 160 - 4 =
    // 156 already fit the grid.
    EXPECT_EQ(list(0), object_list({{100, 192, 100, -1}, {100, 112, 156, -1}}));
}
