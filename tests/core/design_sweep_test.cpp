/*
 * Sweeps oscillator frequencies and every REFDV and SYNR pair through computeClock. For each clock
 * within the bus limit it designs a filter at each stability margin and resistor series, then
 * checks the design and the texts formatResults makes from it. The expected part values are built
 * by scaledMembers from decade tables and matched exactly with contains. The text predicates split
 * off the unit with splitUnit and test digit shapes with allDigits. Only the counter of checked
 * designs is shared across the loops, and it must end above zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/filter_design.h"
#include "core/presentation.h"

namespace {

using core::ResistorSeries;
using core::StabilityMargin;

// Every double the preferred-value scaling can give for a decade: p / 10^u or p * 10^d.
std::vector<double> scaledMembers(std::initializer_list<double> decade) {
    // Each decade value yields 42 entries for steps 0 to 20, including a duplicate at power 1; the
    // duplicate is harmless because the list is only searched.
    std::vector<double> members;
    for (const double value : decade) {
        double power = 1.0;
        // Powers of ten up to 10^20 are built by repeated multiplication and each is exact in
        // double, so the entries are exactly the quotient and product that scaling by that power
        // gives.
        for (int step = 0; step <= 20; ++step) {
            members.push_back(value / power);
            members.push_back(value * power);
            power *= 10.0;
        }
    }
    return members;
}

bool contains(const std::vector<double>& members, double value) {
    // Lookup uses ==, so a part value passes only if it is bit-identical to a listed quotient or
    // product; for instance 2.2 / 1e9 is not the literal 2.2e-9.
    return std::find(members.begin(), members.end(), value) != members.end();
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits, and with decimals a point followed by exactly that many digits.
bool isFixedNumber(std::string_view text, std::size_t decimals) {
    // With zero decimals no point is allowed, so "12" passes and "12." fails.
    if (decimals == 0) {
        return allDigits(text);
    }
    const std::size_t point = text.find('.');
    // The integer part must be non-empty, so ".500" fails; for "8.000" with 3 decimals the point
    // sits at 1 and 5 - 1 - 1 = 3 digits follow it.
    return point != std::string_view::npos && allDigits(text.substr(0, point)) &&
           text.size() - point - 1 == decimals && allDigits(text.substr(point + 1));
}

// The number followed by the unit, with the unit split off.
bool splitUnit(std::string_view text, std::string_view unit, std::string_view& number) {
    // At least one character must precede the unit, so " nF" on its own is refused.
    if (text.size() <= unit.size() || !text.ends_with(unit)) {
        return false;
    }
    number = text.substr(0, text.size() - unit.size());
    return true;
}

// Two significant digits 1.0, 2.2, 3.3 or 4.7 followed by zeros, or one of the listed forms.
bool isDecadeText(std::string_view text, std::initializer_list<std::string_view> smallForms) {
    std::string_view number;
    if (!splitUnit(text, " nF", number)) {
        return false;
    }
    if (std::find(smallForms.begin(), smallForms.end(), number) != smallForms.end()) {
        return true;
    }
    // A one-character number gives a one-character lead that matches none of the pairs, and the
    // size check below refuses it as well.
    const std::string_view lead = number.substr(0, 2);
    const bool decadeLead = lead == "10" || lead == "22" || lead == "33" || lead == "47";
    // Everything from index 2 on must be '0': "4700" passes, while "4701" and "470.0" fail.
    return number.size() >= 2 && decadeLead &&
           number.find_first_not_of('0', 2) == std::string_view::npos;
}

// A single digit, or two significant digits followed by zeros.
bool isResistorText(std::string_view text) {
    std::string_view number;
    if (!splitUnit(text, " ohms", number) || !allDigits(number)) {
        return false;
    }
    // Any single digit passes; longer numbers need a nonzero first digit and only zeros after the
    // second, so "5100" passes while "5110" and "0510" fail.
    return number.size() == 1 ||
           (number[0] != '0' && number.find_first_not_of('0', 2) == std::string_view::npos);
}

// For every register and option combination that passes the bus limit the design is finite and
// positive, its parts are members of their series, and every text has its documented form.
TEST(DesignSweep, EveryDesignWithinTheBusLimitGivesSeriesMembersAndWellFormedTexts) {
    // Capacitors are expected from the 1.0, 2.2, 3.3, 4.7 decade, and resistors from the full E12
    // or E24 decade of the series under test.
    const std::vector<double> capacitors = scaledMembers({1.0, 2.2, 3.3, 4.7});
    const std::vector<double> e12 =
        scaledMembers({1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2});
    const std::vector<double> e24 =
        scaledMembers({1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                       3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1});

    const float oscillators[] = {0.001f, 1.0f, 4.0f, 8.0f, 12.5f, 14.745f, 16.0f, 400.0f};
    int designed = 0;
    for (const float oscillator : oscillators) {
        // 16 REFDV and 64 SYNR values for each of the 8 oscillators give 8192 clock settings
        // before the bus-limit filter.
        for (int refdv = 0; refdv <= 15; ++refdv) {
            for (int synr = 0; synr <= 63; ++synr) {
                const core::ClockFrequencies clock = core::computeClock(oscillator, refdv, synr);
                // Settings over the bus limit are never passed to designFilter, so only designs
                // within it are checked.
                if (core::isOverBusLimit(clock)) {
                    continue;
                }
                for (const auto margin :
                     {StabilityMargin::Low, StabilityMargin::Medium, StabilityMargin::High}) {
                    for (const auto series : {ResistorSeries::E12, ResistorSeries::E24}) {
                        // The checks below are ASSERTs, so the first failure ends the test, and
                        // this trace names the combination that caused it.
                        SCOPED_TRACE(testing::Message()
                                     << oscillator << " MHz, REFDV " << refdv << ", SYNR " << synr
                                     << ", margin " << static_cast<int>(margin) << ", series "
                                     << static_cast<int>(series));
                        const core::DesignInputs inputs{oscillator, refdv, synr, margin, series};
                        const core::FilterDesign d =
                            core::designFilter(inputs, clock, core::DeviceConstants{});
                        ASSERT_TRUE(std::isfinite(d.lockTimeSeconds) && d.lockTimeSeconds > 0);
                        ASSERT_TRUE(contains(capacitors, d.capacitanceFarads));
                        ASSERT_TRUE(
                            contains(series == ResistorSeries::E12 ? e12 : e24, d.resistanceOhms));

                        const core::ResultTexts t =
                            core::formatResults(static_cast<float>(clock.busMHz), d);
                        ASSERT_TRUE(isFixedNumber(t.busFreq, 3)) << t.busFreq;
                        ASSERT_TRUE(isResistorText(t.rValue)) << t.rValue;
                        ASSERT_TRUE(isDecadeText(
                            t.cValue, {"1.0", "2.2", "3.3", "4.7", "0.10", "0.22", "0.33", "0.47"}))
                            << t.cValue;
                        // cpValue may also take the 0.010, 0.022, 0.033 and 0.047 forms, one
                        // decade below the smallest forms allowed for cValue.
                        ASSERT_TRUE(isDecadeText(
                            t.cpValue, {"1.0", "2.2", "3.3", "4.7", "0.10", "0.22", "0.33", "0.47",
                                        "0.010", "0.022", "0.033", "0.047"}))
                            << t.cpValue;
                        // Lock times under 0.00245 s are expected with one decimal and longer ones
                        // as whole numbers; the next check shows the text is in milliseconds, so
                        // the switch falls at 2.45 ms.
                        ASSERT_TRUE(isFixedNumber(t.lockValue, d.lockTimeSeconds < 0.00245 ? 1 : 0))
                            << t.lockValue;
                        ASSERT_EQ(t.lockTime, "Approximate lock time: " + t.lockValue + " ms");
                        ++designed;
                    }
                }
            }
        }
    }
    // Guards against the bus limit filtering out every combination, which would let the test pass
    // without checking anything.
    EXPECT_GT(designed, 0);
}

}  // namespace
