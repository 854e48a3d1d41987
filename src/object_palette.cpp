// The object palette: its layout, the drawing of its pages and cells, its
// input, and the pick that re-kinds the selected object or places a new one.
#include "object_palette.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "blit.h"
#include "edit.h"
#include "editor.h"
#include "graphics.h"
#include "history.h"
#include "keys.h"
#include "level.h"
#include "message.h"
#include "names.h"
#include "panels.h"
#include "screen.h"
#include "selection.h"
#include "stamp.h"
#include "zoom.h"

// The panels' fill, on which the font's text is drawn, and the level view's
// background, on which the definitions are meant to be seen.
static const Uint8 paper = 255;
static const Uint8 background = 0;

// The line of keys from the key table, the other type's key only where it
// does something: with nothing selected.
static std::string keys_line(bool selection) {
    std::vector<const keys_foot_struct *> entries = keys_foot_entries(editor_mode_palette, 0);
    std::vector<const keys_foot_struct *> shown;
    for (const keys_foot_struct *entry : entries) {
        if (!selection || entry->command != keys_command_palette_other_type) {
            shown.push_back(entry);
        }
    }
    return keys_foot_join(shown);
}

object_palette_struct object_palette = {0, 0, -1, 0, 0, false, std::string()};

void object_palette_layout(int x, int y, int width, int rows,
                           object_palette_layout_struct *layout) {
    layout->x = x;
    layout->y = y;
    layout->width = width;
    layout->columns = width / object_palette_cell_width > 0 ? width / object_palette_cell_width : 1;
    layout->rows = rows > 0 ? rows : 0;
    layout->grid_x = x + (width - layout->columns * object_palette_cell_width) / 2;
    layout->grid_y = y + object_palette_title_height;
}

void object_palette_screen_layout(object_palette_layout_struct *layout) {
    int height = surface_height - panels.level_panel.h - object_palette_title_height -
                 object_palette_help_height;
    int rows = height / object_palette_cell_height;
    object_palette_layout(0, 0, surface_width, rows > 0 ? rows : 1, layout);
}

int object_palette_page_height(int rows) {
    return object_palette_title_height + rows * object_palette_cell_height;
}

int object_palette_rows_for(int count, int columns) {
    return count > 0 ? (count + columns - 1) / columns : 0;
}

void object_palette_cell_corner(const object_palette_layout_struct *layout, int first_row, int k,
                                int *x, int *y) {
    *x = layout->grid_x + (k % layout->columns) * object_palette_cell_width;
    *y = layout->grid_y + (k / layout->columns - first_row) * object_palette_cell_height;
}

int object_palette_cell_at(const object_palette_layout_struct *layout, int first_row, int count,
                           int x, int y) {
    long long dx = static_cast<long long>(x) - layout->grid_x;
    long long dy = static_cast<long long>(y) - layout->grid_y;
    if (dx < 0 || dy < 0 ||
        dx >= static_cast<long long>(layout->columns) * object_palette_cell_width ||
        dy >= static_cast<long long>(layout->rows) * object_palette_cell_height) {
        return -1;
    }
    long long row = first_row + dy / object_palette_cell_height;
    long long k = row * layout->columns + dx / object_palette_cell_width;
    return k < count ? static_cast<int>(k) : -1;
}

void object_palette_picture_size(const style_object_struct *d, int *width, int *height) {
    const int w = static_cast<int>(style_box_width(d));
    const int h = static_cast<int>(style_box_height(d));
    const int box_w = object_palette_box_width;
    const int box_h = object_palette_box_height;
    if (w <= box_w && h <= box_h) {
        *width = w;
        *height = h;
    } else if (w * box_h >= h * box_w) {
        // The width is the tighter side.
        *width = box_w;
        *height = h * box_w / w > 0 ? h * box_w / w : 1;
    } else {
        *width = w * box_h / h > 0 ? w * box_h / h : 1;
        *height = box_h;
    }
}

