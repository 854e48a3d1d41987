#!/bin/sh
# scripts/test ends with a summary of every stage (the tests passed and
# failed per build, the fuzz targets, the package's path), runs the other
# stages after one fails, and exits 0 exactly when every stage passed. Run
# on a copy of the script whose programs (cmake, ctest, cpack, the fuzzing,
# the set-up) are stand-ins that pass or fail as each case says.
set -eu
logs="out"
. "$(dirname "$0")/e2e/window_support.sh"

repo=$work/repo
mkdir -p "$repo/scripts" "$work/bin"
cp "$source/scripts/test" "$repo/scripts/test"
printf '#!/bin/sh\nexit 0\n' >"$repo/scripts/setup"
printf '#!/bin/sh\nexit 0\n' >"$repo/scripts/web"
cat >"$repo/scripts/fuzz" <<'EOF'
#!/bin/sh
for target in level style; do
    echo "fuzzing $target for $1 s"
    if [ "$target" = "${FAIL_FUZZ:-}" ]; then
        echo "fuzz target $target found a fault; see fuzz-out/$target/log"
        exit 1
    fi
done
EOF
cat >"$repo/scripts/sdl12-compat" <<'EOF'
#!/bin/sh
mkdir -p "$1" && echo "$1/lib" >"$1/libdir"
EOF
# cmake configures and builds; a build directory named by FAIL_BUILD fails.
cat >"$work/bin/cmake" <<'EOF'
#!/bin/sh
dir=""
while [ $# -gt 0 ]; do
    case $1 in -B|--build) dir=$2; shift ;; esac
    shift
done
echo "cmake for $dir"
mkdir -p "$dir"
[ "$dir" != "${FAIL_BUILD:-}" ]
EOF
# ctest of the directory FAIL_TESTS names fails two of five tests.
cat >"$work/bin/ctest" <<'EOF'
#!/bin/sh
dir=$2
if [ "$dir" = "${FAIL_TESTS:-}" ]; then
    printf '60%% tests passed, 2 tests failed out of 5\n\nThe following tests FAILED:\n'
    printf '\t  3 - level_test.one (Failed)\n\t  4 - style_test.two (Failed)\n'
    echo "Errors while running CTest"
    exit 8
fi
echo "100% tests passed, 0 tests failed out of 5"
EOF
cat >"$work/bin/cpack" <<'EOF'
#!/bin/sh
[ -z "${FAIL_CPACK:-}" ] || exit 1
printf 'deb' >quorvedit_9.9_amd64.deb
EOF
printf '#!/bin/sh\necho "libsdl1.2debian (>= 1.2.15)"\n' >"$work/bin/dpkg-deb"
chmod +x "$repo/scripts/"* "$work/bin/"*

# Runs the copy with the stand-ins; expects the exit status given first.
run_script() {
    expected=$1
    shift
    if env PATH="$work/bin:$PATH" "$@" "$repo/scripts/test" >"$work/out" 2>&1; then
        code=0
    else
        code=$?
    fi
    [ "$code" -eq "$expected" ] || fail "$*: exit status $code, not $expected"
}

# Fails unless the summary (the lines after "summary:") holds the line.
expect_summary() {
    sed -n '/^summary:$/,$p' "$work/out" | grep -qxF -- "$1" ||
        fail "the summary lacks '$1'"
}

run_script 0
expect_summary "  plain build (build/): passed, 5 tests passed, 0 failed of 5"
expect_summary "  fuzzing: passed, 2 targets without a finding"
expect_summary "  sanitizer build (build-sanitize/): passed, 5 tests passed, 0 failed of 5"
expect_summary "  sdl12-compat build (build-compat/): passed, 5 tests passed, 0 failed of 5"
expect_summary "  package: $repo/build-package/quorvedit_9.9_amd64.deb, 3 bytes; Depends: libsdl1.2debian (>= 1.2.15)"
expect_summary "every stage passed"
grep -qxF "tests: 15 passed, 0 failed" "$work/out" || fail "no closing line of every build's tests"
[ -s "$repo/build-logs/plain.log" ] || fail "the plain build's log is empty"
[ "$(wc -l <"$work/out")" -lt 20 ] || fail "a passing run printed $(wc -l <"$work/out") lines"

# A failing build's tests are named; the stages after it run all the same.
run_script 1 FAIL_TESTS=build-sanitize
expect_summary "  sanitizer build (build-sanitize/): FAILED, 3 tests passed, 2 failed of 5"
expect_summary "      3 - level_test.one (Failed)"
expect_summary "      4 - style_test.two (Failed)"
expect_summary "  sdl12-compat build (build-compat/): passed, 5 tests passed, 0 failed of 5"
expect_summary "  package: $repo/build-package/quorvedit_9.9_amd64.deb, 3 bytes; Depends: libsdl1.2debian (>= 1.2.15)"
expect_summary "some stage FAILED; its log is in $repo/build-logs/"
grep -qxF "tests: 13 passed, 2 failed" "$work/out" || fail "no closing line of every build's tests"

run_script 1 FAIL_BUILD=build
expect_summary "  plain build (build/): FAILED, no test ran (see $repo/build-logs/plain.log)"

run_script 1 FAIL_FUZZ=style
expect_summary "  fuzzing: FAILED, 2 targets run; findings in: style "

# A package that is not made leaves no .deb of an earlier run to be named.
run_script 1 FAIL_CPACK=1
expect_summary "  package: FAILED, no .deb (see $repo/build-logs/package.log)"
echo "the summary names every stage, and the exit status is 0 only when all passed"
