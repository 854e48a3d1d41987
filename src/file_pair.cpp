// Two-file families: composing their paths, reading both files whole, and
// the limit check of their parse, each line naming the caller's statement.
#include "file_pair.h"

#include <cstdio>

#include "binary.h"

int file_pair_load(file_pair_files_struct *files, const file_pair_struct *pair, const char *file,
                   int line, const char *name) {
    for (int i = 0; i < 2; i++) {
        snprintf(files->path[i], file_pair_path_size, "%s%s", name, pair->extension[i]);
    }
    for (int i = 0; i < 2; i++) {
        if (binary_load_reported(&files->bytes[i], pair->limit[i], file, line, files->path[i]) !=
            0) {
            return -1;
        }
    }
    return 0;
}

int file_pair_check(const file_pair_struct *pair, size_t first_size, size_t second_size,
                    const char *file, int line, const char *first_path, const char *second_path) {
    const size_t size[2] = {first_size, second_size};
    const char *const path[2] = {first_path, second_path};
    for (int i = 0; i < 2; i++) {
        if (size[i] > pair->limit[i]) {
            printf("%s:%d\t%s: longer than %zu bytes\n", file, line, path[i], pair->limit[i]);
            return -1;
        }
    }
    return 0;
}
