// The window's benchmarks: scale_enlarge of the whole 640 x 480 picture into
// a window of every scale, a memcpy of as many bytes as that window holds,
// and overview_build of 1,000 and 100,000 objects spread over 32,000 x
// 16,000 pixels.
#include "bench_window.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "bench_support.h"
#include "overview.h"
#include "quorvedit.h"
#include "scale.h"

// Heap bytes held through operator new, and the most held since the last
// reset: what the overview's building takes on top of what was there.
static std::atomic<size_t> heap_held{0};
static std::atomic<size_t> heap_peak{0};

void *operator new(size_t size) {
    void *block = malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    size_t held = heap_held += malloc_usable_size(block);
    size_t peak = heap_peak.load();
    while (held > peak && !heap_peak.compare_exchange_weak(peak, held)) {
    }
    return block;
}

// The compiler takes the free of a block that operator new handed out for a
// mismatch; here operator new is malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void *block) noexcept {
    if (block != nullptr) {
        heap_held -= malloc_usable_size(block);
        free(block);
    }
}
#pragma GCC diagnostic pop

void operator delete(void *block, size_t) noexcept {
    operator delete(block);
}

// A window of scale factor: 64-byte aligned pixels, pitch = width, the
// picture at its top-left corner.
struct scaled_window_struct {
    int factor;
    size_t bytes;
    Uint8 *pixels;
    Uint8 *copy_source;
    SDL_Surface *surface;
    scale_layout_struct layout;
};

static scaled_window_struct *scaled_window(int factor) {
    static scaled_window_struct windows[scale_max + 1];
    scaled_window_struct *w = &windows[factor];
    if (w->surface != nullptr) {
        return w;
    }
    w->factor = factor;
    w->bytes = static_cast<size_t>(640 * factor) * (480 * factor);
    w->pixels = static_cast<Uint8 *>(aligned_alloc(64, w->bytes));
    w->copy_source = static_cast<Uint8 *>(aligned_alloc(64, w->bytes));
    if (w->pixels == nullptr || w->copy_source == nullptr) {
        fprintf(stderr, "out of memory\n");
        exit(1);
    }
    memset(w->pixels, 0, w->bytes);
    memset(w->copy_source, 7, w->bytes);
    w->surface = SDL_CreateRGBSurfaceFrom(w->pixels, 640 * factor, 480 * factor, 8, 640 * factor, 0,
                                          0, 0, 0);
    if (w->surface == nullptr) {
        fprintf(stderr, "cannot create a window surface of scale %d\n", factor);
        exit(1);
    }
    w->layout = scale_layout_for(640, 480, 640 * factor, 480 * factor);
    return w;
}

// A picture of every index in varied runs, and a check that the enlargement
// gives every window pixel its picture pixel, or the timing means nothing.
static void prepare_picture(const scaled_window_struct *w) {
    Uint8 *picture = static_cast<Uint8 *>(display_surface->pixels);
    Uint32 seed = 0x2545F491u;
    for (int i = 0; i < 640 * 480; i++) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        picture[i] = static_cast<Uint8>(seed);
    }
    SDL_Rect all = {0, 0, 640, 480};
    scale_enlarge(display_surface, w->surface, &w->layout, &all, 1);
    const int width = 640 * w->factor;
    for (int y = 0; y < 480 * w->factor; y++) {
        for (int x = 0; x < width; x++) {
            if (w->pixels[static_cast<size_t>(y) * width + x] !=
                picture[(y / w->factor) * 640 + x / w->factor]) {
                fprintf(stderr, "scale %d: window pixel %d,%d is wrong\n", w->factor, x, y);
                exit(1);
            }
        }
    }
}

static void bm_scale_enlarge(benchmark::State &state, int factor) {
    scaled_window_struct *w = scaled_window(factor);
    prepare_picture(w);
    SDL_Rect all = {0, 0, 640, 480};
    for (auto _ : state) {
        scale_enlarge(display_surface, w->surface, &w->layout, &all, 1);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(w->bytes));
}

static void bm_window_memcpy(benchmark::State &state, int factor) {
    scaled_window_struct *w = scaled_window(factor);
    for (auto _ : state) {
        memcpy(w->pixels, w->copy_source, w->bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(w->bytes));
}

// The large level the target is stated for, and one of the size of a real one.
static const int overview_counts[] = {1000, 100000};

static void bm_overview_build(benchmark::State &state, int count) {
    static bench_level_struct made[2];
    bench_level_struct *level_made = &made[count == overview_counts[0] ? 0 : 1];
    if (level_made->objects[0].empty() && level_made->objects[1].empty()) {
        bench_level_make(bench_offscreen, count, level_made);
    }
    bench_level_install(level_made);
    overview_struct map;
    overview_place(&map, level.width, level.height, 640, 440);
    // Released and built again at every pass, as each opening does.
    size_t peak = 0;
    for (auto _ : state) {
        map.pixels = std::vector<Uint8>();
        size_t before = heap_held.load();
        heap_peak.store(before);
        overview_build(&map);
        benchmark::DoNotOptimize(map.pixels.data());
        size_t taken = heap_peak.load() - before;
        peak = taken > peak ? taken : peak;
    }
    size_t drawn = 0;
    for (Uint8 v : map.pixels) {
        drawn += v != 0;
    }
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["map_w"] = map.area.w;
    state.counters["map_h"] = map.area.h;
    state.counters["drawn_px"] = static_cast<double>(drawn);
}

void bench_window_register(void) {
    for (int factor = 2; factor <= scale_max; factor++) {
        std::string n = std::to_string(factor);
        benchmark::RegisterBenchmark(("scale_enlarge/" + n).c_str(), bm_scale_enlarge, factor)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("window_memcpy/" + n).c_str(), bm_window_memcpy, factor)
            ->Unit(benchmark::kMicrosecond);
    }
    for (int count : overview_counts) {
        benchmark::RegisterBenchmark(("overview_build/" + std::to_string(count)).c_str(),
                                     bm_overview_build, count)
            ->Unit(benchmark::kMillisecond);
    }
}

static double time_of(const std::map<std::string, double> &times, const std::string &name) {
    auto found = times.find(name);
    return found != times.end() ? found->second : 0;
}

void bench_window_print(const std::map<std::string, double> &times) {
    bool header = false;
    for (int factor = 2; factor <= scale_max; factor++) {
        std::string n = std::to_string(factor);
        double enlarge = time_of(times, "scale_enlarge/" + n);
        double copy = time_of(times, "window_memcpy/" + n);
        if (enlarge == 0 || copy == 0) {
            continue;
        }
        if (!header) {
            printf("\n%-8s %14s %14s %14s %8s\n", "scale", "window (px)", "enlarge (us)",
                   "memcpy (us)", "ratio");
            header = true;
        }
        printf("%-8d %14d %14.1f %14.1f %8.2f\n", factor, 640 * factor * 480 * factor,
               enlarge / 1e3, copy / 1e3, enlarge / copy);
    }
    if (header) {
        printf("(target: the enlargement costs at most 2 x the memcpy)\n");
    }
    for (int count : overview_counts) {
        double build = time_of(times, "overview_build/" + std::to_string(count));
        if (build > 0) {
            printf("overview of %d objects over 32000 x 16000: %.3f ms (target under 40 ms)\n",
                   count, build / 1e6);
        }
    }
}
