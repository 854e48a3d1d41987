// Fuzzes the JSON form of a level from bytes, without the disk: a document
// is refused with one line, or its files export to a text that imports to
// the same files and exports to the same text again.
#include <cstdlib>
#include <string>
#include <vector>

#include "level_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<Uint8> files[3];
    std::string problem;
    if (level_text_import(reinterpret_cast<const char *>(data), size, files, &problem) != 0) {
        if (problem.empty() || problem.find('\n') != std::string::npos) {
            abort();
        }
        return 0;
    }
    std::string text;
    level_text_export(files, &text);
    std::vector<Uint8> again[3];
    if (level_text_import(text.data(), text.size(), again, &problem) != 0) {
        abort();
    }
    std::string text_again;
    level_text_export(again, &text_again);
    for (int i = 0; i < 3; i++) {
        if (again[i] != files[i]) {
            abort();
        }
    }
    if (text_again != text) {
        abort();
    }
    return 0;
}
