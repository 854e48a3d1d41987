// The level list: reading the folder's levels and their thumbnails, the
// cells, the keys, and opening another level or a new one through the
// session.
#include "level_list.h"

#include <algorithm>
#include <cstdio>

#include "blit.h"
#include "display.h"
#include "keys.h"
#include "level.h"
#include "level_folder.h"
#include "messages_page.h"
#include "mode.h"
#include "open_level.h"
#include "panels.h"
#include "scale.h"
#include "screen.h"
#include "session.h"
#include "style.h"
#include "text_page.h"

// Fills the list once on opening, then serves keys, clicks and drawing from that snapshot until it
// is closed. A choice passes through ask_or_go, which calls go at once or parks the entry in
// ask_entry until answer gets a deciding key; go closes the mode before the session changes level.
// Thumbnails are drawn from the globals level and style, so read_entry swaps another level's in
// and must put the editor's back. The page is repainted only when editor.redraw is set, while the
// highlight and the panels are drawn on every call in this mode.
level_list_struct level_list;

static void follow_highlight(void);

static const Uint8 paper = 255;

// Draws the thumbnail of the level in the global record with the global
// style into entry's thumbnail.
static void build_thumbnail(level_list_entry_struct *entry) {
    // The size passed is the picture box plus the overview's margin and one pixel on each side.
    // The area is then moved back by that same margin + 1, so the thumbnail is placed relative to
    // the box corner rather than the screen.
    overview_place(&entry->thumbnail, level.width, level.height,
                   level_list_box_width + 2 * overview_margin + 2,
                   level_list_box_height + 2 * overview_margin + 2);
    entry->thumbnail.area.x = static_cast<Sint16>(entry->thumbnail.area.x - overview_margin - 1);
    entry->thumbnail.area.y = static_cast<Sint16>(entry->thumbnail.area.y - overview_margin - 1);
    overview_build(&entry->thumbnail);
}

// Level n read through the one load (flags as level_load_at takes them), its
// thumbnail drawn with its own style; the globals are the editor's again
// afterwards.
static void read_entry(int n, int flags, level_list_entry_struct *entry) {
    level_struct other = {};
    entry->loaded = level_load_at("", &other, n, flags) == 0;
    entry->header_read = other.seen.file[0].name[0] != '\0';
    entry->style = other.style;
    entry->objects[0] = other.objects[0];
    entry->objects[1] = other.objects[1];
    if (entry->header_read) {
        level_struct kept_level = level;
        style_struct kept_style = style;
        style_struct other_style = {};
        bool own_style = other.style != kept_level.style;
        if (own_style) {
            style_load(&other_style, other.style);
            style = other_style;
        }
        entry->colours.assign(style.palette, style.palette + level_list_colour_count);
        level = other;
        build_thumbnail(entry);
        other = level;
        if (own_style) {
            other_style = style;
            style_free(&other_style);
        }
        level = kept_level;
        style = kept_style;
    }
    level_free(&other);
}

void level_list_open(void) {
    std::vector<int> numbers;
    level_folder_numbers("", &numbers);
    bool current_listed = false;
    for (int n : numbers) {
        current_listed = current_listed || n == session.level_number;
    }
    if (!current_listed) {
        // A new level not saved yet, or one whose file is missing.
        numbers.push_back(session.level_number);
        std::sort(numbers.begin(), numbers.end());
    }
    level_list.entries.clear();
    level_list.highlight = 0;
    // The first load removes what killed saves left in LEVELS/; the others
    // leave that listing of the whole folder out.
    level_list.read_flags = 0;
    for (int n : numbers) {
        level_list_entry_struct entry = {};
        entry.number = n;
        entry.read = n == session.level_number;
        if (n == session.level_number) {
            // The current level as it stands, unsaved edits and all.
            entry.loaded = session.level_loaded;
            entry.header_read = true;
            entry.style = level.style;
            entry.objects[0] = level.objects[0];
            entry.objects[1] = level.objects[1];
            entry.colours.assign(style.palette, style.palette + level_list_colour_count);
            build_thumbnail(&entry);
            level_list.highlight = static_cast<int>(level_list.entries.size());
        }
        level_list.entries.push_back(entry);
    }
    // From the first level on, as far as the current one lets.
    level_list.first_row = 0;
    follow_highlight();
    level_list.asking = false;
    level_list.message.clear();
    level_list.coloured_row = -1;
    // The selected object's preview would show in the page's colours.
    panels.preview_hidden = true;
}

