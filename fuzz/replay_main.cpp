// Runs a fuzz target over the files and directories named on the command
// line, without libFuzzer, so that the ordinary build replays the corpora.
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Every input is read before the first runs: a target may change the working
// directory, which would break relative paths.
static std::vector<std::vector<uint8_t>> inputs;

static int read_input(const std::string &path) {
    FILE *file = fopen(path.c_str(), "rb");
    if (file == nullptr) {
        printf("cannot open %s\n", path.c_str());
        return 1;
    }
    std::vector<uint8_t> data;
    int c;
    while ((c = fgetc(file)) != EOF) {
        data.push_back(static_cast<uint8_t>(c));
    }
    fclose(file);
    inputs.push_back(data);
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
            failures += read_input(argv[i]);
            replayed++;
            continue;
        }
        DIR *dir = opendir(argv[i]);
        while (dir != nullptr) {
            struct dirent *entry = readdir(dir);
            if (entry == nullptr) {
                break;
            }
            if (entry->d_name[0] == '.') {
                continue;
            }
            failures += read_input(std::string(argv[i]) + "/" + entry->d_name);
            replayed++;
        }
        if (dir != nullptr) {
            closedir(dir);
        }
    }
    for (const std::vector<uint8_t> &data : inputs) {
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    printf("replayed %d inputs, %d could not be read\n", replayed, failures);
    return failures == 0 && replayed > 0 ? 0 : 1;
}
