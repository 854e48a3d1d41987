// The folder browser's reading of a folder: a folder of 100,000 files (the
// listing stops at its bound of entries read), one of 10,001 subfolders (at
// its bound of folders kept), and the marking of a game folder whose LEVELS/
// holds 1,000 level files.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "folder_browser.h"

// A scratch folder made once for all the cases, removed at exit.
static const std::string &scratch(void) {
    static std::string made;
    if (made.empty()) {
        // A writable array, because mkdtemp replaces the six X's in place with the name it made.
        char name[] = "/tmp/quorvedit-bench-folders-XXXXXX";
        if (mkdtemp(name) == nullptr) {
            perror("mkdtemp");
            exit(1);
        }
        made = name;
        // Registered after made was constructed, so at exit this handler runs before made is
        // destroyed and can still read it. As made is no longer empty from here on, it is
        // registered only once.
        atexit([] {
            std::string command = "rm -rf '" + made + "'";
            if (system(command.c_str()) != 0) {
                fprintf(stderr, "%s is left behind\n", made.c_str());
            }
        });
    }
    return made;
}

static void touch(const std::string &path) {
    int descriptor = open(path.c_str(), O_CREAT | O_WRONLY, 0666);
    if (descriptor < 0) {
        perror(path.c_str());
        exit(1);
    }
    close(descriptor);
}

static std::string folder_of_files(int count) {
    std::string folder = scratch() + "/files" + std::to_string(count);
    // The library may call a benchmark function several times while it settles the number of
    // iterations. Only the call that creates the folder fills it; later ones find it there and
    // reuse it.
    if (mkdir(folder.c_str(), 0777) == 0) {
        for (int i = 0; i < count; i++) {
            touch(folder + "/f" + std::to_string(i));
        }
    }
    return folder;
}

static std::string folder_of_folders(int count) {
    std::string folder = scratch() + "/folders" + std::to_string(count);
    if (mkdir(folder.c_str(), 0777) == 0) {
        for (int i = 0; i < count; i++) {
            mkdir((folder + "/d" + std::to_string(i)).c_str(), 0777);
        }
    }
    return folder;
}

// The folder is filled while the caller works out the argument, before the timed loop starts. The
// counters describe the last pass, and a failed listing returns without setting them.
static void bm_list(benchmark::State &state, const std::string &folder) {
    std::vector<std::string> names;
    bool cut = false;
    std::string reason;
    for (auto _ : state) {
        if (folder_browser_list(folder, &names, &cut, &reason) != 0) {
            state.SkipWithError(reason.c_str());
            return;
        }
        benchmark::DoNotOptimize(names.data());
    }
    state.counters["folders"] = static_cast<double>(names.size());
    state.counters["cut"] = cut ? 1 : 0;
}

static void bm_list_files(benchmark::State &state) {
    bm_list(state, folder_of_files(100000));
}
BENCHMARK(bm_list_files)->Name("folders/list_100000_files")->Unit(benchmark::kMillisecond);

static void bm_list_folders(benchmark::State &state) {
    // One folder more than the browser keeps, so that the listing has to cut. The 10001 in the
    // benchmark's name is plain text and does not follow the constant.
    bm_list(state, folder_of_folders(folder_browser_kept_max + 1));
}
BENCHMARK(bm_list_folders)->Name("folders/list_10001_folders")->Unit(benchmark::kMillisecond);

static void bm_game_data(benchmark::State &state) {
    std::string folder = scratch() + "/game";
    // The parent has to exist before LEVELS, and the files are made only when both folders are
    // new. For n = 7 the name is /LEVELS/LEVEL007.DAT, whose leading slash joins it to folder.
    if (mkdir(folder.c_str(), 0777) == 0 && mkdir((folder + "/LEVELS").c_str(), 0777) == 0) {
        for (int n = 0; n < 1000; n++) {
            char name[32];
            snprintf(name, sizeof name, "/LEVELS/LEVEL%03d.DAT", n);
            touch(folder + name);
        }
    }
    for (auto _ : state) {
        folder_browser_data_struct data = folder_browser_data(folder);
        benchmark::DoNotOptimize(data.levels);
    }
}
BENCHMARK(bm_game_data)->Name("folders/game_data_1000_levels")->Unit(benchmark::kMicrosecond);
