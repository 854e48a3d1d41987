// The editor front end, in the order a frame runs: input (events, keys, the
// pointer), the state changes it makes (the selection, edits, dragging,
// scrolling, the display), drawing (the level view, the selection frame,
// the composition of a frame; the panels are src/panels, what a redraw
// draws again src/view_redraw), then the frame loop, start-up (what goes
// beyond the window and the level is src/start_up) and shut-down.
#include "quorvedit.h"

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "blit.h"
#include "damage.h"
#include "display.h"
#include "edit.h"
#include "history.h"
#include "keys.h"
#include "launch.h"
#include "level.h"
#include "level_commands.h"
#include "message.h"
#include "mode.h"
#include "mouse_wheel.h"
#include "multi_select.h"
#include "no_data_page.h"
#include "object_frame.h"
#include "options.h"
#include "orientation.h"
#include "panels.h"
#include "platform.h"
#include "preferences.h"
#include "quit_question.h"
#include "quorvedit_version.h"
#include "rectangle_select.h"
#include "scale.h"
#include "selection.h"
#include "session.h"
#include "spatial.h"
#include "stamp.h"
#include "start_screen.h"
#include "start_up.h"
#include "style.h"
#include "tribe.h"
#include "video_driver.h"
#include "view_aids.h"
#include "view_cache.h"
#include "view_pan.h"
#include "view_redraw.h"
#include "zoom.h"

const char *const quorvedit_version = QUORVEDIT_VERSION;

SDL_Surface *display_surface = nullptr;
int surface_width = 640;
int surface_height = 480;

// A frame lasts at least this long.
static const Uint32 frame_milliseconds = 40;

// The colours of the last mode that was set, carried to the next one, even
// when a mode set in between failed and left no surface to copy them from.
static SDL_Color palette_buffer[256];
static bool palette_buffer_filled = false;

// ---- What every part asks: rectangles, definitions, objects near a place, the selection

static SDL_Rect rectangle(int x, int y, int w, int h) {
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(x);
    rect.y = static_cast<Sint16>(y);
    rect.w = static_cast<Uint16>(w);
    rect.h = static_cast<Uint16>(h);
    return rect;
}

// The objects of list type whose box may reach the level rectangle
// [x, x + w) x [y, y + h), in list order: those whose top-left corner lies
// less than the style's largest box above and left of it.
static void find_near(int type, long long x, long long y, long long w, long long h,
                      std::vector<int> *found) {
    int box_w = 0;
    int box_h = 0;
    spatial_largest_box(&style, type, &box_w, &box_h);
    if (view_aids.boxes) {
        // While the boxes show, an object without a definition has one.
        box_w = box_w > view_aids_unknown_width ? box_w : view_aids_unknown_width;
        box_h = box_h > view_aids_unknown_height ? box_h : view_aids_unknown_height;
    }
    if (box_w == 0 || box_h == 0) {
        // No definition of this type covers a pixel.
        found->clear();
        return;
    }
    spatial_find(&spatial[type], level.objects[type], level.object[type], x - box_w + 1,
                 y - box_h + 1, x + w, y + h, found);
}

// ---- Input: events, keys, buttons, the pointer and the object under it

// The state changes that input asks for, defined below with the others.
static void select_previous(void);
static void select_next(void);
static void insert_copies(void);
static void delete_selected(void);
static void move_selected(int dx, int dy);
static void step_id(const level_object_struct *o, int direction);
static void end_drag_edit(void);
static void end_rectangle(void);
static int carry(int *snap, int grid);
static void drag_by(int dx, int dy);
static void travel_with_the_view(bool sideways, int travel);

static void toggle_display_mode(void);

