/*
 * Tests that the presentation functions turn clock and filter-design numbers into display texts:
 * the bus frequency with three decimals, the resistor in whole ohms, the capacitors with decimals
 * that depend on their value, and the lock time rounded up to a display step. Most cases call
 * formatBusFrequency and formatResults directly. The last test takes the window's option states
 * through marginFromStates, seriesFromState, computeClock and designFilter, so a change in any of
 * those shows up in the texts. formatResults takes the bus frequency as a float, which can make
 * its text differ from the live text of the double.
 */
#include "core/presentation.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/preferred_values.h"

namespace {

// Builds a FilterDesign whose first field is always 300.0, so each test varies only the
// capacitance, resistance and lock time it checks.
core::FilterDesign designWith(double capacitance, double resistance, double lockTime) {
    return core::FilterDesign{300.0, capacitance, resistance, lockTime};
}

TEST(FormatBusFrequency, ShowsThreeDecimals) {
    struct Case {
        double busMHz;
        const char* text;
    };
    // 0.0625 reads "0.063" and 1.0625 reads "1.063", although both are exact in binary, so a half
    // at the third decimal rounds upward rather than to even.
    const Case cases[] = {
        {24.0, "24.000"},
        {25.0, "25.000"},
        {21.33333396911621, "21.333"},
        {6.666666507720947, "6.667"},
        {0.0625, "0.063"},
        {1.0625, "1.063"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.busMHz);
        EXPECT_EQ(core::formatBusFrequency(c.busMHz), c.text);
    }
}

TEST(FormatBusFrequency, NamesAnInfiniteFrequency) {
    // An infinite oscillator with REFDV 0 and SYNR 0 gives an infinite bus frequency, which must
    // read "inf" rather than a digit string; NaN likewise reads "nan".
    const core::ClockFrequencies clock =
        core::computeClock(std::numeric_limits<float>::infinity(), 0, 0);
    EXPECT_EQ(core::formatBusFrequency(clock.busMHz), "inf");
    EXPECT_EQ(core::formatBusFrequency(std::numeric_limits<double>::quiet_NaN()), "nan");
}

// The live display formats the double, the text after Calculate its single-precision copy.
TEST(FormatBusFrequency, LiveAndCalculatedTextsDifferWhereTheNarrowingCrossesAHalf) {
    const core::ClockFrequencies clock = core::computeClock(14.745f, 1, 2);
    // 22.117499828… lies just below the half at the third decimal and reads "22.117"; its float
    // copy, 22.117500305…, lies just above it and reads "22.118".
    ASSERT_EQ(clock.busMHz, 22.117499828338623);
    EXPECT_EQ(core::formatBusFrequency(clock.busMHz), "22.117");
    const float narrowed = static_cast<float>(clock.busMHz);
    ASSERT_EQ(static_cast<double>(narrowed), 22.11750030517578);
    EXPECT_EQ(core::formatResults(narrowed, designWith(1e-9, 100.0, 0.001)).busFreq, "22.118");
}

TEST(FormatResults, ShowsTheResistorInWholeOhms) {
    struct Case {
        double ohms;
        const char* text;
    };
    // Fractions go to the nearest whole ohm: 7.5 and 1.5 go up to 8 and 2, and 0.47 drops to 0.
    const Case cases[] = {
        {5100.0, "5100 ohms"}, {16000.0, "16000 ohms"}, {7.5, "8 ohms"},
        {1.5, "2 ohms"},       {0.47, "0 ohms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ohms);
        EXPECT_EQ(core::formatResults(24.0f, designWith(1e-9, c.ohms, 0.001)).rValue, c.text);
    }
}

TEST(FormatResults, ShowsCapacitorsWithTheDecimalsOfTheirRow) {
    struct Case {
        double farads;
        const char* cText;
        const char* cpText;
    };
    // Each value keeps two significant digits, including a trailing zero ("1.0", "0.10", "0.010");
    // values large enough to need no decimals show whole nanofarads. In every row the second text
    // is one tenth of the first, for example 4.7e-9 F gives "4.7 nF" and "0.47 nF".
    const Case cases[] = {
        {4.7e-7, "470 nF", "47 nF"},
        {3.3e-7, "330 nF", "33 nF"},
        {1.0e-7, "100 nF", "10 nF"},
        {4.7e-8, "47 nF", "4.7 nF"},
        {1.0e-8, "10 nF", "1.0 nF"},
        {4.7e-9, "4.7 nF", "0.47 nF"},
        {2.2e-9, "2.2 nF", "0.22 nF"},
        {1.0e-9, "1.0 nF", "0.10 nF"},
        {4.7e-10, "0.47 nF", "0.047 nF"},
        {1.0e-10, "0.10 nF", "0.010 nF"},
        {4.7, "4700000000 nF", "470000000 nF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.farads);
        double capacitance = c.farads;
        // roundCapacitor works in place, so the texts are checked on the value that a design would
        // carry.
        core::roundCapacitor(capacitance);
        const core::ResultTexts texts =
            core::formatResults(24.0f, designWith(capacitance, 5100.0, 0.001));
        EXPECT_EQ(texts.cValue, c.cText);
        EXPECT_EQ(texts.cpValue, c.cpText);
    }
}

TEST(FormatResults, RoundsTheLockTimeUpToItsDisplayStep) {
    struct Case {
        double seconds;
        const char* value;
    };
    // The last two take milliseconds first, then the addend: adding before scaling would reach 7.5
    // and 0.95, shown as "8" and "0.9", and dividing by 0.001 instead of multiplying by 1000 gives
    // 0.95 as well.
    const Case cases[] = {
        {0.00005, "0.1"}, {0.0000999, "0.1"}, {0.0001, "0.2"},    {0.000198472, "0.2"},
        {0.0012, "1.3"},  {0.002, "2.0"},     {0.0024499, "2.5"}, {0.00245, "3"},
        {0.003, "4"},     {0.012, "13"},      {1.5, "1501"},      {0.006999999999999999, "7"},
        {0.0009, "1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds);
        const core::ResultTexts texts =
            core::formatResults(24.0f, designWith(1e-9, 5100.0, c.seconds));
        EXPECT_EQ(texts.lockValue, c.value);
        // The lockTime sentence embeds exactly the lockValue text.
        EXPECT_EQ(texts.lockTime, std::string("Approximate lock time: ") + c.value + " ms");
    }
}

// Whole designs for the 8 MHz, REFDV 0, SYNR 2 clock, reached through the window's option states.
TEST(FormatResults, WholeDesignsFromTheOptionStates) {
    struct Case {
        int marginLow, marginMedium, seriesE12;
        const char* r;
        const char* c;
        const char* cp;
        const char* lock;
    };
    // A state of 0 means selected and -1 means not selected; seriesE12 at -1 selects E24.
    const Case cases[] = {
        {-1, 0, -1, "5100 ohms", "2.2 nF", "0.22 nF", "0.2"},     // Medium, E24
        {-1, 0, 0, "5600 ohms", "2.2 nF", "0.22 nF", "0.3"},      // Medium, E12
        {0, -1, -1, "12000 ohms", "0.47 nF", "0.047 nF", "0.1"},  // Low, E24
        {0, 0, -1, "12000 ohms", "0.47 nF", "0.047 nF", "0.1"},   // Low wins over Medium
        {-1, -1, -1, "1600 ohms", "22 nF", "2.2 nF", "1.3"},      // nothing selected: High
    };
    // All cases share this clock, and busFreq is "24.000" in every one of them, so only the margin
    // and series change the filter.
    const core::ClockFrequencies clock = core::computeClock(8.0f, 0, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "states " << c.marginLow << ", " << c.marginMedium << ", " << c.seriesE12);
        const core::DesignInputs inputs{8.0f, 0, 2,
                                        core::marginFromStates(c.marginLow, c.marginMedium),
                                        core::seriesFromState(c.seriesE12)};
        const core::FilterDesign design =
            core::designFilter(inputs, clock, core::DeviceConstants{});
        const core::ResultTexts texts =
            core::formatResults(static_cast<float>(clock.busMHz), design);
        EXPECT_EQ(texts.busFreq, "24.000");
        EXPECT_EQ(texts.rValue, c.r);
        EXPECT_EQ(texts.cValue, c.c);
        EXPECT_EQ(texts.cpValue, c.cp);
        EXPECT_EQ(texts.lockValue, c.lock);
        EXPECT_EQ(texts.lockTime, std::string("Approximate lock time: ") + c.lock + " ms");
    }
}

}  // namespace