void level_list_close(void) {
    level_list.entries.clear();
    level_list.asking = false;
    panels.preview_hidden = false;
    if (level_list.coloured_row >= 0) {
        // The level's own colours again.
        scale_set_colors(style.palette, level_list_first_colour, level_list_colour_count);
        display.send_whole = true;
        level_list.coloured_row = -1;
    }
}

static int colour_distance(const SDL_Color &a, const SDL_Color &b) {
    const int r = a.r - b.r;
    const int g = a.g - b.g;
    const int bl = a.b - b.b;
    return r * r + g * g + bl * bl;
}

static Uint32 colour_key(const SDL_Color &c) {
    return static_cast<Uint32>(c.r) << 16 | static_cast<Uint32>(c.g) << 8 | c.b;
}

void level_list_share_colours(const std::vector<const level_list_entry_struct *> &shown,
                              const SDL_Color others[256], level_list_colours_struct *page) {
    // How many pixels of the thumbnails show each colour, in the order found.
    std::vector<std::pair<Uint32, size_t>> used;
    std::vector<SDL_Color> colour_of;
    for (const level_list_entry_struct *entry : shown) {
        if (entry->colours.size() != static_cast<size_t>(level_list_colour_count)) {
            continue;
        }
        size_t count[level_list_colour_count] = {};
        for (Uint8 index : entry->thumbnail.pixels) {
            if (index >= level_list_first_colour &&
                index < level_list_first_colour + level_list_colour_count) {
                count[index - level_list_first_colour]++;
            }
        }
        for (int k = 0; k < level_list_colour_count; k++) {
            if (count[k] == 0) {
                continue;
            }
            const Uint32 key = colour_key(entry->colours[static_cast<size_t>(k)]);
            size_t i = 0;
            while (i < used.size() && used[i].first != key) {
                i++;
            }
            if (i == used.size()) {
                used.push_back({key, 0});
                colour_of.push_back(entry->colours[static_cast<size_t>(k)]);
            }
            used[i].second += count[k];
        }
    }
    // The most used colours keep entries of their own; ties in the order found.
    std::vector<size_t> order(used.size());
    for (size_t i = 0; i < order.size(); i++) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&used](size_t a, size_t b) { return used[a].second > used[b].second; });
    SDL_Color all[256];
    for (int i = 0; i < 256; i++) {
        all[i] = others[i];
    }
    for (int k = 0; k < level_list_colour_count; k++) {
        // Entries no thumbnail needs keep what the style had there.
        page->colours[k] = static_cast<size_t>(k) < order.size()
                               ? colour_of[order[static_cast<size_t>(k)]]
                               : others[level_list_first_colour + k];
        all[level_list_first_colour + k] = page->colours[k];
    }
    page->maps.assign(shown.size(), std::array<Uint8, 256>());
    for (size_t t = 0; t < shown.size(); t++) {
        std::array<Uint8, 256> &map = page->maps[t];
        for (int i = 0; i < 256; i++) {
            map[static_cast<size_t>(i)] = static_cast<Uint8>(i);
        }
        const level_list_entry_struct *entry = shown[t];
        if (entry->colours.size() != static_cast<size_t>(level_list_colour_count)) {
            continue;
        }
        for (int k = 0; k < level_list_colour_count; k++) {
            const SDL_Color &wanted = entry->colours[static_cast<size_t>(k)];
            int best = level_list_first_colour;
            int best_distance = -1;
            // An exact entry among the page's first, else the nearest of all.
            for (int e = 0; e < 256 && best_distance != 0; e++) {
                const int at = (e + level_list_first_colour) % 256;
                const int d = colour_distance(wanted, all[at]);
                if (best_distance < 0 || d < best_distance) {
                    best = at;
                    best_distance = d;
                }
            }
            map[static_cast<size_t>(level_list_first_colour + k)] = static_cast<Uint8>(best);
        }
    }
}

// The entries of the page at first_row, in order.
static std::vector<const level_list_entry_struct *> entries_shown(void);

