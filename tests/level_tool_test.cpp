// quorvedit-level: export and import give back every file byte for byte (the
// sample levels, the fuzz corpus, odd lengths), faulty documents are refused
// with their place and write nothing, show and check on crafted files (with
// the names of a style's names file), new levels, and the command line.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "fuzz_support.h"
#include "level.h"
#include "level_fields.h"
#include "level_folder.h"
#include "level_text.h"
#include "level_tool.h"
#include "names.h"
#include "quorvedit_version.h"
#include "sample.h"
#include "sample_level.h"
#include "test_support.h"

namespace {

using nlohmann::json;

// Hands back the tool's exit status. The output string takes what the tool prints on standard
// output and on standard error together, so a test that must tell the two apart calls
// run_main_split instead.
int run_tool(const std::vector<std::string> &arguments, std::string *output) {
    return run_main(level_tool_main, "quorvedit-level", arguments, output);
}

// The path is relative to the current directory: level_path(3) is LEVELS/LEVEL003.DAT. A test that
// changes directory must change back before it uses these paths again.
std::string level_path(int n) {
    char name[level_name_size];
    level_file_name(name, n);
    return name;
}

std::string objects_path(int type, Uint16 number) {
    char name[level_name_size];
    level_objects_file_name(name, type, number);
    return name;
}

// The paths of level n's three files, in level_commit's order, as its level
// file names them now.
std::vector<std::string> level_paths(int n) {
    // The object file numbers stand in the level file, so that file must exist when this is
    // called. Callers that remove or rewrite it have to take the paths first.
    bytes level_file = read_file(level_path(n));
    // The order is level file, temp, perm. The arrays of three files passed to level_text_export
    // and level_text_import use the same order, so an index into these paths is also an index into
    // those arrays.
    return {level_path(n), objects_path(1, level_text_objects_number(level_file, 1)),
            objects_path(0, level_text_objects_number(level_file, 0))};
}

// An empty string stands for a failed getcwd, for instance when the path does not fit the 4096
// bytes.
std::string current_directory() {
    char path[4096];
    return getcwd(path, sizeof path) != nullptr ? path : "";
}

std::string text_of(const bytes &data) {
    return std::string(data.begin(), data.end());
}

// Every name and byte under LEVELS/, to show that a refused import wrote nothing.
std::vector<std::pair<std::string, bytes>> levels_directory() {
    // Two of these lists are compared as wholes, so a file that was added, removed, renamed or
    // changed by one byte makes them differ. That includes backups and leftover temporary files.
    std::vector<std::pair<std::string, bytes>> files;
    for (const std::string &name : list_directory("LEVELS")) {
        files.push_back({name, read_file("LEVELS/" + name)});
    }
    return files;
}

// Exports level n with the command, removes its three files, imports the
// document again as level n, and expects exactly the old bytes back.
void expect_command_round_trip(int n, const std::string &what) {
    // The paths are taken while the level file is still there, since level_paths reads the object
    // numbers from it. After the removal below they could not be found.
    std::vector<std::string> paths = level_paths(n);
    bytes old_files[3];
    for (int i = 0; i < 3; i++) {
        old_files[i] = read_file(paths[i]);
    }
    std::string output;
    // A failed ASSERT in a helper leaves only the helper, not the calling test. The caller's loop
    // therefore goes on with its next level or corpus input, and the text in what tells which one
    // failed.
    ASSERT_EQ(run_tool({"export", std::to_string(n), "-o", "level.json"}, &output), 0) << what;
    EXPECT_EQ(output, "level " + std::to_string(n) + " exported to level.json\n") << what;
    // With the old files gone, the bytes compared at the end can only come from the import. Files
    // left in place would match even if the import wrote nothing.
    for (const std::string &path : paths) {
        ASSERT_EQ(remove(path.c_str()), 0) << what << " " << path;
    }
    ASSERT_EQ(run_tool({"import", "level.json", std::to_string(n)}, &output), 0)
        << what << ": " << output;
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(read_file(paths[i]), old_files[i]) << what << " " << paths[i];
    }
}

class level_tool_test : public scratch_test {};

TEST_F(level_tool_test, the_sample_levels_come_back_byte_for_byte_and_say_what_they_hold) {
    // The same sample is both written to disk and built in memory, so what the tool exports can be
    // checked against the structs and not against another reading of the files.
    ASSERT_EQ(sample_write("."), 0);
    sample_content_struct content;
    sample_build(&content);
    for (const sample_level_struct &sample : content.levels) {
        std::string what = "level " + std::to_string(sample.number);
        std::string output;
        ASSERT_EQ(run_tool({"export", std::to_string(sample.number)}, &output), 0) << what;
        // The whole captured output has to be one JSON document. As it also holds standard error,
        // a stray message from the loader would make the parse throw and fail the test.
        json document = json::parse(output);
        const level_struct &h = sample.header;
        const json &header = document["header"];
        EXPECT_EQ(header["tribe"], h.tribe) << what;
        EXPECT_EQ(header["temp"], h.temp) << what;
        EXPECT_EQ(header["perm"], h.perm) << what;
        EXPECT_EQ(header["style"], h.style) << what;
        EXPECT_EQ(header["width"], h.width) << what;
        EXPECT_EQ(header["height"], h.height) << what;
        EXPECT_EQ(header["extra_quorvels"], h.extra_quorvels) << what;
        EXPECT_EQ(header["enemies"], h.enemies) << what;
        // The index is the object type: 0 is perm and 1 is temp. It picks the list in the document
        // and the list in sample.objects alike, so the two names must stay in this order.
        const char *lists[2] = {"perm_objects", "temp_objects"};
        for (int type = 0; type < 2; type++) {
            const json &list = document[lists[type]];
            // The sizes must agree before the loop, which runs over the document's list and uses
            // the same index in the sample's list.
            ASSERT_EQ(list.size(), sample.objects[type].size()) << what << " " << lists[type];
            for (size_t i = 0; i < list.size(); i++) {
                const level_object_struct &o = sample.objects[type][i];
                // Comparing by index checks the order of the objects as well as their values. A
                // member beyond id, x and y would also make the objects unequal, while the order
                // of the members inside one object does not count.
                EXPECT_EQ(list[i], json({{"id", o.id}, {"x", o.x}, {"y", o.y}}))
                    << what << " " << lists[type] << " " << i;
            }
        }
        // One object per line: the line count is the objects plus the frame.
        size_t lines = static_cast<size_t>(std::count(output.begin(), output.end(), '\n'));
        // The frame has 28 lines: 2 for the outer braces, 1 for the format, 2 around the header,
        // 16 for its fields, 1 for level_file_beyond, 4 for the brackets of the two lists and 2
        // for their remainders. A new header field or member changes this number.
        EXPECT_EQ(lines, 28 + sample.objects[0].size() + sample.objects[1].size()) << what;
        expect_command_round_trip(sample.number, what);
    }
}

TEST(level_text, every_header_field_has_the_name_and_value_the_level_loader_reads) {
    // Each byte differs, so a field read from the wrong offset or width shows.
    bytes level_file;
    for (int i = 0; i < 30; i++) {
        // The values run from 17 to 17 + 7 * 29 = 220, so none wraps and all 30 differ. The first
        // two bytes are 0x11 and 0x18, which read with the low byte first give a tribe of 0x1811.
        level_file.push_back(static_cast<Uint8>(0x11 + 7 * i));
    }
    level_struct loaded = {};
    // The loader's own reading is the reference here. The export is held to what the editor sees
    // in the same bytes, and no offset has to be written down a second time.
    level_parse_header(level_file.data(), level_file.size(), &loaded);
    std::vector<Uint8> files[3] = {level_file, {}, {}};
    std::string text;
    level_text_export(files, &text);
    // ordered_json keeps the members in the order of the text, whereas plain json would sort them
    // by name. The check below that the fields come in file order needs this.
    nlohmann::ordered_json header = nlohmann::ordered_json::parse(text)["header"];
    std::vector<std::pair<const char *, unsigned>> fields = {
        {"tribe", loaded.tribe},
        {"cave_map", loaded.cave_map},
        {"cave_raw", loaded.cave_raw},
        {"temp", loaded.temp},
        {"perm", loaded.perm},
        {"style", loaded.style},
        {"width", loaded.width},
        {"height", loaded.height},
        {"x", loaded.x},
        {"y", loaded.y},
        {"time", loaded.time},
        {"extra_quorvels", loaded.extra_quorvels},
        {"unknown", loaded.unknown},
        {"release_rate", loaded.release_rate},
        {"release_delay", loaded.release_delay},
        {"enemies", loaded.enemies},
    };
    // Guards the loop below, which steps through the fields table alongside the header. A header
    // with more members than the table would index past its end.
    ASSERT_EQ(header.size(), fields.size());
    size_t i = 0;
    for (nlohmann::ordered_json::iterator it = header.begin(); it != header.end(); ++it, ++i) {
        EXPECT_EQ(it.key(), fields[i].first) << "field " << i << " in file order";
        EXPECT_EQ(it.value(), fields[i].second) << fields[i].first;
    }
    // The type argument picks the field: 1 gives temp and 0 gives perm, the same meaning as in
    // objects_path.
    EXPECT_EQ(level_text_objects_number(level_file, 1), loaded.temp);
    EXPECT_EQ(level_text_objects_number(level_file, 0), loaded.perm);
}

