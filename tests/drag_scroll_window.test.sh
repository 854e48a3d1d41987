#!/bin/sh
# A drag carried by a held scrolling key is one undo step in a real window:
# press on an object, move it one grid step, hold S for a second with the
# button down (the view scrolls and carries the object, the key repeats),
# release; one Ctrl+Z and a save give the original files. Arguments: the
# build directory and the source directory.
set -eu
logs="editor.out editor.err"
. "$(dirname "$0")/e2e/window_support.sh"
check="$build/tests/editor_window_check"
require_tools Xvfb xdotool import
require_programs "$editor" "$sample" "$check"

start_display 640x480

make_sample_and_plan
use_window_test_plan
use_leak_suppressions

start_editor "$work/data"
await panel_drawn || fail "the editor drew no first frame"
frames

point_at "$click_x" "$click_y"
frames
xdotool mousedown 1
frames
point_at $((click_x + 8)) "$click_y"
frames
await title_is "quorvedit: level 0, unsaved edits" || fail "the press and the step moved nothing: $(title)"
# S held for a second: its key-down and about 17 repeats, each a key-down event.
xdotool keydown s
sleep 1
xdotool keyup s
frames
xdotool mouseup 1
frames
xdotool key ctrl+z
frames
await title_is "quorvedit: level 0" || fail "one Ctrl+Z did not take back the whole drag: $(title)"
xdotool key grave
frames
await same_as_original || fail "one Ctrl+Z and a save do not give the original files"
xdotool key Escape
end_editor
echo "a drag carried by a held scrolling key is one undo step"
