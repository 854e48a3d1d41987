// The keyboard commands: moves with and without Shift, the messages given
// without a selection, stepping the selection, insert, delete, the id keys,
// save, the display-mode toggle and quit.
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "display.h"
#include "editor_fixture.h"
#include "scale.h"
#include "session.h"

namespace {

// Replaces the fixture's press with one that also checks the redraw flag, so every key sent in
// these tests is covered by that check.
class editor_keys : public editor_test {
  protected:
    void press(SDLKey key, SDLMod mod = KMOD_NONE) {
        SDL_KeyboardEvent ev = key_event(key, mod);
        // Cleared first, so that a flag seen afterwards was set by this key.
        editor.redraw = false;
        editor_key_down(&ev);
        EXPECT_TRUE(editor.redraw) << "every key-down redraws the view";
    }
};

// dx and dy are the expected change in pixels, with the doubling by Shift already included.
struct move_case {
    SDLKey key;
    bool shift;
    int dx;
    int dy;
};

// One step is 8 across and 2 down, the size of a block. Right with Shift takes the object from x
// 300 to 316, Up with Shift from y 60 to 56.
TEST_F(editor_keys, move_keys_step_on_the_grid_and_shift_doubles) {
    const move_case cases[] = {
        {SDLK_LEFT, false, -8, 0}, {SDLK_KP4, false, -8, 0}, {SDLK_RIGHT, false, 8, 0},
        {SDLK_KP6, false, 8, 0},   {SDLK_UP, false, 0, -2},  {SDLK_KP8, false, 0, -2},
        {SDLK_DOWN, false, 0, 2},  {SDLK_KP2, false, 0, 2},  {SDLK_LEFT, true, -16, 0},
        {SDLK_RIGHT, true, 16, 0}, {SDLK_UP, true, 0, -4},   {SDLK_DOWN, true, 0, 4},
        {SDLK_KP6, true, 16, 0},   {SDLK_KP8, true, 0, -4},
    };
    for (const move_case &c : cases) {
        // The lists are rebuilt for each case, so moves do not add up. The other objects are there
        // to show that only the selected one moves.
        set_objects(0, {{7, 100, 50, -1}, {8, 300, 60, -1}});
        set_objects(1, {{9, 10, 10, -1}});
        selection_set_single(&editor.selection, 0, 1);
        // The multiplier comes from the modifier state sampled at the frame's start.
        SDL_SetModState(c.shift ? KMOD_RSHIFT : KMOD_NONE);
        editor_sample_modifiers();
        press(c.key);
        SCOPED_TRACE(testing::Message() << "key " << c.key << " shift " << c.shift);
        EXPECT_EQ(level.object[0][1].x, 300 + c.dx);
        EXPECT_EQ(level.object[0][1].y, 60 + c.dy);
        EXPECT_EQ(level.object[0][0].x, 100);
        EXPECT_EQ(level.object[1][0].x, 10);
    }
    SDL_SetModState(KMOD_LSHIFT);
    editor_sample_modifiers();
    EXPECT_EQ(editor.delta_multipier, 2);
}

// The steps pass both ends of the signed 16-bit range: 32760 + 8 = 32768 is stored as -32768, and
// -32767 - 2 = -32769 as 32767.
TEST_F(editor_keys, coordinates_wrap_at_16_bits) {
    set_objects(1, {{9, 32760, -32767, -1}});
    selection_set_single(&editor.selection, 1, 0);
    press(SDLK_RIGHT);
    press(SDLK_UP);
    EXPECT_EQ(level.object[1][0].x, -32768);
    EXPECT_EQ(level.object[1][0].y, 32767);
}

// Keys with the same group belong to one command and must print from the same source line.
struct message_case {
    SDLKey key;
    const char *text;
    const char *group;
};

// Each message begins with the source file and line that printed it. The test reads that line back
// to find the text there, then compares the line numbers between keys and between commands.
TEST_F(editor_keys, commands_without_a_selection_report_from_their_own_statement) {
    const message_case cases[] = {
        {SDLK_INSERT, "nothing selected, don't know what type to insert", "insert"},
        {SDLK_KP0, "nothing selected, don't know what type to insert", "insert"},
        {SDLK_DELETE, "nothing selected, cannot delete", "delete"},
        {SDLK_KP_PERIOD, "nothing selected, cannot delete", "delete"},
        {SDLK_HOME, "nothing selected, cannot change id", "previous id"},
        {SDLK_KP7, "nothing selected, cannot change id", "previous id"},
        {SDLK_END, "nothing selected, cannot change id", "next id"},
        {SDLK_KP1, "nothing selected, cannot change id", "next id"},
        {SDLK_UP, "nothing selected, cannot move", "up"},
        {SDLK_KP8, "nothing selected, cannot move", "up"},
        {SDLK_DOWN, "nothing selected, cannot move", "down"},
        {SDLK_KP2, "nothing selected, cannot move", "down"},
        {SDLK_LEFT, "nothing selected, cannot move", "left"},
        {SDLK_KP4, "nothing selected, cannot move", "left"},
        {SDLK_RIGHT, "nothing selected, cannot move", "right"},
        {SDLK_KP6, "nothing selected, cannot move", "right"},
    };
    // An object and a matching definition exist, so the missing selection is the only reason for a
    // command to refuse.
    set_objects(0, {{7, 100, 50, -1}});
    set_definitions(0, {{7, 1, 1, {3}}});
    std::map<std::string, int> line_of_group;
    for (const message_case &c : cases) {
        SCOPED_TRACE(c.group);
        capture_stdout();
        press(c.key);
        std::string out = captured_stdout();
        std::smatch match;
        // regex_match has to cover the whole output and '.' does not match a newline, so exactly
        // one message line is accepted. match refers into out, which must therefore stay alive and
        // unchanged while it is used.
        ASSERT_TRUE(std::regex_match(out, match, std::regex("src/quorvedit\\.cpp:([0-9]+) (.*)\n")))
            << out;
        EXPECT_EQ(match[2].str(), c.text);
        int line = std::stoi(match[1].str());
        // The text must stand on the very line whose number was printed, so a message split over
        // several source lines would fail here.
        EXPECT_NE(source_line("src/quorvedit.cpp", line).find(c.text), std::string::npos)
            << source_line("src/quorvedit.cpp", line);
        // Keypad and navigation keys share the statement of their command.
        if (line_of_group.count(c.group) != 0) {
            EXPECT_EQ(line_of_group[c.group], line);
        }
        line_of_group[c.group] = line;
        // The refused command must leave the selection and the object untouched.
        EXPECT_EQ(editor.selection.selected_id, -1);
        EXPECT_EQ(level.objects[0], 1);
        EXPECT_EQ(level.object[0][0].id, 7);
        EXPECT_EQ(level.object[0][0].x, 100);
        EXPECT_EQ(level.object[0][0].y, 50);
    }
    std::set<int> lines;
    for (const auto &entry : line_of_group) {
        lines.insert(entry.second);
    }
    // The set drops duplicates, so two commands printing from one line would make it smaller than
    // the map's eight groups.
    EXPECT_EQ(lines.size(), line_of_group.size()) << "every command prints from its own line";
}

// perm and temp are the lengths of list 0 and list 1. type and id are the selection before the
// key, with id -1 for nothing selected.
struct step_case {
    const char *name;
    int perm;
    int temp;
    int type;
    int id;
    SDLKey key;
    int expected_type;
    int expected_id;
};

// The two lists act as one ring. With three perm and two temp objects, going forward passes perm
// 0, 1, 2, then temp 0, 1, then perm 0 again; an empty list is skipped.
TEST_F(editor_keys, selection_steps_across_both_lists) {
    const step_case cases[] = {
        {"next on the last perm goes to temp 0", 3, 2, 0, 2, SDLK_PAGEDOWN, 1, 0},
        {"next on the last temp goes to perm 0", 3, 2, 1, 1, SDLK_KP3, 0, 0},
        {"next wraps within perm when temp is empty", 3, 0, 0, 2, SDLK_PAGEDOWN, 0, 0},
        {"next in the middle", 3, 2, 0, 1, SDLK_PAGEDOWN, 0, 2},
        {"next from nothing takes object 0 of the current list", 3, 2, 1, -1, SDLK_PAGEDOWN, 1, 0},
        {"next from nothing takes the other list when the current is empty", 0, 2, 0, -1,
         SDLK_PAGEDOWN, 1, 0},
        {"next from nothing with both lists empty changes nothing", 0, 0, 1, -1, SDLK_PAGEDOWN, 1,
         -1},
        {"previous on temp 0 goes to the last perm", 3, 2, 1, 0, SDLK_PAGEUP, 0, 2},
        {"previous on perm 0 goes to the last temp", 3, 2, 0, 0, SDLK_KP9, 1, 1},
        {"previous wraps within temp when perm is empty", 0, 2, 1, 0, SDLK_PAGEUP, 1, 1},
        {"previous in the middle", 3, 2, 0, 2, SDLK_PAGEUP, 0, 1},
        {"previous from nothing takes the last of the current list", 3, 2, 0, -1, SDLK_PAGEUP, 0,
         2},
        {"previous from nothing takes the other list when the current is empty", 0, 2, 0, -1,
         SDLK_PAGEUP, 1, 1},
        {"previous from nothing with both lists empty selects nothing", 0, 0, 0, -1, SDLK_PAGEUP, 1,
         -1},
    };
    for (const step_case &c : cases) {
        SCOPED_TRACE(c.name);
        // The objects within a list are identical, since only their indices matter here.
        set_objects(0, std::vector<level_object_struct>(c.perm, {1, 0, 0, -1}));
        set_objects(1, std::vector<level_object_struct>(c.temp, {2, 0, 0, -1}));
        selection_set_single(&editor.selection, c.type, c.id);
        // Set to true beforehand, so that a step which cleared it would be noticed.
        editor.selection_draggable = true;
        press(c.key);
        // The list is compared only where an object is expected; with nothing selected just the id
        // of -1 counts.
        if (c.expected_id >= 0) {
            EXPECT_EQ(editor.selection.selected_type, c.expected_type);
        }
        EXPECT_EQ(editor.selection.selected_id, c.expected_id);
        EXPECT_TRUE(editor.selection_draggable) << "stepping keeps the drag permission";
    }
}

// The copy goes to the index after the original, 8 pixels further right and down: (40, 20) gives
// (48, 28). It keeps the cached style_id of 3, and the original does not move.
TEST_F(editor_keys, insert_copies_the_selection_behind_it_and_selects_the_copy) {
    set_objects(0, {{5, 0, 0, -1}, {6, 40, 20, 3}});
    set_objects(1, {{9, 1, 1, -1}});
    selection_set_single(&editor.selection, 0, 1);
    press(SDLK_INSERT);
    ASSERT_EQ(level.objects[0], 3);
    EXPECT_EQ(editor.selection.selected_id, 2);
    level_object_struct copy = level.object[0][2];
    EXPECT_EQ(copy.id, 6);
    EXPECT_EQ(copy.x, 48);
    EXPECT_EQ(copy.y, 28);
    EXPECT_EQ(copy.style_id, 3);
    EXPECT_EQ(level.object[0][1].x, 40);
    EXPECT_EQ(level.object[0][1].y, 20);
    // A second insert copies the copy, 8 further right and down.
    press(SDLK_KP0);
    ASSERT_EQ(level.objects[0], 4);
    EXPECT_EQ(editor.selection.selected_id, 3);
    EXPECT_EQ(level.object[0][3].x, 56);
    EXPECT_EQ(level.object[0][3].y, 36);
    EXPECT_EQ(level.objects[1], 1);
}

// The objects behind the insertion move up by one index. Both the copy of object 1 and the old
// object 2 then have x 8, so the ids are checked as well.
TEST_F(editor_keys, insert_in_the_middle_keeps_the_original_in_place) {
    set_objects(1, {{1, 0, 0, -1}, {2, 8, 8, -1}, {3, 16, 16, -1}});
    selection_set_single(&editor.selection, 1, 0);
    press(SDLK_INSERT);
    ASSERT_EQ(level.objects[1], 4);
    EXPECT_EQ(editor.selection.selected_id, 1);
    const int ids[] = {1, 1, 2, 3};
    const int xs[] = {0, 8, 8, 16};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(level.object[1][i].id, ids[i]) << i;
        EXPECT_EQ(level.object[1][i].x, xs[i]) << i;
    }
}

