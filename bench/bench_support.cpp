// The benchmarks' common ground: the sample directory, the surface, the
// generated levels and the record and copy of the spans a composition paints.
#include "bench_support.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cmp.h"
#include "graphics.h"
#include "quorvedit.h"
#include "sample.h"
#include "sample_canvas.h"
#include "style.h"

// Generates levels, works out the exact block-row copies that drawing them takes, and replays
// those copies as plain memory writes. bench_setup has to run first, because the level and span
// functions read the global style and display_surface it fills. A level then passes from
// bench_level_make through bench_level_install into the global lists, which bench_spans_record
// walks to fill the vector that bench_paint_spans replays. Nothing is copied on the way: the
// global lists point into the made level and the spans into the style's blocks, so both must stay
// in place meanwhile.
static bool set_up = false;
static int style_number = -1;
static size_t style_bytes = 0;
static std::string directory;
static Uint8 *surface_pixels = nullptr;

// A non-zero result stops nftw, so the first entry that cannot be removed ends the walk and leaves
// the rest.
static int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

static void remove_directory(void) {
    if (!directory.empty()) {
        if (chdir("/") == 0) {
            // FTW_DEPTH visits a directory after its contents, since remove only takes an empty
            // one; FTW_PHYS removes symbolic links themselves instead of following them.
            nftw(directory.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
        }
    }
}

static void fail(const char *what) {
    fprintf(stderr, "benchmark set-up: %s\n", what);
    exit(1);
}

// A file that cannot be examined counts as 0 bytes, so it lowers a style's total without ending
// the set-up.
static size_t file_bytes(const std::string &name) {
    struct stat status;
    return stat(name.c_str(), &status) == 0 ? static_cast<size_t>(status.st_size) : 0;
}

static size_t style_file_bytes(int n) {
    char name[style_name_size];
    style_file_name(name, style_palette_file, 0, n);
    size_t total = file_bytes(name);
    for (int type = 0; type < 2; type++) {
        for (style_file file : {style_objects_file, style_frames_file, style_blocks_file}) {
            style_file_name(name, file, type, n);
            total += file_bytes(name);
        }
    }
    // The animations are two files on one stem, so the index and stream extensions are appended to
    // the same name.
    style_file_name(name, style_animations_file, 0, n);
    return total + file_bytes(std::string(name) + cmp_index_extension) +
           file_bytes(std::string(name) + cmp_stream_extension);
}

void bench_setup(void) {
    if (set_up) {
        return;
    }
    set_up = true;
    char name[] = "/tmp/quorvedit-bench-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        fail("cannot create a directory under /tmp");
    }
    directory = name;
    // Registered before the sample is written, so that the exit in fail also removes a
    // half-written directory.
    atexit(remove_directory);
    if (sample_write(name) != 0 || chdir(name) != 0) {
        fail("cannot write the sample data");
    }

    sample_content_struct content;
    sample_build(&content);
    for (const sample_style_struct &s : content.styles) {
        size_t bytes = style_file_bytes(s.number);
        // The strict comparison keeps the first of equally large styles. If no style has any
        // bytes, style_number stays -1 and the check below ends the program.
        if (bytes > style_bytes) {
            style_bytes = bytes;
            style_number = s.number;
        }
    }
    if (style_number < 0 || style_load(&style, style_number) != 0) {
        fail("cannot load the sample style");
    }
    if (graphics_load(&font, graphics_font_name) != 0) {
        fail("cannot load the sample font");
    }

    // aligned_alloc wants a size that is a multiple of the alignment: 640 * 480 = 307200 = 64 *
    // 4800. The pitch of 640 is also a multiple of 64, so every row starts on a boundary. SDL does
    // not take ownership of these pixels, so they must outlive the surface.
    surface_pixels = static_cast<Uint8 *>(aligned_alloc(64, 640 * 480));
    if (surface_pixels == nullptr) {
        fail("out of memory");
    }
    memset(surface_pixels, 0, 640 * 480);
    display_surface = SDL_CreateRGBSurfaceFrom(surface_pixels, 640, 480, 8, 640, 0, 0, 0, 0);
    if (display_surface == nullptr) {
        fail("cannot create the surface");
    }
    editor_reset();
}

