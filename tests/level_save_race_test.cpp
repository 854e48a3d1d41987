// A save works on the file it opened: another user who may write LEVELS/
// swaps the level file (for another plain file, or a symbolic or hard link
// to the saver's private file outside the folder) between the load and the
// save, at the moment between the save's look by name and its open, or over
// and over while the saver saves; no byte of the private file may reach the
// data folder, and the private file stays as it was.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "fault_trace.h"
#include "journal_seal.h"
#include "test_support.h"

namespace {

const char *const changed_reason =
    "changed on disk since it was loaded; save again to overwrite it";

// The private file's words: no level file, object file or backup holds them.
const std::string secret_words = "the saver's own private words, 7c1f0e93a2d4";

bytes secret_bytes() {
    return bytes(secret_words.begin(), secret_words.end());
}

// What is kept of the private file to tell it was left alone.
struct file_state {
    bytes contents;
    mode_t mode;
    nlink_t links;
    struct timespec modified;
};

file_state state_of(const std::string &path) {
    file_state state = {};
    struct stat status;
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    state.contents = read_file(path);
    state.mode = status.st_mode & 07777;
    state.links = status.st_nlink;
    state.modified = status.st_mtim;
    return state;
}

void expect_same_state(const file_state &now, const file_state &before, bool links_too) {
    EXPECT_EQ(now.contents, before.contents);
    EXPECT_EQ(now.mode, before.mode);
    if (links_too) {
        EXPECT_EQ(now.links, before.links);
    }
    EXPECT_EQ(now.modified.tv_sec, before.modified.tv_sec);
    EXPECT_EQ(now.modified.tv_nsec, before.modified.tv_nsec);
}

// Every regular file under a folder (links not followed) that holds the
// private words, but the private file itself (a hard link to it that the
// other user put there is theirs, not a copy a save made).
dev_t secret_device;
ino_t secret_inode;
std::vector<std::string> *copies_found;

int look_for_copy(const char *path, const struct stat *, int kind, struct FTW *) {
    if (kind != FTW_F) {
        return 0;
    }
    // Read from what was opened and looked at: the name may be swapped meanwhile.
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        (status.st_dev == secret_device && status.st_ino == secret_inode)) {
        if (fd >= 0) {
            close(fd);
        }
        return 0;
    }
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0) {
        text.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    if (text.find(secret_words) != std::string::npos) {
        char mode[8];
        snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
        copies_found->push_back(std::string(path) + " (mode " + mode + ")");
    }
    return 0;
}

std::vector<std::string> copies_of_secret(const std::string &folder, const std::string &secret) {
    struct stat status;
    EXPECT_EQ(stat(secret.c_str(), &status), 0);
    secret_device = status.st_dev;
    secret_inode = status.st_ino;
    std::vector<std::string> found;
    copies_found = &found;
    nftw(folder.c_str(), look_for_copy, 16, FTW_PHYS);
    copies_found = nullptr;
    return found;
}

// Puts at name a file of the given bytes with the size and modification
// time of the file there now, but another inode: what a look at its size
// and time alone cannot tell from the old one.
void replace_keeping_size_and_time(const std::string &name, const std::string &beside) {
    struct stat old_status;
    ASSERT_EQ(stat(name.c_str(), &old_status), 0);
    bytes other = read_file(name);
    for (Uint8 &byte : other) {
        byte = static_cast<Uint8>(byte ^ 0x5a);
    }
    write_file(beside, other);
    struct timespec times[2] = {old_status.st_atim, old_status.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, beside.c_str(), times, 0), 0);
    ASSERT_EQ(rename(beside.c_str(), name.c_str()), 0);
    struct stat now;
    ASSERT_EQ(stat(name.c_str(), &now), 0);
    ASSERT_NE(now.st_ino, old_status.st_ino);
    ASSERT_EQ(now.st_size, old_status.st_size);
    ASSERT_EQ(now.st_mtim.tv_nsec, old_status.st_mtim.tv_nsec);
}

