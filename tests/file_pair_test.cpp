// Two-file families: both files read whole in order, the second never tried
// without the first, each limit of its own, and every line beginning with
// the file and line the caller gave.
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "file_pair.h"
#include "test_support.h"

namespace {

// Limits small enough to cross with a few bytes, one per file, so that a
// check that took the wrong file's limit is seen.
const file_pair_struct pair = {{".ONE", ".TWO"}, {4, 6}};

class file_pair_files : public scratch_test {};

} // namespace

TEST_F(file_pair_files, a_pair_is_read_in_order_with_the_callers_lines) {
    struct load_case {
        const char *what;
        const char *first;  // the first file's bytes, or nullptr for no file
        const char *second; // likewise
        const char *output; // after "caller.cpp:77\t"
    };
    const std::vector<load_case> cases = {
        {"both files", "abcd", "uvwxyz", ""},
        {"both empty", "", "", ""},
        {"first missing", nullptr, "uv", "G/P.ONE\nNo such file or directory\n"},
        // The second is not tried without the first.
        {"both missing", nullptr, nullptr, "G/P.ONE\nNo such file or directory\n"},
        {"second missing", "ab", nullptr, "G/P.TWO\nNo such file or directory\n"},
        {"first beyond its limit", "abcde", "uv", "G/P.ONE: longer than 4 bytes\n"},
        {"second beyond its limit", "ab", "uvwxyz!", "G/P.TWO: longer than 6 bytes\n"},
    };
    ASSERT_EQ(mkdir("G", 0700), 0);
    for (const load_case &c : cases) {
        SCOPED_TRACE(c.what);
        unlink("G/P.ONE");
        unlink("G/P.TWO");
        if (c.first != nullptr) {
            write_file("G/P.ONE", bytes(c.first, c.first + strlen(c.first)));
        }
        if (c.second != nullptr) {
            write_file("G/P.TWO", bytes(c.second, c.second + strlen(c.second)));
        }
        file_pair_files_struct files;
        capture_stdout();
        const int result = file_pair_load(&files, &pair, "caller.cpp", 77, "G/P");
        const std::string output = captured_stdout();
        if (c.output[0] == '\0') {
            ASSERT_EQ(result, 0);
            EXPECT_EQ(output, "");
            EXPECT_EQ(std::string(files.path[0]), "G/P.ONE");
            EXPECT_EQ(std::string(files.path[1]), "G/P.TWO");
            EXPECT_EQ(std::string(files.bytes[0].begin(), files.bytes[0].end()), c.first);
            EXPECT_EQ(std::string(files.bytes[1].begin(), files.bytes[1].end()), c.second);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(output, std::string("caller.cpp:77\t") + c.output);
        }
    }
}

TEST(file_pair, the_check_names_the_first_file_beyond_its_own_limit) {
    struct check_case {
        size_t first;
        size_t second;
        const char *output;
    };
    const std::vector<check_case> cases = {
        {0, 0, ""},
        {4, 6, ""},
        {5, 6, "caller.cpp:9\tA.ONE: longer than 4 bytes\n"},
        {4, 7, "caller.cpp:9\tA.TWO: longer than 6 bytes\n"},
        // 5 is within the second file's limit but not the first's.
        {5, 5, "caller.cpp:9\tA.ONE: longer than 4 bytes\n"},
        {100, 100, "caller.cpp:9\tA.ONE: longer than 4 bytes\n"},
    };
    for (const check_case &c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " and " + std::to_string(c.second));
        capture_stdout();
        const int result =
            file_pair_check(&pair, c.first, c.second, "caller.cpp", 9, "A.ONE", "A.TWO");
        EXPECT_EQ(captured_stdout(), c.output);
        EXPECT_EQ(result, c.output[0] == '\0' ? 0 : -1);
    }
}
