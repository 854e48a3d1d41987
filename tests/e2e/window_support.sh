# Shared by the script tests (sourced, not run), the real-window tests among
# them: the build's programs, the tools they need, a scratch directory, a
# virtual X display, and stopping only the processes that the test started.
# Every script test is run with the build directory and the source directory
# as its arguments. Before sourcing, set logs to the names of the log files in
# $work that a failure prints.

build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
editor="$build/quorvedit"
sample="$build/tools/quorvedit-sample"
render="$build/tools/quorvedit-render"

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
# What the editor keeps of its state (recovery copies) stays in the test.
XDG_STATE_HOME="$work/state"
export XDG_STATE_HOME
# The window's scale is the one each test asks for, not one from the environment.
unset QUORVEDIT_SCALE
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

# Succeeds when the command fails.
fails() {
    ! "$@"
}

# Waits up to five seconds for a command to fail.
await_not() {
    await fails "$@"
}

# Starts a virtual X server with a screen of the given size (WIDTHxHEIGHT)
# on a free display and points DISPLAY at it; further arguments go to Xvfb.
start_display() {
    size=$1
    shift
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    await test -s "$work/display" || fail "Xvfb did not start"
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
}

# Whether the editor started last is still running (a zombie has ended).
editor_running() {
    state=$(ps -o stat= -p "$editor_pid" 2>/dev/null || true)
    [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}

window_or_end() {
    xdotool search --onlyvisible --class quorvedit || ! editor_running
}

# Starts $editor in directory $1 with the further arguments, its output in
# editor.out and editor.err, and waits for its window. The virtual X server
# now and then refuses a connection made right after another one closed, as
# the display library's start-up makes them; an editor that ended because it
# could open no window is started again, a few times.
start_editor() {
    directory=$1
    shift
    attempt=0
    while :; do
        (cd "$directory" && exec "$editor" "$@") >"$work/editor.out" 2>"$work/editor.err" &
        editor_pid=$!
        await window_or_end || true
        if xdotool search --onlyvisible --class quorvedit >/dev/null 2>&1; then
            return 0
        fi
        if editor_running; then
            fail "no editor window appeared"
        fi
        wait "$editor_pid" 2>/dev/null || true
        editor_pid=""
        attempt=$((attempt + 1))
        [ "$attempt" -lt 4 ] || fail "no editor window appeared in $attempt starts"
        echo "the editor could open no window (start $attempt): $(tail -n 1 "$work/editor.out")"
    done
}

# The editor reads its input once per 40 ms frame: leave it a few frames.
frames() {
    sleep 0.25
}

# Presses one key and leaves the editor the frames to take it.
key() {
    xdotool key "$1"
    frames
}

# Whether the editor has drawn a frame: the level panel's white at (5, 475).
panel_drawn() {
    [ "$(import -window root -crop 1x1+5+475 -depth 8 rgb:- 2>/dev/null | od -An -tx1 | tr -d ' \n')" = ffffff ]
}

# Writes the sample data into $work/data and a copy into $work/original,
# and sets plan to what "$check plan" says of the copy.
make_sample_and_plan() {
    "$sample" "$work/data" >"$work/sample.out" || fail "the sample generator failed: $(cat "$work/sample.out")"
    cp -R "$work/data" "$work/original"
    plan=$("$check" plan "$work/original") || fail "$plan"
}

# Whether every level file of the original sample ($work/original) is the
# same in $work/data.
same_as_original() {
    for file in "$work/original/LEVELS/"*; do
        cmp -s "$file" "$work/data/LEVELS/$(basename "$file")" || return 1
    done
}

# X11 keeps a few allocations until the process ends; the leak checker of a
# sanitized build is told to leave those alone.
# HOME and the other XDG folders in the test too, each made empty, so that
# nothing of the user's own settings or data takes part or is written.
use_private_home() {
    HOME="$work/home"
    XDG_CONFIG_HOME="$work/config"
    XDG_DATA_HOME="$work/xdg-data"
    XDG_CACHE_HOME="$work/cache"
    export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
    mkdir "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
}

use_leak_suppressions() {
    LSAN_OPTIONS="suppressions=$source/tests/e2e/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    export LSAN_OPTIONS
}

# The editor's window, and its title: the level's state, then for five
# seconds after each line the editor prints, " - " and that line.
window_id() {
    xdotool search --onlyvisible --class quorvedit | head -n 1
}
whole_title() {
    xdotool getwindowname "$(window_id)"
}
title() {
    whole=$(whole_title) || return 1
    echo "${whole%% - *}"
}
title_message() {
    whole=$(whole_title) || return 1
    case $whole in *" - "*) echo "${whole#* - }" ;; esac
}
# The first frame sets the title, which may come after the window shows.
title_is() {
    [ "$(title)" = "$1" ]
}
title_matches() {
    title | grep -Eqx "$1"
}
title_message_is() {
    [ "$(title_message)" = "$1" ]
}

# Waits for the editor started last to end, and wants status 0.
end_editor() {
    await_not editor_running || fail "the editor did not end"
    if wait "$editor_pid"; then status=0; else status=$?; fi
    editor_pid=""
    [ "$status" -eq 0 ] || fail "the editor ended with status $status"
}

# From the plan of editor_window_check: the object to click (list type,
# index, at click_x, click_y), the drag (drag_x, drag_y) the window test
# makes and the point release_x, release_y where it lets go.
use_window_test_plan() {
    # shellcheck disable=SC2086
    set -- $plan
    type=$1
    index=$2
    click_x=$3
    click_y=$4
    drag_x=21
    drag_y=7
    release_x=$((click_x + drag_x))
    release_y=$((click_y + drag_y))
}

# The window shows the picture window_scale times enlarged; point_at X Y
# moves the pointer onto the picture pixel (X, Y): onto the last window pixel
# of it, since the editor divides window positions rounding down.
window_scale=1
point_at() {
    xdotool mousemove --window "$(window_id)" $((window_scale * $1 + window_scale - 1)) \
        $((window_scale * $2 + window_scale - 1))
}

# The window test's drag, from the pointer on the object: the left button
# held while the pointer moves to the release point, through the picture
# points given (X Y ...) first, each step a frame of its own.
window_test_drag() {
    xdotool mousedown 1
    frames
    while [ $# -ge 2 ]; do
        point_at "$1" "$2"
        frames
        shift 2
    done
    point_at "$release_x" "$release_y"
    frames
    xdotool mouseup 1
    frames
}

# The window test's keys after the drag: Right, Shift+Up, Insert, End,
# Delete, Page Down, and the save.
window_test_keys() {
    xdotool key Right
    frames
    # The Shift multiplier is sampled at the start of a frame: hold Shift first.
    xdotool keydown shift
    frames
    xdotool key Up
    frames
    xdotool keyup shift
    frames
    for key in Insert End Delete Next grave; do
        xdotool key "$key"
        frames
    done
}