class save_race : public scratch_test {
  protected:
    void SetUp() override {
        scratch_test::SetUp();
        secret = state_directory + "/private/secret.txt";
        stage = state_directory + "/stage";
        ASSERT_EQ(mkdir((state_directory + "/private").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(stage.c_str(), 0700), 0);
        write_file(secret, secret_bytes());
        ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
        secret_before = state_of(secret);
    }
    void TearDown() override {
        if (traced) {
            setenv("ASAN_OPTIONS", asan_options_before.c_str(), 1);
        }
        level_follow_outside_links(false);
        scratch_test::TearDown();
    }
    // For children run under strace: the leak checker off (it needs ptrace
    // itself), until TearDown; and the key of the journals' seals made
    // before any run is traced, so that every traced run makes the same calls.
    void prepare_traced_runs() {
        const char *options = getenv("ASAN_OPTIONS");
        asan_options_before = options != nullptr ? options : "";
        traced = true;
        setenv("ASAN_OPTIONS", (asan_options_before + ":detect_leaks=0").c_str(), 1);
        std::vector<Uint8> key;
        std::string reason;
        ASSERT_EQ(journal_seal_key(&key, &reason), 0) << reason;
    }
    bool traced = false;
    std::string asan_options_before;
    // Level n in folder: the level file names temp 3 and perm 5.
    void write_level(const std::string &folder, int n) {
        bytes header(30, 0);
        header[6] = 3;
        header[8] = 5;
        char name[level_name_size];
        level_file_name(name, n);
        write_file(folder + name, header);
        write_file(folder + "LEVELS/TEMP003.OBS", level_objects_row(4, 77));
        write_file(folder + "LEVELS/PERM005.OBS", level_objects_row(3, 10008));
    }
    // links: its link count too, when no other name of it may stand in the folder.
    void expect_secret_left_alone(const std::string &folder, bool links) {
        expect_same_state(state_of(secret), secret_before, links);
        EXPECT_EQ(copies_of_secret(folder, secret), std::vector<std::string>());
    }
    std::string secret;
    std::string stage;
    file_state secret_before = {};
};

// What the other user does to LEVELS/LEVEL001.DAT between the load and the save.
enum swap_kind {
    swap_same_size_and_time, // another plain file, of the same size and time
    swap_hard_link,          // a hard link to the private file
    swap_hard_link_readable, // the same, the file readable by all (its folder is private)
    swap_symbolic_link,      // a symbolic link to the private file
    swap_link_end,           // the level file is a link to LEVEL009.DAT, whose file is swapped
    swap_nothing,            // the level file is a link to LEVEL009.DAT, left alone
};

struct swap_case {
    const char *what;
    swap_kind how;
    // The first save's lines after the one naming LEVELS/LEVEL001.DAT, or
    // "" when it writes; then whether saving again writes.
    const char *refused;
    bool second_writes;
};

} // namespace

