// The editor front end: the window and its palette, the frame loop, the
// keyboard and mouse commands, scrolling and the composition of the screen.
#pragma once

#include <SDL.h>

#include "graphics.h"

// The program's name and version, printed by the banner and by --version.
extern const char *const quorvedit_version;

// The window's surface (replaced by each change of display mode) and its
// fixed size, from which all screen geometry is computed.
extern SDL_Surface *display_surface;
extern int surface_width;
extern int surface_height;

// What the window shows and takes input for. Each mode has its own input and
// drawing; the level view is the editor as it starts.
const int editor_mode_level = 0;

// Everything the editor keeps from one frame to the next.
struct editor_struct {
    int mode;
    // The three panels along the bottom edge; their y (and the preview's w
    // and h) are placed once per frame before drawing, and the next frame's
    // clicks test them.
    SDL_Rect level_panel;
    SDL_Rect object_panel;
    SDL_Rect preview_panel;
    bool preview_panel_shoved;
    // Index of the selected object in list selected_type (0 perm, 1 temp),
    // or -1 when nothing is selected.
    int selected_id;
    int selected_type;
    // Screen rectangle of the dashed frame, computed at each redraw.
    SDL_Rect selection;
    // The selection was made by a click in the level view, so it may be dragged.
    bool selection_draggable;
    // The level view is drawn again in this frame's composition.
    bool redraw;
    // The view origin: level coordinates of the screen's top-left pixel.
    int level_x;
    int level_y;
    // Pointer position and button mask of the latest mouse-motion event.
    int mouse_x;
    int mouse_y;
    int mouse_state;
    // Mouse movement not yet applied to a dragged object.
    int mouse_snap_x;
    int mouse_snap_y;
    bool fullscreen;

    int level_number;
    // Whether level_load succeeded; a level that did not load is never saved.
    bool level_loaded;
    // The display library's key-state array (non-zero while a key is down);
    // null reads as no key held.
    const Uint8 *key_state;
    bool quit;
    // 2 while a Shift key is held, else 1; and whether a Ctrl key is held;
    // both sampled once per frame.
    int delta_multipier;
    bool control_held;
    // display_surface is locked by the editor (and must be unlocked at the end).
    bool surface_locked;
};

extern editor_struct editor;

// What one frame reads once, at its start, and hands to whatever needs it.
struct frame_state_struct {
    // SDL_GetTicks at the start of the frame: the preview's animation clock.
    Uint32 ticks;
};

// Gives every field of editor its initial value: nothing selected, the view
// at the level's origin, the pointer at (0, 0), a redraw pending, windowed.
// level_number 0, level_loaded false, key_state null, delta_multipier 1.
void editor_reset(void);

// The whole program: start-up, the frame loop until Escape or a quit
// request, shut-down. Returns 0, or 1 when the window cannot be opened,
// after video_init's line and one line with the display library's reason.
// --help and --version print to standard output and return 0 at once.
int quorvedit_main(int argc, char **argv);

// Sets the display mode w x h with 8 bits per pixel, windowed or full
// screen, into display_surface; from the second call on the 256 palette
// colours of the previous mode are carried over (also across a failed call).
// The call that starts the video subsystem refuses a driver without a window
// that SDL_VIDEODRIVER does not name (video_driver_shows_window) and stops
// the subsystem again. Returns 0, or -1 after a diagnostic line, display_surface
// then null and SDL_GetError() saying why.
int video_init(int w, int h, int fullscreen);

// Draws, into display_surface, the objects of list type whose id (unsigned)
// is at least id_min, in list order, at their level position minus (x, y):
// frame 0, then frame 1 over it when the style object has more frames.
// Objects whose id has no definition in the style are not drawn.
void draw_objects(int x, int y, int type, int id_min);

// True when rect->x <= x < rect->x + rect->w and the same vertically.
bool point_in_rectangle(int x, int y, const SDL_Rect *rect);

// Index of the last object of list type whose box contains the level point
// (x, y) and whose id (unsigned) is at least id_min; -1 when there is none.
int get_object_by_position(int x, int y, int type, int id_min);

// Hands one event to the current mode's handler; a quit request sets
// editor.quit in every mode, every event type without a handler is ignored.
void editor_handle_event(const SDL_Event *ev);

// The keyboard commands; every key-down sets editor.redraw.
void editor_key_down(const SDL_KeyboardEvent *ev);

// Selects the object in front under a left or right click in the level view,
// or toggles the preview panel's place; other buttons only clear the drag
// remainders.
void editor_mouse_button_down(const SDL_MouseButtonEvent *ev);

// Records the pointer and drags the selected object on the 8 x 2 grid while
// the left button is held on a selection made in the level view.
void editor_mouse_motion(const SDL_MouseMotionEvent *ev);

// Scrolls the view, vertically then horizontally, by W, A, S, D and by the
// pointer on a screen edge, clamped to the level; a dragged object travels along.
void editor_scroll(void);

// Sets editor.delta_multipier and editor.control_held from the keyboard's
// modifier state.
void editor_sample_modifiers(void);

// When editor.redraw is set: fills display_surface with entry 0, draws the
// permanent objects, the temporary ones, the permanent ones of id 5000 and
// more again, computes the selection rectangle and clears redraw. Works on a
// display_surface of any size; does nothing without one.
void editor_draw_level_view(void);

// Places the panels for this frame: the level and object panels on the
// bottom edge, the preview panel around the selected object's style object
// (on the bottom edge or, when shorter or shoved, on the other panels' top
// line), or of size 0 when nothing with a definition is selected.
void editor_place_panels(void);

// The frame of a style object of frames frames (more than one) that the
// preview shows over frame 0 at ticks: 1 to frames - 1 in turn, 100 ms each.
int editor_preview_frame(int frames, Uint32 ticks);

// Draws the dashed selection frame, the level panel, the object panel and
// the animated preview panel over display_surface, where the panels were placed.
void editor_draw_overlays(const frame_state_struct *frame);

// One frame's picture: places the panels, draws the level view when redraw
// is set, then the overlays.
void editor_compose(const frame_state_struct *frame);

// One pass of the frame loop: the frame's clock and modifiers, all pending
// events (a SIGINT, SIGTERM or SIGHUP counts as a quit request), scrolling,
// the recovery copy when due, the window title, composition, flip, and a
// sleep until 40 ms after the pass began.
void editor_frame(void);

// Draws text in one line from (x, y) with the glyphs of font, 8 pixels per
// character; a character without a glyph leaves its cell untouched.
void blit_text(SDL_Surface *dest, int x, int y, const graphics_struct *font, const char *text);
