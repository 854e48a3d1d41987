// Scratch directories, file fixtures, captured output and surfaces for the tests.
#include "test_support.h"

#include "options.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Isolates each test's files and environment, builds byte fixtures, runs code in this process or a
// child while collecting its output, and checks drawings and printed reports. The report checks
// are layered: expect_report_from goes through expect_missing_reports and expect_reasoned_reports
// to expect_reports, which reads the named source line back and has reports_from_here judge its
// text. The in-process runners share argument_vector and the capture pair, where each start needs
// its matching end. A successful start_child must be followed by finish_child, which drains the
// pipe and reaps the child.
static int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

void scratch_test::SetUp() {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous = cwd;
    // mkdtemp replaces the X characters in place, so this has to be a writable array, and
    // afterwards it holds the directory's real name.
    char pattern[] = "/tmp/quorvedit-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    ASSERT_EQ(chdir(pattern), 0);
    ASSERT_EQ(mkdir("LEVELS", 0777), 0);
    ASSERT_EQ(mkdir("STYLES", 0777), 0);
    ASSERT_EQ(mkdir("GRAPHICS", 0777), 0);
    // Whatever the editor keeps of its state (recovery copies, the
    // clipboard) stays inside the test too.
    char state_pattern[] = "/tmp/quorvedit-state-XXXXXX";
    ASSERT_NE(mkdtemp(state_pattern), nullptr);
    state_directory = state_pattern;
    ASSERT_EQ(setenv("XDG_STATE_HOME", state_pattern, 1), 0);
    // Nor does any test read or write the user's own home, preferences or data.
    const char *home = getenv("HOME");
    // Copied before the setenv calls below, which may invalidate the pointer from getenv. An empty
    // string stands for an unset HOME and makes TearDown unset it again.
    previous_home = home != nullptr ? home : "";
    const std::string inside = state_directory + "/home";
    ASSERT_EQ(mkdir(inside.c_str(), 0700), 0);
    ASSERT_EQ(setenv("HOME", inside.c_str(), 1), 0);
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", (inside + "/.config").c_str(), 1), 0);
    ASSERT_EQ(setenv("XDG_DATA_HOME", (inside + "/.local/share").c_str(), 1), 0);
    ASSERT_EQ(setenv("XDG_CACHE_HOME", (inside + "/.cache").c_str(), 1), 0);
}

void scratch_test::TearDown() {
    // Leaves the scratch directory before it is deleted, so that the process goes on from a
    // working directory that still exists.
    ASSERT_EQ(chdir(previous.c_str()), 0);
    // FTW_DEPTH visits a directory's contents before the directory itself, because remove only
    // deletes empty directories. FTW_PHYS does not follow symbolic links, so a link is removed and
    // its target stays. The 16 limits how many directories are held open at once.
    nftw(directory.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    nftw(state_directory.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    unsetenv("XDG_STATE_HOME");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
    if (previous_home.empty()) {
        unsetenv("HOME");
    } else {
        setenv("HOME", previous_home.c_str(), 1);
    }
}

void put_u8(bytes *out, unsigned value) {
    out->push_back(static_cast<Uint8>(value));
}

// The low byte goes first and bits above the low 16 are dropped: 0x1234 is appended as 34 12, and
// 70000 is stored as 4464.
void put_u16(bytes *out, unsigned value) {
    out->push_back(static_cast<Uint8>(value & 0xFF));
    out->push_back(static_cast<Uint8>((value >> 8) & 0xFF));
}

bytes level_objects_bytes(const std::vector<level_object_struct> &objects) {
    bytes out;
    for (const level_object_struct &o : objects) {
        put_u16(&out, o.id);
        // Conversion to Uint16 works modulo 65536, so a coordinate of -8 becomes 0xFFF8 and is
        // written as F8 FF.
        put_u16(&out, static_cast<Uint16>(o.x));
        put_u16(&out, static_cast<Uint16>(o.y));
    }
    return out;
}

bytes level_objects_row(int count, Uint16 id) {
    bytes out;
    for (int i = 0; i < count; i++) {
        put_u16(&out, id);
        // put_u16 keeps 16 bits, so x wraps to 0 at object 8192, where i * 8 is 65536.
        put_u16(&out, static_cast<unsigned>(i * 8));
        put_u16(&out, 2);
    }
    return out;
}

int start_child(const std::vector<std::string> &argv, int *channel) {
    int ends[2];
    if (pipe(ends) != 0) {
        return -1;
    }
    // Text still buffered at the fork would exist in both processes, and the child's copy could
    // end up in the pipe.
    fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], 1);
        dup2(ends[1], 2);
        // Descriptors 1 and 2 now keep the pipe open for the child, so neither original end is
        // needed.
        close(ends[0]);
        close(ends[1]);
        if (argv.empty()) {
            return 0;
        }
        std::vector<char *> args;
        for (const std::string &arg : argv) {
            // execvp takes pointers to non-const char but does not change the strings. They are
            // borrowed from argv, which outlives the call.
            args.push_back(const_cast<char *>(arg.c_str()));
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stdio flushing
        // inherited from the test program, and finish_child then returns 127, the shell's status
        // for a command not found.
        _exit(127);
    }
    // While the parent held a write end, the read loop in finish_child would never see the end of
    // the output.
    close(ends[1]);
    *channel = ends[0];
    return child;
}