// Bytes that no field value hides: each differs from its neighbours.
bytes pattern(size_t size, unsigned seed) {
    bytes out;
    for (size_t i = 0; i < size; i++) {
        // 37 is odd, so the 256 bytes of a block all differ, and i >> 8 moves the next block on by
        // one so that blocks do not repeat. With seed 1, byte 0 is 1 and byte 256 is 1 + 37 * 256
        // + 1, which is 2 after the cast.
        out.push_back(static_cast<Uint8>(seed + 37 * i + (i >> 8)));
    }
    return out;
}

TEST(level_text, files_of_every_length_the_loaders_take_come_back_byte_for_byte) {
    struct case_struct {
        size_t level_size;
        size_t temp_size;
        size_t perm_size;
    };
    // Short level files ending on, inside and after each kind of field;
    // long ones up to the loader's limit; object files with every remainder.
    const case_struct cases[] = {
        {0, 0, 0},    {1, 1, 5},
        {2, 6, 7},    {13, 12, 13},
        {21, 0, 6},   {22, 8, 9},
        {23, 10, 11}, {24, 2, 3},
        {25, 4, 0},   {29, 6, 6},
        {30, 0, 0},   {31, 6000, 6005},
        {64, 17, 4},  {level_file_limit, 0, 1},
    };
    for (const case_struct &c : cases) {
        // Each file has a seed of its own, so files that come back in each other's place do not
        // match.
        std::vector<Uint8> files[3] = {pattern(c.level_size, 1), pattern(c.temp_size, 2),
                                       pattern(c.perm_size, 3)};
        std::string what = std::to_string(c.level_size) + "/" + std::to_string(c.temp_size) + "/" +
                           std::to_string(c.perm_size) + " bytes";
        std::string text;
        level_text_export(files, &text);
        std::vector<Uint8> imported[3];
        std::string problem;
        ASSERT_EQ(level_text_import(text.data(), text.size(), imported, &problem), 0)
            << what << ": " << problem;
        // All three files are compared, so a byte that moves from one file's remainder to
        // another's fails here, even if the total length is right.
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(imported[i], files[i]) << what << ", file " << i;
        }
        std::string again;
        // The bytes agree already at this point. The second export also shows that the text
        // depends on the bytes alone, so exporting an unchanged level again gives a line diff
        // nothing to show.
        level_text_export(imported, &again);
        EXPECT_EQ(again, text) << what << ": the same files give the same text";
    }
}

TEST(level_text, counters_are_written_as_the_document_holds_them_not_recounted) {
    // The two perm objects below would be counted as one extra quorvel (id 10006) and one enemy
    // (id 10008). The header says 9 and 40, so an import that counted again would write 1 and 1
    // and change the level file.
    bytes level_file(30, 0);
    level_file[22] = 9;  // extra_quorvels
    level_file[28] = 40; // enemies
    std::vector<Uint8> files[3] = {
        level_file, {}, level_objects_bytes({{10006, 1, 2, -1}, {10008, 3, 4, -1}})};
    std::string text;
    level_text_export(files, &text);
    std::vector<Uint8> imported[3];
    std::string problem;
    ASSERT_EQ(level_text_import(text.data(), text.size(), imported, &problem), 0) << problem;
    EXPECT_EQ(imported[0], level_file);
    EXPECT_EQ(imported[2], files[2]);
}

TEST_F(level_tool_test, every_level_input_of_the_fuzz_corpus_comes_back_byte_for_byte) {
    std::string corpus = std::string(QUORVEDIT_SOURCE_DIR) + "/fuzz/corpus/level";
    std::vector<std::string> names = list_directory(corpus);
    // An empty or misplaced corpus folder has to fail here, as the loop would otherwise run over
    // nothing.
    ASSERT_FALSE(names.empty());
    int accepted = 0;
    for (const std::string &name : names) {
        bytes input = read_file(corpus + "/" + name);
        // Each input starts with an empty folder. An object file left by the input before could
        // otherwise stand in for one that this input does not carry.
        for (const std::string &file : list_directory("LEVELS")) {
            remove(("LEVELS/" + file).c_str());
        }
        // The level file comes first; it names the two object files.
        fuzz_input_struct framed = fuzz_input(input.data(), input.size());
        fuzz_file_struct level_file = fuzz_next_file(&framed);
        // Without a level file there are no object file numbers, hence no names under which the
        // other two parts could be written.
        if (!level_file.present) {
            continue;
        }
        // Every input is written as level 0, whatever its header says. Only this level is in the
        // folder, so no other level can lay claim to the object files when the round trip imports
        // them again.
        write_file(level_path(0), bytes(level_file.data, level_file.data + level_file.size));
        std::vector<std::string> paths = level_paths(0);
        // Index 0 is the level file written above, 1 is temp and 2 is perm. A part that the input
        // does not hold is left off the disk, and the load below then decides what to make of
        // that.
        for (int k = 1; k <= 2; k++) {
            fuzz_file_struct objects = fuzz_next_file(&framed);
            if (objects.present) {
                write_file(paths[k], bytes(objects.data, objects.data + objects.size));
            }
        }
        // The loader sorts the inputs: the export reads through the same load, so a round trip is
        // expected only of levels that it takes. The capture keeps the loader's lines about faulty
        // inputs out of the test's own output, and the struct is freed whatever the load returned.
        level_struct loaded = {};
        capture_stdout();
        bool loads = level_load(&loaded, 0) == 0;
        captured_stdout();
        level_free(&loaded);
        if (loads) {
            accepted++;
            expect_command_round_trip(0, name);
        }
    }
    // Without this, a loader that refused every input would let the test pass with no round trip
    // made.
    EXPECT_GT(accepted, 0);
}

// A valid document to spoil: level 3 with header fields 1 to 16 but for
// temp 3, perm 4 and the size 640 x 400, and two objects per list.
std::string valid_document() {
    // Nearly every header value is its own position in the file, so a test can pick out a field by
    // its text: style is 6, x is 9, time is 11, enemies is 16. The size is 640 x 400 so that
    // \"width\": 640 is found once.
    bytes level_file;
    for (unsigned value : {1, 2, 3, 3, 4, 6, 640, 400, 9, 10, 11}) {
        put_u16(&level_file, value);
    }
    put_u8(&level_file, 12);
    put_u8(&level_file, 13);
    for (unsigned value : {14, 15, 16}) {
        put_u16(&level_file, value);
    }
    // The lists come in file order, temp first. The counters 12 and 16 do not match the lists,
    // which an import leaves as it is. The fourth value of an object is not stored: two objects
    // make 12 bytes, 6 each for id, x and y.
    std::vector<Uint8> files[3] = {level_file, level_objects_bytes({{1, 2, 3, -1}, {4, 5, 6, -1}}),
                                   level_objects_bytes({{7, 8, 9, -1}, {10, -11, 12, -1}})};
    std::string text;
    level_text_export(files, &text);
    return text;
}

