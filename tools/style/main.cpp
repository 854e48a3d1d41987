// quorvedit-style: the program's entry point; the work is in style_tool.cpp.
#include "style_tool.h"

int main(int argc, char **argv) {
    return style_tool_main(argc, argv);
}
