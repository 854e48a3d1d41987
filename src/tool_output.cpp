// What a command-line tool writes to standard output, apart from its lines.
#include "tool_output.h"

#include <cstdio>
#include <unistd.h>

#include "binary.h"

// The standard output of before tool_output_begin, while it holds; else -1.
static int data_output = -1;

void tool_output_begin(void) {
    fflush(stdout);
    data_output = dup(STDOUT_FILENO);
    if (data_output >= 0 && dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        close(data_output);
        data_output = -1;
    }
}

void tool_output_end(void) {
    if (data_output < 0) {
        return;
    }
    fflush(stdout);
    dup2(data_output, STDOUT_FILENO);
    close(data_output);
    data_output = -1;
}

int tool_output_write(const std::string &text) {
    fflush(stdout);
    int fd = data_output >= 0 ? data_output : STDOUT_FILENO;
    return binary_write_all(fd, reinterpret_cast<const Uint8 *>(text.data()), text.size()) ? 0 : 1;
}
