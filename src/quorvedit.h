// The editor front end: the window and its palette, the frame loop, the
// keyboard and mouse commands, scrolling and the composition of the screen.
#pragma once

#include <SDL.h>

#include <vector>

#include "damage.h"
#include "graphics.h"
#include "history.h"
#include "level.h"
#include "mode.h"
#include "object_palette.h"
#include "panel_cache.h"
#include "selection.h"
#include "view_aids.h"

// The program's name and version, printed by the banner and by --version.
extern const char *const quorvedit_version;

// The 640 x 480 surface every drawing goes to (replaced by each change of
// display mode): the window's surface at scale 1, otherwise the off-screen
// picture that src/scale enlarges into the window; and its fixed size, from
// which all screen geometry is computed.
extern SDL_Surface *display_surface;
extern int surface_width;
extern int surface_height;

// A held key repeats its key-down event after this many milliseconds, then
// at every interval after that: each repeat of a command key is the command
// once more.
const int editor_key_repeat_delay = 500;
const int editor_key_repeat_interval = 30;

// What the level view on display_surface was last drawn from: a redraw
// asked for when none of it changed draws nothing and sends nothing, and a
// drag step or a move of the rectangle selection's outline that changed
// nothing else redraws only the parts of it that it changed.
struct level_view_drawn_struct {
    bool valid;
    // The surface and its pixels' place and shape.
    const SDL_Surface *surface;
    const void *pixels;
    int w;
    int h;
    int pitch;
    int level_x;
    int level_y;
    // Every selected object, and the primary one's box on the surface,
    // clipped (size 0 for none).
    selection_struct selected;
    SDL_Rect box;
    SDL_Rect preview_panel;
    // edit_changes() then, and each list's array, count and index
    // generation, and the fingerprint of the style's definitions.
    unsigned long changes;
    const void *object[2];
    int objects[2];
    unsigned long generation[2];
    unsigned long long definitions[2];
    // Each list's objects as they were drawn, cached style index included.
    std::vector<level_object_struct> drawn_objects[2];
    // The outlines placed over it: the selection frame, the other selected
    // objects' frames and the rectangle selection's outline.
    SDL_Rect selection_frame;
    std::vector<SDL_Rect> member_frames;
    SDL_Rect rectangle_frame;
    // The view aids that were on, and the level's size their edges show.
    view_aids_struct aids;
    int level_width;
    int level_height;
};

// Everything the editor keeps from one frame to the next.
struct editor_struct {
    int mode;
    // The selection (src/selection): every selected object, and the primary
    // one, selection.selected_type and selection.selected_id (-1 when nothing
    // is selected), that the panels show and the kind keys change.
    selection_struct selection;
    // Screen rectangle of the primary's dashed frame, computed at each redraw.
    SDL_Rect selection_frame;
    // The dashed frames of the other selected objects that reach the screen,
    // computed at each redraw.
    std::vector<SDL_Rect> member_frames;
    // A rectangle selection, from a left press with Shift where no object is
    // until the left button is released: the level point of the press, the
    // screen point of the pointer since (the press's until it moves), and
    // the dashed outline between them, computed at each redraw.
    bool rectangle_active;
    int rectangle_x;
    int rectangle_y;
    int rectangle_pointer_x;
    int rectangle_pointer_y;
    SDL_Rect rectangle_frame;
    // A left press on one of several selected objects keeps them all for a
    // drag; released before the drag moved them, it selects that one alone.
    bool single_on_release;
    // A middle-button drag moves the view ([mouse] middle = pan), from the
    // middle press until its release.
    bool panning;
    // The selection was made by a click in the level view, so it may be dragged.
    bool selection_draggable;
    // The level view is drawn again in this frame's composition.
    bool redraw;
    // The pending redraw was asked for by drag steps and moves of the
    // rectangle selection's outline alone; the steps made drag_changes
    // changes to the lists since the level view was drawn.
    bool partial_redraw;
    unsigned long drag_changes;
    level_view_drawn_struct drawn;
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

    // The display library's key-state array (non-zero while a key is down);
    // null reads as no key held.
    const Uint8 *key_state;
    bool quit;
    // 2 while a Shift key is held, else 1; and whether a Shift key and a
    // Ctrl key are held; sampled once per frame.
    int delta_multipier;
    bool shift_held;
    bool control_held;
    // The object palette while the mode is editor_mode_palette.
    object_palette_struct object_palette;
};

extern editor_struct editor;

// The selected object, or null when nothing (or nothing that exists) is selected.
level_object_struct *editor_selected_object(void);

