// The orientation line over a new or empty level until its first edit.
#include "orientation.h"

#include "builtin_font.h"
#include "history.h"
#include "level.h"
#include "session.h"
#include "text_page.h"

const char *const orientation_text =
    "Empty level: Tab opens the object palette, Return places one, Space another; "
    "F1 lists every key.";

// Room around the text inside its bar.
static const int padding_x = 6;
static const int padding_y = 3;

// Whether the line showed when last drawn, to know when it goes.
static bool was_shown = false;

bool orientation_shown(void) {
    // A level that did not load is never saved: placing objects there is no way in.
    return session.level_loaded && level.objects[0] == 0 && level.objects[1] == 0 &&
           history.steps.empty() && history.last_state == 0 && !history_open_changed(&history);
}

SDL_Rect orientation_bar(int w, int h, int panels_height) {
    const int width = builtin_font_measure(orientation_text) + 2 * padding_x;
    const int height = builtin_font_line_height + 2 * padding_y;
    SDL_Rect bar;
    bar.x = static_cast<Sint16>((w - width) / 2);
    bar.y = static_cast<Sint16>((h - panels_height - height) / 2);
    bar.w = static_cast<Uint16>(width);
    bar.h = static_cast<Uint16>(height);
    return bar;
}

bool orientation_went(void) {
    const bool shown = orientation_shown();
    const bool went = was_shown && !shown;
    was_shown = shown;
    return went;
}

void orientation_draw(SDL_Surface *dest, int panels_height, damage_struct *damage) {
    if (!orientation_shown() || dest == nullptr || dest->pixels == nullptr) {
        return;
    }
    const SDL_Rect bar = orientation_bar(dest->w, dest->h, panels_height);
    text_page_fill(dest, bar.x, bar.y, bar.w, bar.h, 255);
    builtin_font_blit(dest, bar.x + padding_x, bar.y + padding_y, 0, orientation_text);
    if (damage != nullptr) {
        damage_add(damage, bar.x, bar.y, bar.w, bar.h, dest->w, dest->h);
    }
}