TEST_F(save_race, a_file_swapped_between_the_load_and_the_save_is_refused_or_left_alone) {
    const swap_case cases[] = {
        {"another plain file of the same size and time", swap_same_size_and_time, changed_reason,
         true},
        {"a hard link to a private file outside", swap_hard_link, changed_reason, true},
        {"a hard link to a file readable by all in a private folder", swap_hard_link_readable,
         changed_reason, true},
        {"a symbolic link to a private file outside", swap_symbolic_link, "outside", false},
        {"the end of a level file's link swapped", swap_link_end, changed_reason, true},
        {"a level file's link left alone", swap_nothing, "", true},
    };
    const std::string level_file = "LEVELS/LEVEL001.DAT";
    for (const swap_case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string &name : list_directory("LEVELS")) {
            ASSERT_EQ(remove(("LEVELS/" + name).c_str()), 0);
        }
        const bool linked = c.how == swap_link_end || c.how == swap_nothing;
        // The file the level's name stands for: itself, or its link's end.
        const std::string file = linked ? "LEVELS/LEVEL009.DAT" : level_file;
        write_level("", linked ? 9 : 1);
        if (linked) {
            ASSERT_EQ(symlink("LEVEL009.DAT", level_file.c_str()), 0);
        }
        level_struct record = {};
        ASSERT_EQ(level_load(&record, 1), 0);
        record.time = static_cast<Uint16>(record.time + 7);
        const bytes loaded = read_file(file);
        std::vector<Uint8> saved[3];
        level_encode(&record, saved);

        if (c.how == swap_same_size_and_time || c.how == swap_link_end) {
            replace_keeping_size_and_time(file, "other");
        } else if (c.how == swap_hard_link || c.how == swap_hard_link_readable) {
            if (c.how == swap_hard_link_readable) {
                ASSERT_EQ(chmod(secret.c_str(), 0644), 0);
                secret_before = state_of(secret);
            }
            ASSERT_EQ(link(secret.c_str(), "LEVELS/swapped"), 0);
            ASSERT_EQ(rename("LEVELS/swapped", level_file.c_str()), 0);
        } else if (c.how == swap_symbolic_link) {
            ASSERT_EQ(symlink(secret.c_str(), "LEVELS/swapped"), 0);
            ASSERT_EQ(rename("LEVELS/swapped", level_file.c_str()), 0);
        }
        const bytes swapped = read_file(file);

        capture_stdout();
        int first = level_save(&record, 1);
        std::string output = captured_stdout();
        if (c.refused[0] == '\0') {
            EXPECT_EQ(first, 0);
            EXPECT_EQ(output, "");
        } else if (std::string(c.refused) == "outside") {
            EXPECT_EQ(first, -1);
            EXPECT_NE(output.find("LEVELS/LEVEL001.DAT: a symbolic link to"), std::string::npos)
                << output;
            EXPECT_NE(output.find("not followed without --follow-outside-links"), std::string::npos)
                << output;
        } else {
            EXPECT_EQ(first, -1);
            expect_reasoned_reports(output, {{"src/level.cpp", level_file, c.refused}});
        }
        if (first != 0) {
            // Nothing was written, and no backup kept of what was swapped in.
            EXPECT_EQ(read_file(file), swapped);
            EXPECT_FALSE(file_exists(level_file + ".bak"));
        }
        const bool hard_linked = c.how == swap_hard_link || c.how == swap_hard_link_readable;
        expect_secret_left_alone(".", !hard_linked);

        capture_stdout();
        int second = level_save(&record, 1);
        output = captured_stdout();
        EXPECT_EQ(second, c.second_writes ? 0 : -1) << output;
        if (c.second_writes) {
            EXPECT_EQ(read_file(file), saved[0]);
            struct stat status;
            ASSERT_EQ(lstat(level_file.c_str(), &status), 0);
            EXPECT_EQ(S_ISLNK(status.st_mode), linked) << "a level file's link stays a link";
        }
        if (hard_linked) {
            // Saving again replaced the name by a new file; the private file
            // keeps its bytes and is copied nowhere.
            EXPECT_NE(output.find("LEVELS/LEVEL001.DAT: it has 2 hard links"), std::string::npos)
                << output;
            EXPECT_FALSE(file_exists(level_file + ".bak"));
        } else if (c.second_writes) {
            // The backup keeps what this save replaced: the bytes swapped in
            // when it overwrote them, the loaded ones otherwise.
            EXPECT_EQ(read_file(level_file + ".bak"), first == 0 ? loaded : swapped);
        }
        expect_secret_left_alone(".", true);
        level_free(&record);
        if (c.how == swap_hard_link_readable) {
            ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
            secret_before = state_of(secret);
        }
    }
}

