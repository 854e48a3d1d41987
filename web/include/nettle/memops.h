// Nettle's comparison in constant time, for the browser build.
#pragma once

#include <stddef.h>

// Non-zero when the n bytes at a and b are equal, in a time that does not
// depend on where they differ.
int memeql_sec(const void *a, const void *b, size_t n);