// Works on a copy and changes the first match only. List objects are written without spaces, so
// \"x\": 9 with a space finds the header field and not an object's x.
std::string replaced(std::string text, const std::string &from, const std::string &to) {
    size_t at = text.find(from);
    // A pattern that is not found fails the test. Otherwise the document would stay valid, and its
    // case would report a puzzling success of the import.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST_F(level_tool_test, a_faulty_document_is_refused_with_one_line_naming_the_place) {
    std::string valid = valid_document();
    std::string output;
    write_file("valid.json", bytes(valid.begin(), valid.end()));
    // The unspoiled document must be accepted, so each refusal below is due to the one change
    // made. It also puts level 3's files in place, which a refused import could then damage.
    ASSERT_EQ(run_tool({"import", "valid.json", "3"}, &output), 0) << output;
    struct case_struct {
        std::string document;
        std::string line;
    };
    // The line on which the parser finds the end of text.
    auto line_after = [](const std::string &text) {
        // The line number is one more than the count of line ends before it. An exported document
        // ends with a line end, so an x added after it stands in column 1 of a new line.
        return std::to_string(std::count(text.begin(), text.end(), '\n') + 1);
    };
    const std::string half = valid.substr(0, valid.size() / 2);
    // Each case spoils one thing and gives the start of the line expected. The limits follow from
    // the file format: a remainder of 6 bytes would be a whole object, so 5 is the most, and after
    // a null enemies of 2 bytes only 1 byte may stand. In the last case the place is escaped as a
    // JSON pointer, / as ~1 and ~ as ~0, and the line end in the name is written as \x0a so that
    // the message stays on one line.
    const case_struct cases[] = {
        {"", "parse error at line 1, column 1: "},
        {half, "parse error at line " + line_after(half) + ", column "},
        {valid + "x", "parse error at line " + line_after(valid) + ", column 1: "},
        {replaced(valid, "\"header\"", "header"), "parse error at line 3, column 3: "},
        {"[]", "the document: an array is not a JSON object"},
        {"{}", "/format: missing"},
        {replaced(valid, "quorvedit-level 1", "quorvedit-level 2"),
         "/format: \"quorvedit-level 2\" is not \"quorvedit-level 1\""},
        {replaced(valid, "\"header\": {", "\"header\": 7, \"old\": {"),
         "/header: 7 is not an object of header fields"},
        {replaced(valid, "    \"time\": 11,\n", ""), "/header/time: missing"},
        {replaced(valid, "\"width\": 640", "\"width\": 65536"),
         "/header/width: 65536 is not a whole number from 0 to 65535, or null"},
        {replaced(valid, "\"tribe\": 1", "\"tribe\": -1"),
         "/header/tribe: -1 is not a whole number from 0 to 65535, or null"},
        {replaced(valid, "\"extra_quorvels\": 12", "\"extra_quorvels\": 256"),
         "/header/extra_quorvels: 256 is not a whole number from 0 to 255, or null"},
        {replaced(valid, "\"style\": 6", "\"style\": 1.5"),
         "/header/style: 1.5 is not a whole number from 0 to 65535, or null"},
        {replaced(valid, "\"width\": 640", "\"width\": 1e999"),
         "/header/width: number overflow parsing '1e999'"},
        {replaced(valid, "\"width\": 640", "\"width\": 123456789012345678901234567890"),
         "/header/width: 1.2345678901234568e+29 is not a whole number from 0 to 65535, or null"},
        {replaced(valid, "\"style\": 6", "\"style\": \"6\""),
         "/header/style: \"6\" is not a whole number from 0 to 65535, or null"},
        {replaced(valid, "\"style\": 6", "\"style\": true"),
         "/header/style: true is not a whole number from 0 to 65535, or null"},
        {replaced(valid, "\"height\": 400", "\"height\": null"),
         "/header/x: 9 is not null, as every field after the null height must be"},
        {replaced(valid, "\"x\": 9", "\"widht\": 1, \"x\": 9"),
         "/header/widht: not a member of this form"},
        {replaced(valid, "\"x\": 9", "\"x\": 1, \"x\": 9"), "/header/x: given twice"},
        {replaced(valid, "\"level_file_beyond\": \"\"", "\"level_file_beyond\": \"abc\""),
         "/level_file_beyond: an odd number of hex digits"},
        {replaced(valid, "\"level_file_beyond\": \"\"", "\"level_file_beyond\": \"0g\""),
         "/level_file_beyond: character 2 is not a hex digit"},
        {replaced(replaced(valid, "\"enemies\": 16", "\"enemies\": null"),
                  "\"level_file_beyond\": \"\"", "\"level_file_beyond\": \"0102\""),
         "/level_file_beyond: 2 bytes, more than the 1 that may stand here"},
        {replaced(valid, "\"level_file_beyond\": \"\"", "\"level_file_beyond\": 0"),
         "/level_file_beyond: 0 is not a string of hex digits"},
        {replaced(valid,
                  "\"temp_objects\": [\n    {\"id\":1,\"x\":2,\"y\":3},\n    "
                  "{\"id\":4,\"x\":5,\"y\":6}\n  ]",
                  "\"temp_objects\": {\"a\": 1}"),
         "/temp_objects: an object is not an array of objects"},
        {replaced(valid, "{\"id\":1,\"x\":2,\"y\":3}", "5"),
         "/temp_objects/0: 5 is not an object {\"id\", \"x\", \"y\"}"},
        {replaced(valid, "{\"id\":4,\"x\":5,\"y\":6}", "[4, 5, 6]"),
         "/temp_objects/1: an array is not an object {\"id\", \"x\", \"y\"}"},
        {replaced(valid, "{\"id\":4,\"x\":5,\"y\":6}", "{\"id\":4,\"x\":5}"),
         "/temp_objects/1/y: missing"},
        {replaced(valid, "{\"id\":10,\"x\":-11,\"y\":12}", "{\"id\":10,\"x\":40000,\"y\":12}"),
         "/perm_objects/1/x: 40000 is not a whole number from -32768 to 32767"},
        {replaced(valid, "{\"id\":7,", "{\"id\":-7,"),
         "/perm_objects/0/id: -7 is not a whole number from 0 to 65535"},
        {replaced(valid, "{\"id\":7,", "{\"id\":-7e99999,"),
         "/perm_objects/0/id: number overflow parsing '-7e99999'"},
        {replaced(valid, "{\"id\":7,", "{\"id\":[7],"),
         "/perm_objects/0/id: an array is not a value of this form"},
        {replaced(valid, "{\"id\":7,", "{\"id\":7,\"z\":0,"),
         "/perm_objects/0/z: not a member of this form"},
        {replaced(valid, "{\"id\":7,", "{\"id\":7,\"id\":7,"), "/perm_objects/0/id: given twice"},
        {replaced(valid, "\"temp_remainder\": \"\"", "\"temp_remainder\": \"010203040506\""),
         "/temp_remainder: 6 bytes, more than the 5 that may stand here"},
        {replaced(valid, ",\n  \"perm_remainder\": \"\"", ""), "/perm_remainder: missing"},
        {replaced(valid, "\"format\"", "\"comment\": \"mine\", \"format\""),
         "/comment: not a member of this form"},
        {replaced(valid, "\"format\"", "\"a/b~\\n\": 0, \"format\""),
         "/a~1b~0\\x0a: not a member of this form"},
    };
    // Taken once, before the loop: no case may write anything, so every one is held to the same
    // state.
    const std::vector<std::pair<std::string, bytes>> before = levels_directory();
    for (const case_struct &c : cases) {
        write_file("bad.json", bytes(c.document.begin(), c.document.end()));
        EXPECT_EQ(run_tool({"import", "bad.json", "3"}, &output), 1) << c.line;
        // The number 10 is the length of \"bad.json: \". Only the start is compared, because after
        // the place of a parse error comes the parser's own wording.
        EXPECT_EQ(output.substr(0, 10 + c.line.size()), "bad.json: " + c.line);
        // One line end, and that at the end of the output, makes the message exactly one line,
        // even where the document itself holds line ends.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_EQ(output.back(), '\n') << output;
        EXPECT_EQ(levels_directory(), before) << c.line << ": nothing is written";
    }
}

