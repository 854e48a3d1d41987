// New levels: the free level and object file numbers of a folder, and
// quorvedit-level new, whose files are exactly a header and two empty lists.
#include <gtest/gtest.h>

#include "binary.h"
#include "level.h"
#include "level_fields.h"
#include "level_folder.h"
#include "level_tool.h"
#include "names.h"
#include "sample.h"
#include "test_support.h"

namespace {

int run_tool(const std::vector<std::string> &arguments, std::string *output) {
    return run_main(level_tool_main, "quorvedit-level", arguments, output);
}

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

// A level file naming temp and perm, every other field i holding 100 + i.
bytes header_naming(Uint16 temp, Uint16 perm) {
    level_struct header = {};
    for (int i = 0; i < level_field_count; i++) {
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
    EXPECT_EQ(level_folder_free_number(""), 1);
    EXPECT_EQ(level_folder_free_objects_number("", 1), 3);
    EXPECT_EQ(level_folder_free_objects_number("", 0), 2);
    std::vector<int> numbers;
    level_folder_numbers("", &numbers);
    EXPECT_EQ(numbers, (std::vector<int>{0, 2}));
}

TEST_F(level_new_test, new_writes_the_header_of_the_level_it_is_like_and_empty_lists) {
    write_file(level_path(0), header_naming(0, 0));
    write_file(objects_path(1, 0), level_objects_row(3, 9));
    write_file(objects_path(0, 0), level_objects_row(2, 10008));
    write_file(level_path(1), header_naming(1, 4));
    write_file(objects_path(1, 1), {});
    write_file(objects_path(0, 4), {});
    std::string output;
    ASSERT_EQ(run_tool({"new", "5", "--like", "0"}, &output), 0) << output;
    EXPECT_EQ(output, "LEVELS/LEVEL005.DAT written with the header of level 0, "
                      "LEVELS/TEMP002.OBS and LEVELS/PERM001.OBS empty\n");
    // The header of level 0 but for the file numbers and the recounted counters.
    bytes expected = header_naming(2, 1);
    expected[22] = 0;
    expected[28] = 0;
    EXPECT_EQ(read_file(level_path(5)), expected);
    EXPECT_EQ(read_file(objects_path(1, 2)), bytes());
    EXPECT_EQ(read_file(objects_path(0, 1)), bytes());
    // It loads as a level of its own, and the old levels are as they were.
    level_struct made = {};
    ASSERT_EQ(level_load(&made, 5), 0);
    EXPECT_EQ(made.objects[0] + made.objects[1], 0);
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
    names_set(&named, 1, 5, "brick wall");
    names_set(&named, 0, 10008, "spider");
    ASSERT_EQ(names_save(0, &named), 0);
    level_struct village = {};
    ASSERT_EQ(level_load(&village, 0), 0);
    std::string temp_file = objects_path(1, village.temp);
    level_free(&village);

    std::string plain;
    std::string output;
    ASSERT_EQ(run_tool({"show", temp_file}, &output), 0);
    EXPECT_NE(output.find("\nid 5 (brick wall) x "), std::string::npos) << output;
    // Another style's names, and none.
    ASSERT_EQ(run_tool({"show", temp_file, "--style", "1"}, &plain), 0);
    EXPECT_EQ(plain.find("("), std::string::npos);
    EXPECT_NE(plain.find("\nid 5 x "), std::string::npos);

    // The one finding of the village is an object whose id its style does
    // not define; a name for that id shows beside it.
    EXPECT_EQ(run_tool({"check", "0"}, &output), 1);
    size_t at = output.find("temp ");
    ASSERT_NE(at, std::string::npos) << output;
    size_t id_at = output.find(": id ", at) + 5;
    int id = atoi(output.c_str() + id_at);
    names_set(&named, 1, static_cast<Uint16>(id), "mystery");
    ASSERT_EQ(names_save(0, &named), 0);
    EXPECT_EQ(run_tool({"check", "0"}, &output), 1);
    EXPECT_NE(output.find(": id " + std::to_string(id) + " (mystery) at ("), std::string::npos)
        << output;
}

} // namespace
