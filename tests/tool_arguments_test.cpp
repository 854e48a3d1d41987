// The arguments that quorvedit-style and quorvedit-level read alike: the
// same wrong arguments give each tool the same line (but for its name, its
// usage and its word for a number) and the same exit status; and the whole
// decimal numbers they take.
#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "level_tool.h"
#include "quorvedit_version.h"
#include "style_tool.h"
#include "test_support.h"
#include "tool_arguments.h"

namespace {

struct tool_case {
    const char *program;
    int (*main_function)(int, char **);
    const char *usage;
    // What the tool calls the number of its files, and its line for one that is not.
    const char *number;
    const char *number_rule;
    // The first file that check 7 reads.
    const char *seventh_file;
};

const tool_case tools[] = {
    {"quorvedit-style", style_tool_main,
     "usage: quorvedit-style [-C DIR] export N DIR | import DIR N [--nearest] [--fill INDEX] | "
     "check N | show N | show FILE\n",
     "N", "N is a decimal number, not ", "STYLES/DATA007.PAL"},
    {"quorvedit-level", level_tool_main,
     "usage: quorvedit-level [-C DIR] export LEVEL [-o FILE] | import FILE LEVEL | show FILE "
     "[--style N] | check LEVEL | new LEVEL [--like M]\n",
     "LEVEL", "LEVEL is a whole number from 0 to 999, not ", "LEVELS/LEVEL007.DAT"},
};

// line with PROGRAM, NUMBER and RULE put for the tool's own.
std::string for_tool(const tool_case &tool, std::string line) {
    for (const auto &[word, value] : {std::pair<std::string, std::string>{"PROGRAM", tool.program},
                                      {"NUMBER", tool.number},
                                      {"RULE", tool.number_rule}}) {
        for (size_t at = line.find(word); at != std::string::npos; at = line.find(word, at)) {
            line.replace(at, word.size(), value);
            at += value.size();
        }
    }
    return line;
}

class tool_arguments_test : public scratch_test {};

} // namespace

TEST_F(tool_arguments_test, both_tools_refuse_the_same_wrong_arguments_with_the_same_lines) {
    struct argument_case {
        std::vector<std::string> arguments;
        int status;
        const char *line;
        // Whether the usage line follows it.
        bool usage;
    };
    const std::vector<argument_case> cases = {
        {{}, 2, "PROGRAM: a command is needed", true},
        {{"frobnicate", "1"}, 2, "PROGRAM: unknown command frobnicate", true},
        {{"check", "1", "-x"}, 2, "PROGRAM: unknown option -x", true},
        {{"check", "--like", "1"}, 2, "PROGRAM: unknown option --like", true},
        // A number with a sign is an option to both, not a number.
        {{"check", "-3"}, 2, "PROGRAM: unknown option -3", true},
        // "-" alone is an operand.
        {{"check", "-"}, 2, "PROGRAM: RULE-", true},
        {{"check", "12abc"}, 2, "PROGRAM: RULE12abc", true},
        {{"check", ""}, 2, "PROGRAM: RULE", true},
        {{"check", "+3"}, 2, "PROGRAM: RULE+3", true},
        {{"check", " 3"}, 2, "PROGRAM: RULE 3", true},
        {{"check", "3 "}, 2, "PROGRAM: RULE3 ", true},
        {{"check", "0x1"}, 2, "PROGRAM: RULE0x1", true},
        {{"check", "99999999999"}, 2, "PROGRAM: RULE99999999999", true},
        {{"check"}, 2, "PROGRAM: check takes one NUMBER", true},
        {{"check", "1", "2"}, 2, "PROGRAM: check takes one NUMBER", true},
        {{"-C"}, 2, "PROGRAM: -C needs DIR", true},
        {{"check", "1", "--data"}, 2, "PROGRAM: --data needs DIR", true},
        {{"--data=", "check", "1"}, 2, "PROGRAM: --data needs DIR", true},
        {{"-C", "nowhere", "check", "1"},
         1,
         "PROGRAM: -C nowhere: No such file or directory",
         false},
        {{"--data=nowhere", "check", "1"},
         1,
         "PROGRAM: --data nowhere: No such file or directory",
         false},
    };
    for (const tool_case &tool : tools) {
        for (const argument_case &c : cases) {
            std::string what = tool.program;
            for (const std::string &argument : c.arguments) {
                what += " [" + argument + "]";
            }
            SCOPED_TRACE(what);
            std::string output;
            EXPECT_EQ(run_main(tool.main_function, tool.program, c.arguments, &output), c.status);
            // -C may have entered a folder.
            ASSERT_EQ(chdir(directory.c_str()), 0);
            EXPECT_EQ(output, for_tool(tool, c.line) + "\n" + (c.usage ? tool.usage : ""));
        }
    }
}

TEST_F(tool_arguments_test, both_tools_take_a_number_with_leading_zeros_and_answer_help_first) {
    for (const tool_case &tool : tools) {
        SCOPED_TRACE(tool.program);
        // No data here: the tool goes on to read number 7's files and says
        // they are missing, never that 007 is not a number.
        std::string output;
        run_main(tool.main_function, tool.program, {"check", "007"}, &output);
        EXPECT_NE(output.find(tool.seventh_file), std::string::npos) << output;
        EXPECT_EQ(output.find(tool.program), std::string::npos) << output;
        EXPECT_EQ(output.find(tool.usage), std::string::npos) << output;

        // --help and --version come before anything else is looked at.
        EXPECT_EQ(
            run_main(tool.main_function, tool.program, {"-C", "nowhere", "x", "--help"}, &output),
            0);
        EXPECT_EQ(output.substr(0, strlen(tool.usage)), tool.usage);
        EXPECT_NE(output.find("Exit status"), std::string::npos) << output;
        EXPECT_EQ(run_main(tool.main_function, tool.program, {"frobnicate", "--version"}, &output),
                  0);
        EXPECT_EQ(output, std::string(tool.program) + " " + QUORVEDIT_VERSION + "\n" +
                              QUORVEDIT_LICENSE_TEXT);
    }
}

TEST(tool_arguments, a_number_is_whole_decimal_digits_up_to_its_most) {
    struct number_case {
        const char *text;
        long most;
        int value; // -1: not a number
    };
    const std::vector<number_case> cases = {
        {"0", 255, 0},
        {"007", 255, 7},
        {"255", 255, 255},
        {"256", 255, -1},
        {"2147483647", INT_MAX, INT_MAX},
        {"2147483648", INT_MAX, -1},
        {"99999999999999999999", INT_MAX, -1},
        {"", 255, -1},
        {"12abc", 255, -1},
        {"-3", 255, -1},
        {"+3", 255, -1},
        {" 3", 255, -1},
        {"3 ", 255, -1},
        {"0x1", 255, -1},
        {"1e2", 255, -1},
    };
    for (const number_case &c : cases) {
        SCOPED_TRACE(c.text);
        int n = -7;
        EXPECT_EQ(tool_arguments_number(c.text, c.most, &n), c.value >= 0);
        // Untouched when it is not a number.
        EXPECT_EQ(n, c.value >= 0 ? c.value : -7);
    }
}
