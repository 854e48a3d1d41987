// The fault sweeps' tracing: a child that stops itself just before its step
// runs that step under strace, and the step's system calls read back from
// the trace, so that each can be made to fail or be killed in turn.
#pragma once

#include <string>
#include <vector>

// One system call of a traced step: its name, which call of that name it is
// since strace attached (what its when= counts), and its trace line.
struct traced_call {
    std::string name;
    int number;
    std::string line;
};

// Runs argv with its output thrown away; returns its exit code, -1 when a
// signal ended it, -2 when it could not start.
int run_quietly(const std::vector<std::string> &argv);

// Whether strace can be run.
bool fault_trace_have_strace();

// Runs child_argv (a program that stops itself with SIGSTOP just before its step)
// and, once it has stopped, strace with options attached to it, so that the
// step's calls are counted from there whatever the start-up made. Returns
// the child's exit code, -1 when a signal ended it, -2 when it could not start.
int fault_trace_run(const std::vector<std::string> &child_argv,
                    const std::vector<std::string> &options);

// The calls a step made between the child's two markers in the trace file
// (the writes of "quorvedit-step-begins" and "quorvedit-step-ends"), in order,
// leaving out the memory allocator's: a failure of one ends the process (the
// sanitizers' allocator stops it with a report), as the kill points do.
std::vector<traced_call> fault_trace_calls(const std::string &trace);
