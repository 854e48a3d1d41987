// Saves and their recovery under injected faults: a child process runs one
// real save, or the load that recovers an interrupted one, under strace with
// an error or a SIGKILL at every system call the step makes; a fresh load
// afterwards must find the three files all old or all new, with nothing
// else left behind.
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fault_trace.h"
#include "journal_seal.h"
#include "test_support.h"

namespace {

const char *const level_files[] = {"run/LEVELS/LEVEL004.DAT", "run/LEVELS/TEMP003.OBS",
                                   "run/LEVELS/PERM005.OBS"};

int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

// Runs the child's step on run/ under strace with options; see fault_trace_run.
int run_traced(const std::string &step, const std::vector<std::string> &options) {
    return fault_trace_run({LEVEL_SAVE_CHILD, step, "run", "4", "stop"}, options);
}

// Every fault a step can meet: an error at each of its calls, and a kill there.
const char *const faults[] = {"error=EIO", "signal=KILL"};

// What a run's files came to.
enum outcome { all_old, all_new, any_whole };

// Removes what nftw meets, but the folders run and run/LEVELS.
int remove_all_but_levels(const char *path, const struct stat *, int, struct FTW *) {
    if (strcmp(path, "run") == 0 || strcmp(path, "run/LEVELS") == 0) {
        return 0;
    }
    return remove(path);
}

class faulty_save : public scratch_test {
  protected:
    // A child under strace cannot run the leak checker, which needs ptrace itself.
    void SetUp() override {
        scratch_test::SetUp();
        const char *options = getenv("ASAN_OPTIONS");
        previous_options = options != nullptr ? options : "";
        setenv("ASAN_OPTIONS", (previous_options + ":detect_leaks=0").c_str(), 1);
        // The key of the journals' seals is made once, by the first save of
        // a user; here before any save is learned, so that every traced run
        // makes the same calls.
        std::vector<Uint8> key;
        std::string reason;
        ASSERT_EQ(journal_seal_key(&key, &reason), 0) << reason;
    }
    void TearDown() override {
        setenv("ASAN_OPTIONS", previous_options.c_str(), 1);
        scratch_test::TearDown();
    }
    std::string previous_options;
    // Writes the data directory run/ afresh: level 4 with temp 3 and perm 5.
    // With links, its level file is a symbolic link into run/elsewhere/ and
    // its perm file has a second hard link there.
    void write_data(bool links) {
        nftw("run", remove_entry, 16, FTW_DEPTH | FTW_PHYS);
        ASSERT_EQ(mkdir("run", 0777), 0);
        ASSERT_EQ(mkdir("run/LEVELS", 0777), 0);
        bytes header(30, 0);
        header[6] = 3;
        header[8] = 5;
        write_file("run/LEVELS/TEMP003.OBS", level_objects_row(20, 77));
        write_file("run/LEVELS/PERM005.OBS", level_objects_row(30, 10008));
        if (links) {
            ASSERT_EQ(mkdir("run/elsewhere", 0777), 0);
            write_file("run/elsewhere/LEVEL004.DAT", header);
            ASSERT_EQ(symlink("../elsewhere/LEVEL004.DAT", "run/LEVELS/LEVEL004.DAT"), 0);
            ASSERT_EQ(link("run/LEVELS/PERM005.OBS", "run/elsewhere/PERM005.OBS"), 0);
        } else {
            write_file("run/LEVELS/LEVEL004.DAT", header);
        }
    }

    // Reads the old files, saves once without faults for the new ones (through
    // step: the editor's save, or quorvedit-level import), and traces that
    // save for the calls it makes.
    void learn(bool links, const std::string &step = "save") {
        write_data(links);
        old_files.clear();
        for (const char *path : level_files) {
            old_files.push_back(read_file(path));
        }
        ASSERT_EQ(run_traced(step, {"-o", "trace.txt"}), 0) << "a save without faults";
        save_calls = fault_trace_calls("trace.txt");
        ASSERT_FALSE(save_calls.empty());
        new_files.clear();
        for (const char *path : level_files) {
            new_files.push_back(read_file(path));
            EXPECT_NE(new_files.back(), old_files[new_files.size() - 1]) << path;
        }
    }

