# Shared by the real-window tests (sourced, not run): the tools they need, a
# scratch directory, a virtual X display, and stopping only the processes
# that the test started. Before sourcing, set logs to the names of the log
# files in $work that a failure prints.

# Fails unless every named command is installed.
require_tools() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$tool is missing; scripts/setup installs it"
            exit 1
        fi
    done
}

# Fails unless every named program has been built.
require_programs() {
    for program in "$@"; do
        if [ ! -x "$program" ]; then
            echo "$program has not been built"
            exit 1
        fi
    done
}

work=$(mktemp -d /tmp/quorvedit-window-XXXXXX)
xvfb_pid=""
editor_pid=""
# Only the processes this test started are stopped, by their ids.
stop_editor() {
    if [ -n "$editor_pid" ] && kill -0 "$editor_pid" 2>/dev/null; then
        kill "$editor_pid" 2>/dev/null || true
        wait "$editor_pid" 2>/dev/null || true
    fi
    editor_pid=""
}
cleanup() {
    stop_editor
    if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

fail() {
    echo "FAIL: $*"
    for log in $logs xvfb.log; do
        if [ -s "$work/$log" ]; then
            echo "--- $log"
            cat "$work/$log"
        fi
    done
    exit 1
}

# Waits up to five seconds for a command to succeed.
await() {
    tries=0
    until "$@" >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [ "$tries" -ge 50 ]; then
            return 1
        fi
        sleep 0.1
    done
}

# Starts a virtual X server with a screen of the given size (WIDTHxHEIGHT)
# on a free display and points DISPLAY at it.
start_display() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    await test -s "$work/display" || fail "Xvfb did not start"
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
}
