// Fuzzes the names file from bytes: whatever the bytes, the names kept are
// valid, the problems are bounded, and encoding them and parsing the
// encoding gives the same names with no problem, and the same bytes again.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "names.h"

static void check(bool holds) {
    if (!holds) {
        abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_input_struct input = fuzz_input(data, size);
    fuzz_file_struct file = fuzz_next_file(&input);
    if (!file.present) {
        return 0;
    }
    names_struct parsed;
    std::vector<std::string> problems;
    size_t skipped = names_parse(file.data, file.size, &parsed, &problems);
    check(problems.size() <= names_problems_kept && problems.size() <= skipped);
    for (int type = 0; type < 2; type++) {
        for (const std::pair<const Uint16, std::string> &entry : parsed.name[type]) {
            check(names_valid(entry.second.c_str()));
        }
    }
    std::vector<Uint8> encoded;
    names_encode(&parsed, &encoded);
    names_struct again;
    check(names_parse(encoded.data(), encoded.size(), &again, &problems) == 0);
    check(problems.empty());
    check(again.name[0] == parsed.name[0] && again.name[1] == parsed.name[1]);
    std::vector<Uint8> reencoded;
    names_encode(&again, &reencoded);
    check(reencoded == encoded);
    return 0;
}
