// The properties page of the level header: its lines, its keys and the
// edits of the header's fields that it makes through src/edit.
#include "properties.h"

#include <cstdio>

#include "blit.h"
#include "edit.h"
#include "keys.h"
#include "level.h"
#include "level_fields.h"
#include "message.h"
#include "mode.h"
#include "open_level.h"
#include "panels.h"
#include "screen.h"
#include "session.h"
#include "text_page.h"

// Shows the level header's fields as lines of text and lets the keyboard choose and change them. A
// key press goes from properties_event to key_down, which either collects digits or runs a
// command; a new value passes through set_chosen, which refuses it or makes it one edit of the
// level. The chosen line, the digits typed and the last message are kept in this one object, which
// properties_draw reads. Key presses set the mode's redraw flag, and the page's text is painted
// again only when it is set.
properties_struct properties;

static const Uint8 paper = 255;
static const Uint8 ink_box = 0;

void properties_open(void) {
    properties.chosen = 0;
    properties.typed.clear();
    properties.message.clear();
}

// The message and the chosen line stay as they are; properties_open resets them.
void properties_close(void) {
    properties.typed.clear();
}

bool properties_scrolls(void) {
    return false;
}

std::string properties_line(int index) {
    const level_field_struct &field = level_fields[index];
    char text[96];
    const char *why = field.kind == level_field_counted       ? "  counted by every save"
                      : field.kind == level_field_file_number ? "  names an object file"
                                                              : "";
    // The name and value columns match those properties_draw uses for typed digits, which
    // therefore appear in the value's place. Text beyond 95 characters is cut.
    snprintf(text, sizeof text, "%-15s %6ld  %ld to %ld%s", field.name,
             level_field_get(&level, index), field.minimum, field.maximum, why);
    return text;
}

// Says a refusal or a change on standard output and on the page.
static void say(const std::string &message) {
    message_print("%s", message.c_str());
    properties.message = message;
}

// Sets the chosen field to value as one edit, or refuses it with a line.
static void set_chosen(long value) {
    const level_field_struct &field = level_fields[properties.chosen];
    // The refusals return before edit_begin, so none of them leaves an edit behind. Neither does a
    // value equal to the present one, which passes without a message.
    if (field.kind == level_field_counted) {
        say(std::string(field.name) + " is recounted from the perm objects by every save; "
                                      "it is not set by hand");
        return;
    }
    if (field.kind == level_field_file_number) {
        say(std::string(field.name) + " names the level's object file; changing it would make a "
                                      "save write another file");
        return;
    }
    if (!level_field_accepts(properties.chosen, value)) {
        say(std::string(field.name) + ": " + std::to_string(value) + " is not from " +
            std::to_string(field.minimum) + " to " + std::to_string(field.maximum));
        return;
    }
    long before = level_field_get(&level, properties.chosen);
    if (before == value) {
        return;
    }
    selection_struct selection = editor.selection;
    edit_begin(&selection);
    edit_set_field(properties.chosen, value);
    edit_end(&selection);
    properties.message =
        std::string(field.name) + " " + std::to_string(before) + " is now " + std::to_string(value);
    // A new style or tribe is loaded and drawn at once.
    editor_follow_header();
}