// Gives entries 32 to 239 the colours of the page shown, when it is not the
// one they hold.
static void colour_page(void) {
    if (level_list.coloured_row == level_list.first_row || display_surface == nullptr ||
        display_surface->format->palette == nullptr) {
        return;
    }
    SDL_Color others[256];
    const SDL_Palette *palette = display_surface->format->palette;
    for (int i = 0; i < 256; i++) {
        others[i] = i < palette->ncolors ? palette->colors[i] : SDL_Color{0, 0, 0, 0};
    }
    // What the style entries would hold without the list: the level's style.
    for (int k = 0; k < level_list_colour_count; k++) {
        others[level_list_first_colour + k] = style.palette[k];
    }
    level_list_share_colours(entries_shown(), others, &level_list.page);
    scale_set_colors(level_list.page.colours, level_list_first_colour, level_list_colour_count);
    display.send_whole = true;
    level_list.coloured_row = level_list.first_row;
}

bool level_list_scrolls(void) {
    return false;
}

// Counts the whole cells that fit between the title and the 14 pixels kept for the key line. With
// a page 380 high, (380 - 14 - 14) / 132 gives 2. The floor of 1 matters to follow_highlight,
// which with 0 rows would scroll past the highlight.
static int rows_shown(void) {
    int page_h = surface_height - panels.level_panel.h;
    int rows = (page_h - level_list_top - 14) / level_list_cell_height;
    return rows < 1 ? 1 : rows;
}

// Gives the corner relative to first_row, so an entry above the shown rows gets a y above the
// grid; callers pass shown entries only. On a surface 640 wide the grid starts at (640 - 636) / 2
// = 2, and entry 4 with first_row 0 lands at x 214, y 146.
static void cell_corner(int k, int *x, int *y) {
    int grid_x = (surface_width - level_list_columns * level_list_cell_width) / 2;
    *x = grid_x + (k % level_list_columns) * level_list_cell_width;
    *y = level_list_top + (k / level_list_columns - level_list.first_row) * level_list_cell_height;
}

int level_list_cell_at(int x, int y) {
    for (int k = 0; k < static_cast<int>(level_list.entries.size()); k++) {
        int row = k / level_list_columns;
        // Rows scrolled off still have computed corners, which could match a point over the title
        // or the panel.
        if (row < level_list.first_row || row >= level_list.first_row + rows_shown()) {
            continue;
        }
        int cx = 0;
        int cy = 0;
        cell_corner(k, &cx, &cy);
        // The right and bottom edges are excluded, so a point on a shared border belongs to one
        // cell only.
        if (x >= cx && x < cx + level_list_cell_width && y >= cy &&
            y < cy + level_list_cell_height) {
            return k;
        }
    }
    return -1;
}

std::string level_list_line(int k, int line) {
    const level_list_entry_struct &entry = level_list.entries[static_cast<size_t>(k)];
    if (!entry.read) {
        return line == 0 ? "level " + std::to_string(entry.number) : std::string();
    }
    char text[96];
    if (line == 0) {
        if (entry.header_read) {
            snprintf(text, sizeof text, "level %d  style %u%s", entry.number, entry.style,
                     entry.number == session.level_number ? "  open" : "");
        } else {
            snprintf(text, sizeof text, "level %d", entry.number);
        }
    } else if (!entry.header_read) {
        snprintf(text, sizeof text, "does not load");
    } else {
        snprintf(text, sizeof text, "perm %d  temp %d%s", entry.objects[0], entry.objects[1],
                 entry.loaded ? "" : "  files missing");
    }
    return text;
}

static std::vector<const level_list_entry_struct *> entries_shown(void) {
    std::vector<const level_list_entry_struct *> shown;
    const size_t count = level_list.entries.size();
    for (size_t k = static_cast<size_t>(level_list.first_row) * level_list_columns;
         k < count &&
         k < static_cast<size_t>(level_list.first_row + rows_shown()) * level_list_columns;
         k++) {
        shown.push_back(&level_list.entries[k]);
    }
    return shown;
}

// Reads the levels of the rows shown that are not read yet.
static void read_shown(void) {
    const size_t count = level_list.entries.size();
    for (size_t k = static_cast<size_t>(level_list.first_row) * level_list_columns;
         k < count &&
         k < static_cast<size_t>(level_list.first_row + rows_shown()) * level_list_columns;
         k++) {
        level_list_entry_struct &entry = level_list.entries[k];
        if (!entry.read) {
            read_entry(entry.number, level_list.read_flags, &entry);
            entry.read = true;
            level_list.read_flags = level_files_keep_leftovers;
        }
    }
}

