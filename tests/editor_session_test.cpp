// What keeps a session's work: the window title with unsaved edits and the
// save's outcome, Ctrl+S, the recovery copy on quitting and every 30
// seconds, --recover, and the command line's options.
#include <ctime>
#include <regex>
#include <sys/stat.h>

#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "message.h"
#include "options.h"
#include "recovery.h"
#include "session.h"
#include "title.h"
#include "tribe.h"

namespace {

// Drives the editor with key events and frames, then compares the window title, the files on disk
// and the printed messages with what an edit, save, undo or recovery copy should leave. The
// fixture opens level 7 and stores its recovery path in the global session, which the title, the
// saving and the timing tests read and change. Object 100 starts at (16, 8), so one press of Right
// puts it at x 24. Time is passed in as tick counts, so no test waits. Recovery paths and command
// line options are tested without the fixture.
class editor_session : public editor_test {
  protected:
    void SetUp() override {
        editor_test::SetUp();
        open_saved_level_seven();
        ASSERT_EQ(recovery_folder(7, &session.recovery_folder), 0);
    }
    void TearDown() override {
        // The undo history is global: steps left here would still be there to undo in the next
        // test, on a level that is gone.
        history_clear(&history);
        editor_test::TearDown();
    }
    static void press(SDLKey key, SDLMod mod = KMOD_NONE) {
        SDL_KeyboardEvent ev = key_event(key, mod);
        editor_key_down(&ev);
    }
    // Runs one frame of the loop, which sets the window title; the whole
    // title, or the part that tells the state, without the latest message
    // that follows it for a few seconds.
    static std::string whole_caption_after_a_frame() {
        editor_frame();
        char *title = nullptr;
        char *icon = nullptr;
        SDL_WM_GetCaption(&title, &icon);
        // The caption belongs to SDL, so it is copied into a string here; a title never set comes
        // back as null and is read as empty.
        return title != nullptr ? title : "";
    }
    static std::string caption_after_a_frame() {
        std::string title = whole_caption_after_a_frame();
        // Without a message find returns npos, and substr then keeps the whole title.
        return title.substr(0, title.find(" - "));
    }
};

TEST_F(editor_session, the_title_follows_edits_saves_and_undo) {
    EXPECT_EQ(caption_after_a_frame(), "quorvedit: level 7");
    press(SDLK_RIGHT);
    EXPECT_EQ(caption_after_a_frame(), "quorvedit: level 7, unsaved edits");

    // A save prints its outcome, so the capture has to begin before the key press.
    capture_stdout();
    press(SDLK_s, KMOD_LCTRL);
    EXPECT_EQ(captured_stdout(),
              "LEVELS/LEVEL007.DAT, LEVELS/TEMP004.OBS and LEVELS/PERM005.OBS saved\n");
    EXPECT_EQ(read_file("LEVELS/PERM005.OBS"), level_objects_bytes({{100, 24, 8, -1}}));
    std::string saved_with_message = whole_caption_after_a_frame();
    std::string saved = saved_with_message.substr(0, saved_with_message.find(" - "));
    EXPECT_EQ(saved_with_message,
              saved + " - LEVELS/LEVEL007.DAT, LEVELS/TEMP004.OBS and LEVELS/PERM005.OBS saved");
    // The time is matched by its shape only, since the clock is real; the seconds may read 60 for
    // a leap second.
    EXPECT_TRUE(std::regex_match(saved, std::regex("quorvedit: level 7, saved at "
                                                   "[0-2][0-9]:[0-5][0-9]:[0-6][0-9]")))
        << saved;

    press(SDLK_DOWN);
    std::string edited = caption_after_a_frame();
    // "quorvedit: level 7," is 19 characters long, so substr(19) is " saved at " and the time. The
    // title after an edit thus ends in "last saved at" with the time of the save above.
    EXPECT_EQ(edited, "quorvedit: level 7, unsaved edits, last" + saved.substr(19)) << edited;
    // Undoing back to what was saved shows the level as saved again.
    press(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(caption_after_a_frame(), saved);
    // This undo goes back past the save, from x 24 to 16. The level differs from its files again,
    // so the edits count as unsaved although nothing new was done.
    press(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(caption_after_a_frame(),
              "quorvedit: level 7, unsaved edits, last" + saved.substr(19));

    // A save that fails says so until the next one works.
    ASSERT_EQ(rename("LEVELS", "gone"), 0);
    capture_stdout();
    press(SDLK_BACKQUOTE);
    EXPECT_NE(captured_stdout(), "");
    EXPECT_EQ(caption_after_a_frame(),
              "quorvedit: level 7, unsaved edits, save failed: see the messages, Ctrl+M");
    ASSERT_EQ(rename("gone", "LEVELS"), 0);
    capture_stdout();
    press(SDLK_BACKQUOTE);
    EXPECT_EQ(captured_stdout(),
              "LEVELS/LEVEL007.DAT, LEVELS/TEMP004.OBS and LEVELS/PERM005.OBS saved\n");
    // The two undos took back both moves, so the save that works writes x 16, not the 24 saved
    // earlier.
    EXPECT_EQ(read_file("LEVELS/PERM005.OBS"), level_objects_bytes({{100, 16, 8, -1}}));

    session.level_loaded = false;
    // Only the first 48 characters are compared, which is exactly the length of the expected text;
    // whatever the title adds after it is left open.
    EXPECT_EQ(session_title().substr(0, 48), "quorvedit: level 7, did not load (saving is off)");
}

TEST_F(editor_session, title_parts_stand_in_a_fixed_order) {
    title_state_struct state = {};
    state.level_number = -3;
    // A scale of 1 is left out of the title, while the 3 set further down is named.
    state.scale = 1;
    char text[256];
    title_format(&state, text, sizeof text);
    EXPECT_STREQ(text, "quorvedit: level -3");
    state.recovered = true;
    state.unsaved = true;
    state.recovery_waiting = true;
    state.scale = 3;
    // This hint is used in two places: in brackets after a waiting recovery copy, and after a
    // colon behind the parts that did not load.
    state.see_messages = "see the messages, Ctrl+M";
    title_format(&state, text, sizeof text);
    EXPECT_STREQ(text, "quorvedit: level -3, opened from its recovery copy, unsaved edits, a newer "
                       "recovery copy exists (see the messages, Ctrl+M), scale 3");
    // What did not load stands after the files that are missing.
    state.recovered = false;
    state.recovery_waiting = false;
    state.missing = "LEVELS/PERM002.OBS";
    state.not_loaded_parts = "style 7 and the font";
    state.aids = "grid";
    title_format(&state, text, sizeof text);
    EXPECT_STREQ(text, "quorvedit: level -3, unsaved edits, scale 3, missing LEVELS/PERM002.OBS, "
                       "style 7 and the font did not load: see the messages, Ctrl+M, showing grid");
    // Twelve bytes hold eleven characters and the closing zero, so the title is cut after
    // "quorvedit: " and still ends properly.
    char small[12];
    title_format(&state, small, sizeof small);
    EXPECT_STREQ(small, "quorvedit: ");
}

TEST_F(editor_session, a_style_or_tribe_that_does_not_load_stays_named_in_the_title) {
    open_saved_level_seven();
    // Nothing of style 7 or tribe 3 is in the folder; the fixture's own
    // style is not the loader's to free.
    style = style_struct();
    session.loaded_style = 0;
    session.loaded_tribe = 0;
    level.style = 7;
    level.tribe = 3;
    capture_stdout();
    editor_load_style_and_tribe();
    EXPECT_NE(captured_stdout(), "");
    EXPECT_EQ(session_title(),
              "quorvedit: level 7, style 7 and tribe 3 did not load: see the messages, Ctrl+M");
    // A tribe that loads is no longer named.
    session.tribe_failed = false;
    session.font_failed = true;
    EXPECT_EQ(session_title(),
              "quorvedit: level 7, style 7 and the font did not load: see the messages, Ctrl+M");
    style_free(&style);
    tribe_free(&tribe);
}

TEST_F(editor_session, ctrl_s_saves_and_ctrl_keeps_w_a_s_d_from_scrolling) {
    level.width = 1000;
    level.height = 1000;
    // The pointer is kept well inside the window, because at an edge it would scroll the view as
    // well and hide what the keys do.
    editor.mouse_x = 300;
    editor.mouse_y = 300;
    editor.level_x = 100;
    editor.level_y = 100;
    keys[SDLK_s] = 1;
    keys[SDLK_d] = 1;
    SDL_SetModState(KMOD_RCTRL);
    // SDL's modifier state does not reach the editor by itself in a test; it has to be sampled
    // again after each change, before scrolling.
    editor_sample_modifiers();
    editor_scroll();
    EXPECT_EQ(editor.level_x, 100);
    EXPECT_EQ(editor.level_y, 100);
    SDL_SetModState(KMOD_NONE);
    editor_sample_modifiers();
    editor_scroll();
    // One call scrolls 2 pixels for each held key: D moves the view right and S moves it down.
    EXPECT_EQ(editor.level_x, 102);
    EXPECT_EQ(editor.level_y, 102);
    // Without Ctrl, S is only a scroll key: no save.
    press(SDLK_s);
    EXPECT_FALSE(file_exists("LEVELS/LEVEL007.DAT"));
}

TEST_F(editor_session, the_recovery_copy_is_refreshed_every_30_seconds_while_edits_are_unsaved) {
    // The time is already due, so only the lack of unsaved edits can hold the copy back.
    frame_state_struct frame = {session.recovery_ticks + recovery_interval_ms};
    std::string copy = session.recovery_folder + "/LEVELS/PERM005.OBS";
    session_keep_recovery_copy(&frame);
    EXPECT_FALSE(file_exists(copy)) << "nothing to keep";

    press(SDLK_RIGHT);
    // The limit is tested from both sides: one millisecond short writes nothing, and the next
    // millisecond writes the copy.
    frame.ticks = session.recovery_ticks + recovery_interval_ms - 1;
    session_keep_recovery_copy(&frame);
    EXPECT_FALSE(file_exists(copy)) << "too early";
    frame.ticks += 1;
    session_keep_recovery_copy(&frame);
    ASSERT_TRUE(file_exists(copy));
    EXPECT_EQ(read_file(copy), level_objects_bytes({{100, 24, 8, -1}}));
    EXPECT_EQ(read_file(session.recovery_folder + "/LEVELS/LEVEL007.DAT").size(), 30u);
    EXPECT_FALSE(file_exists("LEVELS/PERM005.OBS")) << "the level's own files are untouched";
    struct stat status;
    ASSERT_EQ(stat(session.recovery_folder.c_str(), &status), 0);
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // No new edit: no new write, however long.
    ASSERT_EQ(remove(copy.c_str()), 0);
    frame.ticks += 10 * recovery_interval_ms;
    session_keep_recovery_copy(&frame);
    EXPECT_FALSE(file_exists(copy));
    press(SDLK_RIGHT);
    frame.ticks += recovery_interval_ms;
    session_keep_recovery_copy(&frame);
    // The second press moved the object from 24 to 32, so the copy must hold the new state and not
    // repeat the first.
    EXPECT_EQ(read_file(copy), level_objects_bytes({{100, 32, 8, -1}}));

    // Saving writes the level's files and removes the copy.
    capture_stdout();
    press(SDLK_BACKQUOTE);
    captured_stdout();
    EXPECT_FALSE(file_exists(session.recovery_folder));
}

// What a page at rest sleeps until: the next thing the title or the
// recovery copy does by itself.
TEST_F(editor_session, the_next_change_by_itself_is_the_messages_end_or_the_copys_time) {
    // Messages are global, and one still shown from before would give session_due a time to
    // report.
    message_reset();
    const Uint32 start = session.recovery_ticks;
    EXPECT_EQ(session_due(start + 1), message_never) << "nothing unsaved, nothing shown";

    press(SDLK_RIGHT);
    // The wait is counted from recovery_ticks and not from the edit: 1000 ms after the start, the
    // interval less 1000 remains.
    EXPECT_EQ(session_due(start + 1000), recovery_interval_ms - 1000);
    // Being 5 ms late must give 0; plain unsigned subtraction would wrap round to a very long
    // sleep.
    EXPECT_EQ(session_due(start + recovery_interval_ms + 5), 0u) << "overdue";

    // A message ends before the copy is due, and then the copy is next.
    capture_stdout();
    message_print("shown");
    captured_stdout();
    // The message's time starts when it is first asked for, not when it is printed: asked for at
    // 2000, it has its full time less 1000 left at 3000.
    message_current(start + 2000);
    EXPECT_EQ(session_due(start + 3000), message_shown_ms - 1000);
    // Asking at the very end of its time retires the message, which leaves the copy's time as the
    // next change.
    message_current(start + 2000 + message_shown_ms);
    EXPECT_EQ(session_due(start + 2000 + message_shown_ms),
              recovery_interval_ms - 2000 - message_shown_ms);

    // Once the copy holds these edits, only a new edit makes one due again.
    frame_state_struct frame = {start + recovery_interval_ms};
    session_keep_recovery_copy(&frame);
    EXPECT_EQ(session_due(frame.ticks + 1), message_never);
    press(SDLK_RIGHT);
    // The new wait runs from the time of the last copy, so 10 ms later the interval less 10
    // remains.
    EXPECT_EQ(session_due(frame.ticks + 10), recovery_interval_ms - 10);

    // With nowhere to keep a copy, nothing is due for it.
    session.recovery_folder.clear();
    EXPECT_EQ(session_due(frame.ticks + 10), message_never);
    message_reset();
}

TEST_F(editor_session, an_earlier_runs_copy_is_set_aside_never_replaced) {
    bytes old_copy = level_objects_bytes({{100, 800, 8, -1}});
    write_file("LEVELS/PERM005.OBS", level_objects_bytes({{100, 16, 8, -1}}));
    // The quotes keep the path one word for the shell.
    std::string command = "mkdir -p '" + session.recovery_folder + "/LEVELS'";
    ASSERT_EQ(system(command.c_str()), 0);
    // The old copy has x 800, a place no edit here reaches, so the two copies cannot be mistaken
    // for each other.
    write_file(session.recovery_folder + "/LEVELS/PERM005.OBS", old_copy);
    // Set by hand, this marks the folder's contents as an earlier run's work, which must be moved
    // away before a new copy is written.
    session.recovery_waiting = true;
    press(SDLK_RIGHT);
    frame_state_struct frame = {session.recovery_ticks + recovery_interval_ms};
    capture_stdout();
    session_keep_recovery_copy(&frame);
    std::string out = captured_stdout();
    std::smatch found;
    // The new folder is known only from the message, so its path is taken from there; the dot
    // stops at the line's end.
    ASSERT_TRUE(std::regex_search(
        out, found, std::regex("the earlier recovery copy of level 7 is now in (.*)\n")))
        << out;
    EXPECT_EQ(read_file(found[1].str() + "/LEVELS/PERM005.OBS"), old_copy);
    EXPECT_EQ(read_file(session.recovery_folder + "/LEVELS/PERM005.OBS"),
              level_objects_bytes({{100, 24, 8, -1}}));
    EXPECT_FALSE(session.recovery_waiting);
}

TEST(recovery_folder, one_folder_per_data_directory_and_level) {
    // Environment and working directory belong to the whole process, so both are put back at the
    // end for the tests that follow.
    ASSERT_EQ(setenv("XDG_STATE_HOME", "/state", 1), 0);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir("/"), 0);
    std::string root;
    ASSERT_EQ(recovery_folder(12, &root), 0);
    // The data directory becomes a single path part with each slash written as %2F, and the level
    // number is padded to three characters: 12 gives 012, and -1 gives -01.
    EXPECT_EQ(root, "/state/quorvedit/recovery/%2F/level012");
    ASSERT_EQ(chdir("/tmp"), 0);
    std::string tmp;
    ASSERT_EQ(recovery_folder(-1, &tmp), 0);
    EXPECT_EQ(tmp, "/state/quorvedit/recovery/%2Ftmp/level-01");
    // A relative XDG_STATE_HOME does not count; HOME gives the default.
    ASSERT_EQ(setenv("XDG_STATE_HOME", "relative", 1), 0);
    // HOME is copied into a string first, because the pointer getenv returns may no longer hold
    // the old value after setenv.
    std::string home = getenv("HOME") != nullptr ? getenv("HOME") : "";
    ASSERT_EQ(setenv("HOME", "/home/modder", 1), 0);
    ASSERT_EQ(recovery_folder(3, &tmp), 0);
    EXPECT_EQ(tmp, "/home/modder/.local/state/quorvedit/recovery/%2Ftmp/level003");
    ASSERT_EQ(setenv("HOME", home.c_str(), 1), 0);
    unsetenv("XDG_STATE_HOME");
    ASSERT_EQ(chdir(cwd), 0);
}

// One command line, without the program's name, and what parsing it should give. The fields after
// the result are compared only when the result is 0.
struct options_case {
    std::vector<std::string> arguments;
    int result;
    int level_number;
    bool recover;
    bool help;
    bool whole_frames;
};

TEST(options, the_level_number_is_the_first_argument_that_is_no_option) {
    const options_case cases[] = {
        {{}, 0, 0, false, false, false},
        {{"12"}, 0, 12, false, false, false},
        {{"007"}, 0, 7, false, false, false},
        {{"--recover", "4"}, 0, 4, true, false, false},
        {{"4", "--recover"}, 0, 4, true, false, false},
        {{"--help"}, 0, 0, false, true, false},
        {{"2", "--whole-frames"}, 0, 2, false, false, true},
        {{"5", "--sideways"}, -1, 5, false, false, false},
    };
    for (const options_case &c : cases) {
        options_struct options;
        std::string out;
        EXPECT_EQ(parse_options(c.arguments, &options, &out), c.result);
        if (c.result != 0) {
            // The expected text names --sideways, so another failing row with a different option
            // would need its own message.
            EXPECT_EQ(out, "quorvedit: unknown option --sideways (quorvedit --help lists them)\n");
            continue;
        }
        EXPECT_EQ(out, "");
        EXPECT_EQ(options.level_number, c.level_number);
        EXPECT_EQ(options.recover, c.recover);
        EXPECT_EQ(options.help, c.help);
        EXPECT_EQ(options.whole_frames, c.whole_frames);
    }
}

} // namespace
