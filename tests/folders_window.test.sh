#!/bin/sh
# A new user's way in, in a real window: quorvedit --start with an empty
# state folder; O opens the folder browser, which reaches a game folder of
# our own by keys (Backspace up, Down, Return) and says what a folder
# without game data lacks; an edit; Escape asks before quitting and K keeps
# the edits as the recovery copy, whose line gives a command that opens it
# from anywhere; started again, R on the start screen recovers them and the
# question's S saves them; a typed path with Tab opens the folder too. Then
# a user who cannot write the folder saves, the title points to the messages
# page (Ctrl+M), and the page shows the reason. Screenshots of each new page
# go into the build directory. Arguments: the build directory and the source
# directory.
set -eu
logs="editor.out editor.err"
. "$(dirname "$0")/e2e/window_support.sh"
require_tools Xvfb xdotool import
require_programs "$editor" "$sample"
use_leak_suppressions
use_private_home
start_display 640x480

# Colour of the picture pixel (X, Y) as rrggbb.
colour_at() {
    import -window root -crop "1x1+$1+$2" -depth 8 rgb:- 2>/dev/null | od -An -tx1 | tr -d ' \n'
}
# The pages drawn with the program's own font share their background.
page_shown() {
    [ "$(colour_at 2 2)" = 181c2c ]
}
# The folder browser's highlight bar on row $1 (the folder shown is row 0).
row_highlighted() {
    [ "$(colour_at 30 $((64 + 14 * $1 + 1)))" = 384c84 ]
}
out_has() {
    grep -Fqx "$1" "$work/editor.out"
}
# Presses key $1, $2 times.
press_times() {
    count=$2
    while [ "$count" -gt 0 ]; do
        key "$1"
        count=$((count - 1))
    done
}
# The row of folder $2 among the subfolders of $1 as the browser lists them
# (by byte order, hidden ones after the others; row 0 is $1 itself).
row_of() {
    (cd "$1" && for entry in * .[!.]*; do [ -d "$entry" ] && echo "$entry"; done) |
        LC_ALL=C awk -v want="$2" '{ if ($0 == want) { print NR; exit } }'
}

# A folder of game data of our own, and one beside it that has none.
games="$work/games"
mkdir -p "$games/empty"
"$sample" "$games/mine" >"$work/sample.out" || fail "the sample generator failed: $(cat "$work/sample.out")"
cp -R "$games/mine" "$work/original"

start_editor "$HOME" --start
await title_is "quorvedit: start screen" || fail "no start screen: $(whole_title)"
await page_shown || fail "the start screen is not drawn"
[ ! -e "$XDG_STATE_HOME/quorvedit/recent" ] || fail "a list of folders before any was opened"
import -window root "$build/folders_window_start.png" 2>/dev/null || true

# O: the browser in the working directory ($HOME); Backspace goes up, the
# home's row highlighted.
key o
await row_highlighted 0 || fail "the browser shows no highlight on its first row"
key BackSpace
await row_highlighted "$(row_of "$work" home)" || fail "Backspace did not go up to $work"
# Up to row 0, then down to games/, which has no game data: Return goes in.
press_times Up 20
press_times Down "$(row_of "$work" games)"
key Return
await row_highlighted 0 || fail "Return did not go into games/"
frames
import -window root "$build/folders_window_browser_games.png" 2>/dev/null || true
# Into empty/, whose first row says what it lacks.
press_times Down "$(row_of "$games" empty)"
key Return
key Return
await out_has "$games/empty holds no game data: no LEVELS/ folder" ||
    fail "the folder without game data did not say what it lacks"
import -window root "$build/folders_window_browser.png" 2>/dev/null || true
key BackSpace
press_times Up 20
press_times Down "$(row_of "$games" mine)"
key Return
await title_is "quorvedit: level 0" || fail "Return on mine/ opened no level: $(whole_title)"
await panel_drawn || fail "the level view is not drawn"
[ "$(readlink -f /proc/"$editor_pid"/cwd)" = "$games/mine" ] || fail "the data folder is not the working directory"
# Its three levels come up in their list first.
frames
key Escape

