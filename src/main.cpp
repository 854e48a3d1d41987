// The program's entry point; the editor itself lives in quorvedit.cpp.
#include <SDL.h>

#include <cstdio>

#include "quorvedit.h"

int main(int argc, char *argv[]) {
    // Every diagnostic reaches a file or a pipe as it is printed, even when
    // the editor is stopped by a signal.
    setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    return quorvedit_main(argc, argv);
}