void editor_level_view_event(const SDL_Event *ev) {
    switch (ev->type) {
    case SDL_KEYDOWN:
        editor_key_down(&ev->key);
        break;
    case SDL_MOUSEMOTION:
        editor_mouse_motion(&ev->motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
        editor_mouse_button_down(&ev->button);
        break;
    case SDL_MOUSEBUTTONUP:
        editor_mouse_button_up(&ev->button);
        break;
    default:
        break;
    }
}

// A quit (Escape in the level view, the window's close button): at once,
// unless unsaved edits ask first (src/quit_question); asked again while the
// question shows (or lies under the help or the messages page), at once.
static void quit_or_ask(void) {
    if (!mode_is_open(editor_mode_quit) && quit_question_wanted()) {
        mode_open(editor_mode_quit);
        return;
    }
    editor.quit = true;
}

void editor_handle_event(const SDL_Event *ev) {
    if (ev->type == SDL_QUIT) {
        quit_or_ask();
        return;
    }
    if (ev->type == SDL_ACTIVEEVENT && (ev->active.state & SDL_APPMOUSEFOCUS) != 0 &&
        ev->active.gain == 0) {
        editor.pointer_in_window = false;
    }
    // The window system may have dropped the window's picture: it is sent
    // whole again.
    if (ev->type == SDL_VIDEOEXPOSE || (ev->type == SDL_ACTIVEEVENT && ev->active.gain != 0 &&
                                        (ev->active.state & SDL_APPACTIVE) != 0)) {
        display.send_whole = true;
        return;
    }
    // From here on every position is one of the picture's.
    SDL_Event picture_event = *ev;
    if (!scale_translate_event(&scale_window.layout, surface_width, surface_height,
                               &picture_event)) {
        return;
    }
    if (editor.mode == editor_mode_level) {
        mode_event(&picture_event);
        // Unless its key opened the messages page over the level view.
        if (editor.mode == editor_mode_level) {
            editor_level_view_event(&picture_event);
        }
    } else {
        mode_event(&picture_event);
    }
}

void editor_sample_modifiers(void) {
    SDLMod mod = SDL_GetModState();
    editor.shift_held = (mod & (KMOD_LSHIFT | KMOD_RSHIFT)) != 0;
    editor.delta_multipier = editor.shift_held ? 2 : 1;
    editor.control_held = (mod & (KMOD_LCTRL | KMOD_RCTRL)) != 0;
}

// What a command that needs a selection prints with nothing selected: each
// row names its own line of this file, which the line printed gives.
struct refusal_struct {
    int command;
    int line;
    const char *text;
};

static const refusal_struct refusals[] = {
    {keys_command_centre, __LINE__, "nothing selected, cannot centre it"},
    {keys_command_duplicate, __LINE__, "nothing selected, don't know what type to insert"},
    {keys_command_delete, __LINE__, "nothing selected, cannot delete"},
    {keys_command_copy, __LINE__, "nothing selected, cannot copy"},
    {keys_command_cut, __LINE__, "nothing selected, cannot cut"},
    {keys_command_previous_kind, __LINE__, "nothing selected, cannot change id"},
    {keys_command_next_kind, __LINE__, "nothing selected, cannot change id"},
    {keys_command_move_up, __LINE__, "nothing selected, cannot move"},
    {keys_command_move_down, __LINE__, "nothing selected, cannot move"},
    {keys_command_move_left, __LINE__, "nothing selected, cannot move"},
    {keys_command_move_right, __LINE__, "nothing selected, cannot move"},
    {keys_command_send_back, __LINE__, "nothing selected, cannot send it back"},
    {keys_command_send_to_back, __LINE__, "nothing selected, cannot send it back"},
    {keys_command_bring_forward, __LINE__, "nothing selected, cannot bring it forward"},
    {keys_command_bring_to_front, __LINE__, "nothing selected, cannot bring it forward"},
};

static void refuse(int command) {
    for (const refusal_struct &refusal : refusals) {
        if (refusal.command == command) {
            message_print("%s:%d %s", __FILE__, refusal.line, refusal.text);
            return;
        }
    }
}

// The level view's commands (src/keys has their rows and keys); the ones
// that need a selection have one. False for a command that no case handles.
static bool level_view_command(int command) {
    const level_object_struct *o = editor_selected_object();
    const int m = editor.delta_multipier;
    switch (command) {
    case keys_command_quit:
        quit_or_ask();
        break;
    case keys_command_save:
        session_save();
        break;
    case keys_command_fullscreen:
        toggle_display_mode();
        break;
    case keys_command_overview:
        mode_open(editor_mode_overview);
        break;
    case keys_command_duplicate:
        insert_copies();
        break;
    case keys_command_delete:
        delete_selected();
        break;
    case keys_command_previous_object:
        select_previous();
        multi_select_primary_alone(&editor.selection);
        break;
    case keys_command_next_object:
        select_next();
        multi_select_primary_alone(&editor.selection);
        break;
    case keys_command_previous_kind:
        step_id(o, -1);
        break;
    case keys_command_next_kind:
        step_id(o, +1);
        break;
    case keys_command_move_up:
        move_selected(0, -2 * m);
        break;
    case keys_command_move_down:
        move_selected(0, 2 * m);
        break;
    case keys_command_move_left:
        move_selected(-8 * m, 0);
        break;
    case keys_command_move_right:
        move_selected(8 * m, 0);
        break;
    case keys_command_palette:
        mode_open(editor_mode_palette);
        break;
    case keys_command_level_list:
        mode_open(editor_mode_levels);
        break;
    case keys_command_properties:
        mode_open(editor_mode_properties);
        break;
    case keys_command_help:
        mode_open(editor_mode_help);
        break;
    default:
        // The commands added to the level view since (src/level_commands).
        return level_commands_run(command);
    }
    return true;
}

void editor_key_down(const SDL_KeyboardEvent *ev) {
    editor_redraw_whole();
    // A key of the preferences' commands runs its program (none of them is
    // a key of the table's).
    launch_struct *outside = launch_find(ev->keysym.sym, keys_mods_of(ev->keysym.mod));
    if (outside != nullptr) {
        end_drag_edit();
        launch_run_here(outside, session.level_number);
        return;
    }
    const int command = keys_lookup(editor_mode_level, ev->keysym.sym, ev->keysym.mod);
    if (keys_command(command)->kind != keys_kind_command || command == keys_command_none) {
        // No command (a scrolling key, say): a drag's step stays open, so
        // that what the scrolling carries belongs to it.
        return;
    }
    end_drag_edit();
    if (keys_command(command)->needs_selection && editor_selected_object() == nullptr) {
        refuse(command);
        return;
    }
    selection_struct before = editor.selection;
    edit_begin(&before);
    if (!level_view_command(command)) {
        keys_unhandled(command);
    }
    selection_struct after = editor.selection;
    edit_end(&after);
}

int get_object_by_position(int x, int y, int type, int id_min) {
    // Only objects whose top-left corner lies at most the largest box above
    // and left of the point can hold it; the rest of the test is the scan's.
    std::vector<int> near;
    find_near(type, x, y, 1, 1, &near);
    for (size_t i = near.size(); i-- > 0;) {
        int j = near[i];
        level_object_struct *o = &level.object[type][j];
        if (o->x > x || o->y > y) {
            continue;
        }
        if (static_cast<int>(o->id) < id_min) {
            continue;
        }
        int k = object_style_id(o, &style, type);
        if (k == -1) {
            // Clickable in the box the aid shows it in, while it shows.
            if (view_aids.boxes && x < o->x + view_aids_unknown_width &&
                y < o->y + view_aids_unknown_height) {
                return j;
            }
            continue;
        }
        const style_box_struct box = style_box(&style.object[type][k], o->x, o->y);
        if (x < box.right && y < box.bottom) {
            return j;
        }
    }
    return -1;
}

// The object drawn in front at level point (px, py), in the reverse of the
// stacking order: *id -1 (and *type 0) when there is none.
static void object_in_front(int px, int py, int *type, int *id) {
    for (int pass = level_pass_count; pass-- > 0;) {
        *type = level_passes[pass].type;
        *id = get_object_by_position(px, py, *type, level_passes[pass].id_min);
        if (*id != -1) {
            return;
        }
    }
    *type = 0;
}

// Whether the selected object is being dragged: the left button was held at
// the latest motion event and the selection came from a click in the view.
static bool dragging(void) {
    return (editor.mouse_state & SDL_BUTTON(1)) != 0 && editor.selection_draggable &&
           editor_selected_object() != nullptr;
}

// A click in the level view at screen point (x, y), level point (px, py):
// the object in front alone, unless the many-object selection takes it.
static void click_in_view(int button, int x, int y, int px, int py) {
    int type = 0;
    int id = -1;
    object_in_front(px, py, &type, &id);
    switch (multi_select_click(&editor.selection, button, editor.shift_held, type, id,
                               &editor.selection_draggable)) {
    case multi_select_on_nothing:
        if (button == SDL_BUTTON_LEFT) {
            // The left button draws a rectangle to add to the selection.
            rectangle_select_start(px, py, x, y);
        }
        break;
    case multi_select_taken:
        break;
    default:
        selection_set_single(&editor.selection, type, id);
        break;
    }
}

void editor_mouse_button_down(const SDL_MouseButtonEvent *ev) {
    // A notch the wheel takes (src/mouse_wheel) goes no further.
    const mouse_wheel_answer_struct wheel =
        mouse_wheel_press(ev->button, editor.shift_held, editor.control_held, zoom.factor,
                          level.width, level.height, &editor.level_x, &editor.level_y);
    if (wheel.action == mouse_wheel_zoom) {
        level_commands_zoom_about(wheel.zoom_factor, ev->x, ev->y);
        return;
    }
    if (wheel.action == mouse_wheel_scroll) {
        // A drag is carried along in the notch's one step.
        if (dragging()) {
            travel_with_the_view(wheel.sideways, wheel.travel);
        }
        editor_redraw_whole();
        return;
    }
    end_drag_edit();
    editor.mouse_snap_x = 0;
    editor.mouse_snap_y = 0;
    if (view_pan_press(ev->button)) {
        return;
    }
    if (ev->button != SDL_BUTTON_LEFT && ev->button != SDL_BUTTON_RIGHT) {
        return;
    }
    int x = ev->x;
    int y = ev->y;
    editor.selection_draggable = false;
    rectangle_select_cancel();
    multi_select_reset();
    if (point_in_rectangle(x, y, &panels.level_panel)) {
        message_print("click inside level_panel");
    } else if (point_in_rectangle(x, y, &panels.object_panel)) {
        message_print("click inside object_panel");
    } else if (point_in_rectangle(x, y, &panels.preview_panel)) {
        panels.preview_panel_shoved = !panels.preview_panel_shoved;
    } else if (ev->button == SDL_BUTTON_LEFT && editor.control_held && stamp.picked) {
        // Another object of the kind picked last, as one edit; held, it drags.
        selection_struct before = editor.selection;
        edit_begin(&before);
        editor.selection_draggable = stamp_place(
            static_cast<long long>(x) * zoom.factor + editor.level_x,
            static_cast<long long>(y) * zoom.factor + editor.level_y, &editor.selection);
        selection_struct after = editor.selection;
        edit_end(&after);
    } else {
        editor.selection_draggable = true;
        click_in_view(ev->button, x, y, editor.level_x + zoom.factor * x,
                      editor.level_y + zoom.factor * y);
    }
    editor_redraw_whole();
}

void editor_mouse_button_up(const SDL_MouseButtonEvent *ev) {
    view_pan_release(ev->button);
    if (ev->button != SDL_BUTTON_LEFT) {
        return;
    }
    if (rectangle_select.active) {
        rectangle_select_follow(ev->x, ev->y);
        end_rectangle();
    }
    if (multi_select_release(&editor.selection)) {
        editor_redraw_whole();
    }
}

void editor_mouse_motion(const SDL_MouseMotionEvent *ev) {
    editor_track_pointer(ev);
    // A middle-button pan (src/view_pan) takes the motion: the level point
    // under the pointer stays, and so does an object being dragged; its
    // travel is the view's, so none of it is left to move the object after.
    const int pan = view_pan_motion(ev, zoom.factor, level.width, level.height, &editor.level_x,
                                    &editor.level_y);
    if (pan == view_pan_moved) {
        editor_redraw_whole();
    }
    if (pan != view_pan_not_taken) {
        return;
    }
    // In level pixels: at zoom 1/k the pointer's travel is k times as far.
    editor.mouse_snap_x += zoom.factor * ev->xrel;
    editor.mouse_snap_y += zoom.factor * ev->yrel;
    if (rectangle_select.active) {
        // The outline follows the pointer.
        rectangle_select_follow(ev->x, ev->y);
        view_redraw_partly();
        if ((ev->state & SDL_BUTTON(1)) == 0) {
            end_rectangle();
        }
    }
    if (!dragging()) {
        end_drag_edit();
        return;
    }
    int dx = carry(&editor.mouse_snap_x, 8);
    int dy = carry(&editor.mouse_snap_y, 2);
    unsigned long before = edit_changes();
    drag_by(dx, dy);
    editor.drag_changes += edit_changes() - before;
    view_redraw_partly();
}

// ---- State changes: the selection, the edits, dragging, scrolling, the display

void editor_reset(void) {
    panels_reset();
    editor.selection = selection_none();
    editor.selection_frame = rectangle(0, 0, 0, 0);
    editor.member_frames.clear();
    rectangle_select_reset();
    multi_select_reset();
    view_pan_reset();
    editor.selection_draggable = false;
    editor.redraw = true;
    editor.partial_redraw = false;
    editor.drag_changes = 0;
    view_cache = level_view_drawn_struct();
    display_reset();
    // Whatever lists are installed now are new to the indices.
    spatial_forget(&spatial[0]);
    spatial_forget(&spatial[1]);
    editor.level_x = 0;
    editor.level_y = 0;
    editor.mouse_x = 0;
    editor.mouse_y = 0;
    editor.mouse_state = 0;
    editor.pointer_in_window = false;
    editor.mouse_snap_x = 0;
    editor.mouse_snap_y = 0;
    editor.key_state = nullptr;
    editor.quit = false;
    editor.delta_multipier = 1;
    editor.shift_held = false;
    editor.control_held = false;
    editor.mode = editor_mode_level;
    view_aids_reset();
    zoom_reset();
    stamp_reset();
}

static void select_previous(void) {
    int t = editor.selection.selected_type;
    int other = (t + 1) % 2;
    if (editor.selection.selected_id < 0) {
        if (level.objects[t] > 0) {
            editor.selection.selected_id = level.objects[t] - 1;
        } else {
            editor.selection.selected_type = other;
            editor.selection.selected_id = level.objects[other] - 1;
        }
        return;
    }
    editor.selection.selected_id -= 1;
    if (editor.selection.selected_id == -1) {
        if (level.objects[other] > 0) {
            editor.selection.selected_type = other;
        }
        editor.selection.selected_id = level.objects[editor.selection.selected_type] - 1;
    }
}

static void select_next(void) {
    int t = editor.selection.selected_type;
    int other = (t + 1) % 2;
    if (editor.selection.selected_id < 0) {
        if (level.objects[t] > 0) {
            editor.selection.selected_id = 0;
        } else if (level.objects[other] > 0) {
            editor.selection.selected_type = other;
            editor.selection.selected_id = 0;
        }
        return;
    }
    editor.selection.selected_id += 1;
    if (editor.selection.selected_id == level.objects[t]) {
        if (level.objects[other] > 0) {
            editor.selection.selected_type = other;
        }
        editor.selection.selected_id = 0;
    }
}

// Each selected object gets a copy 8 pixels right and 8 down, right after
// it in its list; the copies are selected.
static void insert_copies(void) {
    selection_duplicate(&editor.selection, 8, 8);
}

static void delete_selected(void) {
    selection_delete(&editor.selection);
}

static void move_selected(int dx, int dy) {
    selection_move(&editor.selection, dx, dy);
}

// Steps the selected object's kind through the style's definitions of its
// type by direction -1 or +1, wrapping at both ends.
static void step_id(const level_object_struct *o, int direction) {
    int t = editor.selection.selected_type;
    int n = style.objects[t];
    if (n == 0) {
        return;
    }
    int k = o->style_id;
    if (k >= 0 && k < n) {
        k = (k + direction + n) % n;
    } else {
        k = direction < 0 ? n - 1 : 0;
    }
    edit_set_kind(t, editor.selection.selected_id, k);
}

// The drag's edit lasts from its first step until the pointer moves without
// the left button or another command comes; this closes it.
static void end_drag_edit(void) {
    if (edit_is_open()) {
        selection_struct selection = editor.selection;
        edit_end(&selection);
    }
}

// Ends the rectangle selection under way, adding what lies inside it.
static void end_rectangle(void) {
    rectangle_select_end(&editor.selection, editor.level_x, editor.level_y, zoom.factor);
    editor_redraw_whole();
}

// The whole grid steps of a drag's pending movement: they leave *snap, which
// keeps the rest with its sign (C++ % truncates toward zero).
static int carry(int *snap, int grid) {
    int step = *snap - *snap % grid;
    *snap %= grid;
    return step;
}

// Moves the dragged objects; the moves of one drag make one edit.
static void drag_by(int dx, int dy) {
    if (!edit_is_open()) {
        selection_struct selection = editor.selection;
        edit_begin(&selection);
    }
    move_selected(dx, dy);
    if (dx != 0 || dy != 0) {
        multi_select_moved();
    }
}

// The view origin moved by travel level pixels across (sideways) or down in
// one step of the wheel: the dragged objects follow on their grid, the rest
// carried in the drag remainder.
static void travel_with_the_view(bool sideways, int travel) {
    int *snap = sideways ? &editor.mouse_snap_x : &editor.mouse_snap_y;
    *snap += travel;
    int step = carry(snap, sideways ? 8 : 2);
    drag_by(sideways ? step : 0, sideways ? 0 : step);
}

// One axis of the scrolling. The keys of the commands back and forward, or the
// pointer at 0 or at last on this axis, move the view origin *origin by 2 x m
// or 4 x m, clamped to [0, size - 1]; the pointer on an edge takes the place
// of the key for its direction. Unless clamped, a dragged object travels
// along through the drag remainder *snap on a grid of grid pixels: *dx or
// *dy. Returns whether the axis acted (and so redraws).
static bool scroll_axis(int back, int forward, int pointer, int last, int size, int *origin,
                        int *snap, int grid, int *travel) {
    // Ctrl with S is the save key, not a scroll.
    bool back_held = keys_held(back, editor.key_state) && !editor.control_held;
    bool forward_held = keys_held(forward, editor.key_state) && !editor.control_held;
    if (!back_held && !forward_held && pointer != 0 && pointer != last) {
        return false;
    }
    // The steps are the view's pixels: k level pixels each at zoom 1/k.
    int m = editor.delta_multipier * zoom.factor;
    int forward_step = pointer == last ? 4 * m : forward_held ? 2 * m : 0;
    int back_step = pointer == 0 ? 4 * m : back_held ? 2 * m : 0;
    int delta = forward_step - back_step;
    *origin += delta;
    int clamped = editor_clamp_origin(*origin, size);
    if (clamped != *origin) {
        *origin = clamped;
    } else if (dragging()) {
        *snap += delta;
        *travel = carry(snap, grid);
    }
    return true;
}

void editor_scroll(void) {
    int dy = 0;
    if (scroll_axis(keys_command_scroll_up, keys_command_scroll_down, editor.mouse_y,
                    surface_height - 1, level.height, &editor.level_y, &editor.mouse_snap_y, 2,
                    &dy)) {
        if (dy != 0) {
            drag_by(0, dy);
        }
        editor_redraw_whole();
    }
    int dx = 0;
    if (scroll_axis(keys_command_scroll_left, keys_command_scroll_right, editor.mouse_x,
                    surface_width - 1, level.width, &editor.level_x, &editor.mouse_snap_x, 8,
                    &dx)) {
        if (dx != 0) {
            drag_by(dx, 0);
        }
        editor_redraw_whole();
    }
}

int video_init(int w, int h, int fullscreen) {
    bool full = fullscreen != 0;
    bool was_init = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (was_init && display_surface != nullptr && display_surface->format->palette != nullptr) {
        const SDL_Palette *palette = display_surface->format->palette;
        for (int i = 0; i < 256; i++) {
            palette_buffer[i] = i < palette->ncolors ? palette->colors[i] : SDL_Color{0, 0, 0, 0};
        }
        palette_buffer_filled = true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == -1) {
        printf("%s:%d\n", __FILE__, __LINE__);
        return -1;
    }
    char driver[32];
    if (!was_init && SDL_VideoDriverName(driver, sizeof driver) != nullptr &&
        !video_driver_shows_window(driver, getenv("SDL_VIDEODRIVER"))) {
        // Without a display the library falls back to a driver that draws
        // into the terminal or nowhere. A text-mode driver gives the terminal
        // back when stopped, before the lines are printed, so they stay on it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("the %s video driver opens no window (SDL_VIDEODRIVER=%s chooses it all "
                     "the same)",
                     driver, driver);
        printf("%s:%d\n", __FILE__, __LINE__);
        return -1;
    }
    // Before the first mode is set, the current mode is the desktop's.
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    scale_read_desktop(info != nullptr ? info->current_w : 0, info != nullptr ? info->current_h : 0,
                       w, h);
    int mode_w = w;
    int mode_h = h;
    scale_mode_size(full, w, h, &mode_w, &mode_h);
    Uint32 flags = full ? SDL_HWPALETTE | SDL_FULLSCREEN : SDL_HWPALETTE;
    SDL_Surface *window = SDL_SetVideoMode(mode_w, mode_h, 8, flags);
    if (window == nullptr) {
        scale_detach();
        display_surface = nullptr;
        printf("%s:%d\n", __FILE__, __LINE__);
        return -1;
    }
    platform_mode_set(window);
    if (was_init && palette_buffer_filled) {
        SDL_SetColors(window, palette_buffer, 0, 256);
    }
    // The picture is composed at w x h whatever the mode: on the window's
    // surface itself, or off the screen and enlarged into it. A new mode's
    // surface holds no level view yet, even where it takes the old one's place.
    view_cache_forget();
    display_surface = scale_attach(window, w, h);
    if (display_surface == nullptr) {
        printf("%s:%d\n", __FILE__, __LINE__);
        return -1;
    }
    return 0;
}

