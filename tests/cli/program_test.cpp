#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The built torvo-pll as a whole process, through the shell: exit status, the two streams and
// the file descriptors it is given.

namespace {

struct ProcessRun {
    int status;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class Program : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/torvo-pll-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    // arguments and redirection are shell words; the standard input is the given text.
    ProcessRun runProgram(const std::string& arguments, const std::string& input = {},
                          const std::string& stdoutTarget = {}) {
        std::ofstream(dir_ + "/in", std::ios::binary) << input;
        const std::string out = stdoutTarget.empty() ? "'" + dir_ + "/out'" : stdoutTarget;
        const std::string command = "'" TORVO_PLL_PATH "' " + arguments + " <'" + dir_ + "/in' >" +
                                    out + " 2>'" + dir_ + "/err'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status));
        return {WEXITSTATUS(status), readFile(dir_ + "/out"), readFile(dir_ + "/err")};
    }

private:
    std::string dir_;
};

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

TEST_F(Program, RefusesABadValueWithStatusTwoAndNoOutput) {
    const ProcessRun run = runProgram("analyse --osc 8 --refdv 0 --synr 2 --c 2x2");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "torvo-pll: --c: \"2x2\" is not a capacitance (examples: 2n2, 2.2n, 220p, 1e-9)\n");
}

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

TEST_F(Program, FailsWhenItsOutputCannotBeWritten) {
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

// The README's console blocks: each "$ build/cli/torvo-pll ..." line with the lines after it.
struct ReadmeExample {
    std::string arguments;
    std::string output;
};

std::vector<ReadmeExample> readmeExamples() {
    constexpr std::string_view kPrompt = "$ build/cli/torvo-pll ";
    std::istringstream readme(readFile(TORVO_README_PATH));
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
    ASSERT_GE(examples.size(), 2u);
    for (const ReadmeExample& example : examples) {
        SCOPED_TRACE(example.arguments);
        const ProcessRun run = runProgram(example.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, example.output);
    }
}

}  // namespace
