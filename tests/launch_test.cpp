// Outside programs run from a key: the splitting of their line into words,
// the placeholders, the start without a shell, the save before it and the
// reaping of the program.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "edit.h"
#include "editor_fixture.h"
#include "history.h"
#include "launch.h"
#include "session.h"

namespace {

// Checks each stage of a key's command on its own, then the whole of it through the editor. A line
// goes through launch_split into words, launch_arguments fills those words in, launch_spawn starts
// them, and the wait status ends as text from launch_exit_text. The process tests run a small
// script that records the arguments it was given, so what arrived can be compared byte for byte.
// The editor tests go through launch_run and launch_reap instead, which share the command's pid:
// nonzero from the start until the reaping, and zero when nothing runs.
struct split_case {
    const char *text;
    std::vector<std::string> words;
};

TEST(launch_split, quotes_as_a_shell_has_them_and_nothing_expands) {
    const std::vector<split_case> cases = {
        {"game", {"game"}},
        {"  dosbox   -c  x\t", {"dosbox", "-c", "x"}},
        {"dosbox -c \"mount c {data}\" -c \"c:\\\\game.exe {level}\"",
         {"dosbox", "-c", "mount c {data}", "-c", "c:\\game.exe {level}"}},
        {"a 'b c' \"d e\" f\\ g", {"a", "b c", "d e", "f g"}},
        {"'it''s' \"\" ''", {"its", "", ""}},
        {"x\"a\"'b'c", {"xabc"}},
        {"'$HOME ~ * ; | & `x`'", {"$HOME ~ * ; | & `x`"}},
        {"\"\\$HOME \\\" \\\\ \\` \\n\"", {"$HOME \" \\ ` \\n"}},
        {"\\; \\| \\$x ~/game *.exe", {";", "|", "$x", "~/game", "*.exe"}},
        {"run {level3} {data}/LEVELS {x {} {level",
         {"run", "{level3}", "{data}/LEVELS", "{x", "{}", "{level"}},
    };
    for (const split_case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> words;
        std::string reason;
        ASSERT_EQ(launch_split(c.text, &words, &reason), 0) << reason;
        EXPECT_EQ(words, c.words);
    }
}

// The reason is compared in full, so a change to the wording in launch_split has to be made here
// too.
struct refusal_case {
    const char *text;
    std::string reason;
};

TEST(launch_split, refuses_what_a_shell_would_read_otherwise_with_the_reason) {
    // The tail shared by the refused operators; each case puts the offending character in front of
    // it.
    const std::string operators = " outside quotes: no shell runs the line, so it would be passed "
                                  "on as it is; quote it to mean that";
    // In "a\" the escaped quote doesn't close the string, so it gets the same reason as a string
    // that was never closed. Placeholder names are checked inside quotes as well and are case
    // sensitive, which is why '{Data}' is refused although single quotes keep $ and ; literal.
    const std::vector<refusal_case> cases = {
        {"", "no program named"},
        {"   ", "no program named"},
        {"game 'level", "a ' without its closing '"},
        {"game \"level", "a \" without its closing \""},
        {"game \"a\\\"", "a \" without its closing \""},
        {"game level\\", "a \\ at the end, before nothing"},
        {"game ; rm -rf x", "a ;" + operators},
        {"game | tee", "a |" + operators},
        {"game &", "a &" + operators},
        {"game > out", "a >" + operators},
        {"game < in", "a <" + operators},
        {"game $(id)", "a $" + operators},
        {"game `id`", "a `" + operators},
        {"game $HOME", "a $" + operators},
        {"game {levle}",
         "unknown placeholder {levle} (the placeholders are {data}, {level} and {level3})"},
        {"game '{Data}'",
         "unknown placeholder {Data} (the placeholders are {data}, {level} and {level3})"},
    };
    for (const refusal_case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> words;
        std::string reason;
        EXPECT_EQ(launch_split(c.text, &words, &reason), -1);
        EXPECT_EQ(reason, c.reason);
    }
}

// Filling in happens after the splitting, so a folder name with spaces, quotes or semicolons needs
// no quoting and stays within its word. For level 7, {level}{level3}{data} becomes 7, then 007,
// then the path, joined without a gap.
TEST(launch_arguments, placeholders_are_filled_in_inside_the_words) {
    std::vector<std::string> words = {"{data}", "c:\\game.exe {level}", "L{level3}.DAT",
                                      "{level}{level3}{data}", "{level3"};
    EXPECT_EQ(launch_arguments(words, "/a b/c'd\"e;f", 7),
              (std::vector<std::string>{"/a b/c'd\"e;f", "c:\\game.exe 7", "L007.DAT",
                                        "7007/a b/c'd\"e;f", "{level3"}));
    // What a placeholder is replaced by is not looked at again.
    EXPECT_EQ(launch_arguments({"{data}"}, "/x/{level}", 12),
              std::vector<std::string>{"/x/{level}"});
    // Three digits are a minimum width, not a limit: 7 is padded to 007, but 1234 keeps its four
    // digits.
    EXPECT_EQ(launch_arguments({"{level3}", "{level}"}, "/", 1234),
              (std::vector<std::string>{"1234", "1234"}));
}

// These are raw wait statuses, where the exit code sits in the second byte and a signal number in
// the low bits. So 3 << 8 is an exit with 3, while a plain 9 is death by signal 9.
TEST(launch_exit_text, tells_a_status_from_a_signal) {
    EXPECT_EQ(launch_exit_text(0), "status 0");
    EXPECT_EQ(launch_exit_text(3 << 8), "status 3");
    EXPECT_EQ(launch_exit_text(9), "signal 9 (Killed)");
}

// A test program that writes its arguments after the first, each ended by
// a NUL byte, into the file the first names.
std::string write_arguments_script(const std::string &directory) {
    std::string path = directory + "/write-arguments";
    // The output is written under a .part name and then renamed, so a file under the final name is
    // complete. Exit status 3 can't be mistaken for the 0 of an ordinary success.
    std::string text = "#!/bin/sh\nout=$1\nshift\nprintf '%s\\0' \"$@\" >\"$out.part\"\n"
                       "mv \"$out.part\" \"$out\"\nexit 3\n";
    write_file(path, bytes(text.begin(), text.end()));
    EXPECT_EQ(chmod(path.c_str(), 0755), 0);
    return path;
}

// Splits at the NUL bytes, which can't occur within an argument, so spaces and newlines in one are
// harmless. A word is added at each NUL even when nothing came before it, which keeps empty
// arguments in the list.
std::vector<std::string> arguments_written(const std::string &path) {
    bytes contents = read_file(path);
    std::vector<std::string> out;
    std::string each;
    for (Uint8 c : contents) {
        if (c == 0) {
            out.push_back(each);
            each.clear();
        } else {
            each += static_cast<char>(c);
        }
    }
    return out;
}

// Blocks until the child ends and reaps it. The raw status is returned, ready for
// launch_exit_text.
int wait_for(pid_t pid) {
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return status;
}

class launch_program : public scratch_test {};

TEST_F(launch_program, the_arguments_reach_it_exactly_without_a_shell) {
    std::string script = write_arguments_script(directory);
    // A data folder whose name a shell would split, expand and run.
    std::string data = directory + "/my data; touch \"pwned\" $(touch pwned2) `touch pwned3`";
    ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
    std::vector<std::string> words;
    std::string reason;
    // The script's path stands in single quotes so that it stays one word whatever the scratch
    // folder is called. The output name is relative, so the program has to run in the test's own
    // working directory for the file to be found below.
    ASSERT_EQ(launch_split("'" + script +
                               "' out.bin -c \"mount c {data}\" -c \"c:\\\\game.exe {level}\" "
                               "'a \"b\" c' \"semi;colon\" it\\'s \"\" {level3} *",
                           &words, &reason),
              0)
        << reason;
    pid_t pid = 0;
    ASSERT_EQ(launch_spawn(launch_arguments(words, data, 42), &pid, &reason), 0) << reason;
    EXPECT_EQ(launch_exit_text(wait_for(pid)), "status 3");
    // The script shifts its first argument away, so out.bin isn't in this list. The empty word and
    // the bare * must both still be there.
    EXPECT_EQ(arguments_written("out.bin"),
              (std::vector<std::string>{"-c", "mount c " + data, "-c", "c:\\game.exe 42",
                                        "a \"b\" c", "semi;colon", "it's", "", "042", "*"}));
    // These files would turn up in the working directory if a shell had evaluated the folder's
    // name.
    EXPECT_FALSE(file_exists("pwned"));
    EXPECT_FALSE(file_exists("pwned2"));
    EXPECT_FALSE(file_exists("pwned3"));
}

// A program comes from the user, never from the data folder: a relative
// name from the preferences file's folder, a bare one only through PATH's
// absolute folders other than the data folder.
TEST_F(launch_program, a_program_is_found_from_the_user_and_never_from_the_data_folder) {
    // Here pack plays the data folder and config the folder of the preferences file.
    std::string pack = directory + "/pack";
    std::string tools = directory + "/tools";
    std::string config = directory + "/config";
    for (const std::string &folder : {pack, tools, config}) {
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    }
    bytes script = {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'};
    // Each name exists in pack and also in one permitted folder, so a search that wrongly looks in
    // pack gives a wrong path instead of just failing.
    for (const std::string &program :
         {pack + "/my-checker", pack + "/checker", tools + "/checker", config + "/my-checker"}) {
        write_file(program, script);
        ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    }
    // With pack as the working directory, an empty PATH entry and a "." entry both mean the data
    // folder, which is what the cases below rely on.
    ASSERT_EQ(chdir(pack.c_str()), 0);
    const char *previous = getenv("PATH");
    // Copied into a string because the setenv calls below may invalidate the pointer that getenv
    // returned.
    std::string kept = previous != nullptr ? previous : "";
    // The absolute name is tried with an empty PATH to show that no search is made for it. A
    // relative name is joined to the folder without tidying, hence the /./ in the expected path.
    const struct {
        const char *what;
        std::string program;
        std::string path;
        std::string found; // "" when it is refused
    } cases[] = {
        {"a relative name, from the preferences' folder", "./my-checker", "/usr/bin",
         config + "/./my-checker"},
        {"an absolute name as it is", tools + "/checker", "", tools + "/checker"},
        {"a bare name through an empty PATH entry", "checker", ":" + tools, tools + "/checker"},
        {"a bare name through a relative PATH entry", "checker", "." + std::string(":") + tools,
         tools + "/checker"},
        {"a bare name through the data folder by its absolute path", "checker", pack + ":" + tools,
         tools + "/checker"},
        {"a bare name found only in the data folder", "checker", ":.:" + pack, ""},
    };
    for (const auto &c : cases) {
        setenv("PATH", c.path.c_str(), 1);
        std::string found, reason;
        int result = launch_resolve(c.program, config, pack, &found, &reason);
        EXPECT_EQ(result, c.found.empty() ? -1 : 0) << c.what << ": " << reason;
        if (!c.found.empty()) {
            EXPECT_EQ(found, c.found) << c.what;
        } else {
            EXPECT_EQ(reason, "not found in the absolute folders of PATH") << c.what;
        }
    }
    // PATH and the working directory belong to the whole process, so both are put back for the
    // tests that follow. The loop uses only EXPECT checks, so a failed case doesn't skip this.
    setenv("PATH", kept.c_str(), 1);
    ASSERT_EQ(chdir(directory.c_str()), 0);
}

// A failed start is reported by launch_spawn itself, with the system's error text as the reason,
// and not later through the child's exit status.
TEST_F(launch_program, a_program_that_cannot_start_says_why) {
    pid_t pid = 0;
    std::string reason;
    EXPECT_EQ(launch_spawn({"no-such-program-of-quorvedit"}, &pid, &reason), -1);
    EXPECT_EQ(reason, "No such file or directory");
    write_file("not-executable", bytes{'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'});
    EXPECT_EQ(launch_spawn({directory + "/not-executable"}, &pid, &reason), -1);
    EXPECT_EQ(reason, "Permission denied");
    EXPECT_EQ(launch_spawn({""}, &pid, &reason), -1);
    EXPECT_EQ(reason, "no program named");
}

TEST_F(launch_program, gets_no_descriptor_of_the_editor_but_its_standard_ones) {
    int fd = open(directory.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // A descriptor made by dup2 doesn't have close-on-exec set, so 37 would reach the program
    // unless launch_spawn keeps it back.
    ASSERT_EQ(dup2(fd, 37), 37);
    pid_t pid = 0;
    std::string reason;
    // The closing true is needed for status 0: the last test, for 37, is expected to fail and
    // would otherwise set the shell's exit status.
    ASSERT_EQ(launch_spawn({"sh", "-c",
                            "for n in 0 1 2 37; do [ -e /proc/self/fd/$n ] && printf \"$n \"; "
                            "done >fds; true"},
                           &pid, &reason),
              0)
        << reason;
    EXPECT_EQ(launch_exit_text(wait_for(pid)), "status 0");
    // The shell opened fds itself as 1, so 1 shows; 37 must not.
    bytes written = read_file("fds");
    EXPECT_EQ(std::string(written.begin(), written.end()), "0 1 2 ");
    close(37);
    close(fd);
}

// The key's command in the editor: the save first, and the program's line.
class editor_launch : public editor_test {
  protected:
    // The level is opened after the base fixture is ready, and the command is registered last
    // because its words contain the script's path. Its other fields start at zero, so it has no
    // modifiers and no running process.
    void SetUp() override {
        editor_test::SetUp();
        open_saved_level_seven();
        script = write_arguments_script(directory);
        launch_struct command = {};
        command.sym = SDLK_F5;
        command.key = "F5";
        command.words = {script, directory + "/out.bin", "{data}", "{level}", "{level3}"};
        launch_set_commands({command});
    }
    // The program is reaped first, while its command is still registered and before the base
    // fixture is torn down. The commands and the history outlive a single test, so they are
    // emptied here.
    void TearDown() override {
        finish();
        launch_set_commands({});
        history_clear(&history);
        editor_test::TearDown();
    }
    // Reaps until the program ended (it ends at once); its lines captured.
    std::string finish() {
        capture_stdout();
        launch_struct *command = launch_find(SDLK_F5, 0);
        // Waits at most 1000 times 10 ms, about ten seconds, for launch_reap to set the pid back
        // to zero. The command is null when a test has replaced the F5 command with its own, and
        // then there is nothing to wait for.
        for (int i = 0; i < 1000 && command != nullptr && command->pid != 0; i++) {
            launch_reap();
            usleep(10000);
        }
        return captured_stdout();
    }
    std::string script;
};

TEST_F(editor_launch, unsaved_edits_are_saved_first_and_the_program_gets_the_folder_and_number) {
    move_object(0, 0, 8, 0);
    launch_struct *command = launch_find(SDLK_F5, 0);
    ASSERT_NE(command, nullptr);
    capture_stdout();
    ASSERT_EQ(launch_run(command, directory, 7), 0);
    std::string said = captured_stdout();
    // Built after launch_run because the process number is known only then.
    std::string started =
        "F5: " + script + " started (process " + std::to_string(command->pid) + ")\n";
    // One comparison of the whole text also fixes the order: the announcement, the save, then the
    // start.
    EXPECT_EQ(
        said,
        "F5: level 7 has unsaved edits; saving it before " + script +
            " starts\nLEVELS/LEVEL007.DAT, LEVELS/TEMP004.OBS and LEVELS/PERM005.OBS saved\n" +
            started);
    EXPECT_EQ(read_file("LEVELS/PERM005.OBS"), level_objects_bytes({{100, 24, 8, -1}}));
    EXPECT_FALSE(session_unsaved());
    // Started again while it runs: it is not. (It may have ended already,
    // but is not reaped before launch_reap.)
    capture_stdout();
    EXPECT_EQ(launch_run(command, directory, 7), -1);
    EXPECT_EQ(captured_stdout(), "F5: " + script + " still runs (process " +
                                     std::to_string(command->pid) + "); it is not started again\n");
    // Reaping has to come before reading out.bin, since only then has the script surely finished.
    // It also sets the pid to zero, which lets the same command start again below.
    EXPECT_EQ(finish(), "F5: " + script + " ended with status 3\n");
    EXPECT_EQ(arguments_written("out.bin"), (std::vector<std::string>{directory, "7", "007"}));
    // Without edits nothing is saved; the program starts again.
    capture_stdout();
    ASSERT_EQ(launch_run(command, directory, 7), 0);
    EXPECT_EQ(captured_stdout(),
              "F5: " + script + " started (process " + std::to_string(command->pid) + ")\n");
}

TEST_F(editor_launch, a_failed_save_starts_nothing) {
    move_object(0, 0, 8, 0);
    // With the folder moved away the save has nowhere to write, so it fails while the edit stays
    // pending.
    ASSERT_EQ(rename("LEVELS", "gone"), 0);
    launch_struct *command = launch_find(SDLK_F5, 0);
    capture_stdout();
    EXPECT_EQ(launch_run(command, directory, 7), -1);
    std::string said = captured_stdout();
    std::string first = "F5: level 7 has unsaved edits; saving it before " + script + " starts\n";
    // Only the first line and the last message are checked, leaving room for the save's own error
    // text between them.
    EXPECT_EQ(said.compare(0, first.size(), first), 0) << said;
    EXPECT_NE(said.find("\nF5: the level was not saved, so " + script + " was not started\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(command->pid, 0);
    EXPECT_FALSE(file_exists("out.bin"));

    // A level that did not load is never saved, so its edits start nothing either.
    ASSERT_EQ(rename("gone", "LEVELS"), 0);
    // The edit is still unsaved after the failed attempt, so launch_run tries to save again and
    // this time is stopped by the flag, although the folder is back.
    session.level_loaded = false;
    capture_stdout();
    EXPECT_EQ(launch_run(command, directory, 7), -1);
    EXPECT_EQ(captured_stdout(), "F5: level 7 has unsaved edits; saving it before " + script +
                                     " starts\nLEVELS/LEVEL007.DAT did not load, nothing was "
                                     "written\nF5: the level was not saved, so " +
                                     script + " was not started\n");
    EXPECT_FALSE(file_exists("out.bin"));
}

TEST_F(editor_launch, a_program_that_cannot_start_is_one_line_with_the_reason) {
    launch_struct command = {};
    command.sym = SDLK_F6;
    command.key = "F6";
    command.words = {"no-such-program-of-quorvedit", "{level}"};
    launch_set_commands({command});
    capture_stdout();
    EXPECT_EQ(launch_run(launch_find(SDLK_F6, 0), directory, 7), -1);
    std::string said = captured_stdout();
    // The message begins with a source position that ends at the tab. Comparing from the tab on
    // keeps the test independent of line numbers. The reason differs from the one launch_spawn
    // gives for the same name, because launch_run looks the program up first.
    EXPECT_EQ(said.substr(said.find('\t')),
              "\tF6: no-such-program-of-quorvedit cannot start: not found in the absolute "
              "folders of PATH\n");
    EXPECT_EQ(said.compare(0, 15, "src/launch.cpp:"), 0) << said;
    EXPECT_EQ(launch_find(SDLK_F6, 0)->pid, 0);
    // Without the data folder's path a command that names it does not start.
    launch_struct folder = command;
    // The program true can be found, so the empty folder path passed below is the only thing left
    // to stop the start.
    folder.words = {"true", "{data}"};
    launch_set_commands({folder});
    capture_stdout();
    EXPECT_EQ(launch_run(launch_find(SDLK_F6, 0), "", 7), -1);
    said = captured_stdout();
    EXPECT_EQ(said.substr(said.find('\t')),
              "\tF6: true cannot start: the data folder's path is not known\n");
    EXPECT_EQ(launch_find(SDLK_F6, 0)->pid, 0);
}

} // namespace