TEST_F(level_tool_test, an_import_replaces_the_files_as_one_save_keeping_backups) {
    std::string valid = valid_document();
    write_file("valid.json", bytes(valid.begin(), valid.end()));
    // Old contents for the level file and its temp file, but none for perm 4. The import must back
    // up the two that exist and make no backup of the third.
    write_file(level_path(3), {1, 2, 3});
    write_file(objects_path(1, 3), {4});
    std::string output;
    ASSERT_EQ(run_tool({"import", "valid.json", "3"}, &output), 0) << output;
    EXPECT_EQ(read_file(level_path(3) + ".bak"), bytes({1, 2, 3}));
    EXPECT_EQ(read_file(objects_path(1, 3) + ".bak"), bytes({4}));
    EXPECT_FALSE(file_exists(objects_path(0, 4) + ".bak")) << "there was no old file";
    EXPECT_EQ(read_file(objects_path(0, 4)),
              level_objects_bytes({{7, 8, 9, -1}, {10, -11, 12, -1}}));

    // A directory where the perm file must go: the save fails as a whole.
    ASSERT_EQ(remove(objects_path(0, 4).c_str()), 0);
    ASSERT_EQ(mkdir(objects_path(0, 4).c_str(), 0777), 0);
    const std::vector<std::pair<std::string, bytes>> before = levels_directory();
    // One temp id is changed, so that the new document differs from what is on disk. Had the temp
    // file been written and not put back, the comparison below would see it.
    std::string other = replaced(valid, "{\"id\":1,", "{\"id\":2,");
    write_file("other.json", bytes(other.begin(), other.end()));
    EXPECT_EQ(run_tool({"import", "other.json", "3"}, &output), 1);
    EXPECT_NE(output.find(objects_path(0, 4)), std::string::npos) << output;
    // The backups are part of the comparison too: a save that fails must leave the .bak files of
    // the earlier one as they were.
    EXPECT_EQ(levels_directory(), before);
}

// A document whose header names another level's object files would rewrite
// that level: it is refused, with a line naming the level, unless asked.
TEST_F(level_tool_test, an_import_never_rewrites_another_levels_objects_unless_asked) {
    std::string valid = valid_document();
    write_file("valid.json", bytes(valid.begin(), valid.end()));
    bytes header_1(30, 0);
    // Level 1 names temp 9 and perm 4, while the document for level 3 names temp 3 and perm 4.
    // Only the perm file is shared, and one shared file is enough for the refusal.
    header_1[6] = 9;
    header_1[8] = 4; // the perm file the document names
    write_file(level_path(1), header_1);
    write_file(objects_path(1, 9), {});
    write_file(objects_path(0, 4), level_objects_bytes({{5, 6, 7, -1}}));
    const std::vector<std::pair<std::string, bytes>> before = levels_directory();
    std::string output;
    EXPECT_EQ(run_tool({"import", "valid.json", "3"}, &output), 1);
    EXPECT_NE(output.find("valid.json: its header names LEVELS/PERM004.OBS, an object file of "
                          "level 1; nothing was written (--share-objects writes it)"),
              std::string::npos)
        << output;
    EXPECT_EQ(levels_directory(), before);
    EXPECT_EQ(run_tool({"import", "valid.json", "3", "--share-objects"}, &output), 0) << output;
    // With the option the import does write the shared file, so the one object level 1 had there
    // is replaced by the document's two, and level 1 changes with it.
    EXPECT_EQ(read_file(objects_path(0, 4)),
              level_objects_bytes({{7, 8, 9, -1}, {10, -11, 12, -1}}));
}

TEST_F(level_tool_test, export_and_import_name_a_file_they_cannot_read_or_write) {
    std::string output;
    // Export reads the level through the one load, which names the file and says why.
    EXPECT_EQ(run_tool({"export", "6"}, &output), 1);
    expect_missing_reports(output, {{"src/level.cpp", "LEVELS/LEVEL006.DAT"}});
    // A header of zeros names temp 0 and perm 0, neither of which exists yet. The level file now
    // loads, and the report moves on to the temp file.
    write_file(level_path(6), bytes(30, 0));
    EXPECT_EQ(run_tool({"export", "6"}, &output), 1);
    EXPECT_NE(output.find("\tLEVELS/TEMP000.OBS\n"), std::string::npos) << output;
    write_file(objects_path(1, 0), {});
    write_file(objects_path(0, 0), {});
    // The level is whole by now, so what fails is the writing: the folder of the output file does
    // not exist. The report gives the path and, on the next line, the system's reason.
    EXPECT_EQ(run_tool({"export", "6", "-o", "missing/level.json"}, &output), 1);
    EXPECT_NE(output.find("\tmissing/level.json\nNo such file or directory\n"), std::string::npos)
        << output;
    EXPECT_EQ(run_tool({"import", "missing.json", "6"}, &output), 1);
    EXPECT_NE(output.find("\tmissing.json\n"), std::string::npos) << output;
    // The document goes to the file through a rename, whole or not at all.
    write_file("level.json", {'o', 'l', 'd'});
    // The option may stand before the level number as well as after it.
    EXPECT_EQ(run_tool({"export", "-o", "level.json", "6"}, &output), 0) << output;
    std::string exported = text_of(read_file("level.json"));
    EXPECT_EQ(exported.substr(0, 34), "{\n  \"format\": \"quorvedit-level 1\",");
    // The exact listing shows that neither this export nor the failed one before it left a
    // temporary file beside the document.
    EXPECT_EQ(list_directory("."),
              std::vector<std::string>({"GRAPHICS", "LEVELS", "STYLES", "level.json"}));
}

// show of a level number: its three files as show of each file gives them,
// each after its name, read through the one load (a journal that is no
// regular file is set aside with a line, as every load does).
TEST_F(level_tool_test, show_of_a_level_number_shows_its_three_files_after_their_names) {
    bytes header(30, 0);
    header[6] = 7; // temp 7
    header[8] = 9; // perm 9
    write_file(level_path(3), header);
    write_file(objects_path(1, 7), level_objects_bytes({{5, 8, 2, -1}}));
    write_file(objects_path(0, 9), level_objects_bytes({{6, 16, 4, -1}, {7, 0, 0, -1}}));
    std::string expected;
    // The expected text is put together from single shows in the order level file, temp, perm. Any
    // change to how one file is shown is followed here without an edit.
    for (const std::string &path : {level_path(3), objects_path(1, 7), objects_path(0, 9)}) {
        std::string one;
        ASSERT_EQ(run_tool({"show", path}, &one), 0);
        expected += path + "\n" + one;
    }
    std::string output;
    EXPECT_EQ(run_tool({"show", "3"}, &output), 0);
    EXPECT_EQ(output, expected);
    // The line about a journal set aside goes to standard error, the text
    // alone to standard output.
    ASSERT_EQ(mkdir("LEVELS/.quorvedit-journal", 0700), 0);
    std::string errors;
    EXPECT_EQ(run_main_split(level_tool_main, "quorvedit-level", {"show", "3"}, &output, &errors),
              0);
    // The name the journal is moved to has a further part after the last dash, which is not
    // compared.
    EXPECT_NE(errors.find("\tLEVELS/.quorvedit-journal: not acted on: .quorvedit-journal is a "
                          "directory; set aside as .quorvedit-journal-"),
              std::string::npos)
        << errors;
    EXPECT_EQ(output, expected);
}

