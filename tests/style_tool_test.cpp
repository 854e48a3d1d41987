// quorvedit-style: export and import give back every file byte for byte
// (the sample styles and styles made here to reach the format's edges), a
// changed frame keeps, reuses and adds blocks, a new object made from a PNG
// is drawn as its pixels, every refusal names its place and writes nothing,
// check and show say what the files hold.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "commit.h"
#include "level.h"
#include "level_tool.h"
#include "render.h"
#include "sample.h"
#include "style.h"
#include "style_pack.h"
#include "style_picture.h"
#include "style_text.h"
#include "style_tool.h"
#include "test_support.h"

namespace {

// Passes the arguments to style_tool_main under the tool's own name and hands back its exit
// status. The tests below expect 0 for success, 1 when the tool refuses or finds a problem, and 2
// for arguments it cannot use. They reuse one output string across calls and compare it whole, so
// a run must replace what the string held.
int run_style_tool(const std::vector<std::string> &arguments, std::string *output) {
    return run_main(style_tool_main, "quorvedit-style", arguments, output);
}

std::string text_of(const bytes &data) {
    return std::string(data.begin(), data.end());
}

// The paths of style n's files, in style_pack_file order.
std::vector<std::string> style_paths(int n) {
    // One buffer serves all the names. Each style_file_name call overwrites it, so the name is
    // copied into its std::string before the next call.
    char name[style_name_size];
    std::vector<std::string> paths(style_pack_files);
    style_file_name(name, style_palette_file, 0, n);
    paths[style_pack_palette] = name;
    // Type 0 is perm and type 1 is temp, here and in the other loops over type.
    for (int type = 0; type < 2; type++) {
        for (style_file kind : {style_objects_file, style_frames_file, style_blocks_file}) {
            style_file_name(name, kind, type, n);
            paths[style_pack_file_of(kind, type)] = name;
        }
    }
    // The animation name comes without an extension, because one name stands for a pair of files.
    // The index and the stream get theirs here.
    style_file_name(name, style_animations_file, 0, n);
    paths[style_pack_animation_index] = std::string(name) + ".IND";
    paths[style_pack_animation_stream] = std::string(name) + ".CMP";
    return paths;
}

// Files whose present flag is off are skipped, not deleted, so a file already on disk under that
// number would stay.
void write_style(int n, const style_files_struct &files) {
    std::vector<std::string> paths = style_paths(n);
    for (int i = 0; i < style_pack_files; i++) {
        if (files.present[i]) {
            write_file(paths[i], files.bytes[i]);
        }
    }
}

style_files_struct no_files() {
    style_files_struct files;
    // The flags are kept apart from the bytes because a file that is missing and a file of length
    // 0 both have empty bytes. A builder that fills bytes must also set the flag, or write_style
    // passes the file over.
    for (int i = 0; i < style_pack_files; i++) {
        files.present[i] = false;
    }
    return files;
}

// Every name and byte under STYLES/, to show that a refused import wrote nothing.
std::vector<std::pair<std::string, bytes>> styles_directory() {
    // Pairing name with contents makes one vector comparison catch a file that was added, removed,
    // renamed or changed, including a leftover temporary or backup.
    std::vector<std::pair<std::string, bytes>> files;
    for (const std::string &name : list_directory("STYLES")) {
        files.push_back({name, read_file("STYLES/" + name)});
    }
    return files;
}

// Export to a folder in memory, read its text, import it: the same files.
void expect_memory_round_trip(const style_files_struct &files, const std::string &what,
                              style_pack_folder *folder_out = nullptr) {
    style_pack_folder folder;
    std::string problem;
    ASSERT_EQ(style_pack_export(files, &folder, &problem), 0) << what << ": " << problem;
    const bytes &text = folder[style_pack_text_name];
    style_pack_struct pack;
    ASSERT_EQ(
        style_text_read(reinterpret_cast<const char *>(text.data()), text.size(), &pack, &problem),
        0)
        << what << ": " << problem;
    // Writing the text read gives the same text: nothing of it is lost.
    std::string again;
    // The text is written again from the parsed pack before anything is imported, so a member that
    // the reader drops shows up here as a text difference and not later as a puzzling byte
    // difference.
    style_text_write(pack, &again);
    EXPECT_EQ(again, text_of(text)) << what;
    style_files_struct back = no_files();
    std::string report;
    // The options are the nearest-colour switch and the fill index, where -1 means no fill. With
    // both off, import has to match every pixel exactly.
    ASSERT_EQ(style_pack_import(pack, folder, {false, -1}, &back, &report, &problem), 0)
        << what << ": " << problem;
    // An unchanged export needs no new block and no replaced colour, so import has nothing to
    // report. Any line here would mean that a frame was not recognised as its original.
    EXPECT_EQ(report, "") << what;
    for (int i = 0; i < style_pack_files; i++) {
        EXPECT_EQ(back.present[i], files.present[i]) << what << " file " << i;
        EXPECT_EQ(back.bytes[i], files.bytes[i]) << what << " file " << i;
    }
    // Reached only when the checks made with ASSERT have passed, since a failing ASSERT leaves the
    // function. Swapping hands the folder over without copying its pictures.
    if (folder_out != nullptr) {
        folder_out->swap(folder);
    }
}

// Builders of style files, field by field as the format lays them out.
void put_record(bytes *obj, Uint16 id, Uint16 frl, int width, int height, int frames, Uint16 u0 = 0,
                Uint16 u1 = 0, Uint16 u2 = 0, Uint16 u3 = 0) {
    // One record is 15 bytes: four 16-bit fields (id, u0, frl, u1), three single bytes (width,
    // height, frames), then u2 and u3. The order of these calls is the file layout, so moving one
    // shifts the fields after it. frl is the byte offset of the definition's frame table in the
    // frame-list file.
    put_u16(obj, id);
    put_u16(obj, u0);
    put_u16(obj, frl);
    put_u16(obj, u1);
    put_u8(obj, static_cast<unsigned>(width));
    put_u8(obj, static_cast<unsigned>(height));
    put_u8(obj, static_cast<unsigned>(frames));
    put_u16(obj, u2);
    put_u16(obj, u3);
}

// Appends a dense entry of cells at the end of frl; returns its offset.
size_t put_dense(bytes *frl, const std::vector<Uint16> &cells) {
    // The entry is a type byte 1, a 16-bit cell count and then the cells, 3 + 2 * n bytes. For {0,
    // 1} that is 7 bytes. The offset is taken before anything is appended, because a frame table
    // must point at the type byte.
    size_t at = frl->size();
    put_u8(frl, 1);
    put_u16(frl, static_cast<unsigned>(cells.size()));
    for (Uint16 v : cells) {
        put_u16(frl, v);
    }
    return at;
}

// Block k of a test style: its 16 record bytes, from the style's own colours.
void put_blocks(bytes *blk, int count, int seed) {
    for (int k = 0; k < count; k++) {
        for (int i = 0; i < 16; i++) {
            // The remainder keeps the bytes within 32 to 239, the indices that a style's 208
            // palette entries set. Byte 15 of block 2 with seed 1 is 32 + (14 + 45 + 1) % 208 =
            // 92. As 7 and 208 share no factor, up to 208 blocks from one call differ from each
            // other, so a block can be told by its contents.
            put_u8(blk, static_cast<unsigned>(32 + (k * 7 + i * 3 + seed) % 208));
        }
    }
}

bytes palette_bytes(size_t size) {
    bytes pal;
    for (size_t i = 0; i < size; i++) {
        // Components run 0, 5, 10 and so on, and wrap to stay within 0 to 63: byte 13 is 65 % 64 =
        // 1. The first entry is therefore [0, 5, 10], the text that the refusal cases search for.
        pal.push_back(static_cast<Uint8>(i * 5 % 64));
    }
    return pal;
}

// A style of one definition per type, 1 x 1 and 2 x 1 cells of dense frames.
style_files_struct small_style() {
    style_files_struct files = no_files();
    // 624 bytes are 208 entries of three components, a complete palette.
    files.bytes[style_pack_palette] = palette_bytes(624);
    for (int type = 0; type < 2; type++) {
        bytes obj;
        bytes frl;
        // The frame table sits at offset 0 and has one 16-bit entry. Its value 2 points just past
        // the table, where put_dense then appends. The record's frl of 0 names the table, not the
        // frame entry.
        put_u16(&frl, 2);
        put_dense(&frl, {0, 1});
        put_record(&obj, static_cast<Uint16>(10 + type), 0, 2, 1, 1);
        bytes blk;
        // Three blocks, while the frame names 0 and 1. Block 2 stays unused and has to survive a
        // round trip all the same.
        put_blocks(&blk, 3, type);
        files.bytes[style_pack_file_of(style_objects_file, type)] = obj;
        files.bytes[style_pack_file_of(style_frames_file, type)] = frl;
        files.bytes[style_pack_file_of(style_blocks_file, type)] = blk;
    }
    // The loop ends before the animation index, so the animation pair stays absent. This relies on
    // the pair coming after the other files in the numbering.
    for (int i = 0; i < style_pack_animation_index; i++) {
        files.present[i] = true;
    }
    return files;
}

class style_tool_test : public scratch_test {};

TEST_F(style_tool_test, the_sample_styles_come_back_byte_for_byte_through_the_commands) {
    ASSERT_EQ(sample_write("."), 0);
    sample_content_struct content;
    sample_build(&content);
    ASSERT_FALSE(content.styles.empty());
    for (const sample_style_struct &sample : content.styles) {
        int n = sample.number;
        std::string what = "style " + std::to_string(n);
        std::string dir = "export" + std::to_string(n);
        std::string output;
        ASSERT_EQ(run_style_tool({"export", std::to_string(n), dir}, &output), 0) << output;
        // One picture per frame of a definition with cells, as the sample made them.
        for (int type = 0; type < 2; type++) {
            size_t pictures = 0;
            for (const sample_definition_struct &d : sample.definitions[type]) {
                // A definition of width or height 0 has no pixels to draw, so its frames count for
                // no picture, however many there are.
                pictures += d.width * d.height > 0 ? d.frames.size() : 0;
            }
            EXPECT_EQ(list_directory(dir + (type == 0 ? "/perm" : "/temp")).size(), pictures)
                << what;
        }
        // Into another number, then into its own: the same bytes both times.
        int other = n + 40;
        // The first import goes to an unused number, so the files compared with the originals can
        // only have come from the exported folder.
        ASSERT_EQ(run_style_tool({"import", dir, std::to_string(other)}, &output), 0) << output;
        std::vector<std::string> own = style_paths(n);
        std::vector<std::string> copy = style_paths(other);
        for (int i = 0; i < style_pack_files; i++) {
            EXPECT_EQ(read_file(copy[i]), read_file(own[i])) << what << " " << own[i];
        }
        // The bytes are read before the style is imported over itself. Reading them afterwards
        // would compare the new files with themselves.
        std::vector<bytes> before;
        for (const std::string &path : own) {
            before.push_back(read_file(path));
        }
        ASSERT_EQ(run_style_tool({"import", dir, std::to_string(n)}, &output), 0) << output;
        for (int i = 0; i < style_pack_files; i++) {
            EXPECT_EQ(read_file(own[i]), before[i]) << what << " " << own[i];
        }
        // The check of a clean style finds nothing that import would refuse.
        EXPECT_EQ(run_style_tool({"check", std::to_string(n)}, &output), 0) << output;
    }
}

TEST_F(style_tool_test, styles_at_the_edges_of_the_format_come_back_byte_for_byte) {
    struct edge_case {
        const char *name;
        style_files_struct files;
    };
    std::vector<edge_case> cases;
    {
        // Empty lists, a palette cut short inside an entry, no animation set.
        style_files_struct f = no_files();
        // 100 bytes are 33 whole entries and one byte over, so the last entry has a single
        // component. The lists stay empty but are marked present, which must give back files of
        // length 0 and not missing ones.
        f.bytes[style_pack_palette] = palette_bytes(100);
        for (int i = 0; i < style_pack_animation_index; i++) {
            f.present[i] = true;
        }
        cases.push_back({"empty lists, short palette", f});
    }
    {
        // One-block objects, bytes after the last whole records, a palette
        // longer than 624 bytes, unused blocks, an animation set.
        style_files_struct f = small_style();
        // Six bytes past the 624 of a full palette, which have to come back as well.
        f.bytes[style_pack_palette] = palette_bytes(630);
        for (int type = 0; type < 2; type++) {
            bytes obj;
            bytes frl;
            // The table entry at offset 0 points to the dense entry at offset 4. The second word
            // is reached by neither record, as both have one frame, so it tests that unreached
            // bytes are kept.
            put_u16(&frl, 4);
            put_u16(&frl, 0);
            put_dense(&frl, {2});
            // Both records have id 7 and the same table, and the first has four different values
            // in its unknown fields. A tool that merged equal ids, or swapped two of those fields,
            // would fail the comparison.
            put_record(&obj, 7, 0, 1, 1, 1, 1, 2, 3, 4);
            put_record(&obj, 7, 0, 1, 1, 1);
            // Seven bytes are less than a 15-byte record, and the five added to the blocks are
            // less than a 16-byte one, so both count as a remainder and not as another record.
            obj.insert(obj.end(), {1, 2, 3, 4, 5, 6, 7});
            bytes blk;
            put_blocks(&blk, 5, 3);
            blk.insert(blk.end(), {9, 9, 9, 9, 9});
            f.bytes[style_pack_file_of(style_objects_file, type)] = obj;
            f.bytes[style_pack_file_of(style_frames_file, type)] = frl;
            f.bytes[style_pack_file_of(style_blocks_file, type)] = blk;
        }
        f.bytes[style_pack_animation_index] = {1, 0, 1, 0, 1, 0};
        f.bytes[style_pack_animation_stream] = {0x11, 5, 0xFF, 0xFF, 0xFF, 0xFF};
        f.present[style_pack_animation_index] = true;
        f.present[style_pack_animation_stream] = true;
        cases.push_back({"one-block objects, trailing bytes, unused blocks", f});
    }
    {
        // The largest definition: 255 x 255 cells, and a 255-frame strip.
        style_files_struct f = small_style();
        bytes obj;
        bytes frl;
        put_u16(&frl, 2);
        // 255 * 255 is 65025 cells, which still fits the 16-bit count of a dense entry.
        std::vector<Uint16> cells(255 * 255);
        for (size_t c = 0; c < cells.size(); c++) {
            // Every 17th cell is empty. The others stay below 40, the number of blocks written for
            // this style, so each names a block that exists.
            cells[c] = c % 17 == 0 ? style_empty_cell : static_cast<Uint16>(c % 40);
        }
        put_dense(&frl, cells);
        put_record(&obj, 65535, 0, 255, 255, 1);
        size_t table = frl.size();
        for (int j = 0; j < 255; j++) {
            put_u16(&frl, 0);
        }
        for (int j = 0; j < 255; j++) {
            size_t entry = put_dense(&frl, {static_cast<Uint16>(j % 40)});
            frl[table + 2 * j] = static_cast<Uint8>(entry & 0xFF);
            frl[table + 2 * j + 1] = static_cast<Uint8>(entry >> 8);
        }
        put_record(&obj, 0, static_cast<Uint16>(table), 1, 1, 255);
        bytes blk;
        put_blocks(&blk, 40, 1);
        f.bytes[style_pack_perm_objects] = obj;
        f.bytes[style_pack_perm_frames] = frl;
        f.bytes[style_pack_perm_blocks] = blk;
        cases.push_back({"the largest sizes", f});
    }
    {
        // Frame lists as only a reader of offsets sees them: a table two
        // definitions share, a sparse entry with a record given twice and one
        // outside the grid, an entry of an unknown type, a cell naming no
        // block, a definition of width 0 with frames, one without frames, a
        // table past the end of the file, and bytes nothing reaches.
        style_files_struct f = small_style();
        // Three bytes that no offset names come first, which puts the shared table at the odd
        // offset 3. Its two entries start as 0 and are filled in once the places of their targets
        // are known.
        bytes frl = {0xAB, 0xCD, 0xEF};
        size_t shared_table = frl.size();
        put_u16(&frl, 0);
        put_u16(&frl, 0);
        // The sparse entry lies at 3 + 4 = 7. Its header is a type byte 0, a 16-bit record count
        // and a 16-bit offset of the records. That is 5 bytes, so the records follow at 7 + 5 =
        // 12.
        size_t sparse = frl.size();
        put_u8(&frl, 0);
        put_u16(&frl, 4);
        put_u16(&frl, static_cast<unsigned>(sparse + 5));
        // Each number packs a place, with the column in the high byte and the row in the low one.
        // 0x0000 is cell (0, 0) and comes twice, 0x0100 is cell (1, 0), and 0x0305 is column 3,
        // row 5, outside the 2 x 1 grid. The nested choice below gives them blocks 0, 2, 0 and 1.
        for (unsigned record : {0x0000u, 0x0100u, 0x0000u, 0x0305u}) {
            put_u8(&frl, record >> 8);  // column
            put_u8(&frl, record & 0xF); // row
            put_u16(&frl, record == 0x0100u ? 2u : record == 0x0305u ? 1u : 0u);
        }
        size_t unknown_type = frl.size();
        frl.insert(frl.end(), {7, 1, 0, 0, 0});
        size_t dangling = put_dense(&frl, {1, 900});
        frl.insert(frl.end(), {0x55, 0x66});
        // Writing the low byte is enough: the targets lie at 7 and 28, and the high bytes are
        // already 0. If the bytes before them grew past 255, the high byte would have to be
        // written too.
        frl[shared_table] = static_cast<Uint8>(sparse);
        frl[shared_table + 2] = static_cast<Uint8>(unknown_type);
        size_t own_table = frl.size();
        put_u16(&frl, static_cast<unsigned>(dangling));
        bytes obj;
        // The first two definitions share the table at offset 3, and the third has its own at 42,
        // after the entries. The offsets 40000 and 60000 lie far beyond this short file, one for a
        // definition without cells and one for a definition with a cell.
        put_record(&obj, 1, static_cast<Uint16>(shared_table), 2, 1, 2);
        put_record(&obj, 2, static_cast<Uint16>(shared_table), 2, 1, 2);
        put_record(&obj, 3, static_cast<Uint16>(own_table), 2, 1, 1);
        put_record(&obj, 4, 40000, 0, 3, 4);
        put_record(&obj, 5, 0, 3, 3, 0);
        put_record(&obj, 6, 60000, 1, 1, 1);
        f.bytes[style_pack_temp_objects] = obj;
        f.bytes[style_pack_temp_frames] = frl;
        cases.push_back({"frame lists reached by offsets", f});
    }
    {
        // A frame that uses all 256 indices and has no empty cell.
        style_files_struct f = small_style();
        bytes blk;
        // 256 bytes make 16 blocks in which each index occurs once. The 4 x 4 frame names all of
        // them, so no index is spare. With no empty cell none is needed, which makes this the
        // accepted counterpart of the refused frame in the next test.
        for (int i = 0; i < 256; i++) {
            put_u8(&blk, static_cast<unsigned>(i));
        }
        bytes frl;
        put_u16(&frl, 2);
        put_dense(&frl, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
        bytes obj;
        put_record(&obj, 1, 0, 4, 4, 1);
        f.bytes[style_pack_perm_objects] = obj;
        f.bytes[style_pack_perm_frames] = frl;
        f.bytes[style_pack_perm_blocks] = blk;
        cases.push_back({"every index in one frame", f});
    }
    for (const edge_case &c : cases) {
        // Catches a case built from no_files whose flags were not set: it would compare absent
        // files with absent files and prove little.
        for (int i = 0; i < style_pack_animation_index; i++) {
            ASSERT_TRUE(c.files.present[i]) << c.name;
        }
        expect_memory_round_trip(c.files, c.name);
    }
    // One of them through the commands and the disk as well.
    write_style(3, cases[3].files);
    std::string output;
    ASSERT_EQ(run_style_tool({"export", "3", "edge"}, &output), 0) << output;
    ASSERT_EQ(run_style_tool({"import", "edge", "4"}, &output), 0) << output;
    std::vector<std::string> from = style_paths(3);
    std::vector<std::string> to = style_paths(4);
    for (int i = 0; i < style_pack_animation_index; i++) {
        EXPECT_EQ(read_file(to[i]), read_file(from[i])) << from[i];
    }
    // Its check names the cell that names no block and the unused blocks.
    EXPECT_EQ(run_style_tool({"check", "3"}, &output), 1);
    EXPECT_NE(output.find("temp definition 2 (id 3) frame 0 cell (1, 0): block 900, past the 3 "
                          "blocks of the type"),
              std::string::npos)
        << output;
}

TEST_F(style_tool_test, an_export_refuses_a_frame_that_leaves_no_index_for_its_empty_cells) {
    style_files_struct f = small_style();
    bytes blk;
    for (int i = 0; i < 256; i++) {
        put_u8(&blk, static_cast<unsigned>(i));
    }
    bytes frl;
    put_u16(&frl, 2);
    // Sixteen blocks use up the 256 indices, and the seventeenth cell is empty, which is why the
    // grid is 17 x 1. The export needs one unused index to stand for transparent pixels and finds
    // none.
    put_dense(&frl, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, style_empty_cell});
    bytes obj;
    put_record(&obj, 1, 0, 17, 1, 1);
    f.bytes[style_pack_perm_objects] = obj;
    f.bytes[style_pack_perm_frames] = frl;
    f.bytes[style_pack_perm_blocks] = blk;
    style_pack_folder folder;
    std::string problem;
    EXPECT_EQ(style_pack_export(f, &folder, &problem), -1);
    EXPECT_EQ(problem, "perm/0000-1-0.png: the frame uses all 256 indices and has empty cells, so "
                       "no index is left to mark them transparent");
}

// Encodes width x height RGBA pixels as a PNG of colour type RGBA, the kind
// a paint program writes.
bytes rgba_png(int width, int height, const std::vector<Uint8> &rgba) {
    bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point. The structures are then freed and
    // empty bytes returned, which a caller sees as a picture that cannot be decoded.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return bytes();
    }
    // libpng hands &out back to the callback through png_get_io_ptr, so the encoded bytes gather
    // in memory. The second callback is the flush, which has nothing to do for a vector.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            bytes *target = static_cast<bytes *>(png_get_io_ptr(p));
            target->insert(target->end(), data, data + length);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; y++) {
        // A row is width * 4 bytes, and the first factor is widened so that the offset is computed
        // in size_t. The caller has to supply width * height * 4 bytes, as nothing here checks the
        // length.
        png_write_row(png, rgba.data() + static_cast<size_t>(y) * width * 4);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The pack of a folder's text.
style_pack_struct pack_of(const style_pack_folder &folder) {
    // at() is used because the folder is const. It throws when the text is missing, where
    // operator[] on a map would add an empty entry.
    const bytes &text = folder.at(style_pack_text_name);
    style_pack_struct pack;
    std::string problem;
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this function
    // has to return a pack.
    EXPECT_EQ(
        style_text_read(reinterpret_cast<const char *>(text.data()), text.size(), &pack, &problem),
        0)
        << problem;
    return pack;
}

TEST_F(style_tool_test, a_changed_frame_keeps_reuses_and_adds_blocks) {
    ASSERT_EQ(sample_write("."), 0);
    std::string output;
    ASSERT_EQ(run_style_tool({"export", "0", "out"}, &output), 0) << output;
    style_struct old_style = {};
    ASSERT_EQ(style_load(&old_style, 0), 0);
    // The first perm definition whose first three cells name three blocks,
    // the first two different.
    int d = -1;
    for (int k = 0; k < old_style.objects[0] && d < 0; k++) {
        const style_object_struct &def = old_style.object[0][k];
        // Cells 0 and 1 must differ, or copying one onto the other would change nothing and the
        // reuse of a block would go untested. Cell 2 must hold a block so that the edit replaces
        // drawn pixels.
        if (def.width * def.height >= 3 && def.frame[0][0] != def.frame[0][1] &&
            def.frame[0][0] != style_empty_cell && def.frame[0][1] != style_empty_cell &&
            def.frame[0][2] != style_empty_cell) {
            d = k;
        }
    }
    ASSERT_GE(d, 0);
    const style_object_struct &def = old_style.object[0][d];
    int w = def.width;
    char name[64];
    // Picture names are made of the definition's number in four digits, its id and the frame, so
    // definition 0 with id 10 has its first frame in 0000-10-0.png.
    snprintf(name, sizeof name, "out/perm/%04d-%u-0.png", d, static_cast<unsigned>(def.id));
    bytes png = read_file(name);
    style_picture_struct picture;
    std::string reason;
    ASSERT_EQ(style_picture_decode(png.data(), png.size(), &picture, &reason), 0) << reason;
    // The edits below change indices directly, so the exported picture has to be a palette PNG.
    // Its RGBA form alone would not say which index a pixel had.
    ASSERT_TRUE(picture.by_index);
    int transparent = -1;
    // Finds the index that the export used for empty cells by looking for a pixel with alpha 0.
    // Without such a pixel the value stays -1, which tells the encoder that no index is
    // transparent. Leaving this out would turn the frame's empty cells into drawn ones.
    for (size_t i = 0; i < picture.index.size(); i++) {
        if (picture.rgba[4 * i + 3] == 0) {
            transparent = picture.index[i];
        }
    }
    // Cell 1 gets cell 0's pixels; cell 2 a pattern no block has.
    auto at = [&](int c, int p) {
        // Maps pixel p of cell c to its place in the picture. A cell is 8 pixels wide and 2 high,
        // and a picture row is w * 8 pixels. With w = 2, pixel 9 of cell 1 lies in row 0 * 2 + 1
        // and column 8 + 1, so at 16 + 9 = 25.
        return static_cast<size_t>((c / w * 2 + p / 8) * w * 8 + c % w * 8 + p % 8);
    };
    style_block pattern;
    for (int p = 0; p < 16; p++) {
        picture.index[at(1, p)] = picture.index[at(0, p)];
        // The values run from 37 up to (15 * 13 + 5) + 32 = 232, all within the style's own
        // indices, so import has no reason to refuse the new block.
        pattern[p] = static_cast<Uint8>(32 + (p * 13 + 5) % 208);
        picture.index[at(2, p)] = pattern[p];
    }
    for (int k = 0; k < old_style.blocks[0]; k++) {
        // If the pattern already existed, import would reuse that block and the count of one new
        // block below would be wrong. Stopping here names the cause.
        ASSERT_NE(memcmp(old_style.block[0][k], pattern, 16), 0) << "the pattern is block " << k;
    }
    style_pack_folder folder;
    style_pack_struct pack = pack_of({{style_pack_text_name, read_file("out/style.json")}});
    SDL_Color colours[256];
    style_pack_colours(pack.palette, colours);
    bytes changed;
    ASSERT_EQ(style_picture_encode(picture.width, picture.height, picture.index, colours,
                                   transparent, &changed),
              0);
    write_file(name, changed);
    // Read before the import, which replaces this file. The bytes serve twice below: their length
    // says where the new frame table must start, and their contents must turn up in the backup.
    bytes old_frl = read_file("STYLES/PERM000.FRL");
    ASSERT_EQ(run_style_tool({"import", "out", "0"}, &output), 0) << output;
    // One new block and not two, because cell 1 now equals a block that the style already has. The
    // nine files are the palette, three files for each of the two types, and the animation pair.
    EXPECT_EQ(output, "perm: 1 new blocks after the " + std::to_string(old_style.blocks[0]) +
                          " kept\nstyle 0: 9 files written from out\n");
    style_struct now = {};
    ASSERT_EQ(style_load(&now, 0), 0);
    ASSERT_EQ(now.objects[0], old_style.objects[0]);
    ASSERT_EQ(now.blocks[0], old_style.blocks[0] + 1);
    // The new block goes after the old ones. Existing blocks keep their numbers, so cells in
    // frames that nobody touched stay right without being rewritten.
    EXPECT_EQ(memcmp(now.block[0][old_style.blocks[0]], pattern, 16), 0);
    for (int k = 0; k < now.objects[0]; k++) {
        const style_object_struct &a = old_style.object[0][k];
        const style_object_struct &b = now.object[0][k];
        // An ASSERT, as the loops below index b's frames by a's count and would read past the end
        // if there were fewer.
        ASSERT_EQ(b.frames, a.frames);
        for (int j = 0; j < a.frames; j++) {
            for (int c = 0; c < a.width * a.height; c++) {
                // Cells keep their old number except two in frame 0 of the changed definition:
                // cell 1 takes the number of cell 0, and cell 2 takes the first number after the
                // old blocks.
                Uint16 expected = a.frame[j][c];
                if (k == d && j == 0 && c == 1) {
                    expected = a.frame[0][0];
                } else if (k == d && j == 0 && c == 2) {
                    expected = static_cast<Uint16>(old_style.blocks[0]);
                }
                EXPECT_EQ(b.frame[j][c], expected)
                    << "definition " << k << " frame " << j << " cell " << c;
            }
        }
        // Only the changed definition's frames moved to the end of the file.
        if (k == d) {
            // The new table starts where the old file ended. Nothing before that point moves, so
            // the offsets of the other definitions stay valid, also where several share a table.
            EXPECT_EQ(b.frl, old_frl.size());
        } else {
            EXPECT_EQ(b.frl, a.frl) << "definition " << k;
        }
    }
    EXPECT_EQ(read_file("STYLES/PERM000.FRL.bak"), old_frl);
    style_free(&now);
    style_free(&old_style);
}

TEST_F(style_tool_test, a_new_object_from_a_png_is_drawn_by_the_renderer_as_its_pixels) {
    ASSERT_EQ(sample_write("."), 0);
    std::string output;
    ASSERT_EQ(run_main(level_tool_main, "quorvedit-level", {"new", "9", "--like", "0"}, &output), 0)
        << output;
    level_struct header = {};
    ASSERT_EQ(level_load(&header, 9), 0);
    // The new level takes its style from level 0, so the number is read from the level itself. The
    // edited style has to be the one that the level is drawn with.
    int n = header.style;
    level_free(&header);
    ASSERT_EQ(run_style_tool({"export", std::to_string(n), "out"}, &output), 0) << output;
    style_pack_struct pack = pack_of({{style_pack_text_name, read_file("out/style.json")}});
    SDL_Color colours[256];
    style_pack_colours(pack.palette, colours);
    // Indices whose colour no lower index of the style has, so that a colour
    // names one index.
    std::vector<int> unique;
    for (int k = 32; k < 240; k++) {
        // Compares colour k with the lower ones and stops at the first match. An RGBA picture
        // carries no indices, so of two indices with one colour import could pick either, and the
        // comparison of indices at the end would fail although the picture looked right.
        bool first = true;
        for (int e = 32; e < k && first; e++) {
            first = colours[e].r != colours[k].r || colours[e].g != colours[k].g ||
                    colours[e].b != colours[k].b;
        }
        if (first) {
            unique.push_back(k);
        }
    }
    ASSERT_GE(unique.size(), 16u);
    // 3 x 2 cells; cell (1, 1) wholly transparent.
    const int width = 24;
    const int height = 4;
    std::vector<int> expected(width * height);
    std::vector<Uint8> rgba(width * height * 4);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            int i = y * width + x;
            // Integer division gives the cell of a pixel: columns 8 to 15 are cell column 1, and
            // rows 2 and 3 are cell row 1. The test thus covers one whole cell, since a partly
            // transparent one would be refused.
            bool clear = x / 8 == 1 && y / 2 == 1;
            int k = unique[(x * 3 + y * 5) % unique.size()];
            expected[i] = clear ? -1 : k;
            rgba[4 * i] = colours[k].r;
            rgba[4 * i + 1] = colours[k].g;
            rgba[4 * i + 2] = colours[k].b;
            // The clear pixels keep a real colour and differ just in alpha. A reader that looked
            // at the colour alone would draw them, and the check for background below would catch
            // it.
            rgba[4 * i + 3] = clear ? 0 : 255;
        }
    }
    write_file("out/new.png", rgba_png(width, height, rgba));
    std::string text = text_of(read_file("out/style.json"));
    // The search starts from "perm" so that the list found is that of the perm type.
    size_t list = text.find("\"definitions\": [", text.find("\"perm\""));
    ASSERT_NE(list, std::string::npos);
    list += strlen("\"definitions\": [");
    // No width or height is given, so the size has to come from the picture: 24 x 4 pixels make 3
    // x 2 cells. The comma after the new definition needs another definition to follow it in the
    // list.
    text.insert(list, "\n      {\"id\": 900, \"frames\": [\"new.png\"]},");
    write_file("out/style.json", bytes(text.begin(), text.end()));
    ASSERT_EQ(run_style_tool({"import", "out", std::to_string(n)}, &output), 0) << output;

    // Placed with the level tool, drawn by the renderer.
    ASSERT_EQ(
        run_main(level_tool_main, "quorvedit-level", {"export", "9", "-o", "l.json"}, &output), 0);
    std::string level_text = text_of(read_file("l.json"));
    size_t perm = level_text.find("\"perm_objects\": [");
    ASSERT_NE(perm, std::string::npos);
    // The object is inserted without a comma, so the text stays valid JSON only while the new
    // level's perm list is empty.
    level_text.insert(perm + strlen("\"perm_objects\": ["), "{\"id\": 900, \"x\": 64, \"y\": 40}");
    write_file("l.json", bytes(level_text.begin(), level_text.end()));
    ASSERT_EQ(run_main(level_tool_main, "quorvedit-level", {"import", "l.json", "9"}, &output), 0)
        << output;
    ASSERT_EQ(run_main(render_main, "quorvedit-render", {"9", "view.png"}, &output), 0) << output;
    bytes view = read_file("view.png");
    style_picture_struct drawn;
    std::string reason;
    ASSERT_EQ(style_picture_decode(view.data(), view.size(), &drawn, &reason), 0) << reason;
    ASSERT_TRUE(drawn.by_index);
    // The rows and columns read below must lie inside the view, otherwise the index computed from
    // 40 + y and 64 + x would leave the picture.
    ASSERT_GE(drawn.width, 64 + width);
    ASSERT_GE(drawn.height, 40 + height);
    int wrong = 0;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            Uint8 got = drawn.index[static_cast<size_t>(40 + y) * drawn.width + 64 + x];
            // The empty cell shows the background, entry 0.
            int want = expected[y * width + x] < 0 ? 0 : expected[y * width + x];
            // Mismatches are counted and checked once, so a shifted object gives one failure and
            // not up to 96.
            wrong += got != want;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Around it, the background: nothing else was drawn.
    EXPECT_EQ(drawn.index[static_cast<size_t>(39) * drawn.width + 64], 0);
    EXPECT_EQ(drawn.index[static_cast<size_t>(40) * drawn.width + 64 + width], 0);
}