// id is the index to delete, while ids_left holds the object ids that must remain, in order.
struct delete_case {
    const char *name;
    int count;
    int id;
    int remaining;
    int expected_id;
    std::vector<int> ids_left;
};

// The selection goes to the index before the deleted one and wraps within the shortened list.
// Deleting 2 of three selects 1; deleting 0 wraps to the new last, also 1; deleting the only
// object gives -1.
TEST_F(editor_keys, delete_removes_the_selection_and_stays_in_its_list) {
    const delete_case cases[] = {
        {"object 0 of three selects the new last", 3, 0, 2, 1, {11, 12}},
        {"the last of three selects the one before", 3, 2, 2, 1, {10, 11}},
        {"the middle selects the one before", 3, 1, 2, 0, {10, 12}},
        {"the only object leaves nothing selected", 1, 0, 0, -1, {}},
    };
    for (const delete_case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<level_object_struct> objects;
        for (int i = 0; i < c.count; i++) {
            // Ids 10, 11 and 12 make it visible which object went and that the rest kept their
            // order.
            objects.push_back({static_cast<Uint16>(10 + i), 0, 0, -1});
        }
        set_objects(1, objects);
        // The other list is filled, so a selection that jumped across to it would show.
        set_objects(0, {{1, 0, 0, -1}, {2, 0, 0, -1}});
        selection_set_single(&editor.selection, 1, c.id);
        press(SDLK_DELETE);
        ASSERT_EQ(level.objects[1], c.remaining);
        EXPECT_EQ(editor.selection.selected_id, c.expected_id);
        EXPECT_EQ(editor.selection.selected_type, 1) << "the other list is never selected";
        for (int i = 0; i < c.remaining; i++) {
            EXPECT_EQ(level.object[1][i].id, c.ids_left[i]);
        }
        EXPECT_EQ(level.objects[0], 2);
    }
    // Emptying a list must also leave its array pointer null, not just its count at 0. This part
    // uses list 0 and the keypad key.
    set_objects(0, {{1, 0, 0, -1}});
    selection_set_single(&editor.selection, 0, 0);
    press(SDLK_KP_PERIOD);
    EXPECT_EQ(level.objects[0], 0);
    EXPECT_EQ(level.object[0], nullptr);
    EXPECT_EQ(editor.selection.selected_id, -1);
}

