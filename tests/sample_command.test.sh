#!/bin/sh
# The command line of quorvedit-sample: --help and --version, and a directory
# that already holds files left alone unless --force is given, so that levels
# saved into an earlier sample survive. Arguments: the build directory and
# the source directory.
set -eu
logs="sample.out"
. "$(dirname "$0")/e2e/window_support.sh"
require_tools cmp diff
require_programs "$sample"

# Runs the generator; expects the status given first.
expect_status() {
    expected=$1
    shift
    if "$sample" "$@" >"$work/sample.out" 2>&1; then status=0; else status=$?; fi
    [ "$status" -eq "$expected" ] || fail "quorvedit-sample $*: status $status, not $expected"
}

expect_status 0 --help
head -n 1 "$work/sample.out" | grep -q '^usage: quorvedit-sample \[--force\] \[-C DIR\] \[DIR\]$' || fail "--help gives no usage line"
grep -q -- '--force' "$work/sample.out" || fail "--help does not explain --force"
expect_status 0 --version
version=$("$build/quorvedit" --version | head -n 1 | sed 's/^quorvedit //')
[ "$(head -n 1 "$work/sample.out")" = "quorvedit-sample $version" ] || fail "--version: $(head -n 1 "$work/sample.out")"
grep -q '^MIT License' "$work/sample.out" || fail "--version states no license"

for arguments in "" "a b" "--frobnicate a" "--force" "--force a b" "-C" "--data" "a -C"; do
    # shellcheck disable=SC2086
    expect_status 2 $arguments
    tail -n 1 "$work/sample.out" | grep -qx 'usage: quorvedit-sample \[--force\] \[-C DIR\] \[DIR\]' ||
        fail "'$arguments' gives: $(cat "$work/sample.out")"
done
[ ! -e a ] && [ ! -e b ] || fail "wrong arguments wrote something"

# A directory that does not exist yet, and an empty one, are written.
expect_status 0 "$work/fresh"
[ "$(cat "$work/sample.out")" = "the sample data written into $work/fresh: LEVELS/, STYLES/ and GRAPHICS/ (quorvedit --data $work/fresh 0 opens its level 0)" ] ||
    fail "a fresh sample does not say where it went: $(cat "$work/sample.out")"
mkdir "$work/empty"
expect_status 0 "$work/empty"
diff -r "$work/fresh" "$work/empty" >/dev/null || fail "two samples differ"

# A level saved into the sample stays, whatever else the directory holds.
level="$work/fresh/LEVELS/LEVEL000.DAT"
cp "$level" "$work/original.dat"
printf 'edited' >"$level"
cp -R "$work/fresh" "$work/before"
expect_status 1 "$work/fresh"
[ "$(wc -l <"$work/sample.out")" -eq 1 ] || fail "the refusal is not one line: $(cat "$work/sample.out")"
grep -q -- "$work/fresh" "$work/sample.out" || fail "the refusal does not name the directory"
diff -r "$work/before" "$work/fresh" >/dev/null || fail "the refused directory changed"
mkdir "$work/other"
printf 'notes' >"$work/other/notes.txt"
expect_status 1 "$work/other"
[ "$(ls "$work/other")" = notes.txt ] || fail "the generator wrote beside another file"

# --force (before or after DIR) writes the sample's files over the edit and
# keeps the rest.
printf 'notes' >"$work/fresh/notes.txt"
expect_status 0 "$work/fresh" --force
cmp -s "$level" "$work/original.dat" || fail "--force did not write the level again"
[ "$(cat "$work/fresh/notes.txt")" = notes ] || fail "--force removed another file"
expect_status 0 --force "$work/other"
[ -f "$work/other/LEVELS/LEVEL000.DAT" ] || fail "--force before DIR wrote nothing"
# -C DIR and --data DIR name the folder as git -C does: the sample goes
# there, or into DIR beneath it; a folder that is not there is refused.
mkdir "$work/by-c" "$work/by-data"
expect_status 0 -C "$work/by-c"
diff -r "$work/empty" "$work/by-c" >/dev/null || fail "-C DIR wrote another sample"
grep -q "written into $work/by-c:" "$work/sample.out" || fail "-C DIR: $(cat "$work/sample.out")"
expect_status 0 --data "$work/by-data" inner
diff -r "$work/empty" "$work/by-data/inner" >/dev/null || fail "--data DIR inner wrote no sample there"
grep -q "written into $work/by-data/inner:" "$work/sample.out" || fail "--data DIR inner: $(cat "$work/sample.out")"
expect_status 1 "$work/fresh" -C "$work/by-c"
expect_status 1 -C "$work/nowhere"
grep -q "^quorvedit-sample: -C $work/nowhere: " "$work/sample.out" || fail "-C nowhere: $(cat "$work/sample.out")"
[ ! -e "$work/nowhere" ] || fail "-C nowhere made the folder"
echo "help, version, wrong arguments, refusal and --force as expected"
