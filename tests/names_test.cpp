// The names file: its lines parsed from bytes, bad ones reported and
// skipped, the encoding read back, the safe write, and a link refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include "names.h"
#include "test_support.h"

namespace {

// The text goes in as a pointer and a length, so the parser works on bytes and needs no
// terminator. The names are returned, while the messages and the count of skipped lines come back
// through the two pointers.
static names_struct parse(const std::string &text, std::vector<std::string> *problems,
                          size_t *skipped) {
    names_struct parsed;
    *skipped =
        names_parse(reinterpret_cast<const Uint8 *>(text.data()), text.size(), &parsed, problems);
    return parsed;
}

TEST(names, the_file_name_is_our_own_and_beside_the_style) {
    char name[names_file_name_size];
    // The number is padded to at least three digits and grows beyond that: 7 gives 007 and 65535
    // gives all five digits. The buffer of names_file_name_size has to hold the longer form with
    // its terminator.
    names_file_name(name, 7);
    EXPECT_STREQ(name, "STYLES/quorvedit-names-007.txt");
    names_file_name(name, 65535);
    EXPECT_STREQ(name, "STYLES/quorvedit-names-65535.txt");
}

struct line_case {
    const char *line;
    const char *problem; // "" for a line that is kept or ignored
};

TEST(names, each_bad_line_is_reported_with_its_number_and_skipped) {
    const line_case cases[] = {
        {"perm 3 stud", ""},
        {"temp 3 grass ground", ""},
        {"# a comment", ""},
        {"", ""},
        {"temp 65535 last one", ""},
        {"perm 3 another", "perm 3 is named on line 1 already"},
        {"wall 3 x", "does not start with \"perm \" or \"temp \""},
        {"perm x stud", "the id is not a whole number from 0 to 65535"},
        {"perm 65536 big", "the id is not a whole number from 0 to 65535"},
        {"perm 1234567 big", "the id is not a whole number from 0 to 65535"},
        {"perm 4", "no name after the id"},
        {"perm 4 ", "the name is not 1 to 40 characters from ' ' to '~' without a blank at "
                    "either end"},
        {"perm 5  leading", "the name is not 1 to 40 characters from ' ' to '~' without a blank "
                            "at either end"},
        {"perm 6 tab\there", "the name is not 1 to 40 characters from ' ' to '~' without a "
                             "blank at either end"},
        {"perm 7 \xc3\xa9t\xc3\xa9", "the name is not 1 to 40 characters from ' ' to '~' "
                                     "without a blank at either end"},
        {"perm 8 two\r", "the name is not 1 to 40 characters from ' ' to '~' without a "
                         "blank at either end"},
    };
    std::string text;
    std::vector<std::string> expected;
    int number = 0;
    for (const line_case &c : cases) {
        number++;
        text += c.line;
        text += number % 2 == 0 ? "\r\n" : "\n";
        if (c.problem[0] != '\0') {
            expected.push_back("line " + std::to_string(number) + ": " + c.problem);
        }
    }
    std::vector<std::string> problems;
    size_t skipped = 0;
    names_struct parsed = parse(text, &problems, &skipped);
    EXPECT_EQ(problems, expected);
    // Each bad line is counted once. The eleven here are few enough that every message is kept;
    // the next test goes past that bound.
    EXPECT_EQ(skipped, expected.size());
    EXPECT_STREQ(names_get(&parsed, 0, 3), "stud");
    EXPECT_STREQ(names_get(&parsed, 1, 3), "grass ground");
    EXPECT_STREQ(names_get(&parsed, 1, 65535), "last one");
    EXPECT_EQ(names_get(&parsed, 0, 4), nullptr);
    // The three kept names are perm 3, temp 3 and temp 65535, so no rejected line has left an
    // entry behind under some other id.
    EXPECT_EQ(parsed.name[0].size() + parsed.name[1].size(), 3u);
}

TEST(names, a_long_line_and_many_bad_lines_stay_bounded) {
    // The long line is followed by a good one to show that the parser picks up again at the next
    // line end. The text stops without a line end after its last "bad", which still counts as a
    // line.
    std::string text = "perm 1 " + std::string(100000, 'a') + "\nperm 2 ok";
    for (int i = 0; i < 100; i++) {
        text += "\nbad";
    }
    std::vector<std::string> problems;
    size_t skipped = 0;
    names_struct parsed = parse(text, &problems, &skipped);
    // One overlong line and a hundred bad ones make 101. The count goes on after the list of
    // messages is full at names_problems_kept, so the two numbers differ here.
    EXPECT_EQ(skipped, 101u);
    ASSERT_EQ(problems.size(), names_problems_kept);
    EXPECT_EQ(problems[0], "line 1: longer than any name line");
    EXPECT_STREQ(names_get(&parsed, 0, 2), "ok");
}

TEST(names, the_encoding_reads_back_the_same_names) {
    names_struct named;
    // The names are set out of order on purpose of the check below: the encoding has to put perm
    // before temp and, within a type, the ids in rising order, whatever the order of the calls.
    names_set(&named, 1, 20, "roof");
    names_set(&named, 0, 10008, "spider");
    names_set(&named, 0, 3, "stud");
    names_set(&named, 0, 4, "gone");
    // Setting an empty name removes the entry, so id 4 must not appear in the encoded text as a
    // line without a name.
    names_set(&named, 0, 4, "");
    std::vector<Uint8> bytes;
    names_encode(&named, &bytes);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "# quorvedit object names: perm ID NAME or temp ID NAME, one a line\n"
              "perm 3 stud\nperm 10008 spider\ntemp 20 roof\n");
    std::vector<std::string> problems;
    names_struct again;
    // Zero skipped lines means that the heading the encoder writes is read as a comment and that
    // each line it produces passes the parser's own rules.
    EXPECT_EQ(names_parse(bytes.data(), bytes.size(), &again, &problems), 0u);
    EXPECT_EQ(again.name[0], named.name[0]);
    EXPECT_EQ(again.name[1], named.name[1]);
}

