// Fuzzes style.json from bytes, without the disk: a text is refused with one
// line, or it writes to a text that reads back to the same text; and the
// import of what it describes, with no pictures or kept files, either makes
// files or is refused with one line.
#include <cstdlib>
#include <string>

#include "style_pack.h"
#include "style_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    style_pack_struct pack;
    std::string problem;
    if (style_text_read(reinterpret_cast<const char *>(data), size, &pack, &problem) != 0) {
        if (problem.empty() || problem.find('\n') != std::string::npos) {
            abort();
        }
        return 0;
    }
    std::string text;
    style_text_write(pack, &text);
    style_pack_struct again;
    if (style_text_read(text.data(), text.size(), &again, &problem) != 0) {
        abort();
    }
    std::string text_again;
    style_text_write(again, &text_again);
    if (text_again != text) {
        abort();
    }
    style_files_struct files;
    std::string report;
    style_pack_folder folder;
    if (style_pack_import(pack, folder, {false, -1}, &files, &report, &problem) != 0 &&
        (problem.empty() || problem.find('\n') != std::string::npos)) {
        abort();
    }
    return 0;
}
