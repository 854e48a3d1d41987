// The level pictures: off-screen surfaces, the window's palette, the two
// compositions through the editor's own drawing, and the command line.
#include "render.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "damage.h"
#include "graphics.h"
#include "level.h"
#include "memory.h"
#include "object_palette.h"
#include "panels.h"
#include "quorvedit.h"
#include "style.h"
#include "tool_folder.h"
#include "tribe.h"
#include "version.h"
#include "zoom.h"

// Origins of --screen beyond this lie far outside any 16-bit level position,
// and keep every screen position the drawing computes inside the int range.
static const long screen_origin_limit = 1000000;

// Paper below the contact sheet's last row.
static const int sheet_margin = 4;

// Printed together with sheet_usage_line, this one first; the seven spaces that open the other
// line up with "usage: " here.
static const char *const usage_line =
    "usage: quorvedit-render [-C DIR] LEVEL OUT.png [--screen X Y] [--zoom 2|4|8]\n";
static const char *const sheet_usage_line =
    "       quorvedit-render [-C DIR] --sheet STYLE OUT.png [--tribe N]\n";

static const char *const help_text =
    "Renders level LEVEL (a decimal number) of the game data in the current\n"
    "directory (LEVELS/, STYLES/ and GRAPHICS/), or the object definitions of\n"
    "style STYLE, to OUT.png, an indexed PNG with the editor's palette, without\n"
    "opening a window. -C DIR or --data DIR works in DIR instead, as if started\n"
    "there (OUT.png too is then relative to DIR, as with git -C).\n"
    "\n"
    "  quorvedit-render LEVEL OUT.png               the whole level, width x height\n"
    "                                               of its header, without panels\n"
    "  quorvedit-render LEVEL OUT.png --screen X Y  the editor's 640 x 480 first frame\n"
    "                                               with the view origin at (X, Y)\n"
    "  --zoom K                                     either of them as the editor's\n"
    "                                               view shows it at zoom 1/K (K of\n"
    "                                               2, 4, 8: each pixel the level's\n"
    "                                               at K times its place)\n"
    "  quorvedit-render --sheet STYLE OUT.png       every object definition of style\n"
    "                                               STYLE with its id, the permanent\n"
    "                                               ones, then the temporary ones, as\n"
    "                                               the editor's object palette shows\n"
    "                                               them; entries 0-31 of the palette\n"
    "                                               from tribe 0, or with --tribe N\n"
    "                                               from tribe N\n"
    "  quorvedit-render --help                      this text\n"
    "  quorvedit-render --version                   the version and the license\n"
    "\n"
    "One line names the picture written and its size.\n"
    "Exit status: 0 when the picture was written; 1 when a file it needs did not\n"
    "load, the level has no area or the picture would be too large, or OUT.png\n"
    "cannot be written (an old OUT.png then stays as it was); 2 for wrong\n"
    "arguments.\n";

// The surface record of a picture with its pixel format and palette, made
// here rather than by the display library, which this program never loads:
// what the library's SDL_CreateRGBSurfaceFrom makes of an 8-bit buffer
// without masks (a software surface, 256 black colours, the whole picture
// as its clip rectangle). The surface comes first, so that the record is
// found again from the surface's address.
struct render_surface_struct {
    SDL_Surface surface;
    SDL_PixelFormat format;
    SDL_Palette palette;
    // palette.colors points at this array and surface.format at the record's own format, so a
    // copied or moved record would still point into the old one. It has to stay where it was
    // allocated.
    SDL_Color colours[256];
};

// Wraps a pixel buffer the caller keeps owning: the record made here is freed in
// render_picture_free, the pixels separately. The parentheses after new zero the record, so masks,
// shifts and the clip rectangle's corner need no lines of their own, and all 256 colours start
// black.
static SDL_Surface *surface_over(Uint8 *pixels, int width, int height) {
    render_surface_struct *made = new render_surface_struct();
    made->palette.ncolors = 256;
    made->palette.colors = made->colours;
    made->format.palette = &made->palette;
    made->format.BitsPerPixel = 8;
    made->format.BytesPerPixel = 1;
    // The pixels are palette indexes and hold no colour bits themselves, so all eight bits of each
    // channel count as lost.
    made->format.Rloss = made->format.Gloss = made->format.Bloss = made->format.Aloss = 8;
    made->format.alpha = SDL_ALPHA_OPAQUE;
    SDL_Surface *surface = &made->surface;
    // SDL_PREALLOC marks the pixels as memory that SDL did not allocate and must not free with the
    // surface.
    surface->flags = SDL_SWSURFACE | SDL_PREALLOC;
    surface->format = &made->format;
    surface->w = width;
    surface->h = height;
    // One byte per pixel and no padding, so a row is as long as the picture is wide. The cast
    // loses nothing because render_picture_create refuses widths above 65535.
    surface->pitch = static_cast<Uint16>(width);
    surface->pixels = pixels;
    surface->clip_rect.w = static_cast<Uint16>(width);
    surface->clip_rect.h = static_cast<Uint16>(height);
    surface->refcount = 1;
    return surface;
}