// These tests use relative paths such as STYLES/quorvedit-names-002.txt, so they depend on the
// working directory. The link test further down changes that directory itself for each case.
class names_file : public scratch_test {};

TEST_F(names_file, saved_names_load_again_and_no_file_is_no_names) {
    names_struct named;
    testing::internal::CaptureStdout();
    // A missing file counts as a file without names: the load succeeds and prints nothing, so a
    // caller need not tell the two apart.
    EXPECT_EQ(names_load(2, &named), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(named.name[0].empty());
    names_set(&named, 0, 12, "street lamp");
    ASSERT_EQ(names_save(2, &named), 0);
    // The listing must hold the final name alone; a temporary file left behind by the save would
    // show up here.
    EXPECT_EQ(list_directory("STYLES"), (std::vector<std::string>{"quorvedit-names-002.txt"}));
    names_struct loaded;
    testing::internal::CaptureStdout();
    EXPECT_EQ(names_load(2, &loaded), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(loaded.name[0], named.name[0]);
}

TEST_F(names_file, bad_lines_are_reported_and_a_link_is_refused) {
    write_file("STYLES/quorvedit-names-000.txt",
               bytes{'p', 'e', 'r', 'm', ' ', '1', ' ', 'a', '\n', 'x', '\n'});
    names_struct named;
    testing::internal::CaptureStdout();
    // A bad line does not fail the load. The result is still 0, the good first line is kept, and
    // the second is reported with the file's path and its line number.
    EXPECT_EQ(names_load(0, &named), 0);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("\tSTYLES/quorvedit-names-000.txt: line 2: does not start with"),
              std::string::npos)
        << output;
    EXPECT_STREQ(names_get(&named, 0, 1), "a");

    ASSERT_EQ(symlink("/etc/passwd", "STYLES/quorvedit-names-001.txt"), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(names_load(1, &named), -1);
    output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("STYLES/quorvedit-names-001.txt\na symbolic link to /etc/passwd, whose "
                          "end is outside STYLES/; it is not read\n"),
              std::string::npos)
        << output;
    // The same struct still held "a" from the load before, so finding both types empty shows that
    // a refused load clears the old names and does not leave them standing as if they belonged to
    // this style.
    EXPECT_TRUE(named.name[0].empty() && named.name[1].empty());
}

} // namespace

