#!/bin/sh
# The browser build seals its save journal with its own HMAC-SHA256, since
# Nettle is not to be had there: it must give Nettle's tags, byte for byte.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tests/hmac_print_nettle" >"$work/nettle"
"$build/tests/hmac_print_web" >"$work/web"
[ "$(wc -l <"$work/nettle")" -gt 100 ] || { echo "too few tags printed"; exit 1; }
cmp "$work/nettle" "$work/web"
echo "the browser build's HMAC-SHA256 gives Nettle's tags"
