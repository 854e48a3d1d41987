// The properties page (P): its keys, the ranges of the one field table,
// the fields it refuses to change, and each change one edit undone and
// redone; and the view aids (G, E, B), off by default.
#include <sys/stat.h>
#include <unistd.h>

#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "level_fields.h"
#include "message.h"
#include "names.h"
#include "options.h"
#include "properties.h"
#include "session.h"
#include "view_aids.h"

namespace {

class editor_properties : public editor_test {
  protected:
    // The history is cleared once more at the end, after the fields are set directly, so that the
    // level as built here counts as unedited and the first undo reaches an edit of the test.
    void SetUp() override {
        editor_test::SetUp();
        history_clear(&history);
        set_definitions(0, {{1, 2, 1, {10}}});
        set_definitions(1, {{7, 1, 1, {15}}});
        set_objects(0, {{1, 16, 4, -1}});
        // The second object's id, 99, is in no definition, which the test of the view aids needs.
        set_objects(1, {{7, 40, 4, -1}, {99, 80, 20, -1}});
        level.time = 240;
        level.width = 320;
        level.height = 200;
        level.temp = 3;
        level.perm = 4;
        level.enemies = 2;
        history_clear(&history);
    }
    // The aids are shared state and would otherwise stay on for the next test.
    void TearDown() override {
        history_clear(&history);
        view_aids_reset();
        editor_test::TearDown();
    }
    // Looks the field up by its name in the field table, the same table the page works from.
    static long field(const char *name) {
        return level_field_get(&level, level_field_find(name));
    }
    // Down to field name from the first field.
    static void choose(const char *name) {
        // A field's index in the table is also the number of Down presses to it, provided the page
        // has just been opened with the first field chosen.
        for (int i = 0; i < level_field_find(name); i++) {
            key(SDLK_DOWN);
        }
    }
};

// Keys pressed with one field chosen, and what the field and the printed output must be
// afterwards.
struct properties_case {
    const char *name;
    const char *field;
    std::vector<std::pair<SDLKey, SDLMod>> keys;
    long value;       // the field's value afterwards
    const char *said; // part of the line printed, "" for none
};

TEST_F(editor_properties, each_key_sets_or_refuses_and_each_change_is_one_edit) {
    // Typed digits replace the value when Return or the keypad's Enter comes: 9, Backspace, 7
    // gives 7. Arrows step by 1, or by 10 with Shift, so 320 becomes 310. A result outside the
    // range is refused rather than clamped or wrapped: 70000 leaves the time at 240, and a step
    // down from 0 stays at 0. Fields that are counted or that name a file refuse both a step and a
    // typed number.
    const properties_case cases[] = {
        {"typed time",
         "time",
         {{SDLK_2, KMOD_NONE}, {SDLK_5, KMOD_NONE}, {SDLK_0, KMOD_NONE}, {SDLK_RETURN, KMOD_NONE}},
         250,
         ""},
        {"backspace erases",
         "time",
         {{SDLK_9, KMOD_NONE},
          {SDLK_BACKSPACE, KMOD_NONE},
          {SDLK_7, KMOD_NONE},
          {SDLK_KP_ENTER, KMOD_NONE}},
         7,
         ""},
        {"right steps", "width", {{SDLK_RIGHT, KMOD_NONE}}, 321, ""},
        {"shift left steps by 10", "width", {{SDLK_LEFT, KMOD_LSHIFT}}, 310, ""},
        {"keypad 6 steps", "height", {{SDLK_KP6, KMOD_NONE}}, 201, ""},
        {"out of range",
         "time",
         {{SDLK_7, KMOD_NONE},
          {SDLK_0, KMOD_NONE},
          {SDLK_0, KMOD_NONE},
          {SDLK_0, KMOD_NONE},
          {SDLK_0, KMOD_NONE},
          {SDLK_RETURN, KMOD_NONE}},
         240,
         "time: 70000 is not from 0 to 65535"},
        {"below the range",
         "unknown",
         {{SDLK_LEFT, KMOD_NONE}},
         0,
         "unknown: -1 is not from 0 to 255"},
        {"a counter is not set",
         "enemies",
         {{SDLK_RIGHT, KMOD_NONE}},
         2,
         "enemies is recounted from the perm objects by every save"},
        {"an object file number is not set",
         "temp",
         {{SDLK_5, KMOD_NONE}, {SDLK_RETURN, KMOD_NONE}},
         3,
         "temp names the level's object file; changing it would make a save write another "
         "file"},
        {"escape abandons the typing",
         "time",
         {{SDLK_5, KMOD_NONE}, {SDLK_ESCAPE, KMOD_NONE}, {SDLK_RETURN, KMOD_NONE}},
         240,
         ""},
    };
    for (const properties_case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set directly and not as edits, then the history is cleared, so each case starts unedited
        // whatever the one before left behind.
        level.time = 240;
        level.width = 320;
        level.height = 200;
        level.unknown = 0;
        history_clear(&history);
        key(SDLK_p);
        ASSERT_EQ(editor.mode, editor_mode_properties);
        // The page opens on the first field again even though the last case chose another one;
        // choose() counts from there.
        EXPECT_EQ(properties.chosen, 0);
        choose(c.field);
        long before = field(c.field);
        testing::internal::CaptureStdout();
        for (const auto &k : c.keys) {
            key(k.first, k.second);
        }
        std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(field(c.field), c.value);
        if (c.said[0] != '\0') {
            EXPECT_NE(output.find(c.said), std::string::npos) << output;
        } else {
            // A change that succeeds prints nothing, and neither does typing that is abandoned.
            EXPECT_EQ(output, "");
        }
        // A refusal does not close the page, nor does an Escape that ended the typing.
        EXPECT_EQ(editor.mode, editor_mode_properties);
        key(SDLK_p);
        EXPECT_EQ(editor.mode, editor_mode_level);
        // A refused or abandoned change must leave no edit behind. One that went through is undone
        // in a single step, which also brings the level back to its saved state.
        if (c.value != before) {
            EXPECT_TRUE(session_unsaved());
            key(SDLK_z, KMOD_LCTRL);
            EXPECT_EQ(field(c.field), before);
            EXPECT_FALSE(session_unsaved());
            key(SDLK_y, KMOD_LCTRL);
            EXPECT_EQ(field(c.field), c.value);
        } else {
            EXPECT_FALSE(session_unsaved());
        }
    }
}

// Drawing the same page twice must report the whole picture once and then just the row of the
// chosen field, whose dashes move.
TEST_F(editor_properties, a_resting_page_sends_only_its_moving_dashes) {
    key(SDLK_p);
    // Kept across the calls, as a frame is compared with what was drawn before it.
    frame_state_struct frame = {0};
    damage_struct damage;
    editor_compose(&frame, &damage);
    EXPECT_TRUE(damage.whole);
    editor_compose(&frame, &damage);
    ASSERT_FALSE(damage.whole);
    ASSERT_EQ(damage.count, 1);
    EXPECT_EQ(damage.rect[0].y, properties_top);
    EXPECT_EQ(damage.rect[0].h, properties_line_height);
    key(SDLK_DOWN);
    editor_compose(&frame, &damage);
    // Choosing another field changes two rows, and the page answers with a whole redraw before it
    // goes back to one row, now the second.
    EXPECT_TRUE(damage.whole);
    editor_compose(&frame, &damage);
    ASSERT_EQ(damage.count, 1);
    EXPECT_EQ(damage.rect[0].y, properties_top + properties_line_height);
}

TEST_F(editor_properties, the_page_shows_every_field_with_its_range_from_the_table) {
    key(SDLK_p);
    for (int i = 0; i < level_field_count; i++) {
        const level_field_struct &f = level_fields[i];
        std::string line = properties_line(i);
        SCOPED_TRACE(line);
        EXPECT_EQ(line.compare(0, strlen(f.name), f.name), 0);
        // The value, two spaces and the range, such as "240  0 to 65535" for the time.
        EXPECT_NE(line.find(std::to_string(level_field_get(&level, i)) + "  " +
                            std::to_string(f.minimum) + " to " + std::to_string(f.maximum)),
                  std::string::npos);
        // The note on the line must agree with the table: a field that isn't free has one of the
        // two, a free one has neither.
        bool read_only = f.kind != level_field_free;
        EXPECT_EQ(line.find("counted by every save") != std::string::npos ||
                      line.find("names an object file") != std::string::npos,
                  read_only);
    }
    // Escape with nothing typed closes the page too; Up on the first field stays.
    key(SDLK_UP);
    EXPECT_EQ(properties.chosen, 0);
    key(SDLK_ESCAPE);
    EXPECT_EQ(editor.mode, editor_mode_level);
    // Escape is also the key that quits in the level, so it must be used up by closing the page.
    EXPECT_FALSE(editor.quit);
}

TEST_F(editor_properties, the_aids_are_off_at_first_and_the_picture_without_them_is_unchanged) {
    compose();
    // A copy of all the pixels, to be compared byte for byte once the aids have been on and off
    // again.
    std::vector<Uint8> plain(static_cast<Uint8 *>(display_surface->pixels),
                             static_cast<Uint8 *>(display_surface->pixels) +
                                 display_surface->pitch * display_surface->h);
    EXPECT_FALSE(view_aids_any());
    EXPECT_EQ(session_title().find("showing"), std::string::npos);
    // The object of id 99 has no definition: nothing is drawn for it.
    EXPECT_EQ(pixel(80, 20), 0);
    // Switched on in another order than the title lists them; the title's order is fixed.
    key(SDLK_b);
    key(SDLK_g);
    key(SDLK_e);
    EXPECT_NE(session_title().find(", showing grid, edges, boxes"), std::string::npos)
        << session_title();
    editor.redraw = true;
    compose();
    // Its dashed box shows, and a click there selects it while the boxes show.
    int dashed = 0;
    for (int x = 80; x < 88; x++) {
        dashed += pixel(x, 20) == view_aids_colour || pixel(x, 20) == 0;
    }
    EXPECT_EQ(dashed, 8);
    EXPECT_EQ(pixel(16, 4), view_aids_colour);    // the box of the perm object
    // The level is 320 wide, so its last column is 319.
    EXPECT_EQ(pixel(319, 100), view_aids_colour); // the level's right edge
    EXPECT_EQ(pixel(8, 8), view_aids_colour);     // a grid dot
    EXPECT_EQ(pixel(9, 8), 0);
    // The point lies in the box that starts at (80, 20) and the result is the object's index, 1.
    // Without the boxes the same point finds nothing, -1, as an object with no definition has no
    // picture to hit.
    EXPECT_EQ(get_object_by_position(83, 25, 1, 0), 1);
    key(SDLK_b);
    key(SDLK_g);
    key(SDLK_e);
    EXPECT_EQ(get_object_by_position(83, 25, 1, 0), -1);
    editor.redraw = true;
    compose();
    std::vector<Uint8> again(static_cast<Uint8 *>(display_surface->pixels),
                             static_cast<Uint8 *>(display_surface->pixels) +
                                 display_surface->pitch * display_surface->h);
    EXPECT_EQ(again, plain);
}

TEST_F(editor_properties, n_in_the_palette_names_a_definition_and_the_title_says_the_name) {
    // The names are shared between tests, so they are emptied here and again at the end.
    names = names_struct();
    key(SDLK_TAB);
    ASSERT_EQ(editor.mode, editor_mode_palette);
    key(SDLK_n);
    // While a name is typed, the keys are text and not commands: Shift gives the capital, Space
    // goes into the name and Backspace takes back the x, which leaves "St 1".
    key(SDLK_s, KMOD_LSHIFT);
    key(SDLK_t);
    key(SDLK_SPACE);
    key(SDLK_x);
    key(SDLK_BACKSPACE);
    key(SDLK_1);
    key(SDLK_RETURN);
    // Return ended the name and did not pick the kind, which would have closed the palette.
    EXPECT_EQ(editor.mode, editor_mode_palette);
    EXPECT_STREQ(names_get(&names, 0, 1), "St 1");
    std::vector<Uint8> written = read_file("STYLES/quorvedit-names-000.txt");
    std::string text(written.begin(), written.end());
    EXPECT_NE(text.find("\nperm 1 St 1\n"), std::string::npos) << text;
    // Escape abandons a name; the palette stays open.
    key(SDLK_n);
    key(SDLK_q);
    // The first Escape ends the typing and the one further down closes the palette.
    key(SDLK_ESCAPE);
    EXPECT_STREQ(names_get(&names, 0, 1), "St 1");
    EXPECT_EQ(editor.mode, editor_mode_palette);
    key(SDLK_ESCAPE);
    selection_set_single(&editor.selection, 0, 0);
    EXPECT_NE(session_title().find(", St 1"), std::string::npos) << session_title();
    names = names_struct();
}

// Naming through a names file that is a link: a link out of STYLES/ is
// refused and the title says so; a link to a file of STYLES/ is written
// through and stays a link.
TEST_F(editor_properties, naming_through_a_link_writes_only_within_styles_and_the_title_says_why) {
    names = names_struct();
    write_file("LEVELS/notes.txt", {'#', '\n'});
    // A relative link is resolved from the folder it lies in, here STYLES/, hence the "../".
    ASSERT_EQ(symlink("../LEVELS/notes.txt", "STYLES/quorvedit-names-000.txt"), 0);
    key(SDLK_TAB);
    ASSERT_EQ(editor.mode, editor_mode_palette);
    message_reset();
    capture_stdout();
    key(SDLK_n);
    key(SDLK_x);
    key(SDLK_RETURN);
    // Ends the capture; the text is dropped because the title's message is what is checked.
    captured_stdout();
    EXPECT_EQ(message_current(1000), "STYLES/quorvedit-names-000.txt: a symbolic link to "
                                     "../LEVELS/notes.txt, whose end is outside STYLES/; not "
                                     "written");
    // The name is not kept in memory either when it can't be written, so the editor never shows a
    // name the file lacks.
    EXPECT_EQ(names_get(&names, 0, 1), nullptr);
    EXPECT_EQ(read_file("LEVELS/notes.txt"), (std::vector<Uint8>{'#', '\n'}));

    // Removes the link itself; the file it points to stays.
    ASSERT_EQ(unlink("STYLES/quorvedit-names-000.txt"), 0);
    write_file("STYLES/shared.txt", {'#', '\n'});
    ASSERT_EQ(symlink("shared.txt", "STYLES/quorvedit-names-000.txt"), 0);
    key(SDLK_n);
    key(SDLK_x);
    key(SDLK_RETURN);
    EXPECT_STREQ(names_get(&names, 0, 1), "x");
    std::vector<Uint8> written = read_file("STYLES/shared.txt");
    // The line that was there is kept and the new one follows it.
    EXPECT_EQ(std::string(written.begin(), written.end()), "#\nperm 1 x\n");
    struct stat status;
    // lstat looks at the link and not at its target. Replacing the file by a rename would have
    // left a plain file here.
    ASSERT_EQ(lstat("STYLES/quorvedit-names-000.txt", &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    key(SDLK_ESCAPE);
    names = names_struct();
}

TEST_F(editor_properties, a_missing_level_says_its_missing_files_in_the_title) {
    // The level built by SetUp is dropped first, so that opening starts from an empty one.
    level_free(&level);
    level = level_struct();
    bytes header(30, 0);
    header[6] = 3; // temp 3
    header[8] = 4; // perm 4
    write_file("LEVELS/LEVEL005.DAT", header);
    // Present but empty, so the temp file is the one object file that is missing.
    write_file("LEVELS/PERM004.OBS", {});
    options_struct options = {};
    options.level_number = 5;
    testing::internal::CaptureStdout();
    session_open_level(&options);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("\tLEVELS/TEMP003.OBS\n"), std::string::npos) << output;
    EXPECT_NE(session_title().find(", missing LEVELS/TEMP003.OBS"), std::string::npos)
        << session_title();
    level_free(&level);
    level = level_struct();
    // Level 9 has no file at all, so the title names the level file itself and not an object file.
    options.level_number = 9;
    testing::internal::CaptureStdout();
    session_open_level(&options);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(session_title().find(", missing LEVELS/LEVEL009.DAT"), std::string::npos)
        << session_title();
}

} // namespace
