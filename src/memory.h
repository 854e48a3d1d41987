// Heap allocation that never hands a null pointer to a caller: when memory
// runs out the program ends with one line on standard output.
#pragma once

#include <cstddef>

// Allocates count elements of size bytes, uninitialised. A count of 0
// gives a null pointer. Ends the program when the memory cannot be had.
void *memory_alloc(size_t count, size_t size);

// Resizes block to count elements of size bytes, keeping its contents; a count
// of 0 releases the block and gives a null pointer. Ends the program on failure.
void *memory_realloc(void *block, size_t count, size_t size);

// Releases a block from memory_alloc or memory_realloc; null is allowed.
void memory_free(void *block);
