// quorvedit-level: the program's entry point; the work is in level_tool.cpp.
#include "level_tool.h"

int main(int argc, char **argv) {
    return level_tool_main(argc, argv);
}
