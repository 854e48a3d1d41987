// The level view's commands beyond moving, inserting, deleting and stepping
// through objects and kinds: undo and redo, the clipboard, the drawing
// order, centring the view, the view aids and placing more of a kind.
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
// centred on the pointer (src/stamp), selected and draggable.
bool level_commands_run(int command);
