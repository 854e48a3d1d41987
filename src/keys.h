// The keys as data: every mode's commands, held keys and mouse actions as
// rows of one table (name, mode, whether it needs a selection, its help),
// and the bindings of keys to commands, the default ones and any set since.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

#include "mode.h"

// The commands, one row each in the table (keys_command gives it), in the
// order the help lists them. Every mode's rows are here, so that a help page
// can list every mode. The numbers are not stable across versions; the names
// are.
enum keys_command_id {
    keys_command_none = 0,
    // The level view's key commands.
    keys_command_quit,
    keys_command_save,
    keys_command_undo,
    keys_command_redo,
    keys_command_fullscreen,
    keys_command_overview,
    keys_command_centre,
    keys_command_duplicate,
    keys_command_delete,
    keys_command_copy,
    keys_command_cut,
    keys_command_paste,
    keys_command_previous_object,
    keys_command_next_object,
    keys_command_previous_kind,
    keys_command_next_kind,
    keys_command_move_left,
    keys_command_move_right,
    keys_command_move_up,
    keys_command_move_down,
    // The level view's held keys: read from the keyboard's state once per
    // frame, not commands (their key-down events do nothing but redraw).
    keys_command_scroll_up,
    keys_command_scroll_left,
    keys_command_scroll_down,
    keys_command_scroll_right,
    keys_command_double_step,
    keys_command_palette,
    keys_command_place,
    keys_command_send_back,
    keys_command_send_to_back,
    keys_command_bring_forward,
    keys_command_bring_to_front,
    keys_command_level_list,
    keys_command_properties,
    keys_command_toggle_grid,
    keys_command_toggle_edges,
    keys_command_toggle_boxes,
    keys_command_reload_style,
    keys_command_zoom_out,
    keys_command_zoom_in,
    keys_command_zoom_reset,
    keys_command_help,
    keys_command_messages,
    // The level view's mouse actions.
    keys_command_select,
    keys_command_select_toggle,
    keys_command_select_rectangle,
    keys_command_place_click,
    keys_command_drag,
    keys_command_edge_scroll,
    keys_command_shove_preview,
    // The object palette's.
    keys_command_palette_left,
    keys_command_palette_right,
    keys_command_palette_up,
    keys_command_palette_down,
    keys_command_palette_pick,
    keys_command_palette_click,
    keys_command_palette_other_type,
    keys_command_palette_scroll_up,
    keys_command_palette_scroll_down,
    keys_command_palette_wheel,
    keys_command_palette_close,
    keys_command_palette_name,
    keys_command_palette_help,
    // The overview's.
    keys_command_overview_close,
    keys_command_overview_click,
    keys_command_overview_help,
    // The properties page's.
    keys_command_properties_up,
    keys_command_properties_down,
    keys_command_properties_type,
    keys_command_properties_set,
    keys_command_properties_decrease,
    keys_command_properties_increase,
    keys_command_properties_close,
    keys_command_properties_help,
    // The level list's.
    keys_command_levels_left,
    keys_command_levels_right,
    keys_command_levels_up,
    keys_command_levels_down,
    keys_command_levels_open,
    keys_command_levels_click,
    keys_command_levels_new,
    keys_command_levels_close,
    keys_command_levels_help,
    // The start screen's.
    keys_command_start_up,
    keys_command_start_down,
    keys_command_start_open,
    keys_command_start_click,
    keys_command_start_recover,
    keys_command_start_sample,
    keys_command_start_browse,
    keys_command_start_help,
    keys_command_start_quit,
    // The help page's.
    keys_command_help_line_up,
    keys_command_help_line_down,
    keys_command_help_page_up,
    keys_command_help_page_down,
    keys_command_help_top,
    keys_command_help_end,
    keys_command_help_wheel,
    keys_command_help_close,
    // The page of a folder without game data's.
    keys_command_no_data_view,
    keys_command_no_data_help,
    keys_command_no_data_quit,
    // The messages page's.
    keys_command_messages_line_up,
    keys_command_messages_line_down,
    keys_command_messages_page_up,
    keys_command_messages_page_down,
    keys_command_messages_top,
    keys_command_messages_end,
    keys_command_messages_wheel,
    keys_command_messages_help,
    keys_command_messages_close,
    // The question before quitting with unsaved edits.
    keys_command_quit_save,
    keys_command_quit_keep,
    keys_command_quit_stay,
    keys_command_quit_help,
    // The folder browser's.
    keys_command_folders_up,
    keys_command_folders_down,
    keys_command_folders_page_up,
    keys_command_folders_page_down,
    keys_command_folders_choose,
    keys_command_folders_click,
    keys_command_folders_into,
    keys_command_folders_parent,
    keys_command_folders_type,
    keys_command_folders_complete,
    keys_command_folders_help,
    keys_command_folders_close,
    keys_command_count
};