// Naming one object changes its line of the file and nothing else: comments,
// unknown lines, line ends and the mode stay; a line another editor added
// since is kept; a file that cannot be read is not replaced.
TEST_F(names_file, naming_one_object_changes_its_line_and_keeps_every_other_byte) {
    const std::string path = "STYLES/quorvedit-names-004.txt";
    // Type 0 writes a perm line and type 1 a temp line. An empty before means that no file exists,
    // and an empty name asks for the entry to be taken away.
    const struct {
        const char *what;
        std::string before;
        int type;
        Uint16 id;
        const char *name;
        std::string after;
    } cases[] = {
        {"a name replaced, CRLF and comments kept", "# mine\r\nperm 3 stud\r\nwhat is this\r\n", 0,
         3, "big stud", "# mine\r\nperm 3 big stud\r\nwhat is this\r\n"},
        {"a name added with the file's line end", "# mine\r\ntemp 1 a\r\n", 0, 9, "nine",
         "# mine\r\ntemp 1 a\r\nperm 9 nine\r\n"},
        {"a name added after a last line without its end", "temp 1 a", 1, 2, "b",
         "temp 1 a\ntemp 2 b\n"},
        {"a name taken away, only its line", "# x\nperm 3 stud\nperm 4 cap\n", 0, 3, "",
         "# x\nperm 4 cap\n"},
        {"a new file", "", 1, 7, "roof",
         "# quorvedit object names: perm ID NAME or temp ID NAME, one a line\ntemp 7 roof\n"},
    };
    for (const auto &c : cases) {
        // All cases share one path, so the file of the previous case has to go first; without this
        // "a new file" would edit the result of the case before it.
        unlink(path.c_str());
        if (!c.before.empty()) {
            write_file(path, bytes(c.before.begin(), c.before.end()));
            // Mode 0600 is narrower than what a new file commonly gets, so finding it afterwards
            // means the mode was carried over from the old file.
            ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        }
        names_struct named;
        capture_stdout();
        // The struct starts empty for each case and is filled by this call, so the name looked up
        // below comes from the file as rewritten.
        EXPECT_EQ(names_rename_in_file(4, c.type, c.id, c.name, &named), 0) << c.what;
        EXPECT_EQ(captured_stdout(), "") << c.what;
        bytes now = read_file(path);
        EXPECT_EQ(std::string(now.begin(), now.end()), c.after) << c.what;
        struct stat status;
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        // A file created by the call has no earlier mode to keep, so nothing is compared for it.
        if (!c.before.empty()) {
            EXPECT_EQ(status.st_mode & 0777, 0600u) << c.what;
        }
        const char *got = names_get(&named, c.type, c.id);
        // After a name is taken away names_get gives null, and building a std::string from null is
        // undefined. Null is therefore turned into the empty string, which is also what c.name
        // holds in that case.
        EXPECT_EQ(got == nullptr ? std::string() : std::string(got), c.name) << c.what;
    }
    // Five cases wrote to one path, so one entry must remain; leftovers of any of the rewrites
    // would add to the list.
    EXPECT_EQ(list_directory("STYLES"), (std::vector<std::string>{"quorvedit-names-004.txt"}));

    // Too big to read, or a link: refused, with a line, the file as it was.
    bytes big(names_file_limit + 1, '#');
    // The content is one byte over names_file_limit. Replacing a file that was not read in full
    // would lose the part not seen, so the call has to fail and leave every byte in place.
    write_file(path, big);
    names_struct named;
    capture_stdout();
    EXPECT_EQ(names_rename_in_file(4, 0, 3, "x", &named), -1);
    EXPECT_NE(captured_stdout().find("it is not replaced"), std::string::npos);
    EXPECT_EQ(read_file(path), big);
    // symlink fails when its name is already taken, so the oversized file is removed before the
    // link is made.
    ASSERT_EQ(unlink(path.c_str()), 0);
    write_file("elsewhere.txt", bytes{'#', '\n'});
    // A relative target is resolved from the folder holding the link, not from the working
    // directory: seen from STYLES/, ../elsewhere.txt is the file written one line above.
    ASSERT_EQ(symlink("../elsewhere.txt", path.c_str()), 0);
    capture_stdout();
    EXPECT_EQ(names_rename_in_file(4, 0, 3, "x", &named), -1);
    EXPECT_NE(
        captured_stdout().find("quorvedit-names-004.txt: a symbolic link to ../elsewhere.txt, "
                               "whose end is outside STYLES/; not written"),
        std::string::npos);
    EXPECT_EQ(read_file("elsewhere.txt"), (bytes{'#', '\n'}));
}

