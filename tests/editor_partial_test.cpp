// Drawing and hit testing through the lists' spatial indices against plain
// scans of the whole lists, after random edits, undo and redo; drag steps
// (of one object and of several) and moves of the rectangle selection's
// outline that redraw only the parts they changed against whole redraws,
// pixel for pixel; and what a frame reports as changed.
#include <vector>

#include "blit.h"
#include "display.h"
#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "panels.h"
#include "rectangle_select.h"
#include "selection.h"
#include "spatial.h"
#include "view_aids.h"
#include "view_cache.h"

namespace {

typedef std::vector<level_object_struct> object_list;

// Composes a frame at ticks and gives what it reported as changed.
static damage_struct frame_damage(Uint32 ticks) {
    damage_struct damage;
    frame_state_struct frame = {ticks};
    editor_compose(&frame, &damage);
    return damage;
}

// Ids that no definition carries.
const Uint16 undefined_id = 999;

class editor_partial : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        history_clear(&history);
        // Every block c is a solid block of colour c. Two frames whose second
        // covers only some cells, a front object, a big front object, five
        // frames, and id 100 twice (a valid cache may name the second).
        std::vector<Uint16> chequer;
        for (int c = 0; c < 12; c++) {
            chequer.push_back(c % 2 == 0 ? style_empty_cell : 12);
        }
        set_definitions(0, {{100, 2, 1, {10}},
                            {101, 4, 3, {11, 12}, {{}, chequer}},
                            {6000, 3, 2, {13}},
                            {6001, 40, 30, {14}},
                            {102, 1, 60, {15, 16, 17, 18, 19}},
                            {100, 5, 5, {20}}});
        set_definitions(
            1, {{200, 2, 2, {30}}, {201, 6, 1, {31, 32}}, {202, 60, 4, {33}}, {203, 1, 1, {34}}});
        install_test_font();
    }
    void TearDown() override {
        history_clear(&history);
        editor_test::TearDown();
    }

    static Uint16 random_id(test_random *random, int type) {
        if (random->below(12) == 0) {
            return undefined_id;
        }
        return style.object[type][random->below(style.objects[type])].id;
    }
    // Mostly around the first screens, sometimes far off.
    static level_object_struct random_object(test_random *random, int type) {
        level_object_struct o;
        o.id = random_id(random, type);
        if (random->below(10) == 0) {
            o.x = static_cast<Sint16>(random->between(-32768, 32767));
            o.y = static_cast<Sint16>(random->between(-32768, 32767));
        } else {
            o.x = static_cast<Sint16>(random->between(-500, 1300));
            o.y = static_cast<Sint16>(random->between(-400, 1000));
        }
        o.style_id = -1;
        // Now and then the later definition of id 100 as a valid cache.
        if (type == 0 && o.id == 100 && random->below(2) == 0) {
            o.style_id = 5;
        }
        return o;
    }
    void random_lists(test_random *random, int perm, int temp) {
        object_list lists[2];
        for (int i = 0; i < perm; i++) {
            lists[0].push_back(random_object(random, 0));
        }
        for (int i = 0; i < temp; i++) {
            lists[1].push_back(random_object(random, 1));
        }
        set_objects(0, lists[0]);
        set_objects(1, lists[1]);
        history_clear(&history);
    }

    // Random lists of 80 permanent and 160 temporary objects, the view at
    // (100, 60), for the frame-by-frame comparisons.
    void random_scene(test_random *random) {
        random_lists(random, 80, 160);
        editor.level_x = 100;
        editor.level_y = 60;
    }

    // One random edit of the lists, as a step of its own, or an undo or redo.
    static void random_edit(test_random *random) {
        selection_struct none = {0, -1, {}};
        int what = random->below(9);
        if (what == 0) {
            edit_undo(&none);
            return;
        }
        if (what == 1) {
            edit_redo(&none);
            return;
        }
        edit_begin(&none);
        // Now and then several changes make one edit.
        int changes = what == 2 ? random->between(2, 5) : 1;
        for (int i = 0; i < changes; i++) {
            int type = random->below(2);
            int count = level.objects[type];
            int op = count == 0 ? 4 : random->below(5);
            int index = count == 0 ? 0 : random->below(count);
            if (op == 0) {
                bool far = random->below(8) == 0;
                edit_move(type, index,
                          far ? random->between(-40000, 40000) : random->between(-300, 300),
                          far ? random->between(-40000, 40000) : random->between(-200, 200));
            } else if (op == 1) {
                edit_set_kind(type, index, random->below(style.objects[type]));
            } else if (op == 2) {
                edit_duplicate(type, index, random->between(-16, 16), random->between(-8, 8));
            } else if (op == 3) {
                edit_delete(type, index);
            } else {
                level_object_struct o = random_object(random, type);
                edit_append(type, &o);
            }
        }
        edit_end(&none);
    }

    static void copy_lists(object_list lists[2]) {
        for (int t = 0; t < 2; t++) {
            lists[t].assign(level.object[t], level.object[t] + level.objects[t]);
        }
    }

    // The level view by its definition: every object of every pass visited,
    // on copies of the lists, with the drawing's own clipping.
    static void plain_level_view(SDL_Surface *dest, object_list lists[2], int view_x, int view_y) {
        SDL_FillRect(dest, nullptr, 0);
        const int passes[3][2] = {{0, 0}, {1, 0}, {0, 5000}};
        for (const auto &pass : passes) {
            int type = pass[0];
            for (level_object_struct &o : lists[type]) {
                int k = object_style_id(&o, &style, type);
                if (k == -1 || static_cast<int>(o.id) < pass[1]) {
                    continue;
                }
                style_blit_object(dest, o.x - view_x, o.y - view_y, &style, type, k, 0);
                if (style.object[type][k].frames > 1) {
                    style_blit_object(dest, o.x - view_x, o.y - view_y, &style, type, k, 1);
                }
            }
        }
    }

    static int plain_hit(object_list *list, int type, int x, int y, int id_min) {
        for (int j = static_cast<int>(list->size()) - 1; j >= 0; j--) {
            level_object_struct *o = &(*list)[j];
            if (o->x > x || o->y > y || static_cast<int>(o->id) < id_min) {
                continue;
            }
            int k = object_style_id(o, &style, type);
            if (k == -1) {
                continue;
            }
            const style_object_struct *s = &style.object[type][k];
            if (x < o->x + 8 * s->width && y < o->y + 2 * s->height) {
                return j;
            }
        }
        return -1;
    }

    // How many pixels of the window differ from picture.
    int differing_pixels(const test_surface &picture) const {
        int differ = 0;
        for (int y = 0; y < surface_height; y++) {
            for (int x = 0; x < surface_width; x++) {
                differ += pixel(x, y) != picture.at(x, y) ? 1 : 0;
            }
        }
        return differ;
    }

    // The whole frame for the editor's state as it is now, composed on
    // picture with the same dash phase and clock, every panel drawn afresh;
    // the editor is left as it was.
    static void whole_frame(const test_surface &picture, Uint32 ticks) {
        editor_struct kept = editor;
        rectangle_select_struct kept_rectangle = rectangle_select;
        level_view_drawn_struct kept_cache = view_cache;
        panels_struct kept_panels = panels;
        panel_cache_clear(&panels.level_panel_cache);
        panel_cache_clear(&panels.object_panel_cache);
        panel_cache_clear(&panels.preview_panel_cache);
        SDL_Surface *window = display_surface;
        display_surface = picture.surface;
        // Each call moves the dashes on by one of eight steps: seven more
        // bring back the phase the window's frame had.
        for (int i = 0; i < 7; i++) {
            box_dashed(picture.surface, 0, 0, 0, 0);
        }
        editor.redraw = true;
        editor.partial_redraw = false;
        frame_state_struct frame = {ticks};
        editor_compose(&frame);
        display_surface = window;
        editor = kept;
        rectangle_select = kept_rectangle;
        view_cache = kept_cache;
        panels = kept_panels;
    }

    std::vector<Uint8> window_pixels() const {
        std::vector<Uint8> copy;
        for (int y = 0; y < surface_height; y++) {
            for (int x = 0; x < surface_width; x++) {
                copy.push_back(pixel(x, y));
            }
        }
        return copy;
    }

    // Every pixel that changed lies in a rectangle of the damage.
    void expect_changes_inside(const std::vector<Uint8> &before,
                               const damage_struct &damage) const {
        if (damage.whole) {
            return;
        }
        int outside = 0;
        for (int y = 0; y < surface_height; y++) {
            for (int x = 0; x < surface_width; x++) {
                if (before[static_cast<size_t>(y) * surface_width + x] == pixel(x, y)) {
                    continue;
                }
                bool inside = false;
                for (int i = 0; i < damage.count && !inside; i++) {
                    inside = point_in_rectangle(x, y, &damage.rect[i]);
                }
                outside += inside ? 0 : 1;
            }
        }
        EXPECT_EQ(outside, 0) << "changed pixels outside the reported rectangles";
    }

    // Composes the next frame at ticks into *damage: every pixel it changed
    // must lie in what it reported, and the picture must be the whole frame's.
    void checked_frame(const test_surface &whole, Uint32 ticks, damage_struct *damage) {
        std::vector<Uint8> before = window_pixels();
        frame_state_struct frame = {ticks};
        editor_compose(&frame, damage);
        ASSERT_NO_FATAL_FAILURE(expect_changes_inside(before, *damage));
        whole_frame(whole, frame.ticks);
        ASSERT_EQ(differing_pixels(whole), 0);
    }

    void drag(int x, int y, int xrel, int yrel) {
        SDL_MouseMotionEvent ev = motion_event(x, y, SDL_BUTTON_LMASK, xrel, yrel);
        editor_mouse_motion(&ev);
    }
    // A screen point of the level view, away from its edges, where no
    // object is; false when none was found.
    static bool point_on_nothing(test_random *random, int *x, int *y) {
        for (int tries = 0; tries < 50; tries++) {
            int sx = random->between(20, 620);
            int sy = random->between(20, 420);
            int px = sx + editor.level_x;
            int py = sy + editor.level_y;
            if (get_object_by_position(px, py, 0, 0) == -1 &&
                get_object_by_position(px, py, 1, 0) == -1) {
                *x = sx;
                *y = sy;
                return true;
            }
        }
        return false;
    }
    // A screen point inside the box of a random object on the screen that a
    // click selects; false when none was found.
    static bool point_on_an_object(test_random *random, int *x, int *y) {
        for (int tries = 0; tries < 50; tries++) {
            int type = random->below(2);
            if (level.objects[type] == 0) {
                continue;
            }
            level_object_struct *o = &level.object[type][random->below(level.objects[type])];
            int k = object_style_id(o, &style, type);
            if (k < 0) {
                continue;
            }
            int sx = o->x - editor.level_x + random->below(8 * style.object[type][k].width);
            int sy = o->y - editor.level_y + random->below(2 * style.object[type][k].height);
            if (sx >= 20 && sx < 620 && sy >= 20 && sy < 430) {
                *x = sx;
                *y = sy;
                return true;
            }
        }
        return false;
    }
};

