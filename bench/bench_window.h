// The window's benchmarks: the enlargement of the picture into a scaled
// window against a memcpy of the window's pixels, and the building of the
// overview's map of a large generated level with the memory it takes.
#pragma once

#include <map>
#include <string>

// Registers the benchmarks (after bench_setup).
void bench_window_register(void);

// Prints the figures the targets are stated in, from the CPU time per call
// in nanoseconds of each benchmark, by name (0 or absent when not run).
void bench_window_print(const std::map<std::string, double> &times);
