/*
 * Checks the plain-text design summary and the C header built from a DesignRecord. Records come
 * from test::designRecord. Some are altered afterwards, with a huge or zero capacitor or a smaller
 * resistor, to reach states the calculator's own designs do not: a span too long to simulate, loop
 * warnings, and figures the analysis cannot give. The header tests pin the worked example in full,
 * which frequencies become defines, and how the typed text is quoted in the opening comment.
 */
#include "core/design_report.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/loop_analysis.h"
#include "design_record.h"

namespace {

TEST(DesignSummary, ListsTheWorkedExampleAndItsLoopFigures) {
    // Natural frequency, damping, crossover, phase margin and the two ratios follow from the
    // formulas by hand; bandwidth, peaking, overshoot and settling from a separate numerical
    // check of the closed loop.
    EXPECT_EQ(core::designSummary(test::designRecord("8", 8.0f, 0, 2)),
              "Torvo PLL Filter 1.0.0.1: PLL loop filter design\n"
              "\n"
              "Oscillator frequency:   8 MHz\n"
              "REFDV:                  0\n"
              "SYNR:                   2\n"
              "CPU bus frequency:      24.000 MHz\n"
              "Reference frequency:    8.000 MHz\n"
              "VCO frequency:          48.000 MHz\n"
              "Stability margin:       Medium\n"
              "Resistor series:        E24\n"
              "\n"
              "Loop filter between VDDPLL and XFC (R in series with C, Cp across both):\n"
              "R:                      5100 ohms\n"
              "C:                      2.2 nF\n"
              "Cp:                     0.22 nF\n"
              "Approximate lock time:  0.2 ms\n"
              "Simulated lock time:    218.1 µs from power-up\n"
              "\n"
              "Loop analysis of these parts at their nominal values:\n"
              "Natural frequency:      24.41 kHz\n"
              "Damping ratio:          0.8603\n"
              "Crossover frequency:    39.35 kHz\n"
              "Phase margin:           56.02°\n"
              "Closed-loop bandwidth:  62.44 kHz\n"
              "Closed-loop peaking:    2.224 dB\n"
              "Step overshoot:         23.26 %\n"
              "Settling time (1 %):    34.39 µs\n"
              "Gardner ratio:          0.01658 (stable below 1)\n"
              "Reference / crossover:  203.3\n"
              "Warnings:               none\n");
}

TEST(DesignSummary, NamesTheInputsAsEnteredAndChosen) {
    // The float read for 14.745 gives a bus of 22.11749… and a reference of 7.37249…, shown as
    // 22.118 and 7.372. The typed text is repeated as entered.
    const std::string summary = core::designSummary(test::designRecord(
        "14.745", 14.745f, 1, 2, core::StabilityMargin::High, core::ResistorSeries::E12));
    for (const char* line : {
             "Oscillator frequency:   14.745 MHz\n",
             "REFDV:                  1\n",
             "CPU bus frequency:      22.118 MHz\n",
             "Reference frequency:    7.372 MHz\n",
             "Stability margin:       High\n",
             "Resistor series:        E12\n",
         }) {
        EXPECT_NE(summary.find(line), std::string::npos) << line;
    }
}

// The copy gives the simulated lock time of every run that ends with its span, however long (the
// slow reference takes over a million events), and otherwise the simulation's words for why not.
TEST(DesignSummary, GivesTheSimulatedLockTimeOrWhyNot) {
    core::DesignRecord huge = test::designRecord("8", 8.0f, 0, 2);
    // A 4.7 F capacitor stretches the lock estimate until three times it holds more than 10
    // million reference periods, so the summary gives the simulation's reason instead of a time.
    huge.design.capacitanceFarads = 4.7;
    const struct {
        core::DesignRecord record;
        std::string_view line;
    } cases[] = {
        {test::designRecord("0.1", 0.1f, 0, 0, core::StabilityMargin::High), " s from power-up\n"},
        {huge,
         "Simulated lock time:    not simulated: The default span, 3 \u00d7 the lock "
         "estimate, holds more than 10 million reference periods: give a shorter span.\n"},
    };
    for (const auto& c : cases) {
        const std::string summary = core::designSummary(c.record);
        EXPECT_NE(summary.find(c.line), std::string::npos) << summary;
    }
}

TEST(DesignSummary, GivesEachWarningItsOwnLine) {
    // The calculator's own designs raise none; a fifth of its resistor damps the loop too little.
    core::DesignRecord record = test::designRecord("8", 8.0f, 0, 2);
    // 1000 ohms against the calculated 5100. The expected warnings come from analysing the same
    // altered parts.
    record.design.resistanceOhms = 1000.0;
    const core::LoopFigures figures =
        core::analyseLoop(core::loopParametersOf(record.clock, record.design));
    const std::vector<core::LoopWarning> warnings = core::loopWarnings(figures);
    ASSERT_FALSE(warnings.empty());

    const std::string summary = core::designSummary(record);
    for (const core::LoopWarning warning : warnings) {
        const std::string line =
            "Warning:                " + std::string(core::warningMessage(warning)) + "\n";
        EXPECT_NE(summary.find(line), std::string::npos) << line;
    }
    // When there are warnings, each gets its own "Warning:" line and the single "Warnings:" line
    // is left out.
    EXPECT_EQ(summary.find("Warnings:"), std::string::npos);
}

TEST(DesignSummary, MarksFiguresTheAnalysisCannotGive) {
    core::DesignRecord record = test::designRecord("8", 8.0f, 0, 2);
    // With no capacitor, the loop figures are given as "n/a" rather than as numbers.
    record.design.capacitanceFarads = 0.0;
    const std::string summary = core::designSummary(record);
    for (const char* line : {"Natural frequency:      n/a\n", "Phase margin:           n/a\n",
                             "Gardner ratio:          n/a\n", "Settling time (1 %):    n/a\n"}) {
        EXPECT_NE(summary.find(line), std::string::npos) << line;
    }
}

TEST(OptionNames, AreTheCaptionsOfTheButtons) {
    EXPECT_EQ(core::marginName(core::StabilityMargin::Low), "Low");
    EXPECT_EQ(core::marginName(core::StabilityMargin::Medium), "Medium");
    EXPECT_EQ(core::marginName(core::StabilityMargin::High), "High");
    EXPECT_EQ(core::seriesName(core::ResistorSeries::E12), "E12");
    EXPECT_EQ(core::seriesName(core::ResistorSeries::E24), "E24");
}

TEST(DesignCHeader, WorkedExample) {
    // The full header for the worked example: registers as unsigned literals, whole-hertz
    // frequencies as unsigned long, and the parts and lock time only in a comment.
    EXPECT_EQ(core::designCHeader(test::designRecord("8", 8.0f, 0, 2)),
              "/* Clock generator registers and PLL loop filter, from Torvo PLL Filter 1.0.0.1.\n"
              " * Inputs: oscillator \"8\" MHz, REFDV 0, SYNR 2,\n"
              " *         stability margin Medium, resistor series E24.\n"
              " */\n"
              "#ifndef TORVO_PLL_CONFIG_H\n"
              "#define TORVO_PLL_CONFIG_H\n"
              "\n"
              "#define TORVO_PLL_REFDV 0u\n"
              "#define TORVO_PLL_SYNR 2u\n"
              "\n"
              "/* Frequencies in Hz: oscillator, reference (oscillator / (REFDV + 1)), VCO and "
              "CPU bus. */\n"
              "#define TORVO_PLL_OSC_HZ 8000000UL\n"
              "#define TORVO_PLL_REF_HZ 8000000UL\n"
              "#define TORVO_PLL_VCO_HZ 48000000UL\n"
              "#define TORVO_PLL_BUS_HZ 24000000UL\n"
              "\n"
              "/* Loop filter between VDDPLL and XFC, R in series with C and Cp across both:\n"
              " *   R  = 5100 ohms\n"
              " *   C  = 2.2 nF\n"
              " *   Cp = 0.22 nF\n"
              " * Approximate lock time: 0.2 ms\n"
              " */\n"
              "\n"
              "#endif /* TORVO_PLL_CONFIG_H */\n");
}

struct FrequencyLinesCase {
    const char* oscillatorText;
    float oscillatorMHz;
    int refdv;
    int synr;
    std::vector<std::string> lines;
};

// A frequency is defined where its exact value is a whole number of hertz, whatever the double
// arithmetic made of it; otherwise a comment gives it.
TEST(DesignCHeader, DefinesOnlyWholeHertz) {
    // In the 3 MHz case, 3 / 7 MHz is not a whole number of hertz, but the VCO, (3 / 7) × 14, is
    // exactly 6 MHz and is defined. At 5000 MHz the oscillator is commented as too large while the
    // 312.5 MHz reference, 5000 / 16, is defined.
    const FrequencyLinesCase cases[] = {
        // 12 MHz / 5 is exactly 2.4 MHz, although no double holds 2.4.
        {"12",
         12.0f,
         4,
         9,
         {"#define TORVO_PLL_OSC_HZ 12000000UL\n", "#define TORVO_PLL_REF_HZ 2400000UL\n",
          "#define TORVO_PLL_VCO_HZ 48000000UL\n", "#define TORVO_PLL_BUS_HZ 24000000UL\n"}},
        // The float read from "14.31818" is 14.318180084228515625.
        {"14.31818",
         14.31818f,
         0,
         0,
         {"/* TORVO_PLL_OSC_HZ: 14318180.084 Hz, not a whole number of hertz */\n",
          "/* TORVO_PLL_BUS_HZ: 14318180.084 Hz, not a whole number of hertz */\n"}},
        {"3",
         3.0f,
         6,
         6,
         {"#define TORVO_PLL_OSC_HZ 3000000UL\n",
          "/* TORVO_PLL_REF_HZ: 428571.429 Hz, not a whole number of hertz */\n",
          "#define TORVO_PLL_VCO_HZ 6000000UL\n", "#define TORVO_PLL_BUS_HZ 3000000UL\n"}},
        {"0.5",
         0.5f,
         3,
         0,
         {"#define TORVO_PLL_OSC_HZ 500000UL\n", "#define TORVO_PLL_REF_HZ 125000UL\n",
          "#define TORVO_PLL_VCO_HZ 250000UL\n", "#define TORVO_PLL_BUS_HZ 125000UL\n"}},
        {"0.1",
         0.1f,
         0,
         0,
         {"/* TORVO_PLL_OSC_HZ: 100000.001 Hz, not a whole number of hertz */\n"}},
        {"5000",
         5000.0f,
         15,
         0,
         {"/* TORVO_PLL_OSC_HZ: 5000000000 Hz, too large for an unsigned long */\n",
          "#define TORVO_PLL_REF_HZ 312500000UL\n"}},
    };
    for (const FrequencyLinesCase& c : cases) {
        SCOPED_TRACE(c.oscillatorText);
        const std::string header = core::designCHeader(
            test::designRecord(c.oscillatorText, c.oscillatorMHz, c.refdv, c.synr));
        for (const std::string& line : c.lines) {
            EXPECT_NE(header.find(line), std::string::npos) << line;
        }
    }
}

struct QuotedTextCase {
    const char* typed;
    const char* quoted;
};

TEST(DesignCHeader, QuotesTheOscillatorTextSoThatNoCommentEndsOrStarts) {
    const QuotedTextCase cases[] = {
        {"8", "\"8\""},
        {"8*/", "\"8*\\/\""},
        {"/*8", "\"/\\*8\""},
        {"8/*/", "\"8/\\*\\/\""},
        {"8\"\\", "\"8\\\"\\\\\""},
        {"8?\?/", "\"8?\\?/\""},
        {"8\n", "\"8\\x0A\""},
        {"8\xC2\xB5", "\"8\\xC2\\xB5\""},
    };
    for (const QuotedTextCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case uses 8 MHz, so only the typed text differs and only the Inputs line should
        // change.
        const std::string header = core::designCHeader(test::designRecord(c.typed, 8.0f, 0, 2));
        const std::string expected = std::string(" * Inputs: oscillator ") + c.quoted + " MHz,";
        EXPECT_NE(header.find(expected), std::string::npos) << header;
    }
}

}  // namespace
