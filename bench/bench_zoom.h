// The zoomed level view's benchmarks: frames at zoom 1, 1/2, 1/4 and 1/8 of
// a level of a million objects.
#pragma once

// Registers the benchmarks (after bench_setup).
void bench_zoom_register(void);
