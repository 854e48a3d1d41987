// Level files and object lists: byte-exact loading and saving, the recounted
// header counters, failed loads and saves, and the list operations.
#include <cstring>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include "level.h"
#include "style.h"
#include "test_support.h"

namespace {

// Decoded header values in file order. sample_header fills them by position and header_bytes lists
// them by name, so a field added or moved here must be changed in both.
struct header_values {
    unsigned tribe, cave_map, cave_raw, temp, perm, style, width, height, x, y, time;
    unsigned extra_quorvels, unknown, release_rate, release_delay, enemies;
};

// Builds a level file independently of level_encode, so the tests compare against bytes the code
// under test did not make. Eleven 16-bit fields take offsets 0 to 21, two single bytes sit at 22
// and 23, and three more 16-bit fields at 24, 26 and 28 bring the total to 30.
bytes header_bytes(const header_values &h) {
    bytes out;
    for (unsigned v : {h.tribe, h.cave_map, h.cave_raw, h.temp, h.perm, h.style, h.width, h.height,
                       h.x, h.y, h.time}) {
        put_u16(&out, v);
    }
    put_u8(&out, h.extra_quorvels);
    put_u8(&out, h.unknown);
    put_u16(&out, h.release_rate);
    put_u16(&out, h.release_delay);
    put_u16(&out, h.enemies);
    return out;
}

// Every header field distinct, so that a field read from the wrong place shows.
const header_values sample_header = {0x0102, 0x0304, 0x0506, 12, 0,    0x0B0C, 2000,   400,
                                     0x1112, 0x1314, 0x1516, 1,  0x19, 0x1A1B, 0x1C1D, 2};

// Ids and coordinates at the ends of their 16-bit ranges show sign or truncation mistakes. The
// last member, style_id, is not stored in the file; it is -1 here because that is what a loaded
// object carries.
const std::vector<level_object_struct> sample_temp = {
    {100, 8, 16, -1}, {101, -24, 300, -1}, {0xFFFF, -32768, 32767, -1}};
// These ids must agree with the counters in sample_header: one extra quorvel and two enemies. A
// save recounts both from this list, so a mismatch would make the byte-for-byte round trip fail.
const std::vector<level_object_struct> sample_perm = {{level_extra_quorvel_first, 40, 2, -1},
                                                      {5001, 0, 0, -1},
                                                      {level_enemy_first, 80, 4, -1},
                                                      {level_enemy_last, 1, 1, -1}};

// Fixture whose tests share one record, loaded. A test that loads into it more than once releases
// the lists with level_free in between, and also assigns an empty record where old header values
// would blur a check.
class level_files : public scratch_test {
  protected:
    // Releases the lists here rather than in each test, so they are freed even when an ASSERT
    // leaves the test early. The base class still has to do its own cleanup afterwards.
    void TearDown() override {
        level_free(&loaded);
        scratch_test::TearDown();
    }
    // Only the level file's name depends on n. The two object file names are fixed and must match
    // temp 12 and perm 0 in sample_header, since loading finds the lists through those header
    // fields.
    void write_sample(int n) {
        char path[level_name_size];
        level_file_name(path, n);
        write_file(path, header_bytes(sample_header));
        write_file("LEVELS/TEMP012.OBS", level_objects_bytes(sample_temp));
        write_file("LEVELS/PERM000.OBS", level_objects_bytes(sample_perm));
    }
    // Must start zeroed: TearDown passes it to level_free even if no load ever filled it.
    level_struct loaded = {};
};

// One failure line naming path, and the line saying why.
void expect_diagnostic(const std::string &output, const std::string &path,
                       const std::string &reason) {
    expect_reasoned_reports(output, {{"src/level.cpp", path, reason}});
}

// The system's text for ENOENT, which the reports carry as their reason.
const char *const no_such_file = "No such file or directory";

} // namespace