// The small style's export in memory, with its text as a string.
struct small_export {
    // The text exists twice after the export: as an entry of the folder and as the string. The
    // refusal cases edit the string and parse that, so the folder's entry keeps the unchanged
    // text.
    style_pack_folder folder;
    std::string text;
    SDL_Color colours[256];
};

void export_small(small_export *out) {
    std::string problem;
    ASSERT_EQ(style_pack_export(small_style(), &out->folder, &problem), 0) << problem;
    out->text = text_of(out->folder[style_pack_text_name]);
    style_pack_colours(pack_of(out->folder).palette, out->colours);
}

// A 16 x 2 RGBA picture of the perm definition (2 x 1 cells) of the small
// style, every pixel style index 40, with pixel (x, y) set to rgba.
bytes small_picture(const SDL_Color colours[256], int x, int y, std::vector<Uint8> pixel) {
    std::vector<Uint8> rgba;
    for (int i = 0; i < 32; i++) {
        std::vector<Uint8> p = {colours[40].r, colours[40].g, colours[40].b, 255};
        // Pixels are counted row by row, 16 to a row, so (9, 1) is pixel 25. It lies in cell 1 at
        // place 8 + 1 of that cell.
        if (i == y * 16 + x) {
            p = pixel;
        }
        rgba.insert(rgba.end(), p.begin(), p.end());
    }
    return rgba_png(16, 2, rgba);
}

