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
        {0.36, 0.32999999999999996, 0.36},  // scales up to 3.5999999999999996, below 3.6
        // Scaling down multiplies by 0.1: 11.0, 1.1 and 1.35 are reached, where dividing by 10
        // would stop just below them and give 100, 1000 and 12000 in E12.
        {109.99999999999999, 120.0, 110.00000000000001},
        {1099.9999999999998, 1200.0, 1100.0},
        {13499.999999999998, 15000.0, 13000.0},
        {1e308, 9.999999999999998e+307, 9.999999999999998e+307},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input);
        EXPECT_EQ(roundedResistor(c.input, ResistorSeries::E12), c.e12);
        EXPECT_EQ(roundedResistor(c.input, ResistorSeries::E24), c.e24);
    }
}

enum class Component { Capacitor, E12, E24 };

double rounded(Component component, double value) {
    switch (component) {
        case Component::Capacitor:
            return roundedCapacitor(value);
        case Component::E12:
            return roundedResistor(value, ResistorSeries::E12);
        case Component::E24:
            return roundedResistor(value, ResistorSeries::E24);
    }
    return value;
}

// Every decision edge of the three series: each threshold, each lower bound and each resistor
// upper bound, with the results for the next double below the edge, the edge itself and the next
// double above it. A threshold belongs to its upper neighbour. A lower bound is not scaled up but
// the double below it is, to the top value of the decade below. An upper bound keeps the top
// value; the double above it is scaled down and gives 1.0 of the next decade. The last rows are
// edges that the scaling reaches exactly.
TEST(PreferredValues, EveryEdgeBelongsToItsDocumentedSide) {
    struct Case {
        Component component;
        double edge;
        double below;
        double at;
        double above;
    };
    constexpr Component kCap = Component::Capacitor;
    constexpr Component kE12 = Component::E12;
    constexpr Component kE24 = Component::E24;
    const Case cases[] = {
        {kCap, 0.735, 0.47000000000000003, 1.0, 1.0},
        {kCap, 1.6, 1.0, 2.2, 2.2},
        {kCap, 2.75, 2.2, 3.3, 3.3},
        {kCap, 4.0, 3.3, 4.7, 4.7},

        {kE12, 0.91, 0.82, 1.0, 1.0},
        {kE12, 1.1, 1.0, 1.2, 1.2},
        {kE12, 1.35, 1.2, 1.5, 1.5},
        {kE12, 1.65, 1.5, 1.8, 1.8},
        {kE12, 2.0, 1.8, 2.2, 2.2},
        {kE12, 2.45, 2.2, 2.7, 2.7},
        {kE12, 3.0, 2.7, 3.3, 3.3},
        {kE12, 3.6, 3.3, 3.9, 3.9},
        {kE12, 4.3, 3.9, 4.7, 4.7},
        {kE12, 5.15, 4.7, 5.6, 5.6},
        {kE12, 6.2, 5.6, 6.8, 6.8},
        {kE12, 7.5, 6.8, 8.2, 8.2},
        {kE12, 9.1, 8.2, 8.2, 10.0},

        {kE24, 0.955, 0.9099999999999999, 1.0, 1.0},
        {kE24, 1.05, 1.0, 1.1, 1.1},
        {kE24, 1.15, 1.1, 1.2, 1.2},
        {kE24, 1.25, 1.2, 1.3, 1.3},
        {kE24, 1.4, 1.3, 1.5, 1.5},
        {kE24, 1.55, 1.5, 1.6, 1.6},
        {kE24, 1.7, 1.6, 1.8, 1.8},
        {kE24, 1.9, 1.8, 2.0, 2.0},
        {kE24, 2.1, 2.0, 2.2, 2.2},
        {kE24, 2.3, 2.2, 2.4, 2.4},
        {kE24, 2.55, 2.4, 2.7, 2.7},
        {kE24, 2.85, 2.7, 3.0, 3.0},
        {kE24, 3.15, 3.0, 3.3, 3.3},
        {kE24, 3.45, 3.3, 3.6, 3.6},
        {kE24, 3.75, 3.6, 3.9, 3.9},
        {kE24, 4.1, 3.9, 4.3, 4.3},
        {kE24, 4.5, 4.3, 4.7, 4.7},
        {kE24, 4.9, 4.7, 5.1, 5.1},
        {kE24, 5.35, 5.1, 5.6, 5.6},
        {kE24, 5.9, 5.6, 6.2, 6.2},
        {kE24, 6.5, 6.2, 6.8, 6.8},
        {kE24, 7.15, 6.8, 7.5, 7.5},
        {kE24, 7.85, 7.5, 8.2, 8.2},
        {kE24, 8.65, 8.2, 9.1, 9.1},
        {kE24, 9.55, 9.1, 9.1, 10.0},

        {kCap, 4.0e-9, 3.2999999999999998e-09, 4.7e-09, 4.7e-09},          // scales to 4.0
        {kE12, 0.091, 0.08199999999999999, 0.08199999999999999, 0.1},      // scales to 9.1
        {kE24, 0.0105, 0.01, 0.011000000000000001, 0.011000000000000001},  // scales to 1.05
        {kE24, 9550.0, 9100.0, 9100.0, 10000.0},                           // scales to 9.55
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "component " << static_cast<int>(c.component) << ", edge " << c.edge);
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        EXPECT_EQ(rounded(c.component, std::nextafter(c.edge, -kInfinity)), c.below);
        EXPECT_EQ(rounded(c.component, c.edge), c.at);
        EXPECT_EQ(rounded(c.component, std::nextafter(c.edge, kInfinity)), c.above);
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
