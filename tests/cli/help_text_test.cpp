/*
 * Checks how the help text is laid out: wrappedHelp reflows each line to a width, the whole
 * program's help at a chosen width keeps every line inside it and loses no word, and nearestName
 * offers the closest known command name for a mistyped one, or nothing. The wrap cases compare
 * exact output, so a change to where a line breaks or how far a continuation is indented shows up
 * here.
 */
#include "cli/help_text.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <string_view>

#include "cli_run.h"

namespace {

struct WrapCase {
    std::string_view help;
    std::size_t width;
    std::string_view wrapped;
};

// The third argument, 14, is the column under which the continuation of an option line starts, as
// in the "--osc MHZ" case. A plain line continues at its own indent: 0 for "Exit status", 4 for
// the indented case. At width 20, "Exit status: 0 done," is exactly 20 characters, so it stays
// whole on the first line. A word longer than the width sits alone on its line, and a blank line
// survives.
TEST(HelpText, WrapsLongLinesUnderTheirColumn) {
    const WrapCase cases[] = {
        {"short line\n", 20, "short line\n"},
        {"Exit status: 0 done, 1 refused, 2 bad usage.\n", 20,
         "Exit status: 0 done,\n1 refused, 2 bad\nusage.\n"},
        {"  --osc MHZ   oscillator frequency in MHz (required)\n", 32,
         "  --osc MHZ   oscillator\n"
         "              frequency in MHz\n"
         "              (required)\n"},
        {"    indented words go on indented\n", 20, "    indented words\n    go on indented\n"},
        {"  a-word-longer-than-the-width stays whole\n", 10,
         "  a-word-longer-than-the-width\n  stays\n  whole\n"},
        {"one\n\ntwo\n", 3, "one\n\ntwo\n"},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.help);
        EXPECT_EQ(cli::wrappedHelp(c.help, c.width, 14), c.wrapped);
    }
}

// The plain run uses the default width, so only the words and their order are compared, not where
// the lines break.
TEST(HelpText, TheProgramsHelpKeepsEveryWordWithinTheWidth) {
    const CliRun plain = runCli({"analyse", "--help"});
    std::ostringstream out;
    std::istringstream in;
    std::ostringstream err;
    const std::vector<std::string> args{"analyse", "--help"};
    ASSERT_EQ(cli::runTorvoPll(args, in, out, err, {.helpWidth = 60}), 0);
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 60u) << line;
    }
    // Splitting on whitespace and joining with single spaces makes texts that differ only in line
    // breaks and indentation compare equal.
    const auto wordsOf = [](const std::string& text) {
        std::istringstream stream(text);
        std::string word;
        std::string all;
        while (stream >> word) {
            all += word + " ";
        }
        return all;
    };
    EXPECT_EQ(wordsOf(out.str()), wordsOf(plain.out));
}

// "analyz" must go to "analyze" and not "analyse": adding one 'e' reaches the first, while the
// second also needs 'z' changed. An exact name comes back as itself, and an empty or far-off word
// gives an empty answer.
TEST(HelpText, NamesTheNearestName) {
    constexpr std::array<std::string_view, 6> kNames{"design",    "analyse", "response",
                                                     "transient", "solve",   "analyze"};
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"desing", "design"},
        {"analyse", "analyse"},
        {"analyz", "analyze"},
        {"solver", "solve"},
        {"respones", "response"},
        {"", ""},
        {"help", ""},
        {"/?", ""},
        {"x", ""},
    };
    for (const auto& [word, nearest] : cases) {
        EXPECT_EQ(cli::nearestName(word, kNames), nearest) << word;
    }
}

}  // namespace