// List index 1 is the temp list and index 0 the perm list, here and in the other tests. The counts
// 3 and 4 differ, so swapped lists would be noticed.
TEST_F(level_files, loads_every_header_field_and_both_lists) {
    write_sample(7);
    ASSERT_EQ(level_load(&loaded, 7), 0);
    EXPECT_EQ(loaded.tribe, 0x0102);
    EXPECT_EQ(loaded.cave_map, 0x0304);
    EXPECT_EQ(loaded.cave_raw, 0x0506);
    EXPECT_EQ(loaded.temp, 12);
    EXPECT_EQ(loaded.perm, 0);
    EXPECT_EQ(loaded.style, 0x0B0C);
    EXPECT_EQ(loaded.width, 2000);
    EXPECT_EQ(loaded.height, 400);
    EXPECT_EQ(loaded.x, 0x1112);
    EXPECT_EQ(loaded.y, 0x1314);
    EXPECT_EQ(loaded.time, 0x1516);
    EXPECT_EQ(loaded.extra_quorvels, 1);
    EXPECT_EQ(loaded.unknown, 0x19);
    EXPECT_EQ(loaded.release_rate, 0x1A1B);
    EXPECT_EQ(loaded.release_delay, 0x1C1D);
    EXPECT_EQ(loaded.enemies, 2);
    ASSERT_EQ(loaded.objects[1], 3);
    ASSERT_EQ(loaded.objects[0], 4);
    for (size_t i = 0; i < sample_temp.size(); i++) {
        EXPECT_EQ(loaded.object[1][i].id, sample_temp[i].id) << i;
        EXPECT_EQ(loaded.object[1][i].x, sample_temp[i].x) << i;
        EXPECT_EQ(loaded.object[1][i].y, sample_temp[i].y) << i;
        EXPECT_EQ(loaded.object[1][i].style_id, -1) << i;
    }
    EXPECT_EQ(loaded.object[0][1].id, 5001);
}

// Works only because the sample counters already equal what the save recounts; otherwise offsets
// 22 and 28 would differ from the original bytes.
TEST_F(level_files, round_trip_rewrites_all_three_files_byte_for_byte) {
    write_sample(7);
    bytes level_before = read_file("LEVELS/LEVEL007.DAT");
    bytes temp_before = read_file("LEVELS/TEMP012.OBS");
    bytes perm_before = read_file("LEVELS/PERM000.OBS");
    ASSERT_EQ(level_load(&loaded, 7), 0);
    // Make sure the files are really rewritten, not left alone.
    remove("LEVELS/LEVEL007.DAT");
    // Files that vanished since the load do not make the save refuse, unlike files replaced by
    // other contents.
    remove("LEVELS/TEMP012.OBS");
    remove("LEVELS/PERM000.OBS");
    ASSERT_EQ(level_save(&loaded, 7), 0);
    EXPECT_EQ(read_file("LEVELS/LEVEL007.DAT"), level_before);
    EXPECT_EQ(read_file("LEVELS/TEMP012.OBS"), temp_before);
    EXPECT_EQ(read_file("LEVELS/PERM000.OBS"), perm_before);
    // Just three names, with no .bak among them: the old files were gone before the save, so there
    // was nothing to back up.
    EXPECT_EQ(list_directory("LEVELS"),
              (std::vector<std::string>{"LEVEL007.DAT", "PERM000.OBS", "TEMP012.OBS"}));
}

// Numbers are padded with zeros to at least three characters, and a minus sign counts as one of
// them: 7 gives 007, -3 gives -03, and 1234 is not cut.
TEST_F(level_files, file_names_follow_the_level_number) {
    struct case_ {
        int n;
        const char *path;
    } cases[] = {{7, "LEVELS/LEVEL007.DAT"},
                 {1234, "LEVELS/LEVEL1234.DAT"},
                 {-3, "LEVELS/LEVEL-03.DAT"},
                 {0, "LEVELS/LEVEL000.DAT"}};
    // Each path is checked from both sides: the failing load must name it in its report, and once
    // a file exists under exactly that name the same load must succeed. Empty object files are
    // enough, as they load as empty lists.
    for (const case_ &c : cases) {
        capture_stdout();
        EXPECT_EQ(level_load(&loaded, c.n), -1);
        expect_diagnostic(captured_stdout(), c.path, no_such_file);
        write_file(c.path, header_bytes(sample_header));
        write_file("LEVELS/TEMP012.OBS", {});
        write_file("LEVELS/PERM000.OBS", {});
        EXPECT_EQ(level_load(&loaded, c.n), 0) << c.path;
        level_free(&loaded);
    }
}

