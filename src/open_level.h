// What the open level needs loaded with it, its style and its tribe, and
// the editor's state after another level was opened in its place.
#pragma once

// Loads the style and the tribe that the level's header names, with the
// style's names, and sets their colours, unless they are the ones loaded;
// a change redraws the whole view.
void editor_load_style_and_tribe(void);

// Reads the level's style and tribe again from disk whatever is loaded (a
// tool wrote them while the editor ran): the objects are drawn anew, the
// palette and the names follow, and a line says so.
void editor_reload_style(void);

// After an edit of the header (or its undo): when the style or the tribe the
// header names is not the one loaded, editor_load_style_and_tribe; nothing
// before the first load.
void editor_follow_header(void);

// After another level was opened in place of the current one: nothing
// selected, the view at the level's origin, its style and tribe loaded,
// the lists' indices rebuilt, the whole window redrawn.
void editor_level_changed(void);
