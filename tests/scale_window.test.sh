#!/bin/sh
# The editor in a scaled window on a virtual X display, over a freshly
# generated sample. At scales 2 and 3: the window shows every pixel of the
# 1x picture of quorvedit-render as an N x N square; the map opens and
# closes; a click at scaled coordinates selects the object that a click at
# 1x selects, a drag moves it on the same grid, and the window test's edits
# save the same files and show the same screen. Full screen shows the
# picture as large as whole pixels allow, centred on a dark margin. The
# scale comes from --scale before or after the level, auto, or
# QUORVEDIT_SCALE. Arguments: the build directory and the source directory.
set -eu
logs="editor.out editor.err render.out"
. "$(dirname "$0")/e2e/window_support.sh"
check="$build/tests/editor_window_check"
require_tools Xvfb xdotool import convert cmp
require_programs "$editor" "$sample" "$render" "$check"

# Pointer positions are the window's own: a window manager, or the display
# library, may place the window anywhere on the screen.

# A screen larger than a window of scale 3. Without -noreset the server
# resets when its last client leaves, and the pointer goes back to the middle
# of the screen, inside the window the next editor opens.
screen_w=2048
screen_h=1536
start_display "${screen_w}x${screen_h}" -noreset
park_pointer() {
    xdotool mousemove $((screen_w - 1)) $((screen_h - 1)) || fail "the pointer cannot be moved"
}
park_pointer

make_sample_and_plan
(cd "$work/data" && "$render" 0 "$work/render.png" --screen 0 0) >"$work/render.out" ||
    fail "quorvedit-render failed"
use_window_test_plan
use_leak_suppressions

# The window's size as WIDTHxHEIGHT.
window_size() {
    xdotool getwindowgeometry "$(window_id)" | sed -n 's/^ *Geometry: *//p'
}

# Takes screenshots of the window into $2 until it is the same as the file $1
# (for about five seconds; a loaded machine may draw a frame late).
shot_until_same() {
    tries=0
    while :; do
        import -window "$(window_id)" -depth 8 "rgb:$2" || fail "no screenshot"
        if cmp -s "$2" "$1" || [ "$tries" -ge 20 ]; then
            break
        fi
        tries=$((tries + 1))
        sleep 0.25
    done
}

# Names the first pixel at which two raw RGB pictures of width $3 differ.
first_difference() {
    if difference=$(cmp "$1" "$2" 2>&1); then
        return 0
    fi
    byte=$(echo "$difference" | sed -n 's/.*byte \([0-9]*\).*/\1/p')
    if [ -n "$byte" ]; then
        pixel=$(((byte - 1) / 3))
        echo "they differ first at pixel $((pixel % $3)),$((pixel / $3))"
    else
        echo "$difference"
    fi
    return 1
}

# Ends the editor with Escape and wants status 0. Keys go to the window
# under the pointer.
quit_editor() {
    xdotool mousemove --window "$(window_id)" 10 10
    frames
    xdotool key Escape
    end_editor
}

