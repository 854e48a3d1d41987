// Shared set-up of the editor tests: a real 8-bit display surface under the
// dummy video driver, and a level, a style and a font built in memory.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "graphics.h"
#include "level.h"
#include "quorvedit.h"
#include "style.h"
#include "test_support.h"

// Keys that no mode of the key table binds by default, letters first, then
// the function keys, in that order: what a test binds for itself or presses
// to mean "no command" (count of them, or fewer when the table leaves fewer).
std::vector<SDLKey> free_keys(size_t count);

// Objects compare by what the files store; style_id is only a cache.
bool operator==(const level_object_struct &a, const level_object_struct &b);
std::ostream &operator<<(std::ostream &out, const level_object_struct &o);

// One case of a left drag: the pointer's moves, by how much the dragged
// object must move (dx, dy) and the remainders it must be left with.
struct drag_case {
    const char *name;
    std::vector<std::pair<int, int>> moves;
    int dx;
    int dy;
    int snap_x;
    int snap_y;
};

// One object definition to build: every cell of frame f is the solid block
// of colour colours[f], unless cells[f] is given, which lists its cells.
struct test_definition {
    Uint16 id;
    int width;
    int height;
    std::vector<int> colours;
    std::vector<std::vector<Uint16>> cells = {};
};

// Runs each test in a scratch directory with the display open, the editor
// reset and empty in-memory level, style and font installed.
class editor_test : public scratch_test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Sets style.object[type] to these definitions. Block c of either type
    // is a solid 8 x 2 block of colour c, for every c from 0 to 255.
    void set_definitions(int type, const std::vector<test_definition> &definitions);
    // Sets level.object[type] (allocated as the level module does) to
    // objects, and tells the list's spatial index.
    void set_objects(int type, const std::vector<level_object_struct> &objects);
    // Moves object index of list type by (dx, dy) as one edit of its own,
    // as a command does, leaving the view to be redrawn or not.
    static void move_object(int type, int index, int dx, int dy);
    // Level 7 as a load leaves it, with nothing unsaved: its object files
    // TEMP004 and PERM005, one definition (id 100, 2 x 1 blocks of colour
    // 10) and one temporary object of it at (16, 8), selected.
    void open_saved_level_seven();
    // Installs a font of 68 glyphs whose glyph k is a solid 8 x 8 square of colour k.
    void install_test_font();

    // Composes one frame as the frame loop does, with the clock at ticks.
    static void compose(Uint32 ticks = 0);

    // The pixel of display_surface at (x, y).
    Uint8 pixel(int x, int y) const;
    // Reads characters back from glyph cells drawn with the test font from
    // (x, y): a cell of one colour k gives the character of glyph k, a cell of
    // the panel colour 255 gives '_' (no glyph drawn), anything else '?'.
    std::string read_text(int x, int y, int characters) const;

    static SDL_KeyboardEvent key_event(SDLKey key, SDLMod mod = KMOD_NONE);
    static SDL_MouseButtonEvent button_event(int button, int x, int y);
    static SDL_MouseButtonEvent button_up_event(int button, int x, int y);
    static SDL_MouseMotionEvent motion_event(int x, int y, int state, int xrel, int yrel);

    // Events handed straight to the level view's handlers.
    static void click(int button, int x, int y);
    static void release(int button, int x, int y);
    static void press(SDLKey key, SDLMod mod = KMOD_NONE);
    // A key-down handed to whatever mode is current, as a frame hands it.
    static void key(SDLKey sym, SDLMod mod = KMOD_NONE);
    // Holds a Shift key down (or no modifier at all) and samples the
    // modifiers as a frame does; the modifiers are released after each test.
    static void shift(bool held);

    // A key-state array for the scrolling, indexed by key symbol.
    std::vector<Uint8> keys = std::vector<Uint8>(SDLK_LAST, 0);

  private:
    std::vector<style_object_struct> definitions[2];
    std::list<std::vector<Uint16>> cell_storage;
    std::list<std::vector<Uint16 *>> frame_storage;
    style_block blocks[256];
    std::vector<Uint16> font_sizes;
    std::vector<std::vector<Uint8>> glyphs;
    std::vector<Uint8 *> glyph_pointers;
};