// Makes a picture of palette indexes, or returns -1 and leaves it empty, with null pointers and a
// size of 0 x 0. A caller that gets -1 has nothing of the picture to release.
int render_picture_create(render_picture_struct *picture, int width, int height) {
    picture->width = 0;
    picture->height = 0;
    picture->pixels = nullptr;
    picture->surface = nullptr;
    // The product is taken as long long, since two valid ints can overflow an int: 65535 x 100000
    // is 6553500000. The width has its own limit because the pitch is a 16-bit field.
    if (width <= 0 || height <= 0 || width > 65535 ||
        static_cast<long long>(width) * height > render_max_pixels) {
        return -1;
    }
    size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    picture->pixels = static_cast<Uint8 *>(memory_alloc(size, 1));
    // Whatever the drawing does not cover stays index 0, so the same input gives the same picture.
    memset(picture->pixels, 0, size);
    picture->surface = surface_over(picture->pixels, width, height);
    picture->width = width;
    picture->height = height;
    return 0;
}

// The surface is the record's first member, so its address is the record's and the delete releases
// format, palette and colours along with it. The fields are cleared so that no pointer to released
// memory stays behind.
void render_picture_free(render_picture_struct *picture) {
    delete reinterpret_cast<render_surface_struct *>(picture->surface);
    memory_free(picture->pixels);
    picture->surface = nullptr;
    picture->pixels = nullptr;
    picture->width = 0;
    picture->height = 0;
}

// Entries the editor never sets keep the display library's default palette
// of a new 8-bit mode: the index read as 3 bits of red, 3 of green and 2 of
// blue, each field spread over 0-255 by repeating its bits. The PNG then shows
// them (the panels' white 255 above all) as the window does.
static SDL_Color default_colour(int index) {
    // Index 255 gives r 0xE0, g 0xE0 and b 3, which spread to 255 each, the white of the panels.
    // Index 240 (0xF0) gives r 0xE0, g 0x80 and b 0, which become 255, 146 and 0.
    int r = index & 0xE0;
    // Green sits in bits 4 to 2; the shift moves it to the top three bits, where red already is,
    // so both are spread by the same shifts below.
    int g = (index << 3) & 0xE0;
    int b = index & 0x03;
    // Blue has only two bits, doubled to four here and to eight below: 2 becomes 10 (0x0A), then
    // 170 (0xAA).
    b |= b << 2;
    SDL_Color colour;
    colour.r = static_cast<Uint8>(r | r >> 3 | r >> 6);
    colour.g = static_cast<Uint8>(g | g >> 3 | g >> 6);
    colour.b = static_cast<Uint8>(b | b << 4);
    colour.unused = 0;
    return colour;
}

// Joins three sources: 0-31 from the tribe, 32-239 from the style, whose own table starts at 0
// (index 239 is its entry 207), and the last 16 from default_colour. The tribe and the style must
// still be loaded when it is called.
void render_palette(SDL_Color colours[256]) {
    for (int i = 0; i < 256; i++) {
        if (i < 32) {
            colours[i] = tribe.palette[i];
        } else if (i < 240) {
            colours[i] = style.palette[i - 32];
        } else {
            colours[i] = default_colour(i);
        }
    }
}

// Draws the loaded level by pointing the editor's global display_surface at the picture for the
// time of the call. The previous surface and the normal zoom are put back at the end, so nothing
// is left pointing at a picture that is about to be freed.
void render_level_view(render_picture_struct *picture, int zoom_factor) {
    SDL_Surface *previous = display_surface;
    display_surface = picture->surface;
    editor_reset();
    // Set after editor_reset, so that the reset cannot undo it, and before the drawing, which goes
    // by it.
    zoom.factor = zoom_factor;
    editor_draw_level_view();
    zoom_reset();
    display_surface = previous;
}

