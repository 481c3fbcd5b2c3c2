/*
 * Pins the texts written by the analysis helpers: formatQuantity's digits per display unit,
 * formatPartValue's engineering notation for resistors and capacitors, and siPrefixFor's choice of
 * axis prefix. The part tests also feed each formatted text back through
 * core::parseEngineeringValue. They require the same text again and a value within the digits
 * shown, so a displayed part reads back to the value that was formatted.
 */
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <limits>

#include "core/engineering_value.h"
#include "dialog_fixture.h"
#include "ui/analysis/engineering_units.h"

// How the loop analysis writes numbers and part values.

namespace {

struct QuantityCase {
    double value;
    DisplayUnit unit;
    const char* text;
};

// Frequency, time and plain values keep four significant digits, except 20331, which keeps all its
// integer digits. Degrees and percent show one decimal and decibels two. 999.96e3 Hz would round
// to 1000.0 kHz, so it moves up to 1.000 MHz. NaN and infinity both print n/a.
const QuantityCase kQuantities[] = {
    {24406.7, DisplayUnit::Hertz, "24.41 kHz"},
    {39349.6, DisplayUnit::Hertz, "39.35 kHz"},
    {999.96e3, DisplayUnit::Hertz, "1.000 MHz"},  // the rounding carries into the next prefix
    {9999.6, DisplayUnit::Hertz, "10.00 kHz"},
    {8e6, DisplayUnit::Hertz, "8.000 MHz"},
    {0.5, DisplayUnit::Hertz, "500.0 mHz"},
    {0.0, DisplayUnit::Hertz, "0.000 Hz"},
    {34.386e-6, DisplayUnit::Seconds, "34.39 µs"},
    {2e-4, DisplayUnit::Seconds, "200.0 µs"},
    {1.5, DisplayUnit::Seconds, "1.500 s"},
    {56.022, DisplayUnit::Degrees, "56.0°"},
    {-124.05, DisplayUnit::Degrees, "-124.0°"},
    {2.2236, DisplayUnit::Decibels, "2.22 dB"},
    {-40.0, DisplayUnit::Decibels, "-40.00 dB"},
    {23.264, DisplayUnit::Percent, "23.3 %"},
    {0.86030, DisplayUnit::Plain, "0.8603"},
    {0.016583, DisplayUnit::Plain, "0.01658"},
    {203.31, DisplayUnit::Plain, "203.3"},
    {9.99996, DisplayUnit::Plain, "10.00"},
    {20331.0, DisplayUnit::Plain, "20331"},
    {std::numeric_limits<double>::quiet_NaN(), DisplayUnit::Hertz, "n/a"},
    {std::numeric_limits<double>::infinity(), DisplayUnit::Plain, "n/a"},
};

TEST(EngineeringUnitsTest, FormatsEachQuantityWithItsUnit) {
    for (const QuantityCase& c : kQuantities) {
        // fromUtf8 because the µ and ° in the expected texts are multibyte in the source.
        EXPECT_EQ(formatQuantity(c.value, c.unit), QString::fromUtf8(c.text)) << c.text;
    }
}

struct PartCase {
    double value;
    core::Quantity quantity;
    const char* text;
};

// Part values drop trailing zeros and keep up to 15 significant digits, as the third of a
// nanofarad shows. 470 pF / 10 lands one ulp off 47 pF but still prints 47 pF, because it rounds
// within those digits.
const PartCase kParts[] = {
    {5100.0, core::Quantity::Resistance, "5.1 kΩ"},
    {10000.0, core::Quantity::Resistance, "10 kΩ"},
    {470.0, core::Quantity::Resistance, "470 Ω"},
    {1.2e6, core::Quantity::Resistance, "1.2 MΩ"},
    {2.2e-9, core::Quantity::Capacitance, "2.2 nF"},
    {2.2e-10, core::Quantity::Capacitance, "220 pF"},
    {4.7e-11, core::Quantity::Capacitance, "47 pF"},
    {1e-6, core::Quantity::Capacitance, "1 µF"},
    {3.3e-13, core::Quantity::Capacitance, "0.33 pF"},       // below the smallest prefix
    {4.7e-10 / 10.0, core::Quantity::Capacitance, "47 pF"},  // C / 10, one ulp off 47 pF
    {1.0 / 3.0 * 1e-9, core::Quantity::Capacitance, "333.333333333333 pF"},
};

TEST(EngineeringUnitsTest, WritesPartValuesInEngineeringNotation) {
    for (const PartCase& c : kParts) {
        EXPECT_EQ(formatPartValue(c.value, c.quantity), QString::fromUtf8(c.text)) << c.text;
    }
}

// What is shown is what is analysed: the text reads back to a value that shows as the same text.
TEST(EngineeringUnitsTest, PartTextsReadBackToTheValueTheyShow) {
    for (const PartCase& c : kParts) {
        const QString text = formatPartValue(c.value, c.quantity);
        // toStdString hands the Ω and µ to the parser as UTF-8.
        const core::PartValue read = core::parseEngineeringValue(text.toStdString(), c.quantity);
        // Stops at the first text that does not read back, since the value checks below would mean
        // nothing for it.
        ASSERT_EQ(read.error, core::ReadError::None) << c.text;
        EXPECT_EQ(formatPartValue(read.value, c.quantity), text) << c.text;
        // Within the 15 digits shown of the value formatted.
        EXPECT_NEAR(read.value, c.value, std::abs(c.value) * 1e-14) << c.text;
    }
    // Values that are the nearest double to a short decimal come back exactly.
    for (const double value : {5100.0, 2.2e-9, 2.2e-10, 4.7e-9, 1e-12}) {
        // The resistances listed here are above 1 and the capacitances below, so the value alone
        // picks the quantity.
        const auto quantity =
            value > 1.0 ? core::Quantity::Resistance : core::Quantity::Capacitance;
        // Exact equality, not EXPECT_NEAR: these short decimals must come back bit for bit.
        EXPECT_EQ(
            core::parseEngineeringValue(formatPartValue(value, quantity).toStdString(), quantity)
                .value,
            value);
    }
}

TEST(EngineeringUnitsTest, PicksThePrefixForAnAxis) {
    // 39349.6 takes k with factor 1000 and 34.386e-6 takes µ, while 950 stays unprefixed because
    // it is below 1000.
    EXPECT_EQ(siPrefixFor(39349.6).symbol, "k");
    EXPECT_EQ(siPrefixFor(39349.6).factor, 1e3);
    EXPECT_EQ(siPrefixFor(34.386e-6).symbol, "µ");
    EXPECT_EQ(siPrefixFor(950.0).symbol, "");
}

}  // namespace
