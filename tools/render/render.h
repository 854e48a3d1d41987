// quorvedit-render: pictures of a level, composed by the editor's own drawing
// code on an off-screen 8-bit surface and written as indexed PNG files.
#pragma once

#include <SDL.h>

#include <vector>

// An 8-bit surface over a buffer of its own, pitch equal to its width, so
// that every width a level header can hold fits the display library's
// 16-bit pitch and the rows go to the PNG file as they are.
struct render_picture_struct {
    int width;
    int height;
    Uint8 *pixels;
    SDL_Surface *surface;
};

// The largest picture, in pixels, the level view is rendered into: a header
// may ask for 65535 x 65535 (4 GB), far beyond any real level.
const long long render_max_pixels = 1LL << 28;

// Creates a width x height picture, every pixel 0. Returns 0, or -1 (nothing
// printed, nothing allocated) when a side is not positive or the picture
// holds more than render_max_pixels pixels.
int render_picture_create(render_picture_struct *picture, int width, int height);

// Releases the surface and its pixels and empties the record. Safe to repeat.
void render_picture_free(render_picture_struct *picture);

// The window's 256 colours for the loaded tribe and style: entries 0-31 the
// tribe's, 32-239 the style's, 240-255 those the display library gives a new
// 8-bit mode, which the editor never replaces.
void render_palette(SDL_Color colours[256]);

// Draws the whole level view of the loaded level, style and font into
// picture (of any size), as the editor composes it with the view origin at
// (0, 0), nothing selected and the view at zoom 1/zoom_factor (1, 2, 4 or
// 8): background, the three object passes, no panels.
void render_level_view(render_picture_struct *picture, int zoom_factor = 1);

// Draws into a 640 x 480 picture the editor's first frame with the view
// origin at (x, y) and the view at zoom 1/zoom_factor: the level view, then
// the panels, nothing selected and the pointer at the screen's (0, 0).
void render_screen(render_picture_struct *picture, int x, int y, int zoom_factor = 1);

// The size of the contact sheet of the loaded style: as wide as the screen,
// as tall as its two pages (the permanent definitions, then the temporary
// ones) and a margin of 4 pixels below them.
void render_sheet_size(int *width, int *height);

// Draws into a picture of render_sheet_size the contact sheet of the loaded
// style, numbered style_number in the titles: on the panels' white, the
// object palette's pages of both types one above the other, every row shown,
// nothing marked.
void render_sheet(render_picture_struct *picture, int style_number);

// Encodes the picture as an 8-bit indexed PNG with the 256 colours into *out
// (replacing what it held): every row unfiltered, one zlib stream at the
// default level, deflated in stripes (256 KiB of rows or more, two for each
// thread) on up to 8 threads
// (each stripe primed with the 32 KiB of rows before it, so that it loses
// none of the matches a single deflate finds), in IDAT chunks of up to a
// megabyte. A picture of one stripe gets libpng's own stream; one that
// deflates to less than 1/64 of its rows gets the shorter of the striped
// stream and a single one. Returns 0, or -1 when the encoder fails.
int render_png_encode(const render_picture_struct *picture, const SDL_Color colours[256],
                      std::vector<Uint8> *out);

// Writes the picture to path through a synced temporary beside it and a
// rename, so path holds either its old bytes or the whole picture. Returns 0,
// or -1 after a line naming path.
int render_png_write(const char *path, const render_picture_struct *picture,
                     const SDL_Color colours[256]);

// The whole program, from the data directory: quorvedit-render LEVEL OUT.png
// [--screen X Y] [--zoom K] (K of 2, 4, 8: the level, or the screen, as the
// editor's view shows it at zoom 1/K; the whole level then ceil(width / K)
// x ceil(height / K)), or quorvedit-render --sheet STYLE OUT.png [--tribe N] (the
// tribe gives palette entries 0-31, tribe 0 when not named). Returns 0; 2
// after the usage lines for wrong arguments; 1 when a file the picture needs
// did not load (after the loaders' lines), the level has no area or the
// picture would be too large, or the picture cannot be written.
int render_main(int argc, char **argv);