// Replaces the first from in text with to.
void replace_first(std::string *text, const std::string &from, const std::string &to) {
    size_t at = text->find(from);
    // Without this check a change in the exported text's layout would leave a refusal case
    // unedited, and it would fail for no visible reason. The ASSERT leaves this helper alone; the
    // calling test goes on.
    ASSERT_NE(at, std::string::npos) << from;
    text->replace(at, from.size(), to);
}

std::string new_definition(const std::string &line) {
    // Meant as the replacement for the opening of a definitions list, so the new definition
    // becomes number 0 and the old ones move up by one. The trailing comma needs an old definition
    // to follow.
    return "\"definitions\": [\n      " + line + ",";
}

TEST_F(style_tool_test, every_refusal_names_its_place_and_makes_nothing) {
    const std::string picture = "perm/0000-10-0.png";
    // change spoils a fresh export in one way, either in its text or in its folder, and problem is
    // the part of the message that must then appear.
    struct refusal {
        const char *name;
        std::function<void(small_export *, style_pack_options_struct *)> change;
        std::string problem;
    };
    std::string many_frames = "{\"id\": 5, \"width\": 1, \"height\": 1, \"frames\": [";
    // 256 frames, one more than the single byte of a record can count.
    for (int j = 0; j < 256; j++) {
        many_frames += j == 0 ? "null" : ", null";
    }
    many_frames += "]}";
    std::string many_cells = "{\"id\": 5, \"width\": 255, \"height\": 255, \"frames\": [";
    // Each frame has 255 * 255 = 65025 cells, so 70 of them ask for 4551750, past the limit of
    // 4194304. The pictures are null, so the case needs no large files.
    for (int j = 0; j < 70; j++) {
        many_cells += j == 0 ? "{\"picture\": null}" : ", {\"picture\": null}";
    }
    many_cells += "]}";
    std::vector<refusal> cases = {
        {"malformed JSON", [](small_export *e, style_pack_options_struct *) { e->text.resize(40); },
         "parse error at line 3, column 6"},
        {"an unknown member",
         [](small_export *e, style_pack_options_struct *) {
             // The first brace followed by a line end is the one that opens the document, so the
             // member is added at the top level.
             replace_first(&e->text, "{\n", "{\n  \"colours\": 1,\n");
         },
         "/colours: not a member of this form"},
        {"a member given twice",
         [](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "{\n", "{\n  \"palette\": [],\n");
         },
         "the member \"palette\" is given twice"},
        {"another format",
         [](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "quorvedit-style 1", "quorvedit-style 2");
         },
         "/format: \"quorvedit-style 2\" is not \"quorvedit-style 1\""},
        {"a width beyond 255",
         [](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "\"width\": 2", "\"width\": 300");
         },
         "/perm/definitions/0/width: 300 is not a whole number from 0 to 255"},
        {"a palette entry of two components before the last",
         [](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "[0, 5, 10]", "[0, 5]");
         },
         "/palette/0: not [red, green, blue] (only the last entry of a short palette file has "
         "fewer)"},
        {"a palette component beyond a byte",
         [](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "[0, 5, 10]", "[0, 5, 300]");
         },
         "/palette/0/2: 300 is not a whole number from 0 to 255"},
        {"a cell value of the empty cell's number",
         [](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "[[0, 1]]", "[[0, 65535]]");
         },
         "/perm/definitions/0/frames/0/cells/0/1: 65535 is not a whole number from 0 to 65534"},
        {"a name outside the folder",
         [&](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "\"" + picture + "\"", "\"../x.png\"");
         },
         "/perm/definitions/0/frames/0/picture: \"../x.png\" is not a name inside the folder"},
        {"more than 255 frames",
         [&](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "\"definitions\": [", new_definition(many_frames));
         },
         "/perm/definitions/0/frames: 256 frames, more than the 255 a definition holds"},
        {"a missing picture",
         [&](small_export *e, style_pack_options_struct *) { e->folder.erase(picture); },
         picture + ": perm definition 0 (id 10) frame 0: the picture is missing"},
        {"a picture that is no PNG",
         [&](small_export *e, style_pack_options_struct *) {
             e->folder[picture] = {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g'};
         },
         picture + ": perm definition 0 (id 10) frame 0: not a PNG file"},
        {"a picture of the wrong size",
         [&](small_export *e, style_pack_options_struct *) {
             std::vector<Uint8> rgba(8 * 2 * 4, 255);
             e->folder[picture] = rgba_png(8, 2, rgba);
         },
         picture + ": perm definition 0 (id 10) frame 0: 8 x 2 pixels, not the 16 x 2 of 2 x 1 "
                   "cells of 8 x 2"},
        {"a partly transparent cell",
         [&](small_export *e, style_pack_options_struct *) {
             e->folder[picture] = small_picture(e->colours, 9, 1, {0, 0, 0, 0});
         },
         picture + ": perm definition 0 (id 10) frame 0 cell (1, 0) at pixels (8, 0): 1 of its 16 "
                   "pixels are transparent (a cell is wholly drawn or wholly empty; --fill INDEX "
                   "fills them)"},
        {"a colour not the style's",
         [&](small_export *e, style_pack_options_struct *) {
             e->folder[picture] = small_picture(e->colours, 3, 1, {1, 2, 3, 255});
         },
         picture + ": perm definition 0 (id 10) frame 0 cell (0, 0) at pixels (0, 0): pixel (3, "
                   "1) has colour #010203, not one of the style's colours (indices 32 to 239; "
                   "--nearest takes the nearest)"},
        {"an index the style does not set, in a new block",
         [&](small_export *e, style_pack_options_struct *) {
             std::vector<Uint8> pixels(32, 40);
             // Pixel 20 is 1 * 16 + 4, so (4, 1) in cell 0. The picture is written by index here,
             // because an RGBA picture could not ask for index 5 itself.
             pixels[20] = 5;
             style_picture_encode(16, 2, pixels, e->colours, -1, &e->folder[picture]);
         },
         picture + ": perm definition 0 (id 10) frame 0 cell (0, 0) at pixels (0, 0): pixel (4, "
                   "1) has index 5 (#191919), not one of the style's colours"},
        {"cells of the wrong shape",
         [](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "[[0, 1]]", "[[0], [1]]");
         },
         "style.json: perm definition 0 (id 10) frame 0: the cells are not 1 rows of 2, as the "
         "2 x 1 definition has"},
        {"a new definition without a size or a picture",
         [](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "\"definitions\": [",
                           new_definition("{\"id\": 5, \"frames\": [{\"picture\": null}]}"));
         },
         "style.json: perm definition 0 (id 5): width and height are needed when no frame has a "
         "picture"},
        {"a picture for a definition without cells",
         [&](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "\"definitions\": [",
                           new_definition("{\"id\": 5, \"width\": 0, \"height\": 1, "
                                          "\"frames\": [\"" +
                                          picture + "\"]}"));
         },
         picture + ": perm definition 0 (id 5) frame 0: a definition of 0 x 1 cells has no "
                   "picture"},
        {"more cells than a style loads",
         [&](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "\"definitions\": [", new_definition(many_cells));
         },
         "style.json: perm definition 0 (id 5): the perm definitions up to here ask for 4551750 "
         "cells in 70 frames, more than a style loads (4194304 cells, 65536 frames)"},
        {"frame entries past the reach of 16-bit offsets",
         [](small_export *e, style_pack_options_struct *) {
             // The kept bytes end at 65530, so the two-entry table takes 65530 to 65533. The first
             // frame entry fits at 65534 and is 3 + 2 = 5 bytes long, which puts the second at
             // 65539, beyond what 16 bits can hold.
             e->folder["base/PERM.FRL"].resize(65530, 0);
             replace_first(&e->text, "\"definitions\": [",
                           new_definition("{\"id\": 5, \"width\": 1, \"height\": 1, "
                                          "\"frames\": [{\"cells\": [[0]]}, {\"cells\": "
                                          "[[1]]}]}"));
         },
         "style.json: perm definition 0 (id 5): its frames need a frame entry at byte 65539 of "
         "the perm frame-list file, past the 65535 its offsets reach"},
        {"more blocks than cells can name",
         [](small_export *e, style_pack_options_struct *) {
             // 65536 blocks are one too many: the number 65535 marks an empty cell, which leaves 0
             // to 65534 as block numbers.
             e->folder["base/PERM.BLK"].assign(65536 * 16, 40);
         },
         "base/PERM.BLK: more than the 65535 blocks a type holds"},
        {"a whole record after the last one",
         [](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "\"objects_beyond\": null", "\"objects_beyond\": \"base/x\"");
             // Fifteen bytes are exactly one object record. Kept as a remainder, they would be
             // read back as one more definition.
             e->folder["base/x"].assign(15, 1);
         },
         "base/x: 15 bytes, a whole record or more (at most 14 follow the last one)"},
        {"an animation index without its stream",
         [](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "\"animation_index\": null", "\"animation_index\": \"i\"");
             e->folder["i"] = {1, 0, 1, 0, 1, 0};
         },
         "style.json: the animation set needs both its index and its stream file"},
        {"an animation set longer than a style loads",
         [](small_export *e, style_pack_options_struct *) {
             replace_first(&e->text, "\"animation_index\": null", "\"animation_index\": \"i\"");
             replace_first(&e->text, "\"animation_stream\": null", "\"animation_stream\": \"s\"");
             // One byte more than the 65536 allowed for the index, while the empty stream is well
             // within its own limit.
             e->folder["i"].assign(65537, 0);
             e->folder["s"] = {};
         },
         "the animation set is longer than the 65536 bytes of index and 8388608 of stream a "
         "style loads"},
        {"a kept file missing",
         [](small_export *e, style_pack_options_struct *) { e->folder.erase("base/PERM.BLK"); },
         "base/PERM.BLK: missing"},
    };
    for (const refusal &c : cases) {
        // Each case starts from its own export, so the damage of one cannot reach the next.
        small_export e;
        export_small(&e);
        style_pack_options_struct options = {false, -1};
        c.change(&e, &options);
        style_pack_struct pack;
        std::string problem;
        int read = style_text_read(e.text.data(), e.text.size(), &pack, &problem);
        style_files_struct files = no_files();
        // A marker value in the output. It must still be there after the refusal, which shows that
        // a failing import leaves the caller's files alone.
        files.bytes[0] = {42};
        std::string report;
        // A refusal can come from the reader of the text or from the import. When the text was
        // refused there is no usable pack, so the import is not tried, and the message checked
        // below is the reader's.
        if (read == 0) {
            EXPECT_EQ(style_pack_import(pack, e.folder, options, &files, &report, &problem), -1)
                << c.name;
        }
        EXPECT_NE(problem.find(c.problem), std::string::npos)
            << c.name << ": " << problem << "\nnot: " << c.problem;
        // A message stays on one line, also when it quotes something from the text.
        EXPECT_EQ(problem.find('\n'), std::string::npos) << c.name;
        EXPECT_EQ(files.bytes[0], bytes{42}) << c.name;
    }
}

