// The list of data folders opened before: its text parsed from bytes, a
// stranger's file refused with a reason, at most twenty folders kept, the
// most recent first, and the file replaced whole.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "recent.h"
#include "test_support.h"

namespace {

// Checks the list of recent folders at three levels: its text, the list in memory and the file on
// disk. The text holds one line for each folder, a level, a tab and an absolute path, and
// recent_parse either takes all of it or refuses it with a reason. recent_put_first keeps the
// order and the limit of twenty, and the recent_file tests run recent_read and recent_add against
// a scratch state directory.
std::vector<recent_folder_struct> parsed(const std::string &text, int *result,
                                         std::string *reason) {
    // Starts with a marker entry, so that a caller can tell a list that was replaced, even by an
    // empty one, from a list left alone by a refusal.
    std::vector<recent_folder_struct> folders = {{"/untouched", 1}};
    *result =
        recent_parse(reinterpret_cast<const Uint8 *>(text.data()), text.size(), &folders, reason);
    return folders;
}

TEST(recent, a_list_is_read_line_by_line_and_written_back_byte_for_byte) {
    // Levels 0 and 999 are the two ends of the allowed range.
    const std::string text = "3\t/home/ann/game data\n0\t/srv/levels\n999\t/\n";
    int result = -1;
    std::string reason;
    std::vector<recent_folder_struct> folders = parsed(text, &result, &reason);
    ASSERT_EQ(result, 0) << reason;
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0].path, "/home/ann/game data");
    EXPECT_EQ(folders[0].level, 3);
    EXPECT_EQ(folders[1].path, "/srv/levels");
    EXPECT_EQ(folders[2].level, 999);
    bytes encoded;
    recent_encode(folders, &encoded);
    EXPECT_EQ(std::string(encoded.begin(), encoded.end()), text);
    // An empty file is an empty list.
    EXPECT_EQ(parsed("", &result, &reason).size(), 0u);
    EXPECT_EQ(result, 0);
}

TEST(recent, anything_but_such_a_list_is_refused_and_says_why) {
    std::string too_many;
    // Runs to 20 inclusive and so makes 21 lines. Each is valid and different, which leaves their
    // number as the only reason to refuse them.
    for (int i = 0; i <= 20; i++) {
        too_many += "1\t/f" + std::to_string(i) + "\n";
    }
    // The texts are std::string so that one can hold a NUL; it is built with its length, 7,
    // because a bare literal would end at the NUL. The level 99999999999 does not fit in 32 bits
    // and has to be refused, not wrapped into range.
    const std::pair<std::string, const char *> cases[] = {
        {"3\t/a", "line 1: no newline at its end"},
        {"3 /a\n", "line 1: no tab between the level and the folder"},
        {"1\t/a\n1000\t/b\n", "line 2: the level is not a whole number from 0 to 999"},
        {"-1\t/a\n", "line 1: the level is not a whole number from 0 to 999"},
        {"99999999999\t/x\n", "line 1: the level is not a whole number from 0 to 999"},
        {"\t/a\n", "line 1: the level is not a whole number from 0 to 999"},
        {"1\trelative/path\n", "line 1: not an absolute folder path"},
        {"1\t/a/../etc\n", "line 1: not an absolute folder path"},
        {"1\t/a/./b\n", "line 1: not an absolute folder path"},
        {"1\t/a//b\n", "line 1: not an absolute folder path"},
        {"1\t/a/\n", "line 1: not an absolute folder path"},
        {"1\t/a\x1b[2J\n", "line 1: not an absolute folder path"},
        {std::string("1\t/a\0b\n", 7), "line 1: not an absolute folder path"},
        {"1\t/" + std::string(5000, 'x') + "\n", "line 1: not an absolute folder path"},
        {"1\t/a\n2\t/a\n", "line 2: a folder listed twice"},
        {too_many, "more than 20 folders"},
    };
    for (const auto &c : cases) {
        int result = 0;
        std::string reason;
        std::vector<recent_folder_struct> folders = parsed(c.first, &result, &reason);
        EXPECT_EQ(result, -1) << c.second;
        EXPECT_EQ(reason, c.second);
        ASSERT_EQ(folders.size(), 1u) << "the list is left untouched";
        EXPECT_EQ(folders[0].path, "/untouched");
    }
}

