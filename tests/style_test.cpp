// Style files and drawing: the component scaling, the palette, object
// definitions and their frames, blocks, the load order and its diagnostics,
// malformed and oversized files, and the clipped drawing of an object frame.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <fstream>
#include <regex>
#include <sys/mman.h>
#include <unistd.h>

#include "style.h"
#include "test_support.h"

namespace {

// Short name for the empty cell, so that the expected grids below can be read as grids.
const Uint16 E = style_empty_cell;

// The members stand in file order and are filled by position in the tests, so reordering them
// would silently change the records. They are wider than the file's fields, which object_file
// narrows when it writes them.
struct record_fields {
    unsigned id, unknown0, frl, unknown1, width, height, frames, unknown2, unknown3;
};

// Object-file records: 15 bytes each, in the file's field order.
bytes object_file(const std::vector<record_fields> &records) {
    // Four 16-bit words, three bytes and two more words make 8 + 3 + 4 = 15 bytes, with no padding
    // between records.
    bytes out;
    for (const record_fields &r : records) {
        put_u16(&out, r.id);
        put_u16(&out, r.unknown0);
        put_u16(&out, r.frl);
        put_u16(&out, r.unknown1);
        put_u8(&out, r.width);
        put_u8(&out, r.height);
        put_u8(&out, r.frames);
        put_u16(&out, r.unknown2);
        put_u16(&out, r.unknown3);
    }
    return out;
}

// The frame-list offset comes last here although it stands before the sizes in the record. The id
// is 1 for all definitions made this way.
record_fields definition(unsigned width, unsigned height, unsigned frames, unsigned frl) {
    return {1, 0, frl, 0, width, height, frames, 0, 0};
}

// A frame-list file made of pieces placed at chosen offsets; gaps are zeros.
bytes place(const std::vector<std::pair<size_t, bytes>> &pieces) {
    // Pieces may come in any order, and where two overlap the later one wins. A word at 0 and a
    // dense entry with one value at 2 give 2 + 5 = 7 bytes.
    bytes out;
    for (const auto &[offset, piece] : pieces) {
        // The file only grows, so a piece placed before the current end does not cut off what is
        // already there.
        if (out.size() < offset + piece.size()) {
            out.resize(offset + piece.size(), 0);
        }
        std::copy(piece.begin(), piece.end(), out.begin() + static_cast<long>(offset));
    }
    return out;
}

// Serves as a frame-offset table: one 16-bit word per frame, holding the position of that frame's
// entry from the start of the file.
bytes words(const std::vector<unsigned> &values) {
    bytes out;
    for (unsigned v : values) {
        put_u16(&out, v);
    }
    return out;
}

// The header is 5 bytes long: type 0, the record count and the file offset of the records. An
// entry at 2 therefore ends at 7, which is why so many cases place their records there. The count
// is not tied to the records really written, so a test can claim more than the file holds.
bytes sparse(unsigned count, unsigned data) {
    bytes out;
    put_u8(&out, 0);
    put_u16(&out, count);
    put_u16(&out, data);
    return out;
}

// Sparse cell records: column, row, value.
bytes records(const std::vector<std::array<unsigned, 3>> &cells) {
    // Four bytes per record. Column and row are single bytes, so 255 is the largest coordinate a
    // record can name.
    bytes out;
    for (const auto &c : cells) {
        put_u8(&out, c[0]);
        put_u8(&out, c[1]);
        put_u16(&out, c[2]);
    }
    return out;
}

// Type 1 has a 3-byte header and its values follow directly, without an offset. The count is
// passed apart from the values so that the two can disagree.
bytes dense(unsigned count, const std::vector<unsigned> &values) {
    bytes out;
    put_u8(&out, 1);
    put_u16(&out, count);
    for (unsigned v : values) {
        put_u16(&out, v);
    }
    return out;
}

// Meant for sizes below the current one. A larger size would lengthen the file with zeros instead.
bytes cut(bytes data, size_t size) {
    data.resize(size);
    return data;
}

// Copies width times height cells, row by row, out of frame j. The frame has to exist and have its
// cells allocated, since nothing is checked here.
std::vector<Uint16> frame_cells(const style_object_struct &d, int j) {
    size_t cells = static_cast<size_t>(d.width) * d.height;
    return std::vector<Uint16>(d.frame[j], d.frame[j] + cells);
}

class style_files : public scratch_test {
  protected:
    void TearDown() override {
        // The fixture cleans up two kinds of results: a whole style through style_free, and the
        // bare arrays from the single loaders by hand, frame cells first, then the frame arrays,
        // then the definitions.
        style_free(&loaded);
        for (int i = 0; i < objects; i++) {
            for (int j = 0; j < object[i].frames; j++) {
                free(object[i].frame[j]);
            }
            free(object[i].frame);
        }
        free(object);
        free(block);
        scratch_test::TearDown();
    }
    // Loads STYLES/PERM000.OBJ and .FRL through style_load_objects.
    int load_objects(const bytes &obj, const bytes &frl) {
        // The results go straight into the fixture's members. Arrays from an earlier call have to
        // be released first, or their pointers are lost.
        write_file("STYLES/PERM000.OBJ", obj);
        write_file("STYLES/PERM000.FRL", frl);
        return style_load_objects(&objects, &object, "STYLES/PERM000.OBJ", "STYLES/PERM000.FRL");
    }
    style_struct loaded = {};
    int objects = 0;
    style_object_struct *object = nullptr;
    int blocks = 0;
    style_block *block = nullptr;
};

} // namespace

TEST(style_scale_component, telling_values) {
    // The factor lies just under 255 / 63, so multiples of 21 fall just short of a whole number:
    // 21 gives 84 and not 85, 42 gives 169 and 63 gives 254.
    const unsigned v[] = {0, 1, 2, 15, 16, 20, 21, 22, 31, 32, 41, 42, 43, 62, 63};
    const unsigned result[] = {0, 4, 8, 60, 64, 80, 84, 89, 125, 129, 165, 169, 174, 250, 254};
    for (size_t i = 0; i < sizeof v / sizeof v[0]; i++) {
        EXPECT_EQ(style_scale_component(static_cast<Uint8>(v[i])), result[i]) << "v " << v[i];
    }
}

TEST(style_scale_component, every_byte_follows_the_single_precision_factor) {
    for (unsigned v = 0; v < 256; v++) {
        // The factor as a fraction over 2 to the 18th. The largest product, 255 * 1061059, still
        // fits 32 bits. Components above 63 wrap to a byte: 64 gives 259, which is 3.
        EXPECT_EQ(style_scale_component(static_cast<Uint8>(v)), ((v * 1061059u) >> 18) % 256)
            << "v " << v;
    }
}

