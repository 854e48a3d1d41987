// The style tool's benchmarks: the export of the largest sample style to its
// pictures and text, and the import back, in memory, against its load.
#pragma once

// Registers the benchmarks (after bench_setup).
void bench_style_tool_register(void);