TEST_F(editor_partial, the_level_view_is_the_plain_scans_after_random_edits_undo_and_redo) {
    test_random random = {0x9E3779B9u};
    random_lists(&random, 120, 200);
    test_surface plain(640, 480, 672, 0);
    for (int step = 0; step < 250; step++) {
        random_edit(&random);
        editor.level_x = random.below(3) == 0 ? 0 : random.between(0, 900);
        editor.level_y = random.below(3) == 0 ? 0 : random.between(0, 700);
        object_list lists[2];
        copy_lists(lists);
        SDL_FillRect(display_surface, nullptr, 77);
        editor.redraw = true;
        editor_draw_level_view();
        plain_level_view(plain.surface, lists, editor.level_x, editor.level_y);
        ASSERT_EQ(differing_pixels(plain), 0) << "step " << step;
        // The style indices are left as a pass over every object leaves them.
        for (int t = 0; t < 2; t++) {
            ASSERT_EQ(static_cast<size_t>(level.objects[t]), lists[t].size());
            for (int j = 0; j < level.objects[t]; j++) {
                ASSERT_EQ(level.object[t][j].style_id, lists[t][j].style_id)
                    << "step " << step << " list " << t << " object " << j;
            }
        }
    }
}

TEST_F(editor_partial, hit_tests_agree_with_a_plain_scan) {
    test_random random = {12345u};
    random_lists(&random, 150, 250);
    const int id_mins[] = {0, 101, 5000, 6001};
    int hits = 0;
    for (int round = 0; round < 40; round++) {
        for (int e = 0; e < 5; e++) {
            random_edit(&random);
        }
        for (int p = 0; p < 60; p++) {
            int x;
            int y;
            int type = random.below(2);
            if (level.objects[type] > 0 && random.below(3) != 0) {
                // On and just beside an object's box.
                const level_object_struct &o =
                    level.object[type][random.below(level.objects[type])];
                x = o.x + random.between(-2, 50);
                y = o.y + random.between(-2, 30);
            } else {
                x = random.between(-33000, 33000);
                y = random.between(-33000, 33000);
            }
            for (int id_min : id_mins) {
                object_list lists[2];
                copy_lists(lists);
                int expected = plain_hit(&lists[type], type, x, y, id_min);
                ASSERT_EQ(get_object_by_position(x, y, type, id_min), expected)
                    << x << "," << y << " list " << type << " from id " << id_min;
                hits += expected >= 0 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(hits, 400) << "many points should hit something";
}

TEST_F(editor_partial, drag_frames_give_the_whole_frames_picture_and_report_what_changed) {
    test_random random = {0xC0FFEEu};
    random_scene(&random);
    test_surface whole(640, 480, 640, 0);
    int drag_frames = 0;
    int partial_frames = 0;
    for (int step = 0; step < 500; step++) {
        bool dragged = false;
        int what = random.below(20);
        int x = 0;
        int y = 0;
        if (what < 13) {
            // Select an object by a click now and then; then drag.
            bool draggable = editor.selection_draggable && editor.selection.selected_id >= 0;
            if ((!draggable || random.below(12) == 0) && point_on_an_object(&random, &x, &y)) {
                click(1, x, y);
            }
            for (int m = random.between(1, 3); m > 0; m--) {
                drag(random.between(20, 620), random.between(20, 420), random.between(-30, 30),
                     random.between(-12, 12));
                dragged = true;
            }
        } else if (what == 13) {
            SDL_MouseMotionEvent ev = motion_event(300, 200, 0, 3, 1);
            editor_mouse_motion(&ev);
        } else if (what == 14) {
            const SDLKey keys_pressed[] = {SDLK_RIGHT, SDLK_UP,  SDLK_INSERT,   SDLK_DELETE,
                                           SDLK_HOME,  SDLK_END, SDLK_PAGEDOWN, SDLK_RETURN};
            press(keys_pressed[random.below(8)]);
        } else if (what == 15) {
            press(random.below(2) == 0 ? SDLK_z : SDLK_y, KMOD_LCTRL);
        } else if (what == 16) {
            // A drag step and a key in the same frame.
            drag(300, 200, 8, 2);
            dragged = true;
            press(SDLK_LEFT);
        } else if (what == 17) {
            keys[SDLK_d] = 1;
            drag(300, 200, 0, 0);
            dragged = true;
        } else if (what == 18) {
            click(1, 10, 450);
        }
        editor_scroll();
        keys[SDLK_d] = 0;
        bool drag_only = dragged && editor.partial_redraw;
        damage_struct damage;
        ASSERT_NO_FATAL_FAILURE(checked_frame(whole, static_cast<Uint32>(step * 40), &damage))
            << "step " << step;
        drag_frames += drag_only ? 1 : 0;
        partial_frames += drag_only && !damage.whole ? 1 : 0;
    }
    EXPECT_GT(partial_frames, 150) << "drag frames: " << drag_frames;
}

TEST_F(editor_partial, a_drag_frame_redraws_and_reports_the_union_of_the_old_and_new_frames) {
    // A 16 x 2 permanent object, and over it a 16 x 4 temporary one, whose
    // frame is 18 x 6.
    set_objects(0, {{100, 100, 100, -1}});
    set_objects(1, {{200, 106, 101, -1}});
    click(1, 107, 101);
    ASSERT_EQ(editor.selection.selected_type, 1);
    ASSERT_EQ(editor.selection.selected_id, 0);
    compose();
    ASSERT_EQ(pixel(110, 101), 30);
    drag(310, 210, 8, 2);
    damage_struct damage;
    frame_state_struct frame = {0};
    editor_compose(&frame, &damage);
    ASSERT_FALSE(damage.whole);
    ASSERT_GE(damage.count, 1);
    // From the old frame at (105, 100) to the new one at (113, 102).
    EXPECT_EQ(damage.rect[0].x, 105);
    EXPECT_EQ(damage.rect[0].y, 100);
    EXPECT_EQ(damage.rect[0].w, 26);
    EXPECT_EQ(damage.rect[0].h, 8);
    EXPECT_EQ(level.object[1][0].x, 114);
    // The permanent object shows again where the moved one uncovered it, and
    // the old frame is gone.
    EXPECT_EQ(pixel(110, 101), 10);
    EXPECT_EQ(pixel(105, 103), 0);
    EXPECT_EQ(pixel(120, 100), 0);
    EXPECT_EQ(pixel(114, 103), 30);
}

TEST_F(editor_partial, frames_with_many_selected_give_the_whole_frames_picture) {
    test_random random = {0x5EED1234u};
    random_scene(&random);
    test_surface whole(640, 480, 640, 0);
    // Partial frames of a drag of several objects and of a moving rectangle
    // outline; group deletes and pastes of several.
    int group_drag_frames = 0;
    int outline_frames = 0;
    int group_deletes = 0;
    int pastes = 0;
    bool group_drag = false;
    for (int step = 0; step < 1000; step++) {
        bool group_dragged = false;
        bool outline_moved = false;
        int x = 0;
        int y = 0;
        const size_t selected_before = selection_count(&editor.selection);
        const int objects_before = level.objects[0] + level.objects[1];
        SDLKey key = SDLK_UNKNOWN;
        if (group_drag && random.below(4) != 0) {
            // A drag of several goes on for a few frames.
            drag(random.between(20, 620), random.between(20, 420), random.between(-30, 30),
                 random.between(-12, 12));
            group_dragged = true;
        } else if (rectangle_select.active) {
            // The outline follows the pointer until the release.
            x = random.between(20, 620);
            y = random.between(20, 420);
            if (random.below(6) == 0) {
                release(1, x, y);
            } else {
                drag(x, y, 0, 0);
                outline_moved = true;
            }
        } else {
            int what = random.below(18);
            if (what < 3 && point_on_an_object(&random, &x, &y)) {
                // On one of several selected, the press keeps them all.
                click(1, x, y);
                if (random.below(3) == 0) {
                    release(1, x, y);
                }
            } else if (what < 7 && point_on_an_object(&random, &x, &y)) {
                shift(true);
                click(random.below(4) == 0 ? 3 : 1, x, y);
                shift(false);
            } else if (what < 9 && point_on_nothing(&random, &x, &y)) {
                shift(true);
                click(1, x, y);
                shift(false);
            } else if (what < 14) {
                group_dragged = selected_before > 1 && editor.selection_draggable;
                for (int m = random.between(1, 3); m > 0; m--) {
                    drag(random.between(20, 620), random.between(20, 420), random.between(-30, 30),
                         random.between(-12, 12));
                }
            } else if (what < 16) {
                const SDLKey keys_pressed[] = {SDLK_INSERT, SDLK_DELETE, SDLK_RIGHT,
                                               SDLK_UP,     SDLK_c,      SDLK_v,
                                               SDLK_v,      SDLK_x,      SDLK_z};
                key = keys_pressed[random.below(9)];
                bool control = key == SDLK_c || key == SDLK_v || key == SDLK_x || key == SDLK_z;
                press(key, control ? KMOD_LCTRL : KMOD_NONE);
            } else if (what == 16) {
                SDL_MouseMotionEvent ev = motion_event(300, 200, 0, 3, 1);
                editor_mouse_motion(&ev);
            } else {
                keys[SDLK_d] = 1;
            }
        }
        group_drag = group_dragged;
        editor_scroll();
        keys[SDLK_d] = 0;
        bool partial = editor.redraw && editor.partial_redraw;
        damage_struct damage;
        ASSERT_NO_FATAL_FAILURE(checked_frame(whole, static_cast<Uint32>(step * 40), &damage))
            << "step " << step;
        bool sent_partly = partial && !damage.whole;
        group_drag_frames += group_dragged && sent_partly ? 1 : 0;
        outline_frames += outline_moved && sent_partly ? 1 : 0;
        const int objects_after = level.objects[0] + level.objects[1];
        group_deletes += key == SDLK_DELETE && objects_before - objects_after > 1 ? 1 : 0;
        pastes += key == SDLK_v && objects_after - objects_before > 1 ? 1 : 0;
    }
    EXPECT_GT(group_drag_frames, 100);
    EXPECT_GT(outline_frames, 150);
    EXPECT_GT(group_deletes, 0);
    EXPECT_GT(pastes, 0);
}

TEST_F(editor_partial, a_group_drag_frame_redraws_one_rectangle_around_every_old_and_new_frame) {
    // Two 16 x 2 permanent objects and a 16 x 4 temporary one, the first and
    // the last selected; between them an object that stays.
    set_objects(0, {{100, 100, 100, -1}, {100, 200, 110, -1}});
    set_objects(1, {{200, 300, 120, -1}});
    click(1, 101, 100);
    shift(true);
    click(1, 301, 121);
    shift(false);
    ASSERT_EQ(selection_count(&editor.selection), 2u);
    test_surface whole(640, 480, 640, 0);
    damage_struct damage;
    ASSERT_NO_FATAL_FAILURE(checked_frame(whole, 0, &damage));
    ASSERT_TRUE(damage.whole);
    drag(310, 210, 8, 2);
    ASSERT_EQ(level.object[0][0].x, 108);
    ASSERT_EQ(level.object[1][0].x, 308);
    ASSERT_NO_FATAL_FAILURE(checked_frame(whole, 40, &damage));
    ASSERT_FALSE(damage.whole);
    ASSERT_GE(damage.count, 1);
    // From the first one's old frame at (99, 99) to the last one's new frame,
    // 18 x 6, at (307, 121).
    EXPECT_EQ(damage.rect[0].x, 99);
    EXPECT_EQ(damage.rect[0].y, 99);
    EXPECT_EQ(damage.rect[0].w, 307 + 18 - 99);
    EXPECT_EQ(damage.rect[0].h, 121 + 6 - 99);
    EXPECT_EQ(pixel(205, 110), 10) << "the object between them is drawn again";
    EXPECT_EQ(pixel(100, 100), 0) << "the old place is cleared";
    // A frame without a change sends the outlines' sides alone.
    ASSERT_NO_FATAL_FAILURE(checked_frame(whole, 80, &damage));
    ASSERT_FALSE(damage.whole);
    EXPECT_EQ(damage.count, 8);
}

TEST_F(editor_partial, a_moving_rectangle_outline_redraws_its_old_sides) {
    // An object under the outline's right side, and one inside it.
    set_objects(0, {{101, 140, 60, -1}, {100, 70, 70, -1}});
    test_surface whole(640, 480, 640, 0);
    damage_struct damage;
    shift(true);
    click(1, 50, 50);
    shift(false);
    ASSERT_TRUE(rectangle_select.active);
    ASSERT_NO_FATAL_FAILURE(checked_frame(whole, 0, &damage));
    drag(150, 120, 100, 70);
    ASSERT_NO_FATAL_FAILURE(checked_frame(whole, 40, &damage));
    ASSERT_FALSE(damage.whole);
    drag(100, 80, -50, -40);
    ASSERT_NO_FATAL_FAILURE(checked_frame(whole, 80, &damage));
    ASSERT_FALSE(damage.whole);
    ASSERT_GE(damage.count, 4);
    // The old outline from (50, 50) to (150, 120), side by side.
    const SDL_Rect sides[4] = {
        {50, 50, 101, 1}, {50, 120, 101, 1}, {50, 51, 1, 69}, {150, 51, 1, 69}};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(damage.rect[i].x, sides[i].x);
        EXPECT_EQ(damage.rect[i].y, sides[i].y);
        EXPECT_EQ(damage.rect[i].w, sides[i].w);
        EXPECT_EQ(damage.rect[i].h, sides[i].h);
    }
    EXPECT_NE(pixel(150, 62), 0) << "the object under the old side is drawn again";
    // The release selects what lies wholly inside and redraws the whole view.
    release(1, 100, 80);
    EXPECT_EQ(selection_count(&editor.selection), 1u);
    ASSERT_NO_FATAL_FAILURE(checked_frame(whole, 120, &damage));
    EXPECT_TRUE(damage.whole);
}

// What may come after a drag step in the same frame.
enum disturbance {
    nothing_else,
    a_key,
    a_click,
    a_scroll,
    another_edit,
    lists_installed,
    view_moved,
    another_surface,
    definitions_replaced,
    whole_frames_asked_for,
    members_changed,
};

TEST_F(editor_partial, a_drag_frame_with_anything_else_in_it_redraws_the_whole_view) {
    struct whole_case {
        const char *name;
        disturbance after;
        bool whole;
    };
    const whole_case cases[] = {
        {"nothing else", nothing_else, false},
        {"a key", a_key, true},
        {"a click", a_click, true},
        {"a scroll", a_scroll, true},
        {"another object edited", another_edit, true},
        {"the lists installed again", lists_installed, true},
        {"the view moved", view_moved, true},
        {"another surface", another_surface, true},
        {"the definitions replaced", definitions_replaced, true},
        {"--whole-frames", whole_frames_asked_for, true},
        {"another object selected with it", members_changed, true},
    };
    test_surface other(640, 480, 640, 0);
    SDL_Surface *window = display_surface;
    for (const whole_case &c : cases) {
        SCOPED_TRACE(c.name);
        set_objects(0, {});
        set_objects(1, {{200, 400, 300, -1}, {200, 300, 200, -1}});
        set_definitions(1, {{200, 2, 2, {30}}});
        editor.level_x = 0;
        click(1, 301, 200);
        ASSERT_EQ(editor.selection.selected_type, 1);
        ASSERT_EQ(editor.selection.selected_id, 1);
        compose();
        drag(300, 200, 8, 2);
        switch (c.after) {
        case nothing_else:
            break;
        case a_key:
            press(SDLK_RETURN);
            break;
        case a_click:
            click(3, 309, 202);
            break;
        case a_scroll:
            editor.mouse_x = 0;
            editor_scroll();
            editor.mouse_x = 300;
            break;
        case another_edit:
            move_object(1, 0, 8, 0);
            break;
        case lists_installed:
            set_objects(1, {{200, 400, 300, -1}, {200, 308, 202, -1}});
            break;
        case view_moved:
            editor.level_x += 8;
            break;
        case another_surface:
            display_surface = other.surface;
            break;
        case definitions_replaced:
            set_definitions(1, {{200, 3, 3, {30}}});
            break;
        case whole_frames_asked_for:
            display.whole_frames = true;
            break;
        case members_changed:
            // The other object joins; the dragged one stays the primary.
            selection_toggle(&editor.selection, 1, 0);
            editor.selection.selected_id = 1;
            break;
        }
        damage_struct damage;
        frame_state_struct frame = {0};
        editor_compose(&frame, &damage);
        EXPECT_EQ(damage.whole, c.whole);
        display_surface = window;
        display.whole_frames = false;
    }
}

TEST_F(editor_partial, the_object_palette_is_sent_whole_and_leaves_a_whole_redraw_behind) {
    set_objects(1, {{200, 300, 200, -1}});
    click(1, 301, 200);
    compose();
    editor.mode = editor_mode_palette;
    editor.redraw = true;
    EXPECT_TRUE(frame_damage(0).whole);
    EXPECT_TRUE(frame_damage(0).whole) << "the palette's frames are sent whole";
    // Back in the level view the surface shows the palette: a drag step
    // redraws the whole view.
    editor.mode = editor_mode_level;
    drag(300, 200, 8, 2);
    EXPECT_TRUE(frame_damage(0).whole);
    drag(300, 200, 8, 2);
    EXPECT_FALSE(frame_damage(0).whole);
}

TEST_F(editor_partial, the_window_is_sent_whole_after_it_may_have_lost_its_picture) {
    SDL_Event events[3] = {};
    events[0].type = SDL_VIDEOEXPOSE;
    events[1].type = SDL_ACTIVEEVENT;
    events[1].active.gain = 1;
    events[1].active.state = SDL_APPACTIVE;
    events[2].type = SDL_ACTIVEEVENT;
    events[2].active.gain = 0;
    events[2].active.state = SDL_APPACTIVE;
    const bool whole[3] = {true, true, false};
    for (int i = 0; i < 3; i++) {
        display.send_whole = false;
        editor_handle_event(&events[i]);
        EXPECT_EQ(display.send_whole, whole[i]) << i;
    }
    editor_reset();
    EXPECT_TRUE(display.send_whole) << "the first frame is sent whole";
}

TEST_F(editor_partial, a_frame_without_redraw_reports_the_selection_frame_and_what_panels_changed) {
    set_objects(0, {{101, 200, 100, -1}});
    click(1, 201, 101);
    EXPECT_TRUE(frame_damage(0).whole);
    // The four sides of the 34 x 8 frame; the panels are as they were.
    damage_struct damage = frame_damage(0);
    ASSERT_FALSE(damage.whole);
    ASSERT_EQ(damage.count, 4);
    EXPECT_EQ(damage.rect[0].x, 199);
    EXPECT_EQ(damage.rect[0].y, 99);
    EXPECT_EQ(damage.rect[0].w, 34);
    EXPECT_EQ(damage.rect[0].h, 1);
    EXPECT_EQ(damage.rect[1].y, 106);
    EXPECT_EQ(damage.rect[2].h, 6);
    EXPECT_EQ(damage.rect[3].x, 232);

    // The pointer moved: the level panel's last lines changed.
    editor.mouse_x = 50;
    damage = frame_damage(0);
    ASSERT_EQ(damage.count, 5);
    EXPECT_EQ(damage.rect[4].x, 4);
    EXPECT_EQ(damage.rect[4].y, 440);
    EXPECT_EQ(damage.rect[4].w, 120);
    EXPECT_EQ(damage.rect[4].h, 40);
    EXPECT_EQ(frame_damage(0).count, 4);

    // Nothing selected: nothing changes at all.
    click(1, 400, 300);
    frame_damage(0);
    EXPECT_EQ(frame_damage(0).count, 0);

    // Five frames: the preview changes every 100 ms.
    set_objects(0, {{102, 300, 100, -1}});
    click(1, 300, 101);
    frame_damage(0);
    EXPECT_EQ(frame_damage(50).count, 4);
    damage = frame_damage(100);
    ASSERT_EQ(damage.count, 5);
    EXPECT_EQ(damage.rect[4].x, 220);
    EXPECT_EQ(damage.rect[4].w, 10);

    // A line of more than five digits reaches beyond its panel: the panel is
    // drawn again in every frame, and reported with what lies beyond it.
    std::vector<level_object_struct> many(100001, level_object_struct{101, 200, 100, -1});
    set_objects(0, many);
    selection_set_single(&editor.selection, editor.selection.selected_type, 100000);
    editor.redraw = true;
    frame_damage(0);
    damage = frame_damage(0);
    ASSERT_EQ(damage.count, 5);
    // "perm 100000" from x 132: eleven cells.
    EXPECT_EQ(damage.rect[4].x, 128);
    EXPECT_EQ(damage.rect[4].w, 132 + 88 - 128);
}

} // namespace

// Where the pointer rests while nothing happens, with the view as far as
// it can go towards that edge: the scrolling asks for a redraw in every
// frame, and none of them changes the picture.
struct resting_case {
    const char *name;
    int mouse_x;
    int mouse_y;
    bool origin_at_end_x;
    bool origin_at_end_y;
};

const resting_case resting_cases[] = {
    {"never entered: (0, 0)", 0, 0, false, false},
    {"inside", 300, 200, false, false},
    {"on the left edge", 0, 200, false, false},
    {"on the top edge", 300, 0, false, false},
    {"on the right edge", 639, 200, true, false},
    {"on the bottom edge", 300, 479, false, true},
    {"left across the bottom-right corner", 639, 479, true, true},
};

class editor_idle : public editor_partial {
  protected:
    // Three permanent and two temporary objects on the first screen, one of
    // them selected by a click when select is set, and the pointer resting
    // where c puts it with the view clamped there.
    void resting_scene(const resting_case &c, bool select) {
        editor_reset();
        level.width = 2000;
        level.height = 1000;
        set_objects(0, {{100, 100, 100, -1}, {6000, 200, 150, -1}, {6001, 500, 300, -1}});
        set_objects(1, {{200, 300, 200, -1}, {203, 50, 60, -1}});
        if (select) {
            click(1, 301, 201);
            ASSERT_EQ(editor.selection.selected_type, 1);
            ASSERT_EQ(editor.selection.selected_id, 0);
        }
        editor.level_x = c.origin_at_end_x ? level.width - 1 : 0;
        editor.level_y = c.origin_at_end_y ? level.height - 1 : 0;
        SDL_MouseMotionEvent ev = motion_event(c.mouse_x, c.mouse_y, 0, 0, 0);
        editor_mouse_motion(&ev);
        editor.key_state = keys.data();
    }
};

TEST_F(editor_idle, a_redraw_that_changes_nothing_draws_and_sends_nothing) {
    test_surface whole(640, 480, 640, 0);
    for (const resting_case &c : resting_cases) {
        for (bool select : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (select ? ", one object selected" : ""));
            ASSERT_NO_FATAL_FAILURE(resting_scene(c, select));
            damage_struct damage;
            ASSERT_NO_FATAL_FAILURE(checked_frame(whole, 0, &damage));
            EXPECT_TRUE(damage.whole) << "the first frame draws the whole view";
            for (int step = 1; step <= 3; step++) {
                const int x = editor.level_x;
                const int y = editor.level_y;
                editor_scroll();
                ASSERT_EQ(editor.level_x, x);
                ASSERT_EQ(editor.level_y, y);
                const bool on_edge =
                    c.mouse_x == 0 || c.mouse_y == 0 || c.mouse_x == 639 || c.mouse_y == 479;
                EXPECT_EQ(editor.redraw, on_edge) << "the pointer on an edge asks for a redraw";
                ASSERT_NO_FATAL_FAILURE(
                    checked_frame(whole, static_cast<Uint32>(step * 40), &damage));
                EXPECT_FALSE(editor.redraw);
                ASSERT_FALSE(damage.whole);
                if (!select) {
                    EXPECT_EQ(damage.count, 0) << "nothing is sent";
                    continue;
                }
                // Only the selection frame's dashes moved on: its four sides,
                // those on the surface where the view is at the level's end.
                if (c.origin_at_end_x || c.origin_at_end_y) {
                    EXPECT_LE(damage.count, 4);
                } else {
                    EXPECT_EQ(damage.count, 4);
                }
                for (int i = 0; i < damage.count; i++) {
                    EXPECT_TRUE(damage.rect[i].w == 1 || damage.rect[i].h == 1) << i;
                }
            }
        }
    }
}

