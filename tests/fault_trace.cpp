// The fault sweeps' tracing: the child stopped before its step, strace
// attached, and the step's calls read back from the trace.
#include "fault_trace.h"

#include <fstream>
#include <map>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_support.h"

int run_quietly(const std::vector<std::string> &argv) {
    int channel = -1;
    int child = start_child(argv, &channel);
    std::string output;
    return child < 0 ? -2 : finish_child(child, channel, &output);
}

bool fault_trace_have_strace() {
    return run_quietly({"strace", "-V"}) == 0;
}

// Whether a tracer holds process pid.
static bool traced(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 10, "TracerPid:") == 0) {
            return std::stoi(line.substr(10)) != 0;
        }
    }
    return false;
}

int fault_trace_run(const std::vector<std::string> &child_argv,
                    const std::vector<std::string> &options) {
    int channel = -1;
    int child = start_child(child_argv, &channel);
    if (child < 0) {
        return -2;
    }
    int status = 0;
    if (waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) {
        // It ended before the step (the load before a save failed, say).
        close(channel);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::string> strace = {"strace", "-f", "-qq"};
    strace.insert(strace.end(), options.begin(), options.end());
    strace.insert(strace.end(), {"-p", std::to_string(child)});
    int tracer_channel = -1;
    int tracer = start_child(strace, &tracer_channel);
    // Continued only once strace holds it, so no call of the step goes untraced.
    for (int waited = 0; !traced(child) && waited < 10000; waited++) {
        usleep(1000);
    }
    kill(child, SIGCONT);
    std::string output;
    int code = finish_child(child, channel, &output);
    if (tracer > 0) {
        finish_child(tracer, tracer_channel, &output);
    }
    return code;
}

// The calls of the memory allocator.
static bool allocates(const std::string &name) {
    for (const char *call : {"mmap", "munmap", "mremap", "mprotect", "madvise", "brk"}) {
        if (name == call) {
            return true;
        }
    }
    return false;
}

std::vector<traced_call> fault_trace_calls(const std::string &trace) {
    std::ifstream in(trace);
    std::map<std::string, int> counts;
    std::vector<traced_call> calls;
    bool inside = false;
    std::string line;
    while (std::getline(in, line)) {
        // "PID name(arguments) = result"; signal and exit lines have no call.
        size_t start = line.find_first_not_of("0123456789 ");
        size_t paren = line.find('(');
        if (start == std::string::npos || paren == std::string::npos || paren <= start) {
            continue;
        }
        std::string name = line.substr(start, paren - start);
        if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) {
            continue;
        }
        int number = ++counts[name];
        if (line.find("quorvedit-step-begins") != std::string::npos) {
            inside = true;
        } else if (line.find("quorvedit-step-ends") != std::string::npos) {
            break;
        } else if (inside && !allocates(name)) {
            calls.push_back({name, number, line});
        }
    }
    return calls;
}
