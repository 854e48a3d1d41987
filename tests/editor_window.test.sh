#!/bin/sh
# End to end in a real window: the editor runs on a virtual X display over a
# freshly generated sample, is driven by synthetic mouse and key input, and
# its saved level files and a screenshot are compared with what the edits
# must give. Arguments: the build directory and the source directory.
set -eu
logs="editor.out editor.err"
. "$(dirname "$0")/e2e/window_support.sh"
check="$build/tests/editor_window_check"
require_tools Xvfb xdotool import
require_programs "$editor" "$sample" "$check"

# A screen of exactly the window's size, so that the root window's picture is the window's.
start_display 640x480

make_sample_and_plan
use_window_test_plan
use_leak_suppressions
start_editor "$work/data"
# The window opens before the files load; the first composed frame fills the
# level panel with white (entry 255). Input sent earlier would find no level.
await panel_drawn || fail "the editor drew no first frame"
frames

# Click the object, drag it by (21, 7) with the left button in three steps
# (each a frame that redraws only what the step changed), release.
point_at "$click_x" "$click_y"
frames
window_test_drag $((click_x + 7)) $((click_y + 3)) $((click_x + 14)) $((click_y + 5))
# Since the click, every frame sent only the rectangles it changed; the
# window must show exactly the picture of the dragged level.
import -window root -depth 8 "rgb:$work/dragged.rgb" || fail "no screenshot after the drag"
"$check" dragged "$work/original" "$work/dragged.rgb" "$type" "$index" "$drag_x" "$drag_y" \
    "$release_x" "$release_y" || fail "the screen after the drag differs from the dragged level"
# Then the keys.
window_test_keys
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

end_editor

banner=$(head -n 1 "$work/editor.out")
[ "$banner" = "$("$editor" --version | head -n 1), level editor" ] || fail "unexpected banner: $banner"
saved=$(sed -n 2p "$work/editor.out")
[ "$saved" = "LEVELS/LEVEL000.DAT, LEVELS/TEMP010.OBS and LEVELS/PERM020.OBS saved" ] || fail "the save reported: $saved"
[ "$(wc -l <"$work/editor.out")" -eq 2 ] || fail "the editor reported more than its banner and the save"

"$check" files "$work/original" "$work/data" "$type" "$index" "$drag_x" "$drag_y" ||
    fail "the saved files differ from the edits"
"$check" screen "$work/original" "$work/shot.rgb" "$type" "$index" "$drag_x" "$drag_y" \
    "$release_x" "$release_y" || fail "the screen differs from the edited level"
echo "clicked object $index of list $type at $click_x,$click_y; files and screen as expected"