TEST_F(style_tool_test, nearest_and_fill_take_what_the_refusals_would_refuse) {
    const std::string picture = "perm/0000-10-0.png";
    small_export e;
    export_small(&e);
    // (1, 2, 3) is nearest to the style's darkest colour.
    e.folder[picture] = small_picture(e.colours, 3, 1, {1, 2, 3, 255});
    style_pack_struct pack = pack_of(e.folder);
    style_files_struct files = no_files();
    std::string report;
    std::string problem;
    ASSERT_EQ(style_pack_import(pack, e.folder, {true, -1}, &files, &report, &problem), 0)
        << problem;
    // Two new blocks: cell 0 with the one replaced pixel, and cell 1 filled with index 40. Neither
    // equals one of the three blocks that small_style made.
    EXPECT_EQ(report, picture + ": 1 pixels took the nearest colour of the style\n"
                                "perm: 2 new blocks after the 3 kept\n");
    int blocks = 0;
    style_block *block = nullptr;
    ASSERT_EQ(style_parse_blocks(files.bytes[style_pack_perm_blocks].data(),
                                 files.bytes[style_pack_perm_blocks].size(), "b", &blocks, &block),
              0);
    // Has to hold before block[3] and block[4] are read.
    ASSERT_EQ(blocks, 5);
    // The style's palette file starts with the entry (0, 5, 10): index 32,
    // the nearest; the rest of the cell stays index 40.
    EXPECT_EQ(block[3][8 + 3], 32);
    EXPECT_EQ(block[3][0], 40);
    EXPECT_EQ(block[4][0], 40);
    // The parser allocates the array and the caller frees it, so this comes before the pointer is
    // filled again below.
    free(block);

    e.folder[picture] = small_picture(e.colours, 9, 1, {0, 0, 0, 0});
    // The pack can be used again, since the picture changed and the text did not. The count of
    // five blocks below also shows that a second import replaces the contents of files and does
    // not add to them.
    ASSERT_EQ(style_pack_import(pack, e.folder, {false, 200}, &files, &report, &problem), 0)
        << problem;
    ASSERT_EQ(style_parse_blocks(files.bytes[style_pack_perm_blocks].data(),
                                 files.bytes[style_pack_perm_blocks].size(), "b", &blocks, &block),
              0);
    ASSERT_EQ(blocks, 5);
    // Pixel (9, 1) is place 8 + 1 of cell 1, whose block comes second among the new ones. The
    // clear pixel has become the fill index.
    EXPECT_EQ(block[4][8 + 1], 200);
    free(block);
}

