// The level list's reading of a folder: level_list_open, which reads the
// page shown, and a walk from the first row to the last (the open and a
// step down per row, each reading the row it brings), on data folders of
// 10, 100 and 1,000 levels, each beside 3,000 other files in LEVELS/; on
// LEVELS/ folders of 30,000 names: 1,000 levels (every level number there
// is) beside 29,000 other files, and the sample's 3 levels beside 30,000
// names that are near a level's but no level's; and on 20 levels sharing
// object files of 1,000,000 objects each. Then the ratios of 1,000 levels
// over 100: about 1 for the open (a page, whatever the folder holds), about
// 10 for the walk (linear reading).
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

// A folder of the benchmark: its levels and the other names beside them.
struct folder_case {
    const char *name;
    int levels;
    int others;
    bool near_names;
    // When not 0, the levels from 3 on name one pair of object files of
    // this many objects each (a pack may have levels share them).
    int objects;
};

static const folder_case cases[] = {
    {"10", 10, 3000, false, 0},
    {"100", 100, 3000, false, 0},
    {"1000", 1000, 3000, false, 0},
    {"1000_among_30000_files", 1000, 29000, false, 0},
    {"3_among_30000_near_names", 3, 30000, true, 0},
    {"20_of_1000000_objects", 20, 0, false, 1000000},
};

static void fail(const char *what) {
    fprintf(stderr, "quorvedit_level_list_bench: %s\n", what);
    exit(1);
}

// A name of LEVELS/ that no level has, k-th of its kind: most of them near
// a level's (another case, width or ending, a backup, an object file of no
// level), or a plain note.
static std::string other_name(int k, bool near_names) {
    char name[64];
    if (!near_names) {
        snprintf(name, sizeof name, "NOTE%d.TXT", k);
        return name;
    }
    static const char *const patterns[] = {"level%03d.dat", "LEVEL0%03d.DAT", "LEVEL%03d.DAT.bak",
                                           "LEVEL%03d.DA",  "LEVEL%d.DAT",    "TEMP%05d.OBS",
                                           "PERM%05d.OBS",  "LEVEL-%d.DAT"};
    const int kinds = static_cast<int>(sizeof patterns / sizeof patterns[0]);
    // LEVEL%d.DAT is no level's below 100 (LEVEL7.DAT is not 7) and beyond 999.
    int number = k / kinds;
    if (k % kinds == 4 && number >= 100) {
        number += 900;
    }
    snprintf(name, sizeof name, patterns[k % kinds], number);
    return name;
}

// The object files the levels of a case of many objects share.
static const int shared_objects = 900;

// Writes a data folder of the sample with `levels` levels in all (copies of
// the sample's three in turn) and `others` other files in LEVELS/ under base.
static std::string make_folder(const std::string &base, const folder_case &c) {
    std::string folder = base + "/" + std::to_string(c.levels) + "-" + std::to_string(c.others) +
                         (c.near_names ? "-near" : "");
    int levels = c.levels;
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
    if (c.objects > 0) {
        // Copies of level 0's first object, all in one place.
        level_struct first = {};
        if (level_load_at(folder.c_str(), &first, 0, 0) != 0 || first.objects[0] == 0 ||
            first.objects[1] == 0) {
            fail("cannot read sample level 0");
        }
        for (int type = 0; type < 2; type++) {
            const level_object_struct &one = first.object[type][0];
            std::vector<Uint8> encoded;
            for (int k = 0; k < c.objects; k++) {
                binary_put_u16(&encoded, one.id);
                binary_put_s16(&encoded, one.x);
                binary_put_s16(&encoded, one.y);
            }
            char name[level_name_size];
            level_objects_file_name(name, type, shared_objects);
            if (binary_save_file((folder + "/" + name).c_str(), encoded) != 0) {
                fail("cannot write an object file");
            }
        }
        level_free(&first);
        for (int k = 0; k < 3; k++) {
            // The header's temp and perm fields.
            sample_level[k][6] = sample_level[k][8] = shared_objects & 0xFF;
            sample_level[k][7] = sample_level[k][9] = shared_objects >> 8;
        }
    }
    for (int n = 3; n < levels; n++) {
        char name[level_name_size];
        level_file_name(name, n);
        if (binary_save_file((folder + "/" + name).c_str(), sample_level[n % 3]) != 0) {
            fail("cannot write a level");
        }
    }
    // Written without a sync each: tens of thousands of syncs would take
    // longer than the benchmark.
    const unsigned char other[3] = {1, 2, 3};
    for (int k = 0; k < c.others; k++) {
        std::string name = folder + "/LEVELS/" + other_name(k, c.near_names);
        FILE *file = fopen(name.c_str(), "wbx");
        if (file == nullptr || fwrite(other, 1, sizeof other, file) != sizeof other ||
            fclose(file) != 0) {
            fail("cannot write a file");
        }
    }
    return folder;
}

// Opens the list on folder and, with walk, steps down to its last row.
static void bm_level_list(benchmark::State &state, std::string folder, bool walk) {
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
        if (walk) {
            SDL_Event down = {};
            down.type = SDL_KEYDOWN;
            down.key.keysym.sym = SDLK_DOWN;
            for (size_t k = 0; k < listed; k += level_list_columns) {
                level_list_event(&down);
            }
            if (!level_list.entries.empty() && !level_list.entries.back().read) {
                fail("the walk did not read the last level");
            }
        }
        level_list_close();
    }
    state.counters["levels"] = static_cast<double>(listed);
    // The machine is shared: the load it ran under goes with the figure.
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) {
        state.counters["load"] = load[0];
    }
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
    for (const folder_case &c : cases) {
        std::string folder = make_folder(base, c);
        for (bool walk : {false, true}) {
            std::string name = std::string(walk ? "level_list_walk/" : "level_list_open/") + c.name;
            benchmark::RegisterBenchmark(name.c_str(), bm_level_list, folder, walk)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char *what : {"open", "walk"}) {
        double hundred = reporter.times[std::string("level_list_") + what + "/100"];
        double thousand = reporter.times[std::string("level_list_") + what + "/1000"];
        if (hundred > 0 && thousand > 0) {
            printf("\n%s, 1000 levels over 100: %.2f (%s)\n", what, thousand / hundred,
                   what[0] == 'o' ? "a page whatever the folder holds: about 1"
                                  : "linear: about 10");
        }
    }
    benchmark::Shutdown();
    std::string remove = std::string("rm -rf '") + base + "'";
    return system(remove.c_str()) == 0 ? 0 : 1;
}
