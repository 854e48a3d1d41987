// The process the fault-injection tests run under strace: it loads a level
// and saves it with every object moved and one more object in each list, or
// writes the same edit through quorvedit-level import, or only loads it.
// Each step it is run for lies between two marker calls, so that a trace
// tells its system calls from those of the start-up.
//   level_save_child save DIRECTORY N [stop]    exit 0: saved, 1: the save failed
//   level_save_child import DIRECTORY N [stop]  exit 0: imported, 1: the import failed
//   level_save_child load DIRECTORY N [stop]    exit 0: loaded, 1: the load failed
// Exit 2: wrong use, 3: the level did not load before the save.
// With stop it stops itself (SIGSTOP) just before the step and lets any
// process trace it, so that a tracer attached then counts the step's calls
// from there, whatever the start-up (a sanitizer's, say) made. The import's
// document is DIRECTORY/../import.json, written before the step.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "binary.h"
#include "level.h"
#include "level_text.h"
#include "level_tool.h"

// access() of these names marks where the step begins and ends in a trace.
static void mark(const char *name) {
    access(name, F_OK);
}

// Waits, stopped, for a tracer to attach and the process to be continued.
static void stop_for_tracer() {
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
    raise(SIGSTOP);
}

int main(int argc, char **argv) {
    if (argc < 4 || argc > 5 || chdir(argv[2]) != 0) {
        return 2;
    }
    bool import = strcmp(argv[1], "import") == 0;
    bool save = import || strcmp(argv[1], "save") == 0;
    bool stop = argc == 5 && strcmp(argv[4], "stop") == 0;
    int n = atoi(argv[3]);
    // The sweeps' second layout links the level file into another folder
    // of the data folder: what is swept is the save, not the rule on links.
    level_follow_outside_links(true);
    level_struct record = {};
    if (!save) {
        if (stop) {
            stop_for_tracer();
        }
        mark("quorvedit-step-begins");
        int loaded = level_load(&record, n);
        fflush(stdout);
        mark("quorvedit-step-ends");
        level_free(&record);
        return loaded == 0 ? 0 : 1;
    }
    if (level_load(&record, n) != 0) {
        return 3;
    }
    for (int type = 0; type < 2; type++) {
        for (int i = 0; i < record.objects[type]; i++) {
            record.object[type][i].x = static_cast<Sint16>(record.object[type][i].x + 8);
        }
        object_insert(&record.objects[type], &record.object[type], 0);
    }
    if (import) {
        std::vector<Uint8> files[3];
        level_encode(&record, files);
        std::string document;
        level_text_export(files, &document);
        if (binary_save_file("../import.json",
                             std::vector<Uint8>(document.begin(), document.end())) != 0) {
            return 3;
        }
    }
    if (stop) {
        stop_for_tracer();
    }
    mark("quorvedit-step-begins");
    int saved = 0;
    if (import) {
        std::string number = argv[3];
        char program[] = "quorvedit-level";
        char command[] = "import";
        char document[] = "../import.json";
        char follow[] = "--follow-outside-links";
        char *arguments[] = {program, command, document, &number[0], follow, nullptr};
        saved = level_tool_main(5, arguments) == 0 ? 0 : -1;
    } else {
        saved = level_save(&record, n);
    }
    fflush(stdout);
    mark("quorvedit-step-ends");
    level_free(&record);
    return saved == 0 ? 0 : 1;
}
