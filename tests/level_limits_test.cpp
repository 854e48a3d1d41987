// What no load would read back is never written: a save or a commit of a list
// beyond level_objects_limit (or of a level file beyond its limit) is refused
// before anything is written, and so is an import of such a document. And the
// wait for the lock on LEVELS/: told once, ended after its time or at a stop
// signal.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "commit.h"
#include "level_tool.h"
#include "memory.h"
#include "stop_signal.h"
#include "test_support.h"

namespace {

// Every name and byte in LEVELS/.
std::vector<std::pair<std::string, bytes>> levels_directory() {
    std::vector<std::pair<std::string, bytes>> files;
    for (const std::string &name : list_directory("LEVELS")) {
        files.push_back({name, read_file("LEVELS/" + name)});
    }
    return files;
}

class level_limits : public scratch_test {
  protected:
    void SetUp() override {
        scratch_test::SetUp();
        bytes header(30, 0);
        header[6] = 12; // temp 12; perm 0
        write_file("LEVELS/LEVEL007.DAT", header);
        write_file("LEVELS/TEMP012.OBS", level_objects_bytes({{1, 2, 3, -1}}));
        write_file("LEVELS/PERM000.OBS", {});
    }
    void TearDown() override {
        level_free(&loaded);
        scratch_test::TearDown();
    }
    level_struct loaded = {};
};

} // namespace

TEST_F(level_limits, a_save_of_a_list_beyond_the_limit_is_refused_and_writes_nothing) {
    ASSERT_EQ(level_load(&loaded, 7), 0);
    // Grown around the edits, which would refuse it.
    const size_t count = level_objects_limit + 1;
    memory_free(loaded.object[1]);
    loaded.object[1] =
        static_cast<level_object_struct *>(memory_alloc(count, sizeof(level_object_struct)));
    std::fill(loaded.object[1], loaded.object[1] + count, level_object_struct{1, 2, 3, -1});
    loaded.objects[1] = static_cast<int>(count);
    const auto before = levels_directory();
    capture_stdout();
    EXPECT_EQ(level_save(&loaded, 7), -1);
    expect_reasoned_reports(captured_stdout(),
                            {{"src/level.cpp", "LEVELS/TEMP012.OBS",
                              "1000001 objects, more than the 1000000 a load reads; nothing was "
                              "written"}});
    EXPECT_EQ(levels_directory(), before);

    // At the limit it is written, and read back.
    object_delete(&loaded.objects[1], &loaded.object[1], 0);
    capture_stdout();
    EXPECT_EQ(level_save(&loaded, 7), 0);
    EXPECT_EQ(captured_stdout(), "");
    level_struct again = {};
    EXPECT_EQ(level_load(&again, 7), 0);
    EXPECT_EQ(again.objects[1], static_cast<int>(level_objects_limit));
    level_free(&again);
}

TEST_F(level_limits, a_commit_of_files_no_load_reads_is_refused_before_anything_is_written) {
    struct limit_case {
        const char *path;
        size_t index;
        size_t size;
        const char *reason;
    };
    const std::vector<limit_case> cases = {
        {"LEVELS/LEVEL007.DAT", 0, level_file_limit + 1,
         "65537 bytes, more than the 65536 a load reads; nothing was written"},
        {"LEVELS/TEMP012.OBS", 1, level_objects_file_limit + 1,
         "1000001 objects, more than the 1000000 a load reads; nothing was written"},
        {"LEVELS/PERM000.OBS", 2, level_objects_file_limit + 1,
         "1000001 objects, more than the 1000000 a load reads; nothing was written"},
    };
    const auto before = levels_directory();
    for (const limit_case &c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<Uint8> contents[3] = {bytes(30, 0), {}, {}};
        contents[0][6] = 12;
        contents[c.index].assign(c.size, 0);
        capture_stdout();
        EXPECT_EQ(level_commit("", 7, 12, 0, contents, level_commit_backups), -1);
        expect_reasoned_reports(captured_stdout(), {{"src/level.cpp", c.path, c.reason}});
        EXPECT_EQ(levels_directory(), before);
    }
}