namespace {

// What a victim file is: every byte and what a write would change.
struct file_state {
    bool exists;
    bytes contents;
    // The whole st_mode with its type bits, so a link that was replaced by a regular file differs
    // here even if the permissions agree.
    mode_t mode;
    nlink_t links;
    // A file written anew and renamed into place gets another inode, which gives away a
    // replacement even when its bytes are the same.
    ino_t inode;
    // The modification time, with the nanoseconds below, catches a rewrite in place that leaves
    // the same bytes and the same inode.
    long long seconds;
    long nanoseconds;
};

// lstat looks at the name itself and does not follow a link, so a link has a state of its own and
// a dangling one still exists. For a missing name the other fields stay zero or empty, which makes
// two missing states equal.
static file_state state_of(const std::string &path) {
    file_state state = {};
    struct stat status;
    state.exists = lstat(path.c_str(), &status) == 0;
    if (state.exists) {
        // The contents are read for regular files alone. Opening a FIFO to read would wait for a
        // writer and hang the test, and reading a link would return the bytes of its end.
        if (S_ISREG(status.st_mode)) {
            state.contents = read_file(path);
        }
        state.mode = status.st_mode;
        state.links = status.st_nlink;
        state.inode = status.st_ino;
        state.seconds = status.st_mtim.tv_sec;
        state.nanoseconds = status.st_mtim.tv_nsec;
    }
    return state;
}

// Equal means untouched as far as these fields can tell. The access time is not recorded, so
// merely reading a file is no change.
static bool same_state(const file_state &a, const file_state &b) {
    return a.exists == b.exists && a.contents == b.contents && a.mode == b.mode &&
           a.links == b.links && a.inode == b.inode && a.seconds == b.seconds &&
           a.nanoseconds == b.nanoseconds;
}

// Gives the text stored in the link without resolving it, or an empty string when the path is no
// link. readlink adds no terminator, so the string is built from the returned length.
static std::string link_target(const std::string &path) {
    char target[4096];
    ssize_t length = readlink(path.c_str(), target, sizeof target);
    return length < 0 ? std::string() : std::string(target, static_cast<size_t>(length));
}

} // namespace

