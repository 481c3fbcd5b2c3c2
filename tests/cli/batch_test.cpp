/*
 * Feeds JSON lines on standard input to --batch mode and checks that each input line gives one
 * output line: either a result object or an object holding only an error with a code and a
 * message. A bad line does not stop the run, since later lines are still answered, and in these
 * tests the exit status turns to 1 when any line failed. The tests cover a bad line among good
 * ones, strings and numbers as values, the inputs echo read back as a batch line, one code for
 * each kind of bad line, CRLF line ends and empty input.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"

namespace {

using nlohmann::json;

// getline drops each line feed but keeps a carriage return, and a final line feed adds no empty
// entry, so three answered lines give three entries.
std::vector<std::string> outputLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        lines.push_back(line);
    }
    return lines;
}

// The worked example's register inputs with refdv and synr as JSON numbers; other lines give them
// as strings.
const std::string kWorkedExample = R"({"osc": "8", "refdv": 0, "synr": 2})";

TEST(Batch, ABadLineInTheMiddleGetsAnErrorAndTheRestGoOn) {
    // The second line is refused because synr 3 takes the bus to 32 MHz; the third gives refdv and
    // synr as strings and the series in capitals.
    const std::string input = kWorkedExample + "\n" +
                              R"({"osc": "8", "refdv": 0, "synr": 3, "margin": "high"})" + "\n" +
                              R"({"osc": "4", "refdv": "0", "synr": "5", "series": "E12"})" + "\n";
    const CliRun run = runCli({"design", "--batch"}, input);
    EXPECT_EQ(run.status, 1);
    // In batch mode errors go to standard output as JSON lines, so standard error stays empty.
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = outputLines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(json::parse(lines[0])["texts"]["r"], "5100 ohms");
    const json refused = {
        {"error",
         {{"code", "bus-over-limit"},
          {"message", "Maximum CPU Bus Frequency is 25MHz! (the bus would be 32.000 MHz)"}}}};
    EXPECT_EQ(json::parse(lines[1]), refused);
    EXPECT_EQ(json::parse(lines[2])["texts"]["bus"], "24.000");
    // The echo gives the series in lower case whatever case the line used.
    EXPECT_EQ(json::parse(lines[2])["inputs"]["series"], "e12");
}

TEST(Batch, EveryGoodLineGivesItsResultAndStatusZero) {
    // Values mix strings with unit suffixes such as "470p", plain number strings such as "1", and
    // JSON numbers; the echo must turn all of them into numbers in base units.
    const std::string kGivenParts = R"({"osc": "8", "refdv": 0, "synr": 2, "r": "10k", )"
                                    R"("c": 4.7e-9, "cp": "470p", "tol_r": "1", "tol_c": 2, )"
                                    R"("tol_gain": 0.5})";
    // The first line ends in CR LF and the last has no line feed at all; both must still be read,
    // giving two result lines.
    const CliRun run =
        runCli({"analyse", "--batch", "--json"}, kWorkedExample + "\r\n" + kGivenParts);
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = outputLines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    const json given = json::parse(lines[1])["inputs"];
    EXPECT_EQ(given["r"], 10e3);
    EXPECT_EQ(given["c"], 4.7e-9);
    EXPECT_EQ(given["cp"], 470e-12);
    EXPECT_EQ(given["tol_c"], 2.0);
    EXPECT_EQ(given["tol_gain"], 0.5);
}

// The echo of the inputs is a batch line itself, and it gives the same result again.
TEST(Batch, TheInputsEchoReadsBackToTheSameResult) {
    // Five subcommands, run with a margin other than the default, so the echo has to carry it for
    // the second run to print the same bytes.
    for (const char* subcommand : {"design", "analyse", "response", "transient", "lock"}) {
        SCOPED_TRACE(subcommand);
        const CliRun first = runCli({subcommand, "--json", "--osc", "14.745", "--refdv", "1",
                                     "--synr", "2", "--margin", "low"});
        ASSERT_EQ(first.status, 0) << first.err;
        const CliRun again =
            runCli({subcommand, "--batch"}, json::parse(first.out)["inputs"].dump() + "\n");
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(again.out, first.out);
    }
}

// One malformed batch line and the error code it must produce.
struct BadLine {
    std::string line;
    const char* code;
};

TEST(Batch, EachKindOfBadLineHasItsCode) {
    // osc must be a JSON string while refdv and synr may be integers, so the number 8 for osc and
    // 0.0 for refdv are invalid values. Deep bracket nesting, trailing text after the object, a
    // bad byte inside a string and 1e400 all count as invalid JSON; a missing synr is
    // missing-input, points on analyse is unknown-input, and a 70000-character line is
    // line-too-long.
    const BadLine cases[] = {
        {"", "empty-line"},
        {" \t\r", "empty-line"},
        {"osc=8", "invalid-json"},
        {"{\"osc\": \"8\"", "invalid-json"},
        {"[" + kWorkedExample + "]", "invalid-json"},
        {std::string(20000, '[') + std::string(20000, ']'), "invalid-json"},
        {"{\"osc\": \"8\", \"refdv\": 0, \"synr\": 2} {}", "invalid-json"},
        {"{\"osc\": \"\xff\", \"refdv\": 0, \"synr\": 2}", "invalid-json"},
        {"{\"osc\": \"8\", \"refdv\": 0, \"synr\": 2, \"r\": 1e400}", "invalid-json"},
        {"{\"osc\": \"8\", \"refdv\": 0}", "missing-input"},
        {"{\"osc\": \"8\", \"refdv\": 0, \"synr\": 2, \"points\": 5}", "unknown-input"},
        {"{\"osc\": 8, \"refdv\": 0, \"synr\": 2}", "invalid-value"},
        {"{\"osc\": \"8\", \"refdv\": 0.0, \"synr\": 2}", "invalid-value"},
        {"{\"osc\": \"8\", \"refdv\": -1, \"synr\": 2}", "invalid-value"},
        {"{\"osc\": \"8\", \"refdv\": " + std::string(5000, '[') + std::string(5000, ']') +
             ", \"synr\": 2}",
         "invalid-value"},
        {"{\"osc\": \"8\", \"refdv\": 0, \"synr\": 2, \"margin\": null}", "invalid-value"},
        {"{\"osc\": \"8\", \"refdv\": 0, \"synr\": 2, \"r\": -5}", "invalid-value"},
        {"{\"osc\": \"8\", \"refdv\": 0, \"synr\": 2, \"r\": 1e-320}", "invalid-value"},
        {"{\"osc\": \"8\", \"refdv\": 0, \"synr\": 2, \"tol_c\": 100}", "invalid-value"},
        {"{\"osc\": \"8\", \"refdv\": 15, \"synr\": 63}", "bus-over-limit"},
        {"{\"osc\": \"" + std::string(70000, '8') + "\"}", "line-too-long"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 80));
        // The worked example follows each bad line, so the second output line shows the run went
        // on after the error.
        const CliRun run = runCli({"analyse", "--batch"}, c.line + "\n" + kWorkedExample);
        EXPECT_EQ(run.status, 1);
        const std::vector<std::string> lines = outputLines(run.out);
        ASSERT_EQ(lines.size(), 2u);
        const json error = json::parse(lines[0]);
        // An error answer holds the error key and nothing else.
        ASSERT_EQ(error.size(), 1u);
        EXPECT_EQ(error["error"]["code"], c.code);
        EXPECT_TRUE(error["error"]["message"].is_string());
        EXPECT_TRUE(json::parse(lines[1]).contains("analysis"));
    }
}

TEST(Batch, ALineEndingInCrLfReadsAsTheSameLine) {
    // A good line and an unfinished one: the carriage return must change neither the result nor
    // the error.
    for (const std::string& line : {kWorkedExample, std::string("[1,2")}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(runCli({"design", "--batch"}, line + "\r\n").out,
                  runCli({"design", "--batch"}, line + "\n").out);
    }
}

TEST(Batch, EmptyInputGivesNoOutput) {
    // Status 0 and no output, since no line was read and so none failed.
    const CliRun run = runCli({"design", "--batch"}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

}  // namespace
