#!/bin/sh
# A style in a real git repository: the sample's style 0 is committed, its
# unchanged export imports to no change, then the palette's first colour is
# edited in style.json and imported, and git diff, set up as the README
# says, shows that colour as one line out and one line in.
# Arguments: the build directory and the source directory.
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
tool="$build/tools/quorvedit-style"
sample="$build/tools/quorvedit-sample"

fail() {
    echo "FAIL: $*"
    exit 1
}
command -v git >/dev/null || fail "git is not installed"
[ -x "$tool" ] && [ -x "$sample" ] || fail "build quorvedit-style and quorvedit-sample first"

work=$(mktemp -d /tmp/quorvedit-style-git-XXXXXX)
trap 'rm -rf "$work"' EXIT
HOME="$work/home"
XDG_CONFIG_HOME="$work/home/.config"
GIT_CONFIG_NOSYSTEM=1
GIT_PAGER=cat
PATH="$build/tools:$PATH"
export HOME XDG_CONFIG_HOME GIT_CONFIG_NOSYSTEM GIT_PAGER PATH
mkdir "$HOME"

config_line='git config diff.quorvedit-style.textconv "quorvedit-style show"'
for line in 'STYLES/*.PAL diff=quorvedit-style' 'STYLES/*.OBJ diff=quorvedit-style' \
    'STYLES/*.FRL diff=quorvedit-style' 'STYLES/*.BLK diff=quorvedit-style' "$config_line"; do
    grep -qxF "$line" "$source/README.md" || fail "README does not show the line: $line"
done

"$sample" "$work/data" >"$work/sample.out" || fail "the sample generator failed"
cd "$work/data"
git init -q . || fail "git init failed"
git config user.name "Style Test"
git config user.email "style-test@example.invalid"
for extension in PAL OBJ FRL BLK; do
    echo "STYLES/*.$extension diff=quorvedit-style" >>.gitattributes
done
eval "$config_line"
printf '*.bak\n' >.gitignore
git add .gitattributes .gitignore STYLES
git commit -q -m "The sample styles" || fail "the first commit failed"

quorvedit-style export 0 out >/dev/null || fail "export failed"
# An unchanged export imports to the same bytes: git sees no change.
quorvedit-style import out 0 >/dev/null || fail "the unchanged import failed"
[ -z "$(git status --porcelain STYLES)" ] || fail "an unchanged import changed: $(git status --porcelain)"

sed '0,/^    \[[0-9]*, [0-9]*, [0-9]*\]/s//    [63, 0, 0]/' out/style.json >out/edited.json
mv out/edited.json out/style.json
quorvedit-style import out 0 >/dev/null || fail "the import of the palette edit failed"
git diff STYLES >diff.txt
grep -qx -- '-colour 0 (index 32): 20 4 3' diff.txt || fail "no old colour line: $(cat diff.txt)"
grep -qx -- '+colour 0 (index 32): 63 0 0' diff.txt || fail "no new colour line: $(cat diff.txt)"
[ "$(grep -c '^[-+][^-+]' diff.txt)" -eq 2 ] || fail "more than the colour changed: $(cat diff.txt)"
echo "PASS: style diff in git"