// Fills the w x h rectangle at (x, y), clipped to dest. Not SDL_FillRect,
// whose 16-bit rectangle cannot reach down a tall contact sheet.
static void fill(SDL_Surface *dest, int x, int y, int w, int h, Uint8 colour) {
    blit_clip_struct clip;
    if (dest->pixels == nullptr || !blit_clip(dest, x, y, w, h, &clip)) {
        return;
    }
    Uint8 *pixels = static_cast<Uint8 *>(dest->pixels);
    const size_t length = static_cast<size_t>(clip.last_x - clip.first_x);
    for (long long row = clip.first_y; row < clip.last_y; row++) {
        memset(pixels + ((y + row) * dest->pitch + x + clip.first_x), colour, length);
    }
}

// A frame two pixels wide whose outer edge is the w x h rectangle at (x, y).
static void ring(SDL_Surface *dest, int x, int y, int w, int h, Uint8 colour) {
    fill(dest, x, y, w, 2, colour);
    fill(dest, x, y + h - 2, w, 2, colour);
    fill(dest, x, y + 2, 2, h - 4, colour);
    fill(dest, x + w - 2, y + 2, 2, h - 4, colour);
}

void object_palette_draw_cell(SDL_Surface *dest, int x, int y, int type, int k, bool current) {
    if (type < 0 || type > 1 || k < 0 || k >= style.objects[type]) {
        return;
    }
    const style_object_struct *d = &style.object[type][k];
    const int box_x = x + object_palette_box_x;
    const int box_y = y + object_palette_box_y;
    fill(dest, box_x, box_y, object_palette_box_width, object_palette_box_height, background);
    if (current) {
        ring(dest, x + object_palette_ring_x, y + object_palette_ring_y, object_palette_ring_width,
             object_palette_ring_height, background);
    }
    int w = 0;
    int h = 0;
    object_palette_picture_size(d, &w, &h);
    const int picture_x = box_x + (object_palette_box_width - w) / 2;
    const int picture_y = box_y + (object_palette_box_height - h) / 2;
    if (w == style_box_width(d) && h == style_box_height(d)) {
        style_blit_object(dest, picture_x, picture_y, &style, type, k, 0);
    } else {
        style_blit_object_scaled(dest, picture_x, picture_y, w, h, &style, type, k, 0);
    }
    char id[64];
    snprintf(id, sizeof id, "%u", static_cast<unsigned>(d->id));
    // With a name in the style's names file, the id line carries it as far
    // as the cell is wide.
    const char *name = names_get(&names, type, d->id);
    if (name != nullptr) {
        snprintf(id, sizeof id, "%u %.*s", static_cast<unsigned>(d->id),
                 object_palette_cell_width / 8 - 1 - static_cast<int>(strlen(id)), name);
    }
    const int text_w = 8 * static_cast<int>(strlen(id));
    blit_text(dest, x + (object_palette_cell_width - text_w) / 2, y + object_palette_id_y, &font,
              id);
}

void object_palette_draw_page(SDL_Surface *dest, const object_palette_layout_struct *layout,
                              int style_number, int type, int first_row, int current) {
    fill(dest, layout->x, layout->y, layout->width, object_palette_page_height(layout->rows),
         paper);
    const int count = type >= 0 && type <= 1 ? style.objects[type] : 0;
    const char *name = type == 0 ? "perm" : "temp";
    const int first = first_row * layout->columns;
    int last = (first_row + layout->rows) * layout->columns;
    last = last < count ? last : count;
    char title[96];
    if (count == 0) {
        snprintf(title, sizeof title, "style %d %s objects none", style_number, name);
    } else {
        snprintf(title, sizeof title, "style %d %s objects %d to %d of %d", style_number, name,
                 first + 1, last, count);
    }
    blit_text(dest, layout->x + 4, layout->y + 2, &font, title);
    for (int k = first; k < last; k++) {
        int x = 0;
        int y = 0;
        object_palette_cell_corner(layout, first_row, k, &x, &y);
        object_palette_draw_cell(dest, x, y, type, k, k == current);
    }
}

