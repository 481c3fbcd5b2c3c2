/*
 * Pins computeClock to exact doubles and checks the bus limit and the option-state mappings. From
 * the table, reference = oscillator / (REFDV + 1), loop division = 2 × (SYNR + 1), VCO = reference
 * × loop division and bus = VCO / 2. For example, 16 MHz with REFDV 2 and SYNR 3 gives 5.333…, 8,
 * 42.666… and 21.333…. isOverBusLimit is checked both on computed clocks and on a bus set by hand.
 */
#include "core/clock_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using core::computeClock;

struct ClockCase {
    float oscillatorMHz;
    int refdv;
    int synr;
    double referenceMHz;
    int loopDivision;
    double vcoMHz;
    double busMHz;
    bool overLimit;
};

TEST(ComputeClock, GivesTheExactDoublesOfEachFrequency) {
    // The 14.745f row shows the float's value, not 14.745, carried into each frequency, so the
    // reference is 7.37249994….
    const ClockCase cases[] = {
        {8.0f, 0, 2, 8.0, 6, 48.0, 24.0, false},
        {16.0f, 2, 3, 5.333333333333333, 8, 42.666666666666664, 21.333333333333332, false},
        {12.5f, 1, 3, 6.25, 8, 50.0, 25.0, false},
        {8.0f, 0, 3, 8.0, 8, 64.0, 32.0, true},
        {400.0f, 15, 0, 25.0, 2, 50.0, 25.0, false},
        {6.25f, 15, 63, 0.390625, 128, 50.0, 25.0, false},
        {14.745f, 1, 2, 7.3724999427795410, 6, 44.234999656677246, 22.117499828338623, false},
        // Neither divider nor multiplier a power of two, so the order of operations shows:
        // 10 * (1 / 3) is 3.333333333333333, twice the bus or (14 * 10) / 3 is 46.666666666666664,
        // and dividing before multiplying gives a bus of 23.333333333333336.
        {10.0f, 2, 6, 3.3333333333333335, 14, 46.66666666666667, 23.333333333333332, false},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.oscillatorMHz << " MHz, REFDV " << c.refdv << ", SYNR " << c.synr);
        const core::ClockFrequencies clock = computeClock(c.oscillatorMHz, c.refdv, c.synr);
        EXPECT_EQ(clock.referenceMHz, c.referenceMHz);
        EXPECT_EQ(clock.loopDivision, c.loopDivision);
        EXPECT_EQ(clock.vcoMHz, c.vcoMHz);
        EXPECT_EQ(clock.busMHz, c.busMHz);
        EXPECT_EQ(core::isOverBusLimit(clock), c.overLimit);
    }
}

TEST(BusLimit, AcceptsExactly25AndRefusesTheNextLargerOscillator) {
    // 400 / 16 × 2 / 2 and 6.25 / 16 × 128 / 2 both give exactly 25 MHz, which passes. The next
    // float above either oscillator gives a bus just over 25 and is refused.
    EXPECT_FALSE(core::isOverBusLimit(computeClock(400.0f, 15, 0)));
    const float justAbove = std::nextafter(400.0f, 1000.0f);
    EXPECT_TRUE(core::isOverBusLimit(computeClock(justAbove, 15, 0)));
    EXPECT_FALSE(core::isOverBusLimit(computeClock(6.25f, 15, 63)));
    EXPECT_TRUE(core::isOverBusLimit(computeClock(std::nextafter(6.25f, 7.0f), 15, 63)));
}

TEST(BusLimit, ComparesTheUnnarrowedDouble) {
    // Narrowed to single precision this would be exactly 25.0 and pass.
    core::ClockFrequencies clock{};
    clock.busMHz = std::nextafter(25.0, 26.0);
    // Checks that narrowing really would hide the excess, so the test depends on the double being
    // compared.
    ASSERT_EQ(static_cast<float>(clock.busMHz), 25.0f);
    EXPECT_TRUE(core::isOverBusLimit(clock));
}

// The states passed for a selected and an unselected button.
constexpr int kSelected = 0;
constexpr int kNotSelected = -1;

TEST(OptionStates, MarginPrecedenceLowThenMediumElseHigh) {
    struct Case {
        int low, medium;
        core::StabilityMargin margin;
    };
    // Low wins whenever its button is selected, even with Medium also selected. Neither selected
    // gives High.
    const Case cases[] = {
        {kSelected, kNotSelected, core::StabilityMargin::Low},
        {kNotSelected, kSelected, core::StabilityMargin::Medium},
        {kNotSelected, kNotSelected, core::StabilityMargin::High},
        {kSelected, kSelected, core::StabilityMargin::Low},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "low " << c.low << ", medium " << c.medium);
        EXPECT_EQ(core::marginFromStates(c.low, c.medium), c.margin);
    }
}

TEST(OptionStates, SeriesIsE12OnlyWhenItsButtonIsSelected) {
    EXPECT_EQ(core::seriesFromState(kSelected), core::ResistorSeries::E12);
    EXPECT_EQ(core::seriesFromState(kNotSelected), core::ResistorSeries::E24);
}

}  // namespace