static int key_down(const SDL_KeyboardEvent *ev) {
    bool shift = (ev->keysym.mod & (KMOD_LSHIFT | KMOD_RSHIFT)) != 0;
    SDLKey key = ev->keysym.sym;
    // Steps start from the level's own value, not from digits half typed, which a step drops.
    long value = level_field_get(&level, properties.chosen);
    // Digits and Backspace type (the typing row of the key table); the
    // other keys are the page's commands.
    if (key == SDLK_BACKSPACE) {
        if (!properties.typed.empty()) {
            properties.typed.erase(properties.typed.size() - 1);
        }
        return mode_stay;
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        // Six digits at most: 999999 fits a long, so std::stol below cannot overflow, and the
        // digits fit their six-character column.
        if (properties.typed.size() < 6) {
            properties.typed += static_cast<char>('0' + (key - SDLK_0));
        }
        return mode_stay;
    }
    const int command = keys_lookup(editor_mode_properties, key, ev->keysym.mod);
    switch (command) {
    case keys_command_properties_close:
        // Escape abandons what is typed first; P closes at once.
        if (key == SDLK_ESCAPE && !properties.typed.empty()) {
            properties.typed.clear();
        } else {
            return mode_leave;
        }
        break;
    case keys_command_properties_help:
        return editor_mode_help;
    case keys_command_properties_up:
        properties.typed.clear();
        // The choice stops at the first line, and below at the last one; it does not wrap round.
        properties.chosen = properties.chosen > 0 ? properties.chosen - 1 : 0;
        break;
    case keys_command_properties_down:
        properties.typed.clear();
        properties.chosen =
            properties.chosen + 1 < level_field_count ? properties.chosen + 1 : properties.chosen;
        break;
    case keys_command_properties_decrease:
        properties.typed.clear();
        set_chosen(value - (shift ? 10 : 1));
        break;
    case keys_command_properties_increase:
        properties.typed.clear();
        // A step out of range is refused, not cut to the limit: at 95 with a maximum of 99, Shift
        // asks for 105 and the value stays 95.
        set_chosen(value + (shift ? 10 : 1));
        break;
    case keys_command_properties_set:
        // std::stol throws on an empty string, hence the test. The digits are cleared before the
        // value is tried, so after a refusal the line shows the level's value again.
        if (!properties.typed.empty()) {
            long typed = std::stol(properties.typed);
            properties.typed.clear();
            set_chosen(typed);
        }
        break;
    default:
        return keys_unhandled(command);
    }
    return mode_stay;
}

int properties_event(const SDL_Event *ev) {
    int answer = mode_stay;
    if (ev->type == SDL_KEYDOWN) {
        answer = key_down(&ev->key);
        // Set for each key press, whatever it did. The repaint also wipes the dashed box from the
        // line it has left.
        mode_redraw[editor_mode_properties] = true;
    } else if (ev->type == SDL_MOUSEMOTION) {
        // The level panel goes on showing the pointer.
        editor_track_pointer(&ev->motion);
    }
    return answer;
}

void properties_draw(const frame_state_struct *frame, damage_struct *damage) {
    SDL_Surface *dest = display_surface;
    // The redraw flag stays set on this return, so the page is painted once there is a surface.
    if (dest == nullptr) {
        return;
    }
    int page_h = surface_height - panels.level_panel.h;
    if (mode_redraw[editor_mode_properties]) {
        text_page_fill(dest, 0, 0, surface_width, page_h, paper);
        char title[64];
        snprintf(title, sizeof title, "level %d properties", session.level_number);
        blit_text(dest, properties_text_x, 4, &font, title);
        for (int i = 0; i < level_field_count; i++) {
            int y = properties_top + i * properties_line_height;
            std::string line = properties_line(i);
            if (i == properties.chosen && !properties.typed.empty()) {
                char typed[64];
                // With a name of up to 15 characters this makes 22 characters, so the cursor lies
                // 22 * 8 = 176 pixels right of the text's start, just after the last digit.
                snprintf(typed, sizeof typed, "%-15s %6s", level_fields[i].name,
                         properties.typed.c_str());
                line = typed;
                // The cursor after the typed digits.
                text_page_fill(dest, properties_text_x + 8 * static_cast<int>(line.size()), y + 2,
                               8, 8, ink_box);
            }
            blit_text(dest, properties_text_x, y + 2, &font, line.c_str());
        }
        int y = properties_top + level_field_count * properties_line_height + 8;
        blit_text(dest, properties_text_x, y, &font, properties.message.c_str());
        blit_text(dest, properties_text_x, page_h - 12, &font,
                  "up down choose  digits return set  left right step  escape p close");
        mode_redraw[editor_mode_properties] = false;
        damage_whole(damage);
    }
    // The chosen line, in moving dashes: all that changes while the page rests.
    int x = properties_text_x - 4;
    int y = properties_top + properties.chosen * properties_line_height;
    // The box starts 4 pixels left of the text; taking x off twice leaves the same margin on the
    // right.
    int w = surface_width - 2 * x;
    // Drawn on each call, redraw flag or not, so its own rectangle is added to the damage below.
    box_dashed(dest, x, y, w, properties_line_height);
    damage_add(damage, x, y, w, properties_line_height, dest->w, dest->h);
    panels_draw(frame, damage);
}
