// One quorvedit-style import under injected faults: a child process runs the
// import under strace with an error or a SIGKILL at every system call it
// makes; the editor's load of the style afterwards (which finishes or undoes
// an interrupted import) must leave its files all old or all new, with
// nothing else left in STYLES/ but backups of the old bytes.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fault_trace.h"
#include "style.h"
#include "style_pack.h"
#include "test_support.h"

namespace {

// A first traced import without faults gives the list of system calls; the test then repeats the
// import for each listed call and each fault, with run/ rebuilt before every try. SetUp makes both
// sides: the style of seed 2 is exported to folder/, and the bytes of seeds 1 and 2 are kept in
// old_files and new_files. After a run files_now compares the disk with them, the child's load
// step follows, and files_now and strays judge what it left. This array must keep the order of the
// style_pack file numbers, because old_files and new_files are indexed alongside it.
const char *const style_files[] = {
    "run/STYLES/DATA004.PAL", "run/STYLES/PERM004.OBJ",  "run/STYLES/PERM004.FRL",
    "run/STYLES/PERM004.BLK", "run/STYLES/TEMP004.OBJ",  "run/STYLES/TEMP004.FRL",
    "run/STYLES/TEMP004.BLK", "run/STYLES/OBJEC004.IND", "run/STYLES/OBJEC004.CMP"};

// Callback of nftw: remove takes files and empty directories alike, and a nonzero result would
// stop the walk.
int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

// Runs the child's step on run/ under strace with options; see fault_trace_run.
int run_traced(const std::string &step, const std::vector<std::string> &options) {
    return fault_trace_run({STYLE_IMPORT_CHILD, step, "run", "stop"}, options);
}

// A style of one definition per type whose every file depends on seed.
style_files_struct seeded_style(int seed) {
    style_files_struct files;
    for (int i = 0; i < style_pack_files; i++) {
        files.present[i] = true;
    }
    // Values stay in 0 to 63 and shift with the seed: seed 1 starts 1, 2, 3 and seed 2 starts 2,
    // 3, 4.
    for (int i = 0; i < 624; i++) {
        files.bytes[style_pack_palette].push_back(static_cast<Uint8>((i + seed) % 64));
    }
    for (int type = 0; type < 2; type++) {
        bytes &obj = files.bytes[style_pack_file_of(style_objects_file, type)];
        put_u16(&obj, static_cast<unsigned>(10 + seed));
        put_u16(&obj, 0);
        put_u16(&obj, 0);
        put_u16(&obj, 0);
        obj.insert(obj.end(), {2, 1, 1});
        put_u16(&obj, 0);
        put_u16(&obj, 0);
        bytes &frl = files.bytes[style_pack_file_of(style_frames_file, type)];
        put_u16(&frl, 2);
        put_u8(&frl, 1);
        put_u16(&frl, 2);
        put_u16(&frl, 0);
        // The seed changes both this field and the length: seed 1 gives 1 and two trailing bytes,
        // seed 2 gives 0 and four, so files of 11 and 13 bytes.
        put_u16(&frl, static_cast<unsigned>(seed % 2));
        for (int k = 0; k < 2 * seed; k++) {
            put_u8(&frl, 0x5A);
        }
        bytes &blk = files.bytes[style_pack_file_of(style_blocks_file, type)];
        for (int i = 0; i < 32; i++) {
            put_u8(&blk, static_cast<unsigned>(32 + (i * 3 + seed) % 208));
        }
    }
    files.bytes[style_pack_animation_index] = {static_cast<Uint8>(seed), 0, 1, 0, 1, 0};
    files.bytes[style_pack_animation_stream] = {static_cast<Uint8>(seed), 0xFF, 0xFF, 0xFF, 0xFF};
    return files;
}

// With EIO the child sees the call fail and can still clean up; with KILL it ends there and cleans
// up nothing.
const char *const faults[] = {"error=EIO", "signal=KILL"};

class faulty_style_import : public scratch_test {
  protected:
    void SetUp() override {
        scratch_test::SetUp();
        const char *options = getenv("ASAN_OPTIONS");
        previous_options = options != nullptr ? options : "";
        // Leak detection does not work in a process that is already traced, as the child is under
        // strace. The option goes last so that it overrides an earlier setting.
        setenv("ASAN_OPTIONS", (previous_options + ":detect_leaks=0").c_str(), 1);
        // The folder to import: the export of a style whose files all differ
        // from the old ones.
        style_files_struct fresh = seeded_style(2);
        style_pack_folder folder;
        std::string problem;
        ASSERT_EQ(style_pack_export(fresh, &folder, &problem), 0) << problem;
        ASSERT_EQ(mkdir("folder", 0777), 0);
        for (const char *part : {"folder/perm", "folder/temp", "folder/base"}) {
            ASSERT_EQ(mkdir(part, 0777), 0);
        }
        for (const auto &file : folder) {
            write_file("folder/" + file.first, file.second);
        }
        for (int i = 0; i < style_pack_files; i++) {
            new_files.push_back(fresh.bytes[i]);
        }
        style_files_struct old = seeded_style(1);
        for (int i = 0; i < style_pack_files; i++) {
            old_files.push_back(old.bytes[i]);
            // A file equal in both styles could not show whether it had been replaced, so
            // files_now would miss a mix.
            ASSERT_NE(old_files[i], new_files[i]) << style_files[i];
        }
    }
    void TearDown() override {
        setenv("ASAN_OPTIONS", previous_options.c_str(), 1);
        scratch_test::TearDown();
    }