// The highest first row: the last rows fill the view, or row 0.
static int last_first_row(const object_palette_layout_struct *layout, int count) {
    int rows = object_palette_rows_for(count, layout->columns);
    return rows > layout->rows ? rows - layout->rows : 0;
}

// Scrolls the view just far enough that the highlight's row shows.
static void follow_highlight(object_palette_struct *p) {
    object_palette_layout_struct layout;
    object_palette_screen_layout(&layout);
    int row = p->highlight / layout.columns;
    if (row < p->first_row) {
        p->first_row = row;
    } else if (row >= p->first_row + layout.rows) {
        p->first_row = row - layout.rows + 1;
    }
}

static void scroll_by(object_palette_struct *p, int rows) {
    object_palette_layout_struct layout;
    object_palette_screen_layout(&layout);
    int last = last_first_row(&layout, style.objects[p->type]);
    int row = p->first_row + rows;
    p->first_row = row < 0 ? 0 : row > last ? last : row;
}

void object_palette_open(void) {
    object_palette_struct *p = &object_palette;
    level_object_struct *o = editor_selected_object();
    p->type = o != nullptr ? editor.selection.selected_type : 0;
    p->current = o != nullptr ? object_style_id(o, &style, p->type) : -1;
    p->highlight = p->current >= 0 ? p->current : 0;
    p->first_row = 0;
    // A name being typed when the palette was last ended is abandoned.
    p->naming = false;
    p->name.clear();
    follow_highlight(p);
    p->drawn_first_row = p->first_row;
}

void object_palette_close(void) {
    // What the palette showed stays for the next opening, which sets it anew.
}

bool object_palette_scrolls(void) {
    return false;
}

// Where a new object of definition d goes: its box centred on the level view
// above the panels, its corner rounded down to the 8 x 2 grid; coordinates
// wrap at 16 bits as every move does.
static void centre_of_view(const style_object_struct *d, Sint16 *x, Sint16 *y) {
    // The view covers k level pixels a pixel at zoom 1/k.
    long long view_w = static_cast<long long>(zoom.factor) * surface_width;
    long long view_h =
        static_cast<long long>(zoom.factor) * (surface_height - panels.level_panel.h);
    long long left = editor.level_x + zoom_floor_div(view_w - style_box_width(d), 2);
    long long top = editor.level_y + zoom_floor_div(view_h - style_box_height(d), 2);
    *x = static_cast<Sint16>(static_cast<Uint16>(zoom_floor_div(left, 8) * 8 & 0xFFFF));
    *y = static_cast<Sint16>(static_cast<Uint16>(zoom_floor_div(top, 2) * 2 & 0xFFFF));
}

// Gives the selected object definition k, or places a new object of it, as
// one edit; then back to the level view.
static void pick(int k) {
    const int t = object_palette.type;
    // The kind Space and Ctrl+click place more of.
    stamp_remember(t, style.object[t][k].id);
    selection_struct before = editor.selection;
    edit_begin(&before);
    if (editor_selected_object() != nullptr) {
        // The palette shows the selected object's type.
        edit_set_kind(editor.selection.selected_type, editor.selection.selected_id, k);
    } else {
        const style_object_struct *d = &style.object[t][k];
        level_object_struct placed;
        placed.id = d->id;
        centre_of_view(d, &placed.x, &placed.y);
        placed.style_id = k;
        // A full list refuses it (with a line); the selection stays.
        selection_struct placed_alone = selection_none();
        if (selection_append(&placed_alone, t, &placed, true)) {
            editor.selection = placed_alone;
            editor.selection_draggable = true;
        }
    }
    selection_struct after = editor.selection;
    edit_end(&after);
}

