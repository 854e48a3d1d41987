#!/bin/sh
# Packs with files that are no regular files: a FIFO as the journal, as a
# level file, as an object file or as another level's file, a device and a
# directory as a level file, and a recovery copy holding a FIFO, a link or a
# FIFO journal. Each goes through the editor's load (dummy driver), check,
# export, show of the level and of the file, import and render: each ends in
# seconds with its line, a refused command changes nothing in the pack, and a
# victim tree outside the pack keeps every name, mode and byte.
# Arguments: the build directory and the source directory.
set -eu
logs="out"
. "$(dirname "$0")/e2e/window_support.sh"
level_tool="$build/tools/quorvedit-level"
require_programs "$editor" "$sample" "$render" "$level_tool"
use_leak_suppressions

use_private_home
SDL_VIDEODRIVER=dummy
export SDL_VIDEODRIVER

"$sample" "$work/original" >/dev/null || fail "the sample generator failed"
(cd "$work/original" && "$level_tool" export 1 -o "$work/level001.json") >/dev/null ||
    fail "the sample's level 1 does not export"

mkdir -p "$work/victim/deep"
printf 'secret\n' >"$work/victim/secret.txt"
printf 'more\n' >"$work/victim/deep/notes"
chmod 600 "$work/victim/deep/notes"
# Every name, mode, size and byte of a tree.
snapshot() {
    (cd "$1" && find . -printf '%p %y %m %s %l\n' | sort && find . -type f -exec cksum {} + | sort)
}
victim=$(snapshot "$work/victim")

# A fresh copy of the sample as the pack, and no state from an earlier case.
fresh_pack() {
    rm -rf "$work/pack" "$XDG_STATE_HOME"
    cp -a "$work/original" "$work/pack"
}

# run_tool WHAT STATUS PATTERN COMMAND...: runs COMMAND in the pack; it must
# end within ten seconds with STATUS and print a line holding PATTERN (none
# when empty). A refused command (STATUS not 0) must leave the pack as it was.
run_tool() {
    what=$1
    expected=$2
    pattern=$3
    shift 3
    pack=$(snapshot "$work/pack")
    rm -f "$work/out.png"
    status=0
    (cd "$work/pack" && exec timeout -s KILL 10 "$@") </dev/null >"$work/out" 2>&1 || status=$?
    [ "$status" -ne 137 ] || fail "$what: still running after ten seconds"
    [ "$status" -eq "$expected" ] || fail "$what: exit status $status, not $expected"
    if [ -n "$pattern" ]; then
        grep -qF -- "$pattern" "$work/out" || fail "$what: no line with: $pattern"
    fi
    if [ "$expected" -ne 0 ]; then
        [ "$(snapshot "$work/pack")" = "$pack" ] || fail "$what: the pack changed"
    fi
    [ "$(snapshot "$work/victim")" = "$victim" ] || fail "$what: the victim tree changed"
}

# run_editor WHAT PATTERN ARGUMENTS...: the editor must print a line holding
# PATTERN (its banner when empty) within five seconds, then end on SIGTERM
# with status 0, the pack as it was.
run_editor() {
    what=$1
    pattern=${2:-level editor}
    shift 2
    pack=$(snapshot "$work/pack")
    # Emptied before the editor starts, so that the wait below cannot find
    # the line in what an earlier run printed and stop the editor too early.
    : >"$work/out"
    (cd "$work/pack" && exec "$editor" "$@") </dev/null >>"$work/out" 2>&1 &
    editor_pid=$!
    await grep -qF -- "$pattern" "$work/out" || fail "$what: no line with: $pattern"
    kill -TERM "$editor_pid"
    status=0
    wait "$editor_pid" || status=$?
    editor_pid=""
    [ "$status" -eq 0 ] || fail "$what: exit status $status after SIGTERM"
    [ "$(snapshot "$work/pack")" = "$pack" ] || fail "$what: the pack changed"
    [ "$(snapshot "$work/victim")" = "$victim" ] || fail "$what: the victim tree changed"
}

fifo="a FIFO, not a regular file; it is not read"
device="a device, not a regular file; it is not read"

