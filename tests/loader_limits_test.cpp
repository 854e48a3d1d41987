// File size limits of every loader: a file at its limit loads, one a byte
// longer (or gigabytes longer) is refused with one line, and the parse of
// bytes held in memory refuses the same length with the same line.
#include <fcntl.h>
#include <functional>
#include <regex>
#include <unistd.h>

#include "cmp.h"
#include "graphics.h"
#include "raw.h"
#include "style.h"
#include "test_support.h"
#include "tribe.h"

namespace {

// A file of size zero bytes, written as a hole: a file of gigabytes costs no disk.
void write_zeros(const std::string &path, off_t size) {
    // O_TRUNC matters because the same path is written again for each length tried: the old
    // contents go first, so the file holds nothing but the zeros that ftruncate adds.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed ASSERT returns from this helper only, not from the test that called it, so the
    // caller still runs its load and reports that too.
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(ftruncate(fd, size), 0) << path;
    ASSERT_EQ(close(fd), 0) << path;
}

// The output must be exactly one line refusing path as longer than limit,
// printed by a statement of source that prints that line.
void expect_too_long(const std::string &output, const std::string &source, const std::string &path,
                     size_t limit) {
    // The match holds iterators into output rather than copies, so output has to outlive every use
    // of it below.
    std::smatch match;
    std::string meant = path + ": longer than " + std::to_string(limit) + " bytes";
    // The whole output must match, and since a dot does not match a newline, a second line or a
    // missing final newline fails here. The text "src/raw.cpp:12\tX.RAW: longer than 9 bytes\n"
    // would split into "src/raw.cpp", "12" and "X.RAW: longer than 9 bytes". Stopping on a
    // mismatch also keeps std::stoi below from being given an empty group.
    ASSERT_TRUE(std::regex_match(output, match, std::regex("([^:\t]*):([0-9]+)\t(.*)\n")))
        << output;
    EXPECT_EQ(match[1], source);
    EXPECT_EQ(match[3], meant);
    // The backslashes are doubled because the format is sought as it is spelled in the source
    // text, where \t and \n are still two characters each.
    EXPECT_TRUE(reports_from_here(source_line(source, std::stoi(match[2])),
                                  "%s:%d\\t%s: longer than %zu bytes\\n"))
        << output << " does not name a reporting statement";
}

// One row of the table: the file to stretch, the limit it is held to, the source file that must
// print the refusal, and the call that reads it.
struct limit_case {
    const char *source;
    const char *path;
    size_t limit;
    // Files the load needs besides path, written empty.
    std::vector<const char *> companions;
    // Gives 0 when the load succeeds and -1 when it is refused. The lambdas stored here capture
    // the fixture by reference, so a row must not outlive its test.
    std::function<int()> load;
};

class loader_limits : public scratch_test {
  protected:
    // Runs after a failed assertion as well, so whatever a load left behind is still freed, and
    // before the base fixture takes down its own state.
    void TearDown() override {
        release();
        scratch_test::TearDown();
    }
    // Releases whatever the cases loaded, so that each load starts empty.
    void release() {
        // These calls also meet records that hold nothing: the first release comes before any
        // load, and some records are still zeroed when it runs again.
        style_free(&style_record);
        cmp_free(&cmp_record);
        graphics_free(&graphics_record);
        raw_free(&raw_record);
        tribe_free(&tribe_record);
        // The loose arrays filled by style_load_objects and style_load_blocks have no record of
        // their own. Lending them to slot 0 of a temporary, otherwise zeroed style_struct lets
        // style_free release them like any others.
        style_struct owner = {};
        owner.objects[0] = objects;
        owner.object[0] = object;
        owner.blocks[0] = blocks;
        owner.block[0] = block;
        style_free(&owner);
        // The temporary held copies of these pointers, so the members must be cleared here or the
        // next release would free the same arrays twice.
        objects = 0;
        object = nullptr;
        blocks = 0;
        block = nullptr;
    }
    style_struct style_record = {};
    cmp_struct cmp_record = {};
    graphics_struct graphics_record = {};
    raw_struct raw_record = {};
    tribe_struct tribe_record = {};
    // Count and array pairs for the functions that load a single object or block file; they change
    // together.
    int objects = 0;
    style_object_struct *object = nullptr;
    int blocks = 0;
    style_block *block = nullptr;
};

} // namespace

