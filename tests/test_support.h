// Shared helpers of the tests: a scratch directory per test, byte-exact file
// fixtures, captured standard output and 8-bit surfaces without a window.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "level.h"

#include <string>
#include <utility>
#include <vector>

typedef std::vector<Uint8> bytes;

// Runs each test inside a fresh empty directory, removed afterwards, with
// LEVELS/, STYLES/ and GRAPHICS/ created, because the loaders open relative
// paths; XDG_STATE_HOME points at a second fresh directory, state_directory,
// and HOME and the other XDG_* folders at a home inside it.
class scratch_test : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string directory;
    std::string previous_home;
    std::string state_directory;

  private:
    std::string previous;
};

// Appends little-endian fields to a fixture, so that tests spell out bytes.
void put_u8(bytes *out, unsigned value);
void put_u16(bytes *out, unsigned value);

// The bytes of a level object file holding these objects: id, x, y per record.
bytes level_objects_bytes(const std::vector<level_object_struct> &objects);

// The bytes of an object file of count objects of one id, at x 0, 8, 16, ... and y 2.
bytes level_objects_row(int count, Uint16 id);

// Runs argv in a child process (or, with argv empty, only forks: the child
// then returns 0 from here and must _exit), its standard output and error
// going through a pipe into *output. Returns the child's pid to the parent, which
// passes it to finish_child.
int start_child(const std::vector<std::string> &argv, int *channel);

// Reads the child's output from channel until it ends, waits for it and
// returns its exit code (-1 when a signal ended it).
int finish_child(int child, int channel, std::string *output);

// Writes the bytes to path (parent directories must exist); fails the test on error.
void write_file(const std::string &path, const bytes &contents);
bytes read_file(const std::string &path);
bool file_exists(const std::string &path);
// Names in directory, sorted, without "." and "..".
std::vector<std::string> list_directory(const std::string &directory);

// Line number (from 1) of the project source file source, such as "src/level.cpp".
std::string source_line(const std::string &source, int number);

// Whether text, a source line, is a reporting statement: a printf of format
// (as written in the source, "%s:%d\\t%s\\n" say) with __FILE__ and
// __LINE__, the running editor's message_print of it (without the line's
// end), or a shared read given the caller's __FILE__ and __LINE__, which
// prints its lines with them: the loaders' one read, binary_load_reported,
// a two-file family's file_pair_load, or its limit check file_pair_check
// (for the "longer than" line only).
bool reports_from_here(const std::string &text, const std::string &format);

// The output must be exactly these lines, each "<source>:<line>\t<path>" from
// a statement of that source that reports a file it cannot open.
void expect_reports(const std::string &output,
                    const std::vector<std::pair<std::string, std::string>> &lines);

// One report and the line after it that says why.
struct reasoned_report {
    std::string source;
    std::string path;
    std::string reason;
};

// The output must be exactly these reports, each as expect_reports takes
// it and followed by its reason line.
void expect_reasoned_reports(const std::string &output,
                             const std::vector<reasoned_report> &reports);

// expect_reasoned_reports for files that do not exist: each report followed
// by the system's reason, "No such file or directory".
void expect_missing_reports(const std::string &output,
                            const std::vector<std::pair<std::string, std::string>> &lines);

// expect_missing_reports for the one line of source that reports path, whose
// reporting statement must name it by the variable named variable.
void expect_report_from(const std::string &output, const std::string &source,
                        const std::string &path, const std::string &variable);

// Standard output of the statements run while capturing.
void capture_stdout();
std::string captured_stdout();

// text cut into its lines, without their line ends.
std::vector<std::string> text_lines(const std::string &text);

// Runs options_parse on "quorvedit" and then arguments into *options; what
// it prints lands in *output. Returns its result.
struct options_struct;
int parse_options(const std::vector<std::string> &arguments, options_struct *options,
                  std::string *output);

// Runs a program's main function with argv[0] program and then arguments;
// what it prints lands in *output, standard error after standard output.
// Returns its status.
int run_main(int (*main_function)(int, char **), const char *program,
             const std::vector<std::string> &arguments, std::string *output);

// run_main with standard output in *output and standard error in *errors.
int run_main_split(int (*main_function)(int, char **), const char *program,
                   const std::vector<std::string> &arguments, std::string *output,
                   std::string *errors);

// An 8-bit surface of w x h whose rows are pitch bytes apart (pitch >= w),
// every byte set to fill, padding included; released on destruction.
struct test_surface {
    test_surface(int w, int h, int pitch, Uint8 fill);
    ~test_surface();
    test_surface(const test_surface &) = delete;
    test_surface &operator=(const test_surface &) = delete;
    Uint8 at(int x, int y) const;
    SDL_Surface *surface;
    std::vector<Uint8> pixels;
};

// An 8-bit surface of w x h whose rows are pitch bytes apart (pitch >= w),
// held inside pixels between guard rows above and below it, every byte set to
// fill: a drawing that strays outside the surface changes a guard or padding
// byte, which a test sees even without a sanitizer. Released on destruction.
struct guarded_surface {
    static const int guard_rows = 2;
    guarded_surface(int w, int h, int pitch, Uint8 fill);
    ~guarded_surface();
    guarded_surface(const guarded_surface &) = delete;
    guarded_surface &operator=(const guarded_surface &) = delete;
    // Index in pixels of the surface pixel (x, y); guard rows are y < 0 or y >= h.
    size_t offset(long long x, long long y) const;
    Uint8 at(int x, int y) const;
    SDL_Surface *surface;
    std::vector<Uint8> pixels;
};

// Draws picture (width x height pixels, stored in rows order) with its top-left
// corner at (x, y) the way a picture is defined, into pixels, a copy of s's
// bytes: every pixel tested on its own, 0 transparent, bytes beyond the
// picture not drawn.
enum picture_rows { rows_top_first, rows_bottom_first };
void reference_blit(const guarded_surface &s, bytes *pixels, long long x, long long y,
                    const bytes &picture, long long width, long long height, picture_rows rows);

// The drawing tests' hard placements for a picture of picture_bytes pixels:
// positions at the ends of int, sizes of 0 and below, pictures far wider or
// taller than the surface, and the last row or column of the picture brought
// onto it from far outside.
struct extreme_draw_case {
    int x, y, width, height;
};
std::vector<extreme_draw_case> extreme_draw_cases(int picture_bytes);

// A picture of count bytes in which every seventh is 0 (transparent) and the
// others run through 1 to 251.
bytes patterned_picture(int count);

// For each case, draws on a 7 x 6 guarded surface of pitch 9 filled with 0xEE
// by draw(surface, c) and expects exactly the pixels that
// reference(surface, &expected, c) sets in a copy of its bytes.
template <typename draw_function, typename reference_function>
void expect_draws_as_reference(const std::vector<extreme_draw_case> &cases, draw_function draw,
                               reference_function reference) {
    for (const extreme_draw_case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                     std::to_string(c.width) + "x" + std::to_string(c.height));
        guarded_surface s(7, 6, 9, 0xEE);
        bytes expected = s.pixels;
        reference(s, &expected, c);
        draw(s.surface, c);
        EXPECT_EQ(s.pixels, expected);
    }
}

// A small fixed generator (xorshift), so that every run makes the same cases.
struct test_random {
    Uint32 state;
    int below(int n) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<int>(state % static_cast<Uint32>(n));
    }
    int between(int low, int high) {
        return low + below(high - low + 1);
    }
};
