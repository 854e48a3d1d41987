#!/bin/sh
# The level list, new levels and the properties page in a real window: on a
# freshly generated sample the editor moves an object of level 0 and opens
# level 1 from the list (L) after S saved the edit, moves an object there and
# goes back after K kept it as the recovery copy, makes a new level (N),
# places an object from the palette, sets its time on the properties page
# (P) and saves. The files must be exactly what these edits give. Screenshots
# of the list, the page and the view aids are kept in the build directory.
# Arguments: the build directory and the source directory.
set -eu
logs="editor.out editor.err"
. "$(dirname "$0")/e2e/window_support.sh"
check="$build/tests/levels_window_check"
require_tools Xvfb xdotool import
require_programs "$editor" "$sample" "$check"

start_display 640x480
"$sample" "$work/data" >"$work/sample.out" || fail "the sample generator failed"
cp -R "$work/data" "$work/original"

use_leak_suppressions
start_editor "$work/data"
await panel_drawn || fail "the editor drew no first frame"
xdotool mousemove 320 300
frames

# Level 0: permanent object 0 moved; the list opens level 1 after S saves.
key Next
key Right
await title_matches "quorvedit: level 0, unsaved edits" || fail "no unsaved edit: $(title)"
key l
import -window root "$build/levels_window_list.png" 2>/dev/null || true
key Right
key Return
key s
await title_matches "quorvedit: level 1" || fail "level 1 did not open: $(title)"

# Level 1: the same edit, kept as the recovery copy on the way back to 0.
key Next
key Right
await title_matches "quorvedit: level 1, unsaved edits" || fail "no unsaved edit: $(title)"
key l
key Left
key Return
key k
await title_matches "quorvedit: level 0" || fail "level 0 did not open again: $(title)"

# A new level like level 0, an object from the palette, its time set to 77.
key l
key n
await title_matches "quorvedit: level 3, new, unsaved edits" || fail "no new level: $(title)"
key Tab
key Return
key p
i=0
while [ "$i" -lt 10 ]; do
    xdotool key Down
    i=$((i + 1))
done
frames
key 7
key 7
key Return
import -window root "$build/levels_window_properties.png" 2>/dev/null || true
key p
key grave
await title_matches "quorvedit: level 3, saved at .*" || fail "the new level was not saved: $(title)"

# The view aids: named in the title while on.
key g
key e
key b
await title_matches "quorvedit: level 3, saved at .*, showing grid, edges, boxes" ||
    fail "the aids are not in the title: $(title)"
import -window root "$build/levels_window_aids.png" 2>/dev/null || true
xdotool key Escape
end_editor

grep -q "^LEVELS/LEVEL000.DAT, LEVELS/TEMP[0-9]*.OBS and LEVELS/PERM[0-9]*.OBS saved$" "$work/editor.out" || fail "level 0 was not saved"
grep -q "^LEVELS/LEVEL003.DAT, LEVELS/TEMP[0-9]*.OBS and LEVELS/PERM[0-9]*.OBS saved$" "$work/editor.out" || fail "level 3 was not saved"
grep -q "^unsaved edits of level 1 kept in " "$work/editor.out" || fail "level 1 was not kept"
"$check" files "$work/original" "$work/data" || fail "the files differ from the edits"
echo "the list opened levels, kept and saved their edits, and made a new level as expected"