// Gives every field of editor its initial value: nothing selected, the view
// at the level's origin, the pointer at (0, 0), a redraw pending, windowed.
// key_state null, delta_multipier 1,
// the level view's mode.
void editor_reset(void);

// Loads the style and the tribe that the level's header names, with the
// style's names, and sets their colours, unless they are the ones loaded;
// a change redraws the whole view.
void editor_load_style_and_tribe(void);

// Reads the level's style and tribe again from disk whatever is loaded (a
// tool wrote them while the editor ran): the objects are drawn anew, the
// palette and the names follow, and a line says so.
void editor_reload_style(void);

// After an edit of the header (or its undo): when the style or the tribe the
// header names is not the one loaded, editor_load_style_and_tribe; nothing
// before the first load.
void editor_follow_header(void);

// After another level was opened in place of the current one: nothing
// selected, the view at the level's origin, its style and tribe loaded,
// the lists' indices rebuilt, the whole window redrawn.
void editor_level_changed(void);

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

// True when rect->x <= x < rect->x + rect->w and the same vertically.
bool point_in_rectangle(int x, int y, const SDL_Rect *rect);

// Index of the last object of list type whose box contains the level point
// (x, y) and whose id (unsigned) is at least id_min; -1 when there is none.
int get_object_by_position(int x, int y, int type, int id_min);

// Hands one event to the current mode (mode_event); a quit request sets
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

// Selects the object in front under a left or right click in the level view,
// or toggles the preview panel's place; other buttons only clear the drag
// remainders. With Shift held (editor.shift_held) the click adds the object
// to the selection, or removes it when selected, and a left press where no
// object is starts a rectangle selection; without Shift a left press on one
// of several selected objects makes it the primary and keeps them all.
void editor_mouse_button_down(const SDL_MouseButtonEvent *ev);

// The left button's release: ends a rectangle selection, adding every object
// whose box lies wholly inside the rectangle; after a press that kept
// several selected objects and a drag that has not moved them, selects the
// pressed one alone.
void editor_mouse_button_up(const SDL_MouseButtonEvent *ev);

// Records where the pointer is and which buttons are held (what the level
// panel shows and the next press starts from), in every mode.
void editor_track_pointer(const SDL_MouseMotionEvent *ev);

// Records the pointer and drags the selected objects on the 8 x 2 grid while
// the left button is held on a selection made in the level view; during a
// rectangle selection the rectangle follows the pointer, and ends as on the
// release when the left button is no longer held.
void editor_mouse_motion(const SDL_MouseMotionEvent *ev);

// Scrolls the view, vertically then horizontally, by W, A, S, D and by the
// pointer on a screen edge, clamped to the level; a dragged object travels along.
void editor_scroll(void);

// The view origin on one axis clamped as scrolling clamps it: below 0 gives
// 0, otherwise size or more gives size - 1.
int editor_clamp_origin(int origin, int size);

// Moves the view so that the level point (x, y) lies at the screen's centre,
// clamped as scrolling clamps it, and redraws.
void editor_centre_view(int x, int y);

// Sets editor.delta_multipier, editor.shift_held and editor.control_held
// from the keyboard's modifier state.
void editor_sample_modifiers(void);

// When editor.redraw is set: fills display_surface with entry 0, draws the
// permanent objects, the temporary ones, the permanent ones of id 5000 and
// more again, computes the selection rectangle, the other selected objects'
// frames and the rectangle selection's outline, and clears redraw. Works on
// a display_surface of any size; does nothing without one.
void editor_draw_level_view(void);

// The definition that object o of list type was last resolved to (its
// style_id, which drawing and hit testing keep current), or null when it
// has none.
const style_object_struct *editor_object_definition(const level_object_struct *o, int type);

// Draws the dashed frames of the other selected objects and the rectangle
// selection's outline, then the selection frame (one step of the dashes per
// frame for all of them, moving together), then the panels; adds to *damage
// (unless null) the outlines and the panels that changed.
void editor_draw_overlays(const frame_state_struct *frame, damage_struct *damage = nullptr);

// One frame's picture: places the panels, then the current mode draws
// (mode_draw): in the level view the level view when redraw is set, then the
// overlays; in the palette the palette over the level view, then the
// panels; in the overview the level view and the map over it. Sets *damage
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

// Draws text in one line from (x, y) with the glyphs of font, 8 pixels per
// character; a character without a glyph leaves its cell untouched.
void blit_text(SDL_Surface *dest, int x, int y, const graphics_struct *font, const char *text);