TEST_F(loader_limits, every_file_is_read_up_to_its_limit_and_refused_beyond_it) {
    // The list includes the file under test itself. That works because companions are written
    // first and the stretched file then replaces its empty version.
    const std::vector<const char *> style_files = {
        "STYLES/DATA000.PAL", "STYLES/TEMP000.OBJ",  "STYLES/TEMP000.FRL",
        "STYLES/TEMP000.BLK", "STYLES/PERM000.OBJ",  "STYLES/PERM000.FRL",
        "STYLES/PERM000.BLK", "STYLES/OBJEC000.IND", "STYLES/OBJEC000.CMP"};
    // Where a load reads a pair of files, each has its own row with the other as companion, so
    // both limits are reached through the same call.
    const std::vector<limit_case> cases = {
        {"src/style.cpp", "STYLES/DATA000.PAL", style_file_limit, style_files,
         [&] { return style_load(&style_record, 0); }},
        {"src/style.cpp", "STYLES/TEMP000.BLK", style_file_limit, style_files,
         [&] { return style_load(&style_record, 0); }},
        {"src/style.cpp",
         "STYLES/A.OBJ",
         style_file_limit,
         {"STYLES/A.FRL"},
         [&] { return style_load_objects(&objects, &object, "STYLES/A.OBJ", "STYLES/A.FRL"); }},
        {"src/style.cpp",
         "STYLES/A.FRL",
         style_file_limit,
         {"STYLES/A.OBJ"},
         [&] { return style_load_objects(&objects, &object, "STYLES/A.OBJ", "STYLES/A.FRL"); }},
        {"src/style.cpp",
         "STYLES/A.BLK",
         style_file_limit,
         {},
         [&] { return style_load_blocks(&blocks, &block, "STYLES/A.BLK"); }},
        {"src/cmp.cpp",
         "GRAPHICS/SET.IND",
         cmp_index_file_limit,
         {"GRAPHICS/SET.CMP"},
         [&] { return cmp_load(&cmp_record, "GRAPHICS/SET"); }},
        {"src/cmp.cpp",
         "GRAPHICS/SET.CMP",
         cmp_stream_file_limit,
         {"GRAPHICS/SET.IND"},
         [&] { return cmp_load(&cmp_record, "GRAPHICS/SET"); }},
        {"src/graphics.cpp",
         "GRAPHICS/SET.DIN",
         graphics_sizes_file_limit,
         {"GRAPHICS/SET.DEL"},
         [&] { return graphics_load(&graphics_record, "GRAPHICS/SET"); }},
        {"src/graphics.cpp",
         "GRAPHICS/SET.DEL",
         graphics_frames_file_limit,
         {"GRAPHICS/SET.DIN"},
         [&] { return graphics_load(&graphics_record, "GRAPHICS/SET"); }},
        {"src/tribe.cpp",
         "GRAPHICS/TRIBE000.PAL",
         tribe_palette_file_limit,
         {"GRAPHICS/TRIBE000.IND", "GRAPHICS/TRIBE000.CMP", "GRAPHICS/TPANL000.DIN",
          "GRAPHICS/TPANL000.DEL"},
         [&] { return tribe_load(&tribe_record, 0); }},
        {"src/raw.cpp",
         "GRAPHICS/PIC.RAW",
         raw_file_limit,
         {},
         [&] { return raw_load(&raw_record, "GRAPHICS/PIC"); }},
    };
    for (const limit_case &c : cases) {
        SCOPED_TRACE(c.path);
        // Written afresh for each row, since an earlier row may have removed a file that this one
        // needs: DATA000.PAL is stretched and deleted by the first row, then is a companion in the
        // second.
        for (const char *companion : c.companions) {
            write_file(companion, {});
        }
        // The last length is 4294967297, which becomes 1 if cut to 32 bits, so a loader that
        // narrowed the length before comparing would take the file as tiny. off_t must be wider
        // than 32 bits for the shift.
        const off_t sizes[] = {static_cast<off_t>(c.limit), static_cast<off_t>(c.limit) + 1,
                               (off_t(1) << 32) + 1};
        for (off_t size : sizes) {
            SCOPED_TRACE("length " + std::to_string(size));
            write_zeros(c.path, size);
            // The load at the limit succeeds and may leave data behind, so it is dropped before
            // the next length is tried.
            release();
            capture_stdout();
            int result = c.load();
            std::string output = captured_stdout();
            // At the limit, success alone is not enough: the load must also print nothing.
            if (size == static_cast<off_t>(c.limit)) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(output, "");
            } else {
                EXPECT_EQ(result, -1);
                expect_too_long(output, c.source, c.path, c.limit);
            }
        }
        // The file still has its longest length here; removing it keeps it out of the rows that
        // follow.
        remove(c.path);
    }
    // What the loads refused left every record empty.
    EXPECT_EQ(style_record.objects[1], 0);
    EXPECT_EQ(cmp_record.animations, 0);
    EXPECT_EQ(graphics_record.frames, 0);
    // The PIC.RAW row runs last and its final load is refused just after a release, so a frame
    // found here would come from a refused load.
    EXPECT_EQ(raw_record.frame, nullptr);
}

