// The drawing order keys: minus and plus (and = and the keypad's) move the
// selected objects one place in their lists, with Shift to the ends; each is
// one edit, undone and redone with the selection following the objects.
#include "edit.h"
#include "editor_fixture.h"
#include "history.h"

namespace {

// A whole object list by value, handed to the fixture to replace one of the level's lists.
typedef std::vector<level_object_struct> object_list;

// Provides two short lists with recognisable objects, and key presses that carry their modifiers
// the way the editor reads them.
class editor_drawing_order : public editor_test {
  protected:
    // The history is a global and outlives a test, so it is emptied here and again at the end.
    void SetUp() override {
        editor_test::SetUp();
        history_clear(&history);
        set_definitions(
            0,
            {{1, 1, 1, {10}}, {2, 1, 1, {11}}, {3, 1, 1, {12}}, {4, 1, 1, {13}}, {5, 1, 1, {14}}});
        set_definitions(1, {{7, 1, 1, {15}}, {8, 1, 1, {16}}});
    }
    void TearDown() override {
        history_clear(&history);
        editor_test::TearDown();
    }
    // The perm list holds ids 1 to 5, the temp list 7 and 8; object i of a
    // list stands at x = 16 * its id, so that ids tell the objects apart.
    void reset_lists() {
        object_list perm;
        for (Uint16 id = 1; id <= 5; id++) {
            // The cast is needed because braces do not accept narrowing the int product to the
            // 16-bit position.
            perm.push_back({id, static_cast<Sint16>(16 * id), 4, -1});
        }
        set_objects(0, perm);
        set_objects(1, {{7, 112, 4, -1}, {8, 128, 4, -1}});
        // Cleared after the lists are filled, so that the undo in a test can reach nothing but the
        // key press under test.
        history_clear(&history);
    }
    // Reads the ids in list order, which is the drawing order within the list.
    static std::vector<int> ids(int type) {
        std::vector<int> out;
        for (int i = 0; i < level.objects[type]; i++) {
            out.push_back(level.object[type][i].id);
        }
        return out;
    }
    // The modifiers go in twice, as SDL's state sampled by the editor and in the event itself, so
    // that both agree whichever the handler consults. Afterwards they are cleared and sampled
    // again, or Shift or Ctrl would still be held at the next press.
    static void press_key(SDLKey key, SDLMod mod) {
        SDL_SetModState(mod);
        editor_sample_modifiers();
        SDL_KeyboardEvent ev = key_event(key, mod);
        editor_key_down(&ev);
        SDL_SetModState(KMOD_NONE);
        editor_sample_modifiers();
    }
};

// One key press with the selection before it and the lists and selection expected after it. The
// numbers in the selections are list indexes, while the two id vectors name the objects.
struct order_case {
    const char *name;
    SDLKey key;
    SDLMod mod;
    // The selected perm and temp objects by index, the primary (type, index).
    std::vector<int> perm;
    std::vector<int> temp;
    int primary_type;
    int primary;
    // The lists' ids afterwards, the members and the primary's index.
    std::vector<int> perm_ids;
    std::vector<int> temp_ids;
    std::vector<int> perm_after;
    std::vector<int> temp_after;
    int primary_after;
};

// Selected objects keep their order among themselves, and one already at the end stays. Minus on
// indexes 2 and 3 takes 1 2 3 4 5 to 1 3 4 2 5: the block passes id 2. Shift and minus on indexes
// 1 and 3 gives 2 4 1 3 5, so the members become 0 and 1.
TEST_F(editor_drawing_order, each_key_moves_the_selection_and_is_one_edit) {
    const order_case cases[] = {
        {"minus: one back",
         SDLK_MINUS,
         KMOD_NONE,
         {2},
         {},
         0,
         2,
         {1, 3, 2, 4, 5},
         {7, 8},
         {1},
         {},
         1},
        {"keypad minus",
         SDLK_KP_MINUS,
         KMOD_NONE,
         {4},
         {},
         0,
         4,
         {1, 2, 3, 5, 4},
         {7, 8},
         {3},
         {},
         3},
        {"minus at the start stays",
         SDLK_MINUS,
         KMOD_NONE,
         {0, 2},
         {},
         0,
         2,
         {1, 3, 2, 4, 5},
         {7, 8},
         {0, 1},
         {},
         1},
        {"minus moves a block",
         SDLK_MINUS,
         KMOD_NONE,
         {2, 3},
         {},
         0,
         3,
         {1, 3, 4, 2, 5},
         {7, 8},
         {1, 2},
         {},
         2},
        {"plus: one forward",
         SDLK_PLUS,
         KMOD_NONE,
         {1},
         {},
         0,
         1,
         {1, 3, 2, 4, 5},
         {7, 8},
         {2},
         {},
         2},
        {"equals", SDLK_EQUALS, KMOD_NONE, {0}, {}, 0, 0, {2, 1, 3, 4, 5}, {7, 8}, {1}, {}, 1},
        {"keypad plus at the end stays",
         SDLK_KP_PLUS,
         KMOD_NONE,
         {1, 4},
         {},
         0,
         1,
         {1, 3, 2, 4, 5},
         {7, 8},
         {2, 4},
         {},
         2},
        {"shift minus: to the start",
         SDLK_MINUS,
         KMOD_LSHIFT,
         {1, 3},
         {},
         0,
         3,
         {2, 4, 1, 3, 5},
         {7, 8},
         {0, 1},
         {},
         1},
        {"shift plus: to the end",
         SDLK_EQUALS,
         KMOD_RSHIFT,
         {0, 2},
         {},
         0,
         0,
         {2, 4, 5, 1, 3},
         {7, 8},
         {3, 4},
         {},
         3},
        {"both lists at once",
         SDLK_PLUS,
         KMOD_NONE,
         {3},
         {0},
         1,
         0,
         {1, 2, 3, 5, 4},
         {8, 7},
         {4},
         {1},
         1},
    };
    for (const order_case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_lists();
        // The order is the primary's type, its index, and then the members of both lists. The
        // field selected_id holds an index and not an object's id.
        editor.selection = selection_struct{c.primary_type, c.primary, {c.perm, c.temp}};
        std::vector<int> before[2] = {ids(0), ids(1)};
        press_key(c.key, c.mod);
        EXPECT_EQ(ids(0), c.perm_ids);
        EXPECT_EQ(ids(1), c.temp_ids);
        const selection_struct *selected = &editor.selection;
        EXPECT_EQ(selected->members[0], c.perm_after);
        EXPECT_EQ(selected->members[1], c.temp_after);
        // The primary stays the same object: its type is unchanged and only its index follows the
        // move.
        EXPECT_EQ(editor.selection.selected_type, c.primary_type);
        EXPECT_EQ(editor.selection.selected_id, c.primary_after);
        // The objects themselves moved, not only their ids.
        for (int t = 0; t < 2; t++) {
            for (int i = 0; i < level.objects[t]; i++) {
                // Each object was placed at 16 times its id, 112 for 7 and 128 for 8, so a
                // position that no longer fits the id would mean that only part of the record was
                // moved.
                EXPECT_EQ(level.object[t][i].x, t == 0 ? 16 * level.object[t][i].id
                                                       : (level.object[t][i].id == 7 ? 112 : 128));
            }
        }
        // A single undo has to bring back both lists, even when the key moved objects in each,
        // along with the selection's old indexes.
        press_key(SDLK_z, KMOD_LCTRL);
        EXPECT_EQ(ids(0), before[0]);
        EXPECT_EQ(ids(1), before[1]);
        EXPECT_EQ(editor.selection.selected_id, c.primary);
        EXPECT_EQ(editor.selection.members[0], c.perm);
        // Redo has to move the selection forward again too, or it would point at the objects that
        // took the old places.
        press_key(SDLK_y, KMOD_LCTRL);
        EXPECT_EQ(ids(0), c.perm_ids);
        EXPECT_EQ(ids(1), c.temp_ids);
        EXPECT_EQ(editor.selection.selected_id, c.primary_after);
        EXPECT_EQ(editor.selection.members[0], c.perm_after);
    }
}

// Indexes 0 and 1 are already at the start, so sending them there changes no order and must leave
// no empty step to undo.
TEST_F(editor_drawing_order, a_move_that_moves_nothing_is_no_edit_and_nothing_selected_says_so) {
    reset_lists();
    editor.selection = selection_struct{0, 0, {{0, 1}, {}}};
    // The history's state value is compared before and after, which shows an added step even when
    // the lists look the same.
    unsigned long state = history_state(&history);
    press_key(SDLK_MINUS, KMOD_LSHIFT);
    EXPECT_EQ(ids(0), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(history_state(&history), state);

    // With index -1 nothing is selected, and each direction has to report that in its own words.
    selection_set_single(&editor.selection, 0, -1);
    // The messages go to standard output, so it is captured around the two presses.
    testing::internal::CaptureStdout();
    press_key(SDLK_MINUS, KMOD_NONE);
    press_key(SDLK_KP_PLUS, KMOD_NONE);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("nothing selected, cannot send it back\n"), std::string::npos);
    EXPECT_NE(output.find("nothing selected, cannot bring it forward\n"), std::string::npos);
    EXPECT_EQ(ids(0), (std::vector<int>{1, 2, 3, 4, 5}));
}

} // namespace
