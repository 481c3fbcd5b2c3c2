/*
 * Tests the solve subcommand, which searches REFDV and SYNR pairs for a target bus frequency,
 * against core::solveRegisters called directly with the same request. Table output is split into
 * words by tableRows and compared row by row, while JSON output is compared field by field,
 * doubles bit for bit. Further tests cover refused inputs with their exact messages and exit
 * codes, a bus exactly at the limit, and batch mode answering one JSON line per input line.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "core/presentation.h"
#include "core/register_solver.h"

namespace {

using nlohmann::json;

// Builds the request the command line would build from --osc, --bus and --within; fields left
// unset keep SolverRequest's defaults, which the comparisons assume match the command line's.
std::vector<core::RegisterCandidate> solve(std::optional<float> oscillatorMHz, double targetMHz,
                                           std::optional<double> withinPct = std::nullopt) {
    core::SolverRequest request;
    request.oscillatorMHz = oscillatorMHz;
    request.targetBusMHz = targetMHz;
    request.withinPct = withinPct;
    return core::solveRegisters(request, core::DeviceConstants{});
}

std::vector<std::vector<std::string>> tableRows(const std::string& output) {
    // The table starts after the first blank line, so the summary text above it is skipped.
    std::istringstream lines(output.substr(output.find("\n\n") + 2));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        // Each line, even an empty one, gives a row, and the heading line becomes row 0.
        std::vector<std::string>& row = rows.emplace_back();
        std::string word;
        while (words >> word) {
            row.push_back(word);
        }
    }
    return rows;
}

TEST(Solve, ListsTheBestPairsFirstWithTheWindowsBusText) {
    const CliRun run = runCli({"solve", "--bus", "24", "--osc", "8"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<core::RegisterCandidate> expected = solve(8.0f, 24.0);
    // Without --top at most 10 candidates are listed, while the summary still gives how many were
    // found in total.
    EXPECT_TRUE(run.out.starts_with("24 MHz from 8 MHz, Medium margin, E24: 10 of " +
                                    std::to_string(expected.size()) + " candidates"))
        << run.out;
    const auto rows = tableRows(run.out);
    // The heading plus the ten listed candidates.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0][0], "REFDV");
    // The best pair for 24 MHz from 8 MHz is REFDV 0, SYNR 2.
    EXPECT_EQ(rows[1][0], "0");
    EXPECT_EQ(rows[1][1], "2");
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i + 1][0], std::to_string(expected[i].refdv));
        EXPECT_EQ(rows[i + 1][1], std::to_string(expected[i].synr));
        // The bus column must use the same text formatting as core::formatBusFrequency.
        EXPECT_EQ(rows[i + 1][2], core::formatBusFrequency(expected[i].clock.busMHz));
    }
}

TEST(Solve, JsonHoldsEachCandidateBitForBit) {
    const CliRun run = runCli({"solve", "--bus", "16", "--osc", "14.7456", "--top", "4", "--margin",
                               "high", "--series", "e12", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    core::SolverRequest request;
    request.oscillatorMHz = 14.7456f;
    request.targetBusMHz = 16.0;
    request.margin = core::StabilityMargin::High;
    request.series = core::ResistorSeries::E12;
    const std::vector<core::RegisterCandidate> expected =
        core::solveRegisters(request, core::DeviceConstants{});

    const json report = json::parse(run.out);
    // Only target_mhz and candidates at the top level.
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report["target_mhz"], 16.0);
    const json& candidates = report["candidates"];
    ASSERT_EQ(candidates.size(), 4u);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        SCOPED_TRACE(i);
        const json& candidate = candidates[i];
        // Exactly ten keys per candidate, so a new field means changing this count.
        EXPECT_EQ(candidate.size(), 10u);
        EXPECT_EQ(candidate["refdv"], expected[i].refdv);
        EXPECT_EQ(candidate["synr"], expected[i].synr);
        // Read back as float, the type the request holds the oscillator in.
        EXPECT_EQ(candidate["osc_mhz"].get<float>(), 14.7456f);
        // Comparing bit patterns catches any change a text round trip of the double would bring,
        // which a tolerance compare would hide.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(candidate["bus_mhz"].get<double>()),
                  std::bit_cast<std::uint64_t>(expected[i].clock.busMHz));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(candidate["error_ppm"].get<double>()),
                  std::bit_cast<std::uint64_t>(expected[i].errorPpm));
        EXPECT_EQ(candidate["texts"]["r"], expected[i].texts.rValue);
        EXPECT_EQ(candidate["texts"]["lock_time"], expected[i].texts.lockTime);
        EXPECT_EQ(candidate["design"]["c_farads"], expected[i].design.capacitanceFarads);
        EXPECT_EQ(candidate["analysis"]["damping_ratio"], expected[i].figures.dampingRatio);
        EXPECT_EQ(candidate["clock"]["loop_division"], expected[i].clock.loopDivision);
        EXPECT_EQ(candidate["warnings"].size(), expected[i].warnings.size());
    }
}

// Without --osc the search runs over standard crystals and the table gains an Osc column first,
// moving REFDV to column 1 and the bus to column 3.
TEST(Solve, WithoutAnOscillatorListsTheStandardCrystals) {
    const CliRun run = runCli({"solve", "--bus", "24", "--top", "100"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<core::RegisterCandidate> expected = solve(std::nullopt, 24.0);
    const auto rows = tableRows(run.out);
    // All candidates up to the --top limit of 100, plus the heading.
    ASSERT_EQ(rows.size(), std::min<std::size_t>(expected.size(), 100) + 1);
    EXPECT_EQ(rows[0][0], "Osc");
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const core::RegisterCandidate& candidate = expected[i - 1];
        EXPECT_EQ(rows[i][1], std::to_string(candidate.refdv));
        EXPECT_EQ(rows[i][3], core::formatBusFrequency(candidate.clock.busMHz));
        float oscillator = 0.0f;
        // The printed oscillator text must read back to the very float stored in the candidate.
        std::istringstream(rows[i][0]) >> oscillator;
        EXPECT_EQ(oscillator, candidate.oscillatorMHz);
    }
}

// One refused command line: its expected exit status and the message after the program-name
// prefix.
struct BadSolve {
    std::vector<std::string> args;
    int status;
    std::string message;
};

TEST(Solve, RefusesBadTargetsAndSaysWhenNothingFits) {
    // Status 2 is for input the command line will not read; status 1 is for valid input for which
    // no pair fits. Texts such as 24MHz, nan and 1e999 are all refused as not a frequency.
    const BadSolve cases[] = {
        {{"solve", "--bus", "30", "--osc", "8"},
         2,
         "--bus: \"30\" is above the bus limit of 25 MHz"},
        {{"solve", "--bus", "0"}, 2, "--bus: \"0\" must be above zero"},
        {{"solve", "--bus", "-24"}, 2, "--bus: \"-24\" must be above zero"},
        {{"solve", "--bus", "24MHz"},
         2,
         "--bus: \"24MHz\" is not a frequency in MHz (examples: 24, 16, 7.3728)"},
        {{"solve", "--bus", "nan"},
         2,
         "--bus: \"nan\" is not a frequency in MHz (examples: 24, 16, 7.3728)"},
        {{"solve", "--bus", "1e999"},
         2,
         "--bus: \"1e999\" is not a frequency in MHz (examples: 24, 16, 7.3728)"},
        {{"solve", "--osc", "8"}, 2, "--bus is required"},
        {{"solve", "--bus", "24", "--within", "-1"},
         2,
         "--within: \"-1\" must be a percentage from 0 to 100"},
        {{"solve", "--bus", "24", "--top", "0"}, 2, "--top: \"0\" is out of range (1 to 100000)"},
        {{"solve", "--bus", "24", "--osc", "x"},
         2,
         "--osc: \"x\" is not a frequency in MHz (examples: 8, 14.745, 1.8432)"},
        {{"solve", "--bus", "23.99", "--osc", "8", "--within", "0.01"},
         1,
         "no REFDV and SYNR give a bus frequency within \xC2\xB1"
         "0.01 % of 23.99 MHz from 8 MHz"},
        {{"solve", "--bus", "23.99"}, 1, "no standard crystal gives exactly 23.99 MHz"},
        {{"solve", "--bus", "24", "--osc", "1000"},
         1,
         "no REFDV and SYNR give a bus frequency within the 25 MHz limit from 1000 MHz"},
    };
    for (const BadSolve& c : cases) {
        SCOPED_TRACE(c.message);
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        // Every message goes to standard error as one line with the program-name prefix, and
        // standard output stays empty.
        EXPECT_EQ(run.err, "torvo-pll: " + c.message + "\n");
    }
}

TEST(Solve, TheBusLimitItselfIsAllowed) {
    // A bus equal to the 25 MHz limit is accepted; with a 25 MHz oscillator and --within 0 the
    // first pair is REFDV 0, SYNR 0.
    const CliRun run = runCli({"solve", "--bus", "25", "--osc", "25", "--within", "0", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json first = json::parse(run.out)["candidates"][0];
    EXPECT_EQ(first["refdv"], 0);
    EXPECT_EQ(first["synr"], 0);
    EXPECT_EQ(first["texts"]["bus"], "25.000");
}

TEST(Solve, BatchLinesAreAnsweredLikeTheOptions) {
    // Batch keys match the option names and take numbers or strings alike; line two asks for 26
    // MHz, above the limit.
    const CliRun run = runCli({"solve", "--batch"},
                              "{\"bus\": 24, \"osc\": \"8\", \"top\": 1}\n"
                              "{\"bus\": \"26\"}\n"
                              "{\"bus\": \"24\", \"within\": 0.5, \"top\": \"2\"}\n");
    // One failed line makes the run exit with 1, while every line is still answered.
    EXPECT_EQ(run.status, 1);
    std::istringstream lines(run.out);
    std::string line;
    std::vector<json> results;
    while (std::getline(lines, line)) {
        results.push_back(json::parse(line));
    }
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0]["candidates"].size(), 1u);
    EXPECT_EQ(results[0]["candidates"][0]["synr"], 2);
    // A refused line gets an error object with code invalid-value instead of candidates.
    EXPECT_EQ(results[1]["error"]["code"], "invalid-value");
    EXPECT_EQ(results[2]["candidates"].size(), 2u);
}

}  // namespace
