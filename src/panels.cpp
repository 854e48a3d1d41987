// The panels along the screen's bottom edge: the level panel (the view's
// origin and the pointer), the object panel (the selected object's list,
// index, id and place) and the preview (its style object, animated): where
// they go each frame and what they show.
#include "panels.h"

#include <cstring>
#include <string>

#include "blit.h"
#include "damage.h"
#include "editor.h"
#include "graphics.h"
#include "level.h"
#include "panel_cache.h"
#include "screen.h"
#include "spatial.h"
#include "style.h"
#include "zoom.h"

panels_struct panels;

void panels_reset(void) {
    panels.level_panel = SDL_Rect{4, 0, 120, 40};
    panels.object_panel = SDL_Rect{128, 0, 88, 40};
    panels.preview_panel = SDL_Rect{220, 0, 0, 0};
    panels.preview_panel_shoved = false;
    panels.preview_hidden = false;
    panel_cache_clear(&panels.level_panel_cache);
    panel_cache_clear(&panels.object_panel_cache);
    panel_cache_clear(&panels.preview_panel_cache);
}

static void fill_panel(const SDL_Rect *panel) {
    blit_fill_rect(display_surface, panel, 255);
}

void panels_place(void) {
    panels.level_panel.y = static_cast<Sint16>(surface_height - panels.level_panel.h);
    panels.object_panel.y = static_cast<Sint16>(surface_height - panels.object_panel.h);
    level_object_struct *o = editor_selected_object();
    // Resolving the style index here keeps it current for the drawing after.
    int k = o != nullptr ? object_style_id(o, &style, editor.selection.selected_type) : -1;
    const style_object_struct *s =
        k < 0 ? nullptr : &style.object[editor.selection.selected_type][k];
    if (s == nullptr || panels.preview_hidden) {
        // Nothing selected, or an object without a definition: no preview.
        panels.preview_panel.w = 0;
        panels.preview_panel.h = 0;
        return;
    }
    // One pixel larger than the object on every side, its bottom on the
    // screen's bottom edge, unless that puts it below the other panels' top
    // line or the user shoved it down there.
    int y = surface_height - static_cast<int>(style_box_height(s)) - 2;
    int top = surface_height - panels.object_panel.h;
    if (y > top || panels.preview_panel_shoved) {
        y = top;
    }
    panels.preview_panel.y = static_cast<Sint16>(y);
    panels.preview_panel.w = static_cast<Uint16>(style_box_width(s) + 2);
    panels.preview_panel.h = static_cast<Uint16>(style_box_height(s) + 2);
}

int panels_preview_frame(int frames, Uint32 ticks) {
    return static_cast<int>((ticks / 100u) % (static_cast<unsigned>(frames) - 1u) + 1u);
}

// The panels' lines are built here rather than by snprintf, which costs
// more than drawing them. put_text copies text to at; put_number writes
// value as "%5d" prints it: right-aligned in five columns, wider when it
// needs more, with a minus sign before a negative number. Both return the
// end of what they wrote and leave it terminated.
static char *put_text(char *at, const char *text) {
    while (*text != '\0') {
        *at++ = *text++;
    }
    *at = '\0';
    return at;
}

static char *put_number(char *at, int value) {
    char digits[12];
    int n = 0;
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        digits[n++] = '-';
    }
    for (int pad = n; pad < 5; pad++) {
        *at++ = ' ';
    }
    while (n > 0) {
        *at++ = digits[--n];
    }
    *at = '\0';
    return at;
}

// Draws one line of panel text from (x, y) and widens *extent, what the
// panel covers on the surface, by the line's cells: a number of more than
// five digits reaches beyond the panel.
static void panel_line(int x, int y, const char *text, SDL_Rect *extent) {
    blit_text(display_surface, x, y, &font, text);
    *extent = damage_union(*extent, damage_clip(x, y, 8LL * static_cast<long long>(strlen(text)), 8,
                                                display_surface->w, display_surface->h));
}

// The part of a panel on the surface.
static SDL_Rect panel_extent(const SDL_Rect *panel) {
    return damage_clip(panel->x, panel->y, panel->w, panel->h, display_surface->w,
                       display_surface->h);
}

// What a panel's pixels depend on besides its lines: its rectangle, the
// surface's size and the font.
static void key_add(std::string *key, const void *value, size_t size) {
    key->append(static_cast<const char *>(value), size);
}

static std::string panel_key(char tag, const SDL_Rect *panel) {
    std::string key(1, tag);
    key_add(&key, panel, sizeof *panel);
    const int sizes[2] = {display_surface->w, display_surface->h};
    key_add(&key, sizes, sizeof sizes);
    const void *font_parts[2] = {font.frame, font.size};
    key_add(&key, font_parts, sizeof font_parts);
    key_add(&key, &font.frames, sizeof font.frames);
    return key;
}

// Puts the panel back from its cache when it is drawn from key again: true,
// with *extent and *changed (whether its pixels may differ from what the
// surface showed there in the frame before) set.
static bool panel_from_cache(panel_cache_struct *cache, const std::string &key, SDL_Rect *extent,
                             bool *changed) {
    return panel_cache_draw(cache, key, display_surface, extent, changed);
}

