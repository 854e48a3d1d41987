// scripts/measure-start's probe, loaded into the editor with LD_PRELOAD: the
// first picture the editor hands to the display library ends the process
// and writes how long after the launch that was.
//
// QUORVEDIT_FIRST_FRAME_START is the launch time (CLOCK_REALTIME, ns) and
// QUORVEDIT_FIRST_FRAME_FILE the file the milliseconds go to. Works with
// either SDL 1.2 (both have these two calls) and links to neither.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

struct SDL_Surface;
struct SDL_Rect;

// After the library has been handed the first picture: the time since the
// launch into the file, then the end of the process, before anything else.
static void first_frame_report(void) {
    timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
        printf("%s:%d\tclock_gettime: %s\n", __FILE__, __LINE__, strerror(errno));
        _exit(3);
    }
    const char *start = getenv("QUORVEDIT_FIRST_FRAME_START");
    const char *path = getenv("QUORVEDIT_FIRST_FRAME_FILE");
    if (start == nullptr || path == nullptr) {
        printf("%s:%d\tQUORVEDIT_FIRST_FRAME_START and _FILE are not set\n", __FILE__, __LINE__);
        _exit(3);
    }
    long long start_ns = strtoll(start, nullptr, 10);
    long long now_ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    char line[64];
    int length = snprintf(line, sizeof line, "%.3f\n", (now_ns - start_ns) / 1e6);
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        printf("%s:%d\t%s: %s\n", __FILE__, __LINE__, path, strerror(errno));
        _exit(3);
    }
    bool written = write(fd, line, static_cast<size_t>(length)) == length;
    if (close(fd) != 0 || !written) {
        printf("%s:%d\t%s: cannot write\n", __FILE__, __LINE__, path);
        _exit(3);
    }
    _exit(0);
}

extern "C" int SDL_Flip(SDL_Surface *screen) {
    auto real = reinterpret_cast<int (*)(SDL_Surface *)>(dlsym(RTLD_NEXT, "SDL_Flip"));
    if (real == nullptr) {
        _exit(3);
    }
    real(screen);
    first_frame_report();
    return 0;
}

extern "C" void SDL_UpdateRects(SDL_Surface *screen, int count, SDL_Rect *rects) {
    auto real = reinterpret_cast<void (*)(SDL_Surface *, int, SDL_Rect *)>(
        dlsym(RTLD_NEXT, "SDL_UpdateRects"));
    if (real == nullptr) {
        _exit(3);
    }
    real(screen, count, rects);
    first_frame_report();
}