// The names come from the record at the time of the save, not from the files it was loaded from.
// Changing temp from 12 to 5 sends the temp list to TEMP005.OBS, and perm 1000 keeps its four
// digits.
TEST_F(level_files, saving_names_the_object_files_from_the_header) {
    write_sample(1234);
    ASSERT_EQ(level_load(&loaded, 1234), 0);
    loaded.temp = 5;
    loaded.perm = 1000;
    ASSERT_EQ(level_save(&loaded, 1234), 0);
    EXPECT_EQ(read_file("LEVELS/TEMP005.OBS"), level_objects_bytes(sample_temp));
    EXPECT_EQ(read_file("LEVELS/PERM1000.OBS"), level_objects_bytes(sample_perm));
}

// Both id ranges include their ends, and the temp list counts for nothing. In the last case the
// perm list holds one extra quorvel and three enemies beside the ids 1 and 65535, giving 1 and 3,
// while the extra quorvel in the temp list is ignored.
TEST_F(level_files, save_recounts_the_counters_from_the_permanent_objects) {
    struct case_ {
        std::vector<Uint16> perm_ids;
        std::vector<Uint16> temp_ids;
        unsigned extra_quorvels;
        unsigned enemies;
    } cases[] = {
        {{level_extra_quorvel_first - 1, level_enemy_last + 1}, {}, 0, 0},
        {{level_extra_quorvel_first, level_extra_quorvel_last}, {}, 2, 0},
        {{level_enemy_first, level_enemy_last}, {}, 0, 2},
        {{}, {level_enemy_first, level_extra_quorvel_first}, 0, 0},
        {{level_extra_quorvel_first, level_enemy_first, level_enemy_first + 1,
          level_enemy_first + 4, 1, 65535},
         {level_extra_quorvel_last},
         1,
         3},
    };
    for (const case_ &c : cases) {
        level_struct record = {};
        // Stale values that no case expects, so a counter left alone by the save cannot pass.
        record.extra_quorvels = 99;
        record.enemies = 99;
        std::vector<level_object_struct> perm, temp;
        for (Uint16 id : c.perm_ids) {
            perm.push_back({id, 0, 0, -1});
        }
        for (Uint16 id : c.temp_ids) {
            temp.push_back({id, 0, 0, -1});
        }
        // The record borrows the vectors' storage, so it must not go to level_free; the vectors
        // release it at the end of each turn.
        record.objects[0] = static_cast<int>(perm.size());
        record.object[0] = perm.data();
        record.objects[1] = static_cast<int>(temp.size());
        record.object[1] = temp.data();
        // The later cases overwrite the files of the case before. A record that was never loaded
        // is not refused for files it finds already in place.
        ASSERT_EQ(level_save(&record, 3), 0);
        EXPECT_EQ(record.extra_quorvels, c.extra_quorvels);
        EXPECT_EQ(record.enemies, c.enemies);
        bytes header = read_file("LEVELS/LEVEL003.DAT");
        ASSERT_EQ(header.size(), 30u);
        EXPECT_EQ(header[22], c.extra_quorvels);
        // The enemies counter is stored low byte first at offsets 28 and 29, while extra_quorvels
        // is the single byte at 22. Record and file are both checked because the save updates
        // both.
        EXPECT_EQ(header[28] | header[29] << 8, static_cast<int>(c.enemies));
    }
}

// The counter is one byte wide in the file, so 257 matching objects wrap to 257 - 256 = 1. The
// save still succeeds.
TEST_F(level_files, extra_quorvels_counts_modulo_256) {
    std::vector<level_object_struct> perm(257,
                                          level_object_struct{level_extra_quorvel_last, 0, 0, -1});
    level_struct record = {};
    record.objects[0] = 257;
    record.object[0] = perm.data();
    ASSERT_EQ(level_save(&record, 0), 0);
    EXPECT_EQ(record.extra_quorvels, 1);
}