// A save killed between its renames leaves the files mixed, with the journal
// that records the commit: export finishes it under the lock before it
// reads, as every load does, and so shows the new level whole, never a mix.
TEST_F(level_tool_test, export_finishes_an_interrupted_save_before_it_reads) {
    std::string version;
    int channel = -1;
    // Runs strace only to learn whether it is there: any status but 0 skips the test, as the save
    // below cannot be stopped at a chosen rename without it.
    int probe = start_child({"strace", "-V"}, &channel);
    if (finish_child(probe, channel, &version) != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    bytes header(30, 0);
    header[6] = 3;  // temp 3
    header[8] = 5;  // perm 5
    header[20] = 7; // time 7
    write_file(level_path(4), header);
    write_file(objects_path(1, 3), level_objects_bytes({{5, 8, 2, -1}}));
    write_file(objects_path(0, 5), level_objects_bytes({{6, 16, 4, -1}}));
    // The save moves every object by 8 and copies the first of each list;
    // after the three backups, the second rename of a file kills it.
    int saver = start_child(
        {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
         "inject=rename,renameat,renameat2:signal=KILL:when=5", LEVEL_SAVE_CHILD, "save", ".", "4"},
        &channel);
    std::string ignored;
    // The saver is waited for before any file is looked at. Its status is of no use, since it is
    // meant to die, and whether it was stopped midway is read from the journal on the next line.
    finish_child(saver, channel, &ignored);
    ASSERT_TRUE(file_exists("LEVELS/.quorvedit-journal")) << "the save was not interrupted";
    // Mixed on disk: the level file is new, the object files are not.
    ASSERT_EQ(read_file(objects_path(1, 3)), level_objects_bytes({{5, 8, 2, -1}}));

    std::string output;
    ASSERT_EQ(run_tool({"export", "4"}, &output), 0) << output;
    EXPECT_FALSE(file_exists("LEVELS/.quorvedit-journal"));
    // The temp object (5, 8, 2) moved by 8 becomes (5, 16, 2), and the copy of it makes two. The
    // perm object goes from x 16 to x 24 in the same way.
    const bytes new_temp = level_objects_bytes({{5, 16, 2, -1}, {5, 16, 2, -1}});
    const bytes new_perm = level_objects_bytes({{6, 24, 4, -1}, {6, 24, 4, -1}});
    EXPECT_EQ(read_file(objects_path(1, 3)), new_temp);
    EXPECT_EQ(read_file(objects_path(0, 5)), new_perm);
    std::vector<Uint8> files[3] = {read_file(level_path(4)), new_temp, new_perm};
    std::string expected;
    level_text_export(files, &expected);
    // The level file counts here as well: its header, with the new lists, must give exactly the
    // exported text. As the output holds both streams, finishing the save must not print a line
    // either.
    EXPECT_EQ(output, expected);
}

TEST(level_text, a_file_is_shown_as_lines_that_a_line_diff_can_pair) {
    std::string text;
    bytes level_file(30, 0);
    level_file[0] = 3;    // tribe
    // Two bytes with the low one first: 128 + 2 * 256 = 640.
    level_file[12] = 128; // width 640
    level_file[13] = 2;
    level_file[22] = 255; // extra_quorvels
    level_text_show(level_text_level_file, level_file, &text);
    EXPECT_EQ(text, "level file, 30 bytes\ntribe 3\ncave_map 0\ncave_raw 0\ntemp 0\nperm 0\n"
                    "style 0\nwidth 640\nheight 0\nx 0\ny 0\ntime 0\nextra_quorvels 255\n"
                    "unknown 0\nrelease_rate 0\nrelease_delay 0\nenemies 0\n");

    bytes long_file = level_file;
    // 17 bytes are one more than a row of 16 holds, so the last byte has to start a second row.
    for (int i = 0; i < 17; i++) {
        long_file.push_back(static_cast<Uint8>(i));
    }
    level_text_show(level_text_level_file, long_file, &text);
    EXPECT_EQ(text.substr(0, 21), "level file, 47 bytes\n");
    // The 10 skips \"enemies 0\n\" itself, so the comparison starts with the line after the last
    // header field and runs to the end of the text.
    EXPECT_EQ(text.substr(text.find("enemies 0\n") + 10),
              "17 bytes after the header fields:\n"
              "  00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n  10\n");

    // The cut falls after the first byte of width. Half a field has no value, so width counts as
    // beyond the end, and its byte, 128 or 80 in hex, is listed as left over. The same string is
    // used for each call, which replaces the text and does not add to it.
    level_text_show(level_text_level_file, bytes(level_file.begin(), level_file.begin() + 13),
                    &text);
    EXPECT_EQ(text, "level file, 13 bytes, shorter than the 30-byte header\ntribe 3\n"
                    "cave_map 0\ncave_raw 0\ntemp 0\nperm 0\nstyle 0\n"
                    "width (beyond the end of the file)\nheight (beyond the end of the file)\n"
                    "x (beyond the end of the file)\ny (beyond the end of the file)\n"
                    "time (beyond the end of the file)\n"
                    "extra_quorvels (beyond the end of the file)\n"
                    "unknown (beyond the end of the file)\n"
                    "release_rate (beyond the end of the file)\n"
                    "release_delay (beyond the end of the file)\n"
                    "enemies (beyond the end of the file)\n"
                    "1 byte after the header fields:\n  80\n");

    // The second object holds the largest id and the ends of the x and y ranges, which shows that
    // ids are read as unsigned and positions as signed.
    bytes objects = level_objects_bytes({{10, 16, 20, -1}, {65535, -32768, 32767, -1}});
    objects.push_back(0xAB);
    level_text_show(level_text_objects_file, objects, &text);
    EXPECT_EQ(text, "object file, 13 bytes: 2 objects and a remainder of 1 byte\n"
                    "id 10 x 16 y 20\nid 65535 x -32768 y 32767\nremainder: ab\n");
    level_text_show(level_text_objects_file, {}, &text);
    EXPECT_EQ(text, "object file, 0 bytes: 0 objects\n");
}

TEST(level_text, the_kind_of_a_file_is_told_by_its_name_then_by_its_size) {
    // The name wins over the size: 12 bytes would make two whole objects, and still the file is a
    // level file. Further down, an object file of 30 bytes is not taken for a header. Case and a
    // prefix before the name do not matter.
    EXPECT_EQ(level_text_kind("LEVELS/LEVEL003.DAT", 12), level_text_level_file);
    EXPECT_EQ(level_text_kind("/tmp/Xy12Ab_LEVEL003.DAT", 0), level_text_level_file);
    EXPECT_EQ(level_text_kind("level003.dat", 30), level_text_level_file);
    EXPECT_EQ(level_text_kind("LEVELS/PERM021.OBS", 30), level_text_objects_file);
    EXPECT_EQ(level_text_kind("/tmp/Xy12Ab_temp011.obs", 30), level_text_objects_file);
    // With nothing to go by in the name, 30 bytes, the size of the header, means a level file,
    // although five objects would take 30 bytes as well.
    EXPECT_EQ(level_text_kind("copy", 30), level_text_level_file);
    EXPECT_EQ(level_text_kind("copy", 36), level_text_objects_file);
    // A bare DAT has no dot before it and so is not an ending. The size of 36 decides.
    EXPECT_EQ(level_text_kind("DAT", 36), level_text_objects_file);
}

TEST_F(level_tool_test, show_prints_the_text_of_the_file_it_is_given) {
    // The file lies in the current directory, outside LEVELS: show takes the path as it is given.
    // A single object also checks the singular in the text.
    write_file("PERM001.OBS", level_objects_bytes({{10, 16, 20, -1}}));
    std::string output;
    EXPECT_EQ(run_tool({"show", "PERM001.OBS"}, &output), 0);
    EXPECT_EQ(output, "object file, 6 bytes: 1 object\nid 10 x 16 y 20\n");
    EXPECT_EQ(run_tool({"show", "NONE.OBS"}, &output), 1);
    EXPECT_NE(output.find("\tNONE.OBS\n"), std::string::npos) << output;
}

// Data on standard output parses whatever the files held: every line the
// loaders print about them goes to standard error.
TEST_F(level_tool_test, export_and_show_to_standard_output_keep_their_lines_apart) {
    write_file("PERM001.OBS", level_objects_bytes({{10, 16, 20, -1}}));
    std::string output;
    std::string errors;
    EXPECT_EQ(
        run_main_split(level_tool_main, "quorvedit-level", {"show", "NONE.OBS"}, &output, &errors),
        1);
    EXPECT_EQ(output, "");
    EXPECT_NE(errors.find("\tNONE.OBS\n"), std::string::npos) << errors;
    EXPECT_EQ(run_main_split(level_tool_main, "quorvedit-level", {"show", "PERM001.OBS"}, &output,
                             &errors),
              0);
    EXPECT_EQ(output, "object file, 6 bytes: 1 object\nid 10 x 16 y 20\n");
    EXPECT_EQ(errors, "");
    EXPECT_EQ(run_main_split(level_tool_main, "quorvedit-level", {"export", "9"}, &output, &errors),
              1);
    EXPECT_EQ(output, "");
    EXPECT_NE(errors.find("LEVELS/LEVEL009.DAT"), std::string::npos) << errors;
    // Standard output is back for whatever comes next.
    capture_stdout();
    printf("after\n");
    EXPECT_EQ(captured_stdout(), "after\n");
}

TEST_F(level_tool_test, wrong_arguments_print_the_usage_and_give_2) {
    const std::string usage = "usage: quorvedit-level [-C DIR] export LEVEL [-o FILE] | import "
                              "FILE LEVEL | show FILE [--style N] | check LEVEL | new LEVEL "
                              "[--like M]\n";
    // Level numbers end at 999, as file names have three digits, so 1000 is refused wherever a
    // level is expected. That holds for show too, where an argument of digits is read as a level
    // number and not as a file name. 99999999999 does not even fit an int, and the empty name in
    // --data= is refused like one that is not given.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"frobnicate", "1"},
        {"export"},
        {"export", "12abc"},
        {"export", "-3"},
        {"export", ""},
        {"export", "99999999999"},
        {"export", "1000"},
        {"check", "2147483647"},
        {"new", "1000"},
        {"new", "4", "--like", "1000"},
        {"import", "a.json", "1000"},
        {"show", "1000"},
        {"export", "1", "2"},
        {"export", "1", "-o"},
        {"export", "1", "-o", "a", "-o", "b"},
        {"import", "a.json"},
        {"import", "a.json", "x"},
        {"show"},
        {"show", "a", "b"},
        {"check", "1", "-x"},
        {"check", "-o", "a", "1"},
        {"new"},
        {"new", "x"},
        {"new", "4", "--like"},
        {"new", "4", "--like", "z"},
        {"new", "4", "--like", "1", "--like", "2"},
        {"show", "a", "--style"},
        {"check", "1", "--like", "2"},
        {"-C"},
        {"export", "1", "--data"},
        {"--data=", "export", "1"},
    };
    for (const std::vector<std::string> &arguments : wrong) {
        std::string output;
        std::string what = arguments.empty() ? "(none)" : arguments[0];
        EXPECT_EQ(run_tool(arguments, &output), 2) << what;
        // Stops before the substr below, where a shorter output would make the unsigned
        // subtraction wrap round to a huge position.
        ASSERT_GE(output.size(), usage.size()) << what;
        // The number 17 is the length of \"quorvedit-level: \". The words of the complaint between
        // this prefix and the usage are left open.
        EXPECT_EQ(output.substr(0, 17), "quorvedit-level: ") << what;
        EXPECT_EQ(output.substr(output.size() - usage.size()), usage) << what;
    }
    // The wrong calls include several of new and import, and none of them may have left a file.
    EXPECT_EQ(list_directory("LEVELS"), std::vector<std::string>());

    std::string output;
    EXPECT_EQ(run_tool({"--help"}, &output), 0);
    EXPECT_EQ(output.substr(0, usage.size()), usage);
    EXPECT_NE(output.find("Exit status"), std::string::npos);
    // The version is printed although check has no level number, so this option is acted on before
    // the command's arguments are judged.
    EXPECT_EQ(run_tool({"check", "--version"}, &output), 0);
    EXPECT_EQ(output,
              std::string("quorvedit-level ") + QUORVEDIT_VERSION + "\n" + QUORVEDIT_LICENSE_TEXT);
}

