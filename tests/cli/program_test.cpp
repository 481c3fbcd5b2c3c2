/*
 * Runs the built torvo-pll as a separate process through the shell, using ScratchFolder from
 * process_run.h, with the program and README paths coming from the TORVO_PLL_PATH and
 * TORVO_README_PATH macros. It checks exact output and exit statuses for a design, the version, a
 * refused value and batch input. It also checks that no progress reaches a pipe, that a failed
 * write to stdout or to a report file gives status 1 and leaves an existing file as it was, and
 * that every console example in the README prints exactly what it shows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "process_run.h"

// The built torvo-pll as a whole process, through the shell: exit status, the two streams and
// the file descriptors it is given.

namespace {

// Each test gets a fresh scratch folder for its input and output files. runProgram quotes only the
// program path, so arguments and stdoutTarget reach the shell as written. A status of -1 means the
// process did not exit normally.
class Program : public testing::Test {
protected:
    // arguments and redirection are shell words; the standard input is the given text.
    ProcessRun runProgram(const std::string& arguments, const std::string& input = {},
                          const std::string& stdoutTarget = {}) {
        const ProcessRun run =
            scratch_.run(shellWord(TORVO_PLL_PATH) + " " + arguments, {}, input, stdoutTarget);
        EXPECT_NE(run.status, -1);
        return run;
    }

private:
    ScratchFolder scratch_;
};

// From the design output: a reference of 8 MHz and a loop division of 6 give a 48 MHz VCO, and the
// bus is half of that, 24.000 MHz.
TEST_F(Program, DesignsTheWorkedExample) {
    const ProcessRun run = runProgram("design --osc 8 --refdv 0 --synr 2");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "Oscillator Frequency    8 MHz\n"
              "REFDV                   0\n"
              "SYNR                    2\n"
              "Stability Margin        Medium\n"
              "Resistor Series         E24\n"
              "Reference Frequency     8 MHz\n"
              "Loop Division           6\n"
              "VCO Frequency           48 MHz\n"
              "CPU Bus Frequency       24.000 MHz\n"
              "R                       5100 ohms\n"
              "C                       2.2 nF\n"
              "Cp                      0.22 nF\n"
              "Approximate lock time: 0.2 ms\n");
}

TEST_F(Program, PrintsItsVersion) {
    const ProcessRun run = runProgram("--version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1.0.0.1\n");
}

// A value that cannot be parsed is bad usage: status 2, with stderr alone naming the option and
// showing example forms.
TEST_F(Program, RefusesABadValueWithStatusTwoAndNoOutput) {
    const ProcessRun run = runProgram("analyse --osc 8 --refdv 0 --synr 2 --c 2x2");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "torvo-pll: --c: \"2x2\" is not a capacitance (examples: 2n2, 2.2n, 220p, 1e-9)\n");
}

// Only the second line may be answered with an error, and all three must be answered in order. One
// refused line makes the whole run exit with 1.
TEST_F(Program, AnswersEveryBatchLineFromItsStandardInput) {
    const ProcessRun run = runProgram("design --batch",
                                      "{\"osc\": \"8\", \"refdv\": 0, \"synr\": 2}\n"
                                      "{\"osc\": \"8\", \"refdv\": 0, \"synr\": 9}\n"
                                      "{\"osc\": \"12\", \"refdv\": 1, \"synr\": 3}\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    std::istringstream lines(run.out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_EQ(line.starts_with("{\"error\""), count == 2) << line;
    }
    EXPECT_EQ(count, 3);
}

// A run of tens of thousands of events would show its progress on a terminal; a pipe gets none.
TEST_F(Program, ShowsNoProgressInAPipe) {
    const ProcessRun run = runProgram("lock --osc 8 --refdv 0 --synr 2 --span 5m");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Reference periods       40000\n"), std::string::npos) << run.out;
}

TEST_F(Program, FailsWhenItsOutputCannotBeWritten) {
    // Writes to /dev/full fail for lack of space, and "&-" makes the redirection ">&-", which
    // closes stdout. Both must give status 1 and the same message.
    for (const char* target : {"/dev/full", "&-"}) {
        SCOPED_TRACE(target);
        const ProcessRun run = runProgram("design --osc 8 --refdv 0 --synr 2", {}, target);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "torvo-pll: cannot write the output\n");
    }
    const ProcessRun batch =
        runProgram("design --batch", "{\"osc\": \"8\", \"refdv\": 0, \"synr\": 2}\n", "/dev/full");
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.err, "torvo-pll: cannot write the output\n");
}

// A report that cannot be written whole (here: past the file size limit) leaves the file it was
// to replace as it was, and no scratch file beside it.
TEST_F(Program, AFailedReportWriteKeepsTheOldFile) {
    const ScratchFolder scratch;
    const std::filesystem::path folder = std::filesystem::path(scratch.path()) / "reports";
    std::filesystem::create_directory(folder);
    const std::string file = (folder / "report.html").string();
    std::ofstream(file) << "the old report\n";
    const ProcessRun run =
        scratch.run("trap '' XFSZ; ulimit -f 16; " + shellWord(TORVO_PLL_PATH),
                    {"report", "--osc", "8", "--refdv", "0", "--synr", "2", "-o", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "torvo-pll: cannot write \"" + file + "\"\n");
    EXPECT_EQ(readWholeFile(file), "the old report\n");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        left.push_back(entry.path().filename().string());
    }
    // Only the old report may remain: the program must leave behind no scratch file it wrote into.
    EXPECT_EQ(left, std::vector<std::string>{"report.html"});
}

// The README's console blocks: each "$ build/cli/torvo-pll ..." line with the lines after it.
struct ReadmeExample {
    std::string arguments;
    std::string output;
};

// Each fence line ends the current block, and only "```console" opens a new one. A prompt line
// starts an example with the text after the prompt as its arguments. The following lines, each
// with its newline put back, form the output it expects.
std::vector<ReadmeExample> readmeExamples() {
    constexpr std::string_view kPrompt = "$ build/cli/torvo-pll ";
    std::istringstream readme(readWholeFile(TORVO_README_PATH));
    std::vector<ReadmeExample> examples;
    bool inConsole = false;
    std::string line;
    while (std::getline(readme, line)) {
        if (line.starts_with("```")) {
            inConsole = line == "```console";
            continue;
        }
        if (inConsole && line.starts_with(kPrompt)) {
            examples.push_back({line.substr(kPrompt.size()), ""});
        } else if (inConsole && !examples.empty()) {
            examples.back().output += line + "\n";
        }
    }
    return examples;
}

TEST_F(Program, RunsTheReadmeExamplesAsPrinted) {
    const std::vector<ReadmeExample> examples = readmeExamples();
    // At least two examples are required, so a README that is missing or misread cannot pass with
    // no checks.
    ASSERT_GE(examples.size(), 2u);
    for (const ReadmeExample& example : examples) {
        SCOPED_TRACE(example.arguments);
        const ProcessRun run = runProgram(example.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, example.output);
    }
}

}  // namespace
