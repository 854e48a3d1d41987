// The clipboard file: its bytes field by field, the round trip, every kind
// of damaged or foreign file refused, and writing it in the state directory
// so that two writers at once never leave a file a reader refuses.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include "clipboard.h"
#include "test_support.h"

namespace {

// Checks the clipboard code in memory first and then on disk. The expected bytes come from
// file_bytes, which spells a file out without calling clipboard_encode, so encoder and parser are
// measured against a layout written down here and not merely against each other. The same helper
// supplies the sound file that the damaged ones are cut from. The copy test lends its own vectors
// to the global level through borrowed_lists, and the disk tests work under state_directory, the
// last one with two forked writers. Whole clipboards are compared with same.
class clipboard_test : public scratch_test {};

// Order counts: the same objects in another sequence are a different clipboard, because the
// primary is an index into that sequence. The sizes are compared before the loop, which keeps
// b.objects[i] in range.
bool same(const clipboard_struct &a, const clipboard_struct &b) {
    if (a.primary != b.primary || a.objects.size() != b.objects.size()) {
        return false;
    }
    for (size_t i = 0; i < a.objects.size(); i++) {
        const clipboard_object_struct &p = a.objects[i];
        const clipboard_object_struct &q = b.objects[i];
        if (p.type != q.type || p.id != q.id || p.x != q.x || p.y != q.y) {
            return false;
        }
    }
    return true;
}

// Low half first, which continues the byte order of put_u16. 2000001 is 0x001E8481, so 0x8481 goes
// out before 0x001E and the bytes are 81 84 1E 00.
void put_u32(bytes *out, Uint32 value) {
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

// A file's bytes as tests spell them: the header fields, the records (type,
// id, x, y), and the checksum of all of it, computed here with zlib.
bytes file_bytes(const char signature[8], unsigned version, Uint32 count, Uint32 primary,
                 const std::vector<std::vector<int>> &records) {
    bytes out;
    for (int i = 0; i < 8; i++) {
        put_u8(&out, static_cast<Uint8>(signature[i]));
    }
    put_u16(&out, version);
    put_u32(&out, count);
    put_u32(&out, primary);
    for (const std::vector<int> &r : records) {
        put_u8(&out, static_cast<unsigned>(r[0]));
        put_u16(&out, static_cast<unsigned>(r[1]));
        // Going through Uint16 keeps the two's complement bits of a negative position: -8 becomes
        // 0xFFF8 and is stored as F8 FF.
        put_u16(&out, static_cast<Uint16>(r[2]));
        put_u16(&out, static_cast<Uint16>(r[3]));
    }
    // The argument is worked out before put_u32 appends anything, so the checksum covers the
    // header and the records but not its own four bytes.
    put_u32(&out, static_cast<Uint32>(crc32(0, out.data(), static_cast<uInt>(out.size()))));
    return out;
}

// Exactly eight characters without a closing NUL, so it must be read by length and not as a C
// string.
const char signature[8] = {'Q', 'V', 'E', 'D', 'C', 'L', 'I', 'P'};

TEST_F(clipboard_test, the_file_is_the_header_the_records_and_a_checksum_little_endian) {
    clipboard_struct clipboard;
    // Chosen to show slips in the encoding: 0x1234 has two different bytes, 0xFFFF is the largest
    // id, and the positions reach both ends of the 16-bit range.
    clipboard.objects = {{0, 0x1234, -8, 2}, {1, 7, 0, 0}, {1, 0xFFFF, 32767, -32768}};
    clipboard.primary = 1;
    bytes encoded;
    clipboard_encode(&clipboard, &encoded);
    bytes expected = file_bytes(signature, 1, 3, 1,
                                {{0, 0x1234, -8, 2}, {1, 7, 0, 0}, {1, 0xFFFF, 32767, -32768}});
    EXPECT_EQ(encoded, expected);
    // The fields where a reader of the format finds them.
    ASSERT_EQ(encoded.size(), 18u + 3 * 7 + 4);
    EXPECT_EQ(bytes(encoded.begin(), encoded.begin() + 8),
              bytes({'Q', 'V', 'E', 'D', 'C', 'L', 'I', 'P'}));
    // Low bytes of the little-endian fields. The signature takes 8 bytes, the version 2, the count
    // 4 and the primary 4, so the fields start at 8, 10 and 14 and the records at 18.
    EXPECT_EQ(encoded[8], 1);
    EXPECT_EQ(encoded[10], 3);
    EXPECT_EQ(encoded[14], 1);
    // The first record takes 7 bytes: one for the list, then two each for id, x and y.
    EXPECT_EQ(bytes(encoded.begin() + 18, encoded.begin() + 25),
              bytes({0, 0x34, 0x12, 0xF8, 0xFF, 2, 0}));

    clipboard_struct parsed;
    std::string reason;
    ASSERT_EQ(clipboard_parse(encoded.data(), encoded.size(), &parsed, &reason), 0) << reason;
    EXPECT_TRUE(same(parsed, clipboard));
}

// Points the global level at lists of the test's own for the test's length.
struct borrowed_lists {
    // The level borrows the vectors' storage and does not own it. Both vectors must outlive this
    // object and must not grow meanwhile, since growing can move what data() points to.
    borrowed_lists(std::vector<level_object_struct> *perm, std::vector<level_object_struct> *temp) {
        level = level_struct();
        level.objects[0] = static_cast<int>(perm->size());
        level.object[0] = perm->data();
        level.objects[1] = static_cast<int>(temp->size());
        level.object[1] = temp->data();
    }
    ~borrowed_lists() {
        // Leaves an empty level and no pointer into vectors about to be destroyed. What the level
        // held before the test is not put back.
        level = level_struct();
    }
};

TEST_F(clipboard_test, copying_keeps_lists_and_ids_and_positions_relative_to_the_primary) {
    std::vector<level_object_struct> perm = {{5, 100, 50, -1}, {6, 0, 0, -1}, {7, -32768, 4, -1}};
    std::vector<level_object_struct> temp = {{8, 120, 40, -1}, {9, 32767, 60, -1}};
    borrowed_lists lists(&perm, &temp);
    // The primary is entry 0 of list 1, the object at 120, 40. Entries 0 and 2 of list 0 and both
    // of list 1 are selected, so the object with id 6 must not be copied.
    selection_struct selection = {1, 0, {{0, 2}, {0, 1}}};
    clipboard_struct clipboard;
    clipboard_copy(&selection, &clipboard);
    clipboard_struct expected;
    // -32768 - 120 and 32767 - 120 wrap at 16 bits.
    expected.objects = {{0, 5, -20, 10}, {0, 7, 32648, -36}, {1, 8, 0, 0}, {1, 9, 32647, 20}};
    // Two objects of list 0 come first, which puts the primary third, at index 2. Its own position
    // becomes 0, 0 and the others are offsets from it, such as 100 - 120 = -20.
    expected.primary = 2;
    EXPECT_TRUE(same(clipboard, expected));

    // Placed back with the primary at its own place, every object is where it was.
    std::vector<clipboard_object_struct> placed;
    // Adding the origin back undoes the wrap: 32648 + 120 is 32768, which is -32768 in 16 bits,
    // the place the object came from.
    clipboard_place(&clipboard, 120, 40, &placed);
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0].x, 100);
    EXPECT_EQ(placed[1].x, -32768);
    EXPECT_EQ(placed[1].y, 4);
    EXPECT_EQ(placed[3].x, 32767);
    EXPECT_EQ(placed[3].type, 1);
    EXPECT_EQ(placed[3].id, 9);
}

