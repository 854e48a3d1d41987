// Shared set-up of the editor tests.
#include "editor_fixture.h"

#include "keys.h"

#include <cstring>

#include "edit.h"
#include "history.h"
#include "memory.h"
#include "scale.h"
#include "session.h"
#include "spatial.h"

// Puts the editor's globals into a known state for one test, hands the editor made-up input and
// reads back what it drew. SetUp opens an 8-bit screen and empties the level, style and font, so
// definitions, objects and glyphs are filled in after it. The style and font point into the
// fixture's own containers, while the object lists come from memory_alloc and are freed with the
// level. Blocks and glyphs are flat colours, which lets a test tell from a pixel what was drawn
// there.
bool operator==(const level_object_struct &a, const level_object_struct &b) {
    // Only id and position count: two objects that differ just in style_id compare equal.
    return a.id == b.id && a.x == b.x && a.y == b.y;
}

std::ostream &operator<<(std::ostream &out, const level_object_struct &o) {
    return out << "{" << o.id << ", " << o.x << ", " << o.y << "}";
}

void editor_test::SetUp() {
    scratch_test::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    scale_reset(scale_min);
    ASSERT_EQ(video_init(surface_width, surface_height, 0), 0);
    ASSERT_NE(display_surface, nullptr);
    ASSERT_EQ(display_surface->format->BitsPerPixel, 8);
    editor_reset();
    session_reset();
    history_clear(&history);
    // A test holds a key down by setting its entry in this array.
    editor.key_state = keys.data();
    SDL_SetModState(KMOD_NONE);
    level = level_struct();
    style = style_struct();
    font = graphics_struct();
    // Block c is filled with colour c, so a cell number is also the palette entry it shows: cell
    // 10 gives pixels of 10.
    for (int c = 0; c < 256; c++) {
        memset(blocks[c], c, sizeof blocks[c]);
    }
    for (int t = 0; t < 2; t++) {
        style.blocks[t] = 256;
        style.block[t] = blocks;
    }
}

void editor_test::TearDown() {
    SDL_SetModState(KMOD_NONE);
    level_free(&level);
    level = level_struct();
    // The style and the font point into this fixture's own storage.
    style = style_struct();
    font = graphics_struct();
    scale_release();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL frees the screen surface when video quits, so the pointer must not outlive it.
    display_surface = nullptr;
    scratch_test::TearDown();
}

void editor_test::open_saved_level_seven() {
    set_definitions(0, {{100, 2, 1, {10}}});
    level.temp = 4;
    level.perm = 5;
    set_objects(0, {{100, 16, 8, -1}});
    // No file is read: these two fields alone mark a level as open.
    session.level_number = 7;
    session.level_loaded = true;
    selection_set_single(&editor.selection, 0, 0);
}

void editor_test::click(int button, int x, int y) {
    SDL_MouseButtonEvent ev = button_event(button, x, y);
    editor_mouse_button_down(&ev);
}

// Goes through the editor's event dispatch, while press calls the key handler directly.
void editor_test::key(SDLKey sym, SDLMod mod) {
    SDL_Event ev = {};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = sym;
    ev.key.keysym.mod = mod;
    editor_handle_event(&ev);
}

void editor_test::release(int button, int x, int y) {
    SDL_MouseButtonEvent ev = button_up_event(button, x, y);
    editor_mouse_button_up(&ev);
}

void editor_test::press(SDLKey key, SDLMod mod) {
    SDL_KeyboardEvent ev = key_event(key, mod);
    editor_key_down(&ev);
}

void editor_test::shift(bool held) {
    SDL_SetModState(held ? KMOD_LSHIFT : KMOD_NONE);
    // Sampled at once, so the new state holds without waiting for a frame.
    editor_sample_modifiers();
}

void editor_test::compose(Uint32 ticks) {
    frame_state_struct frame;
    frame.ticks = ticks;
    editor_compose(&frame);
}

void editor_test::set_definitions(int type,
                                  const std::vector<test_definition> &wanted_definitions) {
    definitions[type].clear();
    for (const test_definition &wanted : wanted_definitions) {
        style_object_struct d = {};
        d.id = wanted.id;
        d.width = static_cast<Uint8>(wanted.width);
        d.height = static_cast<Uint8>(wanted.height);
        d.frames = static_cast<Uint8>(wanted.colours.size());
        std::vector<Uint16 *> frames;
        for (size_t f = 0; f < wanted.colours.size(); f++) {
            std::vector<Uint16> cells;
            // A frame without cells of its own is filled with its colour: a 2 x 4 definition with
            // colour 10 gets 8 cells of 10.
            if (f < wanted.cells.size() && !wanted.cells[f].empty()) {
                cells = wanted.cells[f];
            } else {
                cells.assign(static_cast<size_t>(wanted.width * wanted.height),
                             static_cast<Uint16>(wanted.colours[f]));
            }
            cell_storage.push_back(cells);
            // Points at the stored copy, since the local vector ends with this pass of the loop.
            frames.push_back(cell_storage.back().data());
        }
        frame_storage.push_back(frames);
        d.frame = frame_storage.back().data();
        definitions[type].push_back(d);
    }
    style.objects[type] = static_cast<int>(definitions[type].size());
    // Taken only after the last push_back, which may move the array.
    style.object[type] = definitions[type].empty() ? nullptr : definitions[type].data();
}

