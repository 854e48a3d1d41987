// quorvedit-sample DIR: writes a complete sample data directory under DIR.
#include <cstdio>

#include "sample.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        printf("usage: quorvedit-sample DIR\n");
        return 2;
    }
    return sample_write(argv[1]) == 0 ? 0 : 1;
}
