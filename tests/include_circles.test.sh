#!/bin/sh
# The modules of src/ form layers: no module uses, through the includes of
# its header or its source, a module that uses it back. The check itself is
# shown to find a made circle (through a header and through a source) and to
# pass layered modules.
# Arguments: the build directory and the source directory.
set -eu
source=$(cd "$2" && pwd)
check="$source/scripts/include-circles"

fail() {
    echo "FAIL: $*"
    exit 1
}
command -v python3 >/dev/null || fail "python3 is not installed"

work=$(mktemp -d /tmp/quorvedit-circles-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Layered: top uses middle uses bottom, top also uses bottom.
mkdir "$work/layers"
printf '#include "middle.h"\n#include "bottom.h"\n' >"$work/layers/top.cpp"
printf '#pragma once\n' >"$work/layers/top.h"
printf '#include "bottom.h"\n' >"$work/layers/middle.h"
printf '#include <vector>\n' >"$work/layers/bottom.h"
out=$("$check" "$work/layers") || fail "layered modules reported as a circle: $out"
[ -z "$out" ] || fail "layered modules printed: $out"

# A circle of three through a source file, and one of two through headers;
# a module that merely includes itself is no circle.
mkdir "$work/circle"
printf '#include "b.h"\n' >"$work/circle/a.cpp"
printf '#pragma once\n#include "a.h"\n' >"$work/circle/a.h"
printf '#include "c.h"\n' >"$work/circle/b.h"
printf '#include "a.h"\n' >"$work/circle/c.cpp"
printf '#pragma once\n' >"$work/circle/c.h"
printf '#include "y.h"\n' >"$work/circle/x.h"
printf '#include "x.h"\n' >"$work/circle/y.h"
if out=$("$check" "$work/circle"); then
    fail "a circle passed"
fi
echo "$out" | grep -qx '3 a b c' || fail "the circle of a, b, c not named: $out"
echo "$out" | grep -qx '2 x y' || fail "the circle of x, y not named: $out"

# The project's own modules.
out=$("$check" "$source/src") || fail "modules in circles (size and members): $out"
echo "no circle among the modules of src/"
