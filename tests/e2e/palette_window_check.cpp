// The object palette window test's helper: from a data directory it plans the
// points to click and the kinds to pick, and afterwards checks the saved
// files against those edits and the screenshot of the open palette against
// the editor's own composition of the same state.
//
// The edits, on level 0 with the view at the origin: every temporary object
// deleted; a new temporary object of definition 1 placed from the palette
// (Tab, Page Down, Right, Return); nothing selected by a click on an empty
// point; a second one of the last temporary definition placed (Tab, Page
// Down, Left, Return); a permanent object selected by a click, the palette
// opened on its kind (the screenshot), and another kind clicked there.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "graphics.h"
#include "level.h"
#include "object_palette.h"
#include "panels.h"
#include "quorvedit.h"
#include "render.h"
#include "style.h"
#include "tribe.h"
#include "window_check.h"

namespace {

const int screen_w = window_check_screen_w;
const int screen_h = window_check_screen_h;

struct plan_struct {
    int temps;
    // The two new temporary objects, with their definitions' style indices.
    level_object_struct first;
    level_object_struct second;
    // A screen point where no object lies once the first new one is placed.
    int empty_x;
    int empty_y;
    // The permanent object clicked, where, its kind and the kind picked for it
    // with the centre of that kind's cell in the palette.
    int perm;
    int click_x;
    int click_y;
    int current;
    int kind;
    int cell_x;
    int cell_y;
};

void set_list(int type, const std::vector<level_object_struct> &objects) {
    while (level.objects[type] > 0) {
        object_delete(&level.objects[type], &level.object[type], level.objects[type] - 1);
    }
    for (const level_object_struct &o : objects) {
        int n = level.objects[type];
        object_insert(&level.objects[type], &level.object[type], n);
        level.object[type][n] = o;
    }
}

// A new object of temporary definition k at the centre of the 640 x 440
// view at the origin, its corner rounded down to the 8 x 2 grid.
level_object_struct centred(int k) {
    const style_object_struct &d = style.object[1][k];
    int x = (screen_w - 8 * d.width) / 2;
    int y = (screen_h - 40 - 2 * d.height) / 2;
    return {d.id, static_cast<Sint16>(x - x % 8), static_cast<Sint16>(y - y % 2), k};
}

int style_index(int type, Uint16 id) {
    for (int k = 0; k < style.objects[type]; k++) {
        if (style.object[type][k].id == id) {
            return k;
        }
    }
    return -1;
}

// Works the plan out on the loaded level, leaving the globals in the state
// the palette is screenshot in: the temporary list holds the two new
// objects and the permanent ones are as loaded.
bool make_plan(plan_struct *plan) {
    plan->temps = level.objects[1];
    if (style.objects[1] < 3 || style.objects[0] < 8) {
        printf("the style has too few definitions\n");
        return false;
    }
    plan->first = centred(1);
    plan->second = centred(style.objects[1] - 1);
    set_list(1, {plan->first});
    bool found = false;
    for (int y = 8; y < 430 && !found; y += 2) {
        for (int x = 8; x < 630 && !found; x += 4) {
            int type = 0;
            int index = 0;
            window_check_front(x, y, &type, &index);
            if (type < 0) {
                plan->empty_x = x;
                plan->empty_y = y;
                found = true;
            }
        }
    }
    if (!found) {
        printf("no empty point in the view\n");
        return false;
    }
    set_list(1, {plan->first, plan->second});
    found = false;
    for (int y = 8; y < 430 && !found; y += 2) {
        for (int x = 8; x < 630 && !found; x += 4) {
            int type = 0;
            int index = 0;
            window_check_front(x, y, &type, &index);
            if (type != 0) {
                continue;
            }
            const level_object_struct &o = level.object[0][index];
            int k = style_index(0, o.id);
            const style_object_struct &d = style.object[0][k];
            // Its selection frame lies wholly above the panels and inside the screen.
            if (o.x >= 1 && o.y >= 1 && o.x + 8 * d.width < screen_w - 1 &&
                o.y + 2 * d.height < 430) {
                plan->perm = index;
                plan->click_x = x;
                plan->click_y = y;
                plan->current = k;
                found = true;
            }
        }
    }
    if (!found) {
        printf("no permanent object to click\n");
        return false;
    }
    plan->kind = (plan->current + 7) % style.objects[0];
    object_palette_layout_struct layout;
    object_palette_screen_layout(&layout);
    if (plan->kind / layout.columns >= layout.rows) {
        printf("the kind to pick is not on the palette's first page\n");
        return false;
    }
    int x = 0;
    int y = 0;
    object_palette_cell_corner(&layout, 0, plan->kind, &x, &y);
    plan->cell_x = x + object_palette_cell_width / 2;
    plan->cell_y = y + object_palette_cell_height / 2;
    return true;
}

int command_plan(const char *directory) {
    window_check_load(directory);
    plan_struct plan;
    if (!make_plan(&plan)) {
        return 1;
    }
    printf("%d %d %d %d %d %d %d\n", plan.temps, plan.empty_x, plan.empty_y, plan.click_x,
           plan.click_y, plan.cell_x, plan.cell_y);
    return 0;
}

int command_files(const char *original, const char *edited) {
    window_check_load(original);
    plan_struct plan;
    if (!make_plan(&plan)) {
        return 1;
    }
    level.object[0][plan.perm].id = style.object[0][plan.kind].id;
    bool ok = window_check_saved_files(edited);
    printf("%d temporary objects deleted, 2 placed (ids %u and %u at %d,%d and %d,%d); "
           "permanent object %d from id %u to id %u\n",
           plan.temps, plan.first.id, plan.second.id, plan.first.x, plan.first.y, plan.second.x,
           plan.second.y, plan.perm, style.object[0][plan.current].id,
           style.object[0][plan.kind].id);
    return ok ? 0 : 1;
}

int command_screen(const char *original, const char *shot) {
    window_check_load(original);
    plan_struct plan;
    if (!make_plan(&plan)) {
        return 1;
    }
    // The state in which the screenshot was taken: the permanent object
    // selected by the click, the pointer where it clicked, the palette open.
    render_picture_struct picture;
    window_check_begin_screen(&picture);
    selection_set_single(&editor.selection, 0, plan.perm);
    editor.selection_draggable = true;
    editor.mouse_x = plan.click_x;
    editor.mouse_y = plan.click_y;
    frame_state_struct frame = {0};
    editor_compose(&frame);
    mode_open(editor_mode_palette);
    if (object_palette.type != 0 || object_palette.current != plan.current) {
        printf("the palette opens on type %d kind %d, not 0 and %d\n", object_palette.type,
               object_palette.current, plan.current);
        return 1;
    }
    editor_compose(&frame);

    // What moves from frame to frame: the highlight's dashes (entry 0 or
    // 255), and the preview's frame when it has more than two (anything).
    std::vector<int> mask = window_check_mask();
    object_palette_layout_struct layout;
    object_palette_screen_layout(&layout);
    int x = 0;
    int y = 0;
    object_palette_cell_corner(&layout, 0, plan.current, &x, &y);
    window_check_mark_outline(&mask, x, y, object_palette_cell_width, object_palette_cell_height);
    window_check_mark_preview(&mask, panels.preview_panel, style.object[0][plan.current].frames);
    int cells_drawn = 0;
    int dashes = 0;
    int white_dashes = 0;
    int wrong =
        window_check_screen(picture.surface, mask, shot, &cells_drawn, &dashes, &white_dashes);
    if (wrong < 0) {
        return 1;
    }
    printf("%d pixels differ; %d pixels of definitions and text expected in the palette\n", wrong,
           cells_drawn);
    window_check_end_screen(&picture);
    if (cells_drawn < 5000) {
        printf("the palette shows too little to tell anything\n");
        return 1;
    }
    return wrong == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[]) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "plan" && argc == 3) {
        return command_plan(argv[2]);
    }
    if (command == "files" && argc == 4) {
        return command_files(argv[2], argv[3]);
    }
    if (command == "screen" && argc == 4) {
        return command_screen(argv[2], argv[3]);
    }
    printf("usage: palette_window_check plan DIR\n"
           "       palette_window_check files ORIGINAL EDITED\n"
           "       palette_window_check screen ORIGINAL SHOT.rgb\n");
    return 2;
}
