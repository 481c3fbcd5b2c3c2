/*
 * Checks the candidate table's cells against its sort values, using one list of candidates solved
 * for a 24 MHz bus within 2 % with default device constants. The rank and warning columns sort by
 * row position and warning count. Numeric cells must show their sort value within the cell's
 * rounding. Part cells, read back as engineering values, must not decrease when the rows are
 * ordered by sort value.
 */
#include "core/candidate_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "core/engineering_value.h"

namespace {

using core::CandidateColumn;

// The standard crystals within 2 % of 24 MHz: many oscillators, parts and figures to sort.
const std::vector<core::RegisterCandidate>& candidates() {
    // Solved once, on first use, and shared by every test in this file.
    static const std::vector<core::RegisterCandidate> solved = core::solveRegisters(
        core::SolverRequest{.targetBusMHz = 24.0, .withinPct = 2.0}, core::DeviceConstants{});
    return solved;
}

std::string cell(std::size_t row, CandidateColumn column) {
    return core::candidateCellText(candidates().at(row), column);
}

double sortValue(std::size_t row, CandidateColumn column) {
    // The row index is passed so the Rank column can use the row's position in the solver's order.
    return core::candidateSortValue(candidates().at(row), row, column);
}

TEST(CandidateSortValue, RanksByTheSolversOrderAndWarningsByTheirCount) {
    // More than 20 rows gives the ordering tests enough distinct values to sort.
    ASSERT_GT(candidates().size(), 20U);
    for (std::size_t row = 0; row < candidates().size(); ++row) {
        EXPECT_EQ(sortValue(row, CandidateColumn::Rank), static_cast<double>(row));
        EXPECT_EQ(sortValue(row, CandidateColumn::Warning),
                  static_cast<double>(candidates()[row].warnings.size()));
    }
}

struct ShownNumber {
    CandidateColumn column;
    // For example, 5e-4 for a cell shown with three decimals, and 0.0 for register columns shown
    // as exact whole numbers.
    double halfLastDigit;  // the cell's rounding
};

// Where the cell shows a plain number, the sort value is that number before rounding.
TEST(CandidateSortValue, IsTheNumberACellShows) {
    const ShownNumber cases[] = {
        {CandidateColumn::Oscillator, 5e-6},  {CandidateColumn::Refdv, 0.0},
        {CandidateColumn::Synr, 0.0},         {CandidateColumn::Bus, 5e-4},
        {CandidateColumn::ErrorPpm, 0.05},    {CandidateColumn::Reference, 5e-4},
        {CandidateColumn::Vco, 5e-4},         {CandidateColumn::Damping, 5e-3},
        {CandidateColumn::PhaseMargin, 0.05},
    };
    for (const ShownNumber& c : cases) {
        for (std::size_t row = 0; row < candidates().size(); ++row) {
            // strtod reads the leading number and ignores any unit after it.
            const double shown = std::strtod(cell(row, c.column).c_str(), nullptr);
            EXPECT_LE(std::abs(sortValue(row, c.column) - shown), c.halfLastDigit)
                << "column " << c.column << ", row " << row << ": " << cell(row, c.column);
        }
    }
}

struct ShownPart {
    CandidateColumn column;
    core::Quantity quantity;
};

// "10 nF" sorts after "4.7 nF", and "56000 ohms" after "5100 ohms": in the order of the sort
// values, the parts the cells show never decrease.
TEST(CandidateSortValue, OrdersThePartsAsTheirValues) {
    const ShownPart cases[] = {
        {CandidateColumn::Resistor, core::Quantity::Resistance},
        {CandidateColumn::Capacitor, core::Quantity::Capacitance},
        {CandidateColumn::ParallelCapacitor, core::Quantity::Capacitance},
    };
    for (const ShownPart& c : cases) {
        std::vector<std::size_t> order(candidates().size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // stable_sort keeps the solver's order among equal sort values, so ties cannot reorder
        // parts by chance.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return sortValue(a, c.column) < sortValue(b, c.column);
        });
        std::vector<double> parts;
        for (const std::size_t row : order) {
            // Reads the shown part as a number, so "10 nF" compares above "4.7 nF" even though it
            // comes first as text.
            const core::PartValue part =
                core::parseEngineeringValue(cell(row, c.column), c.quantity);
            ASSERT_EQ(part.error, core::ReadError::None) << cell(row, c.column);
            parts.push_back(part.value);
        }
        EXPECT_TRUE(std::is_sorted(parts.begin(), parts.end())) << "column " << c.column;
        // A strictly larger last value shows the column is not constant, so the is_sorted check is
        // not passing trivially.
        EXPECT_LT(parts.front(), parts.back()) << "column " << c.column;
    }
}

}  // namespace
