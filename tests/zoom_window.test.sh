#!/bin/sh
# The zoomed view in a real window: on the sample's level 0 the editor zooms
# out to 1/2, 1/4 and 1/8 and back to 1 by its keys; each time the window
# must show in every pixel what quorvedit-render --screen 0 0 --zoom K draws.
# Then at 1/2 the window test's object is dragged (every pointer pixel two
# level pixels) and the window test's keys edit and save: the files must be
# those edits with the drag's level travel. Arguments: the build directory
# and the source directory.
set -eu
logs="editor.out editor.err render.out"
. "$(dirname "$0")/e2e/window_support.sh"
check="$build/tests/editor_window_check"
require_tools Xvfb xdotool import convert cmp
require_programs "$editor" "$sample" "$render" "$check"

start_display 640x480
make_sample_and_plan
# shellcheck disable=SC2086
set -- $plan
type=$1
index=$2
click_x=$3
click_y=$4
use_private_home
use_leak_suppressions
start_editor "$work/data"
await panel_drawn || fail "the editor drew no first frame"
# The pointer on the window's (0, 0), as the render draws it: the view at the
# level's origin cannot scroll further up or left, and every zoom about that
# pixel keeps the origin.
point_at 0 0
frames

# Waits for the window to show the render's picture (a frame may be late on
# a loaded machine), then wants every pixel the same.
same_as_render() {
    name=$1
    shift
    (cd "$work/data" && "$render" 0 "$work/render.png" --screen 0 0 "$@") >"$work/render.out" ||
        fail "$name: quorvedit-render failed"
    convert "$work/render.png" -depth 8 "rgb:$work/render.rgb" || fail "$name: cannot convert the render"
    import -window root "$build/zoom_window_$name.png" 2>/dev/null || true
    tries=0
    while :; do
        import -window "$(window_id)" -depth 8 "rgb:$work/shot.rgb" || fail "$name: no screenshot"
        if cmp -s "$work/shot.rgb" "$work/render.rgb" || [ "$tries" -ge 15 ]; then
            break
        fi
        tries=$((tries + 1))
        sleep 0.3
    done
    if ! difference=$(cmp "$work/shot.rgb" "$work/render.rgb" 2>&1); then
        byte=$(echo "$difference" | sed -n 's/.*byte \([0-9]*\).*/\1/p')
        if [ -n "$byte" ]; then
            pixel=$(((byte - 1) / 3))
            fail "$name: the window and the render differ first at pixel $((pixel % 640)),$((pixel / 640))"
        fi
        fail "$name: $difference"
    fi
    echo "$name: the window and the render agree in every pixel"
}

for k in 2 4 8; do
    key ctrl+minus
    await title_is "quorvedit: level 0, zoom 1/$k" || fail "title at zoom 1/$k: $(title)"
    same_as_render "zoom_$k" --zoom "$k"
done
key ctrl+0
await title_is "quorvedit: level 0" || fail "title back at zoom 1: $(title)"
same_as_render zoom_1

# At 1/2 the level point (click_x, click_y) lies under the view's pixel half
# as far; a pointer travel of (11, 4) is a level travel of (22, 8).
key ctrl+minus
await title_is "quorvedit: level 0, zoom 1/2" || fail "title at zoom 1/2: $(title)"
point_at $((click_x / 2)) $((click_y / 2))
frames
release_x=$((click_x / 2 + 11))
release_y=$((click_y / 2 + 4))
window_test_drag $((click_x / 2 + 5)) $((click_y / 2 + 2))
window_test_keys
await title_matches "quorvedit: level 0, saved at [0-9]{2}:[0-9]{2}:[0-9]{2}, zoom 1/2" ||
    fail "title after saving: $(title)"
"$check" files "$work/original" "$work/data" "$type" "$index" 22 8 ||
    fail "the edits at zoom 1/2 did not save as their level travel gives"
key Escape
end_editor
echo "the edits at zoom 1/2 saved as their level travel gives"