int bench_style_number(void) {
    return style_number;
}

size_t bench_style_bytes(void) {
    return style_bytes;
}

const char *bench_layout_name(bench_layout layout) {
    switch (layout) {
    case bench_offscreen:
        return "offscreen";
    case bench_sparse:
        return "sparse";
    case bench_covered:
        return "covered";
    }
    return "?";
}

// Pixels that frame 0 and (for a definition of more frames) frame 1 of
// definition k of list type paint at (x, y) on display_surface.
static long long painted_pixels(int type, int k, int x, int y) {
    // With a single-frame definition the second call appends nothing. Pixels painted by both
    // frames count twice.
    std::vector<bench_span_struct> spans;
    bench_spans_of_frame(&spans, type, k, 0, x, y);
    bench_spans_of_frame(&spans, type, k, 1, x, y);
    return static_cast<long long>(bench_spans_bytes(spans));
}

// A position at which the definition's box lies wholly outside the screen,
// anywhere on a level of 32000 x 16000 pixels.
static void offscreen_position(random_struct *random, const style_object_struct *d, int *x,
                               int *y) {
    // The screen is 307200 of 512000000 positions, so a draw is seldom rejected.
    for (;;) {
        *x = random_below(random, 32000);
        *y = random_below(random, 16000);
        if (*x >= 640 || *y >= 480 || *x + 8 * d->width <= 0 || *y + 2 * d->height <= 0) {
            return;
        }
    }
}

void bench_level_make(bench_layout layout, int count, bench_level_struct *made) {
    made->objects[0].clear();
    made->objects[1].clear();
    made->view_x = 0;
    made->view_y = 0;
    if (layout == bench_sparse) {
        // Centres the view: 2240 to 2880 lies around 2560, the middle of the level's 5120 pixels;
        // vertically 1680 to 2160 lies around 1920.
        made->view_x = 640 * 4 - 320;
        made->view_y = 480 * 4 - 240;
    }
    // The same fixed seed on every run, so that every run draws the same level;
    // its top byte keeps the state away from 0, which xorshift never leaves.
    random_struct random = {0x9E3779B9u ^ static_cast<Uint32>(count) ^
                            (static_cast<Uint32>(layout) << 24)};
    const long long covered_target = 3LL * 640 * 480;
    long long covered = 0;
    for (int i = 0; i < count; i++) {
        int type = random_below(&random, 10) < 7 ? 1 : 0;
        // A style may lack definitions of one type; the other type then stands in, as there would
        // be nothing to pick from.
        if (style.objects[type] == 0) {
            type = 1 - type;
        }
        int k = random_below(&random, style.objects[type]);
        const style_object_struct *d = &style.object[type][k];
        int x = 0;
        int y = 0;
        if (layout == bench_sparse) {
            x = random_below(&random, 640 * 8);
            y = random_below(&random, 480 * 8);
        } else if (layout == bench_covered && covered < covered_target) {
            // Anywhere that reaches the screen, edges included.
            x = random_below(&random, 640 + 8 * d->width) - 8 * d->width;
            y = random_below(&random, 480 + 2 * d->height) - 2 * d->height;
            // Counts the pixels really painted, without empty cells and clipped parts, so the last
            // object placed may overshoot the target. After that the remaining objects go off the
            // screen.
            covered += painted_pixels(type, k, x, y);
        } else {
            offscreen_position(&random, d, &x, &y);
        }
        level_object_struct o;
        o.id = d->id;
        // Coordinates stay below 32000, which fits the 32767 limit of Sint16.
        o.x = static_cast<Sint16>(x);
        o.y = static_cast<Sint16>(y);
        // As after loading: the first composition resolves every index.
        o.style_id = -1;
        made->objects[type].push_back(o);
    }
}

void bench_level_install(bench_level_struct *made) {
    for (int t = 0; t < 2; t++) {
        level.objects[t] = static_cast<int>(made->objects[t].size());
        // Refilling made can move its vectors' storage, so it has to be installed again after
        // another bench_level_make.
        level.object[t] = made->objects[t].empty() ? nullptr : made->objects[t].data();
    }
    level.width = 32000;
    level.height = 16000;
    // The reset comes before the view, mouse and selection are set, so that it cannot undo them.
    editor_reset();
    editor.level_x = made->view_x;
    editor.level_y = made->view_y;
    editor.mouse_x = 320;
    editor.mouse_y = 200;
    if (level.objects[1] > 0) {
        selection_set_single(&editor.selection, 1, 0);
    }
    editor.redraw = true;
}

