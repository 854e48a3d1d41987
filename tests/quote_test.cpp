// Names and lines for the terminal: plain ones as they are, anything that a
// terminal could take as a control quoted, long names cut.
#include <gtest/gtest.h>

#include "quote.h"

// Pins down how names and lines are made printable. quote_name leaves a plain name bare, and
// otherwise wraps it in double quotes with backslash escapes, while quote_text adds no quotes and
// keeps tabs. Valid UTF-8 letters pass through both, but bytes of a C1 control come out in octal,
// so 0x9b shows as \233.
TEST(quote_name, plain_names_stay_and_every_control_is_quoted_as_git_does) {
    const struct {
        const char *what;
        std::string name;
        std::string shown;
    } cases[] = {
        {"a plain path", "LEVELS/TEMP003.OBS", "LEVELS/TEMP003.OBS"},
        {"a space and UTF-8", "Niveaux d\xc3\xa9j\xc3\xa0 faits/a b",
         "Niveaux d\xc3\xa9j\xc3\xa0 faits/a b"},
        {"an escape sequence that clears the screen", "x\x1b[2Jy", "\"x\\033[2Jy\""},
        {"a title-setting sequence", "\x1b]0;owned\x07", "\"\\033]0;owned\\a\""},
        {"a newline and a tab", "a\nb\tc", "\"a\\nb\\tc\""},
        {"a quote and a backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"a C1 control in UTF-8 (CSI)",
         "a\xc2\x9b"
         "2J",
         "\"a\\302\\2332J\""},
        {"a byte that is no UTF-8", "a\xff", "\"a\\377\""},
        {"an overlong slash", "a\xc0\xaf", "\"a\\300\\257\""},
        {"delete", "a\x7f", "\"a\\177\""},
        {"the empty name", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(quote_name(c.name), c.shown) << c.what;
    }
}

// A name of exactly the limit stays bare; a longer one is quoted even if plain, with the dots
// outside the quotes.
TEST(quote_name, a_long_name_is_cut_and_says_so) {
    std::string exactly(quote_name_max, 'a');
    EXPECT_EQ(quote_name(exactly), exactly);
    std::string longer(20000, 'b');
    std::string shown = quote_name(longer);
    EXPECT_EQ(shown, "\"" + std::string(quote_name_max, 'b') + "\"...");
    // A character is never cut in two.
    std::string wide = std::string(quote_name_max - 1, 'c') + "\xc3\xa9" + "d";
    // The two-byte character would straddle the limit, so the cut falls before it, one byte short.
    EXPECT_EQ(quote_name(wide), "\"" + std::string(quote_name_max - 1, 'c') + "\"...");
}

TEST(quote_text, a_line_keeps_its_tabs_and_words_and_loses_its_controls) {
    EXPECT_EQ(quote_text("src/level.cpp:48\tLEVELS/a: not acted on"),
              "src/level.cpp:48\tLEVELS/a: not acted on");
    // Line ends become octal here, \015\012, where quote_name writes a newline as \n.
    EXPECT_EQ(quote_text("a link to /x\x1b[2J\r\n"), "a link to /x\\033[2J\\015\\012");
    EXPECT_EQ(quote_text("d\xc3\xa9j\xc3\xa0 \xc2\x9b"), "d\xc3\xa9j\xc3\xa0 \\302\\233");
}