// What may change between two frames that both redraw.
enum idle_change {
    view_x_moved,
    view_y_moved,
    object_moved_by_an_edit,
    object_changed_in_place,
    kind_stepped,
    object_appended,
    object_deleted,
    edit_undone,
    definitions_recoloured,
    other_object_selected,
    selection_dropped,
    member_added,
    preview_shoved,
    rectangle_outline_moved,
    overview_shown_over_it,
    grid_shown,
    level_resized_under_its_edges,
};

TEST_F(editor_idle, a_redraw_after_any_change_draws_and_sends_it) {
    struct change_case {
        const char *name;
        idle_change change;
        bool select;
    };
    const change_case cases[] = {
        {"the view moved across", view_x_moved, false},
        {"the view moved down", view_y_moved, false},
        {"an object moved by an edit", object_moved_by_an_edit, false},
        {"an object changed in its list by an edit", object_changed_in_place, false},
        {"an object's kind stepped", kind_stepped, true},
        {"an object appended", object_appended, false},
        {"an object deleted", object_deleted, false},
        {"an edit undone", edit_undone, false},
        {"the definitions replaced", definitions_recoloured, false},
        {"another object selected", other_object_selected, true},
        {"the selection dropped", selection_dropped, true},
        {"another object added to the selection", member_added, true},
        {"the preview panel shoved", preview_shoved, true},
        {"the rectangle selection's outline moved", rectangle_outline_moved, false},
        {"the overview drawn over the view", overview_shown_over_it, false},
        {"the grid shown", grid_shown, false},
        {"the level resized with its edges shown", level_resized_under_its_edges, false},
    };
    test_surface before(640, 480, 640, 0);
    test_surface after(640, 480, 640, 0);
    test_surface whole(640, 480, 640, 0);
    for (const change_case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(resting_scene(resting_cases[0], c.select));
        if (c.change == level_resized_under_its_edges) {
            press(SDLK_e);
            ASSERT_TRUE(view_aids.edges);
        }
        if (c.change == edit_undone) {
            move_object(0, 0, 16, 0);
        }
        if (c.change == preview_shoved) {
            // An object taller than the panels, whose preview moves down.
            click(1, 501, 301);
            ASSERT_EQ(editor.selection.selected_id, 2);
        }
        if (c.change == rectangle_outline_moved) {
            shift(true);
            click(1, 400, 300);
            shift(false);
            drag(450, 350, 50, 50);
        }
        damage_struct damage;
        ASSERT_NO_FATAL_FAILURE(checked_frame(whole, 0, &damage));
        ASSERT_NO_FATAL_FAILURE(checked_frame(whole, 40, &damage));
        ASSERT_FALSE(damage.whole);
        // The picture of the next frame as it would be without the change.
        whole_frame(before, 80);
        switch (c.change) {
        case view_x_moved:
            editor.level_x = 8;
            break;
        case view_y_moved:
            editor.level_y = 2;
            break;
        case object_moved_by_an_edit:
            move_object(0, 0, 8, 0);
            break;
        case object_changed_in_place:
            // Every change to a list goes through the edit operations, which
            // the cache counts: here one that leaves the list's order as it is.
            move_object(1, 1, 0, 64 - level.object[1][1].y);
            break;
        case kind_stepped:
            press(SDLK_HOME);
            break;
        case object_appended: {
            level_object_struct o = {200, 400, 100, -1};
            selection_struct none = selection_none();
            edit_begin(&none);
            edit_append(1, &o);
            edit_end(&none);
            break;
        }
        case object_deleted: {
            selection_struct none = selection_none();
            edit_begin(&none);
            edit_delete(1, 1);
            edit_end(&none);
            break;
        }
        case edit_undone: {
            selection_struct none = selection_none();
            ASSERT_TRUE(edit_undo(&none));
            break;
        }
        case definitions_recoloured:
            // Object 200 in another colour.
            set_definitions(
                1,
                {{200, 2, 2, {40}}, {201, 6, 1, {31, 32}}, {202, 60, 4, {33}}, {203, 1, 1, {34}}});
            break;
        case other_object_selected:
            click(1, 101, 100);
            break;
        case selection_dropped:
            click(1, 600, 400);
            break;
        case member_added:
            shift(true);
            click(1, 101, 100);
            shift(false);
            break;
        case preview_shoved:
            click(1, panels.preview_panel.x + 1, panels.preview_panel.y + 1);
            break;
        case rectangle_outline_moved:
            drag(470, 360, 20, 10);
            break;
        case grid_shown:
            press(SDLK_g);
            ASSERT_TRUE(view_aids.grid);
            break;
        case level_resized_under_its_edges:
            level.width = 300;
            break;
        case overview_shown_over_it: {
            press(SDLK_m);
            ASSERT_EQ(editor.mode, editor_mode_overview);
            compose(60);
            SDL_Event ev;
            ev.type = SDL_KEYDOWN;
            ev.key = key_event(SDLK_m);
            editor_handle_event(&ev);
            ASSERT_EQ(editor.mode, editor_mode_level);
            break;
        }
        }
        // However the change came, the flag asks for the redraw.
        editor.redraw = true;
        whole_frame(after, 80);
        // What the frame must change: the picture the change makes; with
        // nothing selected (no dashes moving) also what the window shows.
        int changed = 0;
        for (int y = 0; y < surface_height; y++) {
            for (int x = 0; x < surface_width; x++) {
                changed += before.at(x, y) != after.at(x, y) ? 1 : 0;
                changed += !c.select && pixel(x, y) != after.at(x, y) ? 1 : 0;
            }
        }
        ASSERT_GT(changed, 0) << "the change shows in the picture";
        // Every pixel that changed is sent, and the picture is the whole frame's.
        EXPECT_NO_FATAL_FAILURE(checked_frame(whole, 80, &damage));
        EXPECT_TRUE(damage.whole || damage.count > 0);
    }
}
