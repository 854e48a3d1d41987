#!/bin/sh
# Many objects at once in a real window: on a freshly generated sample the
# editor runs on a virtual X display; the village house's body and roof are
# selected by a rectangle drawn with Shift held (what else lies on the house
# is Shift+clicked off again), dragged together, copied, pasted elsewhere,
# and the level is saved. The saved files must be byte for byte what those
# edits give, and screenshots while the rectangle is drawn and of the two
# selected objects what the editor composes for those states.
# Arguments: the build directory and the source directory.
set -eu
logs="editor.out editor.err"
. "$(dirname "$0")/e2e/window_support.sh"
check="$build/tests/selection_window_check"
require_tools Xvfb xdotool import
require_programs "$editor" "$sample" "$check"

start_display 640x480

make_sample_and_plan
# shellcheck disable=SC2086
set -- $plan
start_x=$1
start_y=$2
end_x=$3
end_y=$4
grab_x=$5
grab_y=$6
shift 6
drag="$1 $2 $3 $4 $5 $6"
paste_x=$7
paste_y=$8
shift 9
# Points of the other objects the rectangle takes in, to Shift+click off.
others="$*"

use_leak_suppressions
start_editor "$work/data"
await panel_drawn || fail "the editor drew no first frame"
# The pointer inside the view, away from the edges that scroll it.
xdotool mousemove 320 300
frames

# The rectangle, with Shift held from the press to the release.
xdotool keydown shift
frames
xdotool mousemove "$start_x" "$start_y"
frames
xdotool mousedown 1
frames
xdotool mousemove $(((start_x + end_x) / 2)) $(((start_y + end_y) / 2))
frames
xdotool mousemove "$end_x" "$end_y"
frames
import -window root -depth 8 "rgb:$work/rectangle.rgb" || fail "no screenshot"
import -window root "$build/selection_window_rectangle.png" 2>/dev/null || true
xdotool mouseup 1
frames
# shellcheck disable=SC2086
set -- $others
while [ $# -gt 0 ]; do
    xdotool mousemove "$1" "$2"
    frames
    xdotool click 1
    frames
    shift 2
done
xdotool keyup shift
frames

# A press on the body, three motions, the release: both travel.
xdotool mousemove "$grab_x" "$grab_y"
frames
xdotool mousedown 1
frames
# shellcheck disable=SC2086
set -- $drag
while [ $# -gt 0 ]; do
    xdotool mousemove "$1" "$2"
    frames
    shift 2
done
xdotool mouseup 1
frames
import -window root -depth 8 "rgb:$work/selection.rgb" || fail "no screenshot"
# A picture for people to look at, kept in the build directory.
import -window root "$build/selection_window.png" 2>/dev/null || true

xdotool key ctrl+c
frames
xdotool mousemove "$paste_x" "$paste_y"
frames
xdotool key ctrl+v
frames
xdotool key grave
frames
xdotool key Escape

await_not editor_running || fail "the editor did not end on Escape"
if wait "$editor_pid"; then status=0; else status=$?; fi
editor_pid=""
[ "$status" -eq 0 ] || fail "the editor ended with status $status"

[ "$(sed -n 2p "$work/editor.out")" = "copied 2 objects" ] || fail "the copy reported: $(sed -n 2p "$work/editor.out")"
saved=$(sed -n 3p "$work/editor.out")
[ "$saved" = "LEVELS/LEVEL000.DAT, LEVELS/TEMP010.OBS and LEVELS/PERM020.OBS saved" ] || fail "the save reported: $saved"
[ "$(wc -l <"$work/editor.out")" -eq 3 ] || fail "the editor reported more than its banner, the copy and the save"

"$check" files "$work/original" "$work/data" || fail "the saved files differ from the edits"
"$check" screen "$work/original" rectangle "$work/rectangle.rgb" || fail "the screen while the rectangle is drawn differs"
"$check" screen "$work/original" selection "$work/selection.rgb" || fail "the screen of the selected house differs"
echo "the house was selected by a rectangle, dragged, copied and pasted as expected"
