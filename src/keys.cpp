// The table of every mode's commands with their help, the default bindings
// of keys to them, the bindings in force, and keys as text.
#include "keys.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "message.h"

namespace {

// The rows, in the order of keys_command_id (a test holds them to it).
const keys_command_struct rows[] = {
    {keys_command_none, "", editor_mode_level, keys_kind_command, false, "", ""},
    {keys_command_quit, "quit", editor_mode_level, keys_kind_command, false, "Escape",
     "quit (without saving; unsaved edits are kept in\n"
     "the recovery copy); in the object palette: close it"},
    {keys_command_save, "save", editor_mode_level, keys_kind_command, false,
     "` (backquote), Ctrl+S", "save the level"},
    {keys_command_undo, "undo", editor_mode_level, keys_kind_command, false, "Ctrl+Z",
     "undo the latest edit"},
    {keys_command_redo, "redo", editor_mode_level, keys_kind_command, false, "Ctrl+Y, Ctrl+Shift+Z",
     "redo it"},
    {keys_command_fullscreen, "fullscreen", editor_mode_level, keys_kind_command, false,
     "Alt+Return",
     "toggle full screen (the picture as large as whole\n"
     "pixels allow)"},
    {keys_command_overview, "overview", editor_mode_level, keys_kind_command, false, "M",
     "a map of the whole level; a click on it centres the\n"
     "view there; M or Escape closes it"},
    {keys_command_centre, "centre", editor_mode_level, keys_kind_command, true, "F",
     "centre the view on the selected object"},
    {keys_command_duplicate, "duplicate", editor_mode_level, keys_kind_command, true,
     "Insert, keypad 0", "duplicate the selected objects (8 right, 8 down)"},
    {keys_command_delete, "delete", editor_mode_level, keys_kind_command, true, "Delete, keypad .",
     "delete the selected objects"},
    {keys_command_copy, "copy", editor_mode_level, keys_kind_command, true, "Ctrl+C",
     "copy the selected objects to the clipboard that\n"
     "every running editor shares"},
    {keys_command_cut, "cut", editor_mode_level, keys_kind_command, true, "Ctrl+X",
     "cut them: copy, then delete"},
    {keys_command_paste, "paste", editor_mode_level, keys_kind_command, false, "Ctrl+V",
     "paste them, the one clicked last at the pointer"},
    {keys_command_previous_object, "previous_object", editor_mode_level, keys_kind_command, false,
     "Page Up, keypad 9", "select the previous object"},
    {keys_command_next_object, "next_object", editor_mode_level, keys_kind_command, false,
     "Page Down, keypad 3", "select the next object"},
    {keys_command_previous_kind, "previous_kind", editor_mode_level, keys_kind_command, true,
     "Home, keypad 7",
     "give the selected object (the one clicked last) the\n"
     "previous kind"},
    {keys_command_next_kind, "next_kind", editor_mode_level, keys_kind_command, true,
     "End, keypad 1", "give it the next kind"},
    {keys_command_move_left, "move_left", editor_mode_level, keys_kind_command, true,
     "Left, Right, keypad 4, 6", "move the selected objects 8 pixels across"},
    {keys_command_move_right, "move_right", editor_mode_level, keys_kind_command, true, "", ""},
    {keys_command_move_up, "move_up", editor_mode_level, keys_kind_command, true,
     "Up, Down, keypad 8, 2", "move the selected objects 2 pixels up or down"},
    {keys_command_move_down, "move_down", editor_mode_level, keys_kind_command, true, "", ""},
    {keys_command_scroll_up, "scroll_up", editor_mode_level, keys_kind_held, false, "W, A, S, D",
     "scroll the view (not while Ctrl is held)"},
    {keys_command_scroll_left, "scroll_left", editor_mode_level, keys_kind_held, false, "", ""},
    {keys_command_scroll_down, "scroll_down", editor_mode_level, keys_kind_held, false, "", ""},
    {keys_command_scroll_right, "scroll_right", editor_mode_level, keys_kind_held, false, "", ""},
    {keys_command_double_step, "double_step", editor_mode_level, keys_kind_modifier, false, "Shift",
     "doubles every move and scroll step"},
    {keys_command_palette, "palette", editor_mode_level, keys_kind_command, false, "Tab",
     "open the object palette (below)"},
    {keys_command_place, "place", editor_mode_level, keys_kind_command, false, "Space",
     "place another object of the kind picked last in the\n"
     "palette at the pointer, selected (each one undone\n"
     "by Ctrl+Z)"},
    {keys_command_send_back, "send_back", editor_mode_level, keys_kind_command, true,
     "- (minus), keypad -",
     "send the selected objects one place back in the\n"
     "drawing order (behind the object before them);\n"
     "with Shift to the back of their list"},
    {keys_command_send_to_back, "send_to_back", editor_mode_level, keys_kind_command, true, "", ""},
    {keys_command_bring_forward, "bring_forward", editor_mode_level, keys_kind_command, true,
     "+, =, keypad +", "bring them one place forward; with Shift to the front"},
    {keys_command_bring_to_front, "bring_to_front", editor_mode_level, keys_kind_command, true, "",
     ""},
    {keys_command_level_list, "level_list", editor_mode_level, keys_kind_command, false, "L",
     "the list of the folder's levels (below)"},
    {keys_command_properties, "properties", editor_mode_level, keys_kind_command, false, "P",
     "the level's properties: its header fields (below)"},
    {keys_command_toggle_grid, "toggle_grid", editor_mode_level, keys_kind_command, false,
     "G, E, B",
     "show or hide a grid, the level's edges, a box around\n"
     "every object (objects the style does not define\n"
     "show and can be clicked while the boxes show)"},
    {keys_command_toggle_edges, "toggle_edges", editor_mode_level, keys_kind_command, false, "",
     ""},
    {keys_command_toggle_boxes, "toggle_boxes", editor_mode_level, keys_kind_command, false, "",
     ""},
    {keys_command_reload_style, "reload_style", editor_mode_level, keys_kind_command, false, "R",
     "read the level's style and tribe again (after\n"
     "quorvedit-style import wrote them)"},
    {keys_command_zoom_out, "zoom_out", editor_mode_level, keys_kind_command, false,
     "Ctrl+minus, Ctrl+plus, Ctrl+=",
     "zoom out to 1/2, 1/4, 1/8, or back in, about the\n"
     "pointer (the view's centre when it is off the view);\n"
     "editing goes on in level pixels"},
    {keys_command_zoom_in, "zoom_in", editor_mode_level, keys_kind_command, false, "", ""},
    {keys_command_zoom_reset, "zoom_reset", editor_mode_level, keys_kind_command, false, "Ctrl+0",
     "back to zoom 1"},
    {keys_command_help, "help", editor_mode_level, keys_kind_command, false, "F1",
     "the help page: every key and mouse action of every\n"
     "mode; F1 or Escape closes it"},
    {keys_command_messages, "messages", editor_mode_level, keys_kind_command, false, "Ctrl+M",
     "the messages page: every line this run printed (a\n"
     "save's reason, a file that did not load); the same\n"
     "key opens it in every mode and closes it"},
    {keys_command_select, "select", editor_mode_level, keys_kind_mouse, false,
     "left or right click", "select the object in front"},
    {keys_command_select_toggle, "select_toggle", editor_mode_level, keys_kind_mouse, false,
     "Shift+click", "add the object in front to the selection, or remove it"},
    {keys_command_select_rectangle, "select_rectangle", editor_mode_level, keys_kind_mouse, false,
     "Shift+left drag",
     "from where no object is: add every object wholly\n"
     "inside the rectangle to the selection"},
    {keys_command_place_click, "place_click", editor_mode_level, keys_kind_mouse, false,
     "Ctrl+left click",
     "once a kind is picked in the palette: place another\n"
     "object of it there, selected (without one: select)"},
    {keys_command_drag, "drag", editor_mode_level, keys_kind_mouse, false, "left drag",
     "move the selected objects on the 8 x 2 grid"},
    {keys_command_edge_scroll, "edge_scroll", editor_mode_level, keys_kind_mouse, false,
     "pointer on a screen edge", "scroll the view"},
    {keys_command_shove_preview, "shove_preview", editor_mode_level, keys_kind_mouse, false,
     "click on the preview", "move the preview panel down to the panels' line"},
    {keys_command_palette_left, "palette_left", editor_mode_palette, keys_kind_command, false,
     "Left, Right, Up, Down", "move the highlight (keypad 4 6 8 2)"},
    {keys_command_palette_right, "palette_right", editor_mode_palette, keys_kind_command, false, "",
     ""},
    {keys_command_palette_up, "palette_up", editor_mode_palette, keys_kind_command, false, "", ""},
    {keys_command_palette_down, "palette_down", editor_mode_palette, keys_kind_command, false, "",
     ""},
    {keys_command_palette_pick, "palette_pick", editor_mode_palette, keys_kind_command, false,
     "Return, left click",
     "give the selected object the highlighted (or\n"
     "clicked) kind; with nothing selected place a new\n"
     "object of it in the middle of the view, selected"},
    {keys_command_palette_click, "palette_click", editor_mode_palette, keys_kind_mouse, false, "",
     ""},
    {keys_command_palette_other_type, "palette_other_type", editor_mode_palette, keys_kind_command,
     false, "Page Up, Page Down", "with nothing selected: the other object type"},
    {keys_command_palette_scroll_up, "palette_scroll_up", editor_mode_palette, keys_kind_command,
     false, "W, S, mouse wheel", "scroll the palette"},
    {keys_command_palette_scroll_down, "palette_scroll_down", editor_mode_palette,
     keys_kind_command, false, "", ""},
    {keys_command_palette_wheel, "palette_wheel", editor_mode_palette, keys_kind_mouse, false, "",
     ""},
    {keys_command_palette_close, "palette_close", editor_mode_palette, keys_kind_command, false,
     "Tab, Escape", "close it without a change"},
    {keys_command_palette_name, "palette_name", editor_mode_palette, keys_kind_command, false, "N",
     "name the highlighted definition (typing, Return);\n"
     "names are kept in STYLES/quorvedit-names-NNN.txt"},
    {keys_command_palette_help, "palette_help", editor_mode_palette, keys_kind_command, false, "F1",
     "the help page"},
    {keys_command_overview_close, "overview_close", editor_mode_overview, keys_kind_command, false,
     "M, Escape", "close the map, the view as it was"},
    {keys_command_overview_click, "overview_click", editor_mode_overview, keys_kind_mouse, false,
     "click on the map", "centre the view on the point clicked, close the map"},
    {keys_command_overview_help, "overview_help", editor_mode_overview, keys_kind_command, false,
     "F1", "the help page"},
    {keys_command_properties_up, "properties_up", editor_mode_properties, keys_kind_command, false,
     "Up, Down", "choose a field"},
    {keys_command_properties_down, "properties_down", editor_mode_properties, keys_kind_command,
     false, "", ""},
    {keys_command_properties_type, "properties_type", editor_mode_properties, keys_kind_typing,
     false, "digits, Backspace", "type a new value; Return sets it, Escape abandons it"},
    {keys_command_properties_set, "properties_set", editor_mode_properties, keys_kind_command,
     false, "", ""},
    {keys_command_properties_decrease, "properties_decrease", editor_mode_properties,
     keys_kind_command, false, "Left, Right", "step the value by 1 (with Shift by 10)"},
    {keys_command_properties_increase, "properties_increase", editor_mode_properties,
     keys_kind_command, false, "", ""},
    {keys_command_properties_close, "properties_close", editor_mode_properties, keys_kind_command,
     false, "P, Escape", "close the page; each change is undone by Ctrl+Z"},
    {keys_command_properties_help, "properties_help", editor_mode_properties, keys_kind_command,
     false, "F1", "the help page"},
    {keys_command_levels_left, "levels_left", editor_mode_levels, keys_kind_command, false,
     "arrows", "move the highlight"},
    {keys_command_levels_right, "levels_right", editor_mode_levels, keys_kind_command, false, "",
     ""},
    {keys_command_levels_up, "levels_up", editor_mode_levels, keys_kind_command, false, "", ""},
    {keys_command_levels_down, "levels_down", editor_mode_levels, keys_kind_command, false, "", ""},
    {keys_command_levels_open, "levels_open", editor_mode_levels, keys_kind_command, false,
     "Return, left click",
     "open that level; with unsaved edits S saves them\n"
     "first, K keeps them as the recovery copy, Escape stays"},
    {keys_command_levels_click, "levels_click", editor_mode_levels, keys_kind_mouse, false, "", ""},
    {keys_command_levels_new, "levels_new", editor_mode_levels, keys_kind_command, false, "N",
     "a new level with the highlighted one's header and\n"
     "no objects, written by its first save"},
    {keys_command_levels_close, "levels_close", editor_mode_levels, keys_kind_command, false,
     "L, Escape", "close the list"},
    {keys_command_levels_help, "levels_help", editor_mode_levels, keys_kind_command, false, "F1",
     "the help page"},
    {keys_command_start_up, "start_up", editor_mode_start, keys_kind_command, false, "Up, Down",
     "choose a folder (also keypad 8, 2)"},
    {keys_command_start_down, "start_down", editor_mode_start, keys_kind_command, false, "", ""},
    {keys_command_start_open, "start_open", editor_mode_start, keys_kind_command, false,
     "Return, keypad Enter",
     "open its last level (with the list of its levels\n"
     "over it when it holds several)"},
    {keys_command_start_click, "start_click", editor_mode_start, keys_kind_mouse, false,
     "left click", "choose a folder; a second click opens it"},
    {keys_command_start_recover, "start_recover", editor_mode_start, keys_kind_command, false, "R",
     "open its recovery copy"},
    {keys_command_start_sample, "start_sample", editor_mode_start, keys_kind_command, false, "S",
     "write the sample data and open its level 0 (a\n"
     "folder that holds files already is opened as it is)"},
    {keys_command_start_browse, "start_browse", editor_mode_start, keys_kind_command, false, "O",
     "open any folder: the folder browser (below)"},
    {keys_command_start_help, "start_help", editor_mode_start, keys_kind_command, false, "F1",
     "the help page"},
    {keys_command_start_quit, "start_quit", editor_mode_start, keys_kind_command, false, "Escape",
     "quit"},
    {keys_command_help_line_up, "help_line_up", editor_mode_help, keys_kind_command, false,
     "Up, Down, W, S", "scroll a line (also keypad 8, 2)"},
    {keys_command_help_line_down, "help_line_down", editor_mode_help, keys_kind_command, false, "",
     ""},
    {keys_command_help_page_up, "help_page_up", editor_mode_help, keys_kind_command, false,
     "Page Up, Page Down, Space", "scroll a page"},
    {keys_command_help_page_down, "help_page_down", editor_mode_help, keys_kind_command, false, "",
     ""},
    {keys_command_help_top, "help_top", editor_mode_help, keys_kind_command, false, "Home, End",
     "go to the top or the end"},
    {keys_command_help_end, "help_end", editor_mode_help, keys_kind_command, false, "", ""},
    {keys_command_help_wheel, "help_wheel", editor_mode_help, keys_kind_mouse, false, "mouse wheel",
     "scroll three lines"},
    {keys_command_help_close, "help_close", editor_mode_help, keys_kind_command, false,
     "F1, Escape", "close the help; the picture returns as it was"},
    {keys_command_no_data_view, "no_data_view", editor_mode_no_data, keys_kind_command, false,
     "Return, keypad Enter", "close the page onto the empty level view"},
    {keys_command_no_data_help, "no_data_help", editor_mode_no_data, keys_kind_command, false, "F1",
     "the help page"},
    {keys_command_no_data_quit, "no_data_quit", editor_mode_no_data, keys_kind_command, false,
     "Escape", "quit"},
    {keys_command_messages_line_up, "messages_line_up", editor_mode_messages, keys_kind_command,
     false, "Up, Down, W, S", "scroll a line (also keypad 8, 2)"},
    {keys_command_messages_line_down, "messages_line_down", editor_mode_messages, keys_kind_command,
     false, "", ""},
    {keys_command_messages_page_up, "messages_page_up", editor_mode_messages, keys_kind_command,
     false, "Page Up, Page Down, Space", "scroll a page"},
    {keys_command_messages_page_down, "messages_page_down", editor_mode_messages, keys_kind_command,
     false, "", ""},
    {keys_command_messages_top, "messages_top", editor_mode_messages, keys_kind_command, false,
     "Home, End", "go to the oldest or the newest line"},
    {keys_command_messages_end, "messages_end", editor_mode_messages, keys_kind_command, false, "",
     ""},
    {keys_command_messages_wheel, "messages_wheel", editor_mode_messages, keys_kind_mouse, false,
     "mouse wheel", "scroll three lines"},
    {keys_command_messages_help, "messages_help", editor_mode_messages, keys_kind_command, false,
     "F1", "the help page (in place of this one)"},
    {keys_command_messages_close, "messages_close", editor_mode_messages, keys_kind_command, false,
     "Ctrl+M, Escape", "close the page; the picture returns as it was"},
    {keys_command_quit_save, "quit_save", editor_mode_quit, keys_kind_command, false, "S",
     "save the level and quit (a failed save stays)"},
    {keys_command_quit_keep, "quit_keep", editor_mode_quit, keys_kind_command, false, "K",
     "keep the edits as the level's recovery copy and\n"
     "quit (R on the start screen opens it again)"},
    {keys_command_quit_stay, "quit_stay", editor_mode_quit, keys_kind_command, false, "Escape",
     "stay in the level"},
    {keys_command_quit_help, "quit_help", editor_mode_quit, keys_kind_command, false, "F1",
     "the help page over the question"},
    {keys_command_folders_up, "folders_up", editor_mode_folders, keys_kind_command, false,
     "Up, Down", "choose a folder (also keypad 8, 2)"},
    {keys_command_folders_down, "folders_down", editor_mode_folders, keys_kind_command, false, "",
     ""},
    {keys_command_folders_page_up, "folders_page_up", editor_mode_folders, keys_kind_command, false,
     "Page Up, Page Down", "a page of folders up or down"},
    {keys_command_folders_page_down, "folders_page_down", editor_mode_folders, keys_kind_command,
     false, "", ""},
    {keys_command_folders_choose, "folders_choose", editor_mode_folders, keys_kind_command, false,
     "Return, second click",
     "open the chosen folder when it holds game data\n"
     "(marked), else go into it; with a typed path: that\n"
     "folder"},
    {keys_command_folders_click, "folders_click", editor_mode_folders, keys_kind_mouse, false, "",
     ""},
    {keys_command_folders_into, "folders_into", editor_mode_folders, keys_kind_command, false,
     "Right", "go into the chosen folder, game data or not"},
    {keys_command_folders_parent, "folders_parent", editor_mode_folders, keys_kind_command, false,
     "Backspace, Left",
     "go up to the folder above; with a path typed: rub\n"
     "out its last character"},
    {keys_command_folders_type, "folders_type", editor_mode_folders, keys_kind_typing, false,
     "typing", "a path, absolute, from ~ or from the folder shown"},
    {keys_command_folders_complete, "folders_complete", editor_mode_folders, keys_kind_command,
     false, "Tab", "complete the typed path's last folder name"},
    {keys_command_folders_help, "folders_help", editor_mode_folders, keys_kind_command, false, "F1",
     "the help page"},
    {keys_command_folders_close, "folders_close", editor_mode_folders, keys_kind_command, false,
     "Escape", "forget the typed path, else back to the start screen"},
};

// A number without its row, or a row too many, does not build.
static_assert(sizeof rows / sizeof rows[0] == keys_command_count, "one row for every command");

// What each command of a group listed on one line of the help (the row
// with the keys and those after it without) does on its own: the help of a
// single command, as a preferences file describes it.
struct own_help_struct {
    // The keys_command number the words belong to; keys_own_help compares it with the command
    // asked about, so the entries may stand in any order, unlike those of rows.
    int command;
    // One line of text without line breaks: keys_own_help returns it as it stands, whereas the
    // help of a row has its breaks turned into blanks first.
    const char *help;
};

// Searched before the row's own help. The rows that share a line of the help (move_right after
// move_left, say) have an empty help of their own, so a command added to such a group needs an
// entry here, or keys_own_help returns "" for it. The first row of a group needs one as well where
// its text speaks of the whole group: move_left's row says "8 pixels across", its entry here "8
// pixels left".
const own_help_struct own_help[] = {
    {keys_command_move_left, "move the selected objects 8 pixels left"},
    {keys_command_move_right, "move the selected objects 8 pixels right"},
    {keys_command_move_up, "move the selected objects 2 pixels up"},
    {keys_command_move_down, "move the selected objects 2 pixels down"},
    {keys_command_scroll_up, "scroll the view up while held (not while Ctrl is held)"},
    {keys_command_scroll_left, "scroll the view left while held (not while Ctrl is held)"},
    {keys_command_scroll_down, "scroll the view down while held (not while Ctrl is held)"},
    {keys_command_scroll_right, "scroll the view right while held (not while Ctrl is held)"},
    {keys_command_send_back,
     "send the selected objects one place back in the drawing order (behind the object "
     "before them)"},
    {keys_command_send_to_back, "send the selected objects to the back of their list"},
    {keys_command_bring_forward, "bring the selected objects one place forward"},
    {keys_command_bring_to_front, "bring the selected objects to the front of their list"},
    {keys_command_toggle_grid, "show or hide a grid"},
    {keys_command_toggle_edges, "show or hide the level's edges"},
    {keys_command_toggle_boxes,
     "show or hide a box around every object (objects the style does not define show and "
     "can be clicked while the boxes show)"},
    {keys_command_zoom_out,
     "zoom out one step (1/2, 1/4, 1/8) about the pointer, or the view's centre when it is "
     "off the view"},
    {keys_command_zoom_in,
     "zoom in one step (back towards 1) about the pointer, or the view's centre when it is "
     "off the view"},
    {keys_command_palette_left, "move the highlight one definition left"},
    {keys_command_palette_right, "move the highlight one definition right"},
    {keys_command_palette_up, "move the highlight one row up"},
    {keys_command_palette_down, "move the highlight one row down"},
    {keys_command_palette_click, "give the selected object the clicked kind, or place one"},
    {keys_command_palette_scroll_up, "scroll the palette a row up"},
    {keys_command_palette_scroll_down, "scroll the palette a row down"},
    {keys_command_palette_wheel, "scroll the palette a row a notch"},
    {keys_command_properties_up, "choose the field above"},
    {keys_command_properties_down, "choose the field below"},
    {keys_command_properties_type, "type a new value into the chosen field"},
    {keys_command_properties_set, "set the value typed (Escape abandons it)"},
    {keys_command_properties_decrease, "lower the value by 1 (with Shift by 10)"},
    {keys_command_properties_increase, "raise the value by 1 (with Shift by 10)"},
    {keys_command_levels_left, "move the highlight one level left"},
    {keys_command_levels_right, "move the highlight one level right"},
    {keys_command_levels_up, "move the highlight one row up"},
    {keys_command_levels_down, "move the highlight one row down"},
    {keys_command_levels_click, "open the level clicked (asking first about unsaved edits)"},
    {keys_command_start_up, "choose the folder above"},
    {keys_command_start_down, "choose the folder below"},
    {keys_command_help_line_up, "scroll a line up"},
    {keys_command_help_line_down, "scroll a line down"},
    {keys_command_help_page_up, "scroll a page up"},
    {keys_command_help_page_down, "scroll a page down"},
    {keys_command_help_top, "go to the top"},
    {keys_command_help_end, "go to the end"},
    {keys_command_messages_line_up, "scroll the messages a line up"},
    {keys_command_messages_line_down, "scroll the messages a line down"},
    {keys_command_messages_page_up, "scroll the messages a page up"},
    {keys_command_messages_page_down, "scroll the messages a page down"},
    {keys_command_messages_top, "go to the oldest line"},
    {keys_command_messages_end, "go to the newest line"},
    {keys_command_folders_up, "choose the folder above"},
    {keys_command_folders_down, "choose the folder below"},
    {keys_command_folders_page_up, "a page of folders up"},
    {keys_command_folders_page_down, "a page of folders down"},
    {keys_command_folders_click, "choose the folder clicked; a second click is Return"},
};

// What each mode's section of the help begins with (a new mode adds its
// own); the level view's keys and its mouse actions have a heading each.
const char *const level_keys_heading = "keys:\n";
// Written by keys_help_text once, before the first row of the level view whose kind is
// keys_kind_mouse. That works because the level's mouse rows stand together after its key rows in
// the table.
const char *const level_mouse_heading = "mouse:\n";
// Indexed by mode number, so the order has to be that of the editor modes; the assertion below
// counts the entries but cannot tell two swapped ones. The first is empty because keys_help_text
// writes the two level headings itself, and the others begin with a line break that leaves a blank
// line after the mode before.
const char *const mode_headings[] = {
    "",
    "\n"
    "object palette (Tab): every object definition of the selected object's type,\n"
    "or with nothing selected of the permanent ones, with its id:\n",
    "\n"
    "map (M): the whole level, the view outlined on it:\n",
    "\n"
    "properties (P): the sixteen header fields with their values and ranges:\n",
    "\n"
    "level list (L): every level of LEVELS/ with its number, style and objects:\n",
    "\n"
    "start screen (quorvedit --start): the data folders opened before:\n",
    "\n"
    "help page (F1): this page:\n",
    "\n"
    "page of a folder without game data (at start-up there): what it lacks, and\n"
    "how to get the sample data or open another folder:\n",
    "\n"
    "messages page (Ctrl+M): every line this run printed, the newest last:\n",
    "\n"
    "quitting with unsaved edits (Escape, or closing the window, in a session\n"
    "begun with --start, or as [editor] ask_before_quit says) asks first:\n",
    "\n"
    "folder browser (O on the start screen): any folder, those with game data\n"
    "(LEVELS/ with level files) marked:\n",
};

// A mode without its heading does not build.
static_assert(sizeof mode_headings / sizeof mode_headings[0] == editor_mode_count,
              "one heading for every mode");

// What each page of words shows along its foot, line by line, each line's
// entries in the order it shows them; and the rows of its mode that it
// leaves out, with why (a test holds every row with keys of a page's mode
// to one entry or the other).
const keys_foot_struct foot_entries[] = {
    {editor_mode_start, 0, keys_command_start_up, "choose"},
    {editor_mode_start, 0, keys_command_start_open, "open its last level"},
    {editor_mode_start, 0, keys_command_start_recover, "its recovery copy"},
    {editor_mode_start, 1, keys_command_start_sample, "write the sample data and open it"},
    {editor_mode_start, 1, keys_command_start_help, "help"},
    {editor_mode_start, 1, keys_command_start_quit, "quit"},
    {editor_mode_start, 2, keys_command_start_browse, "any other folder (a folder browser)"},
    {editor_mode_start, 2, keys_command_messages, "the messages"},
    {editor_mode_start, keys_foot_off, keys_command_start_click,
     "the list is clicked without being told; the help says a second click opens"},
    {editor_mode_help, 0, keys_command_help_line_up, ""},
    {editor_mode_help, 0, keys_command_help_page_up, "scroll"},
    {editor_mode_help, 0, keys_command_help_close, "close"},
    {editor_mode_help, keys_foot_off, keys_command_help_top,
     "the foot keeps to scrolling and closing; the page itself lists Home and End"},
    {editor_mode_help, keys_foot_off, keys_command_help_wheel,
     "a wheel scrolls a page of text without being told"},
    {editor_mode_no_data, 0, keys_command_no_data_view, "the empty level view"},
    {editor_mode_no_data, 0, keys_command_no_data_help, "every key"},
    {editor_mode_no_data, 0, keys_command_no_data_quit, "quit"},
    {editor_mode_messages, 0, keys_command_messages_line_up, ""},
    {editor_mode_messages, 0, keys_command_messages_page_up, "scroll"},
    {editor_mode_messages, 0, keys_command_messages_close, "close"},
    {editor_mode_messages, keys_foot_off, keys_command_messages_top,
     "the foot keeps to scrolling and closing; the help lists Home and End"},
    {editor_mode_messages, keys_foot_off, keys_command_messages_wheel,
     "a wheel scrolls a page of text without being told"},
    {editor_mode_messages, keys_foot_off, keys_command_messages_help,
     "the foot keeps to scrolling and closing; F1 is the help in every mode"},
    {editor_mode_quit, 0, keys_command_quit_save, "save the level, then quit"},
    {editor_mode_quit, 1, keys_command_quit_keep, "keep the edits as its recovery copy, then quit"},
    {editor_mode_quit, 2, keys_command_quit_stay, "stay in the level"},
    {editor_mode_quit, keys_foot_off, keys_command_quit_help,
     "the question lists its answers only; F1 is the help in every mode"},
    {editor_mode_folders, 0, keys_command_folders_up, "choose"},
    {editor_mode_folders, 0, keys_command_folders_choose, "open (game data) or go in"},
    {editor_mode_folders, 0, keys_command_folders_parent, "up"},
    {editor_mode_folders, 1, keys_command_folders_type, "type a path"},
    {editor_mode_folders, 1, keys_command_folders_complete, "complete it"},
    {editor_mode_folders, 1, keys_command_folders_help, "help"},
    {editor_mode_folders, 1, keys_command_folders_close, "back"},
    {editor_mode_folders, keys_foot_off, keys_command_folders_page_up,
     "Page Up and Page Down page a list as anywhere; the help lists them"},
    {editor_mode_folders, keys_foot_off, keys_command_folders_into,
     "Return goes into a folder as well; the help lists Right for one with game data"},
    // The pages in the level's font: lowercase words, two blanks apart.
    {editor_mode_palette, 0, keys_command_palette_left, "", "arrows"},
    {editor_mode_palette, 0, keys_command_palette_pick, "picks", "return or click"},
    {editor_mode_palette, 0, keys_command_palette_other_type, "type", "page up down"},
    {editor_mode_palette, 0, keys_command_palette_scroll_up, "scrolls", "w s"},
    {editor_mode_palette, 0, keys_command_palette_close, "closes", "tab"},
    {editor_mode_palette, keys_foot_off, keys_command_palette_name,
     "the line keeps to picking a kind; the help lists naming a definition"},
    {editor_mode_palette, keys_foot_off, keys_command_palette_help,
     "the line keeps to picking a kind; F1 is the help in every mode"},
    {editor_mode_levels, 0, keys_command_levels_left, "choose", "arrows"},
    {editor_mode_levels, 0, keys_command_levels_open, "open", "return"},
    {editor_mode_levels, 0, keys_command_levels_new, "new level", "n"},
    {editor_mode_levels, 0, keys_command_levels_close, "close", "escape l"},
    {editor_mode_levels, keys_foot_off, keys_command_levels_help,
     "the line keeps to the list's own keys; F1 is the help in every mode"},
    // The level list asks what quitting asks before another level opens
    // over unsaved edits, and takes the same answers.
    {editor_mode_levels, 1, keys_command_quit_save, "save them first", "s"},
    {editor_mode_levels, 1, keys_command_quit_keep, "keep them as the recovery copy", "k"},
    {editor_mode_levels, 1, keys_command_quit_stay, "stay", "escape"},
};

// Why a mode does without F1 laying the help over it or without Escape
// leaving it, by mode number; null where it has the key. A new mode says
// here whether it does without one, and why.
struct mode_ways_struct {
    // The reason as a sentence when F1 does not open the help in this mode. The help page is the
    // one mode that gives one here, since F1 closes it.
    const char *without_help;
    // The same for Escape; null in every line of the table as it stands, so each mode listed is
    // taken to have Escape as a way out.
    const char *without_escape;
};

// Indexed by mode number through keys_mode_without_help and keys_mode_without_escape. As with the
// headings, the assertion after it catches a missing line but not lines in the wrong order, so a
// new mode's line goes at the place of its number.
const mode_ways_struct mode_ways[] = {
    // The level view: Escape ends the run (or asks first).
    {nullptr, nullptr},
    // The palette, the map, the properties page, the level list.
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    // The start screen: Escape ends the run.
    {nullptr, nullptr},
    {"it is the help page: F1 closes it, as Escape does", nullptr},
    // The page of a folder without game data: Escape ends the run.
    {nullptr, nullptr},
    // The messages page: the help takes its place.
    {nullptr, nullptr},
    // The quit question: Escape stays in the level.
    {nullptr, nullptr},
    // The folder browser: Escape goes back to the start screen.
    {nullptr, nullptr},
};

// A mode without its line does not build.
static_assert(sizeof mode_ways / sizeof mode_ways[0] == editor_mode_count, "a line for every mode");

// A key and its modifiers bound by default to a command.
struct default_binding_struct {
    // The key without its modifiers. Letters are the small ones (SDLK_z), and Shift is told by
    // mods, not by another symbol.
    SDLKey sym;
    // The keys_mod_ bits that must be held, or 0 for none. It is a least demand, not an exact one:
    // keys_lookup still finds a binding with 0 while Shift is held, unless another binding of that
    // key asks for more of what is held.
    int mods;
    // Also decides the mode in which the key works: the table has no mode of its own, and the mode
    // is read from the command's row when the bindings are made.
    int command;
};

// One key may appear many times here, as Escape does, once for each mode that uses it. Within a
// mode a key with the same modifiers should stand once: the entries are copied without a check for
// doubles, and keys_lookup would find the earlier one. The order also shows, since keys_bound_text
// lists a command's keys as they come here until they are bound anew.
const default_binding_struct default_bindings[] = {
    {SDLK_ESCAPE, 0, keys_command_quit},
    {SDLK_BACKQUOTE, 0, keys_command_save},
    {SDLK_s, keys_mod_ctrl, keys_command_save},
    {SDLK_z, keys_mod_ctrl, keys_command_undo},
    {SDLK_y, keys_mod_ctrl, keys_command_redo},
    {SDLK_z, keys_mod_ctrl | keys_mod_shift, keys_command_redo},
    {SDLK_RETURN, keys_mod_alt, keys_command_fullscreen},
    {SDLK_m, 0, keys_command_overview},
    {SDLK_f, 0, keys_command_centre},
    {SDLK_INSERT, 0, keys_command_duplicate},
    {SDLK_KP0, 0, keys_command_duplicate},
    {SDLK_DELETE, 0, keys_command_delete},
    {SDLK_KP_PERIOD, 0, keys_command_delete},
    {SDLK_c, keys_mod_ctrl, keys_command_copy},
    {SDLK_x, keys_mod_ctrl, keys_command_cut},
    {SDLK_v, keys_mod_ctrl, keys_command_paste},
    {SDLK_PAGEUP, 0, keys_command_previous_object},
    {SDLK_KP9, 0, keys_command_previous_object},
    {SDLK_PAGEDOWN, 0, keys_command_next_object},
    {SDLK_KP3, 0, keys_command_next_object},
    {SDLK_HOME, 0, keys_command_previous_kind},
    {SDLK_KP7, 0, keys_command_previous_kind},
    {SDLK_END, 0, keys_command_next_kind},
    {SDLK_KP1, 0, keys_command_next_kind},
    {SDLK_LEFT, 0, keys_command_move_left},
    {SDLK_KP4, 0, keys_command_move_left},
    {SDLK_RIGHT, 0, keys_command_move_right},
    {SDLK_KP6, 0, keys_command_move_right},
    {SDLK_UP, 0, keys_command_move_up},
    {SDLK_KP8, 0, keys_command_move_up},
    {SDLK_DOWN, 0, keys_command_move_down},
    {SDLK_KP2, 0, keys_command_move_down},
    {SDLK_w, 0, keys_command_scroll_up},
    {SDLK_a, 0, keys_command_scroll_left},
    {SDLK_s, 0, keys_command_scroll_down},
    {SDLK_d, 0, keys_command_scroll_right},
    {SDLK_TAB, 0, keys_command_palette},
    {SDLK_SPACE, 0, keys_command_place},
    {SDLK_l, 0, keys_command_level_list},
    {SDLK_p, 0, keys_command_properties},
    {SDLK_g, 0, keys_command_toggle_grid},
    {SDLK_e, 0, keys_command_toggle_edges},
    {SDLK_b, 0, keys_command_toggle_boxes},
    {SDLK_r, 0, keys_command_reload_style},
    {SDLK_F1, 0, keys_command_help},
    {SDLK_m, keys_mod_ctrl, keys_command_messages},
    {SDLK_MINUS, keys_mod_ctrl, keys_command_zoom_out},
    {SDLK_KP_MINUS, keys_mod_ctrl, keys_command_zoom_out},
    // With Shift held too, Ctrl still zooms rather than restack.
    {SDLK_MINUS, keys_mod_ctrl | keys_mod_shift, keys_command_zoom_out},
    {SDLK_KP_MINUS, keys_mod_ctrl | keys_mod_shift, keys_command_zoom_out},
    {SDLK_KP_PLUS, keys_mod_ctrl | keys_mod_shift, keys_command_zoom_in},
    {SDLK_PLUS, keys_mod_ctrl, keys_command_zoom_in},
    {SDLK_EQUALS, keys_mod_ctrl, keys_command_zoom_in},
    {SDLK_KP_PLUS, keys_mod_ctrl, keys_command_zoom_in},
    // Plus is Shift with = on many keyboards.
    {SDLK_PLUS, keys_mod_ctrl | keys_mod_shift, keys_command_zoom_in},
    {SDLK_EQUALS, keys_mod_ctrl | keys_mod_shift, keys_command_zoom_in},
    {SDLK_0, keys_mod_ctrl, keys_command_zoom_reset},
    {SDLK_KP0, keys_mod_ctrl, keys_command_zoom_reset},
    {SDLK_MINUS, 0, keys_command_send_back},
    {SDLK_KP_MINUS, 0, keys_command_send_back},
    {SDLK_MINUS, keys_mod_shift, keys_command_send_to_back},
    {SDLK_KP_MINUS, keys_mod_shift, keys_command_send_to_back},
    {SDLK_PLUS, 0, keys_command_bring_forward},
    {SDLK_EQUALS, 0, keys_command_bring_forward},
    {SDLK_KP_PLUS, 0, keys_command_bring_forward},
    {SDLK_PLUS, keys_mod_shift, keys_command_bring_to_front},
    {SDLK_EQUALS, keys_mod_shift, keys_command_bring_to_front},
    {SDLK_KP_PLUS, keys_mod_shift, keys_command_bring_to_front},
    {SDLK_LEFT, 0, keys_command_palette_left},
    {SDLK_KP4, 0, keys_command_palette_left},
    {SDLK_RIGHT, 0, keys_command_palette_right},
    {SDLK_KP6, 0, keys_command_palette_right},
    {SDLK_UP, 0, keys_command_palette_up},
    {SDLK_KP8, 0, keys_command_palette_up},
    {SDLK_DOWN, 0, keys_command_palette_down},
    {SDLK_KP2, 0, keys_command_palette_down},
    {SDLK_RETURN, 0, keys_command_palette_pick},
    {SDLK_KP_ENTER, 0, keys_command_palette_pick},
    {SDLK_PAGEUP, 0, keys_command_palette_other_type},
    {SDLK_KP9, 0, keys_command_palette_other_type},
    {SDLK_PAGEDOWN, 0, keys_command_palette_other_type},
    {SDLK_KP3, 0, keys_command_palette_other_type},
    {SDLK_w, 0, keys_command_palette_scroll_up},
    {SDLK_s, 0, keys_command_palette_scroll_down},
    {SDLK_TAB, 0, keys_command_palette_close},
    {SDLK_ESCAPE, 0, keys_command_palette_close},
    {SDLK_n, 0, keys_command_palette_name},
    {SDLK_F1, 0, keys_command_palette_help},
    {SDLK_m, 0, keys_command_overview_close},
    {SDLK_ESCAPE, 0, keys_command_overview_close},
    {SDLK_F1, 0, keys_command_overview_help},
    {SDLK_UP, 0, keys_command_properties_up},
    {SDLK_KP8, 0, keys_command_properties_up},
    {SDLK_DOWN, 0, keys_command_properties_down},
    {SDLK_KP2, 0, keys_command_properties_down},
    {SDLK_RETURN, 0, keys_command_properties_set},
    {SDLK_KP_ENTER, 0, keys_command_properties_set},
    {SDLK_LEFT, 0, keys_command_properties_decrease},
    {SDLK_KP4, 0, keys_command_properties_decrease},
    {SDLK_RIGHT, 0, keys_command_properties_increase},
    {SDLK_KP6, 0, keys_command_properties_increase},
    {SDLK_p, 0, keys_command_properties_close},
    {SDLK_ESCAPE, 0, keys_command_properties_close},
    {SDLK_F1, 0, keys_command_properties_help},
    {SDLK_LEFT, 0, keys_command_levels_left},
    {SDLK_KP4, 0, keys_command_levels_left},
    {SDLK_RIGHT, 0, keys_command_levels_right},
    {SDLK_KP6, 0, keys_command_levels_right},
    {SDLK_UP, 0, keys_command_levels_up},
    {SDLK_KP8, 0, keys_command_levels_up},
    {SDLK_DOWN, 0, keys_command_levels_down},
    {SDLK_KP2, 0, keys_command_levels_down},
    {SDLK_RETURN, 0, keys_command_levels_open},
    {SDLK_KP_ENTER, 0, keys_command_levels_open},
    {SDLK_n, 0, keys_command_levels_new},
    {SDLK_l, 0, keys_command_levels_close},
    {SDLK_ESCAPE, 0, keys_command_levels_close},
    {SDLK_F1, 0, keys_command_levels_help},
    {SDLK_UP, 0, keys_command_start_up},
    {SDLK_KP8, 0, keys_command_start_up},
    {SDLK_DOWN, 0, keys_command_start_down},
    {SDLK_KP2, 0, keys_command_start_down},
    {SDLK_RETURN, 0, keys_command_start_open},
    {SDLK_KP_ENTER, 0, keys_command_start_open},
    {SDLK_r, 0, keys_command_start_recover},
    {SDLK_s, 0, keys_command_start_sample},
    {SDLK_o, 0, keys_command_start_browse},
    {SDLK_F1, 0, keys_command_start_help},
    {SDLK_ESCAPE, 0, keys_command_start_quit},
    {SDLK_UP, 0, keys_command_help_line_up},
    {SDLK_KP8, 0, keys_command_help_line_up},
    {SDLK_w, 0, keys_command_help_line_up},
    {SDLK_DOWN, 0, keys_command_help_line_down},
    {SDLK_KP2, 0, keys_command_help_line_down},
    {SDLK_s, 0, keys_command_help_line_down},
    {SDLK_PAGEUP, 0, keys_command_help_page_up},
    {SDLK_KP9, 0, keys_command_help_page_up},
    {SDLK_PAGEDOWN, 0, keys_command_help_page_down},
    {SDLK_KP3, 0, keys_command_help_page_down},
    {SDLK_SPACE, 0, keys_command_help_page_down},
    {SDLK_HOME, 0, keys_command_help_top},
    {SDLK_KP7, 0, keys_command_help_top},
    {SDLK_END, 0, keys_command_help_end},
    {SDLK_KP1, 0, keys_command_help_end},
    {SDLK_F1, 0, keys_command_help_close},
    {SDLK_ESCAPE, 0, keys_command_help_close},
    {SDLK_RETURN, 0, keys_command_no_data_view},
    {SDLK_KP_ENTER, 0, keys_command_no_data_view},
    {SDLK_F1, 0, keys_command_no_data_help},
    {SDLK_ESCAPE, 0, keys_command_no_data_quit},
    {SDLK_UP, 0, keys_command_messages_line_up},
    {SDLK_KP8, 0, keys_command_messages_line_up},
    {SDLK_w, 0, keys_command_messages_line_up},
    {SDLK_DOWN, 0, keys_command_messages_line_down},
    {SDLK_KP2, 0, keys_command_messages_line_down},
    {SDLK_s, 0, keys_command_messages_line_down},
    {SDLK_PAGEUP, 0, keys_command_messages_page_up},
    {SDLK_KP9, 0, keys_command_messages_page_up},
    {SDLK_PAGEDOWN, 0, keys_command_messages_page_down},
    {SDLK_KP3, 0, keys_command_messages_page_down},
    {SDLK_SPACE, 0, keys_command_messages_page_down},
    {SDLK_HOME, 0, keys_command_messages_top},
    {SDLK_KP7, 0, keys_command_messages_top},
    {SDLK_END, 0, keys_command_messages_end},
    {SDLK_KP1, 0, keys_command_messages_end},
    {SDLK_F1, 0, keys_command_messages_help},
    {SDLK_m, keys_mod_ctrl, keys_command_messages_close},
    {SDLK_ESCAPE, 0, keys_command_messages_close},
    {SDLK_s, 0, keys_command_quit_save},
    {SDLK_k, 0, keys_command_quit_keep},
    {SDLK_ESCAPE, 0, keys_command_quit_stay},
    {SDLK_F1, 0, keys_command_quit_help},
    {SDLK_UP, 0, keys_command_folders_up},
    {SDLK_KP8, 0, keys_command_folders_up},
    {SDLK_DOWN, 0, keys_command_folders_down},
    {SDLK_KP2, 0, keys_command_folders_down},
    {SDLK_PAGEUP, 0, keys_command_folders_page_up},
    {SDLK_KP9, 0, keys_command_folders_page_up},
    {SDLK_PAGEDOWN, 0, keys_command_folders_page_down},
    {SDLK_KP3, 0, keys_command_folders_page_down},
    {SDLK_RETURN, 0, keys_command_folders_choose},
    {SDLK_KP_ENTER, 0, keys_command_folders_choose},
    {SDLK_RIGHT, 0, keys_command_folders_into},
    {SDLK_KP6, 0, keys_command_folders_into},
    {SDLK_BACKSPACE, 0, keys_command_folders_parent},
    {SDLK_LEFT, 0, keys_command_folders_parent},
    {SDLK_KP4, 0, keys_command_folders_parent},
    {SDLK_TAB, 0, keys_command_folders_complete},
    {SDLK_F1, 0, keys_command_folders_help},
    {SDLK_ESCAPE, 0, keys_command_folders_close},
};

// The names of the keys that are not one printable character.
struct key_name_struct {
    // The symbol looked for when a key is turned into text, and the result when a name is read.
    SDLKey sym;
    // Written out as it stands by keys_key_text; when read back by same_name, case and blanks do
    // not matter, so two names may not differ in those alone.
    const char *name;
};

// Serves both directions, parse_key_name from name to symbol and keys_key_text from symbol to
// name, so what one writes the other reads. A key that is neither here nor a printable character
// is shown as "key" and its number, and that text cannot be read back.
const key_name_struct key_names[] = {
    {SDLK_ESCAPE, "Escape"},
    {SDLK_RETURN, "Return"},
    {SDLK_TAB, "Tab"},
    {SDLK_BACKSPACE, "Backspace"},
    {SDLK_SPACE, "Space"},
    {SDLK_INSERT, "Insert"},
    {SDLK_DELETE, "Delete"},
    {SDLK_HOME, "Home"},
    {SDLK_END, "End"},
    {SDLK_PAGEUP, "Page Up"},
    {SDLK_PAGEDOWN, "Page Down"},
    {SDLK_LEFT, "Left"},
    {SDLK_RIGHT, "Right"},
    {SDLK_UP, "Up"},
    {SDLK_DOWN, "Down"},
    {SDLK_KP0, "Keypad 0"},
    {SDLK_KP1, "Keypad 1"},
    {SDLK_KP2, "Keypad 2"},
    {SDLK_KP3, "Keypad 3"},
    {SDLK_KP4, "Keypad 4"},
    {SDLK_KP5, "Keypad 5"},
    {SDLK_KP6, "Keypad 6"},
    {SDLK_KP7, "Keypad 7"},
    {SDLK_KP8, "Keypad 8"},
    {SDLK_KP9, "Keypad 9"},
    {SDLK_KP_PERIOD, "Keypad ."},
    {SDLK_KP_DIVIDE, "Keypad /"},
    {SDLK_KP_MULTIPLY, "Keypad *"},
    {SDLK_KP_MINUS, "Keypad -"},
    {SDLK_KP_PLUS, "Keypad +"},
    {SDLK_KP_ENTER, "Keypad Enter"},
    {SDLK_KP_EQUALS, "Keypad ="},
    {SDLK_F1, "F1"},
    {SDLK_F2, "F2"},
    {SDLK_F3, "F3"},
    {SDLK_F4, "F4"},
    {SDLK_F5, "F5"},
    {SDLK_F6, "F6"},
    {SDLK_F7, "F7"},
    {SDLK_F8, "F8"},
    {SDLK_F9, "F9"},
    {SDLK_F10, "F10"},
    {SDLK_F11, "F11"},
    {SDLK_F12, "F12"},
    {SDLK_F13, "F13"},
    {SDLK_F14, "F14"},
    {SDLK_F15, "F15"},
    {SDLK_PAUSE, "Pause"},
};

// Paired by index with modifier_bits; a change to one needs the same change to the other. The
// order is also the order in which modifiers are written, so Ctrl with Shift comes out as
// "Ctrl+Shift+Z" however it was typed.
const char *const modifier_names[] = {"Ctrl", "Alt", "Shift"};
// The bit for the name at the same index in modifier_names. The loops over both take their length
// from the names, so this list must not be shorter.
const int modifier_bits[] = {keys_mod_ctrl, keys_mod_alt, keys_mod_shift};

// The one list of bindings in force, which the functions here that look up, change or list keys
// share. It is made from the defaults at the first call, so no start-up call is needed before the
// others. The caller gets the list itself, not a copy, and what it changes holds for every later
// lookup. Nothing here locks it.
std::vector<keys_binding_struct> &bindings(void) {
    static std::vector<keys_binding_struct> in_force;
    static bool made = false;
    // A flag of its own rather than a test for an empty list: when every key has been cleared the
    // list is empty on purpose, and must not fill itself with the defaults again.
    if (!made) {
        made = true;
        for (const default_binding_struct &d : default_bindings) {
            // rows is indexed by the command number, which is right only while the rows stand in
            // the order of keys_command_id; a row out of place would give the binding another
            // command's mode.
            in_force.push_back({rows[d.command].mode, d.sym, d.mods, d.command});
        }
    }
    // The list is static, so the reference stays good; pointers and references to its elements do
    // not survive a change to it.
    return in_force;
}

// How many of the three modifiers are in mods, 0 to 3. keys_lookup uses it to let the binding that
// asks for more win: Ctrl+Shift gives 2 and beats Ctrl alone with 1.
int bit_count(int mods) {
    // Each comparison counts as 0 or 1, whatever the value of the bit, so the sum does not depend
    // on how the keys_mod_ constants are numbered.
    return ((mods & keys_mod_shift) != 0) + ((mods & keys_mod_ctrl) != 0) +
           ((mods & keys_mod_alt) != 0);
}

// Whether the key symbol is one printable character of its own: the
// display library numbers those keys by their character (letters small).
bool printable_key(int sym) {
    // The three ranges leave out the capital letters between '@' and '[', since a letter key has
    // the number of the small one, and '%', which has no key symbol in SDL 1.2. The blank lies
    // below '!' and so goes by its name, Space.
    return (sym >= '!' && sym <= '@' && sym != '%') || (sym >= '[' && sym <= '`') ||
           (sym >= 'a' && sym <= 'z');
}

// text equals name, case and blanks aside ("pageup" is "Page Up").
bool same_name(const std::string &text, const char *name) {
    // i walks text and n walks name, each at its own pace, because blanks are skipped on either
    // side by itself. For "pageup" and "Page Up" they go along together to the "e"; then n steps
    // over its blank and both meet at "u".
    size_t i = 0;
    const char *n = name;
    while (true) {
        // Blanks are skipped before the test for the end, so blanks at the end of a text do not
        // matter: "Tab " is still "Tab".
        while (i < text.size() && text[i] == ' ') {
            i++;
        }
        // The end of name is a zero character, not a blank, so this loop stops there by itself.
        while (*n == ' ') {
            n++;
        }
        // When one of the two has ended, they are the same only if the other has ended too.
        // Without the second test "Page" would pass for "Page Up". An empty text is the same as no
        // name of the tables, since none of them is empty.
        if (i == text.size() || *n == '\0') {
            return i == text.size() && *n == '\0';
        }
        // The casts are needed because tolower is undefined for a negative char, which a byte
        // above 127 can be where char is signed.
        if (tolower(static_cast<unsigned char>(text[i])) !=
            tolower(static_cast<unsigned char>(*n))) {
            return false;
        }
        // Both step on only after their characters agreed, so neither passes its end: the test
        // above returns first.
        i++;
        n++;
    }
}

// Reads a key without modifiers, either one printable character or a name of key_names. On success
// sets *sym and returns true; otherwise *sym keeps its value, which lets the caller fill its own
// result last.
bool parse_key_name(const std::string &text, SDLKey *sym) {
    // One character is decided here and does not go on to the table, whose names all have more
    // than one. So "5" is the digit of the main keyboard, and the one on the keypad has to be
    // written "Keypad 5".
    if (text.size() == 1) {
        // A capital letter is the same key as the small one: "Z" gives 'z', which is SDLK_z. Shift
        // is not implied by it.
        int c = tolower(static_cast<unsigned char>(text[0]));
        if (printable_key(c)) {
            *sym = static_cast<SDLKey>(c);
            return true;
        }
        // What ends here is a character without a key of its own in printable_key, such as a
        // blank, '%' or a byte outside ASCII.
        return false;
    }
    // An empty text comes this way too and matches nothing, so it is refused like an unknown name.
    for (const key_name_struct &k : key_names) {
        if (same_name(text, k.name)) {
            *sym = k.sym;
            return true;
        }
    }
    // Reached for a name that is not in the table, including the "key 300" kind of text that
    // keys_key_text writes for keys without a name.
    return false;
}

// Adds the help lines of one row: what to press in a column of 24, then the
// lines of what it does, the further ones in the same column.
void add_help(std::string *out, const keys_command_struct *row) {
    // Two blanks of indent and then the keys, so the 24 of the column and these two make the 26
    // used below.
    std::string keys = std::string("  ") + row->keys;
    // "F1" becomes 4 characters and is filled up to 26. The zoom's "Ctrl+minus, Ctrl+plus, Ctrl+="
    // is 29 long, 31 with the indent, and takes the other branch.
    if (keys.size() < 26) {
        keys.resize(26, ' ');
    } else {
        // Keys that fill the column or run past it still get one blank, so they do not touch the
        // help. Only this first line is pushed to the right; the lines after it start at column 26
        // as usual.
        keys += ' ';
    }
    const char *line = row->help;
    bool first = true;
    while (true) {
        // The help may hold several lines, parted by line breaks and without one at the end; the
        // last is the one where none is found, and its length goes up to the end of the string.
        const char *end = strchr(line, '\n');
        size_t length = end != nullptr ? static_cast<size_t>(end - line) : strlen(line);
        *out += first ? keys : std::string(26, ' ');
        // Copies length characters and not up to the zero, as the line in the middle of a help
        // text has no zero of its own.
        out->append(line, length);
        *out += '\n';
        first = false;
        // Tested after the line is written, so a help without any line break still gives one line,
        // and an empty help gives a line with the keys alone.
        if (end == nullptr) {
            break;
        }
        // Steps over the line break, which was written above already as a character of its own.
        line = end + 1;
    }
}

// The keys of command: those in force, or its default ones; sorted.
std::vector<std::pair<int, int>> keys_of(int command, bool defaults) {
    // Pairs of key symbol and modifiers, since pairs can be sorted and compared as they are. An
    // empty result is usual: mouse actions, typing and the Shift that doubles steps have no
    // binding.
    std::vector<std::pair<int, int>> keys;
    if (defaults) {
        for (const default_binding_struct &d : default_bindings) {
            if (d.command == command) {
                keys.push_back({d.sym, d.mods});
            }
        }
    } else {
        // The first call to bindings() makes the list, so asking for the keys in force before
        // anything else gives the defaults.
        for (const keys_binding_struct &b : bindings()) {
            if (b.command == command) {
                keys.push_back({b.sym, b.mods});
            }
        }
    }
    // Sorting makes the comparison in rebound_keys one of contents, not of order. When redo's two
    // keys are cleared and bound again the other way round, they are still its default keys.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// When a row of the group that row begins (it and the rows listed with it)
// has keys other than its default ones: the keys in force of the whole
// group ("H, L"; "no key"), for the help to show instead of the row's own
// text; else "".
std::string rebound_keys(const keys_command_struct *row) {
    // Becomes true as soon as one command of the group differs and stays so; the loop still goes
    // on, since the text has to name the keys of the whole group.
    bool rebound = false;
    std::string text;
    // The group is the row and the rows right after it with an empty keys text, so the walk
    // depends on the table keeping them together. From move_left it takes in move_right and stops
    // at move_up, which has a text. The first test lets a row in even when its own text is empty,
    // and the bound keeps the last group from running past the table.
    for (int c = row->command;
         c < keys_command_count && (c == row->command || rows[c].keys[0] == '\0'); c++) {
        // Compares the sorted lists, so a key added, taken away or exchanged each counts as a
        // change. A key lost to another command through keys_bind counts too, as the list in force
        // no longer has it.
        rebound = rebound || keys_of(c, false) != keys_of(c, true);
        const std::string bound = keys_bound_text(c);
        // The comma goes in only between two texts that are not empty. With move_left unbound and
        // move_right on L the result is "L", not ", L".
        text += (text.empty() || bound.empty() ? "" : ", ") + bound;
    }
    // With the default keys the gathered text is dropped: the row's own wording is shorter and may
    // speak of a group or of the mouse, and "" tells the caller to use it.
    if (!rebound) {
        return "";
    }
    // An empty text cannot stand for a group without keys, because the callers read "" as not
    // rebound; hence the words.
    return text.empty() ? "no key" : text;
}

// The names of the characters of keys that the level's font cannot draw.
struct char_word_struct {
    // A character as keys_key_text writes it, either alone or within a name such as "Keypad ."
    char c;
    // Small letters and blanks, as the word goes into the text without further change.
    const char *word;
};

// Searched by character in font_key_text. The round and the square brackets share their words, so
// the two pairs read alike in the level's font. A character that is missing here, as '!' is, comes
// out as "key".
const char_word_struct char_words[] = {
    {'`', "backquote"},  {'-', "minus"},         {'=', "equals"},    {'+', "plus"},
    {'[', "bracket"},    {']', "close bracket"}, {';', "semicolon"}, {'\'', "quote"},
    {',', "comma"},      {'.', "period"},        {'/', "slash"},     {'\\', "backslash"},
    {'*', "star"},       {'#', "hash"},          {'$', "dollar"},    {'&', "ampersand"},
    {'(', "bracket"},    {')', "close bracket"}, {':', "colon"},     {'<', "less"},
    {'>', "greater"},    {'?', "question mark"}, {'@', "at"},        {'^', "caret"},
    {'_', "underscore"}, {'"', "double quote"},
};

// A key with its modifiers in what the level's font draws: small letters,
// digits and blanks ("ctrl shift z", "keypad period").
std::string font_key_text(SDLKey sym, int mods) {
    std::string text;
    // Every modifier is followed by a blank where keys_key_text puts a '+', since the plus is
    // among the characters the font lacks.
    for (size_t i = 0; i < sizeof modifier_names / sizeof modifier_names[0]; i++) {
        if ((mods & modifier_bits[i]) != 0) {
            for (const char *m = modifier_names[i]; *m != '\0'; m++) {
                text += static_cast<char>(tolower(static_cast<unsigned char>(*m)));
            }
            text += ' ';
        }
    }
    // Asked for with no modifiers, because those were written above; with mods they would appear
    // twice, and with a '+' that would become the word "plus".
    const std::string name = keys_key_text(sym, 0);
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Letters, digits and blanks go through with the letters made small, so "Page Up" gives
        // "page up". The unsigned copy is what isalnum and tolower need for bytes above 127.
        if (isalnum(u) != 0 || c == ' ') {
            text += static_cast<char>(tolower(u));
            continue;
        }
        // Stays when the table has no word for the character, so an unknown one is still drawn as
        // something.
        const char *word = "key";
        for (const char_word_struct &w : char_words) {
            // Keeps the word found so far when the entry does not match. Each character has one
            // entry, so running on to the end of the table does not change the result. For "Keypad
            // ." only the last character comes here and gives "keypad period".
            word = w.c == c ? w.word : word;
        }
        text += word;
    }
    return text;
}

} // namespace

