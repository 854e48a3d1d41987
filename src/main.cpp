// The program's entry point; the editor itself lives in quorvedit.cpp.
#include <SDL.h>

#include <cstdio>

#include "message.h"
#include "platform.h"
#include "quorvedit.h"

int main(int argc, char *argv[]) {
    // Every diagnostic reaches a file or a pipe as it is printed, even when
    // the editor is stopped by a signal.
    setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    // ... and is kept for the messages page.
    message_keep_standard_output();
    int code = quorvedit_main(argc, argv);
    platform_ended(code);
    return code;
}