// style_id is the definition index cached in the object before the key; -1 means none is known.
struct id_case {
    const char *name;
    int type;
    Uint16 id;
    int style_id;
    SDLKey key;
    int expected_style_id;
    Uint16 expected_id;
};

TEST_F(editor_keys, id_keys_step_through_the_definitions_and_wrap) {
    // Definition ids repeat (5 at 0 and 2), so the step follows the index, not the id.
    set_definitions(0, {{5, 1, 1, {1}}, {7, 1, 1, {1}}, {5, 1, 1, {1}}, {9, 1, 1, {1}}});
    set_definitions(1, {{300, 1, 1, {1}}, {301, 1, 1, {1}}});
    // No definition has the id 42, so looking it up finds nothing, and the index 17 lies beyond
    // the four definitions. In both cases Next starts at the first definition and Previous at the
    // last.
    const id_case cases[] = {
        {"next from 0", 0, 5, 0, SDLK_END, 1, 7},
        {"next from 1 to the repeated id", 0, 7, 1, SDLK_KP1, 2, 5},
        {"next from the repeated id goes on", 0, 5, 2, SDLK_END, 3, 9},
        {"next from the last wraps to 0", 0, 9, 3, SDLK_END, 0, 5},
        {"previous from 0 wraps to the last", 0, 5, 0, SDLK_HOME, 3, 9},
        {"previous from 3", 0, 9, 3, SDLK_KP7, 2, 5},
        {"next without a definition takes 0", 0, 42, -1, SDLK_END, 0, 5},
        {"previous without a definition takes the last", 0, 42, -1, SDLK_HOME, 3, 9},
        {"an index beyond the list counts as none", 0, 42, 17, SDLK_END, 0, 5},
        {"temp steps through the temp definitions", 1, 300, 0, SDLK_END, 1, 301},
        {"temp wraps back", 1, 301, 1, SDLK_END, 0, 300},
    };
    for (const id_case &c : cases) {
        SCOPED_TRACE(c.name);
        // The object under test sits at index 1 behind another one, so a key that always changed
        // the first object would fail.
        set_objects(c.type, {{1, 0, 0, -1}, {c.id, 24, 6, c.style_id}});
        selection_set_single(&editor.selection, c.type, 1);
        press(c.key);
        // Index and id must change together. After stepping to the repeated id 5 at index 2, a
        // lookup by id alone would find index 0, and the following step would go to 1 instead of
        // 3.
        EXPECT_EQ(level.object[c.type][1].style_id, c.expected_style_id);
        EXPECT_EQ(level.object[c.type][1].id, c.expected_id);
        EXPECT_EQ(level.object[c.type][1].x, 24);
        EXPECT_EQ(level.object[c.type][1].y, 6);
        // The kept index is the one the lookup returns from now on.
        EXPECT_EQ(object_style_id(&level.object[c.type][1], &style, c.type), c.expected_style_id);
    }
}