// The parse functions take bytes held anywhere; they refuse the lengths the
// loaders refuse, with the same line, and touch none of their results.
TEST_F(loader_limits, parses_refuse_bytes_beyond_the_file_limits_alike) {
    // The short partner for parses that take two buffers, so that the line printed has to name the
    // long one.
    bytes small(64, 0);
    // Unlike the holes used for files, these buffers take real memory, so each is only one byte
    // past its limit. The lambdas below refer to them, so they must last until the loop ends.
    bytes style_over(style_file_limit + 1, 0);
    bytes index_over(cmp_index_file_limit + 1, 0);
    bytes stream_over(cmp_stream_file_limit + 1, 0);
    bytes sizes_over(graphics_sizes_file_limit + 1, 0);
    bytes frames_over(graphics_frames_file_limit + 1, 0);
    bytes raw_over(raw_file_limit + 1, 0);
    // Only the addresses of these locals matter: they are recognisable values that a parse would
    // have to overwrite to store a result.
    style_object_struct object_sentinel = {};
    style_block block_sentinel = {};
    cmp_animation_struct animation_sentinel = {};
    struct parse_case {
        const char *source;
        const char *path;
        size_t limit;
        std::function<int()> parse;
    };
    // The names are passed in only to appear in the printed line; no such files are written.
    // Parses with two buffers get two rows, with the long buffer changing sides.
    const std::vector<parse_case> cases = {
        {"src/style.cpp", "X.OBJ", style_file_limit,
         [&] {
             return style_parse_objects(style_over.data(), style_over.size(), small.data(),
                                        small.size(), "X.OBJ", "X.FRL", &objects, &object);
         }},
        {"src/style.cpp", "X.FRL", style_file_limit,
         [&] {
             return style_parse_objects(small.data(), small.size(), style_over.data(),
                                        style_over.size(), "X.OBJ", "X.FRL", &objects, &object);
         }},
        {"src/style.cpp", "X.BLK", style_file_limit,
         [&] {
             return style_parse_blocks(style_over.data(), style_over.size(), "X.BLK", &blocks,
                                       &block);
         }},
        {"src/cmp.cpp", "X.IND", cmp_index_file_limit,
         [&] {
             return cmp_parse(index_over.data(), index_over.size(), small.data(), small.size(),
                              "X.IND", "X.CMP", &cmp_record);
         }},
        {"src/cmp.cpp", "X.CMP", cmp_stream_file_limit,
         [&] {
             return cmp_parse(small.data(), small.size(), stream_over.data(), stream_over.size(),
                              "X.IND", "X.CMP", &cmp_record);
         }},
        {"src/graphics.cpp", "X.DIN", graphics_sizes_file_limit,
         [&] {
             return graphics_parse(sizes_over.data(), sizes_over.size(), small.data(), small.size(),
                                   "X.DIN", "X.DEL", &graphics_record);
         }},
        {"src/graphics.cpp", "X.DEL", graphics_frames_file_limit,
         [&] {
             return graphics_parse(small.data(), small.size(), frames_over.data(),
                                   frames_over.size(), "X.DIN", "X.DEL", &graphics_record);
         }},
        {"src/raw.cpp", "X.RAW", raw_file_limit,
         [&] { return raw_parse(raw_over.data(), raw_over.size(), "X.RAW", &raw_record); }},
    };
    for (const parse_case &c : cases) {
        SCOPED_TRACE(c.path);
        // Set again for every row, so a change made by one parse cannot show up as a failure of
        // the next. The counts are arbitrary non-zero marks and do not describe the sentinels:
        // objects is 5 while object points at one.
        objects = 5;
        object = &object_sentinel;
        blocks = 3;
        block = &block_sentinel;
        cmp_record = {2, &animation_sentinel};
        graphics_record = {7, nullptr, nullptr};
        raw_record = {9, nullptr};
        capture_stdout();
        EXPECT_EQ(c.parse(), -1);
        expect_too_long(captured_stdout(), c.source, c.path, c.limit);
        // All the results are compared after every row, including those the parse was not given.
        EXPECT_EQ(objects, 5);
        EXPECT_EQ(object, &object_sentinel);
        EXPECT_EQ(blocks, 3);
        EXPECT_EQ(block, &block_sentinel);
        EXPECT_EQ(cmp_record.animations, 2);
        EXPECT_EQ(cmp_record.animation, &animation_sentinel);
        EXPECT_EQ(graphics_record.frames, 7);
        EXPECT_EQ(raw_record.size, 9);
    }
    // The sentinels live on the stack, and TearDown would otherwise pass their addresses to the
    // free functions. Nothing in the loop returns from the test early, so this reset is reached
    // even when checks fail.
    objects = 0;
    object = nullptr;
    blocks = 0;
    block = nullptr;
    cmp_record = {};
    graphics_record = {};
    raw_record = {};
}