// Steps the highlight by direction -1 or +1 in the style's order, wrapping.
static void step(object_palette_struct *p, int direction) {
    int n = style.objects[p->type];
    if (n > 0) {
        p->highlight = (p->highlight + direction + n) % n;
    }
}

// Moves the highlight a row up (-1) or down (+1); down from above the last
// row onto a shorter last row it goes to the last definition.
static void step_rows(object_palette_struct *p, int direction) {
    object_palette_layout_struct layout;
    object_palette_screen_layout(&layout);
    int n = style.objects[p->type];
    int k = p->highlight + direction * layout.columns;
    if (k >= 0 && k < n) {
        p->highlight = k;
    } else if (direction > 0 && p->highlight / layout.columns < (n - 1) / layout.columns) {
        p->highlight = n - 1;
    }
}

// The character a key types into a name, or 0.
static char typed_character(const SDL_KeyboardEvent *ev) {
    SDLKey key = ev->keysym.sym;
    bool shift = (ev->keysym.mod & (KMOD_LSHIFT | KMOD_RSHIFT)) != 0;
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<char>((shift ? 'A' : 'a') + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<char>('0' + (key - SDLK_0));
    }
    if (key == SDLK_SPACE || key == SDLK_MINUS || key == SDLK_PERIOD) {
        return static_cast<char>(key);
    }
    return 0;
}

// N: typing a name for the highlighted definition; Return writes the names
// file, Escape abandons it.
static void naming_key(const SDL_KeyboardEvent *ev) {
    object_palette_struct *p = &object_palette;
    mode_redraw[editor_mode_palette] = true;
    switch (ev->keysym.sym) {
    case SDLK_ESCAPE:
        p->naming = false;
        return;
    case SDLK_BACKSPACE:
        if (!p->name.empty()) {
            p->name.erase(p->name.size() - 1);
        }
        return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: {
        p->naming = false;
        if (p->highlight >= style.objects[p->type]) {
            return;
        }
        if (!p->name.empty() && !names_valid(p->name.c_str())) {
            message_print("%s:%d \"%s\" is not 1 to %zu characters without a blank at either end",
                          __FILE__, __LINE__, p->name.c_str(), names_name_limit);
            return;
        }
        // Only this object's line of the file changes; what another editor
        // named since is kept, and shown.
        names_struct named;
        Uint16 id = style.object[p->type][p->highlight].id;
        if (names_rename_in_file(level.style, p->type, id, p->name.c_str(), &named) == 0) {
            names = named;
        }
        return;
    }
    default: {
        char c = typed_character(ev);
        if (c != 0 && p->name.size() < names_name_limit) {
            p->name += c;
        }
        return;
    }
    }
}

static int key_down(const SDL_KeyboardEvent *ev) {
    object_palette_struct *p = &object_palette;
    if (p->naming) {
        naming_key(ev);
        return mode_stay;
    }
    const bool alt = (ev->keysym.mod & (KMOD_LALT | KMOD_RALT)) != 0;
    const bool control = (ev->keysym.mod & (KMOD_LCTRL | KMOD_RCTRL)) != 0;
    mode_redraw[editor_mode_palette] = true;
    const int command = keys_lookup(editor_mode_palette, ev->keysym.sym, ev->keysym.mod);
    switch (command) {
    case keys_command_palette_name:
        if (p->highlight < style.objects[p->type]) {
            const char *name = names_get(&names, p->type, style.object[p->type][p->highlight].id);
            p->naming = true;
            p->name = name == nullptr ? "" : name;
        }
        return mode_stay;
    case keys_command_palette_close:
        return mode_leave;
    case keys_command_palette_help:
        return editor_mode_help;
    case keys_command_palette_pick:
        // Alt+Return is the display mode's key, never a pick.
        if (!alt && p->highlight < style.objects[p->type]) {
            pick(p->highlight);
            return mode_leave;
        }
        break;
    case keys_command_palette_left:
        step(p, -1);
        break;
    case keys_command_palette_right:
        step(p, +1);
        break;
    case keys_command_palette_up:
        step_rows(p, -1);
        break;
    case keys_command_palette_down:
        step_rows(p, +1);
        break;
    case keys_command_palette_other_type:
        if (editor_selected_object() == nullptr) {
            p->type = 1 - p->type;
            p->highlight = 0;
            p->first_row = 0;
        }
        break;
    case keys_command_palette_scroll_up:
        // As in the level view, W and S do not scroll while Ctrl is held.
        if (!control) {
            scroll_by(p, -1);
        }
        return mode_stay;
    case keys_command_palette_scroll_down:
        if (!control) {
            scroll_by(p, +1);
        }
        return mode_stay;
    default:
        return keys_unhandled(command);
    }
    follow_highlight(p);
    return mode_stay;
}