TEST(recent, a_folder_opened_again_moves_first_and_the_oldest_beyond_twenty_go) {
    std::vector<recent_folder_struct> folders;
    for (int i = 0; i < 20; i++) {
        // Each call puts its folder in front, so the list ends up in reverse: /f19 at index 0 and
        // /f0 at index 19.
        recent_put_first(&folders, "/f" + std::to_string(i), i);
    }
    ASSERT_EQ(folders.size(), 20u);
    EXPECT_EQ(folders[0].path, "/f19");
    recent_put_first(&folders, "/f5", 7);
    ASSERT_EQ(folders.size(), 20u);
    EXPECT_EQ(folders[0].path, "/f5");
    EXPECT_EQ(folders[0].level, 7);
    // /f5 stood at index 14, so moving it to the front shifts only the entries before it: /f14
    // goes from 5 to 6. The size stays at 20 because the old entry is moved, not repeated.
    EXPECT_EQ(folders[6].path, "/f14");
    recent_put_first(&folders, "/new", 0);
    ASSERT_EQ(folders.size(), 20u);
    EXPECT_EQ(folders[0].path, "/new");
    EXPECT_EQ(folders[19].path, "/f1") << "/f0, the oldest, is gone";
}

class recent_file : public scratch_test {
  protected:
    std::string path() const {
        return state_directory + "/quorvedit/recent";
    }
};

TEST_F(recent_file, every_added_folder_is_kept_in_the_state_directory) {
    std::vector<recent_folder_struct> folders;
    capture_stdout();
    // With no file yet the read succeeds with an empty list; only a file that is there but
    // unusable gives -1.
    EXPECT_EQ(recent_read(&folders), 0);
    EXPECT_TRUE(folders.empty());
    EXPECT_EQ(recent_add("/games/one", 3), 0);
    EXPECT_EQ(recent_add("/games/two", 0), 0);
    EXPECT_EQ(recent_add("/games/one", 4), 0);
    // A path that could not be read back is not written.
    EXPECT_EQ(recent_add("games/relative", 1), 0);
    EXPECT_EQ(captured_stdout(), "");
    const std::string text = "4\t/games/one\n0\t/games/two\n";
    // /games/one was added again last, so it stands first with its new level 4 and appears once.
    EXPECT_EQ(read_file(path()), bytes(text.begin(), text.end()));
    struct stat status;
    ASSERT_EQ(stat((state_directory + "/quorvedit").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // The list must be the only file left, so a temporary file forgotten while replacing it would
    // show up here.
    EXPECT_EQ(list_directory(state_directory + "/quorvedit"), std::vector<std::string>{"recent"});
}

TEST_F(recent_file, a_strangers_file_is_refused_with_a_line_and_replaced_by_the_next_add) {
    // Made by hand because the cases put their files in place before recent_add has run.
    ASSERT_EQ(mkdir((state_directory + "/quorvedit").c_str(), 0700), 0);
    const std::string elsewhere = directory + "/elsewhere";
    // Holds a valid list, so the link case can be refused only for being a link, not for what it
    // leads to.
    write_file(elsewhere, {'1', '\t', '/', 'x', '\n'});
    struct refusal_case {
        const char *what;
        const char *reason;
    };
    const refusal_case cases[] = {
        {"link", "not a plain file"},
        {"fifo", "not a plain file"},
        {"garbage", "line 1: no tab between the level and the folder"},
        {"long", "larger than any list of recent folders (82080 bytes at most)"},
    };
    for (const refusal_case &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the list the previous round wrote. In the first round there is nothing to
        // remove, and the failure is ignored.
        unlink(path().c_str());
        const std::string what = c.what;
        if (what == "link") {
            // The add further down has to replace the link itself; writing through it would change
            // the file elsewhere, which is compared at the end.
            ASSERT_EQ(symlink(elsewhere.c_str(), path().c_str()), 0);
        } else if (what == "fifo") {
            ASSERT_EQ(mkfifo(path().c_str(), 0600), 0);
        } else if (what == "garbage") {
            write_file(path(), {'h', 'i', '\n'});
        } else {
            write_file(path(), bytes(recent_file_limit + 1, '\n'));
        }
        // Filled beforehand to show that recent_read empties the list when it refuses a file,
        // whereas recent_parse leaves its list untouched.
        std::vector<recent_folder_struct> folders = {{"/x", 1}};
        capture_stdout();
        EXPECT_EQ(recent_read(&folders), -1);
        EXPECT_TRUE(folders.empty());
        expect_reasoned_reports(captured_stdout(), {{"src/recent.cpp", path(), c.reason}});
        // The next folder that opens replaces it with a list of its own.
        capture_stdout();
        EXPECT_EQ(recent_add("/games/three", 2), 0);
        // Ends the capture and drops the text; what the add prints while replacing a refused file
        // is not checked.
        captured_stdout();
        const std::string text = "2\t/games/three\n";
        EXPECT_EQ(read_file(path()), bytes(text.begin(), text.end()));
    }
    // The file the link named is as it was.
    EXPECT_EQ(read_file(elsewhere), (bytes{'1', '\t', '/', 'x', '\n'}));
}

} // namespace