// Keeps a panel just drawn from key. Text that reaches beyond the panel is
// drawn over what lies there, so only a panel that covers exactly its own
// rectangle is kept.
static void keep_panel(panel_cache_struct *cache, const std::string &key, const SDL_Rect *panel,
                       const SDL_Rect &extent) {
    const SDL_Rect own = panel_extent(panel);
    if (extent.x == own.x && extent.y == own.y && extent.w == own.w && extent.h == own.h) {
        panel_cache_keep(cache, key, display_surface, extent);
    } else {
        panel_cache_clear(cache);
    }
}

// A panel of four lines of text, the line i from column columns[i] of the
// panel (empty lines draw nothing), put back from cache when its lines and
// place are those it was last drawn from; tag tells the panels' keys apart.
static void draw_text_panel(char tag, const SDL_Rect *panel, panel_cache_struct *cache,
                            const char (&lines)[4][64], const int (&columns)[4], SDL_Rect *extent,
                            bool *changed) {
    std::string key = panel_key(tag, panel);
    for (const char *line : lines) {
        key += line;
        key += '\n';
    }
    if (panel_from_cache(cache, key, extent, changed)) {
        return;
    }
    fill_panel(panel);
    *extent = panel_extent(panel);
    *changed = true;
    for (int i = 0; i < 4; i++) {
        panel_line(panel->x + columns[i], panel->y + 1 + 10 * i, lines[i], extent);
    }
    keep_panel(cache, key, panel, *extent);
}

static void draw_level_panel(const SDL_Rect *panel, SDL_Rect *extent, bool *changed) {
    char lines[4][64];
    put_text(lines[0], "   where are  ");
    put_text(lines[1], " the buttons !");
    // "mx %5d %5d" and "my %5d %5d": the view origin and the level point
    // under the pointer (k level pixels a view pixel at zoom 1/k).
    put_number(put_text(put_number(put_text(lines[2], "mx "), editor.level_x), " "),
               editor.level_x + zoom.factor * editor.mouse_x);
    put_number(put_text(put_number(put_text(lines[3], "my "), editor.level_y), " "),
               editor.level_y + zoom.factor * editor.mouse_y);
    const int columns[4] = {4, 4, 4, 4};
    draw_text_panel('l', panel, &panels.level_panel_cache, lines, columns, extent, changed);
}

static void draw_object_panel(const SDL_Rect *panel, const level_object_struct *o, SDL_Rect *extent,
                              bool *changed) {
    char lines[4][64] = {};
    if (o != nullptr) {
        // "%s %5d", "id %5d", "x %5d", "y %5d".
        put_number(put_text(lines[0], editor.selection.selected_type == 0 ? "perm " : "temp "),
                   editor.selection.selected_id);
        put_number(put_text(lines[1], "id "), static_cast<int>(o->id));
        put_number(put_text(lines[2], "x "), static_cast<int>(o->x));
        put_number(put_text(lines[3], "y "), static_cast<int>(o->y));
    }
    const int columns[4] = {4, 20, 28, 28};
    draw_text_panel('o', panel, &panels.object_panel_cache, lines, columns, extent, changed);
}

static void draw_preview_panel(const SDL_Rect *panel, const level_object_struct *o,
                               const frame_state_struct *frame, SDL_Rect *extent, bool *changed) {
    *extent = SDL_Rect{0, 0, 0, 0};
    *changed = false;
    if (panel->w == 0 || o == nullptr) {
        return;
    }
    // The panels were placed this frame, which resolved the style index.
    const style_object_struct *s = editor_object_definition(o, editor.selection.selected_type);
    if (s == nullptr) {
        return;
    }
    const int shown = s->frames > 1 ? panels_preview_frame(s->frames, frame->ticks) : 0;
    std::string key = panel_key('p', panel);
    const int what[3] = {editor.selection.selected_type, o->style_id, shown};
    key_add(&key, what, sizeof what);
    const unsigned long long definitions =
        spatial_style_fingerprint(&style, editor.selection.selected_type);
    key_add(&key, &definitions, sizeof definitions);
    if (panel_from_cache(&panels.preview_panel_cache, key, extent, changed)) {
        return;
    }
    fill_panel(panel);
    *extent = panel_extent(panel);
    *changed = true;
    int x = panel->x + 1;
    int y = panel->y + 1;
    style_blit_object(display_surface, x, y, &style, editor.selection.selected_type, o->style_id,
                      0);
    if (s->frames > 1) {
        style_blit_object(display_surface, x, y, &style, editor.selection.selected_type,
                          o->style_id, shown);
    }
    keep_panel(&panels.preview_panel_cache, key, panel, *extent);
}

void panels_draw(const frame_state_struct *frame, damage_struct *damage) {
    if (display_surface == nullptr) {
        return;
    }
    const level_object_struct *o = editor_selected_object();
    SDL_Rect extents[3];
    bool changed[3];
    draw_level_panel(&panels.level_panel, &extents[0], &changed[0]);
    draw_object_panel(&panels.object_panel, o, &extents[1], &changed[1]);
    draw_preview_panel(&panels.preview_panel, o, frame, &extents[2], &changed[2]);
    if (damage == nullptr) {
        return;
    }
    // A panel put back as it was in the frame before changed nothing.
    for (int i = 0; i < 3; i++) {
        if (changed[i]) {
            damage_add(damage, extents[i].x, extents[i].y, extents[i].w, extents[i].h,
                       display_surface->w, display_surface->h);
        }
    }
}
