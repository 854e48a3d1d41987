#!/bin/sh
# Waiting for the lock on LEVELS/ while a child holds it (as an editor stopped
# in the middle of a save would): every reader and writer of a level says
# once that it waits, SIGTERM (and for the editor SIGINT and SIGHUP too) ends
# it at once with nothing written, and once the lock is free the wait ends
# and the command does its work. Arguments: the build directory and the
# source directory.
set -eu
logs="out"
. "$(dirname "$0")/e2e/window_support.sh"
level_tool="$build/tools/quorvedit-level"
require_programs "$editor" "$sample" "$render" "$level_tool"
require_tools flock
use_leak_suppressions

use_private_home
SDL_VIDEODRIVER=dummy
export SDL_VIDEODRIVER

"$sample" "$work/pack" >/dev/null || fail "the sample generator failed"
(cd "$work/pack" && "$level_tool" export 1 -o "$work/level001.json") >/dev/null ||
    fail "the sample's level 1 does not export"
# The document with another time, so that an import changes level 1.
sed -e 's/"time": [0-9]*/"time": 1234/' "$work/level001.json" >"$work/moved.json"
cmp -s "$work/level001.json" "$work/moved.json" && fail "the document did not change"

snapshot() {
    (cd "$1" && find . -printf '%p %y %m %s\n' | sort && find . -type f -exec cksum {} + | sort)
}

holder_pid=""
release_lock() {
    if [ -n "$holder_pid" ]; then
        kill "$holder_pid" 2>/dev/null || true
        wait "$holder_pid" 2>/dev/null || true
    fi
    holder_pid=""
}
# One process holds the lock, so that ending it lets go of it.
hold_lock() {
    rm -f "$work/locked"
    sh -c 'exec 9<"$1" && flock 9 && : >"$2" && exec sleep 60' sh "$work/pack/LEVELS" \
        "$work/locked" &
    holder_pid=$!
    await test -e "$work/locked" || fail "the child did not take the lock"
}
trap 'release_lock; cleanup' EXIT

waiting="waiting for another save in LEVELS"

# waits_then_stops WHAT SIGNAL STATUS COMMAND...: COMMAND started while the
# child holds the lock prints the waiting line once, still waits a moment
# later, and SIGNAL ends it with STATUS; nothing in the pack or the state
# folder changed.
waits_then_stops() {
    what=$1
    signal=$2
    expected=$3
    shift 3
    pack=$(snapshot "$work/pack")
    hold_lock
    # Emptied here: the background start may empty it only after the wait
    # below has read the last command's lines.
    : >"$work/out"
    (cd "$work/pack" && exec "$@") </dev/null >>"$work/out" 2>&1 &
    waiter_pid=$!
    await grep -qxF "$waiting" "$work/out" || fail "$what: no line: $waiting"
    sleep 0.5
    kill -0 "$waiter_pid" 2>/dev/null || fail "$what: ended while the lock was held"
    kill "-$signal" "$waiter_pid"
    status=0
    wait "$waiter_pid" 2>/dev/null || status=$?
    [ "$status" -eq "$expected" ] || fail "$what: exit status $status after SIG$signal"
    [ "$(grep -cxF "$waiting" "$work/out")" -eq 1 ] || fail "$what: the line is not there once"
    release_lock
    [ "$(snapshot "$work/pack")" = "$pack" ] || fail "$what: the pack changed"
    [ ! -e "$XDG_STATE_HOME/quorvedit/recovery" ] || fail "$what: a recovery copy was written"
}

# A signal that ends a program by default gives 128 + its number.
waits_then_stops "check" TERM 143 "$level_tool" check 1
waits_then_stops "export" TERM 143 "$level_tool" export 1
waits_then_stops "show" TERM 143 "$level_tool" show 1
waits_then_stops "import" TERM 143 "$level_tool" import "$work/moved.json" 1
waits_then_stops "render" TERM 143 "$render" 1 "$work/out.png"
# The editor catches them and ends its run in order.
for signal in TERM INT HUP; do
    waits_then_stops "editor, SIG$signal" "$signal" 0 "$editor" 1
    grep -qF "a signal ended the wait for another save; nothing was read or written" "$work/out" ||
        fail "editor, SIG$signal: no line saying that the wait ended"
done

# When the holder lets go, the waiting command goes on and does its work.
hold_lock
: >"$work/out"
(cd "$work/pack" && exec "$level_tool" import "$work/moved.json" 1) </dev/null >>"$work/out" 2>&1 &
waiter_pid=$!
await grep -qxF "$waiting" "$work/out" || fail "import: no line: $waiting"
release_lock
status=0
wait "$waiter_pid" || status=$?
[ "$status" -eq 0 ] || fail "import after the lock was let go: exit status $status"
[ "$(cat "$work/out")" = "$waiting
LEVELS/LEVEL001.DAT, LEVELS/TEMP011.OBS and LEVELS/PERM021.OBS written from $work/moved.json" ] ||
    fail "import after the lock was let go: other lines"
(cd "$work/pack" && "$level_tool" export 1 -o "$work/now.json") >/dev/null
cmp -s "$work/now.json" "$work/moved.json" || fail "the import did not write the new time"
echo "every wait was told once, ended by its signal, and went on once the lock was free"
