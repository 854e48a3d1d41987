// Every loader's failure line is followed by the line saying why: the
// system's reason, or what the file is instead of a regular file (which is
// never read, a FIFO never waited on). Each line names the loader's own
// reporting statement.
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "cmp.h"
#include "graphics.h"
#include "raw.h"
#include "style.h"
#include "test_support.h"
#include "tribe.h"

namespace {

// Pairs a load with the one file broken for it. The file may belong to something the load reads on
// the way: with GRAPHICS/TRIBE000.IND broken, tribe_load is called but the report has to name
// src/cmp.cpp, so source follows the failing file and not the function called.
struct loader_case {
    const char *source;
    const char *path;
    std::function<int()> load;
    // What the load returns: a tribe loads without its members.
    int result;
};

// A way to spoil a file: make turns the regular file at the path it is given into something else,
// and reason is the text the second line of the report must carry.
struct hostile_kind {
    const char *name;
    std::function<void(const std::string &)> make;
    const char *reason;
};

// Holds one record per kind of loader, which the test's lambdas fill by reference, so they must
// live as long as the fixture.
class loader_reasons : public scratch_test {
  protected:
    void TearDown() override {
        // Frees what a test that ended early left behind; after a full run the records are already
        // zeroed, and freeing them again has to be harmless.
        release();
        scratch_test::TearDown();
    }
    // Empties every record, so that each load starts as the program does.
    void release() {
        style_free(&style_record);
        tribe_free(&tribe_record);
        graphics_free(&graphics_record);
        cmp_free(&cmp_record);
        raw_free(&raw_record);
        level_free(&level_record);
        // Zeroed as well as freed, so no pointer or count from the last load reaches the next load
        // or the next free.
        style_record = {};
        tribe_record = {};
        graphics_record = {};
        cmp_record = {};
        raw_record = {};
        level_record = {};
    }
    style_struct style_record = {};
    tribe_struct tribe_record = {};
    graphics_struct graphics_record = {};
    cmp_struct cmp_record = {};
    raw_struct raw_record = {};
    level_struct level_record = {};
};

} // namespace

// Runs twelve loads against four kinds of broken file, 48 rounds, each with exactly one file
// spoiled so that the report can only be about that one.
TEST_F(loader_reasons, every_loader_failure_line_is_followed_by_its_reason) {
    // Every file any case reads, empty (which loads), before one is made hostile.
    const std::vector<const char *> files = {
        "GRAPHICS/FONT.DIN",     "GRAPHICS/FONT.DEL",     "GRAPHICS/TRIBE000.PAL",
        "GRAPHICS/TRIBE000.IND", "GRAPHICS/TRIBE000.CMP", "GRAPHICS/TPANL000.DIN",
        "GRAPHICS/TPANL000.DEL", "GRAPHICS/PIC.RAW",      "STYLES/DATA000.PAL",
        "STYLES/TEMP000.OBJ",    "STYLES/TEMP000.FRL",    "STYLES/TEMP000.BLK",
        "STYLES/PERM000.OBJ",    "STYLES/PERM000.FRL",    "STYLES/PERM000.BLK",
        "STYLES/OBJEC000.IND",   "STYLES/OBJEC000.CMP",   "LEVELS/LEVEL000.DAT",
        "LEVELS/TEMP000.OBS",    "LEVELS/PERM000.OBS"};
    // The same kind of failure can end differently by caller: a broken animation file makes
    // style_load return -1, while tribe_load still returns 0 and only the printed report shows it.
    const std::vector<loader_case> loaders = {
        {"src/graphics.cpp", "GRAPHICS/FONT.DIN",
         [&] { return graphics_load(&graphics_record, graphics_font_name); }, -1},
        {"src/graphics.cpp", "GRAPHICS/FONT.DEL",
         [&] { return graphics_load(&graphics_record, graphics_font_name); }, -1},
        {"src/tribe.cpp", "GRAPHICS/TRIBE000.PAL", [&] { return tribe_load(&tribe_record, 0); },
         -1},
        {"src/cmp.cpp", "GRAPHICS/TRIBE000.IND", [&] { return tribe_load(&tribe_record, 0); }, 0},
        {"src/graphics.cpp", "GRAPHICS/TPANL000.DEL", [&] { return tribe_load(&tribe_record, 0); },
         0},
        {"src/style.cpp", "STYLES/DATA000.PAL", [&] { return style_load(&style_record, 0); }, -1},
        {"src/style.cpp", "STYLES/PERM000.FRL", [&] { return style_load(&style_record, 0); }, -1},
        {"src/style.cpp", "STYLES/TEMP000.BLK", [&] { return style_load(&style_record, 0); }, -1},
        {"src/cmp.cpp", "STYLES/OBJEC000.CMP", [&] { return style_load(&style_record, 0); }, -1},
        {"src/raw.cpp", "GRAPHICS/PIC.RAW", [&] { return raw_load(&raw_record, "GRAPHICS/PIC"); },
         -1},
        {"src/level.cpp", "LEVELS/LEVEL000.DAT", [&] { return level_load(&level_record, 0); }, -1},
        {"src/level.cpp", "LEVELS/PERM000.OBS", [&] { return level_load(&level_record, 0); }, -1},
    };
    // The first two reasons are the system's own error texts, the last two the loaders' wording.
    // The ASSERTs inside these lambdas leave only the lambda, not the test.
    const std::vector<hostile_kind> kinds = {
        {"missing", [](const std::string &path) { ASSERT_EQ(unlink(path.c_str()), 0); },
         "No such file or directory"},
        {"a directory",
         [](const std::string &path) {
             ASSERT_EQ(unlink(path.c_str()), 0);
             ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
         },
         "Is a directory"},
        {"a FIFO",
         [](const std::string &path) {
             // The name must be free first, since mkfifo, like mkdir and symlink, fails on an
             // existing path.
             ASSERT_EQ(unlink(path.c_str()), 0);
             ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
         },
         "a FIFO, not a regular file; it is not read"},
        {"a link to a device",
         [](const std::string &path) {
             // /dev/zero has no end, so a loader that read until end of file through this link
             // would not finish.
             ASSERT_EQ(unlink(path.c_str()), 0);
             ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
         },
         "a device, not a regular file; it is not read"},
    };
    for (const loader_case &loader : loaders) {
        for (const hostile_kind &kind : kinds) {
            SCOPED_TRACE(std::string(loader.path) + " " + kind.name);
            for (const char *file : files) {
                // Clears what the last round left: rmdir takes a directory, unlink a file, FIFO or
                // link, and the call that doesn't fit just fails. Without this, write_file could
                // block on a FIFO without a reader or write through the link to the device.
                rmdir(file);
                unlink(file);
                write_file(file, {});
            }
            kind.make(loader.path);
            capture_stdout();
            // EXPECT rather than ASSERT, so a mismatch still reaches the release below and the
            // remaining rounds run.
            EXPECT_EQ(loader.load(), loader.result);
            expect_reasoned_reports(captured_stdout(), {{loader.source, loader.path, kind.reason}});
            release();
        }
    }
}