static void toggle_display_mode(void) {
    bool previous = display.fullscreen;
    display_unlock();
    display.fullscreen = !display.fullscreen;
    if (video_init(surface_width, surface_height, display.fullscreen) != 0) {
        // Back to the mode that worked; without even that there is nothing to draw on.
        display.fullscreen = previous;
        if (video_init(surface_width, surface_height, display.fullscreen) != 0) {
            editor.quit = true;
            return;
        }
    }
    display_lock();
}

// ---- Drawing: the level view, the selection frames, the composition of a frame

// Glyph frame of a character, capitals as small letters, or -1 for none.
// Only these characters have glyphs, so folding A to Z is all that tolower
// would do for them in any locale, without a library call per character.
static int glyph_frame(int c) {
    if (c >= '0' && c <= '9') {
        return c - 18;
    }
    if (c >= 'a' && c <= 'z') {
        return c - 57;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 'a' - 57;
    }
    if (c == ' ') {
        return 66;
    }
    if (c == '!') {
        return 67;
    }
    return -1;
}

void blit_text(SDL_Surface *dest, int x, int y, const graphics_struct *font, const char *text) {
    for (int i = 0; text[i] != '\0'; i++) {
        // A cell beyond the int range lies beyond any surface, and so does every later one.
        long long cell_x = static_cast<long long>(x) + 8LL * i;
        if (cell_x > INT_MAX) {
            break;
        }
        int frame = glyph_frame(static_cast<unsigned char>(text[i]));
        if (frame >= 0) {
            graphics_blit(dest, static_cast<int>(cell_x), y, font, frame, 8, 8);
        }
    }
}

