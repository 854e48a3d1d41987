// The preferences put in force: the key table's bindings from [keys] (and
// the help that shows them), the commands' keys, the wheel and the middle
// button, and --preferences, whose file gives back what is in force.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "keys.h"
#include "launch.h"
#include "preferences.h"
#include "session.h"

namespace {

void apply_text(const std::string &text, preferences_struct *p) {
    preferences_parse(reinterpret_cast<const Uint8 *>(text.data()), text.size(), "p.conf", p);
    p->file = "p.conf";
    preferences_apply(p);
}

// Walks the whole binding table and joins the keys of the one command in table order, such as "`,
// Ctrl+S". A command with no binding gives "none", the word the preferences use for it, so results
// compare directly with what a [keys] line would say.
std::string keys_of(const char *name) {
    int command = keys_command_named(name);
    std::string text;
    for (size_t i = 0; i < keys_binding_count(); i++) {
        const keys_binding_struct *b = keys_binding(i);
        if (b->command == command) {
            text += (text.empty() ? "" : ", ") + keys_binding_text(b);
        }
    }
    return text.empty() ? "none" : text;
}

// One preferences text and what must be in force once it is applied. The keys field names just the
// commands of interest, while commands and problems must match completely, order included.
struct apply_case {
    const char *name;
    std::string text;
    // Commands and the keys they have afterwards.
    std::vector<std::pair<std::string, std::string>> keys;
    // Each as "key = text", with the key in its normal spelling and the text as it was written,
    // placeholders and quotes included.
    std::vector<std::string> commands;
    std::vector<std::string> problems;
};

// The bindings, the commands and the preferences outlive a test, so TearDown puts back all three;
// otherwise a later test would start from the keys this one bound.
class preferences_in_force : public ::testing::Test {
  protected:
    void TearDown() override {
        preferences_defaults(&preferences);
        keys_reset_bindings();
        launch_set_commands({});
    }
};

TEST_F(preferences_in_force, a_table_of_bindings_good_and_bad) {
    // The tail shared by the complaints about a key that can't be read and about an empty one.
    const std::string no_key = " (keys are written as Ctrl+S, Shift+F2, Page Up, Keypad 0; none "
                               "for no key); this line is left out";
    // A key no mode binds by default, for a binding of one's own.
    const std::string own = keys_key_text(free_keys(1).at(0), 0);
    // An earlier line wins over a later one, and a default of a command that isn't rebound wins
    // over a line that wants its key. Only the clashing key is dropped: "quit = F2, F12" after
    // "save = F2" leaves F12. If that leaves a command nothing, as "undo = M" does, its default
    // keys stay. The comma is both separator and key: "Escape, Ctrl+," ends in the key Ctrl+comma,
    // but "F4," ends in an empty key, which refuses its whole line.
    const std::vector<apply_case> cases = {
        {"nothing changes the defaults", "", {{"save", "`, Ctrl+S"}, {"quit", "Escape"}}, {}, {}},
        {"keys of one's own",
         "[keys]\nsave = Ctrl+S, F2\nquit = ctrl+q\nmove_left = " + own +
             "\nmove_right = shift+F9\n"
             "palette_close = Escape, Ctrl+,\nbring_forward = +, Alt++, =\n",
         {{"save", "Ctrl+S, F2"},
          {"quit", "Ctrl+Q"},
          {"move_left", own},
          {"move_right", "Shift+F9"},
          {"palette_close", "Escape, Ctrl+,"},
          {"bring_forward", "+, Alt++, ="},
          {"undo", "Ctrl+Z"}},
         {},
         {}},
        {"none unbinds", "[keys]\nfullscreen = none\n", {{"fullscreen", "none"}}, {}, {}},
        {"a key bound twice keeps the first binding",
         "[keys]\nsave = F2\nquit = F2, F12\nundo = M\n",
         {{"save", "F2"}, {"quit", "F12"}, {"undo", "Ctrl+Z"}, {"overview", "M"}},
         {},
         {"p.conf:3: F2 is bound to save (line 2) already; it stays so and this binding is left "
          "out",
          "p.conf:4: M is bound to overview (by default) already; it stays so and this binding is "
          "left out",
          "p.conf:4: undo keeps its default keys: Ctrl+Z"}},
        {"a key of another mode is free here",
         "[keys]\nundo = Ctrl+Z, Return\n",
         {{"undo", "Ctrl+Z, Return"}, {"palette_pick", "Return, Keypad Enter"}},
         {},
         {}},
        {"unknown commands, mouse actions, bad keys and a command named twice",
         "[keys]\nsaev = F2\ndrag = F3\nsave = Ctrl+Hyper+S\nquit = F4,\nundo = F6\nundo = F7\n",
         {{"save", "`, Ctrl+S"}, {"quit", "Escape"}, {"undo", "F6"}},
         {},
         {"p.conf:2: unknown command saev (quorvedit --preferences lists the commands)",
          "p.conf:3: drag is done with the mouse; it takes no key",
          "p.conf:4: save = Ctrl+Hyper+S: \"Ctrl+Hyper+S\" is no key" + no_key,
          "p.conf:5: quit = F4,: an empty key" + no_key,
          "p.conf:7: undo is bound on line 6 already; this line is left out"}},
        {"commands on free keys only",
         "[keys]\nsave = F2\n[commands]\nF5 = game {level}\nF2 = other\nM = map\nF5 = again\n"
         "Ctrl+F5 = game 'two words'\nHyper+F6 = x\nF7 = game ; rm\n",
         {{"save", "F2"}},
         {"F5 = game {level}", "Ctrl+F5 = game 'two words'"},
         {"p.conf:5: F2 is bound to save (line 2) already; it stays so and this command is left "
          "out",
          "p.conf:6: M is bound to overview (by default) already; it stays so and this command is "
          "left out",
          "p.conf:7: F5 is bound to a command (line 4) already; it stays so and this command is "
          "left out",
          "p.conf:9: \"Hyper+F6\" is no key (keys are written as F5, Ctrl+G, ...); this line is "
          "left out",
          "p.conf:10: a ; outside quotes: no shell runs the line, so it would be passed on as it "
          "is; quote it to mean that; this line is left out"}},
        {"problems come in the order of the lines",
         "[keys]\nquit = F2\n[colours]\n[keys]\nsave = F2\n",
         {{"quit", "F2"}, {"save", "`, Ctrl+S"}},
         {},
         {"p.conf:3: unknown section [colours] (the sections are [keys], [mouse], [commands] and "
          "[editor]); "
          "its lines are left out",
          "p.conf:5: F2 is bound to quit (line 2) already; it stays so and this binding is left "
          "out",
          "p.conf:5: save keeps its default keys: `, Ctrl+S"}},
    };
    for (const apply_case &c : cases) {
        SCOPED_TRACE(c.name);
        preferences_struct p;
        // Nothing is reset between cases, so applying must also clear what the case before put in
        // force: F2 saves in one case and a later one expects the default save keys again, and the
        // last case expects no commands although the one before it left two.
        apply_text(c.text, &p);
        for (const auto &k : c.keys) {
            EXPECT_EQ(keys_of(k.first.c_str()), k.second) << k.first;
        }
        // Flattened to strings so that a mismatch prints readably and the order of the commands is
        // compared too.
        std::vector<std::string> commands;
        for (const launch_struct &command : *launch_commands()) {
            commands.push_back(command.key + " = " + command.text);
        }
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(p.problems, c.problems);
    }
}

// Round trip: apply a text, print what is in force, reset, apply the printout and compare. It
// covers the bindings, the mouse settings and the words of a command.
TEST_F(preferences_in_force, the_printed_preferences_are_a_file_that_gives_the_same) {
    preferences_struct p;
    // Has one of each thing that could get lost in printing: two keys for a command, a command
    // with none, a mouse setting, a key in lower case and a command with a quoted space and
    // placeholders.
    apply_text("[keys]\nsave = F2, Ctrl+S\nmove_left = H\npalette_close = none\n[mouse]\n"
               "middle = pan\n[commands]\nctrl+f5 = game \"{data}/x y\" {level3}\n",
               &p);
    ASSERT_TRUE(p.problems.empty());
    std::string text = preferences_text(&p);
    // Taken before the reset below, as the key table is shared and the second apply overwrites it.
    std::vector<std::string> in_force;
    for (int c = keys_command_none + 1; c < keys_command_count; c++) {
        in_force.push_back(keys_of(keys_name_of(c)));
    }
    // Every command of a key is in it, with its default.
    EXPECT_NE(text.find("\nsave = F2, Ctrl+S\n"), std::string::npos) << text;
    // The default is printed in a comment above the binding even though other keys are in force.
    EXPECT_NE(text.find("(default: `, Ctrl+S)\nsave = "), std::string::npos) << text;
    // An unbound command has to be written out as none; left out, it would come back with its
    // default keys.
    EXPECT_NE(text.find("\npalette_close = none\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCtrl+F5 = game \"{data}/x y\" {level3}\n"), std::string::npos) << text;

    preferences_struct back;
    // Back to defaults first, so that whatever is found afterwards can have come from the printed
    // text alone.
    keys_reset_bindings();
    launch_set_commands({});
    apply_text(text, &back);
    EXPECT_EQ(back.problems, std::vector<std::string>{});
    EXPECT_FALSE(back.wheel_scroll);
    EXPECT_TRUE(back.middle_pan);
    for (int c = keys_command_none + 1; c < keys_command_count; c++) {
        // in_force was filled from the first command after keys_command_none, so command c is at c
        // - 1; this holds as long as keys_command_none is 0.
        EXPECT_EQ(keys_of(keys_name_of(c)), in_force[c - 1]) << keys_name_of(c);
    }
    ASSERT_EQ(launch_commands()->size(), 1u);
    // Splitting into words removes the quotes but keeps "{data}/x y" as one word. The placeholders
    // are still unfilled here; they get their values when the command is run.
    EXPECT_EQ((*launch_commands())[0].words,
              (std::vector<std::string>{"game", "{data}/x y", "{level3}"}));

    // The defaults' own file: every row, nothing changed.
    preferences_struct defaults;
    apply_text("", &defaults);
    std::string plain = preferences_text(&defaults);
    for (int c = keys_command_none + 1; c < keys_command_count; c++) {
        const keys_command_struct *row = keys_command(c);
        // Rows for mouse actions have no key and must not be printed as bindings, since reading
        // them back would be refused with "it takes no key". The newline before the name in the
        // search keeps a name from matching the end of a longer one.
        bool keyed = row->kind == keys_kind_command || row->kind == keys_kind_held;
        EXPECT_EQ(plain.find("\n" + std::string(row->name) + " = ") != std::string::npos, keyed)
            << row->name;
    }
}

// Compares the help before and after a change of bindings, since its text is built from the key
// table and not fixed.
TEST_F(preferences_in_force, the_help_shows_the_keys_in_force) {
    std::string before = keys_help_text();
    EXPECT_NE(before.find("  ` (backquote), Ctrl+S   save the level\n"), std::string::npos);
    preferences_struct p;
    // Two keys no mode binds by default.
    const std::vector<SDLKey> free = free_keys(2);
    ASSERT_EQ(free.size(), 2u);
    const std::string left = keys_key_text(free[0], 0);
    const std::string right = keys_key_text(free[1], 0);
    apply_text("[keys]\nsave = F2\nmove_left = " + left + "\nmove_right = " + right +
                   "\n[mouse]\nwheel = scroll\n[commands]\nF5 = game {level}\n",
               &p);
    std::string after = keys_help_text();
    // The help spells the backquote out, so this word vanishes once save has left that key.
    EXPECT_EQ(after.find("(backquote)"), std::string::npos) << after;
    EXPECT_NE(after.find("  F2                      save the level\n"), std::string::npos) << after;
    std::string shown = left + ", " + right;
    // The keys fill a column of 24 characters after an indent of two. Moving left and right share
    // one help row, so their keys are joined and padded here in the same way.
    shown.resize(24, ' ');
    EXPECT_NE(after.find("  " + shown + "move the selected objects 8 pixels across\n"),
              std::string::npos)
        << after;
    // What was not rebound reads as before.
    EXPECT_NE(after.find("  Ctrl+Z                  undo the latest edit\n"), std::string::npos);
    std::string added = preferences_help_text(&p);
    EXPECT_NE(added.find("  mouse wheel             scroll the view"), std::string::npos) << added;
    EXPECT_NE(added.find("  F5                      save unsaved edits, then run: game {level}\n"),
              std::string::npos)
        << added;
    // The middle button was not set to pan, so the help must not offer it.
    EXPECT_EQ(added.find("middle drag"), std::string::npos) << added;
}

// In the editor: the keys, the wheel and the middle button.
class editor_preferences : public editor_test {
  protected:
    // The level is made larger than the view in both directions, so that the scrolls and pans
    // below have room to move before they are clamped. The tests also rely on starting with no
    // unsaved edits and with the object at (16, 8) selected.
    void SetUp() override {
        editor_test::SetUp();
        open_saved_level_seven();
        level.width = 2000;
        level.height = 1000;
    }
    void TearDown() override {
        preferences_defaults(&preferences);
        keys_reset_bindings();
        launch_set_commands({});
        history_clear(&history);
        editor_test::TearDown();
    }
    // Applies to the shared preferences, which the editor itself consults, unlike the tests above
    // with a local struct. A failed ASSERT leaves just this function, so the test calling it would
    // still run on.
    void use(const std::string &text) {
        apply_text(text, &preferences);
        ASSERT_EQ(preferences.problems, std::vector<std::string>{});
    }
    // SDL 1.2 reports a wheel notch as a button pressed and released at once, so both halves are
    // sent.
    static void wheel(int button) {
        SDL_Event ev;
        ev.button = button_event(button, 300, 200);
        editor_mouse_button_down(&ev.button);
        SDL_MouseButtonEvent up = button_up_event(button, 300, 200);
        editor_mouse_button_up(&up);
    }
};

// A [keys] line replaces the default keys of its command, it doesn't add to them: both the
// backquote and Ctrl+S must go dead once F2 saves.
TEST_F(editor_preferences, a_rebound_save_key_saves_and_the_old_one_no_longer_does) {
    use("[keys]\nsave = F2\n");
    // Moves the selected object 8 pixels across, from x 16 to 24, which makes the level unsaved
    // and is the x expected in the saved file at the end.
    press(SDLK_RIGHT);
    ASSERT_TRUE(session_unsaved());
    capture_stdout();
    press(SDLK_BACKQUOTE);
    press(SDLK_s, KMOD_LCTRL);
    EXPECT_EQ(captured_stdout(), "");
    EXPECT_TRUE(session_unsaved());
    // This file does not exist until the first save, so its absence shows that neither old key
    // wrote anything.
    EXPECT_FALSE(file_exists("LEVELS/PERM005.OBS"));
    capture_stdout();
    press(SDLK_F2);
    EXPECT_EQ(captured_stdout(),
              "LEVELS/LEVEL007.DAT, LEVELS/TEMP004.OBS and LEVELS/PERM005.OBS saved\n");
    EXPECT_FALSE(session_unsaved());
    EXPECT_EQ(read_file("LEVELS/PERM005.OBS"), level_objects_bytes({{100, 24, 8, -1}}));
}

TEST_F(editor_preferences, the_wheel_scrolls_only_when_asked) {
    // Away from the edges, so that a scroll in any direction would show.
    editor.level_x = 100;
    editor.level_y = 100;
    for (int button : {SDL_BUTTON_WHEELUP, SDL_BUTTON_WHEELDOWN}) {
        wheel(button);
    }
    EXPECT_EQ(editor.level_x, 100);
    EXPECT_EQ(editor.level_y, 100);

    use("[mouse]\nwheel = scroll\n");
    // A notch is 32 pixels: 100 + 32 = 132, then two notches up give 132 - 64 = 68.
    wheel(SDL_BUTTON_WHEELDOWN);
    EXPECT_EQ(editor.level_y, 132);
    wheel(SDL_BUTTON_WHEELUP);
    wheel(SDL_BUTTON_WHEELUP);
    EXPECT_EQ(editor.level_y, 68);
    EXPECT_EQ(editor.level_x, 100);
    // With Shift sideways.
    shift(true);
    wheel(SDL_BUTTON_WHEELDOWN);
    EXPECT_EQ(editor.level_x, 132);
    // Five notches back from 132 would reach 132 - 160 = -28, so the view must stop at 0.
    wheel(SDL_BUTTON_WHEELUP);
    wheel(SDL_BUTTON_WHEELUP);
    wheel(SDL_BUTTON_WHEELUP);
    wheel(SDL_BUTTON_WHEELUP);
    wheel(SDL_BUTTON_WHEELUP);
    // Clamped as scrolling is.
    EXPECT_EQ(editor.level_x, 0);
    EXPECT_EQ(editor.level_y, 68);
    shift(false);
    // Nothing of the level changed, nothing was selected anew.
    EXPECT_FALSE(session_unsaved());
    EXPECT_EQ(editor.selection.selected_id, 0);
}

// Scrolling during a drag has to carry the object along with the view, and still be part of the
// same edit as the drag.
TEST_F(editor_preferences, a_dragged_object_travels_with_the_wheel_in_one_step) {
    use("[mouse]\nwheel = scroll\n");
    // The panels in their places, as after the first frame.
    compose();
    // Press on the object (at 16, 8; 16 x 2 pixels) and drag it a little.
    click(SDL_BUTTON_LEFT, 17, 8);
    // The pointer goes 8 to the right, one step of the grid, so the object goes from x 16 to 24.
    SDL_MouseMotionEvent move = motion_event(25, 8, SDL_BUTTON(1), 8, 0);
    editor_mouse_motion(&move);
    // The pointer rests while the view goes down 32, so the point of the level under it goes down
    // 32 too, and the object with it: 8 + 32 = 40.
    wheel(SDL_BUTTON_WHEELDOWN);
    EXPECT_EQ(editor.level_y, 32);
    EXPECT_EQ(level.object[0][0].x, 24);
    EXPECT_EQ(level.object[0][0].y, 40);
    SDL_MouseButtonEvent up = button_up_event(SDL_BUTTON_LEFT, 25, 8);
    editor_mouse_button_up(&up);
    // A motion with no button held follows the release, so that the drag is over before the undo.
    SDL_MouseMotionEvent still = motion_event(25, 8, 0, 0, 0);
    editor_mouse_motion(&still);
    // One undo takes the whole drag back.
    press(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(level.object[0][0].x, 16);
    EXPECT_EQ(level.object[0][0].y, 8);
}

// The same press and motion is tried without and with the setting, so the setting alone accounts
// for the difference.
TEST_F(editor_preferences, a_middle_drag_pans_only_when_asked) {
    editor.level_x = 300;
    editor.level_y = 300;
    click(SDL_BUTTON_MIDDLE, 200, 200);
    SDL_MouseMotionEvent move = motion_event(150, 180, SDL_BUTTON(2), -50, -20);
    editor_mouse_motion(&move);
    EXPECT_EQ(editor.level_x, 300);
    EXPECT_EQ(editor.level_y, 300);
    release(SDL_BUTTON_MIDDLE, 150, 180);

    use("[mouse]\nmiddle = pan\n");
    click(SDL_BUTTON_MIDDLE, 200, 200);
    // The view goes against the pointer, as if the level were pulled along: 300 + 50 = 350 and 300
    // + 20 = 320.
    editor_mouse_motion(&move);
    EXPECT_EQ(editor.level_x, 350);
    EXPECT_EQ(editor.level_y, 320);
    // The position is unchanged and just the relative travel is large, as the pan goes by the
    // travel. 350 - 1000 is below zero, so both origins are clamped to 0.
    SDL_MouseMotionEvent far = motion_event(150, 180, SDL_BUTTON(2), 1000, 1000);
    editor_mouse_motion(&far);
    EXPECT_EQ(editor.level_x, 0);
    EXPECT_EQ(editor.level_y, 0);
    release(SDL_BUTTON_MIDDLE, 150, 180);
    // With the pan still on, this would move the view to (50, 80).
    SDL_MouseMotionEvent after = motion_event(100, 100, 0, -50, -80);
    editor_mouse_motion(&after);
    EXPECT_EQ(editor.level_x, 0);
    EXPECT_EQ(editor.level_y, 0);
    EXPECT_FALSE(session_unsaved());
}

// The pan takes the motion from a drag under way, and a middle button let go
// outside the window (no release comes) ends it at the next motion.
TEST_F(editor_preferences, a_pan_leaves_a_dragged_object_and_ends_without_its_release) {
    use("[mouse]\nmiddle = pan\n");
    compose();
    // The left press selects the object at (16, 8), draggable; the view then
    // lies elsewhere.
    click(SDL_BUTTON_LEFT, 17, 8);
    ASSERT_EQ(editor.selection.selected_id, 0);
    ASSERT_TRUE(editor.selection_draggable);
    editor.level_x = 300;
    editor.level_y = 300;
    click(SDL_BUTTON_MIDDLE, 200, 200);
    // Both buttons are held, so the drag and the pan could each claim this motion; the pan takes
    // it and the object stays.
    SDL_MouseMotionEvent both = motion_event(150, 180, SDL_BUTTON(1) | SDL_BUTTON(2), -50, -20);
    editor_mouse_motion(&both);
    EXPECT_EQ(editor.level_x, 350);
    EXPECT_EQ(editor.level_y, 320);
    EXPECT_EQ(level.object[0][0].x, 16);
    EXPECT_EQ(level.object[0][0].y, 8);
    // The middle button is up at this motion: the pan is over, and the view
    // stays whatever the motions after it hold.
    SDL_MouseMotionEvent up = motion_event(120, 150, 0, -30, -30);
    editor_mouse_motion(&up);
    // The middle button shows as held again but no press came, so no pan may begin; one would move
    // the view to (300, 270).
    SDL_MouseMotionEvent held = motion_event(170, 200, SDL_BUTTON(2), 50, 50);
    editor_mouse_motion(&held);
    EXPECT_EQ(editor.level_x, 350);
    EXPECT_EQ(editor.level_y, 320);
    EXPECT_EQ(level.object[0][0].x, 16);
    EXPECT_FALSE(session_unsaved());
}

// The pointer's travel during a pan is the view's, not the dragged
// object's: once the middle button is up the left drag goes on from where
// it stands, by the pointer's travel after the pan alone.
TEST_F(editor_preferences, a_drag_after_a_pan_moves_by_the_travel_after_it) {
    use("[mouse]\nmiddle = pan\n");
    compose();
    click(SDL_BUTTON_LEFT, 17, 8);
    ASSERT_EQ(editor.selection.selected_id, 0);
    editor.level_x = 300;
    editor.level_y = 300;
    // The middle press and release go through editor_handle_event as whole events, while the
    // motions are handed straight to the motion handler.
    SDL_Event press = {};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_MIDDLE;
    press.button.x = 200;
    press.button.y = 200;
    editor_handle_event(&press);
    SDL_MouseMotionEvent both = motion_event(150, 180, SDL_BUTTON(1) | SDL_BUTTON(2), -50, -20);
    editor_mouse_motion(&both);
    ASSERT_EQ(editor.level_x, 350);
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    editor_handle_event(&release);
    // The last motion of the pan was at (150, 180), so the travel since is (8, 2), which both fit
    // the 8 x 2 grid. Measured from the left press at (17, 8) instead, the object would jump 141
    // pixels or more across.
    SDL_MouseMotionEvent held = motion_event(158, 182, SDL_BUTTON(1), 8, 2);
    editor_mouse_motion(&held);
    EXPECT_EQ(editor.level_x, 350);
    EXPECT_EQ(level.object[0][0].x, 16 + 8);
    EXPECT_EQ(level.object[0][0].y, 8 + 2);
}

TEST_F(editor_preferences, a_commands_key_saves_then_runs_its_program_once_at_a_time) {
    std::string script = directory + "/write-arguments";
    // Writes each argument followed by a zero byte, so that one argument with a space can be told
    // from two. The output gets its final name by a rename, so it is never seen half written.
    std::string body = "#!/bin/sh\nprintf '%s\\0' \"$@\" >\"$0.part\"\nmv \"$0.part\" \"$0.out\"\n";
    write_file(script, bytes(body.begin(), body.end()));
    // The command is run as a program of its own, so the script needs the execute bit.
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    use("[commands]\nF5 = '" + script + "' {data} {level} \"a b;c\" 'd \"e\"' {level3}\n");
    // Leaves an unsaved edit, so that the command has something to save before it starts.
    press(SDLK_RIGHT);
    capture_stdout();
    press(SDLK_F5);
    std::string said = captured_stdout();
    EXPECT_NE(said.find("F5: level 7 has unsaved edits; saving it before " + script +
                        " starts\n"
                        "LEVELS/LEVEL007.DAT, LEVELS/TEMP004.OBS and LEVELS/PERM005.OBS saved\n"),
              std::string::npos)
        << said;
    EXPECT_FALSE(session_unsaved());
    launch_struct *command = launch_find(SDLK_F5, 0);
    ASSERT_NE(command, nullptr);
    ASSERT_NE(command->pid, 0);
    int status = 0;
    // Waits for the script to end, or its output might not be there yet. This also reaps the
    // child, so the pid is cleared below to keep the entry from naming a process that is gone.
    ASSERT_EQ(waitpid(command->pid, &status, 0), command->pid);
    command->pid = 0;
    bytes out = read_file(script + ".out");
    std::string data(directory);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The front end hands over the folder it was started in.
    std::string expected =
        std::string(cwd) + '\0' + "7" + '\0' + "a b;c" + '\0' + "d \"e\"" + '\0' + "007" + '\0';
    // {level} gives the plain number 7 and {level3} the same padded to three digits; the quoted
    // words arrive whole with their outer quotes gone. The zero bytes are added as characters,
    // since a "\0" literal would add nothing.
    EXPECT_EQ(std::string(out.begin(), out.end()), expected);
}

} // namespace
