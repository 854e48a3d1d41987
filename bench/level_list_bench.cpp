// The level list's reading of a folder: level_list_open on data folders of
// 10, 100 and 1,000 levels, each beside 3,000 other files in LEVELS/, then
// the ratio of 1,000 levels over 100 (linear reading: about 10).
//
//   quorvedit_level_list_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "binary.h"
#include "level.h"
#include "level_list.h"
#include "open_level.h"
#include "options.h"
#include "sample.h"
#include "session.h"

static const int level_counts[] = {10, 100, 1000};

static void fail(const char *what) {
    fprintf(stderr, "quorvedit_level_list_bench: %s\n", what);
    exit(1);
}

// Writes a data folder of the sample with `levels` levels in all (copies of
// the sample's three in turn) and 3,000 other files in LEVELS/ under base.
static std::string make_folder(const std::string &base, int levels) {
    std::string folder = base + "/" + std::to_string(levels);
    if (sample_write(folder.c_str()) != 0) {
        fail("cannot write the sample data");
    }
    std::vector<Uint8> sample_level[3];
    for (int k = 0; k < 3; k++) {
        char name[level_name_size];
        level_file_name(name, k);
        if (binary_load_file((folder + "/" + name).c_str(), &sample_level[k], 1 << 20) != 0) {
            fail("cannot read a sample level");
        }
    }
    for (int n = 3; n < levels; n++) {
        char name[level_name_size];
        level_file_name(name, n);
        if (binary_save_file((folder + "/" + name).c_str(), sample_level[n % 3]) != 0) {
            fail("cannot write a level");
        }
    }
    const std::vector<Uint8> other = {1, 2, 3};
    for (int k = 0; k < 3000; k++) {
        std::string name = folder + "/LEVELS/NOTE" + std::to_string(k) + ".TXT";
        if (binary_save_file(name.c_str(), other) != 0) {
            fail("cannot write a file");
        }
    }
    return folder;
}

static void bm_level_list_open(benchmark::State &state, std::string folder) {
    if (chdir(folder.c_str()) != 0) {
        fail("cannot enter the data folder");
    }
    options_struct options = {};
    options.level_number = 0;
    session_open_level(&options);
    editor_load_style_and_tribe();
    size_t listed = 0;
    for (auto _ : state) {
        level_list_open();
        listed = level_list.entries.size();
        level_list_close();
    }
    state.counters["levels"] = static_cast<double>(listed);
}

// The console's table, and each benchmark's median (or single run) of real
// time kept for the ratio.
class ratio_reporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && times.count(run.run_name.function_name) == 0) {
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
};

int main(int argc, char **argv) {
    char base[] = "/tmp/quorvedit-level-list-bench-XXXXXX";
    if (mkdtemp(base) == nullptr) {
        fail("cannot create a directory under /tmp");
    }
    for (int levels : level_counts) {
        std::string name = "level_list_open/" + std::to_string(levels);
        benchmark::RegisterBenchmark(name.c_str(), bm_level_list_open, make_folder(base, levels))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double hundred = reporter.times["level_list_open/100"];
    double thousand = reporter.times["level_list_open/1000"];
    if (hundred > 0 && thousand > 0) {
        printf("\n1000 levels over 100: %.2f (target under 10)\n", thousand / hundred);
    }
    benchmark::Shutdown();
    std::string remove = std::string("rm -rf '") + base + "'";
    return system(remove.c_str()) == 0 ? 0 : 1;
}