struct refused_case {
    const char *name;
    bytes file;
    std::string reason;
};

TEST_F(clipboard_test, damaged_or_foreign_bytes_are_refused_with_the_reason) {
    // 18 bytes of header, two records of 7 and a checksum of 4 make the 36 bytes the messages
    // below speak of.
    const bytes good = file_bytes(signature, 1, 2, 1, {{0, 10, 0, 0}, {1, 11, 8, 2}});
    bytes flipped = good;
    // Byte 20 is the high half of the first record's id, which turns 10 into 0x400A. Length, list
    // and primary stay valid, so the checksum is what gives the change away.
    flipped[20] ^= 0x40;
    bytes long_file = good;
    long_file.push_back(0);
    const char foreign[8] = {'Q', 'V', 'E', 'D', 'C', 'L', 'I', 'Q'};
    // The reasons also fix the order of the checks. Eight bytes of signature get as far as the
    // header message, a cut file is refused for its length before its checksum, and an impossible
    // count is refused as such although the file is also far too short for it.
    const refused_case cases[] = {
        {"empty", {}, "not a clipboard file of this editor"},
        {"a level file", level_objects_bytes({{1, 2, 3, -1}, {4, 5, 6, -1}}),
         "not a clipboard file of this editor"},
        {"another signature", file_bytes(foreign, 1, 1, 0, {{0, 1, 0, 0}}),
         "not a clipboard file of this editor"},
        {"only the signature", bytes(good.begin(), good.begin() + 8),
         "damaged: it ends inside its header"},
        {"cut inside the header", bytes(good.begin(), good.begin() + 15),
         "damaged: it ends inside its header"},
        {"a later version", file_bytes(signature, 2, 1, 0, {{0, 1, 0, 0}}),
         "clipboard version 2, this editor reads version 1"},
        {"cut inside a record", bytes(good.begin(), good.end() - 6),
         "damaged: 30 bytes where 2 objects take 36"},
        {"a byte too many", long_file, "damaged: 37 bytes where 2 objects take 36"},
        {"a record changed", flipped, "damaged: its checksum does not match"},
        {"too many objects claimed", file_bytes(signature, 1, 2000001, 0, {}),
         "claims 2000001 objects, more than the 2000000 a clipboard holds"},
        {"the largest count claimed in a small file", file_bytes(signature, 1, 0xFFFFFFFF, 0, {}),
         "claims 4294967295 objects, more than the 2000000 a clipboard holds"},
        {"no objects", file_bytes(signature, 1, 0, 0, {}), "damaged: it holds no objects"},
        {"a primary beyond the records",
         file_bytes(signature, 1, 2, 2, {{0, 1, 0, 0}, {1, 1, 0, 0}}),
         "damaged: its primary object 2 is not among its 2"},
        {"a primary away from the others' origin",
         file_bytes(signature, 1, 2, 1, {{0, 1, 0, 0}, {1, 1, -8, 2}}),
         "damaged: its primary object lies at -8, 2, not at 0, 0"},
        {"a third list", file_bytes(signature, 1, 2, 0, {{0, 1, 0, 0}, {2, 1, 0, 0}}),
         "damaged: an object of list 2, where there are lists 0 and 1"},
    };
    for (const refused_case &c : cases) {
        SCOPED_TRACE(c.name);
        clipboard_struct clipboard;
        // Filled beforehand, so that a parse which stored something before refusing would differ
        // from the copy taken here.
        clipboard.objects = {{1, 99, 3, 4}};
        clipboard.primary = 0;
        const clipboard_struct before = clipboard;
        std::string reason;
        // Bytes beyond the size handed over are never read: the copy ends there.
        bytes exact(c.file.begin(), c.file.end());
        // The empty case hands over a null pointer with size 0, so the size has to be looked at
        // before the bytes.
        EXPECT_EQ(clipboard_parse(exact.empty() ? nullptr : exact.data(), exact.size(), &clipboard,
                                  &reason),
                  -1);
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(same(clipboard, before));
    }
}