// Draws onto dest the objects of list type named by listed (increasing
// indices) whose id is at least id_min, at their level position minus (x, y).
static void draw_listed(SDL_Surface *dest, int x, int y, int type, int id_min,
                        const std::vector<int> &listed) {
    level_object_struct *objects = level.object[type];
    const style_object_struct *definitions = style.object[type];
    // The index finds the objects near the view; each box is still tested
    // against the surface before anything else is done with it. In 64 bits,
    // since the view origin is any int.
    const long long w = dest->w;
    const long long h = dest->h;
    for (int j : listed) {
        level_object_struct *o = &objects[j];
        int k = object_style_id(o, &style, type);
        if (k == -1) {
            continue;
        }
        const style_object_struct *s = &definitions[k];
        // The box reaches the surface when 0 <= left + box width - 1 <
        // surface width + box width - 1, and the same downwards: one unsigned
        // comparison per axis.
        const style_box_struct box =
            style_box(s, static_cast<long long>(o->x) - x, static_cast<long long>(o->y) - y);
        const long long box_w = box.right - box.left;
        const long long box_h = box.bottom - box.top;
        const long long left = box.left;
        const long long top = box.top;
        const bool outside = (static_cast<unsigned long long>(left + box_w - 1) >=
                              static_cast<unsigned long long>(w + box_w - 1)) |
                             (static_cast<unsigned long long>(top + box_h - 1) >=
                              static_cast<unsigned long long>(h + box_h - 1));
        if (outside || static_cast<int>(o->id) < id_min) {
            continue;
        }
        style_blit_object(dest, o->x - x, o->y - y, &style, type, k, 0);
        if (s->frames > 1) {
            style_blit_object(dest, o->x - x, o->y - y, &style, type, k, 1);
        }
    }
}

