#!/bin/sh
# The installation into a staging root (DESTDIR): every program with its
# manual page, the license, a desktop entry and AppStream metadata that the
# standard validators accept, and the icons in both sizes. Arguments: the
# build directory and the source directory.
set -eu
logs="install.out validate.out"
. "$(dirname "$0")/e2e/window_support.sh"
require_tools desktop-file-validate appstreamcli groff identify convert cmp

root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.out" 2>&1 ||
    fail "cmake --install failed"
# Nothing lands outside the prefix.
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "installed outside /usr: $outside"
usr="$root/usr"
version=$("$build/quorvedit" --version | head -n 1 | sed 's/^quorvedit //')

# Every installed program runs and has its manual page, which carries the
# version and formats without a warning.
programs=$(ls "$usr/bin")
for program in quorvedit quorvedit-render quorvedit-sample quorvedit-level quorvedit-style; do
    [ -x "$usr/bin/$program" ] || fail "$program is not installed"
done
for program in $programs; do
    "$usr/bin/$program" --version >"$work/version.out" || fail "$program --version failed"
    [ "$(head -n 1 "$work/version.out")" = "$program $version" ] || fail "$program --version: $(head -n 1 "$work/version.out")"
    grep -q '^MIT License' "$work/version.out" || fail "$program --version states no license"
    page="$usr/share/man/man6/$program.6"
    [ -f "$page" ] || fail "$program has no manual page"
    head -n 1 "$page" | grep -q "\"quorvedit $version\"" || fail "$page does not carry version $version"
    warnings=$(groff -t -man -ww -z "$page" 2>&1) || fail "$page does not format"
    [ -z "$warnings" ] || fail "$page: $warnings"
    # A terminal of 80 columns: man sets a line of 78, and no table may be wider.
    warnings=$(groff -t -man -ww -Tutf8 -rLL=78n -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "$page at 80 columns: $warnings"
    width=$(groff -t -man -Tutf8 -P-cbou -rLL=78n "$page" 2>&1 | LC_ALL=C.UTF-8 wc -L)
    [ "$width" -le 80 ] || fail "$page is $width columns wide on a terminal of 80"
done
cmp -s "$usr/share/doc/quorvedit/LICENSE" "$source/LICENSE" || fail "the license is not installed"

# The desktop entry and the metadata, under the same id.
desktop=$(ls "$usr"/share/applications/*.desktop)
metainfo=$(ls "$usr"/share/metainfo/*.metainfo.xml)
[ "$(basename "$desktop" .desktop)" = "$(basename "$metainfo" .metainfo.xml)" ] ||
    fail "the desktop entry and the metadata have different ids"
desktop-file-validate "$desktop" >"$work/validate.out" 2>&1 || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" >"$work/validate.out" 2>&1 || fail "appstreamcli rejects $metainfo"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata does not release $version"
# The metadata names exactly the installed programs.
provided=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo" | sort | tr '\n' ' ')
[ "$provided" = "$(echo "$programs" | sort | tr '\n' ' ')" ] || fail "the metadata provides $provided"
icon=$(sed -n 's/^Icon=//p' "$desktop")

# The icon in both sizes; the larger one is the smaller one pixel for pixel.
for size in 64 128; do
    png="$usr/share/icons/hicolor/${size}x$size/apps/$icon.png"
    [ -f "$png" ] || fail "no $size x $size icon $icon.png"
    [ "$(identify -format '%m %w %h' "$png")" = "PNG $size $size" ] || fail "$png is not a $size x $size PNG"
done
convert "$usr/share/icons/hicolor/64x64/apps/$icon.png" -scale 200% -depth 8 "rgb:$work/doubled.rgb"
convert "$usr/share/icons/hicolor/128x128/apps/$icon.png" -depth 8 "rgb:$work/large.rgb"
cmp -s "$work/doubled.rgb" "$work/large.rgb" || fail "the 128 x 128 icon is not the 64 x 64 one doubled"
colours=$(identify -format '%k' "$usr/share/icons/hicolor/64x64/apps/$icon.png")
[ "$colours" -ge 8 ] || fail "the icon has only $colours colours"
echo "installed $(echo "$programs" | wc -w) programs with their pages, $icon icons, desktop entry and metadata valid"
