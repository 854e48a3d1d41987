// The icon's picture, drawn shape by shape on a 64 x 64 grid with the
// editor's own dashed frame, then enlarged pixel by pixel.
#include "icon.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "blit.h"

namespace {

// Palette indices. The dashed frame draws with 255 and 0, as in the editor.
enum : Uint8 {
    // The colours count up from here to leaves_light, which is 13; white then jumps to 255.
    // Keeping black at 0 and white at 255 lets the shapes share both entries with the dashed
    // frame.
    black = 0,
    sky_high,
    sky_low,
    star,
    grass_light,
    grass_dark,
    dirt,
    dirt_dark,
    brick,
    brick_dark,
    mortar,
    trunk,
    leaves,
    leaves_light,
    white = 255,
};

// Rows come first, so a pixel is pixels[y][x]. The rows lie back to back, one byte a pixel, which
// is what lets icon_draw put an SDL surface with a pitch of icon_pixels over them.
struct grid_struct {
    Uint8 pixels[icon_pixels][icon_pixels];
};

// Both corners belong to the rectangle. Nothing is clipped, so callers must keep the coordinates
// within 0 to 63.
void fill(grid_struct *grid, int x0, int y0, int x1, int y1, Uint8 colour) {
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            grid->pixels[y][x] = colour;
        }
    }
}

void disc(grid_struct *grid, int cx, int cy, int r, Uint8 colour) {
    for (int y = cy - r; y <= cy + r; y++) {
        for (int x = cx - r; x <= cx + r; x++) {
            // The extra r / 2 rounds the outline. For r = 4 the limit is 18, so the offsets (4, 1)
            // with 17 and (3, 3) with 18 are in, and (4, 2) with 20 is out.
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r + r / 2) {
                grid->pixels[y][x] = colour;
            }
        }
    }
}

// Covers all 64 rows, so it has to be drawn before the other shapes; it also wipes whatever an
// earlier call left in the grid.
void sky_and_ground(grid_struct *grid) {
    fill(grid, 0, 0, 63, 20, sky_high);
    fill(grid, 0, 21, 63, 43, sky_low);
    // One row of the two blues in a checkerboard softens their edge.
    for (int x = 0; x < icon_pixels; x += 2) {
        grid->pixels[21][x] = sky_high;
    }
    // Pairs of x and y, hence the swapped indices below. They all lie above row 21, in the darker
    // half of the sky.
    const int stars[][2] = {{6, 5}, {19, 9}, {30, 3}, {44, 7}, {52, 2}, {58, 12}, {25, 15}};
    for (const auto &s : stars) {
        grid->pixels[s[1]][s[0]] = star;
    }
    fill(grid, 0, 44, 63, 44, grass_light);
    fill(grid, 0, 45, 63, 46, grass_dark);
    // Single blades of grass stand one row above the lawn, in columns 1, 6, 11 and so on to 61.
    for (int x = 1; x < icon_pixels; x += 5) {
        grid->pixels[43][x] = grass_light;
    }
    fill(grid, 0, 47, 63, 63, dirt);
    for (int y = 47; y < icon_pixels; y++) {
        for (int x = 0; x < icon_pixels; x++) {
            // A fixed formula gives speckles that look scattered but come out the same on each
            // run. Every row has one in each 11 columns, and the next row's are shifted by 6: row
            // 47 starts at column 7, row 48 at column 2.
            if ((x * 7 + y * 13) % 11 == 0) {
                grid->pixels[y][x] = dirt_dark;
            }
        }
    }
}

// The trunk goes first so that the crown, which reaches down to row 31, covers its top two rows.
// The trunk ends at row 43, just above the grass.
void tree(grid_struct *grid) {
    fill(grid, 9, 30, 12, 43, trunk);
    disc(grid, 11, 22, 9, leaves);
    disc(grid, 8, 19, 4, leaves_light);
}

// Four courses of bricks, 8 x 4 pixels with their mortar, every other
// course shifted by half a brick.
void brick_wall(grid_struct *grid, int x0, int y0) {
    for (int course = 0; course < 4; course++) {
        // A course is two rows of brick, one of shadow and one of mortar. With y0 = 28 the four
        // courses fill rows 28 to 43 and the wall stands on the grass at row 44.
        int top = y0 + 4 * course;
        fill(grid, x0, top, x0 + 23, top + 1, brick);
        fill(grid, x0, top + 2, x0 + 23, top + 2, brick_dark);
        fill(grid, x0, top + 3, x0 + 23, top + 3, mortar);
        // The upright joints: with x0 = 30, even courses have them in columns 37, 45 and 53, odd
        // ones in 33, 41 and 49.
        for (int x = x0 + (course % 2 == 0 ? 7 : 3); x < x0 + 24; x += 8) {
            fill(grid, x, top, x, top + 2, mortar);
        }
    }
}