// The row of a command by its number, or null for a number outside the table. The number is the
// index, so this rests on the order of rows. keys_command_none is inside the range and gets its
// row of empty texts, so callers that must not act on it test for it themselves. The row is static
// and stays good for the whole run.
const keys_command_struct *keys_command(int command) {
    if (command < 0 || command >= keys_command_count) {
        return nullptr;
    }
    return &rows[command];
}

// The number of the command with that name, as a preferences file would spell it, or
// keys_command_none for an unknown one. The comparison is exact, with case and underscores, unlike
// that of key names. name must not be null.
int keys_command_named(const char *name) {
    // Starts after keys_command_none, whose name is empty; an empty name runs through to the end
    // and gives the same number.
    for (int c = keys_command_none + 1; c < keys_command_count; c++) {
        if (strcmp(rows[c].name, name) == 0) {
            return c;
        }
    }
    return keys_command_none;
}

// The name of a command for messages, never null, so it can be printed directly. A number outside
// the table and keys_command_none both give "".
const char *keys_name_of(int command) {
    const keys_command_struct *row = keys_command(command);
    return row != nullptr ? row->name : "";
}

// Turns the display library's modifier state into keys_mod_ bits. The left and the right key of a
// pair count as one, and what else the state holds, such as Num Lock and Caps Lock, is dropped, so
// a lock that is on does not keep a binding from being found.
int keys_mods_of(unsigned mod) {
    int mods = 0;
    if ((mod & (KMOD_LSHIFT | KMOD_RSHIFT)) != 0) {
        mods |= keys_mod_shift;
    }
    if ((mod & (KMOD_LCTRL | KMOD_RCTRL)) != 0) {
        mods |= keys_mod_ctrl;
    }
    if ((mod & (KMOD_LALT | KMOD_RALT)) != 0) {
        mods |= keys_mod_alt;
    }
    return mods;
}