for scale in 2 3; do
    rm -rf "$work/edited"
    cp -R "$work/data" "$work/edited"
    park_pointer
    if [ "$scale" -eq 2 ]; then
        start_editor "$work/edited" --scale 2 0
    else
        start_editor "$work/edited" 0 --scale 3
    fi
    size=$(window_size)
    [ "$size" = "$((640 * scale))x$((480 * scale))" ] || fail "scale $scale: a window of $size"
    await title_is "quorvedit: level 0, scale $scale" || fail "scale $scale: the title is $(title)"

    # Every window pixel is the 1x pixel it enlarges: the screenshot reduced
    # by N is the 1x picture, and every N x N square is of one colour.
    convert "$work/render.png" -sample "$((scale * 100))%" -depth 8 "rgb:$work/expected.rgb" ||
        fail "cannot enlarge the render"
    shot_until_same "$work/expected.rgb" "$work/shot.rgb"
    bytes=$(wc -c <"$work/shot.rgb")
    [ "$bytes" -eq $((640 * scale * 480 * scale * 3)) ] || fail "scale $scale: a screenshot of $bytes bytes"
    where=$(first_difference "$work/shot.rgb" "$work/expected.rgb" $((640 * scale))) ||
        fail "scale $scale: the window and the enlarged render differ: $where"
    echo "scale $scale: the window is the 1x picture enlarged, pixel for pixel"

    window_scale=$scale
    point_at "$click_x" "$click_y"
    frames
    import -window "$(window_id)" -depth 8 "rgb:$work/before_map.rgb" || fail "no screenshot"
    xdotool key m
    frames
    import -window "$(window_id)" -depth 8 "rgb:$work/map.rgb" || fail "no screenshot"
    import -window "$(window_id)" "$build/scale_window_map_$scale.png" 2>/dev/null || true
    ! cmp -s "$work/map.rgb" "$work/before_map.rgb" || fail "scale $scale: M showed no map"
    xdotool key m
    shot_until_same "$work/before_map.rgb" "$work/after_map.rgb"
    where=$(first_difference "$work/after_map.rgb" "$work/before_map.rgb" $((640 * scale))) ||
        fail "scale $scale: M did not close the map as it was: $where"
    xdotool key m
    frames
    xdotool key Escape
    shot_until_same "$work/before_map.rgb" "$work/after_map.rgb"
    editor_running || fail "scale $scale: Escape on the map ended the editor"
    where=$(first_difference "$work/after_map.rgb" "$work/before_map.rgb" $((640 * scale))) ||
        fail "scale $scale: Escape did not close the map as it was: $where"

    # The window test's edits, in window pixels: click, drag by (21, 7)
    # picture pixels, Right, Shift+Up, Insert, End, Delete, Page Down, save.
    # The drag goes in two steps, each a frame that draws and sends only what
    # it changed, enlarged: before any key the window must show the dragged
    # level.
    window_test_drag $((click_x + 10)) $((click_y + 3))
    import -window "$(window_id)" -depth 8 "rgb:$work/dragged.rgb" || fail "no screenshot"
    convert -size "$((640 * scale))x$((480 * scale))" -depth 8 "rgb:$work/dragged.rgb" \
        -sample "640x480!" -depth 8 "rgb:$work/dragged1.rgb" || fail "cannot reduce the screenshot"
    "$check" dragged "$work/data" "$work/dragged1.rgb" "$type" "$index" "$drag_x" "$drag_y" \
        "$release_x" "$release_y" || fail "scale $scale: the screen after the drag differs"
    window_test_keys
    frames
    import -window "$(window_id)" -depth 8 "rgb:$work/edited.rgb" || fail "no screenshot"
    convert -size "$((640 * scale))x$((480 * scale))" -depth 8 "rgb:$work/edited.rgb" \
        -sample "640x480!" -depth 8 "rgb:$work/edited1.rgb" || fail "cannot reduce the screenshot"
    "$check" screen "$work/data" "$work/edited1.rgb" "$type" "$index" "$drag_x" "$drag_y" \
        "$release_x" "$release_y" || fail "scale $scale: the screen differs from the edited level"

    if [ "$scale" -eq 2 ]; then
        # Full screen: 2048 x 1536 holds the picture three times enlarged, at (64, 48).
        factor=3
        left=$(((screen_w - 640 * factor) / 2))
        top=$(((screen_h - 480 * factor) / 2))
        xdotool key alt+Return
        frames
        # Without a window manager nobody moves a full-screen window to the
        # screen's corner (the display library on SDL2 leaves it where the
        # window was): that is done here.
        xdotool windowmove "$(window_id)" 0 0
        frames
        # The pointer on the same picture pixel as before, so the level panel reads the same.
        xdotool mousemove $((left + factor * release_x + 1)) $((top + factor * release_y + 1))
        frames
        frames
        import -window root -depth 8 "rgb:$work/full.rgb" || fail "no screenshot of the full screen"
        import -window root "$build/scale_window_full_screen.png" 2>/dev/null || true
        convert -size "${screen_w}x${screen_h}" -depth 8 "rgb:$work/full.rgb" \
            -crop "$((640 * factor))x$((480 * factor))+$left+$top" +repage \
            -sample "640x480!" -depth 8 "rgb:$work/full1.rgb" || fail "cannot cut the full screen"
        "$check" screen "$work/data" "$work/full1.rgb" "$type" "$index" "$drag_x" "$drag_y" \
            "$release_x" "$release_y" || fail "full screen: the picture differs from the edited level"
        # The margin around it: one dark colour.
        margin=$(convert -size "${screen_w}x${screen_h}" -depth 8 "rgb:$work/full.rgb" \
            -fill "#123456" -draw "rectangle $left,$top $((left + 640 * factor - 1)),$((top + 480 * factor - 1))" \
            -unique-colors -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | grep -iv '^123456$') ||
            fail "full screen: the margin shows no colour"
        [ "$(echo "$margin" | wc -l)" -eq 1 ] || fail "full screen: the margin has several colours: $margin"
        red=$(printf '%d' "0x$(echo "$margin" | cut -c1-2)")
        green=$(printf '%d' "0x$(echo "$margin" | cut -c3-4)")
        blue=$(printf '%d' "0x$(echo "$margin" | cut -c5-6)")
        [ $((red + green + blue)) -le 48 ] || fail "full screen: the margin is #$margin, not dark"
        echo "full screen: the picture three times enlarged at $left,$top on #$margin"
        xdotool key alt+Return
        frames
        size=$(window_size)
        [ "$size" = "1280x960" ] || fail "back from full screen: a window of $size"
    fi
    quit_editor
    [ "$(sed -n 2p "$work/editor.out")" = "LEVELS/LEVEL000.DAT, LEVELS/TEMP010.OBS and LEVELS/PERM020.OBS saved" ] ||
        fail "scale $scale: the save reported: $(sed -n 2p "$work/editor.out")"
    "$check" files "$work/data" "$work/edited" "$type" "$index" "$drag_x" "$drag_y" ||
        fail "scale $scale: the saved files differ from the edits"
    echo "scale $scale: clicked and dragged at scaled coordinates; files and screen as at 1x"
