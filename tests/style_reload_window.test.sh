#!/bin/sh
# R in a real window: the editor shows sample level 0; quorvedit-style
# exports its style, the palette's first 80 colours are changed in
# style.json and the style imported while the editor runs. The window keeps
# its picture until R, and then shows in every pixel what quorvedit-render
# draws from the new files. Arguments: the build directory and the source
# directory.
set -eu
logs="editor.out editor.err render.out style.out"
. "$(dirname "$0")/e2e/window_support.sh"
style="$build/tools/quorvedit-style"
require_tools Xvfb xdotool import convert cmp awk
require_programs "$editor" "$sample" "$render" "$style"

start_display 1280x1024
xdotool mousemove 1279 1023 || fail "the pointer cannot be moved"
use_private_home
use_leak_suppressions
"$sample" "$work/pack" >"$work/sample.out" || fail "the sample generator failed: $(cat "$work/sample.out")"

# The window's picture, and the render's screen of level 0 in its colours.
shoot() {
    import -window "$window" -depth 8 "rgb:$work/shot.rgb"
}
render_screen() {
    (cd "$work/pack" && "$render" 0 "$work/render.png" --screen 0 0) >"$work/render.out" ||
        fail "quorvedit-render failed"
    convert "$work/render.png" -depth 8 "rgb:$1" || fail "cannot convert the render"
}
shows() {
    shoot && cmp -s "$work/shot.rgb" "$1"
}

start_editor "$work/pack" 0
window=$(xdotool search --onlyvisible --class quorvedit | head -n 1)
# The render draws the pointer at the window's (0, 0).
xdotool mousemove --window "$window" 0 0 || fail "the pointer cannot be moved"
render_screen "$work/old.rgb"
await shows "$work/old.rgb" || fail "the window does not show level 0 as the render draws it"

(cd "$work/pack" && "$style" export 0 "$work/out") >"$work/style.out" || fail "export failed"
awk 'BEGIN { n = 0 }
     /^    \[[0-9]+, [0-9]+, [0-9]+\],?$/ && n < 80 { sub(/\[[0-9]+, [0-9]+, [0-9]+\]/, "[63, 0, 63]"); n++ }
     { print }' "$work/out/style.json" >"$work/edited.json"
mv "$work/edited.json" "$work/out/style.json"
(cd "$work/pack" && "$style" import "$work/out" 0) >"$work/style.out" || fail "import failed"
render_screen "$work/new.rgb"
cmp -s "$work/old.rgb" "$work/new.rgb" && fail "the palette edit changed nothing the render draws"
frames
shows "$work/old.rgb" || fail "the window changed before R"

key r
await shows "$work/new.rgb" || fail "after R the window does not show the new style as the render draws it"
grep -q "^style 0 and tribe 0 read again$" "$work/editor.out" || fail "no line says the style was read again"
stop_editor
echo "R: the window shows the imported style in every pixel"
