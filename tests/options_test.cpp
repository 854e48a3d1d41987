// The editor's command line: the level number is a whole number from 0 to
// 999 given at most once, and the options of the start screen and of the
// data directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"
#include "test_support.h"

namespace {

struct start_option_case {
    std::vector<std::string> arguments;
    int level_number;
    bool level_given;
    bool start;
    const char *data;
    bool help;
};

TEST(options, the_start_screen_the_data_directory_and_the_short_help) {
    const start_option_case cases[] = {
        {{}, 0, false, false, "", false},
        {{"0"}, 0, true, false, "", false},
        {{"999"}, 999, true, false, "", false},
        {{"000000012"}, 12, true, false, "", false},
        {{"--start"}, 0, false, true, "", false},
        {{"--data", "/games/one", "3"}, 3, true, false, "/games/one", false},
        {{"4", "--data=rel/dir"}, 4, true, false, "rel/dir", false},
        // A directory whose name starts with dashes is still the value.
        {{"--data", "--recover"}, 0, false, false, "--recover", false},
        {{"-h"}, 0, false, false, "", true},
        {{"-help", "2"}, 2, true, false, "", true},
    };
    for (const start_option_case &c : cases) {
        options_struct options;
        std::string out;
        EXPECT_EQ(parse_options(c.arguments, &options, &out), 0);
        EXPECT_EQ(out, "");
        EXPECT_EQ(options.level_number, c.level_number);
        EXPECT_EQ(options.level_given, c.level_given);
        EXPECT_EQ(options.start, c.start);
        EXPECT_EQ(options.data, c.data);
        EXPECT_EQ(options.help, c.help);
    }
}

} // namespace
