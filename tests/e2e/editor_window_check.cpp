// Works out, from a data directory and the edits the window test makes, which
// object to click, what the editor must save and what its screen must show.
// It draws its expected screen itself, from the files, by the editor's rules.
#include <SDL.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "binary.h"
#include "file_compare.h"
#include "graphics.h"
#include "level.h"
#include "style.h"
#include "tribe.h"

namespace {

const int screen_w = 640;
const int screen_h = 480;
// Pixels of the expected screen that the test cannot know in advance.
const int dash = -1;    // the moving dashes of the selection frame: entry 0 or 255
const int unknown = -2; // the preview's frame of the moment, for objects of 3 and more frames

struct loaded_struct {
    level_struct level;
    style_struct style;
    tribe_struct tribe;
    graphics_struct font;
};

// Loads level 0 and what it names from directory, as the editor does.
void load(const char *directory, loaded_struct *out) {
    char previous[4096];
    if (getcwd(previous, sizeof previous) == nullptr || chdir(directory) != 0) {
        printf("cannot enter %s\n", directory);
        exit(2);
    }
    *out = loaded_struct();
    if (level_load(&out->level, 0) != 0) {
        printf("level 0 of %s does not load\n", directory);
        exit(2);
    }
    tribe_load(&out->tribe, out->level.tribe);
    style_load(&out->style, out->level.style);
    graphics_load(&out->font, graphics_font_name);
    if (chdir(previous) != 0) {
        exit(2);
    }
}

void release(loaded_struct *data) {
    style_free(&data->style);
    tribe_free(&data->tribe);
    level_free(&data->level);
    graphics_free(&data->font);
}

// The first definition of type with this id, or null.
const style_object_struct *definition(const style_struct &style, int type, Uint16 id) {
    for (int k = 0; k < style.objects[type]; k++) {
        if (style.object[type][k].id == id) {
            return &style.object[type][k];
        }
    }
    return nullptr;
}

struct placed_struct {
    int type;
    int index;
};

// Every object in drawing order: the permanent ones, the temporary ones,
// then the permanent ones with an id of 5000 or more again.
std::vector<placed_struct> drawing_order(const level_struct &level) {
    std::vector<placed_struct> order;
    for (int i = 0; i < level.objects[0]; i++) {
        order.push_back({0, i});
    }
    for (int i = 0; i < level.objects[1]; i++) {
        order.push_back({1, i});
    }
    for (int i = 0; i < level.objects[0]; i++) {
        if (level.object[0][i].id >= 5000) {
            order.push_back({0, i});
        }
    }
    return order;
}

bool in_box(const loaded_struct &data, placed_struct p, int x, int y) {
    const level_object_struct &o = data.level.object[p.type][p.index];
    const style_object_struct *d = definition(data.style, p.type, o.id);
    return d != nullptr && x >= o.x && y >= o.y && x < o.x + 8 * d->width &&
           y < o.y + 2 * d->height;
}

// The object in front at a level point: the last one drawn whose box holds it.
bool front_object(const loaded_struct &data, int x, int y, placed_struct *hit) {
    std::vector<placed_struct> order = drawing_order(data.level);
    for (size_t i = order.size(); i-- > 0;) {
        if (in_box(data, order[i], x, y)) {
            *hit = order[i];
            return true;
        }
    }
    return false;
}

// The object that Page Down selects after (type, index): the next one in its
// list, else the first of the other list, else the first of its own.
placed_struct page_down(const level_struct &level, placed_struct p) {
    placed_struct next = {p.type, p.index + 1};
    if (next.index == level.objects[p.type]) {
        next.index = 0;
        if (level.objects[1 - p.type] > 0) {
            next.type = 1 - p.type;
        }
    }
    return next;
}

// Whether the object's box lies wholly in the level view above the panels.
bool on_view(const loaded_struct &data, placed_struct p) {
    const level_object_struct &o = data.level.object[p.type][p.index];
    const style_object_struct *d = definition(data.style, p.type, o.id);
    return d != nullptr && o.x >= 1 && o.y >= 1 && o.x + 8 * d->width < 639 &&
           o.y + 2 * d->height < 439;
}

// What the window test's drag leaves: object (type, index) dragged by
// (drag_x, drag_y) on the 8 x 2 grid.
void apply_drag(level_struct *level, int type, int index, int drag_x, int drag_y) {
    level_object_struct *o = &level->object[type][index];
    o->x = static_cast<Sint16>(o->x + drag_x - drag_x % 8);
    o->y = static_cast<Sint16>(o->y + drag_y - drag_y % 2);
}

// What the window test's edits leave: the drag, then Right (+8) and
// Shift+Up (-4); the copy that Insert made and End re-kinded is deleted again.
void apply_edits(level_struct *level, int type, int index, int drag_x, int drag_y) {
    apply_drag(level, type, index, drag_x, drag_y);
    level_object_struct *o = &level->object[type][index];
    o->x = static_cast<Sint16>(o->x + 8);
    o->y = static_cast<Sint16>(o->y - 4);
}

void put16(std::vector<Uint8> *out, unsigned value) {
    out->push_back(static_cast<Uint8>(value & 0xFF));
    out->push_back(static_cast<Uint8>(value >> 8 & 0xFF));
}

std::vector<Uint8> header_bytes(const level_struct &level) {
    unsigned extra = 0;
    unsigned enemies = 0;
    for (int i = 0; i < level.objects[0]; i++) {
        Uint16 id = level.object[0][i].id;
        extra += id >= level_extra_quorvel_first && id <= level_extra_quorvel_last;
        enemies += id >= level_enemy_first && id <= level_enemy_last;
    }
    std::vector<Uint8> out;
    for (unsigned v : {level.tribe, level.cave_map, level.cave_raw, level.temp, level.perm,
                       level.style, level.width, level.height, level.x, level.y, level.time}) {
        put16(&out, v);
    }
    out.push_back(static_cast<Uint8>(extra));
    out.push_back(level.unknown);
    put16(&out, level.release_rate);
    put16(&out, level.release_delay);
    put16(&out, enemies & 0xFFFF);
    return out;
}

std::vector<Uint8> object_bytes(const level_struct &level, int type) {
    std::vector<Uint8> out;
    for (int i = 0; i < level.objects[type]; i++) {
        const level_object_struct &o = level.object[type][i];
        put16(&out, o.id);
        put16(&out, static_cast<Uint16>(o.x));
        put16(&out, static_cast<Uint16>(o.y));
    }
    return out;
}

int command_files(const char *original, const char *edited, int type, int index, int drag_x,
                  int drag_y) {
    loaded_struct data;
    load(original, &data);
    apply_edits(&data.level, type, index, drag_x, drag_y);
    const std::vector<Uint8> contents[3] = {header_bytes(data.level), object_bytes(data.level, 1),
                                            object_bytes(data.level, 0)};
    bool ok = file_compare_level(edited, data.level, contents);
    release(&data);
    return ok ? 0 : 1;
}

// Prints the object to click and a screen point where it is in front, away
// from the panels and the screen's edges, with room for the drag. Preferred
// is an object whose successor for Page Down is on screen, so that the final
// picture shows the selection frame.
int command_plan(const char *directory) {
    loaded_struct data;
    load(directory, &data);
    bool found = false;
    int plan[4] = {0, 0, 0, 0};
    for (int y = 8; y < 400; y += 2) {
        for (int x = 8; x < 600; x += 4) {
            placed_struct hit;
            if (!front_object(data, x, y, &hit)) {
                continue;
            }
            bool preferred = on_view(data, page_down(data.level, hit));
            if (!found || preferred) {
                int chosen[4] = {hit.type, hit.index, x, y};
                std::copy(chosen, chosen + 4, plan);
                found = true;
            }
            if (preferred) {
                y = 400;
                break;
            }
        }
    }
    release(&data);
    if (!found) {
        printf("no object of level 0 can be clicked\n");
        return 1;
    }
    printf("%d %d %d %d\n", plan[0], plan[1], plan[2], plan[3]);
    return 0;
}

void put_pixel(std::vector<int> *screen, int x, int y, int value) {
    if (x >= 0 && y >= 0 && x < screen_w && y < screen_h) {
        (*screen)[y * screen_w + x] = value;
    }
}

void fill(std::vector<int> *screen, int x, int y, int w, int h, int value) {
    for (int r = y; r < y + h; r++) {
        for (int c = x; c < x + w; c++) {
            put_pixel(screen, c, r, value);
        }
    }
}

void draw_frame(std::vector<int> *screen, const style_struct &style, int type,
                const style_object_struct &d, int frame, int x, int y) {
    for (int sy = 0; sy < d.height; sy++) {
        for (int sx = 0; sx < d.width; sx++) {
            Uint16 v = d.frame[frame][sy * d.width + sx];
            if (v == style_empty_cell || v >= style.blocks[type]) {
                continue;
            }
            for (int p = 0; p < 16; p++) {
                put_pixel(screen, x + 8 * sx + p % 8, y + 2 * sy + p / 8, style.block[type][v][p]);
            }
        }
    }
}

void draw_text(std::vector<int> *screen, const graphics_struct &font, int x, int y,
               const std::string &text) {
    for (size_t i = 0; i < text.size(); i++) {
        int c = text[i];
        int g = c >= '0' && c <= '9'   ? c - 18
                : c >= 'a' && c <= 'z' ? c - 57
                : c == ' '             ? 66
                : c == '!'             ? 67
                                       : -1;
        if (g < 0 || g >= font.frames) {
            continue;
        }
        // Glyphs are stored bottom row first; 0 is transparent.
        for (int r = 0; r < 8; r++) {
            for (int k = 0; k < 8; k++) {
                int b = (7 - r) * 8 + k;
                if (b < font.size[g] && font.frame[g][b] != 0) {
                    put_pixel(screen, x + 8 * static_cast<int>(i) + k, y + r, font.frame[g][b]);
                }
            }
        }
    }
}

std::string text(const char *pattern, ...) {
    char line[64];
    va_list arguments;
    va_start(arguments, pattern);
    vsnprintf(line, sizeof line, pattern, arguments);
    va_end(arguments);
    return line;
}

// Colour of a palette entry on screen: the tribe's 32, the style's 208, and
// for 240 to 255 the display library's default 3-3-2 palette of a new 8-bit
// mode, which the editor never replaces (255 comes out white).
SDL_Color colour(const loaded_struct &data, int index) {
    if (index < 32) {
        return data.tribe.palette[index];
    }
    if (index < 240) {
        return data.style.palette[index - 32];
    }
    int r = index & 0xE0;
    int g = index << 3 & 0xE0;
    int b = index & 0x3;
    b |= b << 2;
    SDL_Color c = {static_cast<Uint8>(r | r >> 3 | r >> 6), static_cast<Uint8>(g | g >> 3 | g >> 6),
                   static_cast<Uint8>(b | b << 4), 0};
    return c;
}

// The screen after the drag alone (dragged_only), with the dragged object
// selected, or after all of the test's edits, with the object that Page Down
// selected after the delete: the next one, across the lists.
int command_screen(bool dragged_only, const char *original, const char *shot, int type, int index,
                   int drag_x, int drag_y, int mouse_x, int mouse_y) {
    loaded_struct data;
    load(original, &data);
    level_struct &level = data.level;
    placed_struct selected = {type, index};
    if (dragged_only) {
        apply_drag(&level, type, index, drag_x, drag_y);
    } else {
        apply_edits(&level, type, index, drag_x, drag_y);
        selected = page_down(level, {type, index});
    }
    const level_object_struct &o = level.object[selected.type][selected.index];
    const style_object_struct *s = definition(data.style, selected.type, o.id);

    std::vector<int> screen(screen_w * screen_h, 0);
    for (placed_struct p : drawing_order(level)) {
        const level_object_struct &q = level.object[p.type][p.index];
        const style_object_struct *d = definition(data.style, p.type, q.id);
        if (d == nullptr) {
            continue;
        }
        for (int f = 0; f < d->frames && f < 2; f++) {
            draw_frame(&screen, data.style, p.type, *d, f, q.x, q.y);
        }
    }
    int drawn = 0;
    for (int v : screen) {
        drawn += v != 0;
    }

    int w = s != nullptr ? s->width : 1;
    int h = s != nullptr ? s->height : 1;
    int sx = o.x - 1;
    int sy = o.y - 1;
    int sw = 8 * w + 2;
    int sh = 2 * h + 2;
    for (int c = sx; c < sx + sw; c++) {
        put_pixel(&screen, c, sy, dash);
        put_pixel(&screen, c, sy + sh - 1, dash);
    }
    for (int r = sy; r < sy + sh; r++) {
        put_pixel(&screen, sx, r, dash);
        put_pixel(&screen, sx + sw - 1, r, dash);
    }

    fill(&screen, 4, 440, 120, 40, 255);
    draw_text(&screen, data.font, 8, 441, "   where are  ");
    draw_text(&screen, data.font, 8, 451, " the buttons !");
    draw_text(&screen, data.font, 8, 461, text("mx %5d %5d", 0, mouse_x));
    draw_text(&screen, data.font, 8, 471, text("my %5d %5d", 0, mouse_y));
    fill(&screen, 128, 440, 88, 40, 255);
    draw_text(&screen, data.font, 132, 441,
              text("%s %5d", selected.type == 0 ? "perm" : "temp", selected.index));
    draw_text(&screen, data.font, 148, 451, text("id %5d", o.id));
    draw_text(&screen, data.font, 156, 461, text("x %5d", o.x));
    draw_text(&screen, data.font, 156, 471, text("y %5d", o.y));
    if (s != nullptr) {
        int py = screen_h - 2 * s->height - 2;
        if (py > 440) {
            py = 440;
        }
        fill(&screen, 220, py, 8 * s->width + 2, 2 * s->height + 2, 255);
        if (s->frames > 2) {
            fill(&screen, 221, py + 1, 8 * s->width, 2 * s->height, unknown);
        } else {
            for (int f = 0; f < s->frames; f++) {
                draw_frame(&screen, data.style, selected.type, *s, f, 221, py + 1);
            }
        }
    }

    // The colours and the expected picture are all that is needed from here on.
    SDL_Color colours[256];
    for (int i = 0; i < 256; i++) {
        colours[i] = colour(data, i);
    }
    release(&data);
    std::vector<Uint8> rgb;
    binary_load_file(shot, &rgb);
    if (rgb.size() != static_cast<size_t>(3 * screen_w * screen_h)) {
        printf("%s: %zu bytes, not a %d x %d RGB picture\n", shot, rgb.size(), screen_w, screen_h);
        return 1;
    }
    SDL_Color black = colours[0];
    SDL_Color white = colours[255];
    int wrong = 0;
    int dashes_white = 0;
    int dashes_shown = 0;
    for (int y = 0; y < screen_h; y++) {
        for (int x = 0; x < screen_w; x++) {
            int expected = screen[y * screen_w + x];
            const Uint8 *p = &rgb[3 * (y * screen_w + x)];
            auto is = [p](SDL_Color c) { return p[0] == c.r && p[1] == c.g && p[2] == c.b; };
            bool ok = true;
            if (expected == dash) {
                ok = is(black) || is(white);
                dashes_white += is(white);
                dashes_shown++;
            } else if (expected != unknown) {
                ok = is(colours[expected]);
            }
            if (!ok && wrong++ < 10) {
                printf("pixel %d,%d is %u %u %u, expected entry %d\n", x, y, p[0], p[1], p[2],
                       expected);
            }
        }
    }
    printf("%d pixels differ; %d pixels of objects expected in the view\n", wrong, drawn);
    if (drawn < 100) {
        printf("the level shows too little to tell anything\n");
        return 1;
    }
    // Every 8 outline pixels in a row hold 4 of entry 255.
    if (dashes_shown >= 16 && dashes_white == 0) {
        printf("the selection frame shows no dash\n");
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
    if (command == "files" && argc == 8) {
        return command_files(argv[2], argv[3], atoi(argv[4]), atoi(argv[5]), atoi(argv[6]),
                             atoi(argv[7]));
    }
    if ((command == "screen" || command == "dragged") && argc == 10) {
        return command_screen(command == "dragged", argv[2], argv[3], atoi(argv[4]), atoi(argv[5]),
                              atoi(argv[6]), atoi(argv[7]), atoi(argv[8]), atoi(argv[9]));
    }
    printf("usage: editor_window_check plan DIR\n"
           "       editor_window_check files ORIGINAL EDITED TYPE INDEX DRAG_X DRAG_Y\n"
           "       editor_window_check screen|dragged ORIGINAL SHOT.rgb TYPE INDEX DRAG_X "
           "DRAG_Y MOUSE_X MOUSE_Y\n");
    return 2;
}
