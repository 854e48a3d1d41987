// Drawing the view aids over the level view: grid dots, the level's outline
// and the objects' boxes.
#include "view_aids.h"

#include "blit.h"
#include "level.h"
#include "style.h"

// Draws helper overlays on a level view already on the surface, each switched by a flag in the
// shared view_aids. view_aids_draw subtracts the view origin to get surface coordinates; grid dots
// and solid outlines end in view_aids_plot, which checks the bounds of each pixel. The view cache
// compares the same flags, so switching one makes its last picture count as different.
view_aids_struct view_aids;

void view_aids_reset(void) {
    view_aids = view_aids_struct{false, false, false};
}

bool view_aids_any(void) {
    return view_aids.grid || view_aids.edges || view_aids.boxes;
}

std::string view_aids_names(void) {
    std::string names;
    const char *parts[3] = {view_aids.grid ? "grid" : nullptr, view_aids.edges ? "edges" : nullptr,
                            view_aids.boxes ? "boxes" : nullptr};
    for (const char *part : parts) {
        if (part != nullptr) {
            names += (names.empty() ? "" : ", ") + std::string(part);
        }
    }
    return names;
}

// Writes a single byte per pixel, so dest must be an 8-bit surface whose pixels can be accessed
// directly.
void view_aids_plot(SDL_Surface *dest, long long x, long long y) {
    if (x >= 0 && y >= 0 && x < dest->w && y < dest->h) {
        static_cast<Uint8 *>(dest->pixels)[y * dest->pitch + x] = view_aids_colour;
    }
}

void view_aids_outline(SDL_Surface *dest, long long x, long long y, long long w, long long h) {
    // Walks no further than one pixel off either edge: with x -5000, w 6000 and dest->w 640, i
    // runs from -1 to 640 instead of over 6000 columns.
    for (long long i = x < -1 ? -1 : x; i < x + w && i <= dest->w; i++) {
        view_aids_plot(dest, i, y);
        view_aids_plot(dest, i, y + h - 1);
    }
    for (long long j = y < -1 ? -1 : y; j < y + h && j <= dest->h; j++) {
        view_aids_plot(dest, x, j);
        view_aids_plot(dest, x + w - 1, j);
    }
}

// The remainder takes the sign of value, so a negative one needs another step down: with step 8,
// 13 gives 8 and -3 gives -8.
static long long floor_to(long long value, long long step) {
    long long rest = value % step;
    return rest < 0 ? value - rest - step : value - rest;
}

void view_aids_draw(SDL_Surface *dest, int level_x, int level_y) {
    int view_h = dest == nullptr ? 0 : dest->h;
    if (dest == nullptr || !view_aids_any()) {
        return;
    }
    if (view_aids.grid) {
        const int step = view_aids_grid_step;
        for (long long y = floor_to(level_y, step); y < level_y + view_h; y += step) {
            for (long long x = floor_to(level_x, step); x < level_x + dest->w; x += step) {
                view_aids_plot(dest, x - level_x, y - level_y);
            }
        }
    }
    if (view_aids.edges) {
        view_aids_outline(dest, -static_cast<long long>(level_x), -static_cast<long long>(level_y),
                          level.width, level.height);
    }
    if (view_aids.boxes) {
        for (int type = 0; type < 2; type++) {
            for (int i = 0; i < level.objects[type]; i++) {
                level_object_struct *o = &level.object[type][i];
                long long x = static_cast<long long>(o->x) - level_x;
                long long y = static_cast<long long>(o->y) - level_y;
                // Skips far objects before their style is looked up; what passes is also small
                // enough for the casts to int below.
                if (x > dest->w || y > view_h || x < -2048 || y < -1024) {
                    continue;
                }
                int k = object_style_id(o, &style, type);
                if (k < 0) {
                    // No definition: dashed, so that it stands out.
                    box_dashed_at(dest, static_cast<int>(x), static_cast<int>(y),
                                  view_aids_unknown_width, view_aids_unknown_height, 0);
                    continue;
                }
                const style_object_struct *s = &style.object[type][k];
                // Style sizes count 8 pixels across and 2 down, so width 3 and height 10 outline
                // 24 x 20 pixels.
                view_aids_outline(dest, x, y, 8LL * s->width, 2LL * s->height);
            }
        }
    }
}