// Borrows display_surface in the same way as render_level_view, but draws the frame with its
// panels, so the font must be loaded as well as the level, its tribe and its style.
void render_screen(render_picture_struct *picture, int x, int y, int zoom_factor) {
    SDL_Surface *previous = display_surface;
    display_surface = picture->surface;
    editor_reset();
    // The view's origin is set only after the reset, which starts the editor's state afresh; the
    // other way round it could be lost.
    editor.level_x = x;
    editor.level_y = y;
    zoom.factor = zoom_factor;
    // Nothing is selected, so no animation shows: any clock gives the same picture.
    frame_state_struct frame = {0};
    // editor_compose in the level view, where no mode draws over it: called
    // without it, the command reaches no mode's drawing, nor the display
    // library that some of them set colours through.
    damage_struct damage;
    // The damage record is a plain local, so it is cleared before the drawing gets to use it.
    damage_clear(&damage);
    panels_place();
    editor_level_view_draw(&frame, &damage);
    zoom_reset();
    display_surface = previous;
}

// Adds up the heights of both pages, permanent and temporary definitions, without drawing. It
// needs the loaded style for the counts, and it must reckon just as render_sheet does, or the
// pages would not fit the picture.
void render_sheet_size(int *width, int *height) {
    object_palette_layout_struct layout;
    object_palette_layout(0, 0, surface_width, 0, &layout);
    // Summed as long long and cut to INT_MAX at the end, so a huge count of definitions gives a
    // very large height for render_picture_create to judge, not a negative one.
    long long total = sheet_margin;
    for (int t = 0; t < 2; t++) {
        int rows = object_palette_rows_for(style.objects[t], layout.columns);
        total += object_palette_page_height(rows);
    }
    *width = surface_width;
    *height = total < INT_MAX ? static_cast<int>(total) : INT_MAX;
}

// Draws the two pages below each other on white paper, with y carrying the height used so far. The
// picture must have the size from render_sheet_size; the margin counted there is what stays blank
// below the second page.
void render_sheet(render_picture_struct *picture, int style_number) {
    // 255 is an entry that neither tribe nor style sets; render_palette makes it white.
    memset(picture->pixels, 255, static_cast<size_t>(picture->width) * picture->height);
    int y = 0;
    for (int t = 0; t < 2; t++) {
        object_palette_layout_struct layout;
        // Asked twice: the first layout only yields the number of columns, from which the rows
        // follow; the second places the page at y with those rows.
        object_palette_layout(0, 0, picture->width, 0, &layout);
        int rows = object_palette_rows_for(style.objects[t], layout.columns);
        object_palette_layout(0, y, picture->width, rows, &layout);
        object_palette_draw_page(picture->surface, &layout, style_number, t, 0, -1);
        y += object_palette_page_height(rows);
    }
}

// Whole decimal numbers only: "12abc" or "" is a mistake, not level 12 or 0.
static bool parse_number(const char *text, long minimum, long maximum, long *value) {
    // strtol turns an empty text into 0 and leaves end on the closing zero byte, so the tests
    // below would let it pass as the number 0.
    if (text[0] == '\0') {
        return false;
    }
    char *end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would make a
    // good number look bad.
    errno = 0;
    long v = strtol(text, &end, 10);
    // Any character left over, such as the a of "12a", leaves end short of the text's end. On a
    // refusal value is not written, so the caller's default stands.
    if (errno != 0 || *end != '\0' || v < minimum || v > maximum) {
        return false;
    }
    *value = v;
    return true;
}

// Returns 2 so that a caller can report and leave in one statement. The two parts are printed
// without a gap, so one of them has to bring its own space.
static int usage_error(const char *reason, const char *argument) {
    printf("quorvedit-render: %s%s\n", reason, argument);
    fputs(usage_line, stdout);
    fputs(sheet_usage_line, stdout);
    return 2;
}

// Empties the singletons, so that every run starts from the state the
// program starts with (a short header leaves earlier values in place).
static void release_all(void) {
    // The frees come first: assigning fresh structs before them would drop the only pointers to
    // what was loaded.
    style_free(&style);
    tribe_free(&tribe);
    level_free(&level);
    graphics_free(&font);
    style = style_struct();
    tribe = tribe_struct();
    level = level_struct();
}

// Writes the picture with the window's palette, then releases it and the
// loaded files. Returns 0, or 1 when the picture could not be written.
static int write_and_release(const char *out_path, render_picture_struct *picture) {
    // The colours are copied out while tribe and style are still loaded; after release_all they
    // would be those of empty structs.
    SDL_Color colours[256];
    render_palette(colours);
    int result = render_png_write(out_path, picture, colours) == 0 ? 0 : 1;
    if (result == 0) {
        // Printed before render_picture_free, which sets the width and height to 0.
        printf("%s written, %d x %d pixels\n", out_path, picture->width, picture->height);
    }
    render_picture_free(picture);
    release_all();
    return result;
}

