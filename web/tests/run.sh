#!/bin/sh
# Runs the browser tests (web/tests/*.test.js under node's test runner)
# against build-web/ and the desktop programs of a build directory.
# Arguments: the build directory, the source directory, and whether the
# browser build was asked for (ON/OFF). Without it the tests are skipped
# (status 77); asked for, a missing build-web/ or browser fails them.
set -eu
build=$1
source=$2
wanted=$3
if [ "$wanted" != ON ]; then
    echo "the browser tests are not built (scripts/web, then -DQUORVEDIT_BROWSER_TESTS=ON)"
    exit 77
fi
for need in "$source/build-web/quorvedit.wasm" "$source/web/node_modules/puppeteer-core" \
    /usr/bin/chromium; do
    if [ ! -e "$need" ]; then
        echo "missing $need: run scripts/web and scripts/setup test"
        exit 1
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"
export QUORVEDIT_BUILD="$build" QUORVEDIT_WEB="$source/build-web"
cd "$source/web"
exec node --test tests/