static int button_down(const SDL_MouseButtonEvent *ev) {
    object_palette_struct *p = &object_palette;
    if (ev->button == SDL_BUTTON_WHEELUP || ev->button == SDL_BUTTON_WHEELDOWN) {
        scroll_by(p, ev->button == SDL_BUTTON_WHEELUP ? -1 : +1);
        mode_redraw[editor_mode_palette] = true;
        return mode_stay;
    }
    if (ev->button != SDL_BUTTON_LEFT) {
        return mode_stay;
    }
    // The panels lie over the palette.
    const int x = ev->x;
    const int y = ev->y;
    if (point_in_rectangle(x, y, &panels.level_panel) ||
        point_in_rectangle(x, y, &panels.object_panel) ||
        point_in_rectangle(x, y, &panels.preview_panel)) {
        return mode_stay;
    }
    object_palette_layout_struct layout;
    object_palette_screen_layout(&layout);
    int k = object_palette_cell_at(&layout, p->drawn_first_row, style.objects[p->type], x, y);
    if (k >= 0) {
        pick(k);
        return mode_leave;
    }
    return mode_stay;
}

int object_palette_event(const SDL_Event *ev) {
    switch (ev->type) {
    case SDL_KEYDOWN:
        return key_down(&ev->key);
    case SDL_MOUSEBUTTONDOWN:
        return button_down(&ev->button);
    default:
        return mode_stay;
    }
}

void object_palette_draw(const frame_state_struct *frame, damage_struct *damage) {
    if (display_surface == nullptr) {
        return;
    }
    // The palette covers the level view, which does not change under it.
    damage_whole(damage);
    object_palette_struct *p = &object_palette;
    object_palette_layout_struct layout;
    object_palette_screen_layout(&layout);
    if (mode_redraw[editor_mode_palette]) {
        object_palette_draw_page(display_surface, &layout, level.style, p->type, p->first_row,
                                 p->current);
        // The page, then the line of keys down to the panels' top line.
        const int help_y = layout.grid_y + layout.rows * object_palette_cell_height;
        fill(display_surface, layout.x, help_y, layout.width,
             surface_height - panels.level_panel.h - help_y, paper);
        const std::string keys = keys_line(editor_selected_object() != nullptr);
        std::string naming = "name " + p->name + "_  return writes it  escape abandons it";
        blit_text(display_surface, layout.x + 4, help_y + 4, &font,
                  p->naming ? naming.c_str() : keys.c_str());
        p->drawn_first_row = p->first_row;
        mode_redraw[editor_mode_palette] = false;
    }
    const int row = p->highlight / layout.columns;
    if (p->highlight < style.objects[p->type] && row >= p->drawn_first_row &&
        row < p->drawn_first_row + layout.rows) {
        int x = 0;
        int y = 0;
        object_palette_cell_corner(&layout, p->drawn_first_row, p->highlight, &x, &y);
        box_dashed(display_surface, x, y, object_palette_cell_width, object_palette_cell_height);
    }
    panels_draw(frame);
}