// Draws a sheet without loading a level, so the tribe comes from the command line and not from a
// header. Each way out releases what was loaded, the last one through write_and_release.
static int render_sheet_files(int style_number, int tribe_number, const char *out_path) {
    release_all();
    // The loads run from left to right and stop at the first failure; release_all then clears
    // whatever had been loaded before it.
    if (tribe_load(&tribe, tribe_number) != 0 || style_load(&style, style_number) != 0 ||
        graphics_load(&font, graphics_font_name) != 0) {
        release_all();
        return 1;
    }
    int width = 0;
    int height = 0;
    // Can only be asked once the style is loaded, since the sheet's height follows from its counts
    // of definitions.
    render_sheet_size(&width, &height);
    render_picture_struct picture;
    if (render_picture_create(&picture, width, height) != 0) {
        printf("style %d: the sheet of %d and %d definitions is %d x %d pixels, more than %lld "
               "pixels\n",
               style_number, style.objects[0], style.objects[1], width, height, render_max_pixels);
        release_all();
        return 1;
    }
    render_sheet(&picture, style_number);
    return write_and_release(out_path, &picture);
}

// The level is loaded first because its header names the tribe and the style to load after it. The
// font is needed for the panels only, so a picture of the whole level can be made without the
// font's file.
static int render_files(int level_number, const char *out_path, bool screen, int screen_x,
                        int screen_y, int zoom_factor) {
    release_all();
    // A picture drawn from files that did not load would show the level
    // other than it is, so each failure ends the run after its loader's line.
    if (level_load(&level, level_number) != 0 || tribe_load(&tribe, level.tribe) != 0 ||
        style_load(&style, level.style) != 0 ||
        (screen && graphics_load(&font, graphics_font_name) != 0)) {
        release_all();
        return 1;
    }
    render_picture_struct picture;
    // A screen picture has the fixed window size at any zoom. The whole level shrinks with the
    // zoom and is rounded up so that its last pixels keep a place: a width of 1601 at zoom 4 makes
    // 401 pixels, not 400.
    if (screen) {
        render_picture_create(&picture, surface_width, surface_height);
        render_screen(&picture, screen_x, screen_y, zoom_factor);
    } else if (render_picture_create(
                   &picture, static_cast<int>(zoom_ceil_div(level.width, zoom_factor)),
                   static_cast<int>(zoom_ceil_div(level.height, zoom_factor))) != 0) {
        char level_n[level_name_size];
        level_file_name(level_n, level_number);
        // Goes by the level's own size, because a refused picture has been reset to 0 x 0 and
        // could not tell an empty level from one that is too large.
        if (level.width == 0 || level.height == 0) {
            printf("%s: the level is %d x %d pixels, there is nothing to draw\n", level_n,
                   level.width, level.height);
        } else {
            printf("%s: the level is %d x %d pixels, more than %lld pixels\n", level_n, level.width,
                   level.height, render_max_pixels);
        }
        release_all();
        return 1;
    } else {
        render_level_view(&picture, zoom_factor);
    }
    return write_and_release(out_path, &picture);
}