// Every object's cached style index as a pass over the whole list leaves it;
// fingerprint is that of the style's definitions of type.
static void resolve_style_ids(int type, unsigned long long fingerprint) {
    spatial_resolve(&spatial[type], level.objects[type], level.object[type], &style, type,
                    fingerprint);
}

void draw_objects(int x, int y, int type, int id_min) {
    resolve_style_ids(type, spatial_style_fingerprint(&style, type));
    std::vector<int> near;
    find_near(type, x, y, display_surface->w, display_surface->h, &near);
    draw_listed(display_surface, x, y, type, id_min, near);
}

// Fills every pixel of the surface, row by row, with one plain memset per
// row: the display library's general fill costs several times as much.
static void fill_surface(SDL_Surface *dest, Uint8 colour) {
    Uint8 *pixels = static_cast<Uint8 *>(dest->pixels);
    if (pixels == nullptr || dest->w <= 0 || dest->h <= 0) {
        return;
    }
    const size_t pitch = dest->pitch;
    const size_t w = static_cast<size_t>(dest->w);
    if (pitch == w) {
        memset(pixels, colour, w * static_cast<size_t>(dest->h));
        return;
    }
    for (int row = 0; row < dest->h; row++) {
        memset(pixels + row * pitch, colour, w);
    }
}

