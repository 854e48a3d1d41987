// What the benchmarks share: the sample data directory they load from, the
// 640x480 surface they draw on, the generated levels, and the record of the
// 8-byte block spans that a composition paints, which the baseline copies.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

#include "level.h"

// Writes the sample data into a fresh directory under /tmp, makes it the
// working directory, loads the font and the largest style (by the bytes of
// its files) into the globals, and gives display_surface a 640x480 8-bit
// surface of its own whose pixels start on a 64-byte boundary. Ends the
// program with a line on standard error when any of it fails. Idempotent.
void bench_setup(void);

// Number of the style bench_setup loaded, and the bytes of its files.
int bench_style_number(void);
size_t bench_style_bytes(void);

// The layouts of the generated levels, all with the view at the level's
// origin unless said otherwise.
enum bench_layout {
    // Every object lies wholly outside the screen.
    bench_offscreen,
    // Objects spread evenly over a level of 8 x 8 screens, the view in its
    // middle: about one object in 64 reaches the screen.
    bench_sparse,
    // Objects on the screen until their painted pixels add up to three
    // screens (or the objects run out), the rest wholly outside it.
    bench_covered,
};

const char *bench_layout_name(bench_layout layout);

// A generated level: its two object lists and the view origin.
struct bench_level_struct {
    std::vector<level_object_struct> objects[2];
    int view_x;
    int view_y;
};

// The same level for the same layout and count on every call: objects of
// every definition of the loaded style, seven in ten temporary.
void bench_level_make(bench_layout layout, int count, bench_level_struct *made);

// Points the global level's lists at made's (which must outlive their use)
// and prepares the editor state for a composition: the view at made's
// origin, the first temporary object selected, a redraw pending.
void bench_level_install(bench_level_struct *made);

// One span the composition paints: up to 8 bytes of one block row copied to
// the surface, in drawing order.
struct bench_span_struct {
    const Uint8 *source; // the first byte of the block row that is copied
    Uint32 dest;         // byte offset in the surface's pixels
    Uint32 length;       // 1 to 8
};

// Appends the spans of one frame of definition k of list type drawn at
// (x, y) on display_surface, in the order style_blit_object paints them.
void bench_spans_of_frame(std::vector<bench_span_struct> *spans, int type, int k, int frame, int x,
                          int y);

// Records, for the installed level and the view origin, every span that the
// three drawing passes paint on display_surface, by clipping each non-empty
// cell of each drawn frame against the surface.
void bench_spans_record(std::vector<bench_span_struct> *spans);

// Bytes the spans write.
size_t bench_spans_bytes(const std::vector<bench_span_struct> &spans);

// The baseline: fills display_surface with 0 and copies the spans from the
// style's blocks without any check.
void bench_paint_spans(const std::vector<bench_span_struct> &spans);