// Throws away every change to the bindings and copies the defaults in again, each with the mode of
// its command's row. Pointers taken from keys_binding before it are no longer good.
void keys_reset_bindings(void) {
    std::vector<keys_binding_struct> &in_force = bindings();
    in_force.clear();
    for (const default_binding_struct &d : default_bindings) {
        in_force.push_back({rows[d.command].mode, d.sym, d.mods, d.command});
    }
}

// Takes all keys from a command, which then has none until keys_bind gives it one; the defaults do
// not come back by themselves. To replace a command's keys, call this first and then bind the new
// ones, since keys_bind adds to what is there. A command without keys is left as it is.
void keys_clear_bindings(int command) {
    std::vector<keys_binding_struct> &in_force = bindings();
    // Goes from the end to the start because erase moves the later entries down by one: going
    // forward, the entry after an erased one would be skipped. The test takes i before lowering
    // it, so the loop ends at 0 without the unsigned index wrapping round, and does nothing for an
    // empty list.
    for (size_t i = in_force.size(); i-- > 0;) {
        if (in_force[i].command == command) {
            in_force.erase(in_force.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Gives a command one more key, in the mode of its row, and takes that key with those modifiers
// from whatever had it in the same mode. The same key in other modes is not touched. Returns false
// and changes nothing when the command or the key cannot be bound.
bool keys_bind(int command, SDLKey sym, int mods) {
    const keys_command_struct *row = keys_command(command);
    // Mouse actions, typing and the modifier that doubles steps are refused by their kind: their
    // rows describe what to do, and a key bound to them would have no press or hold to stand for.
    // The row is tested for null first, as its kind is read in the same condition.
    if (row == nullptr || command == keys_command_none || sym == SDLK_UNKNOWN ||
        (row->kind != keys_kind_command && row->kind != keys_kind_held)) {
        return false;
    }
    // Drops other bits before the comparison below; with them the same key could be in the list
    // twice under values that differ in a bit without meaning.
    mods &= keys_mod_shift | keys_mod_ctrl | keys_mod_alt;
    std::vector<keys_binding_struct> &in_force = bindings();
    // Backwards for the same reason as in keys_clear_bindings. It keeps the rule that a mode has
    // one binding for a key with given modifiers. Modifiers have to be equal here: binding S alone
    // in the level view takes it from scroll_down and leaves Ctrl+S with save.
    for (size_t i = in_force.size(); i-- > 0;) {
        const keys_binding_struct &b = in_force[i];
        if (b.mode == row->mode && b.sym == sym && b.mods == mods) {
            // b refers into the list and stands for another entry, or none, once this is done, so
            // it must not be read after the erase.
            in_force.erase(in_force.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Goes to the end of the list, also when the command had this very key already, so that
    // keys_bound_text then names it last.
    in_force.push_back({row->mode, sym, mods, command});
    return true;
}

// How many bindings are in force in all modes together; the valid indexes of keys_binding are
// those below it.
size_t keys_binding_count(void) {
    return bindings().size();
}

// The binding at an index, or null past the end, so that a caller can walk until null. The pointer
// goes into the list itself: keys_bind, keys_clear_bindings and keys_reset_bindings may move or
// remove what it points to, so it should not be kept across them.
const keys_binding_struct *keys_binding(size_t index) {
    const std::vector<keys_binding_struct> &in_force = bindings();
    return index < in_force.size() ? &in_force[index] : nullptr;
}

// The command for a key pressed in a mode, with mod as the display library reports it, or
// keys_command_none. A binding fits when all its modifiers are held, and of those that fit the one
// with the most wins. For Ctrl+Shift+Z both undo (Ctrl, 1) and redo (Ctrl+Shift, 2) fit, and redo
// is found. Shift+Left has no binding in the level view, so it is move_left, which leaves Shift
// free to double the step.
int keys_lookup(int mode, SDLKey sym, unsigned mod) {
    const int held = keys_mods_of(mod);
    int command = keys_command_none;
    // Below the 0 of a binding without modifiers, so that such a one can be the first found.
    int most = -1;
    for (const keys_binding_struct &b : bindings()) {
        // b.mods & ~held is what the binding asks for and is not held; it must be nothing. The
        // strict comparison keeps the earlier binding when two ask for equally many, as Ctrl and
        // Shift on one key do when both are down. The default bindings of minus and plus with
        // Ctrl+Shift settle that case by their own count of 2, whatever the order.
        if (b.mode == mode && b.sym == sym && (b.mods & ~held) == 0 && bit_count(b.mods) > most) {
            command = b.command;
            most = bit_count(b.mods);
        }
    }
    return command;
}

// Whether a key of the command is down right now, for the commands that act for as long as they
// are held, like scrolling. key_state is indexed by key symbol, as SDL_GetKeyState returns it. The
// modifiers of a binding are not consulted, so a condition such as "not while Ctrl is held" has to
// be applied by the caller.
bool keys_held(int command, const Uint8 *key_state) {
    // Without a state no key counts as held.
    if (key_state == nullptr) {
        return false;
    }
    for (const keys_binding_struct &b : bindings()) {
        // The range test comes before the array is read and keeps the index inside its SDLK_LAST
        // entries; keys_bind refuses SDLK_UNKNOWN but sets no upper limit.
        if (b.command == command && b.sym > SDLK_UNKNOWN && b.sym < SDLK_LAST &&
            key_state[b.sym] != 0) {
            return true;
        }
    }
    return false;
}

// Reads a key as text, such as "Ctrl+Shift+Z", the reverse of keys_key_text. The modifiers come
// first, in any order, and one given twice counts once. Returns false for an unknown modifier or
// key, and then leaves *sym and *mods as they were. text must not be null.
bool keys_parse_key(const char *text, SDLKey *sym, int *mods) {
    std::string rest = text;
    int found_mods = 0;
    while (true) {
        // Each round takes the part before the first '+' as a modifier. "Ctrl+Shift+Z" loses
        // "Ctrl", then "Shift", and the "Z" that is left has no plus, which ends the loop. For
        // "Ctrl++" the first round leaves "+", where the plus is the last character and so the
        // key. "Ctrl+Keypad +" ends in the same way with "Keypad +".
        size_t plus = rest.find('+');
        // A '+' at the end is the key '+' itself ("Ctrl++", "+").
        if (plus == std::string::npos || plus + 1 == rest.size()) {
            break;
        }
        std::string name = rest.substr(0, plus);
        // Stays 0 when the name is none of the three modifiers.
        int bit = 0;
        for (size_t i = 0; i < sizeof modifier_names / sizeof modifier_names[0]; i++) {
            // Through same_name, so "ctrl" and "CTRL" are taken, and blanks around the plus signs
            // after a modifier do not matter.
            if (same_name(name, modifier_names[i])) {
                bit = modifier_bits[i];
            }
        }
        // Refuses the whole text, so "Foo+A" does not quietly become A. A plus at the start with
        // something after it, as in "+A", ends here as well, since the name before it is empty.
        if (bit == 0) {
            return false;
        }
        found_mods |= bit;
        rest = rest.substr(plus + 1);
    }
    // Read into a variable of its own, so that the caller's values are set only once the whole
    // text has proved good.
    SDLKey found = SDLK_UNKNOWN;
    if (!parse_key_name(rest, &found)) {
        return false;
    }
    *sym = found;
    *mods = found_mods;
    return true;
}

// A key with its modifiers as the help and the messages show it: "Ctrl+Shift+Z", "Alt+Return",
// "Keypad 0". keys_parse_key reads the result back to the same key, apart from the numbered form
// at the end.
std::string keys_key_text(SDLKey sym, int mods) {
    std::string text;
    // Bits of mods other than the three are passed over, and with 0 the text is the key alone.
    for (size_t i = 0; i < sizeof modifier_names / sizeof modifier_names[0]; i++) {
        if ((mods & modifier_bits[i]) != 0) {
            text += modifier_names[i];
            text += '+';
        }
    }
    if (printable_key(sym)) {
        // Letters are shown as capitals, as they are printed on the keys; digits and signs stay as
        // they are. The symbol is the character's own number here, which printable_key has made
        // sure of.
        text += static_cast<char>(toupper(static_cast<int>(sym)));
        return text;
    }
    for (const key_name_struct &k : key_names) {
        if (k.sym == sym) {
            return text + k.name;
        }
    }
    // For a key with no character and no name: its number keeps two such keys apart in the help,
    // where an empty text would look like no key at all.
    return text + "key " + std::to_string(static_cast<int>(sym));
}

// The text of one binding. It reads through the pointer without a test, so the null that
// keys_binding gives past the end must not be passed on to it.
std::string keys_binding_text(const keys_binding_struct *binding) {
    return keys_key_text(binding->sym, binding->mods);
}

// The keys in force of this one command, parted by commas, or "" when it has none. They come in
// the order of the list, not sorted: redo gives "Ctrl+Y, Ctrl+Shift+Z" with the defaults. For a
// group shown on one line see keys_shown.
std::string keys_bound_text(int command) {
    std::string text;
    for (const keys_binding_struct &b : bindings()) {
        if (b.command == command) {
            text += (text.empty() ? "" : ", ") + keys_binding_text(&b);
        }
    }
    return text;
}

// The keys to show for a command: the wording of its row while the group has its default keys, and
// the keys in force once one of them has changed. With the defaults move_left shows "Left, Right,
// keypad 4, 6"; with move_left on H alone and move_right on L alone it shows "H, L". A command
// outside the table gives "".
std::string keys_shown(int command) {
    const keys_command_struct *row = keys_command(command);
    if (row == nullptr) {
        return "";
    }
    std::string rebound = rebound_keys(row);
    return rebound.empty() ? row->keys : rebound;
}

// What one command does, on one line: its entry in own_help when it has one, else the help of its
// row. A command outside the table gives "".
std::string keys_own_help(int command) {
    const keys_command_struct *row = keys_command(command);
    if (row == nullptr) {
        return "";
    }
    for (const own_help_struct &own : own_help) {
        if (own.command == command) {
            return own.help;
        }
    }
    std::string help = row->help;
    // The breaks in a row's help are there for the column of the help page; as blanks they join
    // the lines again, so "every key and mouse action of every" runs on into "mode".
    std::replace(help.begin(), help.end(), '\n', ' ');
    return help;
}

// Builds the whole help page: mode by mode, the heading and then a line or more for each row that
// has a keys text. It is made anew at each call and shows the bindings of that moment, so a text
// kept from before a change of keys is out of date.
std::string keys_help_text(void) {
    std::string out;
    for (int mode = 0; mode < editor_mode_count; mode++) {
        if (mode_headings[mode] != nullptr) {
            out += mode_headings[mode];
        }
        // Which heading the level view's rows are under: -1 before the first, 0 for the keys, 1
        // for the mouse. It starts anew with each mode, and modes other than the level view leave
        // it at -1.
        int previous_kind = -1;
        for (const keys_command_struct &row : rows) {
            // Rows without a keys text are skipped because the row that begins their group speaks
            // for them, and keys_shown lists their keys there once changed. The test is on the
            // row's own text, so a rebound command does not gain a line of its own.
            if (row.command == keys_command_none || row.mode != mode || row.keys[0] == '\0') {
                continue;
            }
            // The level view lists its keys, then its mouse actions.
            bool mouse = row.kind == keys_kind_mouse;
            // True for the first row of the level view and again at the change from keys to mouse.
            // It does not go back: a key row placed after a mouse row would stand under the mouse
            // heading, so new key rows of the level view belong before the mouse ones.
            if (mode == editor_mode_level &&
                (previous_kind == -1 || (mouse && previous_kind != 1))) {
                out += mouse ? level_mouse_heading : level_keys_heading;
                previous_kind = mouse ? 1 : 0;
            }
            // Held in a variable because shown.keys points into it; it has to live until add_help
            // is done.
            const std::string keys = keys_shown(row.command);
            // A copy of the row, since the table is constant and only the keys text differs from
            // it for this line.
            keys_command_struct shown = row;
            shown.keys = keys.c_str();
            add_help(&out, &shown);
        }
    }
    return out;
}

// The heading of a mode as the help writes it, line breaks included. Null means there is no such
// mode, while the empty text is that of the first entry, whose headings are written elsewhere.
const char *keys_mode_heading(int mode) {
    return mode >= 0 && mode < editor_mode_count ? mode_headings[mode] : nullptr;
}

// Counts the entries that are left out of the feet too, so that a walk over keys_foot also sees
// the reasons given there.
size_t keys_foot_count(void) {
    return sizeof foot_entries / sizeof foot_entries[0];
}

// An entry by index, or null past the end. The table is constant, so the pointer stays good when
// keys are bound anew; the keys are looked up when the line is joined.
const keys_foot_struct *keys_foot(size_t index) {
    return index < keys_foot_count() ? &foot_entries[index] : nullptr;
}

// The entries of one line of a mode's foot, in table order, which is the order they are shown in.
// A line without entries gives an empty list, so a caller can count up the lines until it gets
// one.
std::vector<const keys_foot_struct *> keys_foot_entries(int mode, int line) {
    std::vector<const keys_foot_struct *> entries;
    for (const keys_foot_struct &entry : foot_entries) {
        // The last test keeps a call with keys_foot_off itself from returning the entries left
        // out, whose text is a reason and not something to show.
        if (entry.mode == mode && entry.line == line && line != keys_foot_off) {
            entries.push_back(&entry);
        }
    }
    return entries;
}

std::string keys_foot_line(int mode, int line) {
    return keys_foot_join(keys_foot_entries(mode, line));
}

// Joins entries into a line, each in one of four forms according to its fields. It takes the
// entries from the caller, who may pass a part of a line. The pointers must not be null and the
// commands must be in the table, as rows is indexed without a test.
std::string keys_foot_join(const std::vector<const keys_foot_struct *> &entries) {
    std::string text;
    // What goes before the next entry, set by the one just written. It is empty for the first and
    // is not used after the last, so the line has nothing loose at either end.
    const char *joint = "";
    for (const keys_foot_struct *entry : entries) {
        text += joint;
        if (entry->font_keys != nullptr) {
            // The entry's own wording holds for the default keys only. Once the group is rebound
            // the keys are named by keys_font_text, since what keys_shown returns has capitals and
            // signs that this font lacks.
            text += keys_rebound(entry->command) ? keys_font_text(entry->command)
                                                 : std::string(entry->font_keys);
            // With an empty text no blank is added either, so "arrows" is followed by the two
            // blanks alone and reads as belonging to the next entry.
            text += entry->text[0] != '\0' ? std::string(" ") + entry->text : std::string();
            joint = "  ";
        } else if (rows[entry->command].kind == keys_kind_typing) {
            // Typing has no key to name: what to type leads into the next.
            text += entry->text;
            joint = ", ";
        } else if (entry->text[0] == '\0') {
            // An entry without words shares those of the next: with a comma after its keys, the
            // help page's foot reads "Up, Down, W, S, Page Up, Page Down, Space: scroll   F1,
            // Escape: close".
            text += keys_shown(entry->command);
            joint = ", ";
        } else {
            // The usual form, keys and what they do, with three blanks after it so that the commas
            // within the keys do not blur where an entry ends.
            text += keys_shown(entry->command) + ": " + entry->text;
            joint = "   ";
        }
    }
    return text;
}

// Whether a command, or one listed on the same line with it, has other keys than the default ones.
// It rests on rebound_keys returning "no key" rather than "" for a group that lost its keys. False
// for a command outside the table.
bool keys_rebound(int command) {
    const keys_command_struct *row = keys_command(command);
    return row != nullptr && !rebound_keys(row).empty();
}

// The keys in force of the command's whole group in the characters of the level's font, parted by
// "or" as the comma is not among them. Redo's default keys give "ctrl y or ctrl shift z". "no key"
// when the group has none, and "" for a command outside the table.
std::string keys_font_text(int command) {
    const keys_command_struct *row = keys_command(command);
    if (row == nullptr) {
        return "";
    }
    std::string text;
    // The same walk over the group as in rebound_keys. The two have to agree, since keys_foot_join
    // asks the one whether the group changed and shows the keys of the other.
    for (int c = row->command;
         c < keys_command_count && (c == row->command || rows[c].keys[0] == '\0'); c++) {
        // The loop over the commands is the outer one, so the keys come grouped by command in
        // table order, however late each was bound.
        for (const keys_binding_struct &b : bindings()) {
            if (b.command == c) {
                text += (text.empty() ? "" : " or ") + font_key_text(b.sym, b.mods);
            }
        }
    }
    return text.empty() ? "no key" : text;
}

// Why F1 does not open the help in a mode, or null when it does. A mode number outside the table
// gives null as well, so null alone does not prove that the mode exists.
const char *keys_mode_without_help(int mode) {
    return mode >= 0 && mode < editor_mode_count ? mode_ways[mode].without_help : nullptr;
}

// The same for Escape as the way out of a mode, with null again for a number outside the table.
const char *keys_mode_without_escape(int mode) {
    return mode >= 0 && mode < editor_mode_count ? mode_ways[mode].without_escape : nullptr;
}

// Stands before the command's name in the message of keys_unhandled; the blank at its end parts
// the two.
const char *const keys_unhandled_text = "no case handles the command ";

// For the place in a mode's handling where no case took the command: prints its name and returns
// mode_stay, so the caller can return the result directly and the mode goes on. The file and line
// printed are those of this function, so it is the name that tells which command was missed.
int keys_unhandled(int command) {
    // keys_command_none is what keys_lookup gives for a key without a binding. That happens with
    // ordinary typing and is no omission, so it prints nothing.
    if (command != keys_command_none) {
        message_print("%s:%d\t%s%s", __FILE__, __LINE__, keys_unhandled_text,
                      keys_name_of(command));
    }
    return mode_stay;
}