TEST_F(clipboard_test, it_is_written_into_the_state_directory_and_read_back) {
    std::string path;
    ASSERT_EQ(clipboard_path(&path), 0);
    EXPECT_EQ(path, state_directory + "/quorvedit/clipboard");
    clipboard_struct clipboard;
    capture_stdout();
    // Nothing has been written yet, so the read must fail and say so in words a user understands,
    // naming the path.
    EXPECT_EQ(clipboard_read(&clipboard), -1);
    expect_reasoned_reports(captured_stdout(),
                            {{"src/clipboard.cpp", path, "nothing has been copied yet"}});

    clipboard.objects = {{1, 3, 0, 0}, {0, 4, -16, 6}};
    clipboard.primary = 0;
    ASSERT_EQ(clipboard_write(&clipboard), 0);
    struct stat status;
    ASSERT_EQ(stat((state_directory + "/quorvedit").c_str(), &status), 0);
    // The mask drops the file type bits. The folder that the write created is open to its owner
    // alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // Only the file: the temporary it was written through is gone.
    EXPECT_EQ(list_directory(state_directory + "/quorvedit"),
              std::vector<std::string>{"clipboard"});
    clipboard_struct read;
    ASSERT_EQ(clipboard_read(&read), 0);
    EXPECT_TRUE(same(read, clipboard));

    // A newer copy replaces it.
    clipboard.objects = {{0, 5, 0, 0}};
    ASSERT_EQ(clipboard_write(&clipboard), 0);
    ASSERT_EQ(clipboard_read(&read), 0);
    EXPECT_TRUE(same(read, clipboard));

    // A file beyond any clipboard's size is refused before it is read.
    bytes huge(clipboard_file_limit + 1, 0);
    // One byte above the limit and all zeros. Its contents would be refused for the signature, so
    // the message about size shows that the length was judged first.
    write_file(path, huge);
    capture_stdout();
    EXPECT_EQ(clipboard_read(&read), -1);
    expect_reasoned_reports(captured_stdout(),
                            {{"src/clipboard.cpp", path,
                              "larger than any clipboard file (" +
                                  std::to_string(clipboard_file_limit) + " bytes at most)"}});
    // The refused read left the clipboard from the read before it in place.
    EXPECT_TRUE(same(read, clipboard));
}

