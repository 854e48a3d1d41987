#!/bin/sh
# A new user's first windows, in a real window: started in a folder without
# game data the editor shows the page that says what is missing (not a black
# window), Return shows the empty level view (without the orientation line:
# nothing there can be saved), and Escape quits; an empty level of the sample shows the line until its first
# edit (an object from the palette), and Space places another object of that
# kind at the pointer. Screenshots go into the build directory:
# way_in_no_data.png, way_in_orientation.png, way_in_empty_level.png,
# way_in_placed.png, way_in_level_list.png and way_in_start_list.png. Arguments:
# the build directory and the source directory.
set -eu
logs="editor.out editor.err sample.out level.out"
. "$(dirname "$0")/e2e/window_support.sh"
require_tools Xvfb xdotool import
require_programs "$editor" "$sample" "$build/tools/quorvedit-level"
use_private_home
use_leak_suppressions
start_display 640x480

# Colour of the picture pixel (X, Y) as rrggbb.
colour_at() {
    import -window root -crop "1x1+$1+$2" -depth 8 rgb:- 2>/dev/null | od -An -tx1 | tr -d ' \n'
}
page_shown() {
    [ "$(colour_at 2 2)" = 181c2c ]
}
# The orientation line's bar: white (the panels' entry 255) inside its left
# edge, at the middle of the view above the panels.
line_shown() {
    [ "$(colour_at 28 213)" = ffffff ] && [ "$(colour_at 610 225)" = ffffff ]
}
line_gone() {
    [ "$(colour_at 28 213)" != ffffff ] && [ "$(colour_at 610 225)" != ffffff ]
}

# A folder without game data: the page, with the folder and what it lacks.
mkdir "$work/empty"
start_editor "$work/empty"
await page_shown || fail "no page in a folder without game data: $(colour_at 2 2)"
frames
import -window root "$build/way_in_no_data.png" 2>/dev/null || true
# Lines of text on the page's background: the title's accent colour shows.
accent=$(import -window root -crop 200x30+32+24 -depth 8 txt:- 2>/dev/null | grep -ci fad060 || true)
[ "$accent" -gt 0 ] || fail "the page shows no title"
key Return
await panel_drawn || fail "Return did not show the level view"
page_shown && fail "the page stayed after Return"
# Nothing loaded there, so nothing can be saved: no line invites edits.
line_gone || fail "the level that did not load shows the orientation line"
import -window root "$build/way_in_orientation.png" 2>/dev/null || true
key Escape
end_editor

# An empty level of the sample: the line until the first edit.
"$sample" "$work/data" >"$work/sample.out" || fail "the sample generator failed"
"$build/tools/quorvedit-level" -C "$work/data" new 5 --like 0 >"$work/level.out" ||
    fail "no new level: $(cat "$work/level.out")"
start_editor "$work/data" 5
await line_shown || fail "the empty level shows no line: $(colour_at 28 213)"
import -window root "$build/way_in_empty_level.png" 2>/dev/null || true
key Tab
key Return
await line_gone || fail "the line stayed after the first edit"
# Space places another of the kind picked at the pointer.
point_at 100 100
frames
key space
await title_is "quorvedit: level 5, unsaved edits" || fail "no unsaved edits: $(whole_title)"
frames
import -window root "$build/way_in_placed.png" 2>/dev/null || true
xdotool key ctrl+s
await title_matches "quorvedit: level 5, saved at [0-9:]{8}" || fail "Ctrl+S did not save: $(title)"
# The level list from its first row, each thumbnail in its own style's
# colours, and nothing of the level view beside the panels.
key l
await [ "$(colour_at 630 470)" = ffffff ] || fail "the level list left the view beside the panels"
frames
import -window root "$build/way_in_level_list.png" 2>/dev/null || true
key Escape
key Escape
end_editor
objects=$("$build/tools/quorvedit-level" -C "$work/data" export 5 | grep -c '"id":' || true)
[ "$objects" -eq 2 ] || fail "level 5 holds $objects objects, not the palette's and Space's"

# The start screen reopens the level saved last (the new level 5), and
# Return there brings the list of its levels over it with nothing of the
# start screen's foot left.
mkdir "$work/elsewhere"
start_editor "$work/elsewhere" --start
await page_shown || fail "no start screen"
key Return
await title_matches "quorvedit: level 5.*" || fail "Return did not reopen level 5: $(whole_title)"
await [ "$(colour_at 630 470)" = ffffff ] || fail "the start screen's foot stayed under the list"
frames
import -window root "$build/way_in_start_list.png" 2>/dev/null || true
key Escape
key Escape
end_editor
echo "the page without data, the orientation line and the placing work in a real window"