done

# Where the scale comes from: auto fits 3 x 640 + 32 and 3 x 480 + 96 into
# 2048 x 1536; QUORVEDIT_SCALE gives the default, which --scale overrides.
for setting in "auto:--scale auto:1920x1440:3" "env2::1280x960:2" "env2:--scale 1:640x480:1" \
    "envauto::1920x1440:3" "env9::640x480:1"; do
    environment=${setting%%:*}
    rest=${setting#*:}
    options=${rest%%:*}
    rest=${rest#*:}
    expected=${rest%%:*}
    expected_scale=${rest#*:}
    case $environment in
    env2) QUORVEDIT_SCALE=2 ;;
    envauto) QUORVEDIT_SCALE=auto ;;
    env9) QUORVEDIT_SCALE=9 ;;
    *) QUORVEDIT_SCALE= ;;
    esac
    export QUORVEDIT_SCALE
    park_pointer
    # shellcheck disable=SC2086
    start_editor "$work/data" $options
    size=$(window_size)
    [ "$size" = "$expected" ] || fail "QUORVEDIT_SCALE=$QUORVEDIT_SCALE $options: a window of $size, not $expected"
    expected_title="quorvedit: level 0"
    if [ "$expected_scale" -ne 1 ]; then
        expected_title="$expected_title, scale $expected_scale"
    fi
    await title_is "$expected_title" ||
        fail "QUORVEDIT_SCALE=$QUORVEDIT_SCALE $options: the title is $(title)"
    quit_editor
    if [ "$environment" = env9 ]; then
        grep -qx 'quorvedit: QUORVEDIT_SCALE=9 is not a scale (1 to 8, or auto); the scale is 1' "$work/editor.out" ||
            fail "QUORVEDIT_SCALE=9 was not reported: $(cat "$work/editor.out")"
    fi
    echo "QUORVEDIT_SCALE=$QUORVEDIT_SCALE $options: a window of $size"
done
unset QUORVEDIT_SCALE