TEST_F(style_tool_test, a_refused_import_writes_nothing_and_says_where) {
    write_style(2, small_style());
    std::string output;
    ASSERT_EQ(run_style_tool({"export", "2", "out"}, &output), 0) << output;
    small_export e;
    export_small(&e);
    write_file("out/perm/0000-10-0.png", small_picture(e.colours, 9, 1, {0, 0, 0, 0}));
    std::vector<std::pair<std::string, bytes>> before = styles_directory();
    EXPECT_EQ(run_style_tool({"import", "out", "2"}, &output), 1);
    EXPECT_EQ(output, "out/perm/0000-10-0.png: perm definition 0 (id 10) frame 0 cell (1, 0) at "
                      "pixels (8, 0): 1 of its 16 pixels are transparent (a cell is wholly drawn "
                      "or wholly empty; --fill INDEX fills them)\n");
    EXPECT_EQ(styles_directory(), before);
    // A link in the folder is not followed, even to a file that would do.
    ASSERT_EQ(rename("out/perm/0000-10-0.png", "elsewhere.png"), 0);
    // A link's target is read from the folder the link lies in, so it goes up twice from out/perm.
    // With --fill 40 the picture itself would be accepted, so a refusal here can only be about the
    // link.
    ASSERT_EQ(symlink("../../elsewhere.png", "out/perm/0000-10-0.png"), 0);
    EXPECT_EQ(run_style_tool({"import", "out", "2", "--fill", "40"}, &output), 1);
    EXPECT_NE(output.find("out/perm/0000-10-0.png"), std::string::npos) << output;
    EXPECT_EQ(styles_directory(), before);
    // 256 is one past the highest index, which counts as a wrong argument (2) and not as a refused
    // folder (1).
    EXPECT_EQ(run_style_tool({"import", "out", "2", "--fill", "256"}, &output), 2);
    // Export writes into a folder of its own only.
    ASSERT_EQ(mkdir("mine", 0777), 0);
    write_file("mine/notes.txt", {'x'});
    EXPECT_EQ(run_style_tool({"export", "2", "mine"}, &output), 1);
    EXPECT_EQ(output, "mine holds files but no style.json: export into a new or empty folder, or "
                      "into one of an earlier export\n");
    EXPECT_EQ(list_directory("mine"), std::vector<std::string>{"notes.txt"});
    // The same export succeeds here because the folder already holds a style.json from before.
    EXPECT_EQ(run_style_tool({"export", "2", "out"}, &output), 0) << output;
    EXPECT_EQ(run_style_tool({"import", "out"}, &output), 2);
    EXPECT_EQ(run_style_tool({"export", "x", "out"}, &output), 2);
    // From elsewhere, with -C: the folder then is relative to the data folder.
    ASSERT_EQ(mkdir("elsewhere", 0777), 0);
    ASSERT_EQ(chdir("elsewhere"), 0);
    EXPECT_EQ(run_style_tool({"-C", "..", "export", "2", "again"}, &output), 0) << output;
    // The tool stays in the folder it entered; the test goes back to its own.
    ASSERT_EQ(chdir(directory.c_str()), 0);
    EXPECT_TRUE(file_exists("again/style.json"));
    EXPECT_EQ(run_style_tool({"--data"}, &output), 2);
}

