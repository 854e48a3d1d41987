// The selected objects and the edits on all of them: members kept sorted
// by list, so that tests are binary searches and group edits walk each list
// in an order that keeps the indices still to come valid.
#include "selection.h"

#include <algorithm>
#include <cassert>

#include "edit.h"
#include "style.h"

selection_struct selection_none(void) {
    selection_struct none;
    none.selected_type = 0;
    none.selected_id = -1;
    return none;
}

void selection_set_single(selection_struct *selection, int type, int id) {
    selection->selected_type = type;
    selection->selected_id = id;
    selection->members[0].clear();
    selection->members[1].clear();
    if (id >= 0) {
        selection->members[type].push_back(id);
    }
}

size_t selection_count(const selection_struct *selection) {
    return selection->members[0].size() + selection->members[1].size();
}

bool selection_contains(const selection_struct *selection, int type, int index) {
    const std::vector<int> &members = selection->members[type];
    return std::binary_search(members.begin(), members.end(), index);
}

bool selection_toggle(selection_struct *selection, int type, int index) {
    std::vector<int> &members = selection->members[type];
    auto place = std::lower_bound(members.begin(), members.end(), index);
    if (place == members.end() || *place != index) {
        members.insert(place, index);
        selection->selected_type = type;
        selection->selected_id = index;
        return true;
    }
    members.erase(place);
    if (selection->selected_type == type && selection->selected_id == index) {
        selection->selected_type = 0;
        selection->selected_id = -1;
        for (int t = 0; t < 2 && selection->selected_id < 0; t++) {
            if (!selection->members[t].empty()) {
                selection->selected_type = t;
                selection->selected_id = selection->members[t].front();
            }
        }
    }
    return false;
}

// The indices of list type whose boxes lie wholly inside the rectangle, ascending.
static std::vector<int> inside(int type, long long left, long long top, long long right,
                               long long bottom) {
    std::vector<int> found;
    const int count = level.objects[type];
    level_object_struct *objects = level.object[type];
    const style_object_struct *definitions = style.object[type];
    for (int j = 0; j < count; j++) {
        level_object_struct *o = &objects[j];
        // The corner test first: most objects of a big level lie elsewhere.
        if (o->x < left || o->y < top || o->x >= right || o->y >= bottom) {
            continue;
        }
        int k = object_style_id(o, &style, type);
        if (k == -1) {
            continue;
        }
        const style_box_struct box = style_box(&definitions[k], o->x, o->y);
        if (box.right <= right && box.bottom <= bottom) {
            found.push_back(j);
        }
    }
    return found;
}

int selection_add_inside(selection_struct *selection, long long left, long long top,
                         long long right, long long bottom) {
    std::vector<int> found[2] = {inside(0, left, top, right, bottom),
                                 inside(1, left, top, right, bottom)};
    int added = 0;
    for (int t = 0; t < 2; t++) {
        std::vector<int> &members = selection->members[t];
        std::vector<int> merged;
        merged.reserve(members.size() + found[t].size());
        std::set_union(members.begin(), members.end(), found[t].begin(), found[t].end(),
                       std::back_inserter(merged));
        added += static_cast<int>(merged.size() - members.size());
        members.swap(merged);
    }
    if (selection->selected_id >= 0 || added == 0) {
        return added;
    }
    // The reverse of the stacking order, as a click chooses.
    for (int pass = level_pass_count; pass-- > 0;) {
        const int t = level_passes[pass].type;
        for (size_t i = found[t].size(); i-- > 0;) {
            if (static_cast<int>(level.object[t][found[t][i]].id) >= level_passes[pass].id_min) {
                selection->selected_type = t;
                selection->selected_id = found[t][i];
                return added;
            }
        }
    }
    return added;
}

void selection_move(const selection_struct *selection, int dx, int dy) {
    if (dx == 0 && dy == 0) {
        return;
    }
    for (int t = 0; t < 2; t++) {
        for (int index : selection->members[t]) {
            edit_move(t, index, dx, dy);
        }
    }
}

// Where the primary stands among the members of list type, or -1 when it
// is in the other list or nothing is selected.
static int primary_place(const selection_struct *selection, int type) {
    if (selection->selected_type != type || selection->selected_id < 0) {
        return -1;
    }
    const std::vector<int> &members = selection->members[type];
    auto found = std::lower_bound(members.begin(), members.end(), selection->selected_id);
    if (found == members.end() || *found != selection->selected_id) {
        return -1;
    }
    return static_cast<int>(found - members.begin());
}

