#!/bin/sh
# The Debian package that `cpack -G DEB` makes of this build: its declared
# dependencies, versioned by dpkg-shlibdeps, its stripped programs, its
# compressed manual pages, lintian finding no error in it, and its programs
# run from a temporary root it is unpacked into, drawing the same picture as
# the build's own. Arguments: the build
# directory and the source directory.
set -eu
logs="cpack.out sample.out render.out lintian.out"
. "$(dirname "$0")/e2e/window_support.sh"
require_tools cpack dpkg-deb dpkg-shlibdeps cmp objdump file lintian

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.out" 2>&1 ||
    fail "cpack failed"
deb=$(ls "$work"/package/*.deb)
[ "$(echo "$deb" | wc -l)" -eq 1 ] || fail "not one package: $deb"
version=$("$build/quorvedit" --version | head -n 1 | sed 's/^quorvedit //')
[ "$(dpkg-deb -f "$deb" Package)" = quorvedit ] || fail "the package is not named quorvedit"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package is not version $version"
depends=$(dpkg-deb -f "$deb" Depends)
# Either SDL 1.2 serves: the classic library, or the one on top of SDL2,
# whose libsdl1.2-compat-shim provides libsdl1.2debian.
echo "$depends" | grep -q 'libsdl1.2debian (>= ' || fail "no SDL 1.2 runtime in: $depends"
# quorvedit-render writes its PNG files with zlib; libpng is needed only to build.
echo "$depends" | grep -q 'zlib1g (>= ' || fail "no zlib in: $depends"
# Each dependency names the least version its libraries need.
echo "$depends" | tr ',' '\n' | while read -r dependency; do
    case $dependency in
    *"(>= "*")") ;;
    # The sanitized build's own runtimes; no package is made of that build.
    libasan* | libubsan*) ;;
    # A library of which the programs use only symbols of its first version
    # (its symbols file says 0 for each) needs no least version: any serves.
    *)
        symbols=$(ls /var/lib/dpkg/info/"$dependency":*.symbols 2>/dev/null | head -n 1)
        [ -n "$symbols" ] || fail "an unversioned dependency: $dependency"
        for used in $(objdump -T "$build/quorvedit" | awk '$4 == "*UND*" {print $NF}'); do
            least=$(awk -v name="$used" '$1 ~ ("^" name "@") {print $2}' "$symbols")
            [ -z "$least" ] || [ "$least" = 0 ] ||
                fail "an unversioned dependency: $dependency ($used needs $least)"
        done
        ;;
    esac
done
# Every library a program of the package needs is declared.
for program in "$build/quorvedit" "$build/tools/quorvedit-render" "$build/tools/quorvedit-level" \
    "$build/tools/quorvedit-style" "$build/tools/quorvedit-sample"; do
    for library in $(objdump -p "$program" | sed -n 's/^ *NEEDED *//p'); do
        case "$library" in
        libc.so.* | libm.so.*) package=libc6 ;;
        libgcc_s.so.*) package=libgcc-s1 ;;
        libstdc++.so.*) package=libstdc++6 ;;
        libSDL-1.2.so.*) package=libsdl1.2debian ;;
        libpng16.so.*) package=libpng16-16 ;;
        libz.so.*) package=zlib1g ;;
        libinih.so.*) package=libinih1 ;;
        libnettle.so.*) package=libnettle8 ;;
        # The sanitized build's own runtimes; no package is made of that build.
        libasan.so.* | libubsan.so.*) continue ;;
        *) fail "$(basename "$program") needs $library, which no dependency names" ;;
        esac
        echo "$depends" | grep -q "$package" || fail "$(basename "$program") needs $library but $package is not in: $depends"
    done
done

dpkg -x "$deb" "$work/root" || fail "the package does not unpack"
usr="$work/root/usr"
for file in bin/quorvedit bin/quorvedit-render bin/quorvedit-sample bin/quorvedit-level \
    bin/quorvedit-style share/man/man6/quorvedit.6.gz share/man/man6/quorvedit-render.6.gz \
    share/man/man6/quorvedit-sample.6.gz share/man/man6/quorvedit-level.6.gz \
    share/man/man6/quorvedit-style.6.gz \
    share/doc/quorvedit/LICENSE share/doc/quorvedit/copyright share/doc/quorvedit/changelog.gz; do
    [ -f "$usr/$file" ] || fail "the package lacks /usr/$file"
done
for program in "$usr"/bin/*; do
    file "$program" | grep -q ', stripped' || fail "$(basename "$program") is not stripped"
done
# The compressed page is the build's page.
zcat "$usr/share/man/man6/quorvedit.6.gz" | cmp -s - "$build/man/quorvedit.6" ||
    fail "the packaged manual page is not the build's"
# lintian's errors (E:) are what Debian refuses; warnings and notes are not.
# It exits with 0 only when it checked the package and found no error.
if lintian --tag-display-limit 0 "$deb" >"$work/lintian.out" 2>&1; then lintian_status=0; else lintian_status=$?; fi
[ "$lintian_status" -eq 0 ] && ! grep -q '^E: ' "$work/lintian.out" ||
    fail "lintian finds errors in the package (status $lintian_status): $(grep '^E: ' "$work/lintian.out")"
"$usr/bin/quorvedit" --version >"$work/version.out" || fail "quorvedit --version failed"
[ "$(head -n 1 "$work/version.out")" = "quorvedit $version" ] || fail "quorvedit --version: $(cat "$work/version.out")"
grep -q '^MIT License' "$work/version.out" || fail "quorvedit --version states no license"

# The packaged generator and renderer make the picture of level 1 that the
# build's own renderer makes.
"$usr/bin/quorvedit-sample" "$work/data" >"$work/sample.out" || fail "the packaged quorvedit-sample failed"
(cd "$work/data" && "$usr/bin/quorvedit-render" 1 "$work/packaged.png") >"$work/render.out" ||
    fail "the packaged quorvedit-render failed"
(cd "$work/data" && "$build/tools/quorvedit-render" 1 "$work/built.png") >"$work/render.out" ||
    fail "the build's quorvedit-render failed"
cmp -s "$work/packaged.png" "$work/built.png" || fail "the packaged renderer draws another picture"
echo "$(basename "$deb"): $(wc -c <"$deb") bytes; Depends: $depends"
