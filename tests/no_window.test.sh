#!/bin/sh
# Start-up without a window: with no X display (then no driver is started and
# the reason says DISPLAY is not set), or with a video driver that refuses,
# the editor prints its banner, the line of the failed window and the
# display library's reason, and ends with status 1 within two seconds, never
# drawing into the terminal instead. And the lines of a running editor
# reach a file as they are printed. Arguments: the build directory and the
# source directory.
set -eu
logs="editor.out editor.err"
. "$(dirname "$0")/e2e/window_support.sh"
require_tools Xvfb xdotool
require_programs "$editor"

LSAN_OPTIONS="suppressions=$source/tests/e2e/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
version=$("$editor" --version | head -n 1)
mkdir "$work/empty"

# What a terminal shows of the output: the control sequences that a text-mode
# driver sends while it starts and stops are taken out.
esc=$(printf '\033')
bel=$(printf '\007')
shown() {
    sed -e "s/$esc][^$bel]*$bel//g" -e "s/$esc\[[0-9;?]*[A-Za-z]//g" -e "s/$esc[()][A-Za-z0-9]//g" \
        -e "s/$esc[=>]//g" "$1" | tr -d '\r'
}

# Runs the editor with the given environment changes (env arguments) and
# checks that it ends within two seconds, with status 1 and the three lines.
expect_refusal() {
    what=$1
    shift
    (cd "$work/empty" && exec env "$@" "$editor") </dev/null >"$work/editor.out" 2>"$work/editor.err" &
    editor_pid=$!
    tries=0
    while kill -0 "$editor_pid" 2>/dev/null && [ "$(ps -o stat= -p "$editor_pid" | cut -c1)" != Z ]; do
        tries=$((tries + 1))
        [ "$tries" -le 20 ] || fail "$what: the editor still runs after two seconds"
        sleep 0.1
    done
    if wait "$editor_pid"; then status=0; else status=$?; fi
    editor_pid=""
    [ "$status" -eq 1 ] || fail "$what: the editor ended with status $status, not 1"
    shown "$work/editor.out" >"$work/shown.out"
    [ "$(wc -l <"$work/shown.out")" -eq 3 ] || fail "$what: not three lines: $(cat "$work/shown.out")"
    [ "$(sed -n 1p "$work/shown.out")" = "$version, level editor" ] || fail "$what: no banner first"
    sed -n 2p "$work/shown.out" | grep -Eqx 'src/quorvedit\.cpp:[0-9]+' ||
        fail "$what: the second line is not the window's line"
    reason=$(sed -n 3p "$work/shown.out")
    [ -n "$reason" ] || fail "$what: no reason given"
    case $reason in src/*) fail "$what: the third line is no reason: $reason" ;; esac
    echo "$what: status 1, reason: $reason"
}

expect_refusal "no X display" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
# Without a display no driver is started at all: nothing but the editor's own
# lines reaches the terminal, not one control sequence.
[ "$reason" = "no display: DISPLAY is not set" ] || fail "no display: the reason is: $reason"
if od -An -c "$work/editor.out" "$work/editor.err" | grep -q '033'; then
    fail "no display: escape bytes reached the terminal: $(od -c "$work/editor.out" | head -n 5)"
fi
[ ! -s "$work/editor.err" ] || fail "no display: standard error holds: $(cat "$work/editor.err")"
expect_refusal "no X display, empty variables" DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=
[ "$reason" = "no display: DISPLAY is not set" ] || fail "empty variables: the reason is: $reason"
expect_refusal "a driver that does not exist" -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=no-such-driver
start_display 640x480
expect_refusal "a driver that does not exist, with a display" SDL_VIDEODRIVER=no-such-driver

# A running editor over a directory without game files: its banner and the
# loaders' four lines are in the file while it runs, before it is stopped.
unset SDL_VIDEODRIVER
start_editor "$work/empty"
# Each loader's line may be followed by its reason: wait for the four.
lines_written() {
    [ "$(grep -c '	[A-Z]*/[A-Z0-9]*\.[A-Z]*$' "$work/editor.out")" -ge 4 ]
}
await lines_written || fail "the running editor's lines did not reach its file"
kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended early"
[ "$(head -n 1 "$work/editor.out")" = "$version, level editor" ] || fail "no banner first"
[ "$(grep -c '	[A-Z]*/[A-Z0-9]*\.[A-Z]*$' "$work/editor.out")" -eq 4 ] || fail "not the loaders' four lines"
echo "a running editor's five lines reached its file at once"