// The view that the level view's frames are placed on now.
static object_frame_view_struct frame_view(void) {
    return {editor.level_x, editor.level_y, zoom.factor, display_surface->w, display_surface->h};
}

// A part of dest that drawing treats as a surface of its own: the drawing
// operations read only its size, pitch and pixels, and clip to its edges. It
// is never handed to the display library.
static SDL_Surface surface_part(SDL_Surface *dest, const SDL_Rect &part) {
    SDL_Surface view = SDL_Surface();
    view.format = dest->format;
    view.w = part.w;
    view.h = part.h;
    view.pitch = dest->pitch;
    view.pixels =
        static_cast<Uint8 *>(dest->pixels) + static_cast<ptrdiff_t>(part.y) * dest->pitch + part.x;
    return view;
}

// The level view inside part of display_surface, as the whole view has it
// there: filled with entry 0, then every object whose box reaches the part
// drawn in the three passes' order, each clipped to the part.
static void compose_level_part(const SDL_Rect &part, const unsigned long long fingerprints[2]) {
    resolve_style_ids(0, fingerprints[0]);
    resolve_style_ids(1, fingerprints[1]);
    if (part.w == 0 || part.h == 0 || display_surface->pixels == nullptr) {
        return;
    }
    SDL_Surface view = surface_part(display_surface, part);
    fill_surface(&view, 0);
    const int x = editor.level_x + part.x;
    const int y = editor.level_y + part.y;
    std::vector<int> near[2];
    find_near(0, x, y, part.w, part.h, &near[0]);
    find_near(1, x, y, part.w, part.h, &near[1]);
    for (const level_pass_struct &pass : level_passes) {
        draw_listed(&view, x, y, pass.type, pass.id_min, near[pass.type]);
    }
}

