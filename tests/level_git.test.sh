#!/bin/sh
# Levels in a real git repository: a sample level is committed, one object is
# moved and the time changed by export, an edit of the JSON and import, and
# git diff and git log -p, set up as the README says, show both as text lines.
# Arguments: the build directory and the source directory.
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
tool="$build/tools/quorvedit-level"
sample="$build/tools/quorvedit-sample"

fail() {
    echo "FAIL: $*"
    exit 1
}
command -v git >/dev/null || fail "git is not installed"
[ -x "$tool" ] && [ -x "$sample" ] || fail "build quorvedit-level and quorvedit-sample first"

work=$(mktemp -d /tmp/quorvedit-git-XXXXXX)
trap 'rm -rf "$work"' EXIT
# Nothing of the user's git settings takes part, and the documented command
# is found by its name.
HOME="$work/home"
GIT_CONFIG_NOSYSTEM=1
GIT_PAGER=cat
PATH="$build/tools:$PATH"
export HOME GIT_CONFIG_NOSYSTEM GIT_PAGER PATH
mkdir "$HOME"

attributes_line_dat='LEVELS/*.DAT diff=quorvedit'
attributes_line_obs='LEVELS/*.OBS diff=quorvedit'
config_line='git config diff.quorvedit.textconv "quorvedit-level show"'
for line in "$attributes_line_dat" "$attributes_line_obs" "$config_line"; do
    grep -qxF "$line" "$source/README.md" || fail "README does not show the line: $line"
done

"$sample" "$work/data" >"$work/sample.out" || fail "the sample generator failed"
cd "$work/data"
git init -q . || fail "git init failed"
git config user.name "Level Test"
git config user.email "level-test@example.invalid"
printf '%s\n%s\n' "$attributes_line_dat" "$attributes_line_obs" >.gitattributes
eval "$config_line"
git add .gitattributes LEVELS
git commit -q -m "The sample levels" || fail "the first commit failed"

quorvedit-level export 1 -o level1.json || fail "export failed"
# The first permanent object, one line after "perm_objects", moves 8 pixels right.
first=$(awk '/"perm_objects"/ { getline; print; exit }' level1.json)
id=$(echo "$first" | sed 's/.*"id":\(-*[0-9]*\).*/\1/')
x=$(echo "$first" | sed 's/.*"x":\(-*[0-9]*\).*/\1/')
y=$(echo "$first" | sed 's/.*"y":\(-*[0-9]*\).*/\1/')
[ -n "$id" ] && [ -n "$x" ] && [ -n "$y" ] || fail "no first perm object in the export"
moved=$((x + 8))
time=$(sed -n 's/^ *"time": \([0-9]*\),$/\1/p' level1.json)
awk -v moved="$moved" '
    done_move == 0 && seen == 1 { sub(/"x":-?[0-9]+/, "\"x\":" moved); done_move = 1 }
    /"perm_objects"/ { seen = 1 }
    /^ *"time": / { sub(/[0-9]+/, "250") }
    { print }' level1.json >edited.json
quorvedit-level import edited.json 1 >import.out || fail "import failed: $(cat import.out)"

perm=$(quorvedit-level export 1 | sed -n 's/^ *"perm": \([0-9]*\),$/\1/p')
perm_file=$(printf 'LEVELS/PERM%03d.OBS' "$perm")
git diff >diff.out || fail "git diff failed"
grep -q '^Binary files' diff.out && fail "git diff shows binary files: $(cat diff.out)"
for expected in "-id $id x $x y $y" "+id $id x $moved y $y" "-time $time" "+time 250"; do
    grep -qxF -- "$expected" diff.out || fail "git diff lacks the line '$expected': $(cat diff.out)"
done
# Nothing else changed: one object line and one header line each way.
[ "$(grep -c '^[-+][a-z]' diff.out)" -eq 4 ] || fail "git diff shows more changes: $(cat diff.out)"
grep -qF "diff --git a/$perm_file b/$perm_file" diff.out || fail "git diff does not name $perm_file"

git commit -q -a -m "Move an object, change the time" || fail "the second commit failed"
git log -p -1 >log.out || fail "git log failed"
for expected in "-id $id x $x y $y" "+id $id x $moved y $y" "-time $time" "+time 250"; do
    grep -qxF -- "$expected" log.out || fail "git log -p lacks the line '$expected'"
done
# Without the text conversion the same change is binary, so the settings matter.
git diff --no-textconv HEAD~1 HEAD >binary.out
grep -q '^Binary files' binary.out || fail "without textconv the change is not binary"
echo "PASS"