// What a row stands for: a command of a key-down event, a key read while
// held (scrolling), something the mouse does, a modifier that changes
// other rows (Shift doubles the steps; it has no binding of its own), or
// typing (the keys that type text or digits into a field, read by the mode
// as characters, not looked up).
const int keys_kind_command = 0;
const int keys_kind_held = 1;
const int keys_kind_mouse = 2;
const int keys_kind_modifier = 3;
const int keys_kind_typing = 4;

// One row of the table.
struct keys_command_struct {
    int command;
    // Lowercase, with underscores, stable: what a preferences file names it by.
    const char *name;
    // The mode whose keys it is (editor_mode_*).
    int mode;
    int kind;
    // Refused with a line when nothing is selected. The line's text and its
    // source line belong to the mode that refuses (the level view's are in
    // src/quorvedit).
    bool needs_selection;
    // The help: what to press, as the help lists it ("Insert, keypad 0"),
    // and what it does, lines of at most 54 characters split by '\n'. Both
    // are "" for a row listed with the row before it ("Left, Right, ..." is
    // one line for move_left and move_right).
    const char *keys;
    const char *help;
};

// The row of command (keys_command_none .. keys_command_count - 1), or
// null for any other number.
const keys_command_struct *keys_command(int command);

// The command named name, or keys_command_none.
int keys_command_named(const char *name);

// The name of command ("save"), or "" for none.
const char *keys_name_of(int command);

// Modifiers of a binding: the Shift, Ctrl and Alt keys, left or right alike.
const int keys_mod_shift = 1;
const int keys_mod_ctrl = 2;
const int keys_mod_alt = 4;

// The keys_mod_* bits of the display library's modifier state (its SDLMod;
// the browser's library gives a key event's as a Uint16).
int keys_mods_of(unsigned mod);

// A key and the modifiers that must be held with it, bound to a command of
// a mode (the command's own).
struct keys_binding_struct {
    int mode;
    SDLKey sym;
    int mods;
    int command;
};

// The default bindings again, every change since forgotten.
void keys_reset_bindings(void);

// Removes every binding of command.
void keys_clear_bindings(int command);

// Binds sym with mods to command in the command's mode, replacing whatever
// that key and those modifiers did there. Returns false, binding nothing,
// for a mouse or modifier row, a number that is no command, or
// SDLK_UNKNOWN.
bool keys_bind(int command, SDLKey sym, int mods);

// The bindings in force, in the order they were made (the defaults first).
size_t keys_binding_count(void);
const keys_binding_struct *keys_binding(size_t index);

// The command that the key-down of sym with the modifier state mod means in
// mode: the binding of that key whose modifiers are all held, the one with
// the most of them when several are (Ctrl+Shift+Z before Ctrl+Z; Shift
// with Left is still Left, Shift doubling the step); keys_command_none when
// there is none.
int keys_lookup(int mode, SDLKey sym, unsigned mod);

// Whether a key bound to command is held down in key_state (the display
// library's key-state array, null reading as nothing held), whatever the
// modifiers.
bool keys_held(int command, const Uint8 *key_state);

// A key with its modifiers as text and back: "Ctrl+S", "Ctrl+Shift+Z",
// "Alt+Return", "Page Up", "Keypad 0", "`", "F1". Modifier names and key
// names are read in any case; a letter key is written as its capital.
// keys_parse_key returns false, setting nothing, for text that names no key.
bool keys_parse_key(const char *text, SDLKey *sym, int *mods);
std::string keys_key_text(SDLKey sym, int mods);
std::string keys_binding_text(const keys_binding_struct *binding);

// The keys bound to command now, in the order they were bound ("Ctrl+S,
// F2"); "" when none is.
std::string keys_bound_text(int command);

// What the help says to press for command's row and the rows listed with it
// ("F1, Escape"): the row's own text, or the keys in force when any of them
// was rebound ("no key" when none is left).
std::string keys_shown(int command);

