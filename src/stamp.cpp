// The kind picked last in the palette, and placing another object of it.
#include "stamp.h"

#include "message.h"
#include "style.h"

// Remembers one kind by type and id and appends further objects of it to the level. stamp_place
// looks the id up in the style at each call, has stamp_corner turn the wanted centre into a stored
// corner, and replaces the caller's selection only once the append succeeded.
stamp_struct stamp = {false, 0, 0};

void stamp_reset(void) {
    stamp = stamp_struct{false, 0, 0};
}

void stamp_remember(int type, Uint16 id) {
    stamp.picked = true;
    stamp.type = type;
    stamp.id = id;
}

// value / divisor rounded down, for a positive divisor.
static long long floor_div(long long value, long long divisor) {
    // Division truncates toward zero, so a negative remainder means the quotient is one too high:
    // -3 / 2 gives -1 remainder -1, and the result is -2.
    long long q = value / divisor;
    return value % divisor < 0 ? q - 1 : q;
}

void stamp_corner(const style_object_struct *d, long long x, long long y, Sint16 *corner_x,
                  Sint16 *corner_y) {
    // With a box 24 wide, x = 101 gives left 89 and corner 88; x = 5 gives -7 and corner -8.
    const long long left = x - floor_div(style_box_width(d), 2);
    const long long top = y - floor_div(style_box_height(d), 2);
    *corner_x = static_cast<Sint16>(static_cast<Uint16>(floor_div(left, 8) * 8 & 0xFFFF));
    *corner_y = static_cast<Sint16>(static_cast<Uint16>(floor_div(top, 2) * 2 & 0xFFFF));
}

bool stamp_place(long long x, long long y, selection_struct *selection) {
    if (!stamp.picked) {
        message_print("nothing to place yet: pick a kind in the object palette (Tab) first");
        return false;
    }
    const int t = stamp.type;
    int k = 0;
    while (k < style.objects[t] && style.object[t][k].id != stamp.id) {
        k++;
    }
    if (k == style.objects[t]) {
        message_print("the style has no %s definition of id %u to place", t == 0 ? "perm" : "temp",
                      static_cast<unsigned>(stamp.id));
        return false;
    }
    level_object_struct placed;
    placed.id = stamp.id;
    stamp_corner(&style.object[t][k], x, y, &placed.x, &placed.y);
    placed.style_id = k;
    // A full list refuses it (with a line); the selection stays.
    selection_struct alone = selection_none();
    if (!selection_append(&alone, t, &placed, true)) {
        return false;
    }
    *selection = alone;
    return true;
}
