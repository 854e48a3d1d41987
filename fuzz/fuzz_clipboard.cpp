// Fuzzes the clipboard file: parsing from bytes, the input as it comes and
// again with its checksum made right so that the records are reached; what
// parses must encode to exactly the same bytes and place anywhere.
#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "clipboard.h"

static void parse_and_check(const Uint8 *data, size_t size) {
    clipboard_struct clipboard;
    std::string reason;
    if (clipboard_parse(data, size, &clipboard, &reason) != 0) {
        if (reason.empty()) {
            abort();
        }
        return;
    }
    if (clipboard.objects.empty() || clipboard.primary >= clipboard.objects.size()) {
        abort();
    }
    std::vector<Uint8> encoded;
    clipboard_encode(&clipboard, &encoded);
    if (encoded.size() != size || memcmp(encoded.data(), data, size) != 0) {
        abort();
    }
    std::vector<clipboard_object_struct> placed;
    for (int x : {0, -1, 32767, -32768, 65535}) {
        clipboard_place(&clipboard, x, -x, &placed);
        if (placed.size() != clipboard.objects.size() ||
            placed[clipboard.primary].x != static_cast<Sint16>(static_cast<Uint16>(x))) {
            abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    parse_and_check(data, size);
    if (size >= clipboard_checksum_size) {
        // The same bytes with the checksum their body asks for.
        std::vector<Uint8> mended(data, data + size);
        size_t body = size - clipboard_checksum_size;
        uLong crc = crc32(0L, mended.data(), static_cast<uInt>(body));
        for (size_t i = 0; i < clipboard_checksum_size; i++) {
            mended[body + i] = static_cast<Uint8>(crc >> (8 * i));
        }
        parse_and_check(mended.data(), mended.size());
    }
    return 0;
}
