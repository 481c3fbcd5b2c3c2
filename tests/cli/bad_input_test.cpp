/*
 * Runs the command line in-process on malformed arguments and checks that each refusal is one line
 * on standard error with a fixed prefix, nothing on standard output, and a set exit status. The
 * BadCase table pairs each argument list, built by design or with, with its expected status and
 * exact message. expectOneLine checks the shape, and the loop then checks the text. Complaints
 * from the argument parser are checked only for their shape and their pointer to --help, and a
 * last test covers --version and the help of each subcommand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_run.h"

namespace {

// One refused invocation: the whole argument list, the exit status (2 in the table for input that
// cannot be read or is missing, 1 for readable inputs whose bus goes over the limit), and the
// message.
struct BadCase {
    std::vector<std::string> args;
    int status;
    std::string message;  // the whole line without "torvo-pll: " and the line feed
};

// Builds a design invocation from the three register inputs, with defaults 8, 0 and 2, and appends
// the extra options after them, so a case can spoil one input while the others stay valid.
std::vector<std::string> design(std::vector<std::string> extra, const char* osc = "8",
                                const char* refdv = "0", const char* synr = "2") {
    std::vector<std::string> args{"design", "--osc", osc, "--refdv", refdv, "--synr", synr};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Reuses design's argument list and swaps only its first word, so with("analyse", {"--c", "2x2"})
// gives analyse --osc 8 --refdv 0 --synr 2 --c 2x2.
std::vector<std::string> with(const char* subcommand, std::vector<std::string> extra) {
    std::vector<std::string> args = design(std::move(extra));
    args[0] = subcommand;
    return args;
}

// The line-feed count and the ends_with check together require exactly one line with its line feed
// at the end; the text after << shows the actual error output when a check fails.
void expectOneLine(const CliRun& run, int status) {
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("torvo-pll: ")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.err.ends_with("\n")) << run.err;
}

TEST(BadInput, NamesTheInputAndTheValueOnOneLine) {
    // The bus cases show the bus value rounded to three decimals in the message: 25.000001 with
    // refdv and synr 0 reads 25.000 yet is still refused, and 1e39 prints as inf. A 23-digit synr
    // counts as out of range, not unreadable, while "010" and "0x1" are not register values at
    // all.
    const BadCase cases[] = {
        {design({}, "8x"), 2,
         "--osc: \"8x\" is not a frequency in MHz (examples: 8, 14.745, 1.8432)"},
        {design({}, " 8"), 2,
         "--osc: \" 8\" is not a frequency in MHz (examples: 8, 14.745, 1.8432)"},
        {design({}, "0"), 2, "--osc: \"0\" must be above zero"},
        {design({}, "-8"), 2, "--osc: \"-8\" must be above zero"},
        {design({}, "8", "16"), 2, "--refdv: \"16\" is out of range (0 to 15)"},
        {design({}, "8", "010"), 2, "--refdv: \"010\" is not a register value (0 to 15)"},
        {design({}, "8", "0x1"), 2, "--refdv: \"0x1\" is not a register value (0 to 15)"},
        {design({}, "8", "0", "64"), 2, "--synr: \"64\" is out of range (0 to 63)"},
        {design({}, "8", "0", "99999999999999999999999"), 2,
         "--synr: \"99999999999999999999999\" is out of range (0 to 63)"},
        {design({"--margin", "fast"}), 2,
         "--margin: \"fast\" is not a stability margin (low, medium or high)"},
        {design({"--series", "e6"}), 2, "--series: \"e6\" is not a resistor series (e12 or e24)"},
        {with("analyse", {"--c", "2x2"}), 2,
         "--c: \"2x2\" is not a capacitance (examples: 2n2, 2.2n, 220p, 1e-9)"},
        {with("analyse", {"--r", "4k7F"}), 2,
         "--r: \"4k7F\" is not a resistance: its unit is one of capacitance"},
        {with("analyse", {"--cp", "0p"}), 2, "--cp: \"0p\" must be above zero"},
        {with("analyse", {"--r", "1e999"}), 2, "--r: \"1e999\" is too large"},
        {with("analyse", {"--c", "1e-999"}), 2, "--c: \"1e-999\" is too small"},
        {with("analyse", {"--tol-r", "100"}), 2,
         "--tol-r: \"100\" must be a percentage from 0 to below 100"},
        {with("analyse", {"--tol-gain", "nan"}), 2,
         "--tol-gain: \"nan\" must be a percentage from 0 to below 100"},
        {with("response", {"--points", "1"}), 2, "--points: \"1\" is out of range (2 to 100000)"},
        {with("transient", {"--points", "1e3"}), 2,
         "--points: \"1e3\" is not a number of points (2 to 100000)"},
        {{"design", "--refdv", "0", "--synr", "2"}, 2, "--osc is required"},
        {design({"--batch"}), 2,
         "--osc cannot be given with --batch, which reads the inputs from standard input"},
        {{"desing", "--osc", "8"},
         2,
         "\"desing\" is not a subcommand; the nearest is design (see torvo-pll --help)"},
        {{"x"},
         2,
         "\"x\" is not a subcommand; the subcommands are design analyse response transient solve "
         "lock report (see torvo-pll --help)"},
        {{"Analyse\n"},
         2,
         "\"Analyse\\n\" is not a subcommand; the nearest is analyse (see torvo-pll --help)"},
        {design({}, "8", "0", "3"), 1,
         "Maximum CPU Bus Frequency is 25MHz! (the bus would be 32.000 MHz)"},
        {design({}, "1e39"), 1, "Maximum CPU Bus Frequency is 25MHz! (the bus would be inf MHz)"},
        {design({}, "25.000001", "0", "0"), 1,
         "Maximum CPU Bus Frequency is 25MHz! (the bus would be 25.000 MHz)"},
        {design({}, "\x01\xff"), 2,
         "--osc: \"\\u0001\xEF\xBF\xBD\" is not a frequency in MHz (examples: 8, 14.745, "
         "1.8432)"},
    };
    // SCOPED_TRACE labels a failure with the expected message, since the argument list alone does
    // not show which case broke.
    for (const BadCase& c : cases) {
        const CliRun run = runCli(c.args);
        SCOPED_TRACE(c.message);
        expectOneLine(run, c.status);
        EXPECT_EQ(run.err, "torvo-pll: " + c.message + "\n");
    }
}

// The argument parser's own complaints come out the same way.
TEST(BadInput, UsageErrorsOfTheParserAreOneLineToo) {
    // An empty argument list, an unknown word, an option design does not take, a repeated --osc, a
    // stray positional value and an option with no value.
    const std::vector<std::string> cases[] = {
        {},
        {"solder"},
        design({"--r", "5k"}),
        design({"--osc", "9"}),
        design({"8"}),
        {"design", "--osc"},
    };
    for (const std::vector<std::string>& args : cases) {
        const CliRun run = runCli(args);
        SCOPED_TRACE(run.err);
        expectOneLine(run, 2);
        // Only the shape and the closing pointer to --help are fixed here, not the wording.
        EXPECT_NE(run.err.find("--help)"), std::string::npos);
    }
}

TEST(Usage, HelpForEverySubcommandAndTheVersion) {
    const CliRun version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "1.0.0.1\n");

    // Each subcommand is paired with an option its help must list; analyze is accepted as another
    // spelling of analyse.
    const std::pair<const char*, const char*> helps[] = {
        {"design", "--series"},   {"analyse", "--tol-gain"}, {"analyze", "--cp"},
        {"response", "--points"}, {"transient", "--points"}, {"lock", "--from-bus"},
    };
    for (const auto& [subcommand, option] : helps) {
        const CliRun help = runCli({subcommand, "--help"});
        SCOPED_TRACE(subcommand);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_NE(help.out.find("--osc MHZ"), std::string::npos);
        EXPECT_NE(help.out.find(option), std::string::npos);
    }
    EXPECT_NE(runCli({"--help"}).out.find("analyse, analyze"), std::string::npos);
    // help, /? and -? must print exactly what --help prints.
    for (const char* word : {"help", "/?", "-?"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(runCli({word}).out, runCli({"--help"}).out);
    }
}

}  // namespace