// Type 0 has a definition and type 1 has none, so the keys must not borrow one from the other
// type. Id and style_id both stay as they were.
TEST_F(editor_keys, id_keys_leave_the_object_alone_without_definitions_of_its_type) {
    set_definitions(0, {{5, 1, 1, {1}}});
    set_objects(1, {{42, 3, 4, -1}});
    selection_set_single(&editor.selection, 1, 0);
    for (SDLKey key : {SDLK_HOME, SDLK_END, SDLK_KP1, SDLK_KP7}) {
        press(key);
        EXPECT_EQ(level.object[1][0].id, 42);
        EXPECT_EQ(level.object[1][0].style_id, -1);
    }
}

TEST_F(editor_keys, escape_quits_return_needs_alt_and_other_keys_only_redraw) {
    set_objects(0, {{7, 100, 50, -1}});
    selection_set_single(&editor.selection, editor.selection.selected_type, 0);
    // Return is among these keys because without Alt it must not switch the display mode.
    for (SDLKey key : {SDLK_RETURN, SDLK_a, SDLK_w, SDLK_F1, SDLK_SPACE, SDLK_KP5}) {
        press(key);
        EXPECT_FALSE(editor.quit);
        EXPECT_FALSE(display.fullscreen);
        EXPECT_EQ(level.object[0][0].x, 100);
        EXPECT_EQ(level.object[0][0].y, 50);
        EXPECT_EQ(editor.selection.selected_id, 0);
    }
    // Pressed last, because quit stays set and would fail the checks of the loop above.
    press(SDLK_ESCAPE);
    EXPECT_TRUE(editor.quit);
}

