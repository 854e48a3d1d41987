// The benchmarks of the editor's drawing: the composition of the level view
// against the unchecked copy of the spans it paints, the single drawing
// operations, a frame without redraw and the loading of a style; and of the
// commands on many selected objects. After the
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

#include "bench_style_tool.h"
#include "bench_support.h"
#include "bench_window.h"
#include "bench_zoom.h"
#include "blit.h"
#include "cmp.h"
#include "edit.h"
#include "graphics.h"
#include "history.h"
#include "level.h"
#include "memory.h"
#include "object_palette.h"
#include "panels.h"
#include "quorvedit.h"
#include "rectangle_select.h"
#include "view_cache.h"
#include "recovery.h"
#include "selection.h"
#include "style.h"

static const int counts[] = {100, 1000, 10000, 100000};
// The levels of the hit test and the drag frame.
static const int drag_counts[] = {1000, 100000};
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
// frame, panels and preview. The picture on the surface is forgotten first,
// or the redraw would find it the one due and draw nothing.
static void compose_frame(void) {
    editor.redraw = true;
    view_cache_forget();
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
    size_t pixels = static_cast<size_t>(panels.level_panel.w) * panels.level_panel.h +
                    static_cast<size_t>(panels.object_panel.w) * panels.object_panel.h +
                    static_cast<size_t>(panels.preview_panel.w) * panels.preview_panel.h;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(pixels));
}

// Screen points of a click in the level view, above the panels, the same on
// every run.
static std::vector<std::pair<int, int>> click_points(void) {
    std::vector<std::pair<int, int>> points;
    Uint32 seed = 2024;
    for (int i = 0; i < 256; i++) {
        seed = seed * 1103515245u + 12345u;
        int x = static_cast<int>((seed >> 8) % 640);
        seed = seed * 1103515245u + 12345u;
        int y = static_cast<int>((seed >> 8) % 440);
        points.push_back({x, y});
    }
    return points;
}

// The hit test of one click in the level view: the three lists' tests in
// the order a click makes them, at points all over the screen.
static void bm_hit_test(benchmark::State &state, bench_layout layout, int count) {
    compose_case(layout, count);
    compose_frame();
    const std::vector<std::pair<int, int>> points = click_points();
    size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        int px = points[next].first + editor.level_x;
        int py = points[next].second + editor.level_y;
        next = (next + 1) % points.size();
        int hit = get_object_by_position(px, py, 0, 5000);
        if (hit == -1) {
            hit = get_object_by_position(px, py, 1, 0);
        }
        if (hit == -1) {
            hit = get_object_by_position(px, py, 0, 0);
        }
        hits += hit >= 0 ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] =
        state.iterations() > 0 ? static_cast<double>(hits) / state.iterations() : 0;
}

// Selects, by a click, an object drawn in front at one of the click points,
// as a drag begins.
static bool select_by_click(void) {
    for (const auto &point : click_points()) {
        SDL_MouseButtonEvent click = {};
        click.type = SDL_MOUSEBUTTONDOWN;
        click.button = SDL_BUTTON_LEFT;
        click.x = static_cast<Uint16>(point.first);
        click.y = static_cast<Uint16>(point.second);
        editor_mouse_button_down(&click);
        if (editor.selection.selected_id >= 0) {
            return true;
        }
    }
    return false;
}

