// The process the style fault-injection test runs under strace: one
// quorvedit-style import of the folder DIRECTORY/../folder as style 4, or
// only the editor's load of style 4, which recovers an interrupted import. The step
// lies between two marker calls, so that a trace tells its system calls
// from those of the start-up.
//   style_import_child import DIRECTORY [stop]  exit 0: imported, 1: refused or failed
//   style_import_child load DIRECTORY [stop]    exit 0: read, 1: the read failed
// Exit 2: wrong use. With stop it stops itself (SIGSTOP) just before the
// step and lets any process trace it.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

#include "style.h"
#include "style_tool.h"

static void mark(const char *name) {
    access(name, F_OK);
}

int main(int argc, char **argv) {
    if (argc < 3 || argc > 4 || chdir(argv[2]) != 0) {
        return 2;
    }
    bool import = strcmp(argv[1], "import") == 0;
    if (argc == 4 && strcmp(argv[3], "stop") == 0) {
        prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
        raise(SIGSTOP);
    }
    mark("quorvedit-step-begins");
    int result = 0;
    if (import) {
        char program[] = "quorvedit-style";
        char command[] = "import";
        char folder[] = "../folder";
        char number[] = "4";
        char *arguments[] = {program, command, folder, number, nullptr};
        result = style_tool_main(4, arguments);
    } else {
        style_struct loaded = {};
        result = style_load(&loaded, 4) == 0 ? 0 : 1;
        style_free(&loaded);
    }
    fflush(stdout);
    mark("quorvedit-step-ends");
    return result == 0 ? 0 : 1;
}