TEST_F(level_limits, an_import_of_a_list_beyond_the_limit_is_refused_and_writes_nothing) {
    std::string document = "{\n  \"format\": \"quorvedit-level 1\",\n  \"header\": {\"tribe\": 0, "
                           "\"cave_map\": 0, \"cave_raw\": 0, \"temp\": 12, \"perm\": 0, "
                           "\"style\": 0, \"width\": 0, \"height\": 0, \"x\": 0, \"y\": 0, "
                           "\"time\": 0, \"extra_quorvels\": 0, \"unknown\": 0, "
                           "\"release_rate\": 0, \"release_delay\": 0, \"enemies\": 0},\n"
                           "  \"level_file_beyond\": \"\",\n  \"temp_objects\": [\n";
    const std::string object = "{\"id\":1,\"x\":2,\"y\":3}";
    document.reserve(document.size() + (level_objects_limit + 1) * (object.size() + 2) + 200);
    for (size_t i = 0; i <= level_objects_limit; i++) {
        document += object + (i < level_objects_limit ? ",\n" : "\n");
    }
    document += "  ],\n  \"temp_remainder\": \"\",\n  \"perm_objects\": [],\n"
                "  \"perm_remainder\": \"\"\n}\n";
    write_file("huge.json", bytes(document.begin(), document.end()));
    const auto before = levels_directory();
    std::string output;
    EXPECT_EQ(run_main(level_tool_main, "quorvedit-level", {"import", "huge.json", "7"}, &output),
              1);
    EXPECT_EQ(output, "huge.json: /temp_objects/1000000: more than 1000000 objects in the list\n");
    EXPECT_EQ(levels_directory(), before);
}

namespace {

// A child that holds the lock on directory until it is killed; returns its
// pid once it holds it.
pid_t hold_lock(const char *directory) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        int fd = open(directory, O_RDONLY | O_DIRECTORY);
        if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(ready[1], "x", 1) != 1) {
            _exit(1);
        }
        pause();
        _exit(0);
    }
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    return child;
}

void release_lock(pid_t child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

double seconds_since(const struct timespec &start) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - start.tv_sec) +
           static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9;
}

} // namespace

TEST_F(level_limits, a_held_lock_is_waited_for_once_told_and_until_its_time_is_up) {
    pid_t holder = hold_lock("LEVELS");
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    capture_stdout();
    errno = 0;
    EXPECT_EQ(commit_lock("LEVELS", 300), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_EQ(captured_stdout(), "waiting for another save in LEVELS\n");
    EXPECT_GE(seconds_since(start), 0.3);
    EXPECT_LT(seconds_since(start), 5.0);

    // Let go while another waits: the waiter takes it.
    pid_t releaser = fork();
    if (releaser == 0) {
        usleep(200 * 1000);
        kill(holder, SIGKILL);
        _exit(0);
    }
    capture_stdout();
    int lock = commit_lock("LEVELS", 10000);
    EXPECT_GE(lock, 0);
    EXPECT_EQ(captured_stdout(), "waiting for another save in LEVELS\n");
    commit_unlock(lock);
    waitpid(releaser, nullptr, 0);
    waitpid(holder, nullptr, 0);

    // A free lock is taken without a word.
    capture_stdout();
    lock = commit_lock("LEVELS", 0);
    EXPECT_GE(lock, 0);
    EXPECT_EQ(captured_stdout(), "");
    commit_unlock(lock);
}

// In a process that catches the stop signals (the editor), one that comes
// during the wait ends it at once with EINTR.
TEST_F(level_limits, a_stop_signal_ends_the_wait_of_a_process_that_catches_it) {
    pid_t holder = hold_lock("LEVELS");
    int channel = -1;
    int waiter = start_child({}, &channel);
    if (waiter == 0) {
        stop_signal_catch();
        int lock = commit_lock("LEVELS", 60000);
        _exit(lock < 0 && errno == EINTR ? 7 : 1);
    }
    // The line says the wait began; the signal then ends it.
    char line[64] = {};
    size_t got = 0;
    while (got < sizeof line - 1 && read(channel, line + got, 1) == 1 && line[got] != '\n') {
        got++;
    }
    EXPECT_STREQ(line, "waiting for another save in LEVELS\n");
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    kill(waiter, SIGTERM);
    std::string rest;
    EXPECT_EQ(finish_child(waiter, channel, &rest), 7);
    EXPECT_EQ(rest, "");
    EXPECT_LT(seconds_since(start), 2.0);
    release_lock(holder);
}
