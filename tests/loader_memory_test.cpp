// Peak memory of every loader on hostile files: each load runs in a fresh
// process (tests/memory/loader_memory_probe) whose address space may grow by
// a fixed budget only, so a loader that holds a huge file or believes a count
// that a few bytes claim fails there; files at every limit, asking the most
// they may, load within it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "address_sanitizer.h"
#include "cmp.h"
#include "graphics.h"
#include "level.h"
#include "raw.h"
#include "style.h"
#include "test_support.h"
#include "tribe.h"

namespace {

const size_t mib = size_t(1) << 20;

// How a loader ended: its result, or how its process ended instead.
const char *const loaded = "loaded";
const char *const refused = "refused";

struct probe_struct {
    std::string ended;
    std::string output;
};

// Runs the probe, which loads with loader and argument in a process of its own
// whose address space may grow by budget bytes (without a limit under the
// sanitizers). ended is loaded or refused for a result of 0 or -1, otherwise
// how the process ended: a loader that runs out of memory ends the program, a
// failed std::vector throws.
probe_struct probe(size_t budget, const char *loader, const char *argument) {
    const char *output_path = "probe-output";
    std::string budget_text = std::to_string(budget);
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(output_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, 1) < 0) {
            _exit(90);
        }
        execl(LOADER_MEMORY_PROBE, LOADER_MEMORY_PROBE, budget_text.c_str(), loader, argument,
              static_cast<char *>(nullptr));
        _exit(93);
    }
    probe_struct result;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        result.ended = "no process";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 20) {
        result.ended = loaded;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 21) {
        result.ended = refused;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 23) {
        result.ended = "exception";
    } else if (WIFEXITED(status)) {
        result.ended = "exit " + std::to_string(WEXITSTATUS(status));
    } else {
        result.ended = "signal " + std::to_string(WTERMSIG(status));
    }
    bytes printed = read_file(output_path);
    result.output.assign(printed.begin(), printed.end());
    remove(output_path);
    return result;
}

void write_zeros(const std::string &path, off_t size) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(ftruncate(fd, size), 0) << path;
    ASSERT_EQ(close(fd), 0) << path;
}

void put_record(bytes *obj, unsigned width, unsigned height, unsigned frames) {
    put_u16(obj, 1);     // id
    put_u16(obj, 0);     // unknown
    put_u16(obj, 0);     // frl: every definition shares the table at 0
    put_u16(obj, 0);     // unknown
    put_u8(obj, width);  // width
    put_u8(obj, height); // height
    put_u8(obj, frames); // frames
    put_u16(obj, 0);
    put_u16(obj, 0);
}

// An object file of style_file_limit bytes whose definitions ask for nearly
// style_cells_limit cells in exactly style_frames_limit frames, 65,473 of
// them costing an allocation of one cell each; the rest of the file is
// definitions without frames. With the frame-list file below, every frame
// reads as many cell values as it has cells.
bytes greedy_object_file() {
    bytes obj;
    for (int i = 0; i < 63; i++) {
        put_record(&obj, 255, 255, 1);
    }
    for (int i = 0; i < 256; i++) {
        put_record(&obj, 1, 1, 255);
    }
    put_record(&obj, 1, 1, 193);
    obj.resize(style_file_limit, 0);
    return obj;
}

// A frame-list file of style_file_limit bytes: one table at 0 whose 255
// entries all name one dense entry of 65,025 values.
bytes greedy_frame_list_file() {
    bytes frl;
    for (int j = 0; j < 255; j++) {
        put_u16(&frl, 512);
    }
    frl.resize(512, 0);
    put_u8(&frl, 1);
    put_u16(&frl, 255 * 255);
    for (int k = 0; k < 255 * 255; k++) {
        put_u16(&frl, static_cast<unsigned>(k));
    }
    frl.resize(style_file_limit, 0x5A);
    return frl;
}

// An index file of cmp_index_file_limit bytes asking for cmp_frames_limit
// frames, and a stream file of cmp_stream_file_limit bytes that gives every
// one of them 128 bytes.
bytes greedy_index_file() {
    bytes ind;
    for (int i = 0; i < 257; i++) {
        put_u16(&ind, 255);
        put_u16(&ind, 255);
        put_u16(&ind, 255);
    }
    put_u16(&ind, 1);
    put_u16(&ind, 1);
    put_u16(&ind, 1);
    ind.resize(cmp_index_file_limit, 0);
    return ind;
}