int finish_child(int child, int channel, std::string *output) {
    char chunk[256];
    ssize_t got;
    // Drains the pipe before waiting: a child that fills it blocks in write and would never exit
    // if the parent waited first. The text is appended, so what *output already holds stays.
    while ((got = read(channel, chunk, sizeof chunk)) > 0) {
        output->append(chunk, static_cast<size_t>(got));
    }
    close(channel);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void write_file(const std::string &path, const bytes &contents) {
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    if (!contents.empty()) {
        ASSERT_EQ(fwrite(contents.data(), 1, contents.size(), file), contents.size()) << path;
    }
    // Buffered bytes may only be written out here, so a full disk can first show as a failing
    // fclose.
    ASSERT_EQ(fclose(file), 0) << path;
}

bytes read_file(const std::string &path) {
    bytes contents;
    FILE *file = fopen(path.c_str(), "rb");
    if (file == nullptr) {
        // ASSERT macros return without a value and cannot be used in this function. The failure is
        // recorded, and the caller goes on with empty contents.
        ADD_FAILURE() << "cannot open " << path;
        return contents;
    }
    // An int keeps EOF distinct from the byte 0xFF.
    int c;
    while ((c = fgetc(file)) != EOF) {
        contents.push_back(static_cast<Uint8>(c));
    }
    fclose(file);
    return contents;
}

// True for whatever stat can reach, directories included; a link whose target is gone counts as
// absent.
bool file_exists(const std::string &path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

std::vector<std::string> list_directory(const std::string &directory) {
    std::vector<std::string> names;
    DIR *dir = opendir(directory.c_str());
    if (dir == nullptr) {
        // A directory that cannot be opened looks the same to the caller as an empty one.
        return names;
    }
    while (struct dirent *entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(dir);
    // readdir promises no order, so sorting makes the result comparable with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

void capture_stdout() {
    // Sends out text printed earlier, so that it does not count as captured. Only one capture of
    // standard output can be active at a time.
    fflush(stdout);
    testing::internal::CaptureStdout();
}

std::vector<std::string> text_lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A last line without a line end still counts, and a final line end adds no empty line:
    // "a\n\nb\n" gives "a", "" and "b", and empty text gives nothing.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string captured_stdout() {
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// argv of program and then arguments, pointing into *words, null-ended.
static std::vector<char *> argument_vector(const char *program,
                                           const std::vector<std::string> &arguments,
                                           std::vector<std::string> *words) {
    *words = {program};
    words->insert(words->end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    // Pointers are taken only once words is complete, because inserting may move the strings. The
    // caller must keep words alive and unchanged while it uses the result.
    for (std::string &word : *words) {
        argv.push_back(&word[0]);
    }
    argv.push_back(nullptr);
    return argv;
}

int parse_options(const std::vector<std::string> &arguments, options_struct *options,
                  std::string *output) {
    std::vector<std::string> words;
    std::vector<char *> argv = argument_vector("quorvedit", arguments, &words);
    capture_stdout();
    // The count comes from words, since argv has the closing null as an extra element.
    int result = options_parse(static_cast<int>(words.size()), argv.data(), options);
    *output = captured_stdout();
    return result;
}

int run_main(int (*main_function)(int, char **), const char *program,
             const std::vector<std::string> &arguments, std::string *output) {
    std::string errors;
    int status = run_main_split(main_function, program, arguments, output, &errors);
    *output += errors;
    return status;
}

int run_main_split(int (*main_function)(int, char **), const char *program,
                   const std::vector<std::string> &arguments, std::string *output,
                   std::string *errors) {
    std::vector<std::string> words;
    std::vector<char *> argv = argument_vector(program, arguments, &words);
    fflush(stderr);
    testing::internal::CaptureStderr();
    capture_stdout();
    int status = main_function(static_cast<int>(words.size()), argv.data());
    *output = captured_stdout();
    fflush(stderr);
    *errors = testing::internal::GetCapturedStderr();
    return status;
}

test_surface::test_surface(int w, int h, int pitch, Uint8 fill)
    : pixels(static_cast<size_t>(pitch) * static_cast<size_t>(h > 0 ? h : 0), fill) {
    // The surface borrows these bytes instead of copying them, so pixels must not be resized while
    // it exists. A height of 0 or less gives no bytes and a null pointer.
    surface = SDL_CreateRGBSurfaceFrom(pixels.empty() ? nullptr : pixels.data(), w, h, 8, pitch, 0,
                                       0, 0, 0);
}

test_surface::~test_surface() {
    // Frees the surface but not the borrowed bytes; pixels is destroyed after this body has run.
    SDL_FreeSurface(surface);
}

Uint8 test_surface::at(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(surface->pitch) +
                  static_cast<size_t>(x)];
}

guarded_surface::guarded_surface(int w, int h, int pitch, Uint8 fill)
    : pixels(static_cast<size_t>(pitch) * static_cast<size_t>(h + 2 * guard_rows), fill) {
    // The surface starts after the upper guard rows. With h 6 and pitch 9, pixels holds 10 rows or
    // 90 bytes, and the surface begins at byte 18.
    surface = SDL_CreateRGBSurfaceFrom(pixels.data() + static_cast<size_t>(guard_rows) * pitch, w,
                                       h, 8, pitch, 0, 0, 0, 0);
}

guarded_surface::~guarded_surface() {
    SDL_FreeSurface(surface);
}

// With pitch 9, (3, 1) gives (1 + 2) * 9 + 3 = 30 and (3, -2) gives 3. Nothing is range-checked: y
// must lie from -guard_rows to h + guard_rows - 1.
size_t guarded_surface::offset(long long x, long long y) const {
    return static_cast<size_t>((y + guard_rows) * surface->pitch + x);
}

Uint8 guarded_surface::at(int x, int y) const {
    return pixels[offset(x, y)];
}

// Returns an empty string for number 0 or a source that cannot be opened.
std::string source_line(const std::string &source, int number) {
    std::ifstream in(QUORVEDIT_SOURCE_DIR "/" + source);
    std::string text;
    for (int i = 0; i < number && std::getline(in, text); i++) {
    }
    return text;
}

bool reports_from_here(const std::string &text, const std::string &format) {
    if (text.find("printf(\"" + format + "\", __FILE__, __LINE__") != std::string::npos) {
        return true;
    }
    // The editor's printer adds the line's end itself.
    const std::string line_end = "\\n";
    std::string unended = format;
    // The size test keeps the subtraction from wrapping below zero. Both strings hold a backslash
    // and an n as typed in source code, not a real line end.
    if (unended.size() >= line_end.size() &&
        unended.compare(unended.size() - line_end.size(), line_end.size(), line_end) == 0) {
        unended.erase(unended.size() - line_end.size());
    }
    if (text.find("message_print(\"" + unended + "\", __FILE__, __LINE__") != std::string::npos) {
        return true;
    }
    // The shared reads print with the caller's __FILE__ and __LINE__: any of
    // the lines of a read, or only the one format a limit check prints.
    struct shared_report {
        const char *call;
        const char *only_format;
    };
    const shared_report shared[] = {
        {"binary_load_reported(", nullptr},
        {"file_pair_load(", nullptr},
        {"file_pair_check(", "%s:%d\\t%s: longer than %zu bytes\\n"},
    };
    for (const shared_report &r : shared) {
        size_t call = text.find(r.call);
        // The search for the arguments starts at the call, so an earlier mention on the same line
        // does not count.
        if (call != std::string::npos &&
            text.find("__FILE__, __LINE__", call) != std::string::npos &&
            (r.only_format == nullptr || format == r.only_format)) {
            return true;
        }
    }
    return false;
}

// The output must be exactly these lines, each "<source>:<line>\t<path>" from
// a statement of that source that reports a file it cannot open.
void expect_reports(const std::string &output,
                    const std::vector<std::pair<std::string, std::string>> &lines) {
    size_t at = 0;
    for (const auto &[source, path] : lines) {
        size_t end = output.find('\n', at);
        ASSERT_NE(end, std::string::npos) << "missing a line for " << path << " in:\n" << output;
        std::string line = output.substr(at, end - at);
        // May equal output.size(), which substr still accepts, giving an empty rest.
        at = end + 1;
        std::smatch match;
        // The source ends at the first colon, while the path takes the rest of the line and may
        // contain colons. A malformed line ends the check, whereas the EXPECT checks below let the
        // later lines be examined too.
        ASSERT_TRUE(std::regex_match(line, match, std::regex("([^:]*):([0-9]+)\t(.*)"))) << line;
        EXPECT_EQ(match[1], source) << line;
        EXPECT_EQ(match[3], path) << line;
        // Printed as it is, through the running editor's printer, which also
        // shows it in the window title, or by the loaders' one read.
        EXPECT_TRUE(reports_from_here(source_line(source, std::stoi(match[2])), "%s:%d\\t%s\\n"))
            << line << " does not name a reporting statement";
    }
    EXPECT_EQ(output.substr(at), "") << "unexpected output";
}

void expect_reasoned_reports(const std::string &output,
                             const std::vector<reasoned_report> &reports) {
    std::string reports_only;
    std::vector<std::pair<std::string, std::string>> lines;
    size_t at = 0;
    for (const reasoned_report &report : reports) {
        size_t end = output.find('\n', at);
        // Passes npos on, because npos + 1 would wrap to 0 and search from the start. The one
        // check below thus covers a missing report as well as a missing reason.
        size_t reason_end = end == std::string::npos ? end : output.find('\n', end + 1);
        ASSERT_NE(reason_end, std::string::npos)
            << "missing a report and its reason for " << report.path << " in:\n"
            << output;
        reports_only += output.substr(at, end + 1 - at);
        EXPECT_EQ(output.substr(end + 1, reason_end - end - 1), report.reason) << report.path;
        lines.push_back({report.source, report.path});
        at = reason_end + 1;
    }
    // Leftover text is put back behind the reports so that expect_reports rejects it as
    // unexpected.
    expect_reports(reports_only + output.substr(at), lines);
}

void expect_missing_reports(const std::string &output,
                            const std::vector<std::pair<std::string, std::string>> &lines) {
    std::vector<reasoned_report> reports;
    for (const auto &[source, path] : lines) {
        reports.push_back({source, path, "No such file or directory"});
    }
    expect_reasoned_reports(output, reports);
}

void expect_report_from(const std::string &output, const std::string &source,
                        const std::string &path, const std::string &variable) {
    expect_missing_reports(output, {{source, path}});
    std::smatch match;
    // Finds the line number of the first report. match points into output, which therefore has to
    // outlive it.
    ASSERT_TRUE(std::regex_search(output, match, std::regex(":([0-9]+)\t"))) << output;
    std::string text = source_line(source, std::stoi(match[1]));
    // The closing parenthesis makes variable the last argument and a whole name: "path" does not
    // match "path_name)".
    EXPECT_NE(text.find("__FILE__, __LINE__, " + variable + ")"), std::string::npos)
        << "line " << match[1] << " is: " << text;
}

void reference_blit(const guarded_surface &s, bytes *pixels, long long x, long long y,
                    const bytes &picture, long long width, long long height, picture_rows rows) {
    for (long long sy = 0; sy < height; sy++) {
        for (long long sx = 0; sx < width; sx++) {
            long long row = y + sy;
            long long column = x + sx;
            // For rows stored bottom first the row is mirrored: with width 5 and height 4, sy 0
            // reads from index 15 on.
            long long index = (rows == rows_top_first ? sy : height - 1 - sy) * width + sx;
            // The bounds are tested before picture[index] is read. The index cannot be negative,
            // since sizes of 0 or less never enter the loops.
            if (row < 0 || row >= s.surface->h || column < 0 || column >= s.surface->w ||
                index >= static_cast<long long>(picture.size()) || picture[index] == 0) {
                continue;
            }
            (*pixels)[s.offset(column, row)] = picture[index];
        }
    }
}

// INT_MAX - 3 with width 5 makes x + width exceed int. The case n + 1 wide starts at -(n - 5), so
// its last stored byte falls on column 4 and column 5 lies beyond the picture's data. The one n
// tall starts at -(n - 2), which puts its last row on row 1.
std::vector<extreme_draw_case> extreme_draw_cases(int picture_bytes) {
    const int n = picture_bytes;
    return {
        {INT_MIN, 0, 5, 4},     {INT_MAX, 0, 5, 4},
        {0, INT_MIN, 5, 4},     {0, INT_MAX, 5, 4},
        {INT_MAX - 3, 1, 5, 4}, {INT_MIN, INT_MIN, 5, 4},
        {-99996, 2, 100000, 2}, {-(n - 5), 1, n + 1, 1},
        {3, -(n - 2), 1, n},    {-2, -3, 300, 200},
        {0, 0, 0, 4},           {0, 0, 4, -1},
    };
}

bytes patterned_picture(int count) {
    bytes out;
    for (int i = 0; i < count; i++) {
        // Indexes 0, 1, 6 and 7 give 0, 2, 7 and 0; index 250 gives 251 and index 251 starts again
        // at 1. As 7 and 251 share no factor, the whole pattern repeats only after 1757 bytes,
        // which helps to expose a shifted row.
        out.push_back(static_cast<Uint8>(i % 7 == 0 ? 0 : i % 251 + 1));
    }
    return out;
}