// -C DIR, --data DIR and --data=DIR work in DIR as if started there, every
// path relative to it, as git -C does; the writing commands say what they
// wrote; a folder that is not there is named with the reason.
TEST_F(level_tool_test, the_folder_named_by_c_or_data_is_worked_in_and_writes_are_told) {
    ASSERT_EQ(sample_write("game"), 0);
    ASSERT_EQ(mkdir("game/inner", 0777), 0);
    // The tool runs inside the test's own process, so -C really moves the test into the folder.
    // This is the way back.
    const std::string here = current_directory();
    struct folder_case {
        std::vector<std::string> arguments;
        const char *line;
        const char *written;
    };
    // The cases depend on their order: the first writes game/one.json, which the import further
    // down reads as one.json from inside game.
    const folder_case cases[] = {
        {{"-C", "game", "export", "1", "-o", "one.json"},
         "level 1 exported to one.json\n",
         "game/one.json"},
        {{"export", "1", "--data", "game", "-o", "two.json"},
         "level 1 exported to two.json\n",
         "game/two.json"},
        // Relative to the folder before, as git -C is.
        {{"-C", "game/inner", "-C", "..", "export", "1", "-o", "three.json"},
         "level 1 exported to three.json\n",
         "game/three.json"},
        // Level 1's document names level 1's object files: written on purpose.
        {{"--data=game", "import", "one.json", "7", "--share-objects"},
         nullptr,
         "game/LEVELS/LEVEL007.DAT"},
        {{"-C", "game", "new", "9"}, nullptr, "game/LEVELS/LEVEL009.DAT"},
    };
    for (const folder_case &c : cases) {
        std::string output;
        EXPECT_EQ(run_tool(c.arguments, &output), 0) << c.written << ": " << output;
        // Back first, because the paths in written start at the scratch folder and not at the
        // folder the tool worked in.
        ASSERT_EQ(chdir(here.c_str()), 0);
        EXPECT_TRUE(file_exists(c.written)) << c.written << ": " << output;
        if (c.line != nullptr) {
            EXPECT_EQ(output, c.line);
        }
    }
    // The import names the three files it wrote and the document.
    std::string output;
    ASSERT_EQ(run_tool({"-C", "game", "import", "one.json", "8", "--share-objects"}, &output), 0)
        << output;
    ASSERT_EQ(chdir(here.c_str()), 0);
    // The object numbers are read from the header just written. The document came from level 1, so
    // level 8 names level 1's object files, and --share-objects is needed here as well.
    bytes header = read_file("game/" + level_path(8));
    EXPECT_EQ(output, level_path(8) + ", " + objects_path(1, level_text_objects_number(header, 1)) +
                          " and " + objects_path(0, level_text_objects_number(header, 0)) +
                          " written from one.json\n");
    EXPECT_FALSE(file_exists(level_path(7))) << "written outside the folder";
    EXPECT_EQ(run_tool({"-C", "nowhere", "export", "1"}, &output), 1);
    // A folder that cannot be entered leaves the current directory alone, so no chdir back is
    // needed after this call.
    EXPECT_EQ(current_directory(), here);
    EXPECT_EQ(output, "quorvedit-level: -C nowhere: No such file or directory\n");
}

// ---- check ----

class level_check_test : public scratch_test {
  protected:
    // The base class has to go first: the sample is written into the current folder, which must be
    // the scratch folder by then. The content in memory matches the files on disk, so tests can
    // take ids and sizes from it.
    void SetUp() override {
        scratch_test::SetUp();
        ASSERT_EQ(sample_write("."), 0);
        sample_build(&content);
    }

    // The first perm definition of sample style 1 that is not counted.
    const sample_definition_struct &plain_definition() {
        for (const sample_definition_struct &d : content.styles[1].definitions[0]) {
            if (d.id < level_extra_quorvel_first) {
                return d;
            }
        }
        ADD_FAILURE() << "no plain definition";
        return content.styles[1].definitions[0][0];
    }

    bool defined(int type, Uint16 id) {
        for (const sample_definition_struct &d : content.styles[1].definitions[type]) {
            if (d.id == id) {
                return true;
            }
        }
        return false;
    }

    // A perm id of style 1 from first to last, which a save counts.
    Uint16 counted(Uint16 first, Uint16 last) {
        for (const sample_definition_struct &d : content.styles[1].definitions[0]) {
            if (d.id >= first && d.id <= last) {
                return d.id;
            }
        }
        ADD_FAILURE() << "style 1 defines no perm id from " << first << " to " << last;
        return first;
    }

    // Level n over style 1, 320 x 200 pixels, with these counters and lists.
    void write_level(int n, Uint16 temp, Uint16 perm, unsigned extra_quorvels, unsigned enemies,
                     const std::vector<level_object_struct> &temp_objects,
                     const std::vector<level_object_struct> &perm_objects) {
        bytes header;
        put_u16(&header, 1); // tribe
        put_u16(&header, 0);
        put_u16(&header, 0);
        put_u16(&header, temp);
        put_u16(&header, perm);
        put_u16(&header, 1); // style
        put_u16(&header, 320);
        put_u16(&header, 200);
        put_u16(&header, 0);
        put_u16(&header, 0);
        put_u16(&header, 0);
        put_u8(&header, extra_quorvels);
        put_u8(&header, 0);
        put_u16(&header, 0);
        put_u16(&header, 0);
        put_u16(&header, enemies);
        write_file(level_path(n), header);
        write_file(objects_path(1, temp), level_objects_bytes(temp_objects));
        write_file(objects_path(0, perm), level_objects_bytes(perm_objects));
    }

