// The level view's commands beyond moving, inserting, deleting and stepping
// through objects and kinds: undo and redo, the clipboard, the drawing
// order, centring the view, the view aids, placing more of a kind, the
// zoom (about the pointer while it is over the level view, else about the
// view's centre) and reading the style again.
#pragma once

// Does command (a keys_command_* of the level view) when it is one of these
// and returns true; returns false, doing nothing, for any other. The front
// end has refused it before when it needs a selection and none is; it runs
// inside the key's one edit. Undo and redo restore the selection the history
// kept (not draggable until clicked again) and load a style or tribe the
// header names again; copy and cut print how many objects went onto the
// clipboard (cut deletes them only when the clipboard was written); paste
// puts the clipboard's primary at the pointer on the 8 x 2 grid, all of them
// or none; the drawing-order commands restack every selected object; place
// puts another object of the kind picked last in the palette with its box
// centred on the pointer (src/stamp), selected and draggable; R reads the
// style and the tribe again (editor_reload_style).
bool level_commands_run(int command);

// Zooms the view to factor (1, 2, 4 or 8) about the view's pixel (x, y): the
// level point under it stays there, unless the origin is clamped as
// scrolling clamps it; redraws. Nothing for another factor or the one in force.
void level_commands_zoom_about(int factor, int x, int y);
