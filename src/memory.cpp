// Heap allocation that ends the program with a clear line instead of
// returning null, and checks that a count times a size does not overflow.
#include "memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

[[noreturn]] static void out_of_memory(size_t count, size_t size) {
    printf("out of memory: cannot allocate %zu elements of %zu bytes\n", count, size);
    fflush(stdout);
    exit(1);
}

static size_t total_bytes(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) {
        out_of_memory(count, size);
    }
    return count * size;
}

void *memory_alloc(size_t count, size_t size) {
    size_t bytes = total_bytes(count, size);
    if (bytes == 0) {
        return nullptr;
    }
    void *block = malloc(bytes);
    if (block == nullptr) {
        out_of_memory(count, size);
    }
    return block;
}

void *memory_realloc(void *block, size_t count, size_t size) {
    size_t bytes = total_bytes(count, size);
    if (bytes == 0) {
        free(block);
        return nullptr;
    }
    void *resized = realloc(block, bytes);
    if (resized == nullptr) {
        out_of_memory(count, size);
    }
    return resized;
}

void memory_free(void *block) {
    free(block);
}
