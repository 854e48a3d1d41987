// The editor front end: the window and its palette, the frame loop, the
// keyboard and mouse commands, scrolling and the composition of the screen.
#pragma once

#include <SDL.h>

#include <vector>

#include "damage.h"
#include "editor.h"
#include "graphics.h"
#include "history.h"
#include "level.h"
#include "mode_switch.h"
#include "open_level.h"
#include "panel_cache.h"
#include "screen.h"
#include "selection.h"
#include "view_aids.h"

// The program's name and version, printed by the banner and by --version.
extern const char *const quorvedit_version;

// A held key repeats its key-down event after this many milliseconds, then
// at every interval after that: each repeat of a command key is the command
// once more.
const int editor_key_repeat_delay = 500;
const int editor_key_repeat_interval = 30;

// Gives every field of editor its initial value: nothing selected, the view
// at the level's origin, the pointer at (0, 0), a redraw pending, windowed.
// key_state null, delta_multipier 1,
// the level view's mode.
void editor_reset(void);

// The whole program: start-up, the frame loop until Escape or a quit
// request, shut-down. Returns 0, or 1 when the window cannot be opened,
// after video_init's line and one line with the display library's reason.
// --help and --version print to standard output and return 0 at once.
int quorvedit_main(int argc, char **argv);

// Sets a display mode with 8 bits per pixel for a picture of w x h, windowed
// or full screen: a window of the scale's size (src/scale), or a full screen
// of the desktop's; display_surface becomes the w x h surface to draw the
// picture on, the window's surface itself or the off-screen picture. The
// desktop's size is read at the first call, before any mode is set. From the
// second call on the 256 palette colours of the previous mode are carried
// over (also across a failed call).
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

// Index of the last object of list type whose box contains the level point
// (x, y) and whose id (unsigned) is at least id_min; -1 when there is none.
int get_object_by_position(int x, int y, int type, int id_min);

// Hands one event to the current mode (mode_event, which acts on a mode's
// answer; in the level view then editor_level_view_event); a quit request sets
// editor.quit in every mode, an expose event or the window's return from an
// icon makes the next frame send the whole window, every event type without
// a handler is ignored. Mouse events are taken from window to picture
// coordinates first (and a button outside the picture is dropped), so that
// nothing else sees the window's scale.
void editor_handle_event(const SDL_Event *ev);

// The level view as a mode (src/mode): its input, keys edit and the mouse
// selects and drags; its picture, the level view when it must be drawn again
// (only the parts that drag steps and the rectangle selection's outline
// changed, when nothing else did) with its overlays and the panels, adding
// what changed to *damage; and, for the modes drawn over it, that the picture
// on display_surface is no longer the level view's.
void editor_level_view_event(const SDL_Event *ev);
void editor_level_view_draw(const frame_state_struct *frame, damage_struct *damage);
void editor_level_view_covered(void);

// The level view's keyboard commands: the key's command in the key table
// (src/keys), refused with its line when it needs a selection and nothing
// is selected, else done as one edit. A key that is no command (W, A, S, D
// scroll while held) leaves an open drag's edit open. Every key-down sets
// editor.redraw.
void editor_key_down(const SDL_KeyboardEvent *ev);

// Selects the object in front under a left or right click in the level view
// (at the level point the pixel shows at the zoom in force), or toggles the
// preview panel's place; other buttons only clear the drag remainders, but
// with the wheel preference a wheel notch scrolls, or with Ctrl zooms about
// the pointer (up in, down out; src/mouse_wheel), and with the middle
// preference the middle button starts a pan (src/view_pan). With Shift held
// (editor.shift_held) the click adds the object to the selection, or removes
// it when selected, and a left press where no object is starts a rectangle
// selection; without Shift a left press on one of several selected objects
// makes it the primary and keeps them all (src/multi_select,
// src/rectangle_select).
void editor_mouse_button_down(const SDL_MouseButtonEvent *ev);

// A button's release: the middle one ends a pan; the left one ends a
// rectangle selection, adding every object whose box lies wholly inside the
// rectangle, and after a press that kept several selected objects and a drag
// that has not moved them, selects the pressed one alone.
void editor_mouse_button_up(const SDL_MouseButtonEvent *ev);

// Records the pointer and drags the selected objects on the 8 x 2 grid while
// the left button is held on a selection made in the level view, by k times
// the pointer's travel at zoom 1/k; a pan under way takes the motion instead
// and moves the view; during a rectangle selection the rectangle follows the
// pointer, and ends as on the release when the left button is no longer held.
void editor_mouse_motion(const SDL_MouseMotionEvent *ev);

// Scrolls the view, vertically then horizontally, by W, A, S, D and by the
// pointer on a screen edge, clamped to the level; a dragged object travels
// along. At zoom 1/k every step is k times as many level pixels.
void editor_scroll(void);

// Sets editor.delta_multipier, editor.shift_held and editor.control_held
// from the keyboard's modifier state.
void editor_sample_modifiers(void);

// When editor.redraw is set: fills display_surface with entry 0, draws the
// permanent objects, the temporary ones, the permanent ones of id 5000 and
// more again, computes the selection rectangle, the other selected objects'
// frames and the rectangle selection's outline, and clears redraw. Works on
// a display_surface of any size; does nothing without one.
void editor_draw_level_view(void);

// Draws the dashed frames of the other selected objects and the rectangle
// selection's outline, then the selection frame (one step of the dashes per
// frame for all of them, moving together), then the panels; adds to *damage
// (unless null) the outlines and the panels that changed.
void editor_draw_overlays(const frame_state_struct *frame, damage_struct *damage = nullptr);

// One frame's picture: places the panels; in the level view and the modes
// it shows around (mode_shows_level_view: the overview) the level view when
// redraw is set, then the overlays; then the mode over it draws (mode_draw:
// the palette over the level view, then the panels; the overview's map over
// the level view); under any mode but the level view the picture is no
// longer the level view's (view_cache_forget). Sets *damage
// (unless null) to what changed on display_surface: all of it in the
// palette and the overview. When the
// redraw was asked for by drag steps and moves of the rectangle selection's
// outline alone, and the view, the selected objects, the panels and the
// style are those of the picture last drawn on this surface, only the parts
// of the level view that they changed are drawn again (one rectangle around
// every dragged object's old and new frame, the old outline's sides),
// exactly as the whole view has them there. When nothing the level view is
// drawn from changed since it was last drawn on this surface (view, lists,
// style, selection and its frames, preview panel, view aids, level size,
// surface), a pending redraw draws none of it and adds none of it to *damage.
void editor_compose(const frame_state_struct *frame, damage_struct *damage = nullptr);

// One pass of the frame loop: the frame's clock and modifiers, all pending
// events (a SIGINT, SIGTERM or SIGHUP counts as a quit request), scrolling,
// the recovery copy when due, the window title, composition, the window
// updated (the whole surface flipped after a whole redraw, with
// --whole-frames or when the window may have lost its picture, else only the
// rectangles the frame changed), and a sleep until 40 ms after the pass began.
void editor_frame(void);
