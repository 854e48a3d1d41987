#!/bin/sh
# The object palette in a real window: on a freshly generated sample the
# editor runs on a virtual X display; every temporary object is deleted, two
# new ones are placed from the palette, a permanent object gets another kind
# by a click in the palette, and the level is saved. The saved files must be
# byte for byte what those edits give, and a screenshot of the open palette
# what the editor composes for that state. Arguments: the build directory and
# the source directory.
set -eu
logs="editor.out editor.err"
. "$(dirname "$0")/e2e/window_support.sh"
check="$build/tests/palette_window_check"
require_tools Xvfb xdotool import
require_programs "$editor" "$sample" "$check"

start_display 640x480

make_sample_and_plan
# shellcheck disable=SC2086
set -- $plan
temps=$1
empty_x=$2
empty_y=$3
click_x=$4
click_y=$5
cell_x=$6
cell_y=$7

use_leak_suppressions
start_editor "$work/data"
await panel_drawn || fail "the editor drew no first frame"
# The pointer inside the view, away from the edges that scroll it.
xdotool mousemove 320 300
frames

# Page Up then Page Down select the first temporary object; Delete removes
# it and selects the last one, until none is left.
key Prior
key Next
i=0
while [ "$i" -lt "$temps" ]; do
    xdotool key Delete
    i=$((i + 1))
done
frames

# With nothing selected the palette shows the permanent definitions; Page
# Down switches to the temporary ones.
key Tab
key Next
key Right
key Return
# The new object is selected: a click on an empty point selects nothing.
xdotool mousemove "$empty_x" "$empty_y"
frames
xdotool click 1
frames
key Tab
key Next
key Left
key Return

# A permanent object; Escape closes the palette without quitting.
xdotool mousemove "$click_x" "$click_y"
frames
xdotool click 1
frames
key Tab
key Escape
editor_running || fail "Escape in the palette ended the editor"
key Tab
frames
import -window root -depth 8 "rgb:$work/palette.rgb" || fail "no screenshot"
# A picture for people to look at, kept in the build directory.
import -window root "$build/palette_window.png" 2>/dev/null || true
xdotool mousemove "$cell_x" "$cell_y"
frames
xdotool click 1
frames
key grave
xdotool key Escape

await_not editor_running || fail "the editor did not end on Escape"
if wait "$editor_pid"; then status=0; else status=$?; fi
editor_pid=""
[ "$status" -eq 0 ] || fail "the editor ended with status $status"

saved=$(sed -n 2p "$work/editor.out")
[ "$saved" = "LEVELS/LEVEL000.DAT, LEVELS/TEMP010.OBS and LEVELS/PERM020.OBS saved" ] || fail "the save reported: $saved"
[ "$(wc -l <"$work/editor.out")" -eq 2 ] || fail "the editor reported more than its banner and the save"

"$check" files "$work/original" "$work/data" || fail "the saved files differ from the edits"
"$check" screen "$work/original" "$work/palette.rgb" || fail "the palette's screen differs"
echo "the palette placed, re-kinded and showed as expected"
