// The multi-selection window test's helper: from a data directory it plans
// the points of the edits, and afterwards checks the saved files against
// those edits and two screenshots against the editor's own composition.
//
// The edits, on level 0 with the view at the origin: the village house's
// body and roof (temporary ids 19 and 20) selected by a rectangle drawn with
// Shift from an empty point just above and left of them (screenshot while
// the button is held), which takes in what lies on the house too (a grass
// tuft), then each of those others Shift+clicked off again; both dragged
// together by a press on the body and three motions (screenshot after the
// release), copied with Ctrl+C, pasted with Ctrl+V with the pointer
// elsewhere, and the level saved.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "level.h"
#include "panels.h"
#include "quorvedit.h"
#include "rectangle_select.h"
#include "render.h"
#include "selection.h"
#include "style.h"
#include "window_check.h"

namespace {

const Uint16 body_id = 19;
const Uint16 roof_id = 20;
// The drag's three motions after the press, and where the pointer pastes.
const int drag_steps[3][2] = {{15, 5}, {15, 4}, {15, 4}};
const int paste_x = 500;
const int paste_y = 121;

struct plan_struct {
    int body;
    int roof;
    // The rectangle's corners: the press and the release.
    int start_x;
    int start_y;
    int end_x;
    int end_y;
    // The temporary objects the rectangle takes in besides the house, and a
    // point of each where it is in front, to Shift+click it off.
    std::vector<int> others;
    std::vector<std::pair<int, int>> other_points;
    // The press on the body that drags both.
    int grab_x;
    int grab_y;
};

// A point of temporary object index drawn in front of everything else.
bool front_point(int index, int *x_found, int *y_found) {
    const level_object_struct &o = level.object[1][index];
    int k = object_style_id(&level.object[1][index], &style, 1);
    if (k < 0) {
        return false;
    }
    const style_object_struct &d = style.object[1][k];
    for (int y = o.y + d.height; y < o.y + 2 * d.height; y++) {
        for (int x = o.x + 4 * d.width; x < o.x + 8 * d.width; x++) {
            int type = 0;
            int hit = 0;
            window_check_front(x, y, &type, &hit);
            if (type == 1 && hit == index) {
                *x_found = x;
                *y_found = y;
                return true;
            }
        }
    }
    return false;
}

int first_temp(Uint16 id) {
    for (int i = 0; i < level.objects[1]; i++) {
        if (level.object[1][i].id == id) {
            return i;
        }
    }
    return -1;
}

const style_object_struct *definition(int index) {
    int k = object_style_id(&level.object[1][index], &style, 1);
    return k < 0 ? nullptr : &style.object[1][k];
}

bool make_plan(plan_struct *plan) {
    plan->body = first_temp(body_id);
    plan->roof = first_temp(roof_id);
    if (plan->body < 0 || plan->roof < 0 || definition(plan->body) == nullptr ||
        definition(plan->roof) == nullptr) {
        printf("level 0 has no house body and roof of its style\n");
        return false;
    }
    const level_object_struct &body = level.object[1][plan->body];
    const level_object_struct &roof = level.object[1][plan->roof];
    int left = std::min<int>(body.x, roof.x);
    int top = std::min<int>(body.y, roof.y);
    int right = std::max(body.x + 8 * definition(plan->body)->width,
                         roof.x + 8 * definition(plan->roof)->width);
    int bottom = std::max(body.y + 2 * definition(plan->body)->height,
                          roof.y + 2 * definition(plan->roof)->height);
    // Two pixels around both, from an empty point.
    plan->start_x = left - 2;
    plan->start_y = top - 2;
    plan->end_x = right + 1;
    plan->end_y = bottom + 1;
    int type = 0;
    int index = 0;
    window_check_front(plan->start_x, plan->start_y, &type, &index);
    if (type >= 0 || plan->start_x < 1 || plan->end_y >= window_check_screen_h - 40) {
        printf("no rectangle around the house starts at an empty point of the view\n");
        return false;
    }
    selection_struct selected = {0, -1, {}};
    selection_add_inside(&selected, plan->start_x, plan->start_y, plan->end_x + 1, plan->end_y + 1);
    plan->others.clear();
    plan->other_points.clear();
    int house = 0;
    for (int member : selected.members[1]) {
        if (member == plan->body || member == plan->roof) {
            house++;
            continue;
        }
        int x = 0;
        int y = 0;
        if (!front_point(member, &x, &y)) {
            printf("temporary object %d in the rectangle is nowhere in front\n", member);
            return false;
        }
        plan->others.push_back(member);
        plan->other_points.push_back({x, y});
    }
    if (house != 2 || !selected.members[0].empty()) {
        printf("the rectangle does not take in the house, or takes in permanent objects\n");
        return false;
    }
    if (!front_point(plan->body, &plan->grab_x, &plan->grab_y)) {
        printf("the house body is nowhere in front\n");
        return false;
    }
    return true;
}

int drag_dx(void) {
    int total = 0;
    for (const auto &step : drag_steps) {
        total += step[0];
    }
    return total - total % 8;
}

int drag_dy(void) {
    int total = 0;
    for (const auto &step : drag_steps) {
        total += step[1];
    }
    return total - total % 2;
}

// The pointer after the drag's motions.
void dragged_pointer(const plan_struct &plan, int *x, int *y) {
    *x = plan.grab_x;
    *y = plan.grab_y;
    for (const auto &step : drag_steps) {
        *x += step[0];
        *y += step[1];
    }
}

// The house moved by the drag.
void apply_drag(const plan_struct &plan) {
    for (int index : {plan.body, plan.roof}) {
        level.object[1][index].x = static_cast<Sint16>(level.object[1][index].x + drag_dx());
        level.object[1][index].y = static_cast<Sint16>(level.object[1][index].y + drag_dy());
    }
}

int command_plan(const char *directory) {
    window_check_load(directory);
    plan_struct plan;
    if (!make_plan(&plan)) {
        return 1;
    }
    printf("%d %d %d %d %d %d", plan.start_x, plan.start_y, plan.end_x, plan.end_y, plan.grab_x,
           plan.grab_y);
    int x = plan.grab_x;
    int y = plan.grab_y;
    for (const auto &step : drag_steps) {
        x += step[0];
        y += step[1];
        printf(" %d %d", x, y);
    }
    printf(" %d %d %zu", paste_x, paste_y, plan.others.size());
    for (const auto &point : plan.other_points) {
        printf(" %d %d", point.first, point.second);
    }
    printf("\n");
    return 0;
}

int command_files(const char *original, const char *edited) {
    window_check_load(original);
    plan_struct plan;
    if (!make_plan(&plan)) {
        return 1;
    }
    apply_drag(plan);
    // Pasted after the last temporary object in list order, the body (the
    // primary) at the pointer on the 8 x 2 grid.
    const level_object_struct body = level.object[1][plan.body];
    const level_object_struct roof = level.object[1][plan.roof];
    int x = paste_x - paste_x % 8;
    int y = paste_y - paste_y % 2;
    level_object_struct copies[2] = {body, roof};
    for (level_object_struct &copy : copies) {
        copy.x = static_cast<Sint16>(x + copy.x - body.x);
        copy.y = static_cast<Sint16>(y + copy.y - body.y);
    }
    if (plan.roof < plan.body) {
        std::swap(copies[0], copies[1]);
    }
    for (const level_object_struct &copy : copies) {
        int n = level.objects[1];
        object_insert(&level.objects[1], &level.object[1], n);
        level.object[1][n] = copy;
    }
    bool ok = window_check_saved_files(edited);
    printf("house moved by %d, %d to %d, %d and %d, %d; copies at %d, %d and %d, %d\n", drag_dx(),
           drag_dy(), body.x, body.y, roof.x, roof.y, copies[0].x, copies[0].y, copies[1].x,
           copies[1].y);
    return ok ? 0 : 1;
}

// Compares the screenshot with the editor's composition of the state the
// test left, whose moving dashes may be either colour.
int compare(const char *shot, const char *what, int least_drawn) {
    std::vector<int> mask = window_check_mask();
    for (const SDL_Rect &frame : editor.member_frames) {
        window_check_mark_outline(&mask, frame.x, frame.y, frame.w, frame.h);
    }
    const SDL_Rect &rectangle = rectangle_select.frame;
    window_check_mark_outline(&mask, rectangle.x, rectangle.y, rectangle.w, rectangle.h);
    const SDL_Rect &selection = editor.selection_frame;
    window_check_mark_outline(&mask, selection.x, selection.y, selection.w, selection.h);
    const level_object_struct *primary = editor_selected_object();
    if (primary != nullptr) {
        window_check_mark_preview(
            &mask, panels.preview_panel,
            style.object[editor.selection.selected_type][primary->style_id].frames);
    }
    int drawn = 0;
    int dashes = 0;
    int white_dashes = 0;
    int wrong = window_check_screen(display_surface, mask, shot, &drawn, &dashes, &white_dashes);
    if (wrong < 0) {
        return 1;
    }
    printf("%s: %d pixels differ, %d pixels of objects expected, %d of %d dash pixels white\n",
           what, wrong, drawn, white_dashes, dashes);
    if (drawn < least_drawn) {
        printf("the screen shows too little to tell anything\n");
        return 1;
    }
    // Half of every outline is white; on the dark background a missing one
    // would pass as dashes of entry 0.
    if (white_dashes * 5 < dashes * 2) {
        printf("too few of the dashes are drawn\n");
        return 1;
    }
    return wrong == 0 ? 0 : 1;
}

int command_screen(const char *original, const char *when, const char *shot) {
    window_check_load(original);
    plan_struct plan;
    if (!make_plan(&plan)) {
        return 1;
    }
    render_picture_struct picture;
    window_check_begin_screen(&picture);
    frame_state_struct frame = {0};
    int result = 2;
    if (std::string(when) == "rectangle") {
        // Nothing selected yet; the button held at the rectangle's far corner.
        rectangle_select.active = true;
        rectangle_select.x = plan.start_x;
        rectangle_select.y = plan.start_y;
        rectangle_select.pointer_x = plan.end_x;
        rectangle_select.pointer_y = plan.end_y;
        editor.mouse_x = plan.end_x;
        editor.mouse_y = plan.end_y;
        editor_compose(&frame);
        result = compare(shot, "while the rectangle is drawn", 20000);
        if (rectangle_select.frame.w == 0) {
            printf("no rectangle drawn\n");
            result = 1;
        }
    } else if (std::string(when) == "selection") {
        // Both moved and selected, the body (pressed last) the primary.
        apply_drag(plan);
        selection_set_single(&editor.selection, 1, plan.body);
        editor.selection = selection_struct{
            1, plan.body, {{}, {std::min(plan.body, plan.roof), std::max(plan.body, plan.roof)}}};
        dragged_pointer(plan, &editor.mouse_x, &editor.mouse_y);
        editor_compose(&frame);
        result = compare(shot, "with the house selected", 20000);
        if (editor.member_frames.size() != 1) {
            printf("%zu frames besides the primary's, not 1\n", editor.member_frames.size());
            result = 1;
        }
    }
    window_check_end_screen(&picture);
    return result;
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
    if (command == "screen" && argc == 5) {
        return command_screen(argv[2], argv[3], argv[4]);
    }
    printf("usage: selection_window_check plan DIR\n"
           "       selection_window_check files ORIGINAL EDITED\n"
           "       selection_window_check screen ORIGINAL rectangle|selection SHOT.rgb\n");
    return 2;
}
