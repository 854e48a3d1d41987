// The level list (L) on the generated sample: opening another level with
// unsaved edits asks, S saves them first, K keeps them as the recovery copy,
// Escape stays; N makes a new level that the first save writes, byte for byte.
#include <unistd.h>

#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "level_fields.h"
#include "level_list.h"
#include "names.h"
#include "options.h"
#include "recovery.h"
#include "sample.h"
#include "session.h"
#include "tribe.h"

namespace {

class editor_level_list : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        // The sample's own style and tribe, loaded as start-up loads them.
        style = style_struct();
        ASSERT_EQ(sample_write("."), 0);
        options_struct options = {};
        options.level_number = 0;
        session_open_level(&options);
        editor_load_style_and_tribe();
        install_test_font();
    }
    void TearDown() override {
        history_clear(&history);
        style_free(&style);
        tribe_free(&tribe);
        editor_test::TearDown();
    }
    static void key(SDLKey sym, SDLMod mod = KMOD_NONE) {
        SDL_Event ev = {};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = sym;
        ev.key.keysym.mod = mod;
        editor_handle_event(&ev);
    }
    static std::vector<Uint8> file(const char *format, int n) {
        char name[64];
        snprintf(name, sizeof name, format, n);
        return read_file(name);
    }
    // The three files as a save of the level in memory writes them.
    static void expect_files_hold_level(int n) {
        std::vector<Uint8> contents[3];
        level_encode(&level, contents);
        EXPECT_EQ(file("LEVELS/LEVEL%03d.DAT", n), contents[0]);
        EXPECT_EQ(file("LEVELS/TEMP%03d.OBS", level.temp), contents[1]);
        EXPECT_EQ(file("LEVELS/PERM%03d.OBS", level.perm), contents[2]);
    }
};

TEST_F(editor_level_list, another_level_opens_after_s_saves_or_k_keeps_the_edits) {
    ASSERT_TRUE(session.level_loaded);
    selection_set_single(&editor.selection, 1, 0);
    key(SDLK_RIGHT);
    ASSERT_TRUE(session_unsaved());
    level_object_struct moved = level.object[1][0];

    key(SDLK_l);
    ASSERT_EQ(editor.mode, editor_mode_levels);
    ASSERT_EQ(level_list.entries.size(), 3u);
    EXPECT_EQ(level_list.highlight, 0);
    EXPECT_EQ(level_list_line(0, 0), "level 0  style 0  open");
    EXPECT_EQ(level_list_line(1, 1), "perm " + std::to_string(level_list.entries[1].objects[0]) +
                                         "  temp " +
                                         std::to_string(level_list.entries[1].objects[1]));
    compose();
    key(SDLK_RIGHT);
    key(SDLK_RETURN);
    EXPECT_TRUE(level_list.asking);
    key(SDLK_ESCAPE);
    EXPECT_FALSE(level_list.asking);
    EXPECT_EQ(session.level_number, 0);
    key(SDLK_RETURN);
    testing::internal::CaptureStdout();
    key(SDLK_s);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("LEVELS/LEVEL000.DAT saved\n"), std::string::npos) << output;
    EXPECT_EQ(editor.mode, editor_mode_level);
    EXPECT_EQ(session.level_number, 1);
    EXPECT_EQ(editor.selection.selected_id, -1);
    EXPECT_FALSE(session_unsaved());
    EXPECT_EQ(session.loaded_style, level.style);
    level_struct saved = {};
    ASSERT_EQ(level_load(&saved, 0), 0);
    EXPECT_EQ(saved.object[1][0], moved);
    level_free(&saved);

    // Level 1, edited, and kept as the recovery copy on the way to level 0.
    std::vector<Uint8> level1_files = file("LEVELS/LEVEL%03d.DAT", 1);
    selection_set_single(&editor.selection, 0, 0);
    key(SDLK_DELETE);
    ASSERT_TRUE(session_unsaved());
    key(SDLK_l);
    EXPECT_EQ(level_list.highlight, 1);
    key(SDLK_LEFT);
    key(SDLK_RETURN);
    ASSERT_TRUE(level_list.asking);
    testing::internal::CaptureStdout();
    key(SDLK_k);
    output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("unsaved edits of level 1 kept in "), std::string::npos) << output;
    EXPECT_EQ(session.level_number, 0);
    std::string folder;
    ASSERT_EQ(recovery_folder(1, &folder), 0);
    EXPECT_TRUE(recovery_newer(1, folder));
    EXPECT_EQ(file("LEVELS/LEVEL%03d.DAT", 1), level1_files);
}

TEST_F(editor_level_list, n_makes_a_new_level_that_the_first_save_writes) {
    key(SDLK_l);
    key(SDLK_RIGHT); // level 1's header
    testing::internal::CaptureStdout();
    key(SDLK_n);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("LEVELS/LEVEL003.DAT is new; the first save writes it\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(editor.mode, editor_mode_level);
    EXPECT_EQ(session.level_number, 3);
    EXPECT_NE(session_title().find(", new"), std::string::npos) << session_title();
    EXPECT_TRUE(session_unsaved());
    EXPECT_EQ(level.objects[0] + level.objects[1], 0);
    EXPECT_FALSE(file_exists("LEVELS/LEVEL003.DAT"));
    level_struct like = {};
    ASSERT_EQ(level_load(&like, 1), 0);
    EXPECT_EQ(level.style, like.style);
    EXPECT_EQ(level.time, like.time);
    EXPECT_EQ(level.width, like.width);
    level_free(&like);

    // An object from the palette, the time in P, and the save.
    key(SDLK_TAB);
    ASSERT_EQ(editor.mode, editor_mode_palette);
    key(SDLK_RETURN);
    ASSERT_EQ(level.objects[0], 1);
    key(SDLK_p);
    for (int i = 0; i < level_field_find("time"); i++) {
        key(SDLK_DOWN);
    }
    key(SDLK_3);
    key(SDLK_3);
    key(SDLK_RETURN);
    key(SDLK_ESCAPE);
    EXPECT_EQ(level.time, 33);
    testing::internal::CaptureStdout();
    key(SDLK_BACKQUOTE);
    output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("LEVELS/LEVEL003.DAT saved\n"), std::string::npos) << output;
    EXPECT_FALSE(session_unsaved());
    EXPECT_EQ(session_title().find(", new"), std::string::npos);
    expect_files_hold_level(3);
    // Reloaded, the files give the same level.
    level_struct reloaded = {};
    ASSERT_EQ(level_load(&reloaded, 3), 0);
    std::vector<Uint8> a[3];
    std::vector<Uint8> b[3];
    level_encode(&reloaded, a);
    level_encode(&level, b);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(a[i], b[i]);
    }
    level_free(&reloaded);
}

} // namespace