# An edit, then Escape: the question, not the end.
key Next
key Right
await title_is "quorvedit: level 0, unsaved edits" || fail "no unsaved edit: $(whole_title)"
key Escape
await page_shown || fail "Escape with unsaved edits showed no question"
editor_running || fail "Escape with unsaved edits quit without asking"
import -window root "$build/folders_window_quit_question.png" 2>/dev/null || true
# Escape stays; Escape again asks again; K keeps the edits and quits.
key Escape
await panel_drawn || fail "Escape on the question did not go back to the level"
editor_running || fail "Escape on the question quit"
key Escape
await page_shown || fail "the second Escape asked nothing"
key k
end_editor
cmp -s "$work/original/LEVELS/LEVEL000.DAT" "$games/mine/LEVELS/LEVEL000.DAT" || fail "K changed the level's files"
kept=$(grep '^unsaved edits of level 0 kept in ' "$work/editor.out") || fail "no line names the recovery copy"
command=${kept##*(}
command=${command% opens them)}
[ "$command" = "quorvedit --data $games/mine 0 --recover" ] || fail "the hint is not a command that works anywhere: $kept"

# The command as the line gives it, run from /, opens the copy.
(cd / && exec "$editor" --data "$games/mine" 0 --recover) >"$work/editor.out" 2>"$work/editor.err" &
editor_pid=$!
await window_or_end || true
await title_is "quorvedit: level 0, opened from its recovery copy, unsaved edits" ||
    fail "the hint's command did not open the copy: $(whole_title 2>/dev/null || true)"
# A session of quorvedit N quits at once, keeping the copy again.
key Escape
end_editor

# Started again: the folder is listed first, marked; R recovers the edits;
# the question's S saves them.
start_editor "$HOME" --start
await page_shown || fail "the start screen is not drawn again"
frames
import -window root "$build/folders_window_start_listed.png" 2>/dev/null || true
head -n 1 "$XDG_STATE_HOME/quorvedit/recent" | grep -qx "0	$games/mine" ||
    fail "the folder opened is not listed first: $(cat "$XDG_STATE_HOME/quorvedit/recent")"
key r
await title_is "quorvedit: level 0, opened from its recovery copy, unsaved edits" ||
    fail "R did not recover the edits: $(whole_title)"
key Escape
await page_shown || fail "no question before quitting the recovered edits"
key s
end_editor
out_has "LEVELS/LEVEL000.DAT, LEVELS/TEMP010.OBS and LEVELS/PERM020.OBS saved" || fail "S did not save"
cmp -s "$work/original/LEVELS/PERM020.OBS" "$games/mine/LEVELS/PERM020.OBS" &&
    fail "the saved level does not hold the edit"

# A typed path, completed by Tab, opens the folder as well.
start_editor "$HOME" --start
await page_shown || fail "the start screen is not drawn a third time"
key o
xdotool type --delay 60 "$games/mi"
frames
key Tab
frames
import -window root "$build/folders_window_browser_typed.png" 2>/dev/null || true
key Return
await title_is "quorvedit: level 0" || fail "the typed path opened no level: $(whole_title)"
frames
key Escape
key Escape
end_editor

# A folder its user cannot write: the save fails, the title points to the
# messages page, and the page shows why.
cp -R "$work/original" "$work/readonly"
runner=""
if [ "$(id -u)" -eq 0 ]; then
    # Root writes anywhere: the editor runs as a user who is not root.
    chmod 755 "$work"
    mkdir "$work/nobody"
    chown nobody "$work/nobody"
    runner="setpriv --reuid=nobody --regid=nogroup --clear-groups"
else
    chmod -R a-w "$work/readonly"
fi
(
    cd "$work/readonly"
    HOME="$work/nobody" XDG_STATE_HOME="$work/nobody/state" XDG_CONFIG_HOME="$work/nobody/config" \
        XDG_DATA_HOME="$work/nobody/data" exec $runner "$editor" 0
) >"$work/editor.out" 2>"$work/editor.err" &
editor_pid=$!
await window_or_end || true
await panel_drawn || fail "the editor as a user who cannot write drew nothing: $(cat "$work/editor.out")"
key Next
key Right
key ctrl+s
await title_is "quorvedit: level 0, unsaved edits, save failed: see the messages, Ctrl+M" ||
    fail "the failed save does not point to the messages: $(whole_title)"
grep -q "Permission denied" "$work/editor.out" || fail "no reason for the failed save"
out_has "level 0 was not saved (its edits stay unsaved)" || fail "no line says the level was not saved"
key ctrl+m
await page_shown || fail "Ctrl+M showed no messages page"
import -window root "$build/folders_window_messages.png" 2>/dev/null || true
key Escape
await panel_drawn || fail "Escape did not close the messages page"
key Escape
end_editor
if [ -z "$runner" ]; then chmod -R u+w "$work/readonly"; fi
cmp -s "$work/original/LEVELS/PERM020.OBS" "$work/readonly/LEVELS/PERM020.OBS" ||
    fail "the failed save changed the folder"
echo "the browser opens a game folder by keys and by a typed path, Escape asks, K keeps, R recovers, a failed save's reason is on the messages page"