TEST_F(style_tool_test, check_and_show_say_what_the_files_hold) {
    style_files_struct f = no_files();
    f.bytes[style_pack_palette] = bytes(624, 0);
    // Byte 4 is the second component of entry 1, as entries are three bytes long. The check names
    // entry 1, and show prints it as index 33, since entry 0 is index 32.
    f.bytes[style_pack_palette][4] = 70;
    bytes obj;
    put_record(&obj, 10, 0, 2, 1, 1);
    // The same id and the same frame table as the record before, with 7 in the last unknown field
    // so that the output of show tells the two apart.
    put_record(&obj, 10, 0, 2, 1, 1, 0, 0, 0, 7);
    bytes frl;
    put_u16(&frl, 2);
    put_dense(&frl, {0, style_empty_cell});
    bytes blk;
    put_blocks(&blk, 2, 0);
    f.bytes[style_pack_perm_objects] = obj;
    f.bytes[style_pack_perm_frames] = frl;
    f.bytes[style_pack_perm_blocks] = blk;
    // The buffers are used again for temp. That is possible because the perm files hold copies of
    // them. Shrinking the blocks to 16 bytes leaves one block, so the cell value 7 below names
    // none, and block 0 is named by no frame.
    obj.clear();
    put_record(&obj, 11, 0, 1, 1, 1);
    frl.clear();
    put_u16(&frl, 2);
    put_dense(&frl, {7});
    blk.resize(16);
    f.bytes[style_pack_temp_objects] = obj;
    f.bytes[style_pack_temp_frames] = frl;
    f.bytes[style_pack_temp_blocks] = blk;
    for (int i = 0; i < style_pack_animation_index; i++) {
        f.present[i] = true;
    }
    write_style(6, f);
    // Level 0 of style 6 places perm id 10 only.
    bytes header(30, 0);
    // The header's numbers are 16-bit with the low byte first. Byte 6 holds the temp object file's
    // number, byte 8 the perm one's and byte 10 the style's, which match the names written below
    // and the style written above.
    header[6] = 1;
    header[8] = 2;
    header[10] = 6;
    write_file("LEVELS/LEVEL000.DAT", header);
    write_file("LEVELS/TEMP001.OBS", bytes());
    write_file("LEVELS/PERM002.OBS", level_objects_row(1, 10));
    std::string output;
    EXPECT_EQ(run_style_tool({"check", "6"}, &output), 1);
    EXPECT_EQ(output, "perm definitions 0 and 1 have the same id 10; levels get only the first\n"
                      "note: perm: 1 blocks no frame names: 1\n"
                      "note: temp definition 0 (id 11): no level of LEVELS/ places it\n"
                      "temp definition 0 (id 11) frame 0 cell (0, 0): block 7, past the 1 blocks "
                      "of the type; it draws nothing\n"
                      "note: temp: 1 blocks no frame names: 0\n"
                      "note: palette entry 1: component 70 is beyond 63\n");
    EXPECT_EQ(run_style_tool({"show", "6"}, &output), 0) << output;
    std::vector<std::string> lines = text_lines(output);
    // 208 lines for the palette entries, then 11 for the definitions of both types.
    ASSERT_EQ(lines.size(), 208u + 11u) << output;
    EXPECT_EQ(lines[1], "colour 1 (index 33): 0 70 0");
    std::vector<std::string> definitions = {
        "perm: 2 definitions, 2 blocks",
        "perm definition 0: id 10 width 2 height 1 frames 1 frl 0 unknown 0 0 0 0",
        "  frame 0",
        "    0 .",
        "perm definition 1: id 10 width 2 height 1 frames 1 frl 0 unknown 0 0 0 7",
        "  frame 0",
        "    0 .",
        "temp: 1 definitions, 1 blocks",
        "temp definition 0: id 11 width 1 height 1 frames 1 frl 0 unknown 0 0 0 0",
        "  frame 0",
        "    7"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 208, lines.end()), definitions);
    // One file each, as git's textconv runs it: a block one line.
    bytes one_block = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xEE};
    write_file("PERM009.BLK", one_block);
    EXPECT_EQ(run_style_tool({"show", "PERM009.BLK"}, &output), 0);
    // The record stores pixels in four groups of four bytes, and show puts them in picture order:
    // pixel p comes from byte p % 4 * 4 + p / 4. Pixel 9 is byte 1 * 4 + 2 = 6, the second value
    // after the slash. The seventeenth byte starts no block and is listed apart.
    EXPECT_EQ(output, "block file, 17 bytes\n"
                      "block 0: 00 04 08 0c 01 05 09 0d / 02 06 0a 0e 03 07 0b 0f\n"
                      "beyond the last record: ee\n");
    EXPECT_EQ(run_style_tool({"show", "STYLES/TEMP006.OBJ"}, &output), 0);
    EXPECT_EQ(output, "object file, 15 bytes\n"
                      " definition 0: id 11 width 1 height 1 frames 1 frl 0 unknown 0 0 0 0\n");
    EXPECT_EQ(run_style_tool({"show", "STYLES/TEMP006.FRL"}, &output), 0);
    // The table entry 2, then type 1, count 1 and cell 7, with the low byte first in the 16-bit
    // values.
    EXPECT_EQ(output, "frame-list file, 7 bytes\n000000: 02 00 01 01 00 07 00\n");
}

