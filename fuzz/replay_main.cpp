// Runs a fuzz target over the files and directories named on the command
// line, without libFuzzer, so that the ordinary build replays the corpora.
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "binary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Runs the target on the file at path. Returns 0, or 1 when it cannot be read.
static int replay(const std::string &path) {
    std::vector<Uint8> data;
    if (binary_load_file(path.c_str(), &data) != 0) {
        printf("cannot read %s\n", path.c_str());
        return 1;
    }
    LLVMFuzzerTestOneInput(data.data(), data.size());
    return 0;
}

int main(int argc, char **argv) {
    int failures = 0;
    int replayed = 0;
    for (int i = 1; i < argc; i++) {
        struct stat status;
        if (stat(argv[i], &status) != 0) {
            printf("cannot open %s\n", argv[i]);
            failures++;
            continue;
        }
        if (!S_ISDIR(status.st_mode)) {
            failures += replay(argv[i]);
            replayed++;
            continue;
        }
        DIR *dir = opendir(argv[i]);
        if (dir == nullptr) {
            printf("cannot open %s\n", argv[i]);
            failures++;
            continue;
        }
        while (struct dirent *entry = readdir(dir)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            failures += replay(std::string(argv[i]) + "/" + entry->d_name);
            replayed++;
        }
        closedir(dir);
    }
    printf("replayed %d inputs, %d could not be read\n", replayed, failures);
    return failures == 0 && replayed > 0 ? 0 : 1;
}
