#!/bin/sh
# The screen picture of quorvedit-render against the real editor: for each
# sample level the editor's window on a virtual X display, before any input,
# must show in every pixel the colour that the render's palette gives its
# --screen 0 0 picture. Arguments: the build directory and the source directory.
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
editor="$build/quorvedit"
sample="$build/tools/quorvedit-sample"
render="$build/tools/quorvedit-render"

for tool in Xvfb xdotool import convert cmp; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing; scripts/setup installs it"
        exit 1
    fi
done
for program in "$editor" "$sample" "$render"; do
    if [ ! -x "$program" ]; then
        echo "$program has not been built"
        exit 1
    fi
done

work=$(mktemp -d /tmp/quorvedit-render-window-XXXXXX)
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
    for log in editor.out editor.err render.out xvfb.log; do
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

# A screen larger than the window, which opens at its top-left corner: the
# pointer waits in the far corner, outside the window, so that no motion
# event reaches the editor and no window edge scrolls the view.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
await test -s "$work/display" || fail "Xvfb did not start"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
xdotool mousemove 1279 1023 || fail "the pointer cannot be moved"

"$sample" "$work/data" >"$work/sample.out" || fail "the sample generator failed: $(cat "$work/sample.out")"

# X11 keeps a few allocations until the process ends; only that library
# is exempt from the leak check, never the project's code.
LSAN_OPTIONS="suppressions=$source/tests/e2e/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS

for level in 0 1 2; do
    (cd "$work/data" && exec "$editor" "$level") >"$work/editor.out" 2>"$work/editor.err" &
    editor_pid=$!
    await xdotool search --onlyvisible --class quorvedit || fail "level $level: no editor window appeared"
    window=$(xdotool search --onlyvisible --class quorvedit | head -n 1)
    (cd "$work/data" && "$render" "$level" "$work/render.png" --screen 0 0) >"$work/render.out" ||
        fail "level $level: quorvedit-render failed"
    convert "$work/render.png" -depth 8 "rgb:$work/render.rgb" || fail "level $level: cannot convert the render"
    # Without input every frame shows the first one's picture; on a loaded
    # machine the first frame may take a while, so look again until it is there.
    tries=0
    while :; do
        sleep 0.3
        import -window "$window" -depth 8 "rgb:$work/shot.rgb" || fail "level $level: no screenshot"
        if cmp -s "$work/shot.rgb" "$work/render.rgb" || [ "$tries" -ge 15 ]; then
            break
        fi
        tries=$((tries + 1))
    done
    stop_editor
    size=$(wc -c <"$work/shot.rgb")
    [ "$size" -eq $((640 * 480 * 3)) ] || fail "level $level: the screenshot has $size bytes, not a 640 x 480 window"
    if ! difference=$(cmp "$work/shot.rgb" "$work/render.rgb" 2>&1); then
        byte=$(echo "$difference" | sed -n 's/.*byte \([0-9]*\).*/\1/p')
        if [ -n "$byte" ]; then
            pixel=$(((byte - 1) / 3))
            fail "level $level: the window and the render differ first at pixel $((pixel % 640)),$((pixel / 640))"
        fi
        fail "level $level: $difference"
    fi
    echo "level $level: the window and the render agree in every pixel"
done