    // What the three files hold: all_old, all_new, or any_whole when mixed.
    outcome files_now() {
        std::vector<bytes> now;
        for (const char *path : level_files) {
            struct stat status;
            now.push_back(stat(path, &status) == 0 ? read_file(path) : bytes());
        }
        return now == old_files ? all_old : now == new_files ? all_new : any_whole;
    }

    // Whatever is in run/ that should not be, or a link that no longer is one.
    std::string strays(bool links) {
        std::string found;
        for (const std::string &name : list_directory("run/LEVELS")) {
            bool level_file = false;
            for (size_t i = 0; i < 3; i++) {
                std::string path = level_files[i];
                std::string own = path.substr(path.rfind('/') + 1);
                // A backup made by a save that then failed holds the old bytes.
                level_file =
                    level_file || name == own ||
                    (name == own + ".bak" && read_file("run/LEVELS/" + name) == old_files[i]);
            }
            if (!level_file) {
                found += " run/LEVELS/" + name;
            }
        }
        if (links) {
            if (list_directory("run/elsewhere") !=
                std::vector<std::string>{"LEVEL004.DAT", "PERM005.OBS"}) {
                found += " a stray in run/elsewhere";
            }
            struct stat level_link, perm, perm_link;
            if (lstat(level_files[0], &level_link) != 0 || !S_ISLNK(level_link.st_mode)) {
                found += " the level file is no longer a link";
            }
            // Nothing writes through the perm file's other hard link.
            if (stat(level_files[2], &perm) != 0 ||
                stat("run/elsewhere/PERM005.OBS", &perm_link) != 0 ||
                read_file("run/elsewhere/PERM005.OBS") != old_files[2]) {
                found += " the perm file's other name was written through";
            }
        }
        return found;
    }

    // Runs the step (save or load) with one fault at call, then a fresh load;
    // returns what went wrong, or "" when the files came out whole.
    std::string try_fault(const traced_call &call, const std::string &fault,
                          const std::string &step, outcome expected, bool links) {
        std::string inject = call.name + ":" + fault + ":when=" + std::to_string(call.number);
        int code = run_traced(
            step, {"-o", "/dev/null", "-e", "trace=" + call.name, "-e", "inject=" + inject});
        std::string where = inject + " in " + step + " at " + call.line + ":";
        if (code != -1 && code != 0 && code != 1) {
            return where + " the child exited with " + std::to_string(code);
        }
        // A save's result tells the truth: 0 all new, -1 all old.
        outcome right_after = files_now();
        if (step != "load" && code == 0 && right_after != all_new) {
            return where + " the save returned 0 without every new file in place";
        }
        if (step != "load" && code == 1 && right_after != all_old) {
            return where + " the save returned -1 after changing a file";
        }
        if (run_quietly({LEVEL_SAVE_CHILD, "load", "run", "4"}) != 0) {
            return where + " the next load failed";
        }
        outcome after = files_now();
        if (after == any_whole || (expected != any_whole && after != expected)) {
            return where + " the files are " +
                   (after == all_old   ? "old"
                    : after == all_new ? "new"
                                       : "mixed");
        }
        std::string found = strays(links);
        return found.empty() ? "" : where + " left" + found;
    }

    // Every fault at every call of one save through step (save or import),
    // in both layouts: each a point, each wrong outcome a failure.
    void sweep(const std::string &step, int *points, int *failures) {
        for (bool links : {false, true}) {
            learn(links, step);
            for (const traced_call &call : save_calls) {
                for (const char *fault : faults) {
                    write_data(links);
                    std::string failure = try_fault(call, fault, step, any_whole, links);
                    ++*points;
                    if (!failure.empty()) {
                        ++*failures;
                        ADD_FAILURE() << failure;
                    }
                }
            }
        }
    }

    std::vector<bytes> old_files;
    std::vector<bytes> new_files;
    std::vector<traced_call> save_calls;
};

} // namespace

TEST_F(faulty_save, every_fault_of_a_save_leaves_the_old_files_or_the_new_ones) {
    ASSERT_TRUE(fault_trace_have_strace()) << "scripts/setup installs strace";
    int points = 0;
    int failures = 0;
    sweep("save", &points, &failures);
    printf("fault injection into one save (plain files, then a link and a hard link): "
           "%d points tried, failures: %d\n",
           points, failures);
    EXPECT_EQ(failures, 0);
}

