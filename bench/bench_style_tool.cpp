// The export and import of the largest sample style in memory (the files
// already read, nothing written), beside style_load of the same files.
#include "bench_style_tool.h"

#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "style_pack.h"
#include "style_text.h"
#include "style_tool.h"

static void bm_style_export(benchmark::State &state) {
    style_files_struct files;
    if (style_tool_read(bench_style_number(), &files) != 0) {
        state.SkipWithError("the style's files cannot be read");
        return;
    }
    size_t pictures = 0;
    for (auto _ : state) {
        // A new folder and problem on every pass, so each export starts from nothing and its time
        // includes building and freeing the result.
        style_pack_folder folder;
        std::string problem;
        if (style_pack_export(files, &folder, &problem) != 0) {
            // SkipWithError does not leave the loop by itself, hence the break; the counters below
            // are still set, with files at 0 if no pass succeeded.
            state.SkipWithError(problem.c_str());
            break;
        }
        pictures = folder.size();
        benchmark::DoNotOptimize(folder);
    }
    state.counters["files"] = static_cast<double>(pictures);
    // The rate counts the bytes of the style's own files, not of the pictures made, so export and
    // import are measured on the same base.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bench_style_bytes()));
}

static void bm_style_import(benchmark::State &state) {
    style_files_struct files;
    style_pack_folder folder;
    std::string problem;
    if (style_tool_read(bench_style_number(), &files) != 0 ||
        style_pack_export(files, &folder, &problem) != 0) {
        state.SkipWithError("the style cannot be exported");
        return;
    }
    // A reference into folder, which therefore has to outlive the loop and keep this entry in
    // place.
    const std::vector<Uint8> &text = folder[style_pack_text_name];
    for (auto _ : state) {
        style_pack_struct pack;
        style_files_struct made;
        std::string report;
        // The text is parsed again on every pass, so the time covers parsing and import together;
        // the import runs only once pack has been filled.
        if (style_text_read(reinterpret_cast<const char *>(text.data()), text.size(), &pack,
                            &problem) != 0 ||
            style_pack_import(pack, folder, {false, -1}, &made, &report, &problem) != 0) {
            state.SkipWithError(problem.c_str());
            break;
        }
        benchmark::DoNotOptimize(made);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bench_style_bytes()));
}

void bench_style_tool_register(void) {
    benchmark::RegisterBenchmark("style_tool/export", bm_style_export)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("style_tool/import", bm_style_import)
        ->Unit(benchmark::kMillisecond);
}
