// The command every recovery hint gives: it names the data folder, so that
// it opens the copy from any working directory, quoted so that a shell reads
// the folder back as it is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "recovery.h"
#include "test_support.h"

namespace {

TEST(recovery_command, names_the_folder_quoted_only_when_a_shell_needs_it) {
    const struct {
        const char *folder;
        int level;
        const char *command;
    } cases[] = {
        {"/home/ann/games/mine", 3, "quorvedit --data /home/ann/games/mine 3 --recover"},
        {"/a/b-c_d.e+f,g:h@i%j=k", 0, "quorvedit --data /a/b-c_d.e+f,g:h@i%j=k 0 --recover"},
        {"/home/ann/My Games", 12, "quorvedit --data '/home/ann/My Games' 12 --recover"},
        {"/tmp/it's", 1, "quorvedit --data '/tmp/it'\\''s' 1 --recover"},
        {"/tmp/$(rm -rf ~);x", 2, "quorvedit --data '/tmp/$(rm -rf ~);x' 2 --recover"},
        {"/tmp/\xc3\xa9t\xc3\xa9", 4, "quorvedit --data '/tmp/\xc3\xa9t\xc3\xa9' 4 --recover"},
        {"/tmp/a\nb", 5, "quorvedit --data '/tmp/a\nb' 5 --recover"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(recovery_open_command(c.folder, c.level), c.command);
    }
}

TEST(recovery_command, a_shell_reads_the_quoted_folder_back_as_it_is) {
    const std::string folders[] = {"/home/ann/My Games", "/tmp/it's", "/tmp/$(echo no);`x`|y&z",
                                   "/tmp/\"quoted\" \\ back", "/tmp/a\nb"};
    for (const std::string &folder : folders) {
        SCOPED_TRACE(folder);
        // The shell's words of the command: the folder is the third.
        char path[] = "/tmp/quorvedit-command-XXXXXX";
        int descriptor = mkstemp(path);
        ASSERT_GE(descriptor, 0);
        std::string script = "set -- " + recovery_open_command(folder, 7) + "\nprintf %s \"$3\"\n";
        ASSERT_EQ(write(descriptor, script.data(), script.size()),
                  static_cast<ssize_t>(script.size()));
        close(descriptor);
        FILE *shell = popen((std::string("sh ") + path).c_str(), "r");
        ASSERT_NE(shell, nullptr);
        std::string read;
        char buffer[256];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, shell)) > 0) {
            read.append(buffer, n);
        }
        EXPECT_EQ(pclose(shell), 0);
        unlink(path);
        EXPECT_EQ(read, folder);
    }
}

} // namespace