// What mode's section of the help begins with: for every mode but the level
// view a blank line, then its name and how it opens ("object palette
// (Tab): ..."); "" for the level view, whose sections are "keys:" and
// "mouse:"; null for a number that is no mode.
const char *keys_mode_heading(int mode);

// Why mode does without F1 laying the help page over it, or without Escape
// leaving it (closing the mode, or ending the run): null where it has the
// key, as every mode should; a test walks every mode by number and holds it
// to these.
const char *keys_mode_without_help(int mode);
const char *keys_mode_without_escape(int mode);

// What command does on its own, in one line: the row's help, or for a row
// of a group that the help lists on one line (move_left with move_right,
// send_back with send_to_back) a text of that command's own; "" for no
// command. No two commands of a mode have the same.
std::string keys_own_help(int command);

// The help of every mode as --help prints it: the level view's keys, its
// mouse actions, then each other mode's section, from the rows' help.
std::string keys_help_text(void);

// The lines of keys a page of words shows along its foot (the start screen,
// the folder browser, the help and messages pages, the page of a folder
// without game data), the quit question's answers, and the lines of keys
// of the pages in the level's font (the object palette, the level list and
// its question about unsaved edits), as data: one entry per row that stands
// there, with the few words it says, so that a key rebound in a preferences
// file shows rebound on the page too.
struct keys_foot_struct {
    // The mode whose page shows it. A row of another mode may stand there
    // when its key works on that page too (the messages key on the start
    // screen).
    int mode;
    // The foot line it stands on, from 0 (the page chooses where each line
    // goes and in what colour), or keys_foot_off for a row of the mode that
    // the page leaves out.
    int line;
    int command;
    // On a line: what the key does there, in a few words ("choose"), shown
    // after its keys and ": ". An entry without words lists its keys before
    // the next entry's, which says what both do ("Up, Down, W, S, Page Up,
    // Page Down, Space: scroll"); a typing row's words say what to type and
    // lead into the next entry ("type a path, Tab: complete it"). Off the
    // foot: why the page leaves the row out.
    const char *text;
    // On a page drawn in the level's own font (the object palette, the level
    // list), which has small letters, digits and blanks only: what the line
    // says to press while the row and those listed with it keep their
    // default keys, in a few lowercase words ("return or click"); null on a
    // page of words. Such a line reads "arrows  return or click picks".
    const char *font_keys = nullptr;
};
const int keys_foot_off = -1;

// The entries of every page, by index (null past the last): for a test.
size_t keys_foot_count(void);
const keys_foot_struct *keys_foot(size_t index);

// The entries of mode's foot line `line`, in the order the line shows them
// (none for a line the page does not have).
std::vector<const keys_foot_struct *> keys_foot_entries(int mode, int line);

// Foot line `line` of mode's page as the page draws it: each entry's keys
// in force (keys_shown) and its words, the entries three blanks apart ("Up,
// Down: choose   Return, keypad Enter: open its last level"); "" for a line
// the page does not have. On a page in the level's font each entry is its
// font_keys, or once a row of its group is rebound the keys in force as
// keys_font_text says them, then a blank and its words, the entries two
// blanks apart ("arrows  return or click picks  w s scrolls").
std::string keys_foot_line(int mode, int line);

// The line these entries make, as keys_foot_line joins a line's entries: for
// a page that shows only some entries of a line as things stand (the
// palette's other type only with nothing selected).
std::string keys_foot_join(const std::vector<const keys_foot_struct *> &entries);

// Whether a row of the group that command's row begins (it and the rows
// listed with it) has keys other than its default ones.
bool keys_rebound(int command);

// The keys in force of command's group as the level's font can draw them:
// each key in lowercase words, a modifier before it ("ctrl s"), the keys
// joined by " or " ("h or ctrl s"); a key without a letter or digit named
// in words ("minus", "backquote"); "no key" when none is left.
std::string keys_font_text(int command);

// What a mode's switch over its commands answers in its default case: for a
// key that is no command of the mode (keys_command_none), mode_stay; for a
// command of the table that the switch has no case for, a fault a test
// looks for, a line saying so, then mode_stay.
int keys_unhandled(int command);

// The line keys_unhandled prints after the file's name and line, without
// the command's name: what a test looks for.
extern const char *const keys_unhandled_text;