void editor_test::set_objects(int type, const std::vector<level_object_struct> &objects) {
    memory_free(level.object[type]);
    level.objects[type] = static_cast<int>(objects.size());
    level.object[type] = static_cast<level_object_struct *>(
        memory_alloc(objects.size(), sizeof(level_object_struct)));
    for (size_t i = 0; i < objects.size(); i++) {
        level.object[type][i] = objects[i];
    }
    // A new array may lie where the old one was, with the same count.
    spatial_forget(&spatial[type]);
}

void editor_test::move_object(int type, int index, int dx, int dy) {
    selection_struct selection = {editor.selection.selected_type, editor.selection.selected_id, {}};
    edit_begin(&selection);
    edit_move(type, index, dx, dy);
    edit_end(&selection);
}

void editor_test::install_test_font() {
    glyphs.assign(68, std::vector<Uint8>());
    font_sizes.assign(68, 64);
    glyph_pointers.assign(68, nullptr);
    // Glyph k is 64 bytes of value k, an 8 x 8 square that read_text can turn back into its
    // character.
    for (int k = 0; k < 68; k++) {
        glyphs[k].assign(64, static_cast<Uint8>(k));
        glyph_pointers[k] = glyphs[k].data();
    }
    font.frames = 68;
    font.size = font_sizes.data();
    font.frame = glyph_pointers.data();
}

Uint8 editor_test::pixel(int x, int y) const {
    const Uint8 *pixels = static_cast<const Uint8 *>(display_surface->pixels);
    // Rows are pitch bytes apart, which may exceed the width; one byte per pixel relies on the
    // depth SetUp asserts. The point must lie on the surface.
    return pixels[y * display_surface->pitch + x];
}

std::string editor_test::read_text(int x, int y, int characters) const {
    std::string text;
    for (int i = 0; i < characters; i++) {
        Uint8 first = pixel(x + 8 * i, y);
        bool uniform = true;
        for (int r = 0; r < 8; r++) {
            for (int c = 0; c < 8; c++) {
                uniform = uniform && pixel(x + 8 * i + c, y + r) == first;
            }
        }
        // Stays for a cell of mixed colours or of a value without a character.
        char ch = '?';
        if (uniform && first >= 30 && first <= 39) {
            // A cell of 37 reads as '7', and one of 42 below as 'c'.
            ch = static_cast<char>('0' + first - 30);
        } else if (uniform && first >= 40 && first <= 65) {
            ch = static_cast<char>('a' + first - 40);
        } else if (uniform && first == 66) {
            ch = ' ';
        } else if (uniform && first == 67) {
            ch = '!';
        } else if (uniform && first == 255) {
            // Entry 255 is no glyph of the test font, whose values end at 67, so this marks a cell
            // filled by other drawing.
            ch = '_';
        }
        text += ch;
    }
    return text;
}

SDL_KeyboardEvent editor_test::key_event(SDLKey key, SDLMod mod) {
    SDL_KeyboardEvent ev = {};
    ev.type = SDL_KEYDOWN;
    ev.state = SDL_PRESSED;
    ev.keysym.sym = key;
    ev.keysym.mod = mod;
    return ev;
}

SDL_MouseButtonEvent editor_test::button_event(int button, int x, int y) {
    SDL_MouseButtonEvent ev = {};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.state = SDL_PRESSED;
    ev.button = static_cast<Uint8>(button);
    ev.x = static_cast<Uint16>(x);
    ev.y = static_cast<Uint16>(y);
    return ev;
}

SDL_MouseButtonEvent editor_test::button_up_event(int button, int x, int y) {
    SDL_MouseButtonEvent ev = button_event(button, x, y);
    ev.type = SDL_MOUSEBUTTONUP;
    ev.state = SDL_RELEASED;
    return ev;
}

SDL_MouseMotionEvent editor_test::motion_event(int x, int y, int state, int xrel, int yrel) {
    SDL_MouseMotionEvent ev = {};
    ev.type = SDL_MOUSEMOTION;
    ev.state = static_cast<Uint8>(state);
    ev.x = static_cast<Uint16>(x);
    ev.y = static_cast<Uint16>(y);
    // Signed, as a move left or up is negative.
    ev.xrel = static_cast<Sint16>(xrel);
    ev.yrel = static_cast<Sint16>(yrel);
    return ev;
}

// Letters are offered before function keys, and the result is shorter than count when too few are
// unbound.
std::vector<SDLKey> free_keys(size_t count) {
    std::vector<SDLKey> candidates;
    for (int sym = SDLK_a; sym <= SDLK_z; sym++) {
        candidates.push_back(static_cast<SDLKey>(sym));
    }
    for (int sym = SDLK_F1; sym <= SDLK_F15; sym++) {
        candidates.push_back(static_cast<SDLKey>(sym));
    }
    std::vector<SDLKey> free;
    for (SDLKey sym : candidates) {
        bool bound = false;
        for (size_t i = 0; i < keys_binding_count(); i++) {
            // A binding with any modifier rules the key out, as only sym is compared.
            bound = bound || keys_binding(i)->sym == sym;
        }
        if (!bound && free.size() < count) {
            free.push_back(sym);
        }
    }
    return free;
}