TEST_F(faulty_save, every_fault_of_an_import_leaves_the_old_files_or_the_new_ones) {
    ASSERT_TRUE(fault_trace_have_strace()) << "scripts/setup installs strace";
    int points = 0;
    int failures = 0;
    sweep("import", &points, &failures);
    printf("fault injection into one quorvedit-level import (plain files, then a link and a "
           "hard link): %d points tried, failures: %d\n",
           points, failures);
    EXPECT_EQ(failures, 0);
}

TEST_F(faulty_save, every_fault_of_a_recovery_leaves_the_old_files_or_the_new_ones) {
    ASSERT_TRUE(fault_trace_have_strace()) << "scripts/setup installs strace";
    // Saves cut short by a kill at a call: the nth call whose trace line
    // holds call, after the first that holds after; and what the recovery
    // must come to.
    const char *const journal_written = ".quorvedit-journal\", O_WRONLY";
    struct interrupted {
        bool links;
        const char *after;
        const char *call;
        int nth;
        outcome expected;
    } cases[] = {
        // Temporaries written, the journal not yet made: undone.
        {false, "", journal_written, 1, all_old},
        // The journal made, its record not written: undone.
        {false, journal_written, "write(", 1, all_old},
        // The commit recorded, no file replaced yet: finished.
        {false, journal_written, "rename", 1, all_new},
        // The commit recorded, one file replaced: finished.
        {false, journal_written, "rename", 2, all_new},
        // Only the temporaries beside the link's target announced: undone.
        {true, journal_written, journal_written, 1, all_old},
        // Through the links: after the prepared record, the three backups
        // put in place and the commit recorded, one file replaced: finished.
        {true, journal_written, "rename", 5, all_new},
    };
    int points = 0;
    int failures = 0;
    for (const interrupted &c : cases) {
        learn(c.links);
        const traced_call *kill_at = nullptr;
        bool past = c.after[0] == '\0';
        int seen = 0;
        for (const traced_call &call : save_calls) {
            if (past && call.line.find(c.call) != std::string::npos && ++seen == c.nth) {
                kill_at = &call;
                break;
            }
            past = past || call.line.find(c.after) != std::string::npos;
        }
        ASSERT_NE(kill_at, nullptr) << c.call;
        std::string kill = kill_at->name + ":signal=KILL:when=" + std::to_string(kill_at->number);
        write_data(c.links);
        run_traced("save",
                   {"-o", "/dev/null", "-e", "trace=" + kill_at->name, "-e", "inject=" + kill});
        ASSERT_NE(list_directory("run/LEVELS").size(), 3u) << kill << " left nothing to recover";
        // What the killed save left, links and names as they are, for every point to start from.
        nftw("interrupted", remove_entry, 16, FTW_DEPTH | FTW_PHYS);
        ASSERT_EQ(run_quietly({"cp", "-a", "run", "interrupted"}), 0);
        // The journal is sealed for its folder, so run/LEVELS itself stays
        // (its identity with it) and only what is in it is put back.
        auto interrupt = [&]() {
            nftw("run", remove_all_but_levels, 16, FTW_DEPTH | FTW_PHYS);
            ASSERT_EQ(run_quietly({"cp", "-a", "interrupted/.", "run/"}), 0);
        };
        interrupt();
        ASSERT_EQ(run_traced("load", {"-o", "trace.txt"}), 0);
        EXPECT_EQ(files_now(), c.expected) << kill;
        std::vector<traced_call> recovery = fault_trace_calls("trace.txt");
        for (const traced_call &call : recovery) {
            for (const char *fault : faults) {
                interrupt();
                std::string failure = try_fault(call, fault, "load", c.expected, c.links);
                points++;
                if (!failure.empty()) {
                    failures++;
                    ADD_FAILURE() << kill << ": " << failure;
                }
            }
        }
    }
    printf("fault injection into the recovery of six interrupted saves: "
           "%d points tried, failures: %d\n",
           points, failures);
    EXPECT_EQ(failures, 0);
}
