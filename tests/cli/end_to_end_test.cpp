/*
 * Runs the built program as a separate process on each case of a JSON table; when an environment
 * variable names a Windows command, that command runs instead and is compared with the Linux
 * build. Program holds the command and whether it is the Windows one, and crlf and lf convert line
 * ends so expectations written with LF can be checked against CRLF output. The WindowsProgram
 * fixture skips itself without the variable and runs both programs, or the Windows one on a
 * pseudo-terminal, inside one ScratchFolder. Its last tests feed several hundred generated batch
 * lines to both programs and require the same design bytes, and analyses equal within a relative
 * 1e-12.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "process_run.h"

// torvo-pll as a user runs it, from the cases in end_to_end_cases.json: the Linux program, or the
// Windows one when TORVO_PLL_WINDOWS_COMMAND gives the command that starts it (torvo-pll.exe
// under Wine). The Windows program must say the same with CRLF line ends, and design the same
// filters.

namespace {

using nlohmann::json;

// command is used as a shell command string; windows selects CRLF expectations and turns on the
// WindowsProgram tests.
struct Program {
    std::string command;
    bool windows;
};

// The Linux build's path, passed through shellWord; the Windows comparisons always use it as the
// reference.
const Program kLinux{shellWord(TORVO_PLL_PATH), false};

Program programUnderTest() {
    // When the variable is set, every test here runs its value in place of the Linux build.
    const char* windows = std::getenv("TORVO_PLL_WINDOWS_COMMAND");
    return windows != nullptr ? Program{windows, true} : kLinux;
}

// Every line feed as a Windows program writes it in text mode.
std::string crlf(const std::string& text) {
    std::string result;
    for (const char c : text) {
        result += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return result;
}

// Removes every carriage return, not only those before line feeds.
std::string lf(std::string text) {
    std::erase(text, '\r');
    return text;
}

std::vector<std::string> strings(const json& array) {
    return array.get<std::vector<std::string>>();
}

// Each case has a name, args, an optional stdin, a status, an optional stderr and either
// stdout_has, a list of parts that must appear, or the whole stdout; a missing stdout or stderr
// means empty.
TEST(EndToEnd, EveryCaseOfTheTable) {
    const Program program = programUnderTest();
    const json cases = json::parse(readWholeFile(TORVO_END_TO_END_CASES));
    ASSERT_FALSE(cases.empty());
    ScratchFolder scratch;
    for (const json& c : cases) {
        SCOPED_TRACE(c.at("name").get<std::string>());
        const ProcessRun run =
            scratch.run(program.command, strings(c.at("args")), c.value("stdin", std::string()));
        // Whole expected texts are written with LF and get CRLF for the Windows program; the
        // stdout_has parts are searched for as written.
        const auto expected = [&](const char* key) {
            const std::string text = c.value(key, std::string());
            return program.windows ? crlf(text) : text;
        };
        EXPECT_EQ(run.status, c.at("status").get<int>());
        EXPECT_EQ(run.err, expected("stderr"));
        if (c.contains("stdout_has")) {
            for (const std::string& part : strings(c.at("stdout_has"))) {
                EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
            }
        } else {
            EXPECT_EQ(run.out, expected("stdout"));
        }
    }
}

class WindowsProgram : public testing::Test {
protected:
    // Without the variable every test of this fixture is skipped, since each needs the Windows
    // command.
    void SetUp() override {
        if (!program_.windows) {
            GTEST_SKIP() << "TORVO_PLL_WINDOWS_COMMAND is not set";
        }
    }
    ProcessRun run(const std::vector<std::string>& args, const std::string& input = {}) {
        return scratch_.run(program_.command, args, input);
    }
    // The Linux build on the same inputs, as the reference output.
    ProcessRun runLinux(const std::vector<std::string>& args, const std::string& input = {}) {
        return scratch_.run(kLinux.command, args, input);
    }

    // Wine gives a program started on a terminal a console of its own: here a pseudo-terminal
    // of 70 columns. arguments are shell words.
    ProcessRun runInConsole(const std::string& arguments) {
        // stty sets the pseudo-terminal to 70 columns before the program starts; script -qec runs
        // the command on a new pseudo-terminal without its start and end notes and returns the
        // command's status, and its transcript goes to /dev/null, so only what the terminal shows
        // is captured.
        const std::string command = "stty cols 70; " + program_.command + " " + arguments;
        return scratch_.run("script -qec " + shellWord(command) + " /dev/null", {});
    }

private:
    Program program_ = programUnderTest();
    ScratchFolder scratch_;
};

// With the parts given, the output lists resistance, capacitance and tolerances with their unit
// signs.
const std::vector<std::string> kGivenParts{"analyse", "--osc", "8",   "--refdv", "0",  "--synr",
                                           "2",       "--r",   "4k7", "--c",     "10n"};

TEST_F(WindowsProgram, RedirectedTextIsUtf8WithCrlfLineEnds) {
    const ProcessRun result = run(kGivenParts);
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* sign : {"\xCE\xA9", "\xC2\xB5", "\xC2\xB1"}) {  // Ω µ ±
        EXPECT_NE(result.out.find(sign), std::string::npos) << sign;
    }
    // lf removes every CR and crlf puts one back before each LF, so equality means each line ends
    // in exactly one CR LF and no other CR appears anywhere.
    EXPECT_EQ(result.out, crlf(lf(result.out)));
    // Apart from line ends, the Windows bytes must equal the Linux output.
    EXPECT_EQ(lf(result.out), runLinux(kGivenParts).out);
}

TEST_F(WindowsProgram, AConsoleShowsTheSignsAndWrapsTheHelp) {
    const ProcessRun analysis = runInConsole("analyse --osc 8 --refdv 0 --synr 2 --r 10k --c 4n7");
    EXPECT_EQ(analysis.status, 0);
    // Ω, ± and ° as UTF-8 on the terminal behind the console.
    for (const char* text : {"R 10 k\xCE\xA9, C 4.7 nF",
                             "R \xC2\xB1"
                             "5 %",
                             "below 45\xC2\xB0"}) {
        EXPECT_NE(analysis.out.find(text), std::string::npos) << text << "\n" << analysis.out;
    }
    const ProcessRun help = runInConsole("design --help");
    // At 70 columns the text describing the oscillator must break right after "read as", with a
    // carriage return ending that line.
    EXPECT_NE(help.out.find("oscillator frequency in MHz, read as\r"), std::string::npos)
        << help.out;
}

TEST_F(WindowsProgram, JsonIsOneObjectOnOneCrlfLine) {
    const ProcessRun result =
        run({"design", "--json", "--osc", "8", "--refdv", "0", "--synr", "2"});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_TRUE(result.out.ends_with("\r\n"));
    // The first CR or LF is the final pair, so the object stays on one line.
    EXPECT_EQ(result.out.find_first_of("\r\n"), result.out.size() - 2);
    EXPECT_TRUE(json::parse(result.out).is_object());
}

TEST_F(WindowsProgram, BatchLinesMayEndInCrlfOrHoldACtrlZ) {
    const std::string design = R"({"osc": "8", "refdv": 0, "synr": 2})";
    const std::string bad = R"({"osc": "8", "refdv": 0, "synr": 63})";
    // A line holding only Ctrl-Z sits between a refused line and a good one.
    const std::string lines = design + "\n" + bad + "\n\x1A\n" + design + "\n";
    const ProcessRun expected = runLinux({"design", "--batch"}, lines);
    // Four output lines for four input lines: the Ctrl-Z line is answered like any other line and
    // does not end the input.
    ASSERT_EQ(std::count(expected.out.begin(), expected.out.end(), '\n'), 4);
    const ProcessRun result = run({"design", "--batch"}, crlf(lines));
    EXPECT_EQ(result.status, expected.status);
    // Given the same lines with CRLF ends, the Windows program must give the Linux output with
    // CRLF ends, and the same status.
    EXPECT_EQ(result.out, crlf(expected.out));
}

// A few hundred inputs, most designs within the bus limit and some beyond it, in every margin and
// series: one batch line each.
std::string manyInputs() {
    // 18 oscillators, 6 refdv values and 7 synr values make 756 lines.
    const char* const oscillators[] = {"0.032768", "1",  "1.8432", "2.4576", "3.579545", "4",
                                       "4.9152",   "6",  "7.3728", "8",      "9.8304",   "10",
                                       "11.0592",  "12", "14.318", "14.745", "16",       "25"};
    const int refdvs[] = {0, 1, 2, 5, 9, 15};
    const int synrs[] = {0, 2, 5, 11, 23, 47, 63};
    const char* const margins[] = {"low", "medium", "high"};
    const char* const series[] = {"e12", "e24"};
    std::string lines;
    std::size_t index = 0;
    for (const char* osc : oscillators) {
        for (const int refdv : refdvs) {
            for (const int synr : synrs) {
                // index % 3 changes the margin on every line and index / 3 % 2 switches the series
                // every three lines, so each run of six lines holds all six margin and series
                // pairs.
                const json line = {{"osc", osc},
                                   {"refdv", refdv},
                                   {"synr", synr},
                                   {"margin", margins[index % 3]},
                                   {"series", series[index / 3 % 2]}};
                lines += line.dump() + "\n";
                ++index;
            }
        }
    }
    return lines;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(WindowsProgram, DesignsTheSameBytesAsTheLinuxProgram) {
    const std::string inputs = manyInputs();
    const ProcessRun reference = runLinux({"design", "--batch"}, inputs);
    const ProcessRun windows = run({"design", "--batch"}, inputs);
    EXPECT_EQ(windows.status, reference.status);
    EXPECT_EQ(windows.err, "");
    const std::vector<std::string> expected = linesOf(reference.out);
    const std::vector<std::string> lines = linesOf(lf(windows.out));
    // Both runs must answer every input line; the lower bound fails if the generated input or the
    // output is cut short.
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_GE(lines.size(), 300u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines must match exactly, and a failure names its input line.
        EXPECT_EQ(lines[i], expected[i]) << "input line " << i + 1;
    }
}

// Numbers within 1e-12 of each other relative to their size; everything else equal.
void expectClose(const json& windows, const json& reference, const std::string& where) {
    if (reference.is_number() && windows.is_number()) {
        const double a = windows.get<double>();
        const double b = reference.get<double>();
        // The tolerance is relative to the larger magnitude: 1.0 and 1.0 + 5e-13 pass, 1.0 and 1.0
        // + 2e-12 fail, and two zeros pass since 0 <= 0.
        EXPECT_LE(std::fabs(a - b), 1e-12 * std::fmax(std::fabs(a), std::fabs(b)))
            << where << ": " << a << " and " << b;
    } else if (reference.is_object() && windows.is_object() && windows.size() == reference.size()) {
        for (const auto& [key, value] : reference.items()) {
            expectClose(windows.value(key, json()), value, where + "/" + key);
        }
    } else if (reference.is_array() && windows.is_array() && windows.size() == reference.size()) {
        for (std::size_t i = 0; i < reference.size(); ++i) {
            expectClose(windows[i], reference[i], where + "/" + std::to_string(i));
        }
    } else {
        // Strings, booleans, nulls and any mismatch of type or size land here and must be equal
        // exactly.
        EXPECT_EQ(windows, reference) << where;
    }
}

TEST_F(WindowsProgram, AnalysesTheSameLoopsToTwelveDigits) {
    const std::string inputs = manyInputs();
    const ProcessRun reference = runLinux({"analyse", "--batch"}, inputs);
    const ProcessRun windows = run({"analyse", "--batch"}, inputs);
    // The statuses must match; error lines pass through the recursion and are compared exactly.
    EXPECT_EQ(windows.status, reference.status);
    const std::vector<std::string> expected = linesOf(reference.out);
    const std::vector<std::string> lines = linesOf(lf(windows.out));
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        expectClose(json::parse(lines[i]), json::parse(expected[i]),
                    "line " + std::to_string(i + 1));
    }
}

}  // namespace
