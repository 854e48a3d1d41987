#!/bin/sh
# The preferences file in a real window: save bound to F2 alone (the
# backquote no longer saves, F2 does), and F5 bound to a small script that
# writes its arguments and copies the level's files as it finds them: after
# an edit, F5 saves the level first, then the script gets the data folder,
# the level number and its three digits, each argument whole. Arguments:
# the build directory and the source directory.
set -eu
logs="editor.out editor.err"
. "$(dirname "$0")/e2e/window_support.sh"
require_tools Xvfb xdotool import
require_programs "$editor" "$sample"

start_display 640x480
use_leak_suppressions

# The user's folders are the test's.
use_private_home
mkdir "$XDG_CONFIG_HOME/quorvedit"

"$sample" "$work/game" >"$work/sample.out" || fail "the sample generator failed: $(cat "$work/sample.out")"
cp -R "$work/game" "$work/original"

# The script: its arguments one per line, and a copy of LEVELS/ as it is
# when the script starts.
cat >"$work/write-arguments" <<'EOF'
#!/bin/sh
out=$1
shift
cp -R "$1/LEVELS" "$out.levels"
printf '%s\n' "$@" >"$out.part"
mv "$out.part" "$out"
EOF
chmod +x "$work/write-arguments"
cat >"$XDG_CONFIG_HOME/quorvedit/quorvedit.conf" <<EOF
; save on F2 alone; F5 tries the level
[keys]
save = F2
[commands]
F5 = '$work/write-arguments' '$work/arguments' {data} {level} L{level3} "a b;c" 'd "e"'
EOF

same_levels() {
    for file in "$1/"*; do
        cmp -s "$file" "$2/$(basename "$file")" || return 1
    done
}

start_editor "$work/game" 1
await panel_drawn || fail "the editor drew no first frame"
frames
title_is "quorvedit: level 1" || fail "title before any edit: $(title)"

# An edit: the first object, moved right.
xdotool key Next
frames
xdotool key Right
await title_is "quorvedit: level 1, unsaved edits" || fail "title after the edit: $(title)"

# The backquote saves no longer.
xdotool key grave
frames
frames
same_levels "$work/original/LEVELS" "$work/game/LEVELS" || fail "the backquote saved although save is F2 alone"
title_is "quorvedit: level 1, unsaved edits" || fail "title after the backquote: $(title)"

# F2 does.
xdotool key F2
await title_matches "quorvedit: level 1, saved at [0-9]{2}:[0-9]{2}:[0-9]{2}.*" ||
    fail "title after F2: $(title)"
fails same_levels "$work/original/LEVELS" "$work/game/LEVELS" || fail "F2 did not save"
cp -R "$work/game/LEVELS" "$work/saved"

# Another edit, then F5: saved first, then the script runs.
xdotool key Right
await title_matches "quorvedit: level 1, unsaved edits.*" || fail "title after the second edit: $(title)"
xdotool key F5
await test -s "$work/arguments" || fail "the script did not run"
printf '%s\n' "$work/game" 1 L001 "a b;c" 'd "e"' >"$work/expected"
cmp -s "$work/expected" "$work/arguments" ||
    fail "the script got other arguments: $(cat "$work/arguments")"
fails same_levels "$work/saved" "$work/arguments.levels" ||
    fail "the script saw the files of the first save, without the second edit"
same_levels "$work/game/LEVELS" "$work/arguments.levels" ||
    fail "the script saw files other than those of the save"
grep -Fqx "F5: level 1 has unsaved edits; saving it before $work/write-arguments starts" "$work/editor.out" ||
    fail "F5 did not say it saves first"
await grep -Fqx "F5: $work/write-arguments ended with status 0" "$work/editor.out" ||
    fail "the script's end was not told"

xdotool key Escape
end_editor
echo "F2 saves, the backquote does not, and F5 saves then runs the script with its arguments whole"