    sample_content_struct content;
};

// The exit status follows the findings: 0 for none and 1 for at least one.
TEST_F(level_check_test, the_sample_levels_are_clean_but_for_the_one_undefined_object_of_000) {
    std::string output;
    EXPECT_EQ(run_tool({"check", "1"}, &output), 0) << output;
    EXPECT_EQ(output, "LEVELS/LEVEL001.DAT: 0 findings\n");
    EXPECT_EQ(run_tool({"check", "2"}, &output), 0) << output;
    EXPECT_EQ(output, "LEVELS/LEVEL002.DAT: 0 findings\n");
    // Level 000 holds an object of an id that its style does not define, on
    // purpose: the editor must draw around it.
    const sample_level_struct &sample = content.levels[0];
    size_t index = 0;
    // Looks for the first object with the undefined id in the temp list. As the whole output is
    // compared below, there must be no second one. The assertion after the loop keeps the index
    // within the list.
    while (index < sample.objects[1].size() && sample.objects[1][index].id != sample_undefined_id) {
        index++;
    }
    ASSERT_LT(index, sample.objects[1].size());
    const level_object_struct &o = sample.objects[1][index];
    EXPECT_EQ(run_tool({"check", "0"}, &output), 1);
    EXPECT_EQ(output, "LEVELS/LEVEL000.DAT: temp " + std::to_string(index) + ": id " +
                          std::to_string(sample_undefined_id) + " at (" + std::to_string(o.x) +
                          ", " + std::to_string(o.y) + ") has no definition in style 0\n" +
                          "LEVELS/LEVEL000.DAT: 1 finding\n");
}

TEST_F(level_check_test, each_kind_of_mistake_is_one_line_with_its_list_and_index) {
    const sample_definition_struct &d = plain_definition();
    Uint16 undefined = 1;
    // The id must be unknown to both lists, so that no definition of either kind can give the
    // object a box.
    while (defined(0, undefined) || defined(1, undefined)) {
        undefined++;
    }
    // Definitions are measured in units of 8 pixels across and 2 pixels down, while objects are
    // placed in pixels.
    const int w = 8 * d.width;
    const int h = 2 * d.height;
    // Placed as perm objects, so the definition of that list applies.
    std::vector<level_object_struct> perm = {
        {d.id, 16, 20, -1},                         // 0 inside
        {undefined, 40, 40, -1},                    // 1 no definition
        {d.id, static_cast<Sint16>(-w), 20, -1},    // 2 just left of the level
        {d.id, static_cast<Sint16>(1 - w), 20, -1}, // 3 one pixel inside
        {d.id, 320, 20, -1},                        // 4 right of it
        {d.id, 100, static_cast<Sint16>(-h), -1},   // 5 above it
        {d.id, 100, 200, -1},                       // 6 below it
        {d.id, 319, 199, -1},                       // 7 its last pixel
        {d.id, 16, 20, -1},                         // 8 duplicate of 0
        {d.id, 16, 22, -1},                         // 9 not a duplicate
        {counted(level_extra_quorvel_first, level_extra_quorvel_last), 30, 30, -1}, // 10
        {counted(level_enemy_first, level_enemy_last), 50, 50, -1},                 // 11
        {counted(level_enemy_first, level_enemy_last), 60, 50, -1},                 // 12
    };
    // Enemies is 2 and the list holds two, so only extra_quorvels, 0 against one object, is
    // reported among the counters.
    write_level(7, 70, 71, 0, 2, {}, perm);
    // Another level that shares the temp file, one that shares nothing, and
    // a file whose name only looks like a level's.
    write_level(8, 70, 81, 0, 0, {}, {});
    write_level(9, 90, 91, 0, 0, {}, {});
    // This copy names temp 70 and perm 71 as well, yet it must not appear in the report, since a
    // level file's name has three digits.
    write_file("LEVELS/LEVEL7.DAT", read_file(level_path(7)));

    std::string output;
    EXPECT_EQ(run_tool({"check", "7"}, &output), 1);
    const std::string level_n = "LEVELS/LEVEL007.DAT: ";
    auto outside = [&](int index, int x, int y) {
        return level_n + "perm " + std::to_string(index) + ": id " + std::to_string(d.id) +
               " at (" + std::to_string(x) + ", " + std::to_string(y) + "), " + std::to_string(w) +
               " x " + std::to_string(h) +
               " pixels, lies wholly outside the level of 320 x 200 pixels\n";
    };
    // The 8 findings are one counter, one shared file, one undefined id, four boxes outside and
    // one duplicate. The header's lines come first. Objects 3, 7 and 9 are the near misses and
    // give no line.
    EXPECT_EQ(output, level_n + "header: extra_quorvels is 0, but the perm list holds 1 object " +
                          "with ids 10006 to 10007\n" + level_n +
                          "header: temp names LEVELS/TEMP070.OBS, which LEVELS/LEVEL008.DAT " +
                          "names too\n" + level_n + "perm 1: id " + std::to_string(undefined) +
                          " at (40, 40) has no definition in style 1\n" + outside(2, -w, 20) +
                          outside(4, 320, 20) + outside(5, 100, -h) + outside(6, 100, 200) +
                          level_n + "perm 8: id " + std::to_string(d.id) +
                          " at (16, 20) duplicates perm 0\n" + level_n + "8 findings\n");

    // Level 8 shares the temp file too; the counters now disagree the other way.
    write_level(8, 70, 81, 1, 3, {}, {});
    EXPECT_EQ(run_tool({"check", "8"}, &output), 1);
    EXPECT_EQ(output, "LEVELS/LEVEL008.DAT: header: extra_quorvels is 1, but the perm list "
                      "holds 0 objects with ids 10006 to 10007\n"
                      "LEVELS/LEVEL008.DAT: header: enemies is 3, but the perm list holds 0 "
                      "objects with ids 10008 to 10017\n"
                      "LEVELS/LEVEL008.DAT: header: temp names LEVELS/TEMP070.OBS, which "
                      "LEVELS/LEVEL007.DAT names too\n"
                      "LEVELS/LEVEL008.DAT: 3 findings\n");
    EXPECT_EQ(run_tool({"check", "9"}, &output), 0) << output;
}

