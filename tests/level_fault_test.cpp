// Saving against a failing disk: a file-size limit that stops the writes
// part of the way, so a save must fail cleanly and keep every old file.
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "level.h"
#include "test_support.h"

namespace {

class failing_disk : public scratch_test {};

// Runs level_save in a child whose writes stop after limit bytes per file, as
// on a disk that fills up; returns 1 when level_save returned -1 there, 0 when
// it returned 0. Its standard output goes through a pipe into *output, since
// a captured file would be cut by the same limit.
int save_with_file_size_limit(rlim_t limit, std::string *output) {
    int channel = -1;
    int child = start_child({}, &channel);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        level_struct loaded = {};
        if (level_load(&loaded, 4) != 0) {
            _exit(100);
        }
        // Grow every list so that each new file is larger than its old one.
        for (int type = 0; type < 2; type++) {
            for (int i = 0; i < 50; i++) {
                object_insert(&loaded.objects[type], &loaded.object[type], 0);
            }
        }
        int result = level_save(&loaded, 4);
        fflush(stdout);
        _exit(result == -1 ? 1 : 0);
    }
    return child < 0 ? -1 : finish_child(child, channel, output);
}

} // namespace

TEST_F(failing_disk, a_disk_that_fills_up_during_the_save_keeps_every_old_file) {
    bytes header(30, 0);
    header[6] = 3; // temp 3
    header[8] = 5; // perm 5
    write_file("LEVELS/LEVEL004.DAT", header);
    write_file("LEVELS/TEMP003.OBS", level_objects_row(20, 77));
    write_file("LEVELS/PERM005.OBS", level_objects_row(30, 10008));
    const char *paths[] = {"LEVELS/LEVEL004.DAT", "LEVELS/TEMP003.OBS", "LEVELS/PERM005.OBS"};
    std::vector<bytes> before;
    for (const char *path : paths) {
        before.push_back(read_file(path));
    }
    std::vector<std::string> names = list_directory("LEVELS");

    // The limits stop, in turn, the level file, the temp file and the perm file.
    for (rlim_t limit : {10, 100, 450}) {
        std::string output;
        EXPECT_EQ(save_with_file_size_limit(limit, &output), 1) << "limit " << limit;
        std::string expected_path = limit == 10 ? paths[0] : limit == 100 ? paths[1] : paths[2];
        EXPECT_EQ(output.find("src/level.cpp:"), 0u) << output;
        // The line naming the file, then the one saying why.
        EXPECT_NE(output.find("\t" + expected_path + "\ncannot write it: File too large\n"),
                  std::string::npos)
            << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
        for (size_t i = 0; i < 3; i++) {
            EXPECT_EQ(read_file(paths[i]), before[i]) << paths[i] << " limit " << limit;
        }
        EXPECT_EQ(list_directory("LEVELS"), names) << "limit " << limit;
    }
    // Without a limit the same save goes through.
    std::string output;
    EXPECT_EQ(save_with_file_size_limit(RLIM_INFINITY, &output), 0) << output;
    EXPECT_EQ(read_file("LEVELS/TEMP003.OBS").size(), 70u * 6);
}