// Keeps the highlight's row among those shown, which are read.
static void follow_highlight(void) {
    int row = level_list.highlight / level_list_columns;
    if (row < level_list.first_row) {
        level_list.first_row = row;
    } else if (row >= level_list.first_row + rows_shown()) {
        level_list.first_row = row - rows_shown() + 1;
    }
    read_shown();
}

// A step that would leave the list is ignored, not shortened: with 7 entries, down from entry 5
// aims at 8 and stays at 5. Left and right step through the index, so they run on across row ends.
static void move_highlight(int by) {
    int count = static_cast<int>(level_list.entries.size());
    int to = level_list.highlight + by;
    if (count > 0 && to >= 0 && to < count) {
        level_list.highlight = to;
        follow_highlight();
    }
}

// Opens entry k, or a new level like the highlighted one for k = -1; the
// current level's unsaved edits were saved or kept before.
static int go(int k) {
    if (k < 0) {
        // The level in memory counts as written: a new one not saved yet
        // holds its number and its object file numbers too.
        int n = level_folder_free_number("", session.level_number);
        const level_list_entry_struct &like =
            level_list.entries[static_cast<size_t>(level_list.highlight)];
        level_struct made = {};
        // The level in memory gives its header as it stands, edits and all;
        // one that did not load gives the header its level file holds, or
        // says why it cannot.
        bool current =
            like.number == session.level_number && (session.level_loaded || session.new_level);
        if ((current ? level_folder_new_like("", &level, &level, &made)
                     : level_folder_new("", like.number, &level, &made)) != 0) {
            level_list.message = "the new level could not be made: " + messages_page_see();
            return mode_stay;
        }
        session_open_new_level(n, &made);
    } else {
        int n = level_list.entries[static_cast<size_t>(k)].number;
        session_switch_level(n);
    }
    editor_level_changed();
    return mode_leave;
}

// Opening entry k (or a new level, -1): at once, or after the question.
static int ask_or_go(int k) {
    if (k >= 0 && level_list.entries[static_cast<size_t>(k)].number == session.level_number) {
        return mode_leave;
    }
    if (session_unsaved()) {
        level_list.asking = true;
        level_list.ask_entry = k;
        return mode_stay;
    }
    return go(k);
}

// The answer to the question about unsaved edits: the keys of the quit
// question's answers, which the list's line names.
static int answer(const SDL_KeyboardEvent *ev) {
    const int command = keys_lookup(editor_mode_quit, ev->keysym.sym, ev->keysym.mod);
    switch (command) {
    case keys_command_quit_save:
        level_list.asking = false;
        session_save();
        if (session_unsaved()) {
            level_list.message = "the save failed, so the level stays open: " + messages_page_see();
            return mode_stay;
        }
        return go(level_list.ask_entry);
    case keys_command_quit_keep:
        level_list.asking = false;
        // Written before the level goes, so that a copy that cannot be
        // written keeps the level open instead of losing its edits.
        if (session_keep_edits() != 0) {
            level_list.message =
                "the recovery copy could not be written, so the level stays open: " +
                messages_page_see();
            return mode_stay;
        }
        return go(level_list.ask_entry);
    case keys_command_quit_stay:
        level_list.asking = false;
        break;
    case keys_command_quit_help:
        // The help lies over the list, which asks again when it closes.
        return editor_mode_help;
    default:
        // Any other key leaves the question standing.
        break;
    }
    return mode_stay;
}

static int key_down(const SDL_KeyboardEvent *ev) {
    if (level_list.asking) {
        return answer(ev);
    }
    const int command = keys_lookup(editor_mode_levels, ev->keysym.sym, ev->keysym.mod);
    switch (command) {
    case keys_command_levels_close:
        return mode_leave;
    case keys_command_levels_help:
        return editor_mode_help;
    case keys_command_levels_left:
        move_highlight(-1);
        break;
    case keys_command_levels_right:
        move_highlight(1);
        break;
    case keys_command_levels_up:
        move_highlight(-level_list_columns);
        break;
    case keys_command_levels_down:
        move_highlight(level_list_columns);
        break;
    case keys_command_levels_open:
        if (!level_list.entries.empty()) {
            return ask_or_go(level_list.highlight);
        }
        break;
    case keys_command_levels_new:
        if (!level_list.entries.empty()) {
            return ask_or_go(-1);
        }
        break;
    default:
        return keys_unhandled(command);
    }
    return mode_stay;
}