TEST_F(level_check_test, a_level_or_style_that_does_not_load_gives_2) {
    std::string output;
    EXPECT_EQ(run_tool({"check", "5"}, &output), 2);
    // The loader's line, and its reason.
    EXPECT_EQ(output.substr(output.find('\t')),
              "\tLEVELS/LEVEL005.DAT\nNo such file or directory\n");
    EXPECT_EQ(output.substr(0, 14), "src/level.cpp:");

    // Style 1 without its temp object file: the level still gets its other checks.
    write_level(5, 50, 51, 0, 0, {}, {{1, 2, 3, -1}, {1, 2, 3, -1}});
    ASSERT_EQ(remove("STYLES/TEMP001.OBJ"), 0);
    EXPECT_EQ(run_tool({"check", "5"}, &output), 2);
    EXPECT_NE(output.find("\tSTYLES/TEMP001.OBJ\n"), std::string::npos) << output;
    EXPECT_NE(output.find("LEVELS/LEVEL005.DAT: style 1 did not load, so ids and boxes are not "
                          "checked\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("LEVELS/LEVEL005.DAT: perm 1: id 1 at (2, 3) duplicates perm 0\n"),
              std::string::npos)
        << output;
}

// A level file naming temp and perm, every other field i holding 100 + i.
bytes header_naming(Uint16 temp, Uint16 perm) {
    level_struct header = {};
    for (int i = 0; i < level_field_count; i++) {
        // Each field gets a value of its own, which shows where it ended up: time is field 10 and
        // so holds 110. Temp and perm are then set to the numbers asked for.
        level_field_set(&header, i, 100 + i);
    }
    header.temp = temp;
    header.perm = perm;
    std::vector<Uint8> contents[3];
    level_encode(&header, contents);
    // The counters as the file holds them, not recounted.
    contents[0][22] = 111;
    contents[0][28] = 115;
    return contents[0];
}

class level_new_test : public scratch_test {};

TEST_F(level_new_test, the_free_numbers_skip_what_any_level_names_or_any_file_holds) {
    // Level 0 names temp 0 and perm 1, level 2 names temp 2 and perm 0;
    // TEMP001.OBS lies about unnamed; level 1 is missing.
    write_file(level_path(0), header_naming(0, 1));
    write_file(level_path(2), header_naming(2, 0));
    write_file(objects_path(1, 1), {});
    write_file("LEVELS/LEVEL7.DAT", header_naming(3, 3)); // not a name of level 7
    // The search starts above the number given: from -1 it passes 0 and finds 1, and from 1 it
    // passes 2, which exists, and gives 3.
    EXPECT_EQ(level_folder_free_number("", -1), 1);
    EXPECT_EQ(level_folder_free_number("", 1), 3);
    // For temp, 0 and 2 are named by levels and 1 is held by a file that no level names, so 3 is
    // free. LEVEL7.DAT names 3 but is not a level's file name and does not count. For perm, 0 and
    // 1 are named, which leaves 2.
    EXPECT_EQ(level_folder_free_objects_number("", 1, nullptr), 3);
    EXPECT_EQ(level_folder_free_objects_number("", 0, nullptr), 2);
    // A level in memory, not written yet, takes its numbers too.
    level_struct unsaved = {};
    unsaved.temp = 3;
    unsaved.perm = 2;
    EXPECT_EQ(level_folder_free_objects_number("", 1, &unsaved), 4);
    EXPECT_EQ(level_folder_free_objects_number("", 0, &unsaved), 3);
    std::vector<int> numbers;
    level_folder_numbers("", &numbers);
    EXPECT_EQ(numbers, (std::vector<int>{0, 2}));
}

TEST(level_file_number, only_the_names_level_file_name_makes) {
    const struct {
        const char *entry;
        int n;
    } cases[] = {
        {"LEVEL000.DAT", 0},   {"LEVEL007.DAT", 7},  {"LEVEL999.DAT", 999}, {"LEVEL7.DAT", -1},
        {"LEVEL1000.DAT", -1}, {"level007.dat", -1}, {"LEVEL00A.DAT", -1},  {"LEVEL007.DAT~", -1},
        {"LEVEL-07.DAT", -1},  {"LEVEL 07.DAT", -1}, {"PERM007.OBS", -1},   {"", -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(level_file_number(c.entry), c.n) << c.entry;
        // Every accepted name must be exactly what level_file_name makes from the number, so the
        // two functions cannot drift apart.
        if (c.n >= 0) {
            char name[level_name_size];
            level_file_name(name, c.n);
            EXPECT_EQ(std::string("LEVELS/") + c.entry, name);
        }
    }
}

TEST_F(level_new_test, new_writes_the_header_of_the_level_it_is_like_and_empty_lists) {
    write_file(level_path(0), header_naming(0, 0));
    write_file(objects_path(1, 0), level_objects_row(3, 9));
    write_file(objects_path(0, 0), level_objects_row(2, 10008));
    write_file(level_path(1), header_naming(1, 4));
    write_file(objects_path(1, 1), {});
    write_file(objects_path(0, 4), {});
    std::string output;
    // Temp 0 and 1 and perm 0 and 4 are named by the two levels, so the lowest free numbers are
    // temp 2 and perm 1. A gap is used: perm 1 is taken although 4 is the highest in use.
    ASSERT_EQ(run_tool({"new", "5", "--like", "0"}, &output), 0) << output;
    EXPECT_EQ(output, "LEVELS/LEVEL005.DAT written with the header of level 0, "
                      "LEVELS/TEMP002.OBS and LEVELS/PERM001.OBS empty\n");
    // The header of level 0 but for the file numbers and the recounted counters.
    bytes expected = header_naming(2, 1);
    // The new lists are empty, so both counters drop from 111 and 115 to 0. The other fields,
    // those of level 0, stay as they are.
    expected[22] = 0;
    expected[28] = 0;
    EXPECT_EQ(read_file(level_path(5)), expected);
    EXPECT_EQ(read_file(objects_path(1, 2)), bytes());
    EXPECT_EQ(read_file(objects_path(0, 1)), bytes());
    // It loads as a level of its own, and the old levels are as they were.
    level_struct made = {};
    ASSERT_EQ(level_load(&made, 5), 0);
    EXPECT_EQ(made.objects[0] + made.objects[1], 0);
    // Field 10 of the model, 100 + 10, seen through the loader and not only as bytes.
    EXPECT_EQ(made.time, 110);
    level_free(&made);
    EXPECT_EQ(read_file(objects_path(1, 0)), level_objects_row(3, 9));

    // Without --like the folder's first level gives the header.
    ASSERT_EQ(run_tool({"new", "6"}, &output), 0) << output;
    EXPECT_EQ(output, "LEVELS/LEVEL006.DAT written with the header of level 0, "
                      "LEVELS/TEMP003.OBS and LEVELS/PERM002.OBS empty\n");
}

TEST_F(level_new_test, new_refuses_a_number_whose_file_exists_and_a_model_that_is_missing) {
    write_file(level_path(0), header_naming(0, 0));
    write_file(objects_path(1, 0), {});
    write_file(objects_path(0, 0), {});
    std::vector<std::string> before = list_directory("LEVELS");
    std::string output;
    // The existing level 0 is refused before anything is written. The second call has a free
    // number, but level 9, whose header it asks for, does not exist.
    EXPECT_EQ(run_tool({"new", "0"}, &output), 1);
    EXPECT_EQ(output,
              "LEVELS/LEVEL000.DAT exists already; a new level needs a number of its own\n");
    EXPECT_EQ(run_tool({"new", "3", "--like", "9"}, &output), 1);
    EXPECT_NE(output.find("LEVELS/LEVEL009.DAT did not load, so a new level cannot take its "
                          "header\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(list_directory("LEVELS"), before);
}

TEST_F(level_new_test, show_and_check_print_names_beside_ids) {
    ASSERT_EQ(sample_write("."), 0);
    names_struct named;
    // The second argument is the object type, 1 for temp, so the name belongs to id 5 of the temp
    // list. The names are saved for style 0, which level 0 uses.
    names_set(&named, 1, 5, "brick wall");
    names_set(&named, 0, 10008, "spider");
    ASSERT_EQ(names_save(0, &named), 0);
    level_struct village = {};
    // The level is loaded only to learn the number of its temp file, so the path to show does not
    // rest on a number written down here.
    ASSERT_EQ(level_load(&village, 0), 0);
    std::string temp_file = objects_path(1, village.temp);
    level_free(&village);

    std::string plain;
    std::string output;
    ASSERT_EQ(run_tool({"show", temp_file}, &output), 0);
    EXPECT_NE(output.find("\nid 5 (brick wall) x "), std::string::npos) << output;
    // Another style's names, and none.
    ASSERT_EQ(run_tool({"show", temp_file, "--style", "1"}, &plain), 0);
    // Style 1 has no names saved, so no bracket may appear anywhere, and the id is followed
    // directly by its x.
    EXPECT_EQ(plain.find("("), std::string::npos);
    EXPECT_NE(plain.find("\nid 5 x "), std::string::npos);

    // The one finding of the village is an object whose id its style does
    // not define; a name for that id shows beside it.
    EXPECT_EQ(run_tool({"check", "0"}, &output), 1);
    size_t at = output.find("temp ");
    ASSERT_NE(at, std::string::npos) << output;
    // The 5 is the length of \": id \", so id_at is where the digits begin, and atoi stops at the
    // blank after them. The id is read from the report and not from the sample's constant.
    size_t id_at = output.find(": id ", at) + 5;
    int id = atoi(output.c_str() + id_at);
    // The name is added to the set saved before and the whole set is saved again. A name does not
    // make the id defined, so the finding and the status of 1 stay.
    names_set(&named, 1, static_cast<Uint16>(id), "mystery");
    ASSERT_EQ(names_save(0, &named), 0);
    EXPECT_EQ(run_tool({"check", "0"}, &output), 1);
    EXPECT_NE(output.find(": id " + std::to_string(id) + " (mystery) at ("), std::string::npos)
        << output;
}

} // namespace