// Switches to full screen with the left Alt key and back with the right one. After each switch it
// checks the size, the depth, the lock and the palettes of both the drawing surface and the
// window.
TEST_F(editor_keys, alt_return_toggles_the_mode_and_keeps_all_256_colours) {
    SDL_Color colours[256];
    for (int i = 0; i < 256; i++) {
        // Each index gets its own colour in all three channels, so a shifted or shortened palette
        // shows. The product wraps at 256: index 100 gives 100, 155 and 700 - 512 = 188.
        colours[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 7),
                      0};
    }
    // Its result differs between the SDL 1.2 implementations (the classic one
    // says 1, the one on SDL2 says 0 for a window's surface); what counts is
    // the palette the surface then holds.
    SDL_SetColors(display_surface, colours, 0, 256);
    // An ASSERT in a lambda returns from the lambda only, so the test itself goes on after a
    // failure here.
    const auto expect_colours = [&colours](const SDL_Palette *palette) {
        ASSERT_NE(palette, nullptr);
        ASSERT_GE(palette->ncolors, 256);
        for (int i = 0; i < 256; i++) {
            EXPECT_EQ(palette->colors[i].r, colours[i].r) << i;
            EXPECT_EQ(palette->colors[i].g, colours[i].g) << i;
            EXPECT_EQ(palette->colors[i].b, colours[i].b) << i;
        }
    };
    expect_colours(display_surface->format->palette);
    // The switch is entered with the surface locked and display.locked saying so, to check that
    // the lock is carried over to the surface in use afterwards.
    ASSERT_EQ(SDL_LockSurface(display_surface), 0);
    display.locked = true;

    for (SDLMod alt : {KMOD_LALT, KMOD_RALT}) {
        bool before = display.fullscreen;
        press(SDLK_RETURN, alt);
        EXPECT_NE(display.fullscreen, before);
        // display_surface is read again after every switch, since the switch may have replaced the
        // surface.
        ASSERT_NE(display_surface, nullptr);
        EXPECT_EQ(display_surface->w, 640);
        EXPECT_EQ(display_surface->h, 480);
        EXPECT_EQ(display_surface->format->BitsPerPixel, 8);
        // The picture is drawn at 640 x 480 whatever the mode; on a desktop
        // larger than that the full screen's surface is another one.
        ASSERT_NE(scale_window.window, nullptr);
        EXPECT_EQ((scale_window.window->flags & SDL_FULLSCREEN) != 0, display.fullscreen);
        expect_colours(scale_window.window->format->palette);
        // The new surface is locked once, as the first one was.
        EXPECT_TRUE(display.locked);
        // The lock count is the classic library's own field; the library on
        // top of SDL2 (1.2.50 and later) keeps its lock elsewhere.
        if (SDL_Linked_Version()->patch < 50) {
            EXPECT_EQ(display_surface->locked, 1u);
        }
        expect_colours(display_surface->format->palette);
    }
    // Two switches cancel out, so the display ends in a window again.
    EXPECT_FALSE(display.fullscreen);
    EXPECT_FALSE(editor.quit);
}