TEST_F(style_files, palette_components_are_scaled_and_the_fourth_member_kept) {
    bytes pal;
    for (unsigned i = 0; i < 208; i++) {
        // The three components run differently through 0 to 63, so a swap of red, green and blue
        // would show.
        put_u8(&pal, i % 64);
        put_u8(&pal, (i * 5 + 21) % 64);
        put_u8(&pal, 63 - i % 64);
    }
    put_u8(&pal, 63); // a 209th entry is not read
    write_file("STYLES/DATA000.PAL", pal);
    // Set beforehand to a value the file does not supply, so that a loader writing the fourth
    // member is caught.
    for (SDL_Color &c : loaded.palette) {
        c.unused = 0x5A;
    }
    capture_stdout();
    // The load fails because only the palette exists, but the palette has been filled by then and
    // can be checked.
    EXPECT_EQ(style_load(&loaded, 0), -1);
    captured_stdout();
    for (unsigned i = 0; i < 208; i++) {
        EXPECT_EQ(loaded.palette[i].r, ((i % 64) * 1061059u) >> 18) << i;
        EXPECT_EQ(loaded.palette[i].g, (((i * 5 + 21) % 64) * 1061059u) >> 18) << i;
        EXPECT_EQ(loaded.palette[i].b, ((63 - i % 64) * 1061059u) >> 18) << i;
        EXPECT_EQ(loaded.palette[i].unused, 0x5A) << i;
    }
    EXPECT_EQ(loaded.palette[0].b, 254);
    EXPECT_EQ(loaded.palette[0].g, 84);
    // Entry 207 is the last one. Its red is 207 % 64 = 15, which scales to 60.
    EXPECT_EQ(loaded.palette[207].r, 15 * 4);
}

TEST_F(style_files, components_past_the_end_of_a_short_palette_are_0) {
    // Ten bytes: three whole entries and the red of a fourth.
    write_file("STYLES/DATA000.PAL", {63, 42, 22, 63, 42, 22, 63, 42, 22, 63});
    for (SDL_Color &c : loaded.palette) {
        // Filled with a value other than 0, so the zeros expected below must have been written by
        // the loader.
        c.r = c.g = c.b = 0x77;
    }
    capture_stdout();
    EXPECT_EQ(style_load(&loaded, 0), -1);
    captured_stdout();
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(loaded.palette[i].r, 254);
        EXPECT_EQ(loaded.palette[i].g, 169);
        EXPECT_EQ(loaded.palette[i].b, 89);
    }
    // The cut goes through the middle of an entry: the red that was in the file is kept and only
    // the green and blue become 0.
    EXPECT_EQ(loaded.palette[3].r, 254);
    EXPECT_EQ(loaded.palette[3].g, 0);
    EXPECT_EQ(loaded.palette[3].b, 0);
    for (int i = 4; i < 208; i++) {
        EXPECT_EQ(loaded.palette[i].r | loaded.palette[i].g | loaded.palette[i].b, 0) << i;
    }
}