// One frame of a drag: a motion of 8 pixels to the right or back with the
// left button held, and the frame's composition.
static void bm_drag_frame(benchmark::State &state, bench_layout layout, int count) {
    compose_case(layout, count);
    editor.mouse_x = 320;
    editor.mouse_y = 200;
    if (!select_by_click()) {
        state.SkipWithError("no object to drag");
        return;
    }
    compose_frame();
    frame_state_struct frame = {0};
    int step = 8;
    for (auto _ : state) {
        SDL_MouseMotionEvent motion = {};
        motion.type = SDL_MOUSEMOTION;
        motion.state = SDL_BUTTON_LMASK;
        motion.x = 320;
        motion.y = 200;
        motion.xrel = static_cast<Sint16>(step);
        editor_mouse_motion(&motion);
        step = -step;
        editor_compose(&frame);
        benchmark::ClobberMemory();
    }
    // The drag's edit stays open; the next case starts from a closed one.
    SDL_MouseMotionEvent release = {};
    release.type = SDL_MOUSEMOTION;
    editor_mouse_motion(&release);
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

// A style whose permanent list holds palette_definitions definitions: the
// loaded style's permanent ones in turn, each with an id of its own, and
// every big_every-th one (none for 0) a definition of 40 x 100 cells (320 x
// 200 pixels, all filled), which the palette draws reduced to its box. The
// level holds one object, selected, of definition palette_definitions / 2.
static const int palette_definitions = 1000;

struct palette_case_struct {
    style_struct style;
    std::vector<style_object_struct> definitions;
    std::vector<Uint16> big_cells;
    Uint16 *big_frame[1];
    level_object_struct object;
};

static void palette_case_make(palette_case_struct *c, int big_every) {
    c->style = style;
    c->big_cells.resize(40 * 100);
    for (size_t i = 0; i < c->big_cells.size(); i++) {
        c->big_cells[i] = static_cast<Uint16>(i % static_cast<size_t>(style.blocks[0]));
    }
    c->big_frame[0] = c->big_cells.data();
    c->definitions.clear();
    for (int k = 0; k < palette_definitions; k++) {
        style_object_struct d = style.object[0][k % style.objects[0]];
        if (big_every > 0 && k % big_every == 0) {
            d.width = 40;
            d.height = 100;
            d.frames = 1;
            d.frame = c->big_frame;
        }
        d.id = static_cast<Uint16>(k + 1);
        c->definitions.push_back(d);
    }
    c->style.objects[0] = palette_definitions;
    c->style.object[0] = c->definitions.data();
    c->object = {static_cast<Uint16>(palette_definitions / 2 + 1), 100, 100, -1};
}

// Opening the palette on the selected object (its kind looked up among the
// 1,000 definitions, the view scrolled to it) and the frame that draws it
// with the panels; then closing it, which draws nothing yet.
static void bm_palette_open_draw(benchmark::State &state, int big_every) {
    palette_case_struct c;
    palette_case_make(&c, big_every);
    style_struct kept_style = style;
    level_struct kept_level = level;
    style = c.style;
    level.objects[0] = 1;
    level.object[0] = &c.object;
    level.objects[1] = 0;
    level.object[1] = nullptr;
    editor_reset();
    selection_set_single(&editor.selection, 0, 0);
    frame_state_struct frame = {0};
    for (auto _ : state) {
        c.object.style_id = -1;
        mode_open(editor_mode_palette);
        editor_compose(&frame);
        mode_close();
        benchmark::ClobberMemory();
    }
    style = kept_style;
    level = kept_level;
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
// the rest of the list each time. With the lists' spatial indices in use
// (indexed: a frame drawn first and a click's hit test after each undo and
// redo), the indices are kept up to date as well.
static void bm_undo(benchmark::State &state, bool deletion, int count, bool indexed) {
    compose_case_struct *c = compose_case(bench_sparse, count);
    install_editable_copy(c);
    if (indexed) {
        compose_frame();
    }
    history_clear(&history);
    int type = level.objects[0] >= level.objects[1] ? 0 : 1;
    int middle = level.objects[type] / 2;
    selection_struct selection;
    selection_set_single(&selection, type, middle);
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
        if (indexed) {
            benchmark::DoNotOptimize(
                get_object_by_position(editor.level_x + 320, editor.level_y + 200, 1, 0));
        }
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

// Every every-th object of both lists selected, the first of them primary, as
// clicks in the level view leave it (draggable).
static void select_every(int every) {
    selection_struct selection = {0, -1, {}};
    for (int t = 0; t < 2; t++) {
        for (int i = 0; i < level.objects[t]; i += every) {
            selection.members[t].push_back(i);
            if (selection.selected_id < 0) {
                selection.selected_type = t;
                selection.selected_id = i;
            }
        }
    }
    editor.selection = selection;
    editor.selection_draggable = true;
}

// The release that ends a rectangle selection over the sparse level of
// 100,000 objects, from nothing selected: the rectangle is the screen above
// the panels (about one object in 64 inside), or the whole level (all of them).
static void bm_rectangle_selection(benchmark::State &state, bool whole_level) {
    compose_case_struct *c = compose_case(bench_sparse, 100000);
    SDL_MouseButtonEvent release = {};
    release.type = SDL_MOUSEBUTTONUP;
    release.button = SDL_BUTTON_LEFT;
    release.x = 639;
    release.y = 439;
    size_t selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        selection_set_single(&editor.selection, 0, -1);
        selection_set_single(&editor.selection, 0, -1);
        rectangle_select.active = true;
        // The whole level: from above its top-left corner to beyond the
        // far side of every box.
        if (whole_level) {
            editor.level_x = 8000;
            editor.level_y = 6000;
        }
        rectangle_select.x = whole_level ? -100 : editor.level_x;
        rectangle_select.y = whole_level ? -100 : editor.level_y;
        state.ResumeTiming();
        editor_mouse_button_up(&release);
        selected = selection_count(&editor.selection);
        benchmark::ClobberMemory();
    }
    if (selected == 0 || (whole_level && selected != 100000)) {
        state.SkipWithError("the rectangle did not select what it should");
    }
    state.counters["selected"] = static_cast<double>(selected);
    bench_level_install(&c->made);
}

// The level of 100,000 objects in arrays of its own with every tenth object
// selected: 10,000 objects.
static compose_case_struct *install_group_case(void) {
    compose_case_struct *c = compose_case(bench_sparse, 100000);
    install_editable_copy(c);
    history_clear(&history);
    select_every(10);
    return c;
}

static void uninstall_group_case(compose_case_struct *c) {
    history_clear(&history);
    level_free(&level);
    bench_level_install(&c->made);
}

// One step of a drag that moves the 10,000 selected objects by 8 pixels,
// the drag's edit open as during a real drag; or one press of the Right key,
// a whole edit of its own each time.
static void bm_group_move(benchmark::State &state, bool by_key) {
    compose_case_struct *c = install_group_case();
    SDL_MouseMotionEvent motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.state = SDL_BUTTON(1);
    motion.x = 320;
    motion.y = 200;
    motion.xrel = 8;
    SDL_KeyboardEvent key = {};
    key.type = SDL_KEYDOWN;
    key.keysym.sym = SDLK_RIGHT;
    Sint16 x = level.object[editor.selection.selected_type][editor.selection.selected_id].x;
    for (auto _ : state) {
        if (by_key) {
            editor_key_down(&key);
        } else {
            editor_mouse_motion(&motion);
        }
        benchmark::ClobberMemory();
    }
    if (level.object[editor.selection.selected_type][editor.selection.selected_id].x == x) {
        state.SkipWithError("nothing moved");
    }
    state.counters["moved"] = static_cast<double>(selection_count(&editor.selection));
    uninstall_group_case(c);
}

// Insert or Delete on the 10,000 selected objects, each undone at once.
static void bm_group_insert_delete(benchmark::State &state, SDLKey command) {
    compose_case_struct *c = install_group_case();
    SDL_KeyboardEvent key = {};
    key.type = SDL_KEYDOWN;
    key.keysym.sym = command;
    SDL_KeyboardEvent undo = key;
    undo.keysym.sym = SDLK_z;
    undo.keysym.mod = KMOD_LCTRL;
    for (auto _ : state) {
        editor_key_down(&key);
        editor_key_down(&undo);
        benchmark::ClobberMemory();
    }
    if (level.objects[0] + level.objects[1] != 100000) {
        state.SkipWithError("undo did not bring the lists back");
    }
    uninstall_group_case(c);
}

// A frame of the sparse level of 100,000 objects with every every-th one
// selected, redrawn or not: the frames of the selected objects on the screen.
static void bm_compose_selected(benchmark::State &state, int every, bool redrawn) {
    compose_case_struct *c = compose_case(bench_sparse, 100000);
    select_every(every);
    compose_frame();
    frame_state_struct frame = {0};
    for (auto _ : state) {
        if (redrawn) {
            compose_frame();
        } else {
            editor_compose(&frame);
        }
        benchmark::ClobberMemory();
    }
    state.counters["selected"] = static_cast<double>(selection_count(&editor.selection));
    state.counters["frames"] = static_cast<double>(editor.member_frames.size() + 1);
    bench_level_install(&c->made);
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
    for (bench_layout layout : layouts) {
        for (int count : drag_counts) {
            std::string name = case_name(layout, count);
            benchmark::RegisterBenchmark(("hit_test/" + name).c_str(), bm_hit_test, layout, count);
            // Nothing on the screen of the off-screen levels can be dragged.
            if (layout != bench_offscreen) {
                benchmark::RegisterBenchmark(("drag_frame/" + name).c_str(), bm_drag_frame, layout,
                                             count);
            }
        }
    }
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
    benchmark::RegisterBenchmark("undo_redo/move/100000", bm_undo, false, 100000, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("undo_redo/delete/100000", bm_undo, true, 100000, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("undo_redo/move/100000/indexed", bm_undo, false, 100000, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("undo_redo/delete/100000/indexed", bm_undo, true, 100000, true)
        ->Unit(benchmark::kMicrosecond);
    for (int count : {100, 100000}) {
        benchmark::RegisterBenchmark(("recovery_write/" + std::to_string(count)).c_str(),
                                     bm_recovery_write, count)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("selection/rectangle/100000/screen", bm_rectangle_selection, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("selection/rectangle/100000/whole_level", bm_rectangle_selection,
                                 true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("selection/move/10000/drag_step", bm_group_move, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("selection/move/10000/key", bm_group_move, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("selection/insert_undo/10000_of_100000", bm_group_insert_delete,
                                 SDLK_INSERT)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("selection/delete_undo/10000_of_100000", bm_group_insert_delete,
                                 SDLK_DELETE)
        ->Unit(benchmark::kMillisecond);
    for (bool redrawn : {true, false}) {
        std::string frame = redrawn ? "compose" : "overlays";
        benchmark::RegisterBenchmark(
            ("selection/" + frame + "/sparse/100000/10000_selected").c_str(), bm_compose_selected,
            10, redrawn)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("selection/" + frame + "/sparse/100000/all_selected").c_str(),
                                     bm_compose_selected, 1, redrawn)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("palette/open_draw/1000", bm_palette_open_draw, 0)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("palette/open_draw/1000/every_4th_reduced", bm_palette_open_draw,
                                 4)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("palette/open_draw/1000/all_reduced", bm_palette_open_draw, 1)
        ->Unit(benchmark::kMicrosecond);
    bench_window_register();
    bench_style_tool_register();
    bench_zoom_register();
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

    // Every benchmark's median, or its single run.
    std::map<std::string, double> times() const {
        std::map<std::string, double> all = singles;
        for (const auto &m : medians) {
            all[m.first] = m.second;
        }
        return all;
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
    for (const char *name : {"palette/open_draw/1000", "palette/open_draw/1000/every_4th_reduced",
                             "palette/open_draw/1000/all_reduced"}) {
        double palette = r.time(name);
        if (palette > 0) {
            printf("%s: %.1f us to open and draw (target under 2 ms)\n", name, palette / 1e3);
        }
    }
    printf("\n%-26s %16s %16s %16s %8s\n", "level", "click (us)", "drag frame (us)",
           "full redraw (us)", "ratio");
    for (bench_layout layout : layouts) {
        for (int count : drag_counts) {
            std::string name = case_name(layout, count);
            double hit = r.time("hit_test/" + name);
            double drag = r.time("drag_frame/" + name);
            double compose = r.time("compose/" + name);
            if (hit == 0 && drag == 0) {
                continue;
            }
            printf("%-26s %16.3f %16.2f %16.2f %8.3f\n", name.c_str(), hit / 1e3, drag / 1e3,
                   compose / 1e3, drag > 0 && compose > 0 ? drag / compose : 0.0);
        }
    }
    printf("(a click's hit test: target under 10 us on 100000 objects; ratio: a drag frame "
           "over a full redraw)\n");
    for (const char *name :
         {"selection/rectangle/100000/screen", "selection/rectangle/100000/whole_level",
          "selection/move/10000/drag_step", "selection/move/10000/key"}) {
        double time = r.time(name);
        if (time > 0) {
            printf("%s: %.3f ms (target under 5 ms)\n", name, time / 1e6);
        }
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
    bench_window_print(r.times());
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