// The outlines over the level view as it is now: the selection frame around
// the selected object (its position left as it was when there is none), the
// other selected objects' frames and the rectangle selection's outline.
static view_redraw_outlines_struct outlines_due(void) {
    view_redraw_outlines_struct due;
    due.selection_frame = editor.selection_frame;
    level_object_struct *o = editor_selected_object();
    if (o == nullptr || !object_frame_place(o, editor.selection.selected_type, frame_view(),
                                            &due.selection_frame)) {
        // Nothing selected, or its frame misses the surface: none is drawn.
        due.selection_frame.w = 0;
        due.selection_frame.h = 0;
    }
    due.member_frames = multi_select_frames(&editor.selection, frame_view());
    due.rectangle_frame = rectangle_select_outline(editor.level_x, editor.level_y, zoom.factor,
                                                   display_surface->w, display_surface->h);
    return due;
}

// The whole level view, for the style's definitions of these fingerprints.
static void draw_whole_level_view(const unsigned long long fingerprints[2]) {
    if (zoom.factor != 1) {
        resolve_style_ids(0, fingerprints[0]);
        resolve_style_ids(1, fingerprints[1]);
        zoom_compose(display_surface, editor.level_x, editor.level_y, zoom.factor);
        zoom_aids_draw(display_surface, editor.level_x, editor.level_y, zoom.factor);
    } else {
        compose_level_part(rectangle(0, 0, display_surface->w, display_surface->h), fingerprints);
        view_aids_draw(display_surface, editor.level_x, editor.level_y);
    }
    view_redraw_place(outlines_due());
    view_redraw_drawn(fingerprints, display_surface->w, display_surface->h);
}

void editor_draw_level_view(void) {
    if (display_surface == nullptr || !editor.redraw) {
        return;
    }
    const unsigned long long fingerprints[2] = {spatial_style_fingerprint(&style, 0),
                                                spatial_style_fingerprint(&style, 1)};
    draw_whole_level_view(fingerprints);
}

// Draws again only what drag steps and the rectangle selection's outline
// changed since the level view was drawn (src/view_redraw says where), and
// adds it to *damage.
static void redraw_changed_parts(const unsigned long long fingerprints[2], damage_struct *damage) {
    // The cached style indices, which the frames read, as the drawing leaves them.
    resolve_style_ids(0, fingerprints[0]);
    resolve_style_ids(1, fingerprints[1]);
    const int w = display_surface->w;
    const int h = display_surface->h;
    for (const SDL_Rect &part : view_redraw_changed_parts(outlines_due(), w, h)) {
        compose_level_part(part, fingerprints);
        damage_add(damage, part.x, part.y, part.w, part.h, w, h);
    }
    view_redraw_drawn(fingerprints, w, h);
}

void editor_draw_overlays(const frame_state_struct *frame, damage_struct *damage) {
    if (display_surface == nullptr) {
        return;
    }
    // Every outline of this frame at the phase the selection frame starts at.
    int phase = box_dashed_phase();
    multi_select_draw_frames(display_surface, editor.member_frames, phase);
    const SDL_Rect &outline = rectangle_select.frame;
    box_dashed_at(display_surface, outline.x, outline.y, outline.w, outline.h, phase);
    box_dashed(display_surface, editor.selection_frame.x, editor.selection_frame.y,
               editor.selection_frame.w, editor.selection_frame.h);
    if (damage != nullptr) {
        view_redraw_add_outlines(damage, display_surface->w, display_surface->h);
    }
    panels_draw(frame, damage);
}

void editor_level_view_draw(const frame_state_struct *frame, damage_struct *damage) {
    if (orientation_went()) {
        // The first edit: the view again without the line over it.
        view_cache_forget();
        editor_redraw_whole();
    }
    if (editor.redraw && display_surface != nullptr) {
        const unsigned long long fingerprints[2] = {spatial_style_fingerprint(&style, 0),
                                                    spatial_style_fingerprint(&style, 1)};
        if (view_redraw_unchanged(fingerprints, outlines_due())) {
            // The picture is the one the redraw would draw: nothing to send.
            view_redraw_drawn(fingerprints, display_surface->w, display_surface->h);
        } else {
            if (view_cache_only_drag_changes(fingerprints)) {
                redraw_changed_parts(fingerprints, damage);
            } else {
                draw_whole_level_view(fingerprints);
                damage_whole(damage);
            }
            // Over the view as it was just drawn, under the outlines and panels.
            orientation_draw(display_surface, panels.level_panel.h, damage);
        }
    }
    editor_draw_overlays(frame, damage);
}