// Groups the save tests under their own name while keeping the press that checks for a redraw.
class editor_save : public editor_keys {};

// The file names come from three numbers: temp 4 gives TEMP004, perm 5 gives PERM005 and the
// session's level number 7 gives LEVEL007.
TEST_F(editor_save, backquote_writes_the_edited_level_under_its_number) {
    level.temp = 4;
    level.perm = 5;
    level.width = 800;
    // List 0 is written to the PERM file and list 1 to the TEMP file. One enemy and one extra
    // object are placed, so that each count in the header should come out as 1.
    set_objects(0, {{level_enemy_first, 8, 2, -1}, {level_extra_quorvel_first, 16, 4, -1}});
    set_objects(1, {{3, -8, 300, -1}});
    session.level_number = 7;
    session.level_loaded = true;
    selection_set_single(&editor.selection, 1, 0);
    // Moves the temp object from x -8 to 0 before saving, so the file proves that the edited list
    // was written.
    press(SDLK_RIGHT);
    press(SDLK_BACKQUOTE);
    EXPECT_EQ(read_file("LEVELS/TEMP004.OBS"), level_objects_bytes({{3, 0, 300, -1}}));
    EXPECT_EQ(read_file("LEVELS/PERM005.OBS"),
              level_objects_bytes(
                  {{level_enemy_first, 8, 2, -1}, {level_extra_quorvel_first, 16, 4, -1}}));
    bytes header = read_file("LEVELS/LEVEL007.DAT");
    ASSERT_EQ(header.size(), 30u);
    EXPECT_EQ(header[6], 4);
    EXPECT_EQ(header[8], 5);
    // The width is stored low byte first: 800 is 32 + 3 * 256, so the bytes are 32 and 3. The
    // shift binds more tightly than the bitwise or.
    EXPECT_EQ(header[12] | header[13] << 8, 800);
    EXPECT_EQ(header[22], 1) << "one extra object recounted";
    EXPECT_EQ(header[28], 1) << "one enemy recounted";
    // Saving changes neither the selection nor the lists.
    EXPECT_EQ(editor.selection.selected_type, 1);
    EXPECT_EQ(editor.selection.selected_id, 0);
    EXPECT_EQ(level.objects[1], 1);
}

// Saving depends on session.level_loaded, not on whether there are objects in memory. The object
// set here would otherwise be written over the files of a level that could not be read.
TEST_F(editor_save, a_level_that_did_not_load_is_never_written) {
    set_objects(0, {{level_enemy_first, 8, 2, -1}});
    session.level_number = 7;
    session.level_loaded = false;
    capture_stdout();
    press(SDLK_BACKQUOTE);
    // The whole output is compared, so the refusal must be the only message printed.
    EXPECT_EQ(captured_stdout(), "LEVELS/LEVEL007.DAT did not load, nothing was written\n");
    EXPECT_TRUE(list_directory("LEVELS").empty());
}

} // namespace
