#include "core/preferred_values.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using core::ResistorSeries;

double roundedCapacitor(double farads) {
    core::roundCapacitor(farads);
    return farads;
}

double roundedResistor(double ohms, ResistorSeries series) {
    core::roundResistor(ohms, series);
    return ohms;
}

// Results are the preferred value divided or multiplied by an exact power of ten, rounded once,
// which is not always the double nearest to the decimal (2.2 / 10^9 is 2.2000000000000003e-09).
TEST(RoundCapacitor, SnapsToTheDecadeAsTheScalingDecides) {
    struct Case {
        double input;
        double expected;
    };
    const Case cases[] = {
        {1.335e-9, 1.0e-9},
        {1.59e-9, 1.0e-9},
        {1.6e-9, 2.2000000000000003e-09},   // exactly on the threshold: goes up
        {2.75e-9, 2.2000000000000003e-09},  // scales to 2.7499999999999996
        {3.99e-9, 3.2999999999999998e-09},
        {4.0e-9, 4.7e-9},
        {7.34e-9, 4.7e-9},
        {7.36e-9, 1.0e-8},
        {7.0e-10, 4.7e-10},
        {7.35e-10, 1.0e-9},  // scales to 0.7350000000000001
        {0.735, 1.0},
        {1.0, 1.0},
        {5.0, 4.7},
        {100.0, 4.7},
        {std::numeric_limits<double>::max(), 4.7},
        {1e-300, 9.999999999999999e-301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input);
        EXPECT_EQ(roundedCapacitor(c.input), c.expected);
    }
}

TEST(RoundResistor, SnapsToTheChosenSeries) {
    struct Case {
        double input;
        double e12;
        double e24;
    };
    const Case cases[] = {
        {8922.0, 8200.0, 9100.0},
        {5335.32, 5600.0, 5100.0},
        {15500.0, 15000.0, 16000.0},
        {4700.0, 4700.0, 4700.0},
        {91.0, 82.0, 91.0},
        {9101.0, 10000.0, 9100.0},
        {9.1, 8.2, 9.1},  // the E12 upper bound keeps its own decade's top value
        {9.1000001, 10.0, 9.1},
        {9.55, 10.0, 9.1},  // the E24 upper bound keeps its own decade's top value
        {0.91, 1.0, 0.9099999999999999},
        {0.955, 1.0, 1.0},
        {1.1, 1.2, 1.1},
        {2.0, 2.2, 2.0},
        {6.2, 6.8, 6.2},
        {7.5, 8.2, 7.5},
        {1.55, 1.5, 1.6},
        {0.5, 0.47000000000000003, 0.51},
        {1e308, 9.999999999999998e+307, 9.999999999999998e+307},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input);
        EXPECT_EQ(roundedResistor(c.input, ResistorSeries::E12), c.e12);
        EXPECT_EQ(roundedResistor(c.input, ResistorSeries::E24), c.e24);
    }
}

// Values that are not component values, or whose preferred value is no finite normal double, are
// returned unchanged instead of looping forever or turning into zero or infinity.
TEST(PreferredValues, LeaveValuesOutsideTheDomainUnchanged) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const double unchanged[] = {
        0.0,
        -0.0,
        -1.0e-9,
        -kInfinity,
        kInfinity,
        std::numeric_limits<double>::denorm_min(),  // 10^324 overflows
        2.0e-308,                                   // 2.2e-308 would be subnormal
    };
    for (const double value : unchanged) {
        SCOPED_TRACE(testing::Message() << value);
        double capacitance = value;
        core::roundCapacitor(capacitance);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(capacitance), std::bit_cast<std::uint64_t>(value));
        for (const ResistorSeries series : {ResistorSeries::E12, ResistorSeries::E24}) {
            double resistance = value;
            core::roundResistor(resistance, series);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(resistance),
                      std::bit_cast<std::uint64_t>(value));
        }
    }
}

TEST(PreferredValues, LeaveNanUnchanged) {
    double capacitance = std::numeric_limits<double>::quiet_NaN();
    core::roundCapacitor(capacitance);
    EXPECT_TRUE(std::isnan(capacitance));
    double resistance = std::numeric_limits<double>::quiet_NaN();
    core::roundResistor(resistance, ResistorSeries::E24);
    EXPECT_TRUE(std::isnan(resistance));
}

TEST(RoundResistor, LeavesAResistanceUnchangedWhenScalingBackOverflows) {
    // Scales down to 1.797..., which E24 rounds to 1.8; 1.8 * 10^308 is beyond the double range.
    double resistance = std::numeric_limits<double>::max();
    core::roundResistor(resistance, ResistorSeries::E24);
    EXPECT_EQ(resistance, std::numeric_limits<double>::max());
}

}  // namespace