int level_list_event(const SDL_Event *ev) {
    int answer = mode_stay;
    if (ev->type == SDL_KEYDOWN) {
        answer = key_down(&ev->key);
        mode_redraw[editor_mode_levels] = true;
    } else if (ev->type == SDL_MOUSEMOTION) {
        // The level panel goes on showing the pointer.
        editor_track_pointer(&ev->motion);
    } else if (ev->type == SDL_MOUSEBUTTONDOWN && ev->button.button == SDL_BUTTON_LEFT &&
               !level_list.asking) {
        int k = level_list_cell_at(ev->button.x, ev->button.y);
        if (k >= 0) {
            level_list.highlight = k;
            answer = ask_or_go(k);
            mode_redraw[editor_mode_levels] = true;
        }
    }
    return answer;
}

void level_list_draw(const frame_state_struct *frame, damage_struct *damage) {
    SDL_Surface *dest = display_surface;
    if (dest == nullptr || editor.mode != editor_mode_levels) {
        return;
    }
    int page_h = surface_height - panels.level_panel.h;
    if (mode_redraw[editor_mode_levels]) {
        colour_page();
        // The whole picture, under the panels too: nothing of what showed
        // before stays beside them.
        text_page_fill(dest, 0, 0, surface_width, surface_height, paper);
        char title[64];
        snprintf(title, sizeof title, "levels %zu", level_list.entries.size());
        blit_text(dest, 8, 3, &font, title);
        int count = static_cast<int>(level_list.entries.size());
        for (int k = level_list.first_row * level_list_columns;
             k < count && k < (level_list.first_row + rows_shown()) * level_list_columns; k++) {
            int x = 0;
            int y = 0;
            cell_corner(k, &x, &y);
            int box_x = x + (level_list_cell_width - level_list_box_width) / 2;
            int box_y = y + 2;
            text_page_fill(dest, box_x, box_y, level_list_box_width, level_list_box_height, 0);
            const level_list_entry_struct &entry = level_list.entries[static_cast<size_t>(k)];
            if (entry.header_read) {
                overview_struct shown = entry.thumbnail;
                shown.area.x = static_cast<Sint16>(shown.area.x + box_x);
                shown.area.y = static_cast<Sint16>(shown.area.y + box_y);
                // In the page's entries for its own style's colours.
                const size_t on_page =
                    static_cast<size_t>(k - level_list.first_row * level_list_columns);
                if (on_page < level_list.page.maps.size()) {
                    const std::array<Uint8, 256> &map = level_list.page.maps[on_page];
                    for (Uint8 &index : shown.pixels) {
                        index = map[index];
                    }
                }
                // A view far off the map: no outline on a thumbnail.
                overview_draw_map(dest, &shown, -1000000, -1000000, 1, 1);
            }
            blit_text(dest, box_x, box_y + level_list_box_height + 4, &font,
                      level_list_line(k, 0).c_str());
            blit_text(dest, box_x, box_y + level_list_box_height + 14, &font,
                      level_list_line(k, 1).c_str());
        }
        // The question's answers on line 1 of the list's keys.
        std::string keys = level_list.asking
                               ? "unsaved edits  " + keys_foot_line(editor_mode_levels, 1)
                               : keys_foot_line(editor_mode_levels, 0);
        blit_text(dest, 8, page_h - 12, &font, keys.c_str());
        if (!level_list.message.empty()) {
            blit_text(dest, 8, page_h - 24, &font, level_list.message.c_str());
        }
        mode_redraw[editor_mode_levels] = false;
        damage_whole(damage);
    }
    // The highlight, in moving dashes: all that changes while the list rests.
    if (!level_list.entries.empty()) {
        int x = 0;
        int y = 0;
        cell_corner(level_list.highlight, &x, &y);
        box_dashed(dest, x + 1, y, level_list_cell_width - 2, level_list_cell_height - 4);
        damage_add(damage, x + 1, y, level_list_cell_width - 2, level_list_cell_height - 4, dest->w,
                   dest->h);
    }
    panels_draw(frame, damage);
}