// The names file as a link: written through (the link stays a link, the
// end keeps its mode) only when its end is a text file directly in the data
// folder's STYLES/, told by the folder's identity; every other link is
// neither read nor written, with a line naming it and its target, and no
// file anywhere changes.
TEST_F(names_file, a_link_is_written_through_only_to_a_text_file_directly_in_styles) {
    // This file and the link below it lie outside the case folders and are shared by all cases,
    // which is why the loop removes and makes them again each time.
    const std::string outside = state_directory + "/victim.txt";
    const std::string styles_elsewhere = state_directory + "/styles-again";
    // The field end decides which half of the checks applies: a path means that load and rename
    // succeed and that file changes, null means that both fail with the refusal text. An empty
    // target makes the names file a hard link of the outside file and no symbolic link at all.
    const struct {
        const char *what;
        std::string target;                                     // of STYLES/quorvedit-names-004.txt
        std::vector<std::pair<std::string, std::string>> links; // more links: name, target
        int setup; // 1, 3: the end has mode 600, 666; 2: the end is a hard link of the outside
                   // victim
        const char *end;     // the file written through, or null when refused
        std::string refusal; // the refusal after "a symbolic link to "
    } cases[] = {
        {"a relative link to a file of STYLES/", "shared.txt", {}, 0, "STYLES/shared.txt", ""},
        {"an absolute link to a file of STYLES/",
         "{data}/STYLES/shared.txt",
         {},
         0,
         "STYLES/shared.txt",
         ""},
        {"a chain within STYLES/",
         "hop.txt",
         {{"STYLES/hop.txt", "hop2.txt"}, {"STYLES/hop2.txt", "shared.txt"}},
         0,
         "STYLES/shared.txt",
         ""},
        {"a path through LEVELS/ back into STYLES/",
         "../LEVELS/../STYLES/shared.txt",
         {},
         0,
         "STYLES/shared.txt",
         ""},
        {"the same folder by another name",
         styles_elsewhere + "/shared.txt",
         {},
         0,
         "STYLES/shared.txt",
         ""},
        {"an end of mode 600 keeps it", "shared.txt", {}, 1, "STYLES/shared.txt", ""},
        {"an end of mode 666 keeps it whatever the umask",
         "shared.txt",
         {},
         3,
         "STYLES/shared.txt",
         ""},
        {"an end of two hard links becomes a file of its own",
         "shared.txt",
         {},
         2,
         "STYLES/shared.txt",
         ""},
        {"no link, but a file of two hard links", "", {}, 2, "STYLES/quorvedit-names-004.txt", ""},
        {"an end in LEVELS/",
         "../LEVELS/notes.txt",
         {},
         0,
         nullptr,
         "../LEVELS/notes.txt, whose end is outside STYLES/"},
        {"an end outside the data folder",
         outside,
         {},
         0,
         nullptr,
         outside + ", whose end is outside STYLES/"},
        {"a chain that leaves STYLES/ at its last link",
         "hop.txt",
         {{"STYLES/hop.txt", outside}},
         0,
         nullptr,
         "hop.txt, whose end is outside STYLES/"},
        {"an end in a folder of STYLES/",
         "sub/inner.txt",
         {},
         0,
         nullptr,
         "sub/inner.txt, whose end is outside STYLES/"},
        {"a dangling link", "missing.txt", {}, 0, nullptr, "missing.txt, whose end does not exist"},
        {"a dangling link through a missing folder",
         "gone/missing.txt",
         {},
         0,
         nullptr,
         "gone/missing.txt, whose end does not exist"},
        {"a loop",
         "loop.txt",
         {{"STYLES/loop.txt", "quorvedit-names-004.txt"}},
         0,
         nullptr,
         "loop.txt in a loop of links (or more than 40 of them)"},
        {"a link to itself",
         "quorvedit-names-004.txt",
         {},
         0,
         nullptr,
         "quorvedit-names-004.txt in a loop of links (or more than 40 of them)"},
        {"an end that is a FIFO", "fifo.txt", {}, 0, nullptr, "fifo.txt, whose end is a FIFO"},
        {"an end that is a directory",
         "folder.txt",
         {},
         0,
         nullptr,
         "folder.txt, whose end is a directory"},
        {"a target naming a directory", "sub/", {}, 0, nullptr, "sub/, whose end is a directory"},
        {"an end that is one of the game's files",
         "PERM000.OBJ",
         {},
         0,
         nullptr,
         "PERM000.OBJ, whose end is no .txt file (a file of the game's is never written)"},
        {"a target that would rewrite the terminal",
         "\x1b]0;owned\x07.txt",
         {},
         0,
         nullptr,
         "\"\\033]0;owned\\a.txt\", whose end does not exist"},
    };
    const std::string names_link = "STYLES/quorvedit-names-004.txt";
    const std::string before = "# shared\nperm 1 one\n";
    // Id 3 has no line yet, so renaming it adds one at the end, while the heading and the line for
    // id 1 stay byte for byte.
    const std::string after = "# shared\nperm 1 one\nperm 3 three\n";
    int number = 0;
    for (const auto &c : cases) {
        // Each case in a data folder of its own.
        const std::string folder = directory + "/case" + std::to_string(number++);
        ASSERT_EQ(chdir(directory.c_str()), 0);
        ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        // A parent has to come before what lies in it, so STYLES precedes STYLES/sub.
        // STYLES/folder.txt is a directory in spite of its name, to show that the .txt ending
        // alone does not make an end acceptable.
        for (const char *sub :
             {"LEVELS", "STYLES", "GRAPHICS", "STYLES/sub", "STYLES/folder.txt"}) {
            ASSERT_EQ(mkdir(sub, 0777), 0);
        }
        // The outside file is removed and not just overwritten, because an earlier case may have
        // left a hard link to it. A fresh file has its own inode and a link count of 1. The result
        // is not checked, since in the first case there may be nothing to remove.
        unlink(outside.c_str());
        unlink(styles_elsewhere.c_str());
        // A second path to this case's STYLES/. A link through it has a target whose text looks
        // foreign although the folder is the same, so comparing path texts would wrongly refuse
        // it.
        ASSERT_EQ(symlink((folder + "/STYLES").c_str(), styles_elsewhere.c_str()), 0);
        write_file(outside, bytes{'#', ' ', 'o', 'u', 't', '\n'});
        write_file("LEVELS/notes.txt", bytes{'#', ' ', 'l', '\n'});
        write_file("STYLES/sub/inner.txt", bytes{'#', ' ', 'i', '\n'});
        write_file("STYLES/PERM000.OBJ", bytes{1, 0, 2, 0, 3, 0});
        ASSERT_EQ(mkfifo("STYLES/fifo.txt", 0644), 0);
        // Used twice: to set up the end here and as the mode expected after the rename. The chmod
        // below is needed for 0666, because the umask would take bits away when a file is created.
        const unsigned mode = c.setup == 1 ? 0600 : c.setup == 3 ? 0666 : 0644;
        // With setup 2 and a target, STYLES/shared.txt is a second name of the outside file. With
        // setup 2 and no target it is an ordinary file, and the names file itself becomes the
        // second name further down.
        if (c.setup == 2 && !c.target.empty()) {
            ASSERT_EQ(link(outside.c_str(), "STYLES/shared.txt"), 0);
        } else {
            write_file("STYLES/shared.txt", bytes(before.begin(), before.end()));
            ASSERT_EQ(chmod("STYLES/shared.txt", mode), 0);
        }
        // "{data}" stands for the case's data folder.
        std::string target = c.target;
        // The marker is six characters long, so "{data}/STYLES/shared.txt" turns into the case's
        // folder followed by "/STYLES/shared.txt". Comparing from position 0 also works for
        // shorter and empty targets, which simply do not match.
        if (target.compare(0, 6, "{data}") == 0) {
            target = folder + target.substr(6);
        }
        if (target.empty()) {
            ASSERT_EQ(link(outside.c_str(), names_link.c_str()), 0);
        } else {
            ASSERT_EQ(symlink(target.c_str(), names_link.c_str()), 0);
        }
        for (const auto &more : c.links) {
            // The pairs hold the name first and the target second, whereas symlink takes the
            // target first.
            ASSERT_EQ(symlink(more.second.c_str(), more.first.c_str()), 0);
        }
        // Several of these names do not exist in most cases. They are watched all the same: a
        // write through a dangling link would create STYLES/missing.txt, and that shows as a
        // change from missing to existing.
        const std::vector<std::string> watched = {outside,
                                                  "LEVELS/notes.txt",
                                                  "STYLES/sub/inner.txt",
                                                  "STYLES/PERM000.OBJ",
                                                  "STYLES/fifo.txt",
                                                  "STYLES/shared.txt",
                                                  "STYLES/hop.txt",
                                                  "STYLES/hop2.txt",
                                                  "STYLES/loop.txt",
                                                  "STYLES/missing.txt",
                                                  names_link};
        std::vector<file_state> was;
        for (const std::string &path : watched) {
            was.push_back(state_of(path));
        }
        // Taken when the set-up is complete and before the first call under test, so any
        // difference later is the work of the load or the rename.
        const std::vector<std::string> styles_before = list_directory("STYLES");

        names_struct named;
        capture_stdout();
        // Load and rename are captured apart because each has its own wording for a refusal. They
        // share one struct, so after two refusals it must still be empty.
        int loaded = names_load(4, &named);
        std::string load_output = captured_stdout();
        capture_stdout();
        int renamed = names_rename_in_file(4, 0, 3, "three", &named);
        std::string rename_output = captured_stdout();

        // The folder holds the same names as before, so neither a temporary file nor a newly
        // created end is left, on success and on refusal alike.
        EXPECT_EQ(list_directory("STYLES"), styles_before) << c.what;
        if (!target.empty()) {
            EXPECT_EQ(link_target(names_link), target) << c.what << ": the link is still that link";
        }
        for (size_t i = 0; i < watched.size(); i++) {
            // The end is the one file that is meant to change; its new state is checked in full
            // below.
            if (c.end != nullptr && watched[i] == c.end) {
                continue;
            }
            if (c.setup == 2 && watched[i] == outside) {
                // The other name of the end keeps its bytes; only its count falls.
                file_state now = state_of(outside);
                // The outside file had two names and loses one when the end is replaced by a new
                // file, so its count goes from 2 to 1. Contents, mode, inode and time must stay as
                // they were, which would fail if the shared file were written in place.
                was[i].links = 1;
                EXPECT_TRUE(same_state(now, was[i])) << c.what << ": " << watched[i];
                continue;
            }
            EXPECT_TRUE(same_state(state_of(watched[i]), was[i])) << c.what << ": " << watched[i];
        }
        if (c.end != nullptr) {
            EXPECT_EQ(loaded, 0) << c.what;
            EXPECT_EQ(renamed, 0) << c.what << rename_output;
            file_state end = state_of(c.end);
            // With setup 2 the end began with the outside file's "# out" line and not with the
            // shared text, so the new line follows that one.
            const std::string expected = c.setup == 2 ? "# out\nperm 3 three\n" : after;
            EXPECT_EQ(std::string(end.contents.begin(), end.contents.end()), expected) << c.what;
            // The state comes from lstat, so this also rules out that the end itself has become a
            // link.
            EXPECT_TRUE(S_ISREG(end.mode)) << c.what;
            EXPECT_EQ(end.mode & 07777, static_cast<mode_t>(mode)) << c.what;
            // One link in each successful case, also where there were two before: the end is now a
            // file of its own.
            EXPECT_EQ(end.links, 1u) << c.what;
            EXPECT_STREQ(names_get(&named, 0, 3), "three") << c.what;
            if (c.setup == 2) {
                EXPECT_EQ(load_output, "") << c.what;
                // Separating the hard links is reported on writing, with the count found before.
                // The load has nothing to say, as reading does not part the names.
                EXPECT_NE(rename_output.find("\t" + std::string(c.end) +
                                             ": it had 2 hard links; it is replaced by a new "
                                             "file, its other names keep the old bytes\n"),
                          std::string::npos)
                    << rename_output;
            } else {
                EXPECT_EQ(load_output, "") << c.what;
                EXPECT_EQ(rename_output, "") << c.what;
                // Checked here only, because the outside file used with setup 2 has no line for id
                // 1.
                EXPECT_STREQ(names_get(&named, 0, 1), "one") << c.what;
            }
        } else {
            EXPECT_EQ(loaded, -1) << c.what;
            EXPECT_EQ(renamed, -1) << c.what;
            // The load puts the path on one line and the reason on the next, while the rename
            // below puts both on a single line. Both quote the target as the link spells it, not
            // the path it resolves to.
            EXPECT_NE(load_output.find("\t" + names_link + "\na symbolic link to " + c.refusal +
                                       "; it is not read\n"),
                      std::string::npos)
                << c.what << ": " << load_output;
            EXPECT_NE(rename_output.find("\t" + names_link + ": a symbolic link to " + c.refusal +
                                         "; not written\n"),
                      std::string::npos)
                << c.what << ": " << rename_output;
            // A target may hold control bytes, and printing them raw would let a file name steer
            // the terminal. The last case expects them as \033 and \a inside quotes, and no
            // refusal may contain a real escape byte.
            EXPECT_EQ(rename_output.find('\x1b'), std::string::npos) << c.what;
            EXPECT_TRUE(named.name[0].empty() && named.name[1].empty()) << c.what;
        }
    }
    // unlink removes the link itself and leaves the STYLES/ folder behind it alone.
    unlink(styles_elsewhere.c_str());
}