    void write_data() {
        // FTW_DEPTH visits a directory after its contents, so it is empty when removed. On the
        // first call run/ does not exist yet and the failed walk is ignored.
        nftw("run", remove_entry, 16, FTW_DEPTH | FTW_PHYS);
        ASSERT_EQ(mkdir("run", 0777), 0);
        ASSERT_EQ(mkdir("run/STYLES", 0777), 0);
        for (int i = 0; i < style_pack_files; i++) {
            write_file(style_files[i], old_files[i]);
        }
    }

    // 0 all old, 1 all new, 2 mixed.
    int files_now() {
        std::vector<bytes> now;
        for (const char *path : style_files) {
            struct stat status;
            // A missing file counts as empty, which matches neither style, so the result is 2.
            now.push_back(stat(path, &status) == 0 ? read_file(path) : bytes());
        }
        return now == old_files ? 0 : now == new_files ? 1 : 2;
    }

    std::string strays() {
        std::string found;
        for (const std::string &name : list_directory("run/STYLES")) {
            bool ours = false;
            for (int i = 0; i < style_pack_files; i++) {
                std::string own = std::string(style_files[i]).substr(strlen("run/STYLES/"));
                // A backup is accepted only with the complete old bytes; a partial one, or one of
                // the new bytes, is reported as a stray.
                ours = ours || name == own ||
                       (name == own + ".bak" && read_file("run/STYLES/" + name) == old_files[i]);
            }
            if (!ours) {
                found += " run/STYLES/" + name;
            }
        }
        return found;
    }

    std::string previous_options;
    std::vector<bytes> old_files;
    std::vector<bytes> new_files;
};

} // namespace

TEST_F(faulty_style_import, every_fault_of_an_import_leaves_the_old_files_or_the_new_ones) {
    ASSERT_EQ(run_quietly({"strace", "-V"}), 0) << "scripts/setup installs strace";
    write_data();
    ASSERT_EQ(run_traced("import", {"-o", "trace.txt"}), 0) << "an import without faults";
    EXPECT_EQ(files_now(), 1);
    std::vector<traced_call> calls = fault_trace_calls("trace.txt");
    ASSERT_FALSE(calls.empty());
    int points = 0;
    int failures = 0;
    for (const traced_call &call : calls) {
        for (const char *fault : faults) {
            write_data();
            // For a call write with number 3 this gives write:error=EIO:when=3, which strikes the
            // third write only.
            std::string inject = call.name + ":" + fault + ":when=" + std::to_string(call.number);
            int code = run_traced("import", {"-o", "/dev/null", "-e", "trace=" + call.name, "-e",
                                             "inject=" + inject});
            std::string where = inject + " at " + call.line + ":";
            std::string failure;
            // Taken before the load below, which may itself change the files.
            int right_after = files_now();
            // A code of -1 is let through with no demand on right_after: files may be mixed at
            // that point, and only the state after the load counts.
            if (code != -1 && code != 0 && code != 1) {
                failure = where + " the child exited with " + std::to_string(code);
            } else if (code == 0 && right_after != 1) {
                failure = where + " the import said it wrote without every new file in place";
            } else if (code == 1 && right_after != 0) {
                failure = where + " the import failed after changing a file";
            } else if (run_quietly({STYLE_IMPORT_CHILD, "load", "run"}) != 0) {
                // The order of this chain matters: the load runs in this condition, so the two
                // checks after it see the files as the load left them.
                failure = where + " the next load failed";
            } else if (files_now() == 2) {
                failure = where + " the files are mixed";
            } else if (!strays().empty()) {
                failure = where + " left" + strays();
            }
            points++;
            if (!failure.empty()) {
                failures++;
                // Does not end the test, so the remaining points are still tried and counted.
                ADD_FAILURE() << failure;
            }
        }
    }
    printf("fault injection into one quorvedit-style import: %d points tried, failures: %d\n",
           points, failures);
    EXPECT_EQ(failures, 0);
}
