// The selection as a record, which the editor keeps and the history stores
// before and after each step; what acts on it is src/selection.
#pragma once

#include <vector>

// The selection: the primary object, the one the panels and the preview
// show (index selected_id of list selected_type, 0 perm or 1 temp;
// selected_id -1 when nothing is selected), and every selected object by
// list, indices ascending without repeats, the primary among them. The
// editor keeps its one selection in such a record (editor.selection), and
// the history the selections before and after each step.
struct selection_struct {
    int selected_type;
    int selected_id;
    std::vector<int> members[2];
};