void bench_spans_of_frame(std::vector<bench_span_struct> *spans, int type, int k, int frame, int x,
                          int y) {
    const style_object_struct *d = &style.object[type][k];
    if (frame >= d->frames) {
        return;
    }
    const Uint16 *cells = d->frame[frame];
    const int w = display_surface->w;
    const int h = display_surface->h;
    for (int sy = 0; sy < d->height; sy++) {
        for (int sx = 0; sx < d->width; sx++) {
            Uint16 v = cells[sy * d->width + sx];
            // A cell number at or past the block count would index beyond the style's block table,
            // so it is skipped like an empty cell.
            if (v == style_empty_cell || v >= style.blocks[type]) {
                continue;
            }
            // A cell is 8 pixels wide and 2 rows high; the block's second row starts 8 bytes after
            // its first.
            for (int by = 0; by < 2; by++) {
                int row = y + 2 * sy + by;
                if (row < 0 || row >= h) {
                    continue;
                }
                int first = x + 8 * sx;
                int end = first + 8;
                // Pixels cut off at the left must be skipped in the source too. With first = -3,
                // end is 5, skipped is 3, and the span copies 5 bytes from the block row's fourth
                // byte to column 0.
                int skipped = first < 0 ? -first : 0;
                if (first < 0) {
                    first = 0;
                }
                if (end > w) {
                    end = w;
                }
                // Catches cells wholly beside the screen: first = -16 becomes 0 while end is -8.
                // It also keeps the unsigned length below from wrapping.
                if (first >= end) {
                    continue;
                }
                bench_span_struct span;
                span.source = style.block[type][v] + 8 * by + skipped;
                span.dest = static_cast<Uint32>(row * display_surface->pitch + first);
                span.length = static_cast<Uint32>(end - first);
                spans->push_back(span);
            }
        }
    }
}

static void record_pass(std::vector<bench_span_struct> *spans, int type, int id_min) {
    for (int j = 0; j < level.objects[type]; j++) {
        level_object_struct *o = &level.object[type][j];
        if (static_cast<int>(o->id) < id_min) {
            continue;
        }
        int k = object_style_id(o, &style, type);
        // A negative index means the object has no definition to draw, so it adds no spans.
        if (k < 0) {
            continue;
        }
        int x = o->x - editor.level_x;
        int y = o->y - editor.level_y;
        bench_spans_of_frame(spans, type, k, 0, x, y);
        if (style.object[type][k].frames > 1) {
            // Recorded after frame 0, so where both frames have cells, frame 1's bytes remain
            // after the replay.
            bench_spans_of_frame(spans, type, k, 1, x, y);
        }
    }
}

void bench_spans_record(std::vector<bench_span_struct> *spans) {
    spans->clear();
    record_pass(spans, 0, 0);
    record_pass(spans, 1, 0);
    // Objects of list 0 with ids from 5000 are recorded a second time, which puts them over list
    // 1. Their spans therefore occur twice and count twice in bench_spans_bytes.
    record_pass(spans, 0, 5000);
}

size_t bench_spans_bytes(const std::vector<bench_span_struct> &spans) {
    size_t total = 0;
    for (const bench_span_struct &span : spans) {
        total += span.length;
    }
    return total;
}

void bench_paint_spans(const std::vector<bench_span_struct> &spans) {
    Uint8 *pixels = static_cast<Uint8 *>(display_surface->pixels);
    memset(pixels, 0, static_cast<size_t>(display_surface->pitch) * display_surface->h);
    for (const bench_span_struct &span : spans) {
        // The constant length lets the compiler turn the usual copy into a single load and store;
        // only spans clipped at a side edge need the variable length.
        if (span.length == 8) {
            memcpy(pixels + span.dest, span.source, 8);
        } else {
            memcpy(pixels + span.dest, span.source, span.length);
        }
    }
}