TEST_F(level_files, short_and_long_level_files) {
    bytes full = header_bytes(sample_header);
    write_file("LEVELS/TEMP012.OBS", {});
    write_file("LEVELS/PERM000.OBS", {});

    // 31 bytes: the extra byte is ignored, the next save writes 30.
    bytes longer = full;
    longer.push_back(0xEE);
    write_file("LEVELS/LEVEL001.DAT", longer);
    ASSERT_EQ(level_load(&loaded, 1), 0);
    EXPECT_EQ(loaded.enemies, 2);
    ASSERT_EQ(level_save(&loaded, 1), 0);
    // Only the length is compared: the perm list is empty here, so the recount writes 0 over the
    // sample's counters and the bytes rightly differ from the original 30.
    EXPECT_EQ(read_file("LEVELS/LEVEL001.DAT").size(), 30u);
    level_free(&loaded);

    // 13 bytes: the first six fields are read and everything from offset 12 on
    // keeps what the record held; the half-present width gets no garbage.
    bytes shorter(full.begin(), full.begin() + 13);
    write_file("LEVELS/LEVEL002.DAT", shorter);
    level_struct record = {};
    // Fill values that would betray a partial read. The width 2000 is 0x07D0, and the file ends
    // after its low byte, so copying that byte alone would turn 0xAAAA into 0xAAD0.
    record.width = 0xAAAA;
    record.height = 0xBBBB;
    record.enemies = 0xCCCC;
    capture_stdout();
    ASSERT_EQ(level_load(&record, 2), 0);
    // A short header is accepted silently. The load can still go on to the lists because temp and
    // perm, at offsets 6 and 8, lie within the 13 bytes.
    EXPECT_EQ(captured_stdout(), "");
    EXPECT_EQ(record.style, 0x0B0C);
    EXPECT_EQ(record.width, 0xAAAA);
    EXPECT_EQ(record.height, 0xBBBB);
    EXPECT_EQ(record.enemies, 0xCCCC);
    level_free(&record);
}