// Reads all arguments before any game file is loaded, so a wrong command line costs nothing and
// returns 2. Options may stand before, between or after the positional arguments; which of them go
// together is tested after the loop.
int render_main(int argc, char **argv) {
    std::string folder;
    // Comes before everything else, as OUT.png and the game's files are relative to the folder. It
    // may change argc, so the loop below sees what is left.
    const int entered = tool_folder_enter("quorvedit-render", &argc, argv, &folder);
    if (entered != 0) {
        // Of the results that end the run here, only 2, for wrong arguments, is followed by the
        // usage lines.
        if (entered == 2) {
            fputs(usage_line, stdout);
            fputs(sheet_usage_line, stdout);
        }
        return entered;
    }
    const char *positional[2] = {nullptr, nullptr};
    int positionals = 0;
    bool screen = false;
    long screen_x = 0;
    long screen_y = 0;
    bool sheet = false;
    long sheet_style = 0;
    bool tribe_given = false;
    long sheet_tribe = 0;
    // 0 means that --zoom was not given; parse_number accepts nothing below 1 for it, so 0 cannot
    // come from the user.
    long zoom_factor = 0;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        // Answers at once, so arguments after --help are not looked at, while a mistake before it
        // has already ended the run.
        if (strcmp(arg, "--help") == 0) {
            fputs(usage_line, stdout);
            fputs(sheet_usage_line, stdout);
            fputs(help_text, stdout);
            return 0;
        }
        if (strcmp(arg, "--sheet") == 0 || strcmp(arg, "--tribe") == 0) {
            // Each takes one decimal number: STYLE or N.
            const bool style_option = strcmp(arg, "--sheet") == 0;
            // Both options run through the same code; the pointer picks the flag that belongs to
            // the one at hand.
            bool *given = style_option ? &sheet : &tribe_given;
            if (*given) {
                return usage_error(arg, " given twice");
            }
            if (i + 1 >= argc || !parse_number(argv[i + 1], 0, INT_MAX,
                                               style_option ? &sheet_style : &sheet_tribe)) {
                return usage_error(arg, style_option ? " needs STYLE, a decimal number"
                                                     : " needs N, a decimal number");
            }
            *given = true;
            // Steps over the number, which would otherwise be taken as a positional argument in
            // the next round.
            i += 1;
            continue;
        }
        if (strcmp(arg, "--zoom") == 0) {
            if (zoom_factor != 0) {
                return usage_error("--zoom given twice", "");
            }
            // The range is tested first, so the cast to int cannot change the number;
            // zoom_valid_factor then turns down the numbers in between that are no zoom step.
            if (i + 1 >= argc || !parse_number(argv[i + 1], 1, zoom_max_factor, &zoom_factor) ||
                !zoom_valid_factor(static_cast<int>(zoom_factor))) {
                return usage_error("--zoom takes 2, 4 or 8", "");
            }
            i += 1;
            continue;
        }
        if (strcmp(arg, "--version") == 0) {
            version_print("quorvedit-render");
            return 0;
        }
        if (strcmp(arg, "--screen") == 0) {
            if (screen) {
                return usage_error("--screen given twice", "");
            }
            // Two values are needed, hence i + 2: with only X left, argv[i + 2] would be past the
            // last argument.
            if (i + 2 >= argc) {
                return usage_error("--screen needs X and Y", "");
            }
            // Negative origins are read here together with their option, so "-40" does not reach
            // the test for unknown options below.
            if (!parse_number(argv[i + 1], -screen_origin_limit, screen_origin_limit, &screen_x) ||
                !parse_number(argv[i + 2], -screen_origin_limit, screen_origin_limit, &screen_y)) {
                return usage_error("X and Y of --screen are whole numbers from -1000000 to "
                                   "1000000",
                                   "");
            }
            screen = true;
            i += 2;
            continue;
        }
        // A lone "-" is not an option and counts as a positional argument.
        if (arg[0] == '-' && arg[1] != '\0') {
            return usage_error("unknown option ", arg);
        }
        // Tested before the array is written, as it has room for two.
        if (positionals == 2) {
            return usage_error("too many arguments at ", arg);
        }
        positional[positionals++] = arg;
    }
    // Only known after the loop, since --tribe may stand before --sheet.
    if (tribe_given && !sheet) {
        return usage_error("--tribe goes with --sheet", "");
    }
    if (sheet) {
        if (screen) {
            return usage_error("--sheet and --screen do not go together", "");
        }
        if (zoom_factor != 0) {
            return usage_error("--sheet and --zoom do not go together", "");
        }
        // STYLE was already taken by --sheet itself, so OUT.png is the one positional argument
        // left, at index 0.
        if (positionals != 1) {
            return usage_error("--sheet STYLE takes OUT.png and nothing else", "");
        }
        // Without --tribe the number is still 0, so the sheet gets the colours of tribe 0.
        return render_sheet_files(static_cast<int>(sheet_style), static_cast<int>(sheet_tribe),
                                  positional[0]);
    }
    if (positionals < 2) {
        return usage_error("LEVEL and OUT.png are needed", "");
    }
    long level_number = 0;
    if (!parse_number(positional[0], level_number_min, level_number_max, &level_number)) {
        // The text is a temporary string that lives until the whole call is over, so the pointer
        // from c_str stays valid while usage_error prints it.
        return usage_error(
            ("LEVEL is a whole number from 0 to " + std::to_string(level_number_max) + ", not ")
                .c_str(),
            positional[0]);
    }
    // A missing --zoom becomes factor 1, the level's own size. The casts keep every value, as
    // parse_number has already held the level and the origin to their limits.
    return render_files(static_cast<int>(level_number), positional[1], screen,
                        static_cast<int>(screen_x), static_cast<int>(screen_y),
                        zoom_factor != 0 ? static_cast<int>(zoom_factor) : 1);
}
