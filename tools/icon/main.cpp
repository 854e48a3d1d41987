// quorvedit-icon: the program's entry point; the drawing is in icon.cpp.
#include "icon.h"

int main(int argc, char **argv) {
    return icon_main(argc, argv);
}
