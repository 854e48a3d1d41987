#!/bin/sh
# The wheel and the middle button in a real window, with [mouse] wheel =
# scroll and middle = pan: a middle drag moves the view against the pointer
# (the object under the pointer before is found where the pointer went);
# pressed on it, dragged one grid step, a wheel notch with the left button
# held scrolls the view 32 rows down and carries the object along. The saved
# files hold exactly that move, and one Ctrl+Z takes the whole drag back.
# Arguments: the build directory and the source directory.
set -eu
logs="editor.out editor.err"
. "$(dirname "$0")/e2e/window_support.sh"
check="$build/tests/editor_window_check"
level_tool="$build/tools/quorvedit-level"
require_tools Xvfb xdotool import
require_programs "$editor" "$sample" "$check" "$level_tool"

start_display 640x480
use_leak_suppressions
use_private_home
mkdir "$XDG_CONFIG_HOME/quorvedit"
printf '[mouse]\nwheel = scroll\nmiddle = pan\n' >"$XDG_CONFIG_HOME/quorvedit/quorvedit.conf"

make_sample_and_plan
use_window_test_plan

# The object's file: PERMnnn.OBS or TEMPnnn.OBS with the header's number.
if [ "$type" -eq 0 ]; then field=perm prefix=PERM; else field=temp prefix=TEMP; fi
number=$(cd "$work/original" && "$level_tool" show 0 | sed -n "s/^$field //p")
[ -n "$number" ] || fail "level 0's header names no $field file"
objects=LEVELS/$(printf '%s%03d.OBS' "$prefix" "$number")

# Coordinate (2 for x, 4 for y) of the object in a copy of the level's
# files, read as the file holds it: 16 bits, little-endian, signed.
coordinate() {
    # shellcheck disable=SC2046
    set -- $(od -An -tu1 -j $((6 * index + $2)) -N 2 "$1/$objects")
    value=$(($1 + 256 * $2))
    [ "$value" -lt 32768 ] || value=$((value - 65536))
    echo "$value"
}
x0=$(coordinate "$work/original" 2)
y0=$(coordinate "$work/original" 4)

# The pan: the view moves by (pan_x, pan_y), which keeps the level point
# under the pointer (the pointer off the screen's edges, which scroll).
pan_x=40
pan_y=20
[ "$click_x" -gt $((pan_x + 1)) ] || pan_x=$((click_x - 2))
[ "$click_y" -gt $((pan_y + 1)) ] || pan_y=$((click_y - 2))
grab_x=$((click_x - pan_x))
grab_y=$((click_y - pan_y))

start_editor "$work/data"
await panel_drawn || fail "the editor drew no first frame"
point_at "$click_x" "$click_y"
frames
xdotool mousedown 2
frames
point_at $((click_x - pan_x / 2)) $((click_y - pan_y / 2))
frames
point_at "$grab_x" "$grab_y"
frames
xdotool mouseup 2
frames
title_is "quorvedit: level 0" || fail "the pan changed the level: $(title)"

# On the object where the pan took it: one grid step right, then a notch
# down with the button held.
xdotool mousedown 1
frames
point_at $((grab_x + 8)) "$grab_y"
frames
await title_is "quorvedit: level 0, unsaved edits" ||
    fail "the press where the pan took the object moved nothing: $(title)"
xdotool click 5
frames
xdotool mouseup 1
frames
xdotool key grave
frames
await title_matches "quorvedit: level 0, saved at .*" || fail "no save: $(title)"
x1=$(coordinate "$work/data" 2)
y1=$(coordinate "$work/data" 4)
[ "$x1" -eq $((x0 + 8)) ] && [ "$y1" -eq $((y0 + 32)) ] ||
    fail "the object went from ($x0, $y0) to ($x1, $y1), not by (8, 32)"
# Nothing else changed: every other byte is the original's.
for file in "$work/original/LEVELS/"*; do
    name=LEVELS/$(basename "$file")
    if [ "$name" = "$objects" ]; then
        cmp -s -n $((6 * index + 2)) "$file" "$work/data/$name" &&
            cmp -s -i $((6 * index + 6)) "$file" "$work/data/$name" ||
            fail "$name changed beyond the object's coordinates"
    else
        cmp -s "$file" "$work/data/$name" || fail "$name changed"
    fi
done

xdotool key ctrl+z
frames
xdotool key grave
frames
await same_as_original || fail "one Ctrl+Z and a save do not give the original files"
xdotool key Escape
end_editor
echo "a middle drag pans the view and a wheel notch carries a dragged object along in its one step"