TEST_F(clipboard_test, a_state_directory_that_cannot_be_made_fails_the_write_with_its_lines) {
    // A file where the folder must go.
    write_file(state_directory + "/quorvedit", {1});
    clipboard_struct clipboard;
    clipboard.objects = {{0, 1, 0, 0}};
    clipboard.primary = 0;
    capture_stdout();
    EXPECT_EQ(clipboard_write(&clipboard), -1);
    std::string output = captured_stdout();
    EXPECT_NE(output.find("\t" + state_directory + "/quorvedit/clipboard\n"), std::string::npos)
        << output;
    // The system's text for ENOTDIR, because a path that goes through a regular file cannot be
    // opened.
    EXPECT_NE(output.find("Not a directory"), std::string::npos) << output;
}

// Two writers replace the file over and over while a reader reads it: every
// read finds one writer's whole file.
TEST_F(clipboard_test, two_editors_copying_at_once_never_leave_a_half_file) {
    clipboard_struct first;
    clipboard_struct second;
    for (int i = 0; i < 3000; i++) {
        // The first object lies at 0, 0, as the primary must. The largest x is 8 * 2999 = 23992,
        // which still fits 16 bits. The file takes 21022 bytes against 29 for the second one, so a
        // mixture of the two would not parse.
        first.objects.push_back({i % 2, static_cast<Uint16>(i), static_cast<Sint16>(8 * i),
                                 static_cast<Sint16>(2 * i)});
    }
    second.objects = {{1, 42, 0, 0}};
    first.primary = 0;
    second.primary = 0;
    // Written once before the fork, so that the reader finds a file from its first round on.
    ASSERT_EQ(clipboard_write(&first), 0);
    const int rounds = 40;
    pid_t writers[2];
    for (int w = 0; w < 2; w++) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            for (int i = 0; i < rounds; i++) {
                if (clipboard_write(w == 0 ? &first : &second) != 0) {
                    // _exit ends the child without running the test program's exit handlers or
                    // flushing the output buffers it inherited.
                    _exit(1);
                }
            }
            _exit(0);
        }
    }
    int reads = 0;
    int failures = 0;
    bool ended[2] = {false, false};
    int status[2] = {-1, -1};
    while (!ended[0] || !ended[1]) {
        clipboard_struct read;
        // A failed read counts at once, and the comparison is reached only after a successful one.
        if (clipboard_read(&read) != 0 || !(same(read, first) || same(read, second))) {
            failures++;
        }
        reads++;
        for (int w = 0; w < 2; w++) {
            // WNOHANG returns 0 while a writer still runs, so the reading goes on. Once a writer
            // is collected, the || keeps waitpid from being called for it again, which would fail
            // because the child no longer exists.
            ended[w] = ended[w] || waitpid(writers[w], &status[w], WNOHANG) == writers[w];
        }
    }
    for (int w = 0; w < 2; w++) {
        EXPECT_TRUE(WIFEXITED(status[w]) && WEXITSTATUS(status[w]) == 0) << "writer " << w;
    }
    EXPECT_EQ(failures, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, 1);
    // Nothing but the file is left: no writer's temporary.
    EXPECT_EQ(list_directory(state_directory + "/quorvedit"),
              std::vector<std::string>{"clipboard"});
}

} // namespace