bytes greedy_stream_file() {
    // Seven command bytes of two 8-pixel runs with their 16 pixels, row ends
    // up to byte 124, and the four end-of-plane codes: a frame of 128 bytes.
    bytes frame;
    while (frame.size() + 17 <= 124) {
        frame.push_back(0x88);
        frame.insert(frame.end(), 16, 0x33);
    }
    frame.resize(124, 0x00);
    frame.insert(frame.end(), 4, 0xFF);
    bytes stream;
    while (stream.size() < cmp_stream_file_limit) {
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

// A size file of graphics_sizes_file_limit bytes whose 32,768 frames of 768
// bytes announce the frame file's graphics_frames_file_limit bytes and then
// exactly graphics_max_missing_bytes more.
bytes greedy_sizes_file() {
    bytes din;
    const size_t frames = graphics_sizes_file_limit / 2;
    const size_t each = (graphics_frames_file_limit + graphics_max_missing_bytes) / frames;
    for (size_t i = 0; i < frames; i++) {
        put_u16(&din, static_cast<unsigned>(each));
    }
    return din;
}

void write_greedy_style(int n) {
    char name[32];
    const bytes obj = greedy_object_file();
    const bytes frl = greedy_frame_list_file();
    for (const char *type : {"TEMP", "PERM"}) {
        snprintf(name, sizeof name, "STYLES/%s%03d.OBJ", type, n);
        write_file(name, obj);
        snprintf(name, sizeof name, "STYLES/%s%03d.FRL", type, n);
        write_file(name, frl);
        snprintf(name, sizeof name, "STYLES/%s%03d.BLK", type, n);
        write_zeros(name, static_cast<off_t>(style_file_limit));
    }
    snprintf(name, sizeof name, "STYLES/DATA%03d.PAL", n);
    write_zeros(name, static_cast<off_t>(style_file_limit));
    snprintf(name, sizeof name, "STYLES/OBJEC%03d.IND", n);
    write_file(name, greedy_index_file());
    snprintf(name, sizeof name, "STYLES/OBJEC%03d.CMP", n);
    write_file(name, greedy_stream_file());
}

// A level file of level_file_limit bytes naming two object files of
// level_objects_limit records each.
void write_greedy_level(int n) {
    char name[level_name_size];
    bytes header(level_file_limit, 0);
    header[6] = 10; // temp
    header[8] = 20; // perm
    level_file_name(name, n);
    write_file(name, header);
    bytes records(level_objects_limit * 6, 0x11);
    level_objects_file_name(name, 1, 10);
    write_file(name, records);
    level_objects_file_name(name, 0, 20);
    write_file(name, records);
}

void write_greedy_tribe(int n) {
    char name[32];
    snprintf(name, sizeof name, "GRAPHICS/TRIBE%03d.PAL", n);
    write_zeros(name, static_cast<off_t>(tribe_palette_file_limit));
    snprintf(name, sizeof name, "GRAPHICS/TRIBE%03d.IND", n);
    write_file(name, greedy_index_file());
    snprintf(name, sizeof name, "GRAPHICS/TRIBE%03d.CMP", n);
    write_file(name, greedy_stream_file());
    snprintf(name, sizeof name, "GRAPHICS/TPANL%03d.DIN", n);
    write_file(name, greedy_sizes_file());
    snprintf(name, sizeof name, "GRAPHICS/TPANL%03d.DEL", n);
    write_zeros(name, static_cast<off_t>(graphics_frames_file_limit));
}

// Each loader's budget, a small multiple of the most its files may hold, with
// room for the allocator's rounding (the peaks reached with the files above
// are about three quarters of these).
// A style: nine files of 15 MiB at their limits (seven of 1 MiB, the index
// and the 8 MiB stream); per type up to 8 MiB of cells and 65,536 frame
// allocations; the animation set a copy of its stream.
const size_t style_budget = 64 * mib;
// An animation set: the 8 MiB stream, the frames copied from it, and a
// record and an allocation for each of 65,536 frames.
const size_t cmp_budget = 24 * mib;
// A frame set: the 8 MiB frame file, its frames, and the 1 MiB of bytes it
// may lack.
const size_t graphics_budget = 24 * mib;
// A tribe: its animation set and its panel, both at their limits.
const size_t tribe_budget = 40 * mib;
// A level: two object files of 6 MB at their limits, held one at a time, and
// 12 bytes of record for each of their 2,000,000 objects.
const size_t level_budget = 40 * mib;
// A raw image: the 16 MiB file and the de-interleaved picture.
const size_t raw_budget = 40 * mib;

// One load and its budget: loader and argument as the probe takes them.
struct load_struct {
    const char *loader;
    const char *argument;
    size_t budget;
};

const load_struct style_load_1 = {"style", "1", style_budget};
const load_struct cmp_load_1 = {"cmp", "GRAPHICS/TRIBE001", cmp_budget};
const load_struct graphics_load_1 = {"graphics", "GRAPHICS/TPANL001", graphics_budget};
const load_struct tribe_load_1 = {"tribe", "1", tribe_budget};
const load_struct raw_load_1 = {"raw", "GRAPHICS/PIC", raw_budget};
const load_struct level_load_1 = {"level", "1", level_budget};

struct memory_case {
    const char *what;
    load_struct load;
    // The file made 1 GiB long for this case, or null for the files as written.
    const char *huge;
    const char *meant;
};

class loader_memory : public scratch_test {
  protected:
    void SetUp() override {
        scratch_test::SetUp();
        write_greedy_style(1);
        write_greedy_tribe(1);
        write_greedy_level(1);
        write_zeros("GRAPHICS/PIC.RAW", static_cast<off_t>(raw_file_limit));
    }
};

} // namespace

TEST_F(loader_memory, every_loader_stays_within_its_budget_whatever_its_files_claim) {
    const memory_case cases[] = {
        {"a style at every limit", style_load_1, nullptr, loaded},
        {"a 1 GiB style palette", style_load_1, "STYLES/DATA001.PAL", refused},
        {"a 1 GiB object file", style_load_1, "STYLES/TEMP001.OBJ", refused},
        {"a 1 GiB frame-list file", style_load_1, "STYLES/PERM001.FRL", refused},
        {"a 1 GiB block file", style_load_1, "STYLES/PERM001.BLK", refused},
        {"a 1 GiB style animation stream", style_load_1, "STYLES/OBJEC001.CMP", refused},
        {"an animation set at every limit", cmp_load_1, nullptr, loaded},
        {"a 1 GiB index file", cmp_load_1, "GRAPHICS/TRIBE001.IND", refused},
        {"a 1 GiB stream file", cmp_load_1, "GRAPHICS/TRIBE001.CMP", refused},
        {"a frame set at every limit", graphics_load_1, nullptr, loaded},
        {"a 1 GiB size file", graphics_load_1, "GRAPHICS/TPANL001.DIN", refused},
        {"a 1 GiB frame file", graphics_load_1, "GRAPHICS/TPANL001.DEL", refused},
        {"a tribe at every limit", tribe_load_1, nullptr, loaded},
        {"a 1 GiB tribe palette", tribe_load_1, "GRAPHICS/TRIBE001.PAL", refused},
        {"a 1 GiB tribe panel", tribe_load_1, "GRAPHICS/TPANL001.DEL", refused},
        {"a raw image at its limit", raw_load_1, nullptr, loaded},
        {"a 1 GiB raw image", raw_load_1, "GRAPHICS/PIC.RAW", refused},
        {"a level at every limit", level_load_1, nullptr, loaded},
        {"a 1 GiB level file", level_load_1, "LEVELS/LEVEL001.DAT", refused},
        {"a 1 GiB object file of a level", level_load_1, "LEVELS/PERM020.OBS", refused},
    };
    for (const memory_case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string kept;
        if (c.huge != nullptr) {
            kept = std::string(c.huge) + ".keep";
            ASSERT_EQ(rename(c.huge, kept.c_str()), 0);
            write_zeros(c.huge, off_t(1) << 30);
        }
        probe_struct result = probe(c.load.budget, c.load.loader, c.load.argument);
        EXPECT_EQ(result.ended, c.meant) << result.output;
        if (c.huge != nullptr) {
            // A refusal is a limit's line ("path: why"), not the bare line of
            // a read that ran out of memory.
            std::string line = std::string("\t") + c.huge + ": ";
            EXPECT_NE(result.output.find(line), std::string::npos) << result.output;
            ASSERT_EQ(rename(kept.c_str(), c.huge), 0);
        } else {
            EXPECT_EQ(result.output, "");
        }
    }
}

// The limit is real: within a quarter of each budget the same loads run out
// of memory, so a loader that held several times what it should would fail
// the test above.
TEST_F(loader_memory, a_quarter_of_each_budget_is_too_little_for_files_at_the_limits) {
    if (built_with_address_sanitizer) {
        GTEST_SKIP() << "address-space limits do not work under the sanitizers";
    }
    for (const load_struct &load :
         {style_load_1, cmp_load_1, graphics_load_1, tribe_load_1, raw_load_1, level_load_1}) {
        // Running out shows as the end of the program or as a read that fails.
        EXPECT_NE(probe(load.budget / 4, load.loader, load.argument).ended, loaded) << load.loader;
    }
}
