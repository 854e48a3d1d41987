#!/bin/sh
# End to end in a real window: the editor runs on a virtual X display over a
# freshly generated sample, is driven by synthetic mouse and key input, and
# its saved level files and a screenshot are compared with what the edits
# must give. Arguments: the build directory and the source directory.
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
editor="$build/quorvedit"
sample="$build/tools/quorvedit-sample"
check="$build/tests/editor_window_check"

logs="editor.out editor.err"
. "$source/tests/e2e/window_support.sh"
require_tools Xvfb xdotool import
require_programs "$editor" "$sample" "$check"

# The editor reads its input once per 40 ms frame: leave it a few frames.
frames() {
    sleep 0.25
}

# A screen of exactly the window's size, so that the root window's picture is the window's.
start_display 640x480

"$sample" "$work/data" >"$work/sample.out" || fail "the sample generator failed: $(cat "$work/sample.out")"
cp -R "$work/data" "$work/original"
plan=$("$check" plan "$work/original") || fail "$plan"
# shellcheck disable=SC2086
set -- $plan
type=$1
index=$2
click_x=$3
click_y=$4
drag_x=21
drag_y=7
release_x=$((click_x + drag_x))
release_y=$((click_y + drag_y))

# X11 keeps a few allocations until the process ends; only that library
# is exempt from the leak check, never the project's code.
LSAN_OPTIONS="suppressions=$source/tests/e2e/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
start_editor "$work/data"
# The window opens before the files load; the first composed frame fills the
# level panel with white (entry 255). Input sent earlier would find no level.
panel_drawn() {
    [ "$(import -window root -crop 1x1+5+475 -depth 8 rgb:- 2>/dev/null | od -An -tx1 | tr -d ' \n')" = ffffff ]
}
await panel_drawn || fail "the editor drew no first frame"
frames

# Click the object, drag it by (21, 7) with the left button, release.
xdotool mousemove "$click_x" "$click_y"
frames
xdotool mousedown 1
frames
xdotool mousemove "$release_x" "$release_y"
frames
xdotool mouseup 1
frames
xdotool key Right
frames
# The Shift multiplier is sampled at the start of a frame: hold Shift first.
xdotool keydown shift
frames
xdotool key Up
frames
xdotool keyup shift
frames
for key in Insert End Delete Next grave; do
    xdotool key "$key"
    frames
done
frames
import -window root -depth 8 "rgb:$work/shot.rgb" || fail "no screenshot"
# A picture for people to look at, kept in the build directory.
import -window root "$build/editor_window.png" 2>/dev/null || true
# Full screen and back: the editor goes on with a new surface, locked as the first one was.
xdotool key alt+Return
frames
xdotool key alt+Return
frames
xdotool key Escape

await_not editor_running || fail "the editor did not end on Escape"
if wait "$editor_pid"; then status=0; else status=$?; fi
editor_pid=""
[ "$status" -eq 0 ] || fail "the editor ended with status $status"

banner=$(head -n 1 "$work/editor.out")
[ "$banner" = "$("$editor" --version | head -n 1), level editor" ] || fail "unexpected banner: $banner"
saved=$(sed -n 2p "$work/editor.out")
[ "$saved" = "LEVELS/LEVEL000.DAT saved" ] || fail "the save reported: $saved"
[ "$(wc -l <"$work/editor.out")" -eq 2 ] || fail "the editor reported more than its banner and the save"

"$check" files "$work/original" "$work/data" "$type" "$index" "$drag_x" "$drag_y" ||
    fail "the saved files differ from the edits"
"$check" screen "$work/original" "$work/shot.rgb" "$type" "$index" "$drag_x" "$drag_y" \
    "$release_x" "$release_y" || fail "the screen differs from the edited level"
echo "clicked object $index of list $type at $click_x,$click_y; files and screen as expected"
