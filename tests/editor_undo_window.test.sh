#!/bin/sh
# Undo, redo, the window title and the recovery copy in a real window: the
# window test's edits are made, all undone, saved (the files are the
# original ones), all redone, saved (the files hold the edits again); an edit
# left unsaved survives Escape, SIGTERM, SIGHUP and SIGINT in the recovery
# copy, and --recover then a save writes it. Arguments: the build directory
# and the source directory.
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
folder="$XDG_STATE_HOME/quorvedit/recovery/$(printf '%s' "$work/data" | sed 's/%/%25/g; s|/|%2F|g')/level000"

open_editor() {
    start_editor "$work/data" "$@"
    await panel_drawn || fail "the editor drew no first frame"
    frames
}

open_editor
title_is "quorvedit: level 0" || fail "title before any edit: $(title)"

# The window test's edits: a drag, moves, insert, next id, delete, a selection step.
point_at "$click_x" "$click_y"
frames
window_test_drag
await title_is "quorvedit: level 0, unsaved edits" || fail "title after the drag: $(title)"
window_test_keys
await title_matches "quorvedit: level 0, saved at [0-9]{2}:[0-9]{2}:[0-9]{2}" ||
    fail "title after saving: $(title)"
# The save's line follows the state in the title for a few seconds.
title_message_is "$(tail -n 1 "$work/editor.out")" || fail "the title shows no save line: $(whole_title)"
"$check" files "$work/original" "$work/data" "$type" "$index" "$drag_x" "$drag_y" ||
    fail "the first save differs from the edits"

# Undo everything (more often than there are edits), save: the original files.
for n in 1 2 3 4 5 6 7 8 9 10; do
    xdotool key ctrl+z
    frames
done
title_matches "quorvedit: level 0, unsaved edits, last saved at .*" || fail "title after undoing: $(title)"
xdotool key ctrl+s
frames
await same_as_original || fail "undoing every edit and saving does not give the original files"

# Redo everything, save: the edits again.
for n in 1 2 3 4 5 6 7 8 9 10; do
    xdotool key ctrl+y
    frames
done
xdotool key grave
frames
"$check" files "$work/original" "$work/data" "$type" "$index" "$drag_x" "$drag_y" ||
    fail "redoing every edit and saving does not give the edits"
cp -R "$work/data/LEVELS" "$work/saved"

# One more move, unsaved; Escape keeps it in the recovery copy only.
xdotool key Right
frames
await title_matches "quorvedit: level 0, unsaved edits, last saved at .*" || fail "title: $(title)"
xdotool key Escape
end_editor
grep -Fqx "unsaved edits of level 0 kept in $folder (quorvedit --data $work/data 0 --recover opens them)" "$work/editor.out" ||
    fail "quitting did not name the recovery copy"
for file in "$work/saved/"*; do
    cmp -s "$file" "$work/data/LEVELS/$(basename "$file")" || fail "quitting changed $(basename "$file")"
done
[ -f "$folder/LEVELS/LEVEL000.DAT" ] || fail "no recovery copy in $folder"
cp -R "$folder/LEVELS" "$work/recovered"
changed=0
for file in "$work/recovered/"*; do
    cmp -s "$file" "$work/saved/$(basename "$file")" || changed=$((changed + 1))
done
[ "$changed" -eq 1 ] || fail "the recovery copy should differ from the saved files in one file, not $changed"

# Opened again, the copy is named; --recover opens it and a save writes it.
open_editor
title_is "quorvedit: level 0, a newer recovery copy exists (see the messages, Ctrl+M)" || fail "title: $(title)"
xdotool key Escape
end_editor
open_editor --recover
title_is "quorvedit: level 0, opened from its recovery copy, unsaved edits" || fail "title: $(title)"
xdotool key grave
frames
xdotool key Escape
end_editor
for file in "$work/recovered/"*; do
    cmp -s "$file" "$work/data/LEVELS/$(basename "$file")" || fail "the recovered save differs in $(basename "$file")"
done
[ ! -e "$folder" ] || fail "the recovery copy is still there after saving"

# A signal ends the run as Escape does, keeping the unsaved edit.
for signal in TERM HUP INT; do
    open_editor
    xdotool key Next
    frames
    xdotool key Right
    frames
    kill -s "$signal" "$editor_pid"
    end_editor
    grep -Fq "unsaved edits of level 0 kept in $folder" "$work/editor.out" ||
        fail "SIGINT, SIGTERM and SIGHUP must keep the edits: $signal did not"
    [ -f "$folder/LEVELS/LEVEL000.DAT" ] || fail "no recovery copy after SIG$signal"
    rm -rf "$folder"
done
echo "undo, redo, the title and the recovery copy work in the window"
