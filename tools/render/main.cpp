// quorvedit-render: the program's entry point; the work is in render.cpp.
#include "render.h"

int main(int argc, char **argv) {
    return render_main(argc, argv);
}
