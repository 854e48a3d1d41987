// The object palette: a mode of the front end that shows every object
// definition of one type of the style, to give the selected object another
// kind or to place a new object; and the pages of definitions it draws, which
// the contact sheet of quorvedit-render draws with the same code.
#pragma once

#include <SDL.h>

#include <string>

#include "damage.h"
#include "mode.h"
#include "style.h"

// The open palette.
struct object_palette_struct {
    // The object type shown: the selected object's, or with nothing selected
    // the permanent ones at first and then the type Page Up and Page Down
    // switch to.
    int type;
    // Style index of the highlighted definition, 0 when the type has none.
    int highlight;
    // Style index of the selected object's kind, marked; -1 for none.
    int current;
    // The row of definitions at the top of the view, and the one the latest
    // drawing put there, which clicks go by.
    int first_row;
    int drawn_first_row;
    // N: a name being typed for the highlighted definition.
    bool naming;
    std::string name;
};

// The palette of the palette mode; what it showed stays for the next opening.
extern object_palette_struct object_palette;

// A page shows a title line, then one cell per definition, row by row in the
// style's order. A cell holds a picture box filled with the level view's
// background (entry 0) with the definition's frame 0 centred in it, reduced
// to fit (nearest neighbour, the aspect kept) when larger than the box, and
// the id centred under it, on the panels' white (entry 255). A ring of entry
// 0 around the box marks the current kind; the highlight is the cell's
// outline in moving dashes. Positions are in pixels from the cell's corner.
const int object_palette_cell_width = 106;
const int object_palette_cell_height = 66;
const int object_palette_box_x = 5;
const int object_palette_box_y = 5;
const int object_palette_box_width = 96;
const int object_palette_box_height = 48;
// The ring: the outer edge of a frame two pixels wide, one pixel off the box.
const int object_palette_ring_x = 2;
const int object_palette_ring_y = 2;
const int object_palette_ring_width = 102;
const int object_palette_ring_height = 54;
const int object_palette_id_y = 57;
// The title line above the cells, with its text 2 pixels down from its top
// and 4 in from the page's left edge; on the screen a line of keys follows
// the cells, its text 4 pixels below them.
const int object_palette_title_height = 12;
const int object_palette_help_height = 12;

// Where a page's parts lie on a surface.
struct object_palette_layout_struct {
    // The page's top-left corner and width.
    int x;
    int y;
    int width;
    // Cells per row (at least 1), and the rows of cells shown.
    int columns;
    int rows;
    // The top-left corner of the first cell shown; the columns are centred.
    int grid_x;
    int grid_y;
};

// The layout of a page of width pixels at (x, y) showing rows rows of cells.
void object_palette_layout(int x, int y, int width, int rows, object_palette_layout_struct *layout);

// The palette on the screen: a page over the level view from the screen's
// top-left corner, as wide as the screen, with as many rows as fit above the
// panels' top line together with the line of keys (6 rows of 6 on 640 x 480).
void object_palette_screen_layout(object_palette_layout_struct *layout);

// Height in pixels of a page of rows rows, without the line of keys.
int object_palette_page_height(int rows);

// Rows needed for count definitions in columns columns.
int object_palette_rows_for(int count, int columns);

// Top-left corner of the cell of style index k when first_row is at the top.
void object_palette_cell_corner(const object_palette_layout_struct *layout, int first_row, int k,
                                int *x, int *y);

// Style index of the definition whose cell holds the point (x, y) among the
// count definitions shown from first_row on, or -1 for none.
int object_palette_cell_at(const object_palette_layout_struct *layout, int first_row, int count,
                           int x, int y);

// The size the picture of definition d takes in its box: its own 8 * width
// by 2 * height pixels when that fits, else reduced to fit with the same
// proportions (each side at least 1).
void object_palette_picture_size(const style_object_struct *d, int *width, int *height);

// Draws the cell of definition k of type type of the global style with its
// corner at (x, y), with the ring when current; clipped to dest.
void object_palette_draw_cell(SDL_Surface *dest, int x, int y, int type, int k, bool current);

// Draws a page of the global style's definitions of type type, with the
// global font: fills the page (title line and rows) with entry 255, writes
// the title ("style N perm objects A to B of C", or "... objects none"),
// and draws the cells of the rows shown from first_row on, marking the
// current kind (a style index, or -1). Clipped to dest.
void object_palette_draw_page(SDL_Surface *dest, const object_palette_layout_struct *layout,
                              int style_number, int type, int first_row, int current);

// The palette as a mode (src/mode). Opening it (mode_open) shows the selected
// object's type with its kind current and
// highlighted, or with nothing selected the permanent definitions with the
// first one highlighted; scrolled so that the highlight shows.
void object_palette_open(void);

// Left, with or without a change.
void object_palette_close(void);

// The level view does not scroll under the palette (W and S scroll it).
bool object_palette_scrolls(void);

// The palette's input. Tab and Escape close it. Left and Right step the
// highlight through the style's order, wrapping at both ends; Up and Down
// move it by a row (Down onto a shorter last row goes to the last
// definition, a step beyond the first or last row does nothing); the view
// follows the highlight. W and S, and the mouse wheel, scroll by a row.
// With nothing selected, Page Up and Page Down show the other type. Return
// picks the highlighted definition, a left click the one under the pointer
// (not where a panel lies): the selected object takes its id and style
// index, or with nothing selected a new object of it is appended to its
// type's list with its box centred on the level view above the panels, its
// corner on the 8 x 2 grid, and is selected and draggable; either as one
// undoable edit, and the palette closes. Keypad keys act as the navigation
// keys do in the level view. Every key sets mode_redraw[editor_mode_palette].
// Answers mode_leave when it closes, editor_mode_help for F1, else mode_stay.
int object_palette_event(const SDL_Event *ev);

// Draws the palette over display_surface: the page and the line of keys when
// mode_redraw[editor_mode_palette] is set (which it clears), and in every call the highlight's
// dashes, then the panels; all of the surface counts as changed. Does
// nothing without a surface.
void object_palette_draw(const frame_state_struct *frame, damage_struct *damage);
