// Whole-file reading: the size limit, refused before the bytes are held,
// for a regular file; that nothing but a regular file is read, a FIFO never
// waited on; and why a read failed.
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

// Only a regular file is read. A FIFO is refused without a byte read and
// without waiting for a writer (none ever comes here: an open that waited
// would hang the test), even with a writer waiting; a device is refused
// without being read; a link is refused where none is followed.
TEST_F(binary_load_test, anything_but_a_regular_file_is_refused_unread_and_without_waiting) {
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    write_file("file", bytes(3, 7));
    ASSERT_EQ(symlink("file", "link"), 0);
    ASSERT_EQ(symlink("fifo", "link-to-fifo"), 0);
    struct refusal_case {
        const char *path;
        int flags;
        const char *reason;
    };
    const std::vector<refusal_case> cases = {
        {"fifo", binary_follow_links, "a FIFO, not a regular file; it is not read"},
        {"fifo", binary_no_links, "a FIFO, not a regular file; it is not read"},
        {"link-to-fifo", binary_follow_links, "a FIFO, not a regular file; it is not read"},
        {"link-to-fifo", binary_no_links,
         "a symbolic link, which is not followed here; it is not read"},
        {"link", binary_no_links, "a symbolic link, which is not followed here; it is not read"},
        {"/dev/zero", binary_follow_links, "a device, not a regular file; it is not read"},
        {"/dev/null", binary_follow_links, "a device, not a regular file; it is not read"},
    };
    for (const refusal_case &c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.flags == binary_no_links ? " without links" : ""));
        std::vector<Uint8> contents = {9};
        struct stat status;
        int result = binary_load_file(c.path, &contents, 100000, &status, c.flags);
        EXPECT_EQ(result, binary_load_not_regular);
        EXPECT_EQ(binary_load_reason(result, status, 100000), c.reason);
        EXPECT_EQ(contents, bytes({9}));
    }
    // A link is followed where links are allowed.
    std::vector<Uint8> contents;
    struct stat status;
    EXPECT_EQ(binary_load_file("link", &contents, 100, &status, binary_follow_links), 0);
    EXPECT_EQ(contents, bytes(3, 7));

    // A writer waiting at the FIFO gets no reader: it is never opened.
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        alarm(1);
        int fd = open("fifo", O_WRONLY);
        _exit(fd >= 0 ? 1 : 0);
    }
    usleep(100 * 1000);
    std::vector<Uint8> refused = {9};
    EXPECT_EQ(binary_load_file("fifo", &refused, 100000), binary_load_not_regular);
    EXPECT_EQ(refused, bytes({9}));
    int opened = 0;
    waitpid(writer, &opened, 0);
    // The writer's alarm ended its wait: no reader ever opened the FIFO.
    EXPECT_TRUE(WIFSIGNALED(opened)) << opened;
}

// The loaders' one read prints its lines with the caller's file and line.
TEST_F(binary_load_test, the_reported_read_names_the_callers_line_and_says_why) {
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    write_file("long", bytes(11, 0));
    std::vector<Uint8> contents;
    capture_stdout();
    EXPECT_EQ(binary_load_reported(&contents, 10, "src/any.cpp", 12, "missing"),
              binary_load_failed);
    EXPECT_EQ(binary_load_reported(&contents, 10, "src/any.cpp", 13, "fifo"),
              binary_load_not_regular);
    EXPECT_EQ(binary_load_reported(&contents, 10, "src/any.cpp", 14, "long"),
              binary_load_too_large);
    EXPECT_EQ(binary_load_reported(&contents, 10, "src/any.cpp", 15, "LEVELS"), binary_load_failed);
    EXPECT_EQ(captured_stdout(),
              "src/any.cpp:12\tmissing\nNo such file or directory\n"
              "src/any.cpp:13\tfifo\na FIFO, not a regular file; it is not read\n"
              "src/any.cpp:14\tlong: longer than 10 bytes\n"
              "src/any.cpp:15\tLEVELS\nIs a directory\n");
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
