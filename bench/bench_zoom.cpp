// Frames of the zoomed level view on a level of a million objects: all of
// them inside what the view shows at 1/8 (the worst case of the zoomed
// drawing: every object is visited), or spread over a level of the largest
// size a header holds (the index keeps the visit to what is in view); the
// whole redrawn frame, and a frame at rest.
#include "bench_zoom.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "level.h"
#include "quorvedit.h"
#include "selection.h"
#include "spatial.h"
#include "style.h"
#include "view_cache.h"
#include "zoom.h"

namespace {

const int million = 1000000;

Uint32 random_state = 0x9E3779B9u;

int random_below(int bound) {
    random_state ^= random_state << 13;
    random_state ^= random_state >> 17;
    random_state ^= random_state << 5;
    return static_cast<int>(random_state % static_cast<Uint32>(bound));
}

struct zoom_level_struct {
    std::vector<level_object_struct> objects[2];
    int width;
    int height;
};

// A million objects of the loaded style's definitions, seven in ten
// temporary, their corners anywhere in width x height.
void make_level(int width, int height, zoom_level_struct *made) {
    made->width = width;
    made->height = height;
    for (int i = 0; i < million; i++) {
        int t = random_below(10) < 7 ? 1 : 0;
        if (style.objects[t] == 0) {
            t = 1 - t;
        }
        const style_object_struct *d = &style.object[t][random_below(style.objects[t])];
        level_object_struct o = {d->id, static_cast<Sint16>(random_below(width)),
                                 static_cast<Sint16>(random_below(height)), -1};
        made->objects[t].push_back(o);
    }
}

zoom_level_struct *level_of(bool dense) {
    static zoom_level_struct levels[2];
    zoom_level_struct *made = &levels[dense ? 1 : 0];
    if (made->objects[0].empty() && made->objects[1].empty()) {
        // Dense: the 5120 x 3840 level pixels the view shows at 1/8.
        if (dense) {
            make_level(640 * zoom_max_factor, 480 * zoom_max_factor, made);
        } else {
            make_level(32767, 32767, made);
        }
    }
    return made;
}

void install(zoom_level_struct *made, int factor) {
    for (int t = 0; t < 2; t++) {
        level.objects[t] = static_cast<int>(made->objects[t].size());
        level.object[t] = made->objects[t].data();
        spatial_forget(&spatial[t]);
    }
    level.width = static_cast<Uint16>(made->width);
    level.height = static_cast<Uint16>(made->height);
    editor_reset();
    zoom.factor = factor;
    // The view in the middle of the spread level; at its origin on the dense one.
    editor.level_x = made->width > 640 * zoom_max_factor ? made->width / 2 : 0;
    editor.level_y = made->height > 480 * zoom_max_factor ? made->height / 2 : 0;
    editor.mouse_x = 320;
    editor.mouse_y = 200;
    selection_set_single(&editor.selection, 1, 0);
    // The first frame builds the indices and resolves every style index.
    frame_state_struct frame = {0};
    editor_compose(&frame);
}

void uninstall(void) {
    for (int t = 0; t < 2; t++) {
        level.objects[t] = 0;
        level.object[t] = nullptr;
        spatial_forget(&spatial[t]);
    }
    editor_reset();
}

// A frame whose level view is drawn again, as after a drag step or a scroll.
void bm_redrawn(benchmark::State &state, bool dense, int factor) {
    install(level_of(dense), factor);
    frame_state_struct frame = {0};
    for (auto _ : state) {
        editor.redraw = true;
        view_cache_forget();
        editor_compose(&frame);
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = million;
    uninstall();
}

// A frame at rest: nothing changed, a redraw asked for (the pointer on an edge).
void bm_resting(benchmark::State &state, bool dense, int factor) {
    install(level_of(dense), factor);
    frame_state_struct frame = {0};
    for (auto _ : state) {
        editor.redraw = true;
        editor_compose(&frame);
        benchmark::ClobberMemory();
    }
    uninstall();
}

} // namespace

void bench_zoom_register(void) {
    for (bool dense : {true, false}) {
        const std::string layout = dense ? "in_view_at_1_8" : "spread";
        for (int factor : {1, 2, 4, 8}) {
            benchmark::RegisterBenchmark(
                ("zoom/1_" + std::to_string(factor) + "/redrawn/" + layout + "/1000000").c_str(),
                bm_redrawn, dense, factor)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("zoom/1_8/resting/" + layout + "/1000000").c_str(),
                                     bm_resting, dense, 8)
            ->Unit(benchmark::kMicrosecond);
    }
}
