/*
 * Checks the text, C header and JSON outputs of design and analyse, and the CSV and JSON outputs
 * of response and transient, against the same core library functions called directly. expectedFor
 * and workedExampleLoop rebuild the clock, the filter design and the loop from the inputs. Printed
 * doubles are compared by their bit patterns, so any loss in printing or reading fails. lineValue,
 * csvRows and readDouble take the plain and CSV outputs apart for these comparisons.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "core/clock_model.h"
#include "core/design_report.h"
#include "core/filter_design.h"
#include "core/loop_analysis.h"
#include "core/presentation.h"

namespace {

using nlohmann::json;

// The oscillator as a float literal, so that the expectations do not go through the reader.
struct DesignCase {
    // The text given to --osc; the JSON echo must return this exact string.
    const char* osc;
    float oscillatorMHz;
    int refdv;
    int synr;
    // Margin and series are given to the command line as text, in capitals in one case, next to
    // the enum values the expectations use.
    const char* margin;
    core::StabilityMargin stabilityMargin;
    const char* series;
    core::ResistorSeries resistorSeries;
};

// The cases cover a tiny oscillator, the largest register values refdv 15 and synr 63, every
// margin and both series; 25 with both registers 0 must be accepted, although 25.000001 is refused
// elsewhere.
const DesignCase kDesignCases[] = {
    {"8", 8.0f, 0, 2, "medium", core::StabilityMargin::Medium, "e24", core::ResistorSeries::E24},
    // The bus text comes from the single-precision copy: 22.118, where the double shows 22.117.
    {"14.745", 14.745f, 1, 2, "high", core::StabilityMargin::High, "e12",
     core::ResistorSeries::E12},
    {"16", 16.0f, 2, 3, "low", core::StabilityMargin::Low, "e24", core::ResistorSeries::E24},
    {"0.001", 0.001f, 0, 0, "HIGH", core::StabilityMargin::High, "E24", core::ResistorSeries::E24},
    {"6.25", 6.25f, 15, 63, "medium", core::StabilityMargin::Medium, "e12",
     core::ResistorSeries::E12},
    {"25", 25.0f, 0, 0, "medium", core::StabilityMargin::Medium, "e24", core::ResistorSeries::E24},
};

struct Expected {
    core::ClockFrequencies clock;
    core::FilterDesign design;
    core::ResultTexts texts;
};

// Runs the same three steps the program is expected to run, with default device constants, and
// formats the texts from the bus frequency narrowed to float.
Expected expectedFor(const DesignCase& c) {
    const core::DesignInputs inputs{c.oscillatorMHz, c.refdv, c.synr, c.stabilityMargin,
                                    c.resistorSeries};
    Expected expected;
    expected.clock = core::computeClock(c.oscillatorMHz, c.refdv, c.synr);
    expected.design = core::designFilter(inputs, expected.clock, core::DeviceConstants{});
    expected.texts =
        core::formatResults(static_cast<float>(expected.clock.busMHz), expected.design);
    return expected;
}

// Registers go as decimal text, and margin and series are always given, so the cases do not rely
// on any default.
std::vector<std::string> argsFor(const std::string& subcommand, const DesignCase& c) {
    return {subcommand,
            "--osc",
            c.osc,
            "--refdv",
            std::to_string(c.refdv),
            "--synr",
            std::to_string(c.synr),
            "--margin",
            c.margin,
            "--series",
            c.series};
}

// The value of the plain output's line with this label, or "" without such a line.
std::string lineValue(const std::string& output, const std::string& label) {
    // A label matches only when two spaces follow it, so "R" does not match a line starting
    // "Reference"; the value starts at the first non-space after the label, so "R      5100 ohms"
    // gives "5100 ohms". A line holding only the label and spaces gives npos and is skipped.
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t end = line.find_first_not_of(' ', label.size());
        if (line.starts_with(label + "  ") && end != std::string::npos) {
            return line.substr(end);
        }
    }
    return "";
}

// Compares doubles by their 64-bit patterns, so 0.0 and -0.0 differ and a NaN can equal itself,
// which EXPECT_EQ on the values would not allow.
uint64_t bits(double value) {
    return std::bit_cast<uint64_t>(value);
}

void expectSameDouble(const json& printed, double value, const std::string& key) {
    SCOPED_TRACE(key);
    // An ASSERT here leaves only this helper, so the calling test goes on with its other keys.
    ASSERT_TRUE(printed.is_number());
    EXPECT_EQ(bits(printed.get<double>()), bits(value));
}

TEST(DesignOutput, ShowsTheCalculatorsTexts) {
    for (const DesignCase& c : kDesignCases) {
        SCOPED_TRACE(c.osc);
        const Expected expected = expectedFor(c);
        const CliRun run = runCli(argsFor("design", c));
        ASSERT_EQ(run.status, 0) << run.err;
        // The plain output adds " MHz" after the bus text.
        EXPECT_EQ(lineValue(run.out, "CPU Bus Frequency"), expected.texts.busFreq + " MHz");
        EXPECT_EQ(lineValue(run.out, "R"), expected.texts.rValue);
        EXPECT_EQ(lineValue(run.out, "C"), expected.texts.cValue);
        EXPECT_EQ(lineValue(run.out, "Cp"), expected.texts.cpValue);
        // The lock-time text must stand alone on a line of its own.
        EXPECT_NE(run.out.find("\n" + expected.texts.lockTime + "\n"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
}

// The same fragment the calculator's "Copy as C Header" puts on the clipboard.
TEST(DesignOutput, CHeaderIsTheCalculatorsFragment) {
    for (const DesignCase& c : kDesignCases) {
        SCOPED_TRACE(c.osc);
        const Expected expected = expectedFor(c);
        std::vector<std::string> args = argsFor("design", c);
        args.insert(args.end(), {"--format", "c-header"});
        const CliRun run = runCli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const core::DesignInputs inputs{c.oscillatorMHz, c.refdv, c.synr, c.stabilityMargin,
                                        c.resistorSeries};
        // designCHeader gets the oscillator text as typed, so the header is compared with what the
        // library makes from the same string.
        EXPECT_EQ(run.out, core::designCHeader(
                               {c.osc, inputs, expected.clock, expected.design, expected.texts}));
        EXPECT_EQ(run.err, "");
    }
    // The clash is reported even though --osc and the registers are missing, so it is checked
    // before the required inputs.
    for (const char* clash : {"--json", "--batch"}) {
        const CliRun run = runCli({"design", "--format", "c-header", clash});
        EXPECT_EQ(run.status, 2) << clash;
        EXPECT_EQ(run.out, "") << clash;
        EXPECT_EQ(run.err, "torvo-pll: --format c-header cannot be given with --json or --batch\n");
    }
    const CliRun bad =
        runCli({"design", "--format", "yaml", "--osc", "8", "--refdv", "0", "--synr", "2"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    // Only that the message names --format; its wording is not fixed.
    EXPECT_NE(bad.err.find("--format"), std::string::npos) << bad.err;
}

TEST(DesignOutput, JsonHoldsTheDesignBitForBitAndTheTexts) {
    for (const DesignCase& c : kDesignCases) {
        SCOPED_TRACE(c.osc);
        const Expected expected = expectedFor(c);
        std::vector<std::string> args = argsFor("design", c);
        args.push_back("--json");
        const CliRun run = runCli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        // The only line feed is the last character, so the JSON fits on a single line.
        ASSERT_EQ(run.out.find('\n'), run.out.size() - 1);
        const json report = json::parse(run.out);
        // Exactly four top-level keys: inputs, clock, design and texts.
        ASSERT_EQ(report.size(), 4u);

        EXPECT_EQ(report["inputs"]["osc"], c.osc);
        EXPECT_EQ(report["inputs"]["refdv"], c.refdv);
        EXPECT_EQ(report["inputs"]["synr"], c.synr);
        const json& clock = report["clock"];
        expectSameDouble(clock["reference_mhz"], expected.clock.referenceMHz, "reference_mhz");
        EXPECT_EQ(clock["loop_division"], expected.clock.loopDivision);
        expectSameDouble(clock["vco_mhz"], expected.clock.vcoMHz, "vco_mhz");
        expectSameDouble(clock["bus_mhz"], expected.clock.busMHz, "bus_mhz");
        const json& design = report["design"];
        expectSameDouble(design["gain_product"], expected.design.gainProduct, "gain_product");
        expectSameDouble(design["c_farads"], expected.design.capacitanceFarads, "c_farads");
        expectSameDouble(design["r_ohms"], expected.design.resistanceOhms, "r_ohms");
        // The printed Cp is compared with the parallel capacitance that loopParametersOf derives
        // from the clock and the design.
        expectSameDouble(
            design["cp_farads"],
            core::loopParametersOf(expected.clock, expected.design).parallelCapacitanceFarads,
            "cp_farads");
        expectSameDouble(design["lock_time_s"], expected.design.lockTimeSeconds, "lock_time_s");
        EXPECT_EQ(report["texts"], json({{"bus", expected.texts.busFreq},
                                         {"r", expected.texts.rValue},
                                         {"c", expected.texts.cValue},
                                         {"cp", expected.texts.cpValue},
                                         {"lock_time", expected.texts.lockTime}}));
    }
}

void expectFigures(const json& printed, const core::LoopFigures& figures) {
    // Each kFigureInfo entry gives a JSON key and a pointer to a LoopFigures member, so the
    // printed object must have exactly kFigureCount keys and each value must match bit for bit.
    ASSERT_EQ(printed.size(), core::kFigureCount);
    for (const core::FigureInfo& info : core::kFigureInfo) {
        expectSameDouble(printed[std::string(info.key)], figures.*info.value,
                         std::string(info.key));
    }
}

// Other parts than the designed ones, with tolerances other than the defaults.
TEST(AnalyseOutput, JsonHoldsTheAnalysisOfTheGivenPartsBitForBit) {
    // No --cp is given, so the expected loop takes Cp as one tenth of C (4.7e-9 / 10); the three
    // tolerance options map in order to Tolerances{1.0, 2.5, 3.0}.
    const CliRun run =
        runCli({"analyze", "--osc", "8", "--refdv", "0", "--synr", "2", "--r", "10k", "--c", "4n7",
                "--tol-r", "1", "--tol-c", "2.5", "--tol-gain", "3", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json report = json::parse(run.out);

    const core::ClockFrequencies clock = core::computeClock(8.0f, 0, 2);
    // The design is only a base: its R, C and Cp are replaced by the given parts below, and the
    // other loop parameters stay as designed.
    const core::DesignInputs inputs{8.0f, 0, 2, core::StabilityMargin::Medium,
                                    core::ResistorSeries::E24};
    core::LoopParameters loop =
        core::loopParametersOf(clock, core::designFilter(inputs, clock, core::DeviceConstants{}));
    loop.resistanceOhms = 10e3;
    loop.capacitanceFarads = 4.7e-9;
    loop.parallelCapacitanceFarads = 4.7e-9 / 10.0;
    const core::LoopAnalysis analysis = core::analyseLoop(loop, core::Tolerances{1.0, 2.5, 3.0});

    const json& echo = report["inputs"];
    expectSameDouble(echo["r"], 10e3, "r");
    expectSameDouble(echo["c"], 4.7e-9, "c");
    expectSameDouble(echo["cp"], 4.7e-9 / 10.0, "cp");
    // tol_c echoes as the plain number 2.5, not as text.
    EXPECT_EQ(echo["tol_c"], 2.5);
    expectFigures(report["analysis"], analysis.nominal);
    const json& ranges = report["tolerance"];
    ASSERT_EQ(ranges.size(), core::kFigureCount);
    // Each figure's tolerance entry is a two-element array, minimum first and maximum second.
    for (const core::FigureInfo& info : core::kFigureInfo) {
        const json& range = ranges[std::string(info.key)];
        ASSERT_EQ(range.size(), 2u);
        expectSameDouble(range[0], analysis.minimum.*info.value, std::string(info.key));
        expectSameDouble(range[1], analysis.maximum.*info.value, std::string(info.key));
    }
    // The warnings keep the order analyseLoop gives them, each with its code and message.
    ASSERT_EQ(report["warnings"].size(), analysis.warnings.size());
    for (std::size_t i = 0; i < analysis.warnings.size(); ++i) {
        EXPECT_EQ(report["warnings"][i]["code"], core::warningCode(analysis.warnings[i]));
        EXPECT_EQ(report["warnings"][i]["message"], core::warningMessage(analysis.warnings[i]));
    }
}

TEST(AnalyseOutput, PlainTextListsEveryFigureAndTheWarnings) {
    // With no parts or tolerances given, the analysis uses the designed parts (R 5100 ohms) and
    // default tolerances of 5 % for R, 10 % for C and Cp and 0 % for gain. The literals are split
    // after each hex escape so the digit that follows is not read as part of the escape.
    const CliRun run = runCli({"analyse", "--osc", "8", "--refdv", "0", "--synr", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lineValue(run.out, "R"), "5100 ohms");
    EXPECT_EQ(lineValue(run.out, "Parts analysed"), "R 5.1 k\xCE\xA9, C 2.2 nF, Cp 220 pF");
    EXPECT_EQ(lineValue(run.out, "Tolerances"),
              "R \xC2\xB1"
              "5 %, C and Cp \xC2\xB1"
              "10 %, gain \xC2\xB1"
              "0 %");
    // Each label must have a non-empty value on its line.
    for (const char* label :
         {"Natural frequency", "Damping ratio", "Crossover frequency", "Phase margin",
          "Closed-loop bandwidth", "Peaking", "Overshoot", "Settling time (1 %)",
          "Sampling limit ratio", "Reference / crossover", "Warnings"}) {
        EXPECT_NE(lineValue(run.out, label), "") << label;
    }
}

// Parts far outside any design: the figures the analysis cannot give read "n/a", and values as
// long as "3.57219e-298 deg" widen their column rather than run into the next one.
TEST(AnalyseOutput, AbsurdPartsKeepTheColumnsApart) {
    const CliRun run = runCli(
        {"analyse", "--osc", "8", "--refdv", "0", "--synr", "2", "--r", "1e-300", "--c", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    // No "nan" may appear anywhere in the output.
    EXPECT_EQ(run.out.find("nan"), std::string::npos);
    EXPECT_TRUE(lineValue(run.out, "Overshoot").starts_with("n/a "));
    // The table starts at the line holding "nominal": rfind finds the line feed before that word,
    // and the copy starts just after it.
    std::istringstream lines(run.out.substr(run.out.rfind('\n', run.out.find("nominal")) + 1));
    std::string header;
    std::getline(lines, header);
    const std::size_t columns[] = {header.find("nominal"), header.find("minimum"),
                                   header.find("maximum")};
    std::string line;
    int rows = 0;
    // Rows run until a blank line or the end of the output.
    while (std::getline(lines, line) && !line.empty()) {
        ++rows;
        for (const std::size_t column : columns) {
            ASSERT_GT(line.size(), column) << line;
            // Each column must have two spaces before it and start with a non-space, so a long
            // value that ran into the next column fails here.
            EXPECT_EQ(line.substr(column - 2, 2), "  ") << line;
            EXPECT_NE(line[column], ' ') << line;
        }
    }
    // Ten figure rows in the table.
    EXPECT_EQ(rows, 10);
}

double readDouble(const std::string& text) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars must use the whole cell, so a trailing unit or space fails; the bit comparisons
    // then require the printed text to read back to the exact double.
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return value;
}

// Splits on every comma with no quoting; getline returns no empty cell after a final comma.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ',')) {
            row.push_back(cell);
        }
    }
    return rows;
}

// The 8 MHz, refdv 0, synr 2 design with medium margin and E24, which the runs below must match
// without giving margin or series.
core::LoopParameters workedExampleLoop() {
    const core::ClockFrequencies clock = core::computeClock(8.0f, 0, 2);
    const core::DesignInputs inputs{8.0f, 0, 2, core::StabilityMargin::Medium,
                                    core::ResistorSeries::E24};
    return core::loopParametersOf(clock,
                                  core::designFilter(inputs, clock, core::DeviceConstants{}));
}

TEST(CurveOutput, CsvRowsReadBackToTheCurvePoints) {
    const core::LoopParameters loop = workedExampleLoop();
    const core::LoopFigures figures = core::analyseLoop(loop);
    // 7 and 5 points, as asked of the program with --points below.
    const std::vector<core::FrequencyPoint> response = core::frequencyResponse(loop, figures, 7);
    const std::vector<core::TimePoint> step = core::stepResponse(loop, figures, 5);

    const CliRun frequency =
        runCli({"response", "--osc", "8", "--refdv", "0", "--synr", "2", "--points", "7"});
    ASSERT_EQ(frequency.status, 0) << frequency.err;
    const auto frequencyRows = csvRows(frequency.out);
    // One header row plus the seven points; the transient below gives a header plus five.
    ASSERT_EQ(frequencyRows.size(), 8u);
    EXPECT_EQ(frequencyRows[0],
              (std::vector<std::string>{"frequency_hz", "open_loop_db", "open_loop_phase_deg",
                                        "closed_loop_db"}));
    for (std::size_t i = 0; i < response.size(); ++i) {
        const std::vector<std::string>& row = frequencyRows[i + 1];
        ASSERT_EQ(row.size(), 4u);
        EXPECT_EQ(bits(readDouble(row[0])), bits(response[i].hz));
        EXPECT_EQ(bits(readDouble(row[1])), bits(response[i].openLoopDb));
        EXPECT_EQ(bits(readDouble(row[2])), bits(response[i].openLoopPhaseDeg));
        EXPECT_EQ(bits(readDouble(row[3])), bits(response[i].closedLoopDb));
    }

    const CliRun time =
        runCli({"transient", "--osc", "8", "--refdv", "0", "--synr", "2", "--points", "5"});
    ASSERT_EQ(time.status, 0) << time.err;
    const auto timeRows = csvRows(time.out);
    ASSERT_EQ(timeRows.size(), 6u);
    EXPECT_EQ(timeRows[0], (std::vector<std::string>{"time_s", "output"}));
    for (std::size_t i = 0; i < step.size(); ++i) {
        ASSERT_EQ(timeRows[i + 1].size(), 2u);
        EXPECT_EQ(bits(readDouble(timeRows[i + 1][0])), bits(step[i].seconds));
        EXPECT_EQ(bits(readDouble(timeRows[i + 1][1])), bits(step[i].output));
    }
}

TEST(CurveOutput, JsonCarriesTheFiguresAndThePoints) {
    const core::LoopParameters loop = workedExampleLoop();
    const core::LoopFigures figures = core::analyseLoop(loop);
    const std::vector<core::TimePoint> step = core::stepResponse(loop, figures, 200);
    const CliRun run = runCli({"transient", "--osc", "8", "--refdv", "0", "--synr", "2", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json report = json::parse(run.out);
    // Without --points the transient uses 200 points, the count the expected curve is built with.
    EXPECT_EQ(report["inputs"]["points"], 200);
    expectFigures(report["analysis"], figures);
    const json& points = report["points"];
    ASSERT_EQ(points.size(), step.size());
    for (std::size_t i = 0; i < step.size(); ++i) {
        expectSameDouble(points[i]["time_s"], step[i].seconds, "time_s");
        expectSameDouble(points[i]["output"], step[i].output, "output");
    }
}

}  // namespace