# every_reader CASE FILE LOADER_LINE IMPORT_LINE: FILE of the pack, where the
# case put its hostile file, refuses level 1 in every reader.
every_reader() {
    case_name=$1
    file=$2
    line=$3
    import_line=$4
    run_editor "$case_name: editor" "$line" 1
    run_tool "$case_name: check" 2 "$line" "$level_tool" check 1
    run_tool "$case_name: export" 1 "$line" "$level_tool" export 1
    run_tool "$case_name: show 1" 1 "$line" "$level_tool" show 1
    run_tool "$case_name: show $file" 1 "$line" "$level_tool" show "$file"
    run_tool "$case_name: import" 1 "$import_line" "$level_tool" import "$work/level001.json" 1
    run_tool "$case_name: render" 1 "$line" "$render" 1 "$work/out.png"
}

fresh_pack
mkfifo "$work/pack/LEVELS/.quorvedit-journal"
every_reader "journal FIFO" LEVELS/.quorvedit-journal "$fifo" "$fifo"

fresh_pack
rm "$work/pack/LEVELS/LEVEL001.DAT"
mkfifo "$work/pack/LEVELS/LEVEL001.DAT"
every_reader "level file FIFO" LEVELS/LEVEL001.DAT "$fifo" "is not a plain file"

# Level 1 names TEMP011.OBS and PERM021.OBS.
fresh_pack
rm "$work/pack/LEVELS/TEMP011.OBS"
mkfifo "$work/pack/LEVELS/TEMP011.OBS"
every_reader "object file FIFO" LEVELS/TEMP011.OBS "$fifo" "is not a plain file"

fresh_pack
rm "$work/pack/LEVELS/LEVEL001.DAT"
mkdir "$work/pack/LEVELS/LEVEL001.DAT"
every_reader "level file directory" LEVELS/LEVEL001.DAT "Is a directory" "Is a directory"

# A device node needs root; a link to one stands in otherwise.
fresh_pack
rm "$work/pack/LEVELS/PERM021.OBS"
if ! mknod "$work/pack/LEVELS/PERM021.OBS" c 1 3 2>/dev/null; then
    ln -s /dev/null "$work/pack/LEVELS/PERM021.OBS"
fi
every_reader "object file device" LEVELS/PERM021.OBS "$device" "is not a plain file"

# Another level's file is read only by check, which says so and goes on.
fresh_pack
rm "$work/pack/LEVELS/LEVEL002.DAT"
mkfifo "$work/pack/LEVELS/LEVEL002.DAT"
run_editor "other level FIFO: editor" "" 1
run_tool "other level FIFO: check" 0 "LEVELS/LEVEL002.DAT: not read: $fifo" "$level_tool" check 1
run_tool "other level FIFO: export" 0 "" "$level_tool" export 1
run_tool "other level FIFO: show 1" 0 "" "$level_tool" show 1
run_tool "other level FIFO: show the file" 1 "$fifo" "$level_tool" show LEVELS/LEVEL002.DAT
run_tool "other level FIFO: render" 0 "" "$render" 1 "$work/out.png"
run_tool "other level FIFO: import" 0 "" "$level_tool" import "$work/level001.json" 1
run_editor "other level FIFO: editor on it" "$fifo" 2

# The recovery copy of level 1 lives in the state folder, under the pack's
# path with '%' and '/' escaped; it is this program's own, so no link in it
# is followed either.
recovery_copy() {
    fresh_pack
    escaped=$(cd "$work/pack" && pwd -P | sed -e 's/%/%25/g' -e 's|/|%2F|g')
    copy="$XDG_STATE_HOME/quorvedit/recovery/$escaped/level001"
    mkdir -p "$copy/LEVELS"
    cp "$work/pack/LEVELS/LEVEL001.DAT" "$work/pack/LEVELS/TEMP011.OBS" \
        "$work/pack/LEVELS/PERM021.OBS" "$copy/LEVELS/"
    # Newer than the level's own files, so that --recover opens it.
    touch -d '+1 hour' "$copy/LEVELS/LEVEL001.DAT"
}
recovery_copy
rm "$copy/LEVELS/TEMP011.OBS"
mkfifo "$copy/LEVELS/TEMP011.OBS"
run_editor "recovery copy FIFO" "$fifo" 1 --recover
recovery_copy
rm "$copy/LEVELS/PERM021.OBS"
ln -s "$work/victim/secret.txt" "$copy/LEVELS/PERM021.OBS"
run_editor "recovery copy link" "a symbolic link, which is not followed here" 1 --recover
recovery_copy
mkfifo "$copy/LEVELS/.quorvedit-journal"
run_editor "recovery journal FIFO" "$fifo" 1 --recover
echo "every hostile file was refused in seconds, with its line"
