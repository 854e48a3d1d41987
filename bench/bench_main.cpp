// The benchmarks of the editor's drawing: the composition of the level view
// against the unchecked copy of the spans it paints, the single drawing
// operations, a frame without redraw and the loading of a style. After the
// table it prints the ratios the performance notes quote, from the medians
// (or single runs) of this run's CPU times.
//
//   quorvedit_bench [benchmark options]
//   quorvedit_bench --once LAYOUT COUNT   one composition and one baseline
//                                         copy of that level, for callgrind
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "blit.h"
#include "cmp.h"
#include "edit.h"
#include "graphics.h"
#include "history.h"
#include "level.h"
#include "memory.h"
#include "quorvedit.h"
#include "recovery.h"
#include "style.h"

static const int counts[] = {100, 1000, 10000, 100000};
static const bench_layout layouts[] = {bench_offscreen, bench_sparse, bench_covered};
static const size_t surface_bytes = 640 * 480;

// A generated level with the spans its composition paints.
struct compose_case_struct {
    bench_level_struct made;
    std::vector<bench_span_struct> spans;
    size_t span_bytes;
};

static std::map<std::string, std::unique_ptr<compose_case_struct>> cases;

static std::string case_name(bench_layout layout, int count) {
    return std::string(bench_layout_name(layout)) + "/" + std::to_string(count);
}

// Builds the case once; checks that the recorded spans give, pixel for
// pixel, the picture the composition draws, or the baseline would not be
// the same work.
static compose_case_struct *compose_case(bench_layout layout, int count) {
    std::string name = case_name(layout, count);
    auto found = cases.find(name);
    if (found != cases.end()) {
        bench_level_install(&found->second->made);
        return found->second.get();
    }
    auto made = std::make_unique<compose_case_struct>();
    bench_level_make(layout, count, &made->made);
    bench_level_install(&made->made);
    bench_spans_record(&made->spans);
    made->span_bytes = bench_spans_bytes(made->spans);

    Uint8 *pixels = static_cast<Uint8 *>(display_surface->pixels);
    bench_paint_spans(made->spans);
    std::vector<Uint8> expected(pixels, pixels + surface_bytes);
    memset(pixels, 0xA5, surface_bytes);
    editor.redraw = true;
    editor_draw_level_view();
    if (memcmp(expected.data(), pixels, surface_bytes) != 0) {
        fprintf(stderr, "%s: the recorded spans do not give the composition's picture\n",
                name.c_str());
        exit(1);
    }
    bench_level_install(&made->made);
    compose_case_struct *result = made.get();
    cases[name] = std::move(made);
    return result;
}

static void set_case_counters(benchmark::State &state, const compose_case_struct *c) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(surface_bytes + c->span_bytes));
    state.counters["painted"] = static_cast<double>(c->span_bytes);
    state.counters["objects"] =
        static_cast<double>(c->made.objects[0].size() + c->made.objects[1].size());
}

// The full composition of a redrawn frame: fill, three passes, selection
// frame, panels and preview.
static void compose_frame(void) {
    editor.redraw = true;
    frame_state_struct frame = {0};
    editor_compose(&frame);
}

static void bm_compose(benchmark::State &state, bench_layout layout, int count) {
    const compose_case_struct *c = compose_case(layout, count);
    for (auto _ : state) {
        compose_frame();
        benchmark::ClobberMemory();
    }
    set_case_counters(state, c);
}

static void bm_baseline_paint(benchmark::State &state, bench_layout layout, int count) {
    const compose_case_struct *c = compose_case(layout, count);
    for (auto _ : state) {
        bench_paint_spans(c->spans);
        benchmark::ClobberMemory();
    }
    set_case_counters(state, c);
}

