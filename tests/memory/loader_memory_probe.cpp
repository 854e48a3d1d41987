// Runs one loader in a fresh process whose address space may grow by a given
// budget only, for the memory tests: loader_memory_probe BUDGET LOADER ARGUMENT.
// Exits 20 when the loader returned 0, 21 when it returned -1, 23 when it
// threw; a loader that runs out of memory ends the program itself.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

#include "address_sanitizer.h"
#include "cmp.h"
#include "graphics.h"
#include "level.h"
#include "raw.h"
#include "style.h"
#include "tribe.h"

// Maps this much more of the stack before the limit is set, so that the
// budget is left to the heap: a stack that cannot grow makes a read into it fail.
static const size_t stack_reserve = 512 * 1024;

static void touch_stack(void) {
    volatile char stack[stack_reserve];
    for (size_t i = 0; i < stack_reserve; i += 1024) {
        stack[i] = 1;
    }
    (void)stack[0];
}

static size_t address_space_bytes(void) {
    FILE *statm = fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm == nullptr || fscanf(statm, "%lu", &pages) != 1) {
        perror("/proc/self/statm");
        exit(90);
    }
    fclose(statm);
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// A tribe loads whatever its members do, so a member that failed counts as
// a refusal here.
static int load(const char *loader, const char *argument) {
    if (strcmp(loader, "style") == 0) {
        style_struct s = {};
        int result = style_load(&s, atoi(argument));
        style_free(&s);
        return result;
    }
    if (strcmp(loader, "cmp") == 0) {
        cmp_struct c = {};
        int result = cmp_load(&c, argument);
        cmp_free(&c);
        return result;
    }
    if (strcmp(loader, "graphics") == 0) {
        graphics_struct g = {};
        int result = graphics_load(&g, argument);
        graphics_free(&g);
        return result;
    }
    if (strcmp(loader, "tribe") == 0) {
        tribe_struct t = {};
        int result = tribe_load(&t, atoi(argument));
        int members = t.cmp.animations > 0 && t.panel.frames > 0 ? 0 : -1;
        tribe_free(&t);
        return result == 0 ? members : result;
    }
    if (strcmp(loader, "level") == 0) {
        level_struct l = {};
        int result = level_load(&l, atoi(argument));
        level_free(&l);
        return result;
    }
    if (strcmp(loader, "raw") == 0) {
        raw_struct r = {};
        int result = raw_load(&r, argument);
        raw_free(&r);
        return result;
    }
    printf("no loader %s\n", loader);
    exit(92);
}

int main(int argc, char **argv) {
    if (argc != 4) {
        printf("usage: loader_memory_probe BUDGET LOADER ARGUMENT\n");
        return 2;
    }
    touch_stack();
    // The sanitizers reserve terabytes of address space for their shadow
    // memory, so there the loader runs without a limit.
    if (!built_with_address_sanitizer) {
        rlim_t most = address_space_bytes() + strtoull(argv[1], nullptr, 10);
        struct rlimit limit = {most, most};
        if (setrlimit(RLIMIT_AS, &limit) != 0) {
            perror("setrlimit");
            return 91;
        }
    }
    int result = 22;
    try {
        result = load(argv[2], argv[3]);
    } catch (...) {
        fflush(stdout);
        _exit(23);
    }
    fflush(stdout);
    _exit(result == 0 ? 20 : result == -1 ? 21 : 22);
}
