#!/bin/sh
# The start screen in a real window: with an empty state folder it lists no
# folder; S writes the sample data into $XDG_DATA_HOME/quorvedit/sample and
# opens its level 0; an edit saved with Ctrl+S; quit; started again the
# sample's folder is listed first, and Return opens its level. F1 shows the
# help page over the start screen and over the level, and closing it gives
# the picture back exactly. Screenshots of the start screen and the help
# page go into the build directory. Arguments: the build
# directory and the source directory.
set -eu
logs="editor.out editor.err"
. "$(dirname "$0")/e2e/window_support.sh"
require_tools Xvfb xdotool import
require_programs "$editor"
use_leak_suppressions

XDG_DATA_HOME="$work/data-home"
export XDG_DATA_HOME
sample_folder="$XDG_DATA_HOME/quorvedit/sample"
mkdir "$work/elsewhere"
start_display 640x480

# Colour of the picture pixel (X, Y) as rrggbb.
colour_at() {
    import -window root -crop "1x1+$1+$2" -depth 8 rgb:- 2>/dev/null | od -An -tx1 | tr -d ' \n'
}
# The start screen's background, drawn with the screen's own colours.
start_screen_shown() {
    [ "$(colour_at 2 2)" = 181c2c ]
}
# The whole picture as bytes, and whether it is the one in file $1 (or not).
screen_bytes() {
    import -window root -depth 8 rgb:- 2>/dev/null
}
screen_is() {
    screen_bytes | cmp -s - "$1"
}
screen_is_not() {
    ! screen_is "$1"
}
# F1 shows the help page over whatever the window shows, in the page's
# colours with the page's title line; F1 or Escape ($1) gives the picture
# back byte for byte. Its screenshot goes into the build directory as $2.
help_over_the_picture() {
    screen_bytes >"$work/under-help.rgb"
    xdotool key F1
    await screen_is_not "$work/under-help.rgb" || fail "F1 changed nothing"
    frames
    await start_screen_shown || fail "the help page is not drawn: $(colour_at 2 2)"
    # The title line's first glyph, in the accent colour.
    help_title=$(import -window root -crop 6x9+16+8 -depth 8 txt:- 2>/dev/null | grep -ci fad060 || true)
    [ "$help_title" -gt 0 ] || fail "no title line on the help page"
    import -window root "$build/$2" 2>/dev/null || true
    xdotool key "$1"
    await screen_is "$work/under-help.rgb" || fail "$1 did not give the picture back"
}

start_editor "$work/elsewhere" --start
await title_is "quorvedit: start screen" || fail "no start screen title: $(whole_title)"
await start_screen_shown || fail "the start screen is not drawn: $(colour_at 2 2)"
import -window root "$build/start_window_empty.png" 2>/dev/null || true
[ ! -e "$XDG_STATE_HOME/quorvedit/recent" ] || fail "a list of folders before any was opened"
help_over_the_picture Escape start_window_help.png
title_is "quorvedit: start screen" || fail "Escape on the help left the start screen: $(whole_title)"

xdotool key s
await title_matches "quorvedit: level 0" || fail "S opened no level: $(whole_title)"
[ -f "$sample_folder/LEVELS/LEVEL000.DAT" ] || fail "no sample in $sample_folder"
grep -qx "the sample data is written in $sample_folder" "$work/editor.out" ||
    fail "no line says where the sample went"
# An edit: the first object selected and moved, then saved.
xdotool key Next
frames
xdotool key Right
await title_is "quorvedit: level 0, unsaved edits" || fail "the edit made no unsaved edits: $(title)"
xdotool key ctrl+s
await title_matches "quorvedit: level 0, saved at [0-9:]{8}" || fail "Ctrl+S did not save: $(title)"
xdotool key Escape
end_editor
grep -q "^LEVELS/LEVEL000.DAT, LEVELS/TEMP010.OBS and LEVELS/PERM020.OBS saved$" "$work/editor.out" ||
    fail "no save line"
saved=$(od -An -tx1 "$sample_folder/LEVELS/PERM020.OBS" | tr -d ' \n')

# Started again (somewhere else): the sample's folder first; Return opens it
# with the list of its levels.
start_editor "$work/elsewhere" --start
await start_screen_shown || fail "the start screen is not drawn again"
frames
import -window root "$build/start_window_listed.png" 2>/dev/null || true
# The highlight's bar lies on the first row.
[ "$(colour_at 40 102)" = 384c84 ] || fail "no highlighted first row: $(colour_at 40 102)"
head -n 1 "$XDG_STATE_HOME/quorvedit/recent" | grep -qx "0	$sample_folder" ||
    fail "the sample is not the first folder: $(cat "$XDG_STATE_HOME/quorvedit/recent")"
xdotool key Return
await title_is "quorvedit: level 0" || fail "Return opened no level: $(whole_title)"
await panel_drawn || fail "the level view is not drawn"
# The sample holds three levels, so their list comes up over level 0: the
# first Escape closes it, the second ends the editor.
frames
xdotool key Escape
frames
# Over the level view, F1 closes the help as well as Escape does.
help_over_the_picture F1 level_window_help.png
title_is "quorvedit: level 0" || fail "the help changed the title: $(whole_title)"
xdotool key Escape
end_editor
[ "$(od -An -tx1 "$sample_folder/LEVELS/PERM020.OBS" | tr -d ' \n')" = "$saved" ] ||
    fail "opening the level changed its files"
echo "the start screen lists the sample after S, an edit and a save, and Return opens it"