static void bm_baseline_memset(benchmark::State &state) {
    Uint8 *pixels = static_cast<Uint8 *>(display_surface->pixels);
    for (auto _ : state) {
        memset(pixels, 0, surface_bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * surface_bytes);
}

// The display library's general fill of the whole surface, for comparison
// with memset.
static void bm_fill_rect(benchmark::State &state) {
    for (auto _ : state) {
        SDL_FillRect(display_surface, nullptr, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * surface_bytes);
}

// A frame without redraw: selection frame, panels and preview over the
// picture already there.
static void bm_overlays(benchmark::State &state) {
    compose_case(bench_covered, 1000);
    compose_frame();
    frame_state_struct frame = {0};
    for (auto _ : state) {
        editor_compose(&frame);
        benchmark::ClobberMemory();
    }
    size_t panels = static_cast<size_t>(editor.level_panel.w) * editor.level_panel.h +
                    static_cast<size_t>(editor.object_panel.w) * editor.object_panel.h +
                    static_cast<size_t>(editor.preview_panel.w) * editor.preview_panel.h;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(panels));
}

// The definition with the most cells, and one of a single non-empty cell.
static void pick_definitions(int *big_type, int *big, int *small_type, int *small) {
    *big_type = 0;
    *big = -1;
    *small_type = 0;
    *small = -1;
    int most = -1;
    for (int t = 0; t < 2; t++) {
        for (int k = 0; k < style.objects[t]; k++) {
            const style_object_struct *d = &style.object[t][k];
            int cells = d->width * d->height;
            if (d->frames > 0 && cells > most) {
                most = cells;
                *big_type = t;
                *big = k;
            }
            if (d->frames > 0 && cells == 1 && d->frame[0][0] != style_empty_cell && *small < 0) {
                *small_type = t;
                *small = k;
            }
        }
    }
    if (*big < 0 || *small < 0) {
        fprintf(stderr, "the style lacks a definition to draw\n");
        exit(1);
    }
}

static void bm_style_blit_object(benchmark::State &state, int where) {
    int big_type, big, small_type, small;
    pick_definitions(&big_type, &big, &small_type, &small);
    int type = where == 6 ? small_type : big_type;
    int k = where == 6 ? small : big;
    const style_object_struct *d = &style.object[type][k];
    int w = 8 * d->width;
    int h = 2 * d->height;
    // Inside, cut by the left, right, top and bottom edge, wholly outside,
    // and the one-block definition inside.
    const int xs[] = {320 - w / 2, -w / 2, 640 - w / 2, 320 - w / 2, 320 - w / 2, -2000, 300};
    const int ys[] = {240 - h / 2, 240 - h / 2, 240 - h / 2, -h / 2, 480 - h / 2, 240, 200};
    std::vector<bench_span_struct> spans;
    bench_spans_of_frame(&spans, type, k, 0, xs[where], ys[where]);
    for (auto _ : state) {
        style_blit_object(display_surface, xs[where], ys[where], &style, type, k, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bench_spans_bytes(spans)));
    state.counters["cells"] = d->width * d->height;
}

static void bm_cmp_blit(benchmark::State &state) {
    const cmp_struct *set = &style.skill;
    int best_a = -1, best_f = -1, best_size = -1;
    for (int a = 0; a < set->animations; a++) {
        for (int f = 0; f < set->animation[a].frames; f++) {
            if (set->animation[a].frame_size[f] > best_size) {
                best_size = set->animation[a].frame_size[f];
                best_a = a;
                best_f = f;
            }
        }
    }
    if (best_a < 0) {
        state.SkipWithError("the style has no animation frame");
        return;
    }
    for (auto _ : state) {
        cmp_blit(display_surface, 200, 150, set, best_a, best_f);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * best_size);
}

static const char *const panel_lines[] = {"   where are  ", " the buttons !", "mx  1234  1554",
                                          "my   800   840"};

static void bm_blit_text(benchmark::State &state) {
    for (auto _ : state) {
        for (int i = 0; i < 4; i++) {
            blit_text(display_surface, 8, 441 + 10 * i, &font, panel_lines[i]);
        }
        benchmark::ClobberMemory();
    }
    int64_t glyphs = 0;
    for (const char *line : panel_lines) {
        glyphs += static_cast<int64_t>(strlen(line));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * glyphs * 64);
}

static void bm_graphics_blit(benchmark::State &state) {
    for (auto _ : state) {
        graphics_blit(display_surface, 100, 100, &font, 40, 8, 8);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 64);
}

static void bm_box_dashed(benchmark::State &state) {
    for (auto _ : state) {
        box_dashed(display_surface, 100, 100, 98, 50);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * (97 + 49));
}

static void bm_decode_blk(benchmark::State &state, int size, int records) {
    std::vector<Uint8> planar(static_cast<size_t>(size) * records);
    Uint32 seed = 12345;
    for (Uint8 &byte : planar) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<Uint8>(seed >> 16);
    }
    std::vector<Uint8> chunky(planar.size());
    for (auto _ : state) {
        for (int r = 0; r < records; r++) {
            decode_blk(chunky.data() + static_cast<size_t>(r) * size,
                       planar.data() + static_cast<size_t>(r) * size, size);
        }
        benchmark::DoNotOptimize(chunky.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(planar.size()));
}

static void bm_style_load(benchmark::State &state) {
    style_struct loaded;
    memset(&loaded, 0, sizeof loaded);
    for (auto _ : state) {
        if (style_load(&loaded, bench_style_number()) != 0) {
            state.SkipWithError("style_load failed");
            break;
        }
        style_free(&loaded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bench_style_bytes()));
}

// The level of a case in arrays of its own, as the level module allocates
// them, so that edits may resize the lists.
static void install_editable_copy(compose_case_struct *c) {
    for (int t = 0; t < 2; t++) {
        const std::vector<level_object_struct> &objects = c->made.objects[t];
        level.objects[t] = static_cast<int>(objects.size());
        level.object[t] = static_cast<level_object_struct *>(
            memory_alloc(objects.size(), sizeof(level_object_struct)));
        if (!objects.empty()) {
            memcpy(level.object[t], objects.data(), objects.size() * sizeof objects[0]);
        }
    }
}

// One undo and one redo of an edit on a level of count objects: a move of
// one object, or the deletion of one in the middle of its list, which moves
// the rest of the list each time.
static void bm_undo(benchmark::State &state, bool deletion, int count) {
    compose_case_struct *c = compose_case(bench_sparse, count);
    install_editable_copy(c);
    history_clear(&history);
    int type = level.objects[0] >= level.objects[1] ? 0 : 1;
    int middle = level.objects[type] / 2;
    history_selection_struct selection = {type, middle};
    edit_begin(&selection);
    if (deletion) {
        edit_delete(type, middle);
    } else {
        edit_move(type, middle, 8, 0);
    }
    edit_end(&selection);
    for (auto _ : state) {
        edit_undo(&selection);
        edit_redo(&selection);
        benchmark::ClobberMemory();
    }
    history_clear(&history);
    level_free(&level);
    bench_level_install(&c->made);
}

// The recovery copy of a level of count objects, written as a save writes
// it: three files synced and renamed into a folder.
static void bm_recovery_write(benchmark::State &state, int count) {
    compose_case_struct *c = compose_case(bench_sparse, count);
    char folder[] = "/tmp/quorvedit-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string copy = std::string(folder) + "/copy";
    for (auto _ : state) {
        if (recovery_write(&level, 0, copy) != 0) {
            state.SkipWithError("recovery_write failed");
            break;
        }
    }
    std::string command = std::string("rm -rf '") + folder + "'";
    if (system(command.c_str()) != 0) {
        state.SkipWithError("the temporary folder stays");
    }
    state.counters["objects"] =
        static_cast<double>(c->made.objects[0].size() + c->made.objects[1].size());
}

static void register_benchmarks(void) {
    benchmark::RegisterBenchmark("baseline_memset", bm_baseline_memset);
    benchmark::RegisterBenchmark("SDL_FillRect", bm_fill_rect);
    for (bench_layout layout : layouts) {
        for (int count : counts) {
            std::string name = case_name(layout, count);
            benchmark::RegisterBenchmark(("compose/" + name).c_str(), bm_compose, layout, count);
            benchmark::RegisterBenchmark(("baseline_paint/" + name).c_str(), bm_baseline_paint,
                                         layout, count);
        }
    }
    benchmark::RegisterBenchmark("overlays", bm_overlays);
    const char *const places[] = {"inside", "left",    "right",    "top",
                                  "bottom", "outside", "one_block"};
    for (int where = 0; where < 7; where++) {
        benchmark::RegisterBenchmark((std::string("style_blit_object/") + places[where]).c_str(),
                                     bm_style_blit_object, where);
    }
    benchmark::RegisterBenchmark("cmp_blit", bm_cmp_blit);
    benchmark::RegisterBenchmark("blit_text/panel_lines", bm_blit_text);
    benchmark::RegisterBenchmark("graphics_blit/glyph", bm_graphics_blit);
    benchmark::RegisterBenchmark("box_dashed", bm_box_dashed);
    benchmark::RegisterBenchmark("decode_blk/blocks", bm_decode_blk, 16, 4096);
    benchmark::RegisterBenchmark("decode_blk/image", bm_decode_blk, 64000, 1);
    benchmark::RegisterBenchmark("style_load", bm_style_load)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("undo_redo/move/100000", bm_undo, false, 100000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("undo_redo/delete/100000", bm_undo, true, 100000)
        ->Unit(benchmark::kMicrosecond);
    for (int count : {100, 100000}) {
        benchmark::RegisterBenchmark(("recovery_write/" + std::to_string(count)).c_str(),
                                     bm_recovery_write, count)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

// Keeps the median CPU time of every benchmark (or its single run) in
// nanoseconds, for the ratios after the table.
class ratio_reporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> medians;
    std::map<std::string, double> singles;

    void ReportRuns(const std::vector<Run> &reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run &run : reports) {
            double ns =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.str()] = ns;
            } else if (run.run_type == Run::RT_Iteration) {
                singles[run.run_name.str()] = ns;
            }
        }
    }

    // Median when there were repetitions, else the single run; 0 when absent.
    double time(const std::string &name) const {
        auto m = medians.find(name);
        if (m != medians.end()) {
            return m->second;
        }
        auto s = singles.find(name);
        return s != singles.end() ? s->second : 0;
    }
};