TEST_F(style_tool_test, a_journal_in_styles_that_names_no_style_file_is_set_aside_unread) {
    style_files_struct f = small_style();
    f.bytes[style_pack_animation_index] = {1, 0, 1, 0, 1, 0};
    f.bytes[style_pack_animation_stream] = {0xFF, 0xFF, 0xFF, 0xFF};
    f.present[style_pack_animation_index] = true;
    f.present[style_pack_animation_stream] = true;
    write_style(0, f);
    bytes names = {'p', 'e', 'r', 'm', ' ', '1', '0', ' ', 'x', '\n'};
    write_file("STYLES/quorvedit-names-000.txt", names);
    // A commit recorded as done that would put other bytes into the names
    // file, and one into two styles' files at once.
    struct hostile {
        std::vector<std::string> files;
        std::string reason;
    } cases[] = {
        {{"quorvedit-names-000.txt"}, "it names quorvedit-names-000.txt, which is no style's file"},
        {{"DATA000.PAL", "PERM001.OBJ"}, "it names files of two styles in one import"},
    };
    for (const hostile &c : cases) {
        bytes planted = {'o', 'w', 'n', 'e', 'd'};
        commit_journal_record_struct record;
        // The state says that the import was completed apart from its renames. A loader that
        // believed the journal would finish it by moving the temporaries onto the names given.
        record.state = commit_state_committed;
        int k = 0;
        for (const std::string &name : c.files) {
            // Built from the shared prefix so that commit_temporary_named recognises the files.
            // The counter gives a journal with two entries two separate temporaries.
            std::string temporary =
                std::string(commit_temporary_prefix) + "1-" + std::to_string(++k) + "-3";
            write_file("STYLES/" + temporary, planted);
            record.entries.push_back({commit_kind_rename, name, temporary,
                                      static_cast<Uint32>(planted.size()),
                                      static_cast<Uint32>(crc32(0, planted.data(), 5))});
        }
        // Sealed as this user's editor would seal it, so that what it names
        // is what refuses it.
        commit_area_struct area = {"STYLES", ".", false};
        std::string why;
        // The seal is written into the record, so this has to come after the entries are complete
        // and before the record is encoded.
        ASSERT_EQ(commit_journal_seal(area, &record, &why), 0) << why;
        bytes journal;
        commit_journal_encode(record, &journal);
        write_file(std::string("STYLES/") + commit_journal_name, journal);
        // Taken before the load, because the second case names this file and the comparison below
        // needs its earlier contents.
        bytes palette = read_file("STYLES/DATA000.PAL");
        capture_stdout();
        style_struct loaded = {};
        int result = style_load(&loaded, 0);
        std::string said = captured_stdout();
        style_free(&loaded);
        // The load still succeeds: a journal that is set aside must not keep the style from
        // opening.
        EXPECT_EQ(result, 0) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(read_file("STYLES/quorvedit-names-000.txt"), names);
        EXPECT_EQ(read_file("STYLES/DATA000.PAL"), palette);
        EXPECT_FALSE(file_exists(std::string("STYLES/") + commit_journal_name));
        // The journal lies set aside, the planted temporaries are gone.
        for (const std::string &name : list_directory("STYLES")) {
            EXPECT_FALSE(commit_temporary_named(name)) << name;
            // 19 is the length of the prefix compared. The journal set aside is removed so that
            // the next case starts with a folder that holds none.
            if (name.compare(0, 19, ".quorvedit-journal-") == 0) {
                ASSERT_EQ(remove(("STYLES/" + name).c_str()), 0);
            }
        }
    }
}

} // namespace