// The pointer, its tip at (x, y): X the outline, W the fill.
void pointer(grid_struct *grid, int x, int y) {
    static const char *const rows[] = {
        "X.......", "XX......", "XWX.....", "XWWX....", "XWWWX...", "XWWWWX..",
        "XWWWWWX.", "XWWWXXXX", "XWXWX...", "XX.XWX..", "X...XWX.", ".....XX.",
    };
    int dy = 0;
    for (const char *row : rows) {
        for (int dx = 0; row[dx] != '\0'; dx++) {
            // A dot leaves the picture below untouched, so the pointer has no background box.
            if (row[dx] != '.') {
                grid->pixels[y + dy][x + dx] = row[dx] == 'X' ? black : white;
            }
        }
        dy++;
    }
}

// The white panels along the bottom edge with lines of "text".
void panels(grid_struct *grid) {
    fill(grid, 2, 54, 27, 63, white);
    fill(grid, 30, 54, 45, 63, white);
    static const char *const text[] = {"## ### ## #", "# ## ###", "#### #", "## ##"};
    const int lines[][2] = {{4, 56}, {4, 60}, {32, 56}, {32, 60}};
    for (int i = 0; i < 4; i++) {
        // Each character is a block of 2 x 2 pixels. The longest line has 11 characters, so from
        // column 4 it ends at column 25, inside the panel that ends at 27.
        for (int k = 0; text[i][k] != '\0'; k++) {
            if (text[i][k] == '#') {
                fill(grid, lines[i][0] + 2 * k, lines[i][1], lines[i][0] + 2 * k + 1,
                     lines[i][1] + 1, black);
            }
        }
    }
}

} // namespace

void icon_palette(SDL_Color colours[256]) {
    // Clears the whole table first, so that indices missing from the list below have a defined
    // colour too.
    for (int i = 0; i < 256; i++) {
        colours[i] = SDL_Color{0, 0, 0, 0};
    }
    const struct {
        Uint8 index;
        Uint8 r, g, b;
    } used[] = {
        {black, 0, 0, 0},          {sky_high, 14, 20, 56},      {sky_low, 30, 44, 96},
        {star, 250, 236, 160},     {grass_light, 104, 196, 72}, {grass_dark, 52, 140, 56},
        {dirt, 120, 76, 40},       {dirt_dark, 84, 52, 28},     {brick, 184, 64, 44},
        {brick_dark, 132, 40, 32}, {mortar, 220, 200, 168},     {trunk, 96, 60, 32},
        {leaves, 44, 132, 60},     {leaves_light, 88, 176, 80}, {white, 255, 255, 255},
    };
    for (const auto &c : used) {
        colours[c.index] = SDL_Color{c.r, c.g, c.b, 0};
    }
}

void icon_draw(render_picture_struct *picture, int scale) {
    // The grid is static and shared by all calls, so two calls must not overlap.
    static grid_struct grid;
    sky_and_ground(&grid);
    tree(&grid);
    brick_wall(&grid, 30, 28);
    panels(&grid);

    // The selection frame around the wall, by the editor's own outline, on
    // a surface over the grid.
    SDL_Surface *surface =
        SDL_CreateRGBSurfaceFrom(grid.pixels, icon_pixels, icon_pixels, 8, icon_pixels, 0, 0, 0, 0);
    if (surface == nullptr) {
        printf("%s:%d\n", __FILE__, __LINE__);
        exit(1);
    }
    // The wall covers columns 30 to 53 and rows 28 to 43; the frame runs one pixel outside it,
    // from (29, 27) to (54, 44).
    box_dashed(surface, 29, 27, 26, 18);
    // Frees only the surface; the pixels belong to the grid and are still needed below.
    SDL_FreeSurface(surface);
    // Drawn after the frame so that the pointer lies over the dashes and the bricks.
    pointer(&grid, 44, 33);

    for (int y = 0; y < picture->height; y++) {
        for (int x = 0; x < picture->width; x++) {
            // The division picks the source pixel: at scale 2, output columns 126 and 127 both
            // read grid column 63. A picture larger than 64 * scale would read past the grid.
            picture->pixels[static_cast<size_t>(y) * static_cast<size_t>(picture->width) + x] =
                grid.pixels[y / scale][x / scale];
        }
    }
}

int icon_main(int argc, char **argv) {
    char *end = nullptr;
    long size = argc == 3 ? strtol(argv[1], &end, 10) : 0;
    // The count of arguments is tested first because end is still null when strtol was not called.
    // An empty SIZE leaves end at its start, "64x" leaves it on the x, and 96 fails the remainder
    // test.
    if (argc != 3 || end == argv[1] || *end != '\0' || size < icon_pixels || size > 1024 ||
        size % icon_pixels != 0) {
        printf("usage: quorvedit-icon SIZE OUT.png   (SIZE 64, 128, ... up to 1024)\n");
        return 2;
    }
    render_picture_struct picture;
    if (render_picture_create(&picture, static_cast<int>(size), static_cast<int>(size)) != 0) {
        return 1;
    }
    icon_draw(&picture, static_cast<int>(size / icon_pixels));
    SDL_Color colours[256];
    icon_palette(colours);
    // The status is kept until the picture is freed, so the memory goes back whether or not the
    // write succeeded.
    int status = render_png_write(argv[2], &picture, colours) == 0 ? 0 : 1;
    render_picture_free(&picture);
    return status;
}