bool selection_duplicate(selection_struct *selection, int dx, int dy) {
    if (!edit_has_room(0, selection->members[0].size()) ||
        !edit_has_room(1, selection->members[1].size())) {
        return false;
    }
    for (int t = 0; t < 2; t++) {
        std::vector<int> &members = selection->members[t];
        // From the last one down, so that each insertion moves only objects
        // already copied.
        for (size_t i = members.size(); i-- > 0;) {
            edit_duplicate(t, members[i], dx, dy);
        }
        // Afterwards the j-th member (from 0) stands j places further on,
        // with its copy right after it. The primary is found before any
        // member changes: a copy's index may equal a later member's.
        const int primary = primary_place(selection, t);
        for (size_t j = 0; j < members.size(); j++) {
            members[j] += static_cast<int>(j) + 1;
        }
        if (primary >= 0) {
            selection->selected_id = members[primary];
        }
    }
    return true;
}

// The new places of the selected objects of one list (members ascending),
// in the same order, as how moves them in a list of count objects.
static std::vector<int> restacked(const std::vector<int> &members, int count, int how) {
    std::vector<int> places(members);
    int m = static_cast<int>(members.size());
    for (int j = 0; j < m; j++) {
        switch (how) {
        case selection_back_one:
            // Blocked by the start, or by the member before it that stayed.
            places[j] =
                members[j] - 1 < (j == 0 ? 0 : places[j - 1] + 1) ? members[j] : members[j] - 1;
            break;
        case selection_to_start:
            places[j] = j;
            break;
        case selection_to_end:
            places[j] = count - m + j;
            break;
        default:
            break;
        }
    }
    if (how == selection_forward_one) {
        for (int j = m; j-- > 0;) {
            int limit = j == m - 1 ? count - 1 : places[j + 1] - 1;
            places[j] = members[j] + 1 > limit ? members[j] : members[j] + 1;
        }
    }
    return places;
}

bool selection_restack(selection_struct *selection, int how) {
    bool moved = false;
    for (int t = 0; t < 2; t++) {
        std::vector<int> &members = selection->members[t];
        std::vector<int> places = restacked(members, level.objects[t], how);
        int m = static_cast<int>(members.size());
        if (how == selection_back_one || how == selection_forward_one) {
            // One place each: an exchange with the unselected neighbour, in
            // the order that moves every neighbour only once.
            for (int k = 0; k < m; k++) {
                int j = how == selection_back_one ? k : m - 1 - k;
                if (places[j] != members[j]) {
                    edit_swap(t, members[j], places[j]);
                }
            }
        } else if (how == selection_to_start) {
            // Each taken out and put back after the ones moved before it;
            // the later members stay where they were until their turn.
            for (int j = 0; j < m; j++) {
                if (places[j] != members[j]) {
                    edit_relocate(t, members[j], places[j]);
                }
            }
        } else {
            for (int j = m; j-- > 0;) {
                if (places[j] != members[j]) {
                    edit_relocate(t, members[j], places[j]);
                }
            }
        }
        const int primary = primary_place(selection, t);
        moved = moved || places != members;
        members.swap(places);
        if (primary >= 0) {
            selection->selected_id = members[primary];
        }
    }
    return moved;
}

void selection_delete(selection_struct *selection) {
    int type = selection->selected_type;
    const std::vector<int> &primary_list = selection->members[type];
    // Members below the primary in its list, which go before it.
    int before = static_cast<int>(
        std::lower_bound(primary_list.begin(), primary_list.end(), selection->selected_id) -
        primary_list.begin());
    for (int t = 0; t < 2; t++) {
        const std::vector<int> &members = selection->members[t];
        for (size_t i = members.size(); i-- > 0;) {
            edit_delete(t, members[i]);
        }
    }
    int id = selection->selected_id - before - 1;
    if (id == -1) {
        id = level.objects[type] - 1;
    }
    selection_set_single(selection, type, id);
}

bool selection_append(selection_struct *selection, int type, const level_object_struct *object,
                      bool primary) {
    if (!edit_append(type, object)) {
        return false;
    }
    int index = level.objects[type] - 1;
    // The new index is beyond every other of its list: the order stays.
    assert(selection->members[type].empty() || selection->members[type].back() < index);
    selection->members[type].push_back(index);
    if (primary) {
        selection->selected_type = type;
        selection->selected_id = index;
    }
    return true;
}
