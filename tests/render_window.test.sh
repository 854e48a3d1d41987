#!/bin/sh
# The screen picture of quorvedit-render against the real editor: for each
# sample level the editor's window on a virtual X display, before any input,
# must show in every pixel the colour that the render's palette gives its
# --screen 0 0 picture. Arguments: the build directory and the source directory.
set -eu
logs="editor.out editor.err render.out"
. "$(dirname "$0")/e2e/window_support.sh"
require_tools Xvfb xdotool import convert cmp
require_programs "$editor" "$sample" "$render"

# A screen larger than the window. The pointer waits in the far corner,
# outside wherever the window opens (the classic library at the screen's
# top-left corner, the one on SDL2 in its middle).
start_display 1280x1024
xdotool mousemove 1279 1023 || fail "the pointer cannot be moved"

"$sample" "$work/data" >"$work/sample.out" || fail "the sample generator failed: $(cat "$work/sample.out")"

# X11 keeps a few allocations until the process ends; only that library
# is exempt from the leak check, never the project's code.
LSAN_OPTIONS="suppressions=$source/tests/e2e/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS

for level in 0 1 2; do
    start_editor "$work/data" "$level"
    window=$(xdotool search --onlyvisible --class quorvedit | head -n 1)
    # The render draws the pointer at the window's (0, 0), where the editor
    # starts it. The library on SDL2 reports the pointer at the window's
    # centre when the window opens, so the pointer is put on that corner; the
    # view is at the level's origin and cannot scroll further up or left.
    xdotool mousemove --window "$window" 0 0 || fail "level $level: the pointer cannot be moved"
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
