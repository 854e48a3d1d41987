// Whole-file reading: the size limit, refused before the bytes are held,
// for a regular file and for a pipe that says no size; and why a read failed.
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "binary.h"
#include "test_support.h"

class binary_load_test : public scratch_test {};

TEST_F(binary_load_test, a_regular_file_is_read_up_to_its_limit_and_refused_beyond_it) {
    write_file("file", bytes(1000, 7));
    std::vector<Uint8> contents = {1, 2, 3};
    EXPECT_EQ(binary_load_file("file", &contents, 1000), 0);
    EXPECT_EQ(contents, bytes(1000, 7));
    EXPECT_EQ(binary_load_file("file", &contents), 0);
    EXPECT_EQ(contents, bytes(1000, 7));

    std::vector<Uint8> refused = {1, 2, 3};
    EXPECT_EQ(binary_load_file("file", &refused, 999), binary_load_too_large);
    EXPECT_EQ(refused, bytes({1, 2, 3}));
}

TEST_F(binary_load_test, a_pipe_is_refused_once_it_delivers_more_than_the_limit) {
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    // The writer sends far more than the limit; the reader stops early, and
    // the writer then ends on a broken pipe instead of blocking.
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        FILE *out = fopen("pipe", "wb");
        static const Uint8 block[4096] = {};
        for (int i = 0; out != nullptr && i < 1024; i++) {
            if (fwrite(block, 1, sizeof block, out) != sizeof block) {
                break;
            }
        }
        _exit(0);
    }
    std::vector<Uint8> contents = {9};
    EXPECT_EQ(binary_load_file("pipe", &contents, 100000), binary_load_too_large);
    EXPECT_EQ(contents, bytes({9}));
    int status = 0;
    waitpid(writer, &status, 0);
}

TEST_F(binary_load_test, a_missing_file_and_a_directory_fail_with_their_reason) {
    std::vector<Uint8> contents = {5};
    errno = 0;
    EXPECT_EQ(binary_load_file("missing", &contents), binary_load_failed);
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    EXPECT_EQ(binary_load_file("LEVELS", &contents), binary_load_failed);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(contents, bytes({5}));
}