// The files of style 7 in load order, each made to exist in turn: every load
// stops at the first missing one, reports it alone and keeps what came before.
TEST_F(style_files, load_stops_at_the_first_missing_file_in_order) {
    // The table's single word points at offset 2, where a dense entry sets the one cell to 0. The
    // TEMP and PERM definitions all have one cell and one frame, so the same bytes serve both.
    bytes frl = place({{0, words({2})}, {2, dense(1, {0})}});
    const std::vector<std::pair<std::string, bytes>> files = {
        {"STYLES/DATA007.PAL", bytes(624, 21)},
        {"STYLES/TEMP007.OBJ", object_file({definition(1, 1, 1, 0), definition(1, 1, 1, 0)})},
        {"STYLES/TEMP007.FRL", frl},
        {"STYLES/TEMP007.BLK", bytes(48, 9)},
        {"STYLES/PERM007.OBJ", object_file({definition(1, 1, 1, 0)})},
        {"STYLES/PERM007.FRL", frl},
        {"STYLES/PERM007.BLK", bytes(16, 9)},
        {"STYLES/OBJEC007.IND", {0, 0, 0, 0, 1, 0}},
        {"STYLES/OBJEC007.CMP", {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    // In round k the first k files exist and file k is the missing one. The last round, with all
    // nine present, is the one that succeeds.
    for (size_t k = 0; k <= files.size(); k++) {
        SCOPED_TRACE("files present: " + std::to_string(k));
        style_struct s = {};
        capture_stdout();
        int result = style_load(&s, 7);
        std::string output = captured_stdout();
        if (k < files.size()) {
            EXPECT_EQ(result, -1);
            // The object file comes first: with it and its frame list both
            // missing, only the object file is named.
            std::string source = k < 7 ? "src/style.cpp" : "src/cmp.cpp";
            // The last two files, .IND and .CMP, are reported from src/cmp.cpp, the others from
            // src/style.cpp. Demanding a single report shows that the load does not go on after a
            // failure.
            expect_missing_reports(output, {{source, files[k].first}});
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(output, "");
        }
        // The palette bytes are 21, which scale to 84.
        EXPECT_EQ(s.palette[100].r, k >= 1 ? 84 : 0);
        // Definitions need the object file and its frame list together, so they appear from the
        // third file on. The TEMP files fill type 1 and the PERM files type 0.
        EXPECT_EQ(s.objects[1], k >= 3 ? 2 : 0);
        EXPECT_EQ(s.object[1] != nullptr, k >= 3);
        // 48 bytes are three blocks of 16.
        EXPECT_EQ(s.blocks[1], k >= 4 ? 3 : 0);
        EXPECT_EQ(s.block[1] != nullptr, k >= 4);
        EXPECT_EQ(s.objects[0], k >= 6 ? 1 : 0);
        EXPECT_EQ(s.object[0] != nullptr, k >= 6);
        EXPECT_EQ(s.blocks[0], k >= 7 ? 1 : 0);
        EXPECT_EQ(s.block[0] != nullptr, k >= 7);
        EXPECT_EQ(s.skill.animations, k >= 9 ? 1 : 0);
        // A style left half filled by a failed load is released in the same way as a whole one.
        style_free(&s);
        if (k < files.size()) {
            // Written after the checks, so the next round gets exactly one file further.
            write_file(files[k].first, files[k].second);
        }
    }
}

TEST_F(style_files, file_names_carry_the_style_number_with_three_digits_at_least) {
    const std::pair<int, const char *> cases[] = {{7, "STYLES/DATA007.PAL"},
                                                  {0, "STYLES/DATA000.PAL"},
                                                  {1234, "STYLES/DATA1234.PAL"},
                                                  {-5, "STYLES/DATA-05.PAL"}};
    // No file exists yet, so the palette is the name reported for each number. The three places
    // include the sign: -5 becomes -05.
    for (const auto &[n, path] : cases) {
        capture_stdout();
        EXPECT_EQ(style_load(&loaded, n), -1);
        expect_missing_reports(captured_stdout(), {{"src/style.cpp", path}});
    }
    // An empty file counts as present. The load goes past it and the next name in order is
    // reported, with all four digits.
    write_file("STYLES/DATA1234.PAL", {});
    capture_stdout();
    EXPECT_EQ(style_load(&loaded, 1234), -1);
    expect_missing_reports(captured_stdout(), {{"src/style.cpp", "STYLES/TEMP1234.OBJ"}});
}

TEST_F(style_files, missing_object_files_leave_the_list_untouched) {
    // A local object stands in for an existing list. If its address and the count 5 come back
    // unchanged, the loader wrote neither result.
    style_object_struct sentinel = {};
    int before_objects = 5;
    style_object_struct *before_object = &sentinel;
    capture_stdout();
    EXPECT_EQ(style_load_objects(&before_objects, &before_object, "STYLES/A.OBJ", "STYLES/A.FRL"),
              -1);
    expect_missing_reports(captured_stdout(), {{"src/style.cpp", "STYLES/A.OBJ"}});
    // Now the object file can be read and only its frame list is missing. This failure comes later
    // in the load and still must not touch the results.
    write_file("STYLES/A.OBJ", object_file({definition(1, 1, 1, 0)}));
    capture_stdout();
    EXPECT_EQ(style_load_objects(&before_objects, &before_object, "STYLES/A.OBJ", "STYLES/A.FRL"),
              -1);
    expect_missing_reports(captured_stdout(), {{"src/style.cpp", "STYLES/A.FRL"}});
    EXPECT_EQ(before_objects, 5);
    EXPECT_EQ(before_object, &sentinel);
}

TEST_F(style_files, object_records_are_15_bytes_and_a_remainder_is_ignored) {
    // Less than one record is not an error: the load succeeds with a count of 0 and a null array,
    // so there is nothing to release between the rounds.
    for (size_t size = 0; size < 15; size++) {
        EXPECT_EQ(load_objects(bytes(size, 0x11), {}), 0) << size;
        EXPECT_EQ(objects, 0) << size;
        EXPECT_EQ(object, nullptr) << size;
    }
    // The words have two different bytes and differ from one another, so a swapped byte order or a
    // field read from the wrong place shows. The first record has width 0 with 11 frames, the
    // second no frames at all.
    bytes obj = object_file({{0x0102, 0x0304, 0x0506, 0x0708, 0, 0x0A, 0x0B, 0x0C0D, 0x0E0F},
                             {0xF1F2, 0xF3F4, 0, 0xF7F8, 2, 0, 0, 0xFCFD, 0xFEFF}});
    obj.push_back(0x99);
    // Two records of 15 bytes and one left over.
    ASSERT_EQ(obj.size(), 31u);
    ASSERT_EQ(load_objects(obj, {}), 0);
    ASSERT_EQ(objects, 2);
    const style_object_struct &a = object[0];
    EXPECT_EQ(a.id, 0x0102);
    EXPECT_EQ(a.unknown[0], 0x0304);
    EXPECT_EQ(a.frl, 0x0506);
    EXPECT_EQ(a.unknown[1], 0x0708);
    EXPECT_EQ(a.width, 0);
    EXPECT_EQ(a.height, 0x0A);
    EXPECT_EQ(a.frames, 0x0B);
    EXPECT_EQ(a.unknown[2], 0x0C0D);
    EXPECT_EQ(a.unknown[3], 0x0E0F);
    // Eleven frames without cells still get their frame array.
    ASSERT_NE(a.frame, nullptr);
    const style_object_struct &b = object[1];
    EXPECT_EQ(b.id, 0xF1F2);
    EXPECT_EQ(b.unknown[0], 0xF3F4);
    EXPECT_EQ(b.frl, 0);
    EXPECT_EQ(b.unknown[1], 0xF7F8);
    EXPECT_EQ(b.width, 2);
    EXPECT_EQ(b.height, 0);
    EXPECT_EQ(b.frames, 0);
    EXPECT_EQ(b.unknown[2], 0xFCFD);
    EXPECT_EQ(b.unknown[3], 0xFEFF);
}

// One definition with one frame whose offset table lies at frl.
TEST_F(style_files, frame_entries_set_the_cells_they_name_and_nothing_else) {
    struct case_ {
        const char *name;
        // The frl is the file offset of the definition's table, whose first word gives the entry
        // of frame 0. Only the offset counts: in one case the table is the last thing in the file.
        unsigned width, height, frl;
        // The cut files end inside a field. In the sparse one 18 bytes leave the third record 3 of
        // its 4 bytes. In the dense one 8 bytes leave the second value a single byte. What is
        // incomplete is dropped, and what came before it stays.
        bytes file;
        // The whole expected grid, row by row. In the 2 x 2 case the record for column 2 of row 0
        // must not set anything, although 0 * 2 + 2 is a valid index: columns have to be checked
        // on their own, not just the product.
        std::vector<Uint16> cells;
    } cases[] = {
        {"sparse column 3 row 1 of width 5 is cell 8",
         5,
         2,
         0,
         place({{0, words({2})}, {2, sparse(1, 7)}, {7, records({{3, 1, 0x0042}})}}),
         {E, E, E, E, E, E, E, E, 0x42, E}},
        {"a later sparse record for a cell wins",
         2,
         1,
         0,
         place(
             {{0, words({2})}, {2, sparse(3, 7)}, {7, records({{1, 0, 5}, {0, 0, 6}, {1, 0, 7}})}}),
         {6, 7}},
        {"sparse entry and data anywhere, the table last",
         3,
         1,
         40,
         place({{0, records({{2, 0, 0x0303}})}, {20, sparse(1, 0)}, {40, words({20})}}),
         {E, E, 0x0303}},
        {"sparse count 0",
         2,
         1,
         0,
         place({{0, words({2})}, {2, sparse(0, 7)}, {7, records({{0, 0, 1}})}}),
         {E, E}},
        {"dense count 0", 2, 1, 0, place({{0, words({2})}, {2, dense(0, {1, 2})}}), {E, E}},
        {"dense values follow the header, in cell order",
         3,
         2,
         0,
         place({{0, words({2})}, {2, dense(4, {10, 11, 12, 0xFFFF})}}),
         {10, 11, 12, E, E, E}},
        {"dense values beyond the grid",
         2,
         1,
         0,
         place({{0, words({2})}, {2, dense(4, {10, 11, 12, 13})}}),
         {10, 11}},
        {"sparse records outside the grid",
         2,
         2,
         0,
         place({{0, words({2})},
                {2, sparse(4, 7)},
                {7, records({{2, 0, 1}, {0, 2, 2}, {255, 255, 3}, {1, 1, 4}})}}),
         {E, E, E, 4}},
        {"an entry type other than 0 and 1",
         1,
         1,
         0,
         place({{0, words({2})}, {2, {2, 1, 0, 5, 0, 0, 0}}}),
         {E}},
        {"table past the end of the file",
         1,
         1,
         0x100,
         place({{0, words({2})}, {2, dense(1, {5})}}),
         {E}},
        {"table cut by the end of the file",
         1,
         1,
         6,
         place({{0, words({2})}, {2, dense(1, {5})}}),
         {E}},
        {"entry past the end of the file", 1, 1, 0, words({0x8000}), {E}},
        {"entry header cut by the end of the file",
         1,
         1,
         0,
         cut(place({{0, words({2})}, {2, sparse(1, 7)}}), 4),
         {E}},
        {"sparse data past the end of the file",
         1,
         1,
         0,
         place({{0, words({2})}, {2, sparse(1, 0xFFFF)}}),
         {E}},
        {"sparse data cut by the end of the file",
         3,
         1,
         0,
         cut(place({{0, words({2})},
                    {2, sparse(3, 7)},
                    {7, records({{0, 0, 1}, {1, 0, 2}, {2, 0, 3}})}}),
             7 + 4 + 4 + 3),
         {1, 2, E}},
        {"dense values cut by the end of the file",
         3,
         1,
         0,
         cut(place({{0, words({2})}, {2, dense(3, {7, 8, 9})}}), 2 + 3 + 2 + 1),
         {7, E, E}},
    };
    for (const case_ &c : cases) {
        SCOPED_TRACE(c.name);
        // The damaged frame lists load with success too. What cannot be read leaves cells empty
        // and does not fail the load.
        ASSERT_EQ(load_objects(object_file({definition(c.width, c.height, 1, c.frl)}), c.file), 0);
        ASSERT_EQ(objects, 1);
        ASSERT_EQ(object[0].frames, 1);
        EXPECT_EQ(frame_cells(object[0], 0), c.cells);
        // Released by hand before the next case overwrites the pointers. They are reset afterwards
        // so that TearDown does not release them a second time if a later case stops early.
        free(object[0].frame[0]);
        free(object[0].frame);
        free(object);
        object = nullptr;
        objects = 0;
    }
}

// Several definitions and frames reach tables and entries by offset only:
// shared tables, shared entries, and frames after an invalid one.
TEST_F(style_files, frames_are_reached_by_offset_and_may_share_tables_and_entries) {
    // The dense entry fills bytes 4 to 10, the sparse one 11 to 15 with its record at 50, and an
    // entry of unknown type 7 lies at 16. The table at 20 names them in the order 11, 4, 16, 4,
    // and the one at 30 names only 4.
    bytes frl = place({{4, dense(2, {1, 2})},
                       {11, sparse(1, 50)},
                       {16, {7, 0, 0}},
                       {20, words({11, 4, 16, 4})},
                       {30, words({4})},
                       {50, records({{1, 0, 0x0505}})}});
    // The second definition uses the first two words of the table the first one uses whole. The
    // last has no frames, so its offset past the end does not matter.
    bytes obj = object_file({definition(2, 1, 4, 20), definition(2, 1, 2, 20),
                             definition(1, 1, 1, 30), definition(9, 9, 0, 0xFFFF)});
    ASSERT_EQ(load_objects(obj, frl), 0);
    ASSERT_EQ(objects, 4);
    const std::vector<Uint16> x = {1, 2}, y = {E, 0x0505}, empty = {E, E};
    EXPECT_EQ(frame_cells(object[0], 0), y);
    EXPECT_EQ(frame_cells(object[0], 1), x);
    // The unknown entry type leaves this frame empty, and the frame after it is still decoded
    // because it is reached by its own offset.
    EXPECT_EQ(frame_cells(object[0], 2), empty);
    EXPECT_EQ(frame_cells(object[0], 3), x);
    EXPECT_EQ(frame_cells(object[1], 0), y);
    EXPECT_EQ(frame_cells(object[1], 1), x);
    // The shared entry holds two values, but this definition has one cell and takes just the
    // first.
    EXPECT_EQ(frame_cells(object[2], 0), std::vector<Uint16>{1});
    EXPECT_EQ(object[3].frames, 0);
    // Each frame owns its cells, even when its entry is shared.
    EXPECT_NE(object[0].frame[1], object[0].frame[3]);
}

TEST_F(style_files, definitions_that_ask_too_much_are_refused_before_allocating) {
    // Sparse records that all set cell 0, to the values 0, 1, 2 and so on.
    std::vector<std::array<unsigned, 3>> cell_0(16384);
    // Each record overwrites the one before it, so the value left in cell 0 tells how many were
    // read: 16383 after all of them.
    for (unsigned k = 0; k < cell_0.size(); k++) {
        cell_0[k] = {0, 0, k};
    }
    // The table's 255 words end at 510, before the entry at 600 that all of them name. That entry
    // claims 65535 records while the file holds 16384.
    bytes many_values = place({{0, words(std::vector<unsigned>(255, 600))},
                               {600, sparse(65535, 605)},
                               {605, records(cell_0)}});
    // The same claim of 65535 with only ten records behind it, so the last value is 9.
    bytes few_values = cut(many_values, 605 + 4 * 10);
    // 4194304 cells exactly: 64 frames of 255 x 255, one of 128 x 255, one of 64 x 1.
    std::vector<record_fields> cells_at_limit = {definition(255, 255, 64, 0xFFFF),
                                                 definition(128, 255, 1, 0xFFFF),
                                                 definition(64, 1, 1, 0xFFFF)};
    // One more column on the 64 x 1 definition adds one cell, to 4194305.
    std::vector<record_fields> cells_over = cells_at_limit;
    cells_over[2].width = 65;
    // With no width and no height these definitions use up frames but no cells, so only the frame
    // limit is tested: 257 * 255 + 1 is 65536.
    std::vector<record_fields> frames_at_limit(257, definition(0, 0, 255, 0));
    frames_at_limit.push_back(definition(0, 3, 1, 0));
    std::vector<record_fields> frames_over = frames_at_limit;
    // A second frame in the last definition brings the total to 65537.
    frames_over.back().frames = 2;
    struct case_ {
        const char *name;
        std::vector<record_fields> definitions;
        bytes frl;
        // The cell values are counted for each frame that reads them, even from a shared entry.
        // 255 + 1 frames with 16384 values each reach the limit and one more frame passes it. By
        // the claimed count of 65535, the case with ten records would be over it too.
        bool loads;
    } cases[] = {
        {"200 definitions of 255 frames of 255 x 255 cells",
         std::vector<record_fields>(200, definition(255, 255, 255, 0)),
         {},
         false},
        {"cells at the limit", cells_at_limit, {}, true},
        {"one cell over the limit", cells_over, {}, false},
        {"frames at the limit", frames_at_limit, {}, true},
        {"one frame over the limit", frames_over, {}, false},
        {"cell values at the limit",
         {definition(1, 1, 255, 0), definition(1, 1, 1, 0)},
         many_values,
         true},
        {"cell values over the limit",
         {definition(1, 1, 255, 0), definition(1, 1, 2, 0)},
         many_values,
         false},
        {"counts beyond what the file holds are not charged",
         {definition(1, 1, 255, 0), definition(1, 1, 255, 0)},
         few_values,
         true},
    };
    // The cases are built for these exact limits. If a limit changes, this stops the test before
    // cases that no longer sit on the edge can mislead.
    ASSERT_EQ(64 * 255 * 255 + 128 * 255 + 64, static_cast<int>(style_cells_limit));
    ASSERT_EQ(257 * 255 + 1, static_cast<int>(style_frames_limit));
    ASSERT_EQ(256 * 16384, static_cast<int>(style_values_limit));
    for (const case_ &c : cases) {
        SCOPED_TRACE(c.name);
        style_object_struct sentinel = {};
        int count = 5;
        style_object_struct *array = &sentinel;
        write_file("STYLES/PERM000.OBJ", object_file(c.definitions));
        write_file("STYLES/PERM000.FRL", c.frl);
        capture_stdout();
        int result = style_load_objects(&count, &array, "STYLES/PERM000.OBJ", "STYLES/PERM000.FRL");
        std::string output = captured_stdout();
        if (c.loads) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(output, "");
            ASSERT_EQ(count, static_cast<int>(c.definitions.size()));
            // A temporary style takes over the array so that style_free can release it with all
            // its frames.
            style_struct owner = {};
            owner.objects[0] = count;
            owner.object[0] = array;
            if (!c.frl.empty()) {
                // Only the cell-value cases have a frame list. Their definitions are 1 x 1, and
                // the one cell keeps the last record the file holds.
                Uint16 last = c.frl == few_values ? 9 : 16383;
                EXPECT_EQ(frame_cells(array[1], 0), std::vector<Uint16>{last});
            }
            style_free(&owner);
        } else {
            EXPECT_EQ(result, -1);
            // A refusal is reported on one line that names the object file, with some text after
            // it. The wording is left open.
            EXPECT_TRUE(std::regex_match(
                output, std::regex("src/style\\.cpp:[0-9]+\tSTYLES/PERM000\\.OBJ: [^\n]*\n")))
                << output;
            EXPECT_EQ(count, 5);
            // Both results still have the values from before the call, as after a missing file.
            EXPECT_EQ(array, &sentinel);
        }
    }
}

TEST_F(style_files, an_oversized_object_file_ends_the_style_load_there) {
    write_file("STYLES/DATA000.PAL", {});
    // 200 * 255 is 51000 frames, within the frame limit, but at 65025 cells each they ask for more
    // than three billion cells.
    write_file("STYLES/TEMP000.OBJ",
               object_file(std::vector<record_fields>(200, definition(255, 255, 255, 0))));
    // The frame list exists, so the failure has to come from the size and not from a missing file.
    write_file("STYLES/TEMP000.FRL", {});
    capture_stdout();
    EXPECT_EQ(style_load(&loaded, 0), -1);
    std::string output = captured_stdout();
    EXPECT_TRUE(std::regex_match(
        output, std::regex("src/style\\.cpp:[0-9]+\tSTYLES/TEMP000\\.OBJ: [^\n]*\n")))
        << output;
    // The palette before it and the frame list beside it are in place, but no part of the refused
    // definitions is handed out.
    EXPECT_EQ(loaded.objects[1], 0);
    EXPECT_EQ(loaded.object[1], nullptr);
}

TEST_F(style_files, block_records_are_16_bytes_de_interleaved) {
    // As with definitions, less than one record loads as an empty list with a null array.
    for (size_t size = 0; size < 16; size++) {
        write_file("STYLES/A.BLK", bytes(size, 0x22));
        ASSERT_EQ(style_load_blocks(&blocks, &block, "STYLES/A.BLK"), 0);
        EXPECT_EQ(blocks, 0) << size;
        EXPECT_EQ(block, nullptr) << size;
    }
    bytes blk;
    for (unsigned i = 0; i < 33; i++) {
        // 33 bytes: two blocks and one byte too many. The second block's bytes start at 16 + 100 =
        // 116, which sets them apart from the first block's.
        put_u8(&blk, i < 16 ? i : i + 100);
    }
    write_file("STYLES/A.BLK", blk);
    ASSERT_EQ(style_load_blocks(&blocks, &block, "STYLES/A.BLK"), 0);
    ASSERT_EQ(blocks, 2);
    // The file stores every fourth pixel together. Pixel p comes from byte p % 4 * 4 + p / 4, so
    // pixel 1 is byte 4 and pixel 5 is byte 5.
    const Uint8 first[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(block[0][i], first[i]) << i;
        EXPECT_EQ(block[1][i], first[i] + 116) << i;
    }
}

TEST_F(style_files, a_missing_block_file_leaves_the_blocks_untouched) {
    // Stands in for blocks loaded before: its address and the count 3 have to survive the failed
    // call.
    style_block sentinel = {};
    int count = 3;
    style_block *array = &sentinel;
    capture_stdout();
    EXPECT_EQ(style_load_blocks(&count, &array, "STYLES/NONE.BLK"), -1);
    expect_missing_reports(captured_stdout(), {{"src/style.cpp", "STYLES/NONE.BLK"}});
    EXPECT_EQ(count, 3);
    EXPECT_EQ(array, &sentinel);
}

TEST_F(style_files, free_empties_loaded_partial_and_empty_records_and_may_repeat) {
    // A zeroed record is a valid argument, and so is one that was already freed.
    style_free(&loaded);
    style_free(&loaded);
    EXPECT_EQ(loaded.objects[0] | loaded.objects[1] | loaded.blocks[0] | loaded.blocks[1], 0);

    // Both table words name the entry at 4, so the two frames of the TEMP definition come from one
    // entry and each must be released once.
    bytes frl = place({{0, words({4, 4})}, {4, dense(1, {0})}});
    write_file("STYLES/DATA002.PAL", bytes(624, 63));
    write_file("STYLES/TEMP002.OBJ", object_file({definition(2, 2, 2, 0)}));
    write_file("STYLES/TEMP002.FRL", frl);
    write_file("STYLES/TEMP002.BLK", bytes(32, 1));
    capture_stdout();
    EXPECT_EQ(style_load(&loaded, 2), -1); // no perm files: a partial style
    captured_stdout();
    ASSERT_EQ(loaded.objects[1], 1);
    // With these files added the same style number loads completely, which gives a whole style to
    // free beside the partial one.
    write_file("STYLES/PERM002.OBJ", object_file({definition(1, 1, 1, 0)}));
    write_file("STYLES/PERM002.FRL", frl);
    write_file("STYLES/PERM002.BLK", bytes(16, 1));
    write_file("STYLES/OBJEC002.IND", {0, 0, 0, 0, 2, 0});
    write_file("STYLES/OBJEC002.CMP", {0xFF, 0xFF, 0xFF, 0xFF, 0x11, 7});
    style_struct full = {};
    ASSERT_EQ(style_load(&full, 2), 0);
    for (style_struct *s : {&loaded, &full}) {
        style_free(s);
        for (int t = 0; t < 2; t++) {
            EXPECT_EQ(s->objects[t], 0);
            EXPECT_EQ(s->object[t], nullptr);
            EXPECT_EQ(s->blocks[t], 0);
            EXPECT_EQ(s->block[t], nullptr);
        }
        EXPECT_EQ(s->skill.animations, 0);
        EXPECT_EQ(s->skill.animation, nullptr);
        // A component of 63 scales to 254. The palette is part of the record itself and is not
        // allocated, so it is still there afterwards.
        EXPECT_EQ(s->palette[207].b, 254); // the palette stays
        // Freeing again has to find only empty lists. TearDown later frees the first of the two
        // once more.
        style_free(s);
    }
}

// Files to screen: the loaded blocks and cells draw where they belong.
TEST_F(style_files, a_loaded_object_draws_its_de_interleaved_blocks) {
    // The bytes are numbered by their place in the file, 0 to 15 and then 100 to 115, so each
    // pixel on the screen tells which byte it came from.
    bytes blk;
    for (unsigned i = 0; i < 16; i++) {
        put_u8(&blk, i);
    }
    for (unsigned i = 0; i < 16; i++) {
        put_u8(&blk, 100 + i);
    }
    write_file("STYLES/DATA003.PAL", {});
    write_file("STYLES/TEMP003.OBJ", object_file({{9, 0, 0, 0, 2, 1, 1, 0, 0}}));
    // The two records are stored right cell first: cell 1 takes block 0 and cell 0 takes block 1.
    // The blocks therefore appear in the opposite order to the file.
    write_file("STYLES/TEMP003.FRL",
               place({{0, words({2})}, {2, sparse(2, 7)}, {7, records({{1, 0, 0}, {0, 0, 1}})}}));
    write_file("STYLES/TEMP003.BLK", blk);
    // Empty files are enough for a complete load. They only have to exist.
    write_file("STYLES/PERM003.OBJ", {});
    write_file("STYLES/PERM003.FRL", {});
    write_file("STYLES/PERM003.BLK", {});
    write_file("STYLES/OBJEC003.IND", {});
    write_file("STYLES/OBJEC003.CMP", {});
    ASSERT_EQ(style_load(&loaded, 3), 0);
    test_surface s(24, 6, 24, 0xEE);
    // Two cells of 8 x 2 pixels at (3, 2) cover columns 3 to 18 of rows 2 and 3.
    style_blit_object(s.surface, 3, 2, &loaded, 1, 0, 0);
    // Block 1 on the left, then block 0, both in pixel order: the left one starts with file bytes
    // 0, 4, 8 and 12 of its block.
    const int top[16] = {100, 104, 108, 112, 101, 105, 109, 113, 0, 4, 8, 12, 1, 5, 9, 13};
    const int bottom[16] = {102, 106, 110, 114, 103, 107, 111, 115, 2, 6, 10, 14, 3, 7, 11, 15};
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(s.at(3 + i, 2), top[i]) << i;
        EXPECT_EQ(s.at(3 + i, 3), bottom[i]) << i;
    }
    // These four pixels touch the object on its left, right, top and bottom and must keep the
    // background.
    EXPECT_EQ(s.at(2, 2), 0xEE);
    EXPECT_EQ(s.at(19, 2), 0xEE);
    EXPECT_EQ(s.at(3, 1), 0xEE);
    EXPECT_EQ(s.at(3, 4), 0xEE);
}

namespace {

// A style built in memory for drawing. Type 0 has three blocks (0: all zero,
// 1: 0x10 + i, 2: 0x40 + i) and five definitions:
//   0: 3 x 2 cells, frame 0 {1, empty, 2, 0, 3 (no such block), 0xFFFE},
//      frame 1 {empty, 2, empty, empty, empty, 1};
//   1: width 0;  2: height 0;  3: no frames;  4: 1 x 1 cell {1}.
// Type 1 has definition 0 alike but its blocks did not load.
struct drawing_style {
    // The style holds pointers to this object's own arrays. A copy would still point into the one
    // it was copied from, so it is used in place and must outlive the drawing.
    drawing_style() {
        for (int i = 0; i < 16; i++) {
            blocks[0][i] = 0;
            blocks[1][i] = static_cast<Uint8>(0x10 + i);
            blocks[2][i] = static_cast<Uint8>(0x40 + i);
        }
        definitions[0] = {10, 3, 2, 2, 0, {}, frames0};
        definitions[1] = {11, 0, 2, 1, 0, {}, frames_other};
        definitions[2] = {12, 2, 0, 1, 0, {}, frames_other};
        definitions[3] = {13, 2, 2, 0, 0, {}, nullptr};
        definitions[4] = {14, 1, 1, 1, 0, {}, frames4};
        value.objects[0] = 5;
        value.object[0] = definitions;
        value.blocks[0] = 3;
        value.block[0] = blocks;
        // Type 1 shares the definitions but has a block count of 0, so none of its cells names a
        // block that exists.
        value.objects[1] = 1;
        value.object[1] = definitions;
    }
    Uint16 frame0[6] = {1, E, 2, 0, 3, 0xFFFE};
    Uint16 frame1[6] = {E, 2, E, E, E, 1};
    Uint16 cell4[1] = {1};
    Uint16 *frames0[2] = {frame0, frame1};
    // The frame of the definitions without width or height has no cells behind it. Looking one up
    // would go through a null pointer.
    Uint16 *frames_other[1] = {nullptr};
    Uint16 *frames4[1] = {cell4};
    style_object_struct definitions[5];
    style_block blocks[3];
    style_struct value = {};
};

// Drawing as a plain per-pixel loop: every pixel of every cell tested alone.
void reference_blit(std::vector<Uint8> *pixels, int w, int h, int pitch, long long x, long long y,
                    const style_struct &s, int type, int object, int frame) {
    // The position is long long, so adding the object's size to INT_MAX does not overflow. The
    // object and frame are not checked here and have to exist.
    const style_object_struct &d = s.object[type][object];
    for (int sy = 0; sy < d.height; sy++) {
        for (int sx = 0; sx < d.width; sx++) {
            Uint16 v = d.frame[frame][sy * d.width + sx];
            // An empty cell and a cell with a number at or past the block count are both skipped.
            // A byte of 0 inside a block is a colour like any other and is drawn.
            if (v == E || v >= s.blocks[type]) {
                continue;
            }
            for (int by = 0; by < 2; by++) {
                long long oy = y + 2 * sy + by;
                for (int bx = 0; bx < 8; bx++) {
                    long long ox = x + 8 * sx + bx;
                    // Tests against the width and not the pitch, so the padding at the end of a
                    // row counts as outside.
                    if (oy >= 0 && oy < h && ox >= 0 && ox < w) {
                        (*pixels)[oy * pitch + ox] = s.block[type][v][by * 8 + bx];
                    }
                }
            }
        }
    }
}

void fill_pattern(test_surface *s) {
    for (size_t i = 0; i < s->pixels.size(); i++) {
        // Values from 0x80 to 0xBC, which no block of drawing_style contains, so a drawn pixel
        // cannot pass for background. The period 61 divides none of the pitches used, so
        // neighbouring rows differ.
        s->pixels[i] = static_cast<Uint8>(0x80 + i % 61);
    }
}

} // namespace

TEST(style_blit_object, clips_at_every_edge_as_per_pixel_drawing_does) {
    drawing_style style_value;
    const style_struct &s = style_value.value;
    struct surface_size {
        int w, h, pitch;
    } sizes[] = {{37, 9, 48}, {24, 4, 24}, {5, 1, 8}, {3, 3, 3}};
    // The object is 24 pixels wide: at -24 it is just outside, at -23 its last column shows. At 36
    // one column is left on the widest surface and at 37 none. The extreme values catch an
    // overflow when the size is added.
    const int xs[] = {INT_MIN, -25, -24, -23, -13, -8, -4, -1, 0, 1, 13, 29, 33, 36, 37, INT_MAX};
    // Four pixel rows: at -4 the object is gone and at -3 one row is left. At 8 only the top row
    // shows on the tallest surface.
    const int ys[] = {INT_MIN, -5, -4, -3, -2, -1, 0, 1, 5, 7, 8, 9, INT_MAX};
    for (const surface_size &size : sizes) {
        for (int x : xs) {
            for (int y : ys) {
                for (int frame = 0; frame < 2; frame++) {
                    // One guard row below the surface shows a write past its end.
                    test_surface surface(size.w, size.h + 1, size.pitch, 0);
                    // The surface claims one row less than its buffer has, so that last row must
                    // come back unchanged.
                    surface.surface->h = size.h;
                    fill_pattern(&surface);
                    std::vector<Uint8> expected = surface.pixels;
                    reference_blit(&expected, size.w, size.h, size.pitch, x, y, s, 0, 0, frame);
                    style_blit_object(surface.surface, x, y, &s, 0, 0, frame);
                    // The whole buffer is compared, with the padding and the guard row, so a write
                    // outside the picture fails as surely as a wrong pixel.
                    ASSERT_EQ(surface.pixels, expected)
                        << size.w << " x " << size.h << " pitch " << size.pitch << " at (" << x
                        << ", " << y << ") frame " << frame;
                }
            }
        }
    }
}

TEST(style_blit_object, cuts_the_left_columns_and_the_top_row) {
    drawing_style style_value;
    test_surface surface(32, 8, 40, 0xEE);
    style_blit_object(surface.surface, -4, -1, &style_value.value, 0, 0, 0);
    // Cell (0, 0) is block 1: its bottom row, columns 4 to 7, lands on row 0.
    for (int c = 0; c < 4; c++) {
        // The block's second row starts at byte 8 and four columns are cut off, so column 0 shows
        // byte 12, which is 0x1C.
        EXPECT_EQ(surface.at(c, 0), 0x10 + 8 + 4 + c) << c;
    }
    EXPECT_EQ(surface.at(4, 0), 0xEE);  // cell (1, 0) is empty
    EXPECT_EQ(surface.at(12, 0), 0x48); // cell (2, 0) is block 2
    // The object's 24 columns end at 24 - 4 - 1 = 19, on the last byte of block 2. Column 20 is
    // already outside.
    EXPECT_EQ(surface.at(19, 0), 0x4F);
    EXPECT_EQ(surface.at(20, 0), 0xEE);
    // Cell (0, 1) is block 0, all zero: rows 1 and 2, columns 0 to 3.
    for (int c = 0; c < 4; c++) {
        EXPECT_EQ(surface.at(c, 1), 0) << c;
        EXPECT_EQ(surface.at(c, 2), 0) << c;
    }
    // Cells naming no block leave the surface alone, and no row past the
    // object's last (row 2) or any padding byte is written.
    EXPECT_EQ(surface.at(4, 1), 0xEE);
    // Cell (2, 1) holds 0xFFFE, which is not the empty mark but is far past the three blocks.
    EXPECT_EQ(surface.at(12, 2), 0xEE);
    EXPECT_EQ(surface.at(0, 3), 0xEE);
    for (int r = 0; r < 8; r++) {
        // The pitch is 40 and the width 32, so these eight bytes in each row are padding.
        for (int c = 32; c < 40; c++) {
            EXPECT_EQ(surface.at(c, r), 0xEE);
        }
    }
}

TEST(style_blit_object, a_frame_drawn_over_another_changes_only_its_filled_cells) {
    drawing_style style_value;
    test_surface surface(24, 4, 24, 0xEE);
    style_blit_object(surface.surface, 0, 0, &style_value.value, 0, 0, 0);
    // Drawn onto the same surface without clearing it: cells that are empty in frame 1 have to
    // leave frame 0's pixels alone.
    style_blit_object(surface.surface, 0, 0, &style_value.value, 0, 0, 1);
    EXPECT_EQ(surface.at(0, 0), 0x10); // frame 0's block 1 shows through
    EXPECT_EQ(surface.at(8, 0), 0x40); // frame 1's block 2 over an empty cell
    EXPECT_EQ(surface.at(16, 1), 0x48);
    // The zero block was drawn as colour 0 over the 0xEE background, so 0 does not mean
    // transparent.
    EXPECT_EQ(surface.at(0, 2), 0);     // frame 0's zero block
    EXPECT_EQ(surface.at(8, 3), 0xEE);  // empty in both
    EXPECT_EQ(surface.at(16, 2), 0x10); // frame 1's block 1 over a cell naming no block
    // The last pixel of the object's last cell, byte 15 of block 1.
    EXPECT_EQ(surface.at(23, 3), 0x1F);
}

TEST(style_blit_object, requests_for_what_does_not_exist_draw_nothing) {
    drawing_style style_value;
    struct case_ {
        const char *name;
        // The indices are just outside their lists where the name says so. The sizes of 0 and the
        // type without blocks use indices that do exist, so there the definition or the block list
        // has to stop the drawing.
        int type, object, frame;
    } cases[] = {
        {"type 2", 2, 0, 0},
        {"type -1", -1, 0, 0},
        {"object past the list", 0, 5, 0},
        {"object -1", 0, -1, 0},
        {"frame past the frames", 0, 0, 2},
        {"frame -1", 0, 0, -1},
        {"width 0", 0, 1, 0},
        {"height 0", 0, 2, 0},
        {"frame 0 of no frames", 0, 3, 0},
        {"a type whose blocks did not load", 1, 0, 0},
    };
    for (const case_ &c : cases) {
        test_surface surface(40, 10, 40, 0xEE);
        style_blit_object(surface.surface, 0, 0, &style_value.value, c.type, c.object, c.frame);
        EXPECT_EQ(surface.pixels, std::vector<Uint8>(400, 0xEE)) << c.name;
    }
    // The same surface does take a drawing that exists.
    test_surface surface(40, 10, 40, 0xEE);
    // Without this, a surface that could not be drawn on at all would pass the cases above.
    // Definition 4 is a single cell of block 1, whose last byte lands on (7, 1).
    style_blit_object(surface.surface, 0, 0, &style_value.value, 0, 4, 0);
    EXPECT_EQ(surface.at(7, 1), 0x1F);
}

// A definition without columns or rows is left before anything of its frames
// is read: here its frame array lies in a page that may not be read, so a
// single look at a frame or a cell would end the test with a fault.
TEST(style_blit_object, a_definition_of_width_or_height_0_reads_no_frame_and_no_cell) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // An address that is not null but allows no access: a check for null would let it through.
    void *unreadable = mmap(nullptr, page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(unreadable, MAP_FAILED);
    style_block block = {};
    // Both definitions claim two frames, so frames 0 and 1 are valid requests and only the width
    // or height of 0 can end the call early.
    style_object_struct definitions[2] = {
        {1, 0, 3, 2, 0, {}, static_cast<Uint16 **>(unreadable)},
        {2, 3, 0, 2, 0, {}, static_cast<Uint16 **>(unreadable)},
    };
    style_struct s = {};
    s.objects[0] = 2;
    s.object[0] = definitions;
    // One block is present, so an empty block list cannot be the reason why nothing is read.
    s.blocks[0] = 1;
    s.block[0] = &block;
    // Inside the surface, exactly one block outside at the top left, cut at the left, on the last
    // pixel and just past it. The early exit must not depend on the clipping.
    const int positions[][2] = {{0, 0}, {5, 3}, {-8, -2}, {-3, 0}, {39, 9}, {40, 10}};
    for (int object = 0; object < 2; object++) {
        for (const auto &at : positions) {
            for (int frame = 0; frame < 2; frame++) {
                test_surface surface(40, 10, 40, 0xEE);
                style_blit_object(surface.surface, at[0], at[1], &s, 0, object, frame);
                EXPECT_EQ(surface.pixels, std::vector<Uint8>(400, 0xEE))
                    << "definition " << object << " at (" << at[0] << ", " << at[1] << ")";
            }
        }
    }
    munmap(unreadable, page);
}

namespace {

// A scaled drawing as a plain loop: the full picture first (-1 where nothing
// is drawn), then each box pixel (i, j) takes the picture's pixel at
// ((2i + 1) * picture width / (2 * box width), likewise down).
void reference_scaled(std::vector<Uint8> *pixels, int w, int h, int pitch, long long x, long long y,
                      int box_w, int box_h, const style_struct &s, int type, int object,
                      int frame) {
    const style_object_struct &d = s.object[type][object];
    const long long picture_w = 8 * d.width;
    const long long picture_h = 2 * d.height;
    // Held as int so that -1 can mark a pixel nothing is drawn on, since 0 is a colour the blocks
    // do contain.
    std::vector<int> picture(static_cast<size_t>(picture_w * picture_h), -1);
    for (int sy = 0; sy < d.height; sy++) {
        for (int sx = 0; sx < d.width; sx++) {
            Uint16 v = d.frame[frame][sy * d.width + sx];
            if (v == E || v >= s.blocks[type]) {
                continue;
            }
            for (int p = 0; p < 16; p++) {
                // The 16 bytes of a block are two rows of eight: p / 8 is the row and p % 8 the
                // column within the cell.
                picture[(2 * sy + p / 8) * picture_w + 8 * sx + p % 8] = s.block[type][v][p];
            }
        }
    }
    for (long long j = 0; j < box_h; j++) {
        for (long long i = 0; i < box_w; i++) {
            // Twice the pixel's centre over twice the box width, so no fractions are needed. With
            // 24 columns in a box of 12, pixel 0 takes column 1 and pixel 11 column 23. As 2i + 1
            // stays below twice the box width, the result stays inside the picture. A box without
            // width does not get here, so there is no division by 0.
            long long px = (2 * i + 1) * picture_w / (2LL * box_w);
            long long py = (2 * j + 1) * picture_h / (2LL * box_h);
            int value = picture[py * picture_w + px];
            long long ox = x + i;
            long long oy = y + j;
            // Box pixels over an empty cell, or off the surface, leave what was there.
            if (value >= 0 && ox >= 0 && oy >= 0 && ox < w && oy < h) {
                (*pixels)[oy * pitch + ox] = static_cast<Uint8>(value);
            }
        }
    }
}

} // namespace

TEST(style_blit_object_scaled, at_full_size_it_draws_what_style_blit_object_draws) {
    drawing_style style_value;
    const style_struct &s = style_value.value;
    const int xs[] = {INT_MIN, -25, -23, -4, -1, 0, 1, 13, 33, 37, INT_MAX};
    const int ys[] = {INT_MIN, -4, -3, -1, 0, 1, 7, 9, INT_MAX};
    for (int x : xs) {
        for (int y : ys) {
            for (int frame = 0; frame < 2; frame++) {
                test_surface scaled(37, 10, 48, 0);
                // As in the clipping test above, the tenth row of the buffer is a guard below a
                // surface of nine.
                scaled.surface->h = 9;
                fill_pattern(&scaled);
                test_surface plain(37, 10, 48, 0);
                plain.surface->h = 9;
                fill_pattern(&plain);
                style_blit_object(plain.surface, x, y, &s, 0, 0, frame);
                // The object's own size is 24 x 4. There (2i + 1) * 24 / 48 rounds down to i, so
                // the scaled drawing has to agree pixel for pixel, clipping included.
                style_blit_object_scaled(scaled.surface, x, y, 24, 4, &s, 0, 0, frame);
                ASSERT_EQ(scaled.pixels, plain.pixels)
                    << "at (" << x << ", " << y << ") frame " << frame;
            }
        }
    }
}

TEST(style_blit_object_scaled, every_box_pixel_shows_the_picture_pixel_under_its_centre) {
    drawing_style style_value;
    const style_struct &s = style_value.value;
    // Reduced on both sides, on one, to a single pixel, enlarged, and boxes
    // whose sides do not divide the picture's 24 x 4.
    const int boxes[][2] = {{12, 2}, {12, 4}, {24, 1}, {1, 1}, {7, 3}, {5, 2}, {48, 8}, {31, 9}};
    // Unclipped for the small boxes, cut at the top left, cut at the bottom right, and far to the
    // left: at -30 the box 31 wide still shows one column, while the narrow ones are gone.
    const int places[][2] = {{0, 0}, {3, 2}, {-5, -1}, {20, 6}, {-30, 0}};
    for (const auto &box : boxes) {
        for (const auto &place : places) {
            for (int frame = 0; frame < 2; frame++) {
                guarded_surface surface(26, 9, 32, 0xEE);
                std::vector<Uint8> expected = surface.pixels;
                // The reference draws into a plain buffer with the surface's size and pitch,
                // without the guard bytes around it.
                std::vector<Uint8> inner(static_cast<size_t>(32 * 9), 0xEE);
                reference_scaled(&inner, 26, 9, 32, place[0], place[1], box[0], box[1], s, 0, 0,
                                 frame);
                // Puts the reference picture in its place within the guarded buffer. The bytes
                // outside it keep their first values, so a stray write by the drawing shows in the
                // comparison.
                std::copy(inner.begin(), inner.end(), expected.begin() + surface.offset(0, 0));
                style_blit_object_scaled(surface.surface, place[0], place[1], box[0], box[1], &s, 0,
                                         0, frame);
                ASSERT_EQ(surface.pixels, expected)
                    << box[0] << " x " << box[1] << " at (" << place[0] << ", " << place[1]
                    << ") frame " << frame;
            }
        }
    }
    // By hand: halved to 12 x 2, box row 0 shows picture row 1 (block row 1
    // of cell row 0): column 0 picture column 1 of block 1, column 4 the
    // empty cell, column 8 picture column 17, column 1 of block 2; row 1
    // shows picture row 3 (cell row 1, block row 1): block 0, then nothing
    // where the cell names no block.
    test_surface surface(12, 2, 12, 0xEE);
    style_blit_object_scaled(surface.surface, 0, 0, 12, 2, &s, 0, 0, 0);
    // Box pixel (0, 0) takes picture pixel (1, 1), byte 8 + 1 = 9 of block 1.
    EXPECT_EQ(surface.at(0, 0), 0x19);
    EXPECT_EQ(surface.at(4, 0), 0xEE);
    EXPECT_EQ(surface.at(8, 0), 0x49);
    EXPECT_EQ(surface.at(0, 1), 0);
    EXPECT_EQ(surface.at(4, 1), 0xEE);
}

TEST(style_blit_object_scaled, requests_for_what_does_not_exist_and_empty_boxes_draw_nothing) {
    drawing_style style_value;
    struct case_ {
        const char *name;
        // The box size is part of the case: most use a proper box of 10 x 4 with a missing object,
        // the last two an existing object with a box that has no area.
        int type, object, frame, box_w, box_h;
    } cases[] = {
        {"type 2", 2, 0, 0, 10, 4},
        {"type -1", -1, 0, 0, 10, 4},
        {"object past the list", 0, 5, 0, 10, 4},
        {"object -1", 0, -1, 0, 10, 4},
        {"frame past the frames", 0, 0, 2, 10, 4},
        {"frame -1", 0, 0, -1, 10, 4},
        {"width 0", 0, 1, 0, 10, 4},
        {"height 0", 0, 2, 0, 10, 4},
        {"frame 0 of no frames", 0, 3, 0, 10, 4},
        {"a type whose blocks did not load", 1, 0, 0, 10, 4},
        {"a box of width 0", 0, 0, 0, 0, 4},
        {"a box of height -3", 0, 0, 0, 10, -3},
    };
    for (const case_ &c : cases) {
        test_surface surface(40, 10, 40, 0xEE);
        style_blit_object_scaled(surface.surface, 0, 0, c.box_w, c.box_h, &style_value.value,
                                 c.type, c.object, c.frame);
        EXPECT_EQ(surface.pixels, std::vector<Uint8>(400, 0xEE)) << c.name;
    }
    test_surface surface(40, 10, 40, 0xEE);
    // One cell enlarged to 3 x 3: pixel (2, 2) shows picture pixel (6, 1).
    style_blit_object_scaled(surface.surface, 0, 0, 3, 3, &style_value.value, 0, 4, 0);
    // Across, 5 * 8 / 6 is 6, and down, 5 * 2 / 6 is 1. That is byte 14 of block 1.
    EXPECT_EQ(surface.at(2, 2), 0x1E);
}