// An object takes 6 bytes: id, x and y at 2 bytes each. The count is the file size divided by 6
// with the remainder dropped, so 13 bytes give 2 objects, and saving them again writes 12.
TEST_F(level_files, object_files_of_zero_and_thirteen_bytes) {
    int count = -1;
    level_object_struct *array = nullptr;
    write_file("LEVELS/TEMP000.OBS", {});
    ASSERT_EQ(level_load_objects(&count, &array, "LEVELS/TEMP000.OBS"), 0);
    EXPECT_EQ(count, 0);
    free(array);

    bytes thirteen = level_objects_bytes({{1, 2, 3, -1}, {4, -5, 6, -1}});
    thirteen.push_back(0x77);
    write_file("LEVELS/PERM000.OBS", thirteen);
    // The pointer was freed just above; it is cleared so that the loader is not handed a stale
    // address.
    array = nullptr;
    ASSERT_EQ(level_load_objects(&count, &array, "LEVELS/PERM000.OBS"), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(array[1].id, 4);
    EXPECT_EQ(array[1].x, -5);
    EXPECT_EQ(array[1].y, 6);
    ASSERT_EQ(level_save_objects(count, array, "LEVELS/PERM000.OBS"), 0);
    EXPECT_EQ(read_file("LEVELS/PERM000.OBS"), bytes(thirteen.begin(), thirteen.begin() + 12));
    free(array);

    // A null array is allowed when the count is 0, and the result is an empty file rather than a
    // missing one, which a later load needs to find.
    ASSERT_EQ(level_save_objects(0, nullptr, "LEVELS/TEMP000.OBS"), 0);
    EXPECT_EQ(read_file("LEVELS/TEMP000.OBS").size(), 0u);
}

// Loading goes level file, temp list, perm list, and stops at the first failure without undoing
// the earlier steps. Callers therefore have to free the record after a failed load too, since it
// may already own the temp list.
TEST_F(level_files, failed_loads_leave_what_was_read) {
    // No level file: the record is untouched.
    capture_stdout();
    EXPECT_EQ(level_load(&loaded, 7), -1);
    expect_diagnostic(captured_stdout(), "LEVELS/LEVEL007.DAT", no_such_file);
    EXPECT_EQ(loaded.temp, 0);
    EXPECT_EQ(loaded.objects[0] + loaded.objects[1], 0);

    // No temp file: the header is read, neither list is, even with the perm file there.
    write_file("LEVELS/LEVEL007.DAT", header_bytes(sample_header));
    write_file("LEVELS/PERM000.OBS", level_objects_bytes(sample_perm));
    capture_stdout();
    EXPECT_EQ(level_load(&loaded, 7), -1);
    expect_diagnostic(captured_stdout(), "LEVELS/TEMP012.OBS", no_such_file);
    EXPECT_EQ(loaded.width, 2000);
    EXPECT_EQ(loaded.objects[0], 0);
    EXPECT_EQ(loaded.object[0], nullptr);
    EXPECT_EQ(loaded.objects[1], 0);
    EXPECT_EQ(loaded.object[1], nullptr);

    // No perm file: the header and the temp list are read.
    level_free(&loaded);
    // level_free keeps the header values, so the record is emptied as well before the next stage.
    loaded = level_struct{};
    remove("LEVELS/PERM000.OBS");
    write_file("LEVELS/TEMP012.OBS", level_objects_bytes(sample_temp));
    capture_stdout();
    EXPECT_EQ(level_load(&loaded, 7), -1);
    expect_diagnostic(captured_stdout(), "LEVELS/PERM000.OBS", no_such_file);
    EXPECT_EQ(loaded.objects[1], 3);
    EXPECT_EQ(loaded.objects[0], 0);
    EXPECT_EQ(loaded.object[0], nullptr);
}

// A save is all or nothing: whichever of the three paths is blocked, the other two files keep
// their old bytes, even those that come earlier in the save order.
TEST_F(level_files, a_directory_where_a_file_must_go_fails_the_save_and_keeps_every_old_file) {
    const char *blocked_paths[] = {"LEVELS/LEVEL007.DAT", "LEVELS/TEMP012.OBS",
                                   "LEVELS/PERM000.OBS"};
    for (const char *blocked : blocked_paths) {
        write_sample(7);
        ASSERT_EQ(level_load(&loaded, 7), 0);
        // Edits both lists so that a file wrongly replaced would differ from its old bytes.
        loaded.object[0][0].x = 1234;
        loaded.object[1][0].x = 4321;
        std::vector<std::string> before_names = list_directory("LEVELS");
        std::vector<bytes> before;
        for (const char *path : blocked_paths) {
            // The blocked file gets an empty placeholder, which keeps the indices in step with
            // blocked_paths. Comparing pointers is enough, as both come from that same array.
            before.push_back(path == blocked ? bytes() : read_file(path));
        }
        ASSERT_EQ(remove(blocked), 0);
        // The directory takes over the file's name, so the listing taken before stays the right
        // one to compare with after the failed save. It also shows that no backup was made.
        ASSERT_EQ(mkdir(blocked, 0777), 0);
        capture_stdout();
        EXPECT_EQ(level_save(&loaded, 7), -1);
        expect_diagnostic(captured_stdout(), blocked, "Is a directory");
        for (size_t i = 0; i < 3; i++) {
            if (blocked_paths[i] != blocked) {
                EXPECT_EQ(read_file(blocked_paths[i]), before[i]) << blocked_paths[i];
            }
        }
        // No temporary is left beside the old files.
        EXPECT_EQ(list_directory("LEVELS"), before_names) << blocked;
        // Clears the name so that write_sample can create a plain file there in the next turn.
        ASSERT_EQ(rmdir(blocked), 0);
        level_free(&loaded);
        loaded = level_struct{};
    }
}

// The recount changes the record before the outcome of the writing is known, so a caller sees the
// new counters, 1 and 2, even though the save returned -1.
TEST_F(level_files, counters_are_recomputed_even_when_an_object_file_fails) {
    write_sample(7);
    ASSERT_EQ(level_load(&loaded, 7), 0);
    loaded.extra_quorvels = 0;
    loaded.enemies = 0;
    ASSERT_EQ(remove("LEVELS/PERM000.OBS"), 0);
    ASSERT_EQ(mkdir("LEVELS/PERM000.OBS", 0777), 0);
    capture_stdout();
    EXPECT_EQ(level_save(&loaded, 7), -1);
    // Called to end the capture; the report itself is not what this test checks.
    captured_stdout();
    EXPECT_EQ(loaded.extra_quorvels, 1);
    EXPECT_EQ(loaded.enemies, 2);
}

// The save locks the directory before it writes, so a missing one is reported through the level
// file's path, and the save does not create it again.
TEST_F(level_files, a_vanished_level_directory_fails_the_save) {
    write_sample(7);
    ASSERT_EQ(level_load(&loaded, 7), 0);
    for (const std::string &name : list_directory("LEVELS")) {
        remove(("LEVELS/" + name).c_str());
    }
    ASSERT_EQ(rmdir("LEVELS"), 0);
    capture_stdout();
    EXPECT_EQ(level_save(&loaded, 7), -1);
    expect_diagnostic(captured_stdout(), "LEVELS/LEVEL007.DAT",
                      "cannot lock its directory: No such file or directory");
    EXPECT_FALSE(file_exists("LEVELS"));
}

// Freeing resets the counts to 0 and the pointers to null, which leaves the record in the same
// state as an empty one and makes a second call harmless.
TEST_F(level_files, free_is_safe_on_empty_records_and_when_repeated) {
    level_struct record = {};
    level_free(&record);
    write_sample(7);
    ASSERT_EQ(level_load(&record, 7), 0);
    level_free(&record);
    level_free(&record);
    for (int type = 0; type < 2; type++) {
        EXPECT_EQ(record.objects[type], 0);
        EXPECT_EQ(record.object[type], nullptr);
    }
    EXPECT_EQ(record.width, 2000) << "the header keeps its values";
}

namespace {

// A style whose definitions of type 1 carry the ids 5, 7 and 5, and none of type 0.
struct five_seven_five {
    // value points into this same object, so a copy would still refer to the definitions of the
    // original. Use it in place, as the test below does. The memset leaves type 0 with no
    // definitions.
    five_seven_five() {
        memset(&value, 0, sizeof value);
        for (int i = 0; i < 3; i++) {
            definitions[i] = style_object_struct{};
        }
        definitions[0].id = 5;
        definitions[1].id = 7;
        definitions[2].id = 5;
        value.objects[1] = 3;
        value.object[1] = definitions;
    }
    style_object_struct definitions[3];
    style_struct value;
};

} // namespace

// The cached index is used if it lies within the list and the definition there carries the
// object's id. Otherwise the lowest matching index is searched for and stored, or -1 if there is
// none. With id 5, cache 2 stays 2, but cache 1 points at id 7 and is replaced by 0.
TEST(object_style_id, resolves_and_caches_the_definition) {
    five_seven_five style;
    struct case_ {
        Uint16 id;
        int cached;
        int type;
        int result;
        int cached_after;
    } cases[] = {
        {5, -1, 1, 0, 0},                      // resolved by search
        {5, 2, 1, 2, 2},                       // a valid cache wins over the lower match
        {5, 1, 1, 0, 0},                       // definition 1 carries 7
        {5, 3, 1, 0, 0},                       // beyond the list
        {5, -7, 1, 0, 0},                      // any negative value
        {9, -1, 1, -1, -1}, {9, 0, 1, -1, -1}, // no definition carries 9
        {5, 0, 0, -1, -1},                     // no definitions of that type
    };
    for (const case_ &c : cases) {
        level_object_struct object = {c.id, 0, 0, c.cached};
        EXPECT_EQ(object_style_id(&object, &style.value, c.type), c.result)
            << "id " << c.id << " cached " << c.cached;
        EXPECT_EQ(object.style_id, c.cached_after) << "id " << c.id << " cached " << c.cached;
        // Asking again gives the same answer from the cache.
        EXPECT_EQ(object_style_id(&object, &style.value, c.type), c.result);
    }
}

namespace {

// Objects named by letter through their id, for list-operation cases.
std::string letters(int count, const level_object_struct *array) {
    std::string out;
    for (int i = 0; i < count; i++) {
        out += static_cast<char>(array[i].id);
    }
    return out;
}

// Uses malloc because the list operations may resize the array and the tests release it with free.
// x and style_id differ per element, so a copied object can be told from its neighbour by more
// than its letter.
void make_list(const std::string &names, int *count, level_object_struct **array) {
    *count = static_cast<int>(names.size());
    *array = static_cast<level_object_struct *>(malloc(names.size() * sizeof **array));
    for (size_t i = 0; i < names.size(); i++) {
        (*array)[i] = level_object_struct{static_cast<Uint16>(names[i]), static_cast<Sint16>(i * 8),
                                          2, static_cast<int>(i)};
    }
}

} // namespace

// Inserting at n duplicates element n and puts the copy right after it, so PQ at 1 becomes PQQ. m
// matters only to swap, where equal indices leave the list as it was.
TEST(object_lists, insert_delete_and_swap) {
    enum operation { insert, remove_at, swap };
    struct case_ {
        const char *before;
        operation op;
        int n, m;
        const char *after;
    } cases[] = {
        {"PQ", insert, 0, 0, "PPQ"},    {"PQ", insert, 1, 0, "PQQ"},
        {"PQR", remove_at, 0, 0, "QR"}, {"PQR", remove_at, 2, 0, "PQ"},
        {"PQR", remove_at, 1, 0, "PR"}, {"PQR", swap, 0, 2, "RQP"},
        {"PQR", swap, 1, 1, "PQR"},
    };
    for (const case_ &c : cases) {
        int count;
        level_object_struct *array;
        make_list(c.before, &count, &array);
        switch (c.op) {
        case insert:
            EXPECT_TRUE(object_insert(&count, &array, c.n));
            // The copy carries all four fields, the cached index included.
            EXPECT_EQ(array[c.n + 1].x, array[c.n].x);
            EXPECT_EQ(array[c.n + 1].style_id, array[c.n].style_id);
            break;
        case remove_at:
            EXPECT_TRUE(object_delete(&count, &array, c.n));
            break;
        case swap:
            // object_swap is given no count, so keeping both indices within the list is up to the
            // caller.
            EXPECT_TRUE(object_swap(&array, c.n, c.m));
            break;
        }
        EXPECT_EQ(letters(count, array), c.after) << c.before << " op " << c.op << " " << c.n;
        free(array);
    }
}

// Deleting the last element leaves a null array, and inserting at 0 must then work although there
// is no element to copy. The test fills in the new element itself and expects nothing of its
// initial values.
TEST(object_lists, deleting_the_only_element_then_inserting_into_the_empty_list) {
    int count;
    level_object_struct *array;
    make_list("P", &count, &array);
    object_delete(&count, &array, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(array, nullptr);
    object_insert(&count, &array, 0);
    ASSERT_EQ(count, 1);
    ASSERT_NE(array, nullptr);
    array[0] = level_object_struct{1, 2, 3, -1};
    free(array);
}

// Insert requires n <= count and delete n < count, so with two elements 3 and 2 are the first
// values refused. The patterns match the source path and the expression text, so renaming a
// parameter breaks them. Each death runs in a child process, which leaves the list here intact to
// be freed.
TEST(object_lists_death, preconditions_stop_the_program_with_their_expression) {
    int count;
    level_object_struct *array;
    make_list("PQ", &count, &array);
    EXPECT_DEATH(object_insert(&count, &array, 3), "src/level\\.cpp.*n <= \\*objects");
    EXPECT_DEATH(object_delete(&count, &array, 2), "src/level\\.cpp.*n < \\*objects");
    free(array);
}

// A backup is made once and then kept: the second save finds a .bak in place and leaves it, so the
// bytes from before any editing survive repeated saves.
TEST_F(level_files, the_first_save_keeps_the_old_files_as_backups) {
    write_sample(7);
    const char *paths[] = {"LEVELS/LEVEL007.DAT", "LEVELS/TEMP012.OBS", "LEVELS/PERM000.OBS"};
    std::vector<bytes> pristine;
    for (const char *path : paths) {
        pristine.push_back(read_file(path));
    }
    ASSERT_EQ(level_load(&loaded, 7), 0);
    loaded.object[0][0].x = 100;
    loaded.object[1][0].x = 200;
    ASSERT_EQ(level_save(&loaded, 7), 0);
    loaded.object[0][0].x = 300;
    ASSERT_EQ(level_save(&loaded, 7), 0);
    for (size_t i = 0; i < 3; i++) {
        // The backup holds the bytes from before the first save, not the second.
        EXPECT_EQ(read_file(std::string(paths[i]) + ".bak"), pristine[i]) << paths[i];
    }
    // Shows that the live file did change; otherwise a backup equal to the old bytes would prove
    // little.
    EXPECT_NE(read_file("LEVELS/PERM000.OBS"), pristine[2]);

    // A file that did not exist before the save has nothing to back up.
    loaded.temp = 99;
    ASSERT_EQ(level_save(&loaded, 7), 0);
    EXPECT_TRUE(file_exists("LEVELS/TEMP099.OBS"));
    EXPECT_FALSE(file_exists("LEVELS/TEMP099.OBS.bak"));
}

TEST_F(level_files, a_level_is_committed_into_another_data_directory_and_loaded_from_it) {
    write_sample(7);
    ASSERT_EQ(level_load(&loaded, 7), 0);
    loaded.extra_quorvels = 0;
    std::vector<Uint8> contents[3];
    // The contents are ordered level, temp, perm, whereas the record keeps perm at index 0 and
    // temp at index 1. Mixing up the two orders would write each list into the other's file.
    level_encode(&loaded, contents);
    // Encoding recounts into the bytes only.
    EXPECT_EQ(loaded.extra_quorvels, 0);
    EXPECT_EQ(contents[0], header_bytes(sample_header));
    EXPECT_EQ(contents[1], level_objects_bytes(sample_temp));
    EXPECT_EQ(contents[2], level_objects_bytes(sample_perm));

    ASSERT_EQ(mkdir("copy", 0777), 0);
    ASSERT_EQ(mkdir("copy/LEVELS", 0777), 0);
    // Takes the temp and perm numbers separately to name the object files, since the contents are
    // only bytes. The directory's LEVELS folder was created beforehand.
    ASSERT_EQ(level_commit("copy", 7, loaded.temp, loaded.perm, contents, 0), 0);
    EXPECT_EQ(list_directory("copy/LEVELS"),
              (std::vector<std::string>{"LEVEL007.DAT", "PERM000.OBS", "TEMP012.OBS"}));
    // Committing again without backups leaves no .bak beside the files.
    ASSERT_EQ(level_commit("copy", 7, loaded.temp, loaded.perm, contents, 0), 0);
    EXPECT_EQ(list_directory("copy/LEVELS").size(), 3u);

    level_struct copy = {};
    ASSERT_EQ(level_load_at("copy", &copy, 7), 0);
    EXPECT_EQ(copy.objects[0], 4);
    EXPECT_EQ(copy.objects[1], 3);
    // The record still says 0, so the 1 read back comes from the encoded bytes.
    EXPECT_EQ(copy.extra_quorvels, 1);
    level_free(&copy);

    capture_stdout();
    EXPECT_EQ(level_load_at("nowhere", &copy, 7), -1);
    expect_diagnostic(captured_stdout(), "nowhere/LEVELS/LEVEL007.DAT", no_such_file);
}

// Limits are exact. With the 1000000 objects the report names, a file of 6000006 bytes is refused,
// while 6000005 bytes still load as 1000000 objects with the last 5 bytes dropped.
TEST_F(level_files, files_far_beyond_a_real_level_are_refused_with_a_line) {
    write_sample(7);
    // One object more than the limit, and the largest remainder beside it.
    bytes huge((level_objects_limit + 1) * 6, 0);
    write_file("LEVELS/PERM000.OBS", huge);
    capture_stdout();
    EXPECT_EQ(level_load(&loaded, 7), -1);
    std::string output = captured_stdout();
    EXPECT_NE(output.find("\tLEVELS/PERM000.OBS: more than 1000000 objects\n"), std::string::npos)
        << output;
    EXPECT_EQ(loaded.objects[0], 0);
    EXPECT_EQ(loaded.object[0], nullptr);
    // Needed although the load failed: the temp list was read before the perm file was refused.
    level_free(&loaded);

    huge.resize(level_objects_limit * 6 + 5);
    write_file("LEVELS/PERM000.OBS", huge);
    ASSERT_EQ(level_load(&loaded, 7), 0);
    EXPECT_EQ(loaded.objects[0], static_cast<int>(level_objects_limit));
    level_free(&loaded);

    bytes long_header = header_bytes(sample_header);
    long_header.resize(level_file_limit + 1, 0xEE);
    write_file("LEVELS/LEVEL007.DAT", long_header);
    // A fresh record, because loaded would still hold temp 12 from the earlier loads and could not
    // show that nothing was read from the refused header.
    level_struct record = {};
    capture_stdout();
    EXPECT_EQ(level_load(&record, 7), -1);
    output = captured_stdout();
    EXPECT_NE(output.find("\tLEVELS/LEVEL007.DAT: longer than 65536 bytes\n"), std::string::npos)
        << output;
    EXPECT_EQ(record.temp, 0);
}
