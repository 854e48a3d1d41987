// The window's scale: the 640 x 480 picture, composed as it always is, is
// enlarged by whole pixels into a larger window or a full screen, and the
// pointer's window coordinates are taken back to the picture's.
#pragma once

#include <SDL.h>

// The scales a window may have; scale_auto asks for the largest that fits
// the desktop.
const int scale_min = 1;
const int scale_max = 8;
const int scale_auto = 0;

// Room that a window needs around it on the desktop for its frame (borders,
// title bar) and for the desktop's own panels, in pixels.
const int scale_frame_room_width = 32;
const int scale_frame_room_height = 96;

// Reads a scale: "1" to "8" as that number, "auto" as scale_auto. Returns 0,
// or -1 (nothing printed, *scale untouched) for anything else.
int scale_parse(const char *text, int *scale);

// The largest scale from scale_min to scale_max at which a window of
// scale * w by scale * h, with the frame's room, fits a desktop of
// desktop_w x desktop_h; scale_min when the desktop's size is unknown (0) or
// not even that fits.
int scale_fit(int w, int h, int desktop_w, int desktop_h);

// The largest scale from scale_min to scale_max at which the window of
// scale * w by scale * h itself, without room for a frame, fits a desktop of
// desktop_w x desktop_h; scale_min when the desktop's size is unknown (0) or
// not even that fits. A scale the user asked for is lowered only to this:
// a window that fits the screen is theirs to place.
int scale_fit_window(int w, int h, int desktop_w, int desktop_h);

// Where the picture lies in the window: each picture pixel is factor x
// factor window pixels, the picture's top-left pixel at window (x, y), in a
// window of width x height.
struct scale_layout_struct {
    int factor;
    int x;
    int y;
    int width;
    int height;
};

// The layout of a picture_w x picture_h picture in a window of window_w x
// window_h: the largest whole factor (at least 1) at which the picture fits,
// centred (the left and top margins get the smaller half of an odd rest).
scale_layout_struct scale_layout_for(int picture_w, int picture_h, int window_w, int window_h);

// Whether the layout shows the picture as it is: factor 1 in a window of the
// picture's size.
bool scale_layout_identity(const scale_layout_struct *layout, int picture_w, int picture_h);

// The window rectangle that the enlargement of picture rectangle rect covers
// (rect is not clipped).
SDL_Rect scale_window_rect(const scale_layout_struct *layout, const SDL_Rect *rect);

// The picture point (*px, *py) of window point (x, y): the window
// coordinates less the picture's position, divided by the factor (rounded
// down), then clamped into the picture_w x picture_h picture, so that the
// window's edges (and a full screen's margins) count as the picture's edges.
// Returns whether (x, y) lies on the picture itself.
bool scale_to_picture(const scale_layout_struct *layout, int picture_w, int picture_h, int x, int y,
                      int *px, int *py);

// Takes a mouse event from window to picture coordinates, in place. A motion
// gets the picture point of its position, and for its relative movement the
// change of picture point since the position it came from, so that the
// movements of many small window steps add up exactly. A button event gets
// the picture point of its position; when it lies outside the picture (in a
// full screen's margin) the result is false and the event is to be dropped.
// Every other event, and every event under an identity layout, stays as it
// is with the result true.
bool scale_translate_event(const scale_layout_struct *layout, int picture_w, int picture_h,
                           SDL_Event *ev);

// Enlarges the rectangles rects[0] to rects[count - 1] of picture (each
// clipped to it) into window at layout: every picture pixel becomes a factor
// x factor square of window pixels. Both surfaces have 8 bits per pixel and
// are locked by the caller, and the window is large enough for the layout.
void scale_enlarge(const SDL_Surface *picture, SDL_Surface *window,
                   const scale_layout_struct *layout, const SDL_Rect *rects, int count);

// Fills the window outside the picture_w x picture_h picture at layout with
// colour (nothing when the picture covers the window).
void scale_fill_margins(SDL_Surface *window, const scale_layout_struct *layout, int picture_w,
                        int picture_h, Uint8 colour);

// The palette entry that shows black: the first one of colour (0, 0, 0), or
// when none is, the first of the darkest colours the palette holds; 0 for an
// empty or missing palette.
int scale_black_entry(const SDL_Palette *palette);

// The window and what is drawn for it.
struct scale_window_struct {
    // The scale asked for (scale_min to scale_max, or scale_auto), and the
    // window's scale that it gives once the desktop is known.
    int requested;
    int scale;
    // The desktop's size as the display library gives it before the first
    // mode is set; 0 when unknown. Read once.
    bool desktop_read;
    int desktop_width;
    int desktop_height;
    // The current mode: the display library's window surface (null when no
    // mode is set) and where the picture lies in it.
    SDL_Surface *window;
    scale_layout_struct layout;
    // The off-screen 640 x 480 picture that is enlarged into the window;
    // null while the window's surface is the picture itself.
    SDL_Surface *picture;
    // A new mode was set: the next present fills the margins and sends the
    // whole window.
    bool whole_pending;
};

// The one window of the program.
extern scale_window_struct scale_window;

// Forgets the window (releasing the off-screen picture, never the display
// library's surface; a display_surface that was the picture is gone with it)
// and asks for scale requested from the next mode set on.
// A requested scale outside scale_min to scale_max, other than scale_auto,
// counts as scale_min.
void scale_reset(int requested);

// Records the desktop's size (0 when unknown) unless it was read before;
// for scale_auto, fixes the window's scale at the largest that fits the
// desktop for a picture_w x picture_h picture (scale_min while it is unknown);
// a requested scale whose window itself is larger than a known desktop is
// lowered to the largest whose window is not (scale_fit_window), with a line
// saying so.
void scale_read_desktop(int desktop_w, int desktop_h, int picture_w, int picture_h);

// The size of the mode to set for a picture_w x picture_h picture: the
// window's scale times the picture in a window; the desktop's size in full
// screen, or the picture's when the desktop is unknown or smaller.
void scale_mode_size(bool fullscreen, int picture_w, int picture_h, int *mode_w, int *mode_h);

// Takes the surface of a newly set mode. Returns the surface to draw the
// picture_w x picture_h picture into: the window's surface itself when the
// layout is an identity (any off-screen picture is released), otherwise the
// off-screen picture (kept from an earlier mode, or created, with the
// window's 256 colours). Returns null, and keeps no window, when the surface
// is smaller than the picture; null also when the picture cannot be created.
SDL_Surface *scale_attach(SDL_Surface *window, int picture_w, int picture_h);

// The mode is gone (a mode set failed): no window until the next attach.
void scale_detach(void);

// Sets count colours from entry first on the window's surface and on the
// off-screen picture, so that both hold the same palette.
void scale_set_colors(const SDL_Color *colours, int first, int count);

// Shows the picture: with an off-screen picture, enlarges the rectangles
// rects[0..count - 1] of it into the window (the whole picture, with the
// margins, when rects is null or a new mode was set) and sends them to the
// screen; the whole window is flipped when everything was enlarged. Without
// one, flips the window (rects null) or updates the rectangles.
void scale_present(const SDL_Rect *rects, int count);

// Releases the off-screen picture (a display_surface that was the picture is
// gone with it) and forgets the window; the display library releases its
// surface itself.
void scale_release(void);