void editor_compose(const frame_state_struct *frame, damage_struct *damage) {
    damage_struct unused;
    if (damage == nullptr) {
        damage = &unused;
    }
    damage_clear(damage);
    panels_place();
    if (mode_shows_level_view()) {
        editor_level_view_draw(frame, damage);
    }
    mode_draw(frame, damage);
    if (editor.mode != editor_mode_level) {
        // A mode over the level view leaves a picture that is not the level
        // view's: its next drawing starts from nothing.
        editor_level_view_covered();
    }
}

void editor_level_view_covered(void) {
    view_cache_forget();
}

// ---- The frame loop and the program

void editor_frame(void) {
    frame_state_struct frame;
    frame.ticks = SDL_GetTicks();
    Uint32 deadline = frame.ticks + frame_milliseconds;
    editor_sample_modifiers();
    SDL_Event ev;
    bool took_events = false;
    // Once the start screen has chosen a level, the events after it are the
    // level view's: they wait in the queue for its first frame.
    while (!(editor.mode == editor_mode_start && start_screen_has_chosen()) &&
           platform_poll_event(&ev)) {
        editor_handle_event(&ev);
        took_events = true;
    }
    launch_reap();
    if (session_signalled()) {
        editor.quit = true;
    }
    if (mode_scrolls()) {
        editor_scroll();
    }
    session_keep_recovery_copy(&frame);
    session_update_title(&frame);
    damage_struct damage;
    editor_compose(&frame, &damage);
    display_present(&damage);
    // Signed, so that an overrun frame does not wait at all.
    Sint32 delay = static_cast<Sint32>(deadline - SDL_GetTicks());
    if (delay > 0) {
        platform_delay(static_cast<Uint32>(delay),
                       !took_events && !damage.whole && damage.count == 0,
                       session_due(frame.ticks));
    }
}

int quorvedit_main(int argc, char **argv) {
    options_struct options;
    if (options_parse(argc, argv, &options) != 0) {
        return 2;
    }
    int status = 0;
    if (start_up_text_only(&options, &status)) {
        return status;
    }
    editor_reset();
    display.whole_frames = options.whole_frames;
    session_reset();
    message_reset();
    history_clear(&history);
    if (start_up_enter_data(&options) != 0) {
        return 1;
    }
    printf("quorvedit %s, level editor\n", quorvedit_version);
    preferences_start();
    preferences_report(&preferences, false);
    // Quitting with unsaved edits asks first in a session begun on the
    // start screen (a menu may have started it without a terminal), or as
    // the preferences say.
    quit_question.ask = preferences_ask_before_quit(&preferences, options.start);
    scale_reset(start_up_scale(&options));
    video_driver_prefer_software();
    std::string no_window;
    if (start_up_window_driver(&no_window) != 0) {
        // The window's line, then why there is none.
        printf("%s:%d\n", __FILE__, __LINE__);
        printf("%s\n", no_window.c_str());
        return 1;
    }
    // Caught before the display library starts, so that no stop signal is
    // lost in between (it would install a handler of its own).
    session_catch_signals();
    if (SDL_Init(0) != 0) {
        printf("Failed to initialize SDL: %s\n", SDL_GetError());
    }
    if (video_init(surface_width, surface_height, 0) != 0) {
        // The display library's own reason: no display, a driver that refuses...
        const char *reason = SDL_GetError();
        printf("%s\n", reason[0] != '\0' ? reason : "the display library gives no reason");
        // Nothing is loaded yet, so there is nothing else to release.
        SDL_Quit();
        return 1;
    }
    SDL_EnableKeyRepeat(editor_key_repeat_delay, editor_key_repeat_interval);
    editor.key_state = platform_key_state();
    if (options.start) {
        // The start screen's frames until it has chosen a level.
        start_up_open_start_screen();
        while (start_up_choosing()) {
            editor_frame();
        }
    }
    if (options.start && !start_up_take_choice(&options)) {
        display_unlock();
        scale_release();
        SDL_Quit();
        display_surface = nullptr;
        return 0;
    }
    session_loaded_part("font", graphics_load(&font, graphics_font_name));
    session_open_level(&options);
    // The loaded lists replace whatever the indices knew.
    spatial_forget(&spatial[0]);
    spatial_forget(&spatial[1]);
    editor_load_style_and_tribe();
    display_lock();
    editor.key_state = platform_key_state();
    // A stop signal that ended the wait for the level's lock ends the run.
    editor.quit = session_signalled();
    session_start_clock(SDL_GetTicks());
    if (!session.level_loaded && no_data_page_needed()) {
        // Not a black window: what the folder lacks and how to get data.
        mode_open(editor_mode_no_data);
    } else if (options.start) {
        mode_open(start_screen_next_mode());
    }

    while (!editor.quit) {
        editor_frame();
    }

    session_end();
    display_unlock();
    style_free(&style);
    tribe_free(&tribe);
    level_free(&level);
    graphics_free(&font);
    history_clear(&history);
    scale_release();
    SDL_Quit();
    // The display library released the surface with everything else.
    display_surface = nullptr;
    return 0;
}
