// The orientation line under the dummy driver: over the level view of a new
// or empty level, until its first edit, a line says how to place an object
// and that F1 lists every key; any edit takes it away for good, undone or
// not, and a level with objects never shows it.
#include "builtin_font.h"
#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "level_fields.h"
#include "orientation.h"
#include "panels.h"
#include "session.h"

namespace {

class editor_orientation : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        history_clear(&history);
        set_definitions(0, {{100, 2, 1, {10}}});
        set_definitions(1, {{200, 1, 1, {13}}});
        set_objects(0, {});
        set_objects(1, {});
        selection_set_single(&editor.selection, 0, -1);
        session.level_loaded = true;
    }
    void TearDown() override {
        history_clear(&history);
        editor_test::TearDown();
    }
    static SDL_Rect bar() {
        return orientation_bar(surface_width, surface_height, panels.level_panel.h);
    }
    // The bar's pixels: how many are the bar's paper (255) and how many its
    // text (0, where the built-in font draws the line).
    static void count_bar(int *paper, int *ink, int *other) {
        const SDL_Rect b = bar();
        *paper = *ink = *other = 0;
        const Uint8 *pixels = static_cast<const Uint8 *>(display_surface->pixels);
        for (int y = b.y; y < b.y + b.h; y++) {
            for (int x = b.x; x < b.x + b.w; x++) {
                const Uint8 p = pixels[y * display_surface->pitch + x];
                *paper += p == 255;
                *ink += p == 0;
                *other += p != 255 && p != 0;
            }
        }
    }
    static void expect_line(bool shown, const char *when) {
        SCOPED_TRACE(when);
        int paper = 0;
        int ink = 0;
        int other = 0;
        count_bar(&paper, &ink, &other);
        const SDL_Rect b = bar();
        if (shown) {
            EXPECT_TRUE(orientation_shown());
            // Paper around glyphs: far more paper than ink, and ink there.
            EXPECT_GT(paper, b.w * b.h / 2);
            EXPECT_GT(ink, 200);
            EXPECT_EQ(other, 0);
        } else {
            EXPECT_FALSE(orientation_shown());
            // The level view's background (entry 0) alone, nothing of the bar.
            EXPECT_EQ(paper, 0);
        }
    }
};

TEST_F(editor_orientation, the_line_fits_and_says_how_to_place_and_where_the_keys_are) {
    const std::string text = orientation_text;
    EXPECT_NE(text.find("Tab"), std::string::npos);
    EXPECT_NE(text.find("F1"), std::string::npos);
    EXPECT_NE(text.find("places"), std::string::npos);
    compose();
    const SDL_Rect b = bar();
    EXPECT_GE(b.x, 0);
    EXPECT_LE(b.x + b.w, surface_width);
    EXPECT_LE(b.y + b.h, surface_height - panels.level_panel.h);
    for (char c : text) {
        EXPECT_TRUE(builtin_font_has_glyph(c)) << c;
    }
}

// What each first edit is; after it the line is gone and stays gone, the
// view under it drawn again in the same frame.
TEST_F(editor_orientation, the_line_shows_on_an_empty_level_until_its_first_edit) {
    struct first_edit_case {
        const char *name;
        void (*edit)();
        int objects_after;
    };
    const first_edit_case cases[] = {
        {"an object from the palette",
         [] {
             key(SDLK_TAB);
             key(SDLK_RETURN);
         },
         1},
        {"a header field set in P",
         [] {
             key(SDLK_p);
             key(SDLK_RIGHT);
             key(SDLK_ESCAPE);
         },
         0},
        {"an object placed and undone",
         [] {
             key(SDLK_TAB);
             key(SDLK_RETURN);
             key(SDLK_z, KMOD_LCTRL);
         },
         0},
    };
    for (const first_edit_case &c : cases) {
        SCOPED_TRACE(c.name);
        set_objects(0, {});
        set_objects(1, {});
        history_clear(&history);
        editor.mode = editor_mode_level;
        editor_level_view_covered();
        editor.redraw = true;
        compose();
        expect_line(true, "before");
        // A frame at rest keeps it and sends nothing more.
        damage_struct damage;
        frame_state_struct frame = {0};
        editor_compose(&frame, &damage);
        expect_line(true, "at rest");
        EXPECT_FALSE(damage.whole);
        c.edit();
        ASSERT_EQ(editor.mode, editor_mode_level);
        EXPECT_EQ(level.objects[0], c.objects_after);
        editor_compose(&frame, &damage);
        EXPECT_TRUE(damage.whole);
        // Without the new object's dashed frame, which has entry 255 too.
        selection_set_single(&editor.selection, 0, -1);
        editor.redraw = true;
        compose();
        expect_line(false, "after");
        // Keys that are no edit do not bring it back.
        key(SDLK_g);
        key(SDLK_g);
        compose();
        expect_line(false, "later");
    }
}

// A level with objects shows no line, nor does one emptied by deleting, nor
// one that did not load (it is never saved).
TEST_F(editor_orientation, a_level_with_objects_never_shows_it) {
    session.level_loaded = false;
    compose();
    expect_line(false, "a level that did not load");
    session.level_loaded = true;
    set_objects(0, {{100, 16, 8, -1}});
    history_clear(&history);
    compose();
    expect_line(false, "with an object");
    selection_set_single(&editor.selection, 0, 0);
    key(SDLK_DELETE);
    ASSERT_EQ(level.objects[0], 0);
    compose();
    expect_line(false, "emptied");
}

} // namespace