static void print_ratios(const ratio_reporter &r) {
    printf("\nFigures from this run (%s CPU time per call):\n",
           r.medians.empty() ? "single-run" : "median");
    printf("\n%-26s %12s %12s %12s %8s\n", "composition", "time (us)", "baseline(us)",
           "painted(px)", "ratio");
    for (bench_layout layout : layouts) {
        for (int count : counts) {
            std::string name = case_name(layout, count);
            double compose = r.time("compose/" + name);
            double baseline = r.time("baseline_paint/" + name);
            if (compose == 0 || baseline == 0) {
                continue;
            }
            const compose_case_struct *c = compose_case(layout, count);
            printf("%-26s %12.1f %12.1f %12zu %8.2f\n", name.c_str(), compose / 1e3, baseline / 1e3,
                   surface_bytes + c->span_bytes, compose / baseline);
        }
    }
    double offscreen = r.time("compose/offscreen/100000");
    double offscreen_base = r.time("baseline_paint/offscreen/100000");
    double block = r.time("style_blit_object/one_block");
    double outside = r.time("style_blit_object/outside");
    if (offscreen > 0) {
        printf("\n100000 objects off the screen: %.3f ms a frame, %.2f %% of 40 ms "
               "(target under 1 %%)\n",
               offscreen / 1e6, 100 * offscreen / 40e6);
        printf("  per off-screen object, over the fill: %.2f ns\n",
               (offscreen - offscreen_base) / 100000);
    }
    if (block > 0 && outside > 0) {
        printf("style_blit_object: wholly outside %.2f ns, one visible block %.2f ns "
               "(ratio %.2f, target at most 1)\n",
               outside, block, outside / block);
    }
    double overlays = r.time("overlays");
    if (overlays > 0) {
        printf("frame without redraw: %.2f us, %.3f %% of 40 ms (target under 1 %%)\n",
               overlays / 1e3, 100 * overlays / 40e6);
    }
    printf("\ngrowth: time per object (ns) and per painted kilopixel (us)\n");
    for (bench_layout layout : layouts) {
        for (int count : counts) {
            std::string name = case_name(layout, count);
            double compose = r.time("compose/" + name);
            double memset_time = r.time("baseline_memset");
            if (compose == 0) {
                continue;
            }
            const compose_case_struct *c = compose_case(layout, count);
            printf("%-26s %10.2f ns/object %10.3f us/kpx (fill excluded)\n", name.c_str(),
                   compose / count,
                   c->span_bytes > 0 ? (compose - memset_time) / 1e3 / (c->span_bytes / 1e3) : 0.0);
        }
    }
}

// One composition and one baseline copy, each in a function of its own, so
// that callgrind's inclusive counts give their instructions.
__attribute__((noinline)) void once_composition(void) {
    compose_frame();
}

__attribute__((noinline)) void once_baseline(const std::vector<bench_span_struct> &spans) {
    bench_paint_spans(spans);
}

static int run_once(const char *layout_name, const char *count_text) {
    int count = atoi(count_text);
    for (bench_layout layout : layouts) {
        if (strcmp(bench_layout_name(layout), layout_name) == 0) {
            compose_case_struct *c = compose_case(layout, count);
            // Resolved style indices, as in every frame after the first.
            compose_frame();
            once_composition();
            once_baseline(c->spans);
            printf("%s/%d: %zu bytes painted besides the fill\n", layout_name, count,
                   c->span_bytes);
            return 0;
        }
    }
    fprintf(stderr, "unknown layout %s\n", layout_name);
    return 1;
}

int main(int argc, char **argv) {
    bench_setup();
    if (argc == 4 && strcmp(argv[1], "--once") == 0) {
        return run_once(argv[2], argv[3]);
    }
    register_benchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratios(reporter);
    benchmark::Shutdown();
    return 0;
}