namespace {

// The save of level_save_child, run under strace with the child stopped by
// an injected SIGSTOP just after the call stop_at, the level file swapped by
// swap, then continued. Returns the child's exit code (-1 when a signal
// ended it); its output in *output.
template <typename swap_function>
int save_stopped_at(const traced_call &stop_at, swap_function swap, std::string *output,
                    const std::string &step = "save") {
    int channel = -1;
    int child = start_child({LEVEL_SAVE_CHILD, step, "run", "1", "stop"}, &channel);
    if (child < 0) {
        return -2;
    }
    int status = 0;
    if (waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) {
        close(channel);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string trace = "stopped-trace.txt";
    remove(trace.c_str());
    int tracer_channel = -1;
    int tracer = start_child(
        {"strace", "-f", "-qq", "-o", trace, "-e", "trace=" + stop_at.name, "-e",
         "inject=" + stop_at.name + ":signal=STOP:when=" + std::to_string(stop_at.number), "-p",
         std::to_string(child)},
        &tracer_channel);
    // Continued once strace holds it, so that the calls are counted from here.
    for (int waited = 0; waited < 10000; waited++) {
        std::ifstream proc("/proc/" + std::to_string(child) + "/status");
        std::string line;
        bool held = false;
        while (std::getline(proc, line)) {
            held = held || (line.compare(0, 10, "TracerPid:") == 0 && std::stoi(line.substr(10)));
        }
        if (held) {
            break;
        }
        usleep(1000);
    }
    kill(child, SIGCONT);
    // The injected stop is written to the trace after the call it follows.
    bool stopped = false;
    for (int waited = 0; !stopped && waited < 30000; waited++) {
        std::ifstream in(trace);
        std::string line;
        int seen = 0;
        while (std::getline(in, line)) {
            size_t start = line.find_first_not_of("0123456789 ");
            if (start != std::string::npos &&
                line.compare(start, stop_at.name.size() + 1, stop_at.name + "(") == 0) {
                seen++;
            }
            stopped = stopped || (seen >= stop_at.number &&
                                  line.find("stopped by SIGSTOP") != std::string::npos);
        }
        if (!stopped) {
            usleep(1000);
        }
    }
    EXPECT_TRUE(stopped) << "the save never reached " << stop_at.line;
    swap();
    kill(child, SIGCONT);
    int code = finish_child(child, channel, output);
    std::string ignored;
    if (tracer > 0) {
        finish_child(tracer, tracer_channel, &ignored);
    }
    return code;
}

} // namespace

// The moment the old check missed: after the save has looked at the file by
// its name (following its links), before its look at the file it replaces
// and the open its backup is read from. Only a check made on that very
// descriptor sees the file swapped in.
TEST_F(save_race, the_check_is_made_on_the_descriptor_the_backup_is_read_from) {
    if (!fault_trace_have_strace()) {
        GTEST_SKIP() << "strace is not installed";
    }
    ASSERT_NO_FATAL_FAILURE(prepare_traced_runs());
    const char *const setups[] = {"another plain file of the same size and time",
                                  "a hard link to a private file outside"};
    for (int which = 0; which < 2; which++) {
        SCOPED_TRACE(setups[which]);
        nftw(
            "run",
            [](const char *path, const struct stat *, int, struct FTW *) { return remove(path); },
            16, FTW_DEPTH | FTW_PHYS);
        ASSERT_EQ(mkdir("run", 0777), 0);
        ASSERT_EQ(mkdir("run/LEVELS", 0777), 0);
        write_level("run/", 1);
        // One save without a stop, for its calls: the open of the level file
        // its backup is read from, and the calls on the file before it.
        ASSERT_EQ(
            fault_trace_run({LEVEL_SAVE_CHILD, "save", "run", "1", "stop"}, {"-o", "trace.txt"}),
            0);
        std::vector<traced_call> calls = fault_trace_calls("trace.txt");
        std::vector<size_t> on_file;
        size_t opened = calls.size();
        for (size_t i = 0; i < calls.size() && opened == calls.size(); i++) {
            const std::string &line = calls[i].line;
            if (line.find("\"LEVELS/LEVEL001.DAT\"") == std::string::npos) {
                continue;
            }
            if (line.find("O_NOFOLLOW") != std::string::npos &&
                line.find("O_RDONLY") != std::string::npos) {
                opened = i;
            } else {
                on_file.push_back(i);
            }
        }
        ASSERT_LT(opened, calls.size()) << "the save never opened the level file to read it";
        // The look that follows its links, then the look at the file itself, then the open.
        ASSERT_GE(on_file.size(), 2u);
        const traced_call stop_at = calls[on_file[on_file.size() - 2]];

        for (const std::string &name : list_directory("run/LEVELS")) {
            ASSERT_EQ(remove(("run/LEVELS/" + name).c_str()), 0);
        }
        write_level("run/", 1);
        bytes swapped;
        std::string output;
        int code = save_stopped_at(
            stop_at,
            [&]() {
                if (which == 0) {
                    replace_keeping_size_and_time("run/LEVELS/LEVEL001.DAT", "run/other");
                } else {
                    ASSERT_EQ(link(secret.c_str(), "run/swapped"), 0);
                    ASSERT_EQ(rename("run/swapped", "run/LEVELS/LEVEL001.DAT"), 0);
                }
                swapped = read_file("run/LEVELS/LEVEL001.DAT");
            },
            &output);
        EXPECT_EQ(code, 1) << output;
        EXPECT_NE(output.find(std::string("LEVELS/LEVEL001.DAT\n") + changed_reason),
                  std::string::npos)
            << output;
        EXPECT_EQ(read_file("run/LEVELS/LEVEL001.DAT"), swapped);
        EXPECT_EQ(list_directory("run/LEVELS"),
                  (std::vector<std::string>{"LEVEL001.DAT", "PERM005.OBS", "TEMP003.OBS"}));
        expect_same_state(state_of(secret), secret_before, false);
        EXPECT_EQ(copies_of_secret("run", secret), std::vector<std::string>());
    }
}

// An import (which has no loaded files to compare) writes where its check
// of the links looked, or nowhere: an object file's link re-pointed after
// that check, at a file of the data folder that is no level's, is refused.
TEST_F(save_race, an_import_writes_through_the_link_it_checked_or_nowhere) {
    if (!fault_trace_have_strace()) {
        GTEST_SKIP() << "strace is not installed";
    }
    ASSERT_NO_FATAL_FAILURE(prepare_traced_runs());
    ASSERT_EQ(mkdir("run", 0777), 0);
    ASSERT_EQ(mkdir("run/LEVELS", 0777), 0);
    write_level("run/", 1);
    // TEMP003.OBS, the level's temp file, is a link to TEMP777.OBS.
    ASSERT_EQ(rename("run/LEVELS/TEMP003.OBS", "run/LEVELS/TEMP777.OBS"), 0);
    ASSERT_EQ(symlink("TEMP777.OBS", "run/LEVELS/TEMP003.OBS"), 0);
    const bytes victim = {'v', 'i', 'c', 't', 'i', 'm'};
    write_file("run/GAME.EXE", victim);
    const bytes temp_before = read_file("run/LEVELS/TEMP777.OBS");
    const bytes level_before = read_file("run/LEVELS/LEVEL001.DAT");
    // The first look at the link in the import is its check.
    const traced_call stop_at = {"readlink", 1, "the check of LEVELS/TEMP003.OBS"};
    std::string output;
    int code = save_stopped_at(
        stop_at,
        [&]() {
            ASSERT_EQ(symlink("../GAME.EXE", "run/LEVELS/swapped"), 0);
            ASSERT_EQ(rename("run/LEVELS/swapped", "run/LEVELS/TEMP003.OBS"), 0);
        },
        &output, "import");
    EXPECT_EQ(code, 1) << output;
    EXPECT_NE(output.find("LEVELS/TEMP003.OBS\nits link was changed while it was being saved; "
                          "nothing was written"),
              std::string::npos)
        << output;
    EXPECT_EQ(read_file("run/GAME.EXE"), victim);
    EXPECT_EQ(read_file("run/LEVELS/TEMP777.OBS"), temp_before);
    EXPECT_EQ(read_file("run/LEVELS/LEVEL001.DAT"), level_before);
    char target[64] = {};
    ASSERT_GT(readlink("run/LEVELS/TEMP003.OBS", target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "../GAME.EXE");
}

namespace {

// The other user: forever puts at LEVELS/LEVEL001.DAT, in turn, a fresh
// plain file of the level's bytes, a symbolic link to the private file and
// a hard link to it, each by a rename from a folder of its own, with a
// pause between (so that some saves find the file they remembered).
void swap_forever(const std::string &stage, const std::string &secret, const bytes &level) {
    const std::string plain = stage + "/plain", symbolic = stage + "/symbolic",
                      hard = stage + "/hard";
    test_random random = {12345};
    for (unsigned turn = 0;; turn++) {
        const std::string *from = &plain;
        if (turn % 3 == 0) {
            int fd = open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || write(fd, level.data(), level.size()) != ssize_t(level.size())) {
                _exit(3);
            }
            close(fd);
        } else if (turn % 3 == 1) {
            from = &symbolic;
            if (symlink(secret.c_str(), symbolic.c_str()) != 0) {
                _exit(4);
            }
        } else {
            from = &hard;
            if (link(secret.c_str(), hard.c_str()) != 0) {
                _exit(5);
            }
        }
        if (rename(from->c_str(), "LEVELS/LEVEL001.DAT") != 0) {
            _exit(6);
        }
        // Now and then a longer pause, so that a slow save (under a
        // sanitizer, say) still finds the file it remembered at times.
        long microseconds = random.below(8) == 0 ? 20000 : random.below(2000);
        struct timespec pause = {0, microseconds * 1000L};
        nanosleep(&pause, nullptr);
    }
}

} // namespace

TEST_F(save_race, saves_while_another_user_swaps_the_level_file_never_copy_a_private_file) {
    write_level("", 1);
    const bytes level_bytes = read_file("LEVELS/LEVEL001.DAT");
    level_struct record = {};
    ASSERT_EQ(level_load(&record, 1), 0);
    int channel = -1;
    int swapper = start_child({}, &channel);
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
        swap_forever(stage, secret, level_bytes);
        _exit(0);
    }
    const std::vector<std::string> refusals = {
        changed_reason,
        "not followed without --follow-outside-links",
        "became a symbolic link while it was saved",
        "was replaced by another file while it was saved",
        "cannot read its link",
        "cannot find the directory its link leads to",
    };
    int written = 0, refused = 0, tries = 0;
    // Enough saves of both outcomes, within a bounded number of tries.
    for (; tries < 3000 && (written < 20 || refused < 20); tries++) {
        SCOPED_TRACE("save " + std::to_string(tries));
        // Each save keeps a backup again: the backup is what could carry the
        // private file's bytes.
        for (const char *backup :
             {"LEVELS/LEVEL001.DAT.bak", "LEVELS/TEMP003.OBS.bak", "LEVELS/PERM005.OBS.bak"}) {
            ASSERT_TRUE(remove(backup) == 0 || errno == ENOENT);
        }
        record.time = static_cast<Uint16>(tries);
        capture_stdout();
        int saved = level_save(&record, 1);
        std::string output = captured_stdout();
        if (saved == 0) {
            written++;
            // Nothing but a note that a hard link was replaced by a new file.
            for (const std::string &line : text_lines(output)) {
                EXPECT_NE(line.find("LEVELS/LEVEL001.DAT: it has 2 hard links"), std::string::npos)
                    << output;
            }
        } else {
            refused++;
            EXPECT_EQ(saved, -1);
            EXPECT_NE(output.find("LEVELS/LEVEL001.DAT"), std::string::npos) << output;
            bool known = false;
            for (const std::string &reason : refusals) {
                known = known || output.find(reason) != std::string::npos;
            }
            EXPECT_TRUE(known) << output;
        }
        // The private file keeps its bytes, mode and time (its link count is
        // the other user's: a hard link to it may stand in LEVELS/ now).
        expect_same_state(state_of(secret), secret_before, false);
        std::vector<std::string> copies = copies_of_secret(".", secret);
        if (!copies.empty()) {
            ADD_FAILURE() << "a copy of the private file after save " << tries << ": " << copies[0];
            break;
        }
    }
    kill(swapper, SIGKILL);
    std::string ignored;
    finish_child(swapper, channel, &ignored);
    // What the other user had made and not yet put in place.
    for (const std::string &name : list_directory(stage)) {
        ASSERT_EQ(remove((stage + "/" + name).c_str()), 0);
    }
    EXPECT_GE(written, 20) << "in " << tries << " tries";
    EXPECT_GE(refused, 20) << "in " << tries << " tries";
    // With the level file a plain file again, no other name of the private file is left.
    write_file("level", level_bytes);
    ASSERT_EQ(rename("level", "LEVELS/LEVEL001.DAT"), 0);
    expect_same_state(state_of(secret), secret_before, true);
    EXPECT_EQ(copies_of_secret(".", secret), std::vector<std::string>());
    EXPECT_EQ(copies_of_secret(state_directory + "/home", secret), std::vector<std::string>());
    level_free(&record);
}
