// The program's entry point; the editor itself lives in quorvedit.cpp.
#include <SDL.h>

#include "quorvedit.h"

int main(int argc, char *argv[]) {
    return quorvedit_main(argc, argv);
}
