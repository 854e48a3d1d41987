// Fuzzes the journal of a commit: parsing from bytes, the input as it comes
// and again as the body of one record with its CRC made right; what parses
// must hold only plain names and temporaries of ours, and encode back to
// exactly the bytes of its whole records.
#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "commit.h"

static void parse_and_check(const Uint8 *data, size_t size) {
    commit_journal_struct journal;
    std::string reason;
    if (commit_journal_parse(data, size, &journal, &reason) != 0) {
        if (reason.empty()) {
            abort();
        }
        return;
    }
    if (journal.size > size) {
        abort();
    }
    std::vector<Uint8> encoded;
    for (const commit_journal_record_struct &record : journal.records) {
        if (record.state != commit_state_prepared && record.state != commit_state_committed) {
            abort();
        }
        for (const commit_journal_entry_struct &entry : record.entries) {
            if (!commit_plain_name(entry.name) || !commit_temporary_named(entry.temporary) ||
                entry.name.find('/') != std::string::npos || entry.name == ".." ||
                entry.temporary.find('/') != std::string::npos) {
                abort();
            }
        }
        commit_journal_encode(record, &encoded);
    }
    if (encoded.size() != journal.size ||
        (journal.size > 0 && memcmp(encoded.data(), data, journal.size) != 0)) {
        abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    parse_and_check(data, size);
    // The same bytes as the body of one record, with the CRC it asks for.
    std::vector<Uint8> mended(data, data + size);
    uLong crc = crc32(0L, mended.data(), static_cast<uInt>(size));
    for (int i = 0; i < 4; i++) {
        mended.push_back(static_cast<Uint8>(crc >> (8 * i)));
    }
    parse_and_check(mended.data(), mended.size());
    return 0;
}
