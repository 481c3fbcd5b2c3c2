/*
 * Tests solveRegisters, which searches REFDV 0 to 15 and SYNR 0 to 63 for the given oscillator.
 * With no oscillator it searches standardCrystalsMHz instead. It returns every pair within the bus
 * limit, nearest to the target first, or only those within withinPct when a tolerance is given.
 * Errors that differ only in the last bits count as equal. Equal errors are ordered by the higher
 * reference frequency, and then a bus below the target comes before one above it. Each candidate
 * must carry the same clock, design, texts, loop figures and warnings that computeClock,
 * designFilter, formatResults, analyseLoop and loopWarnings give for that pair. Targets,
 * oscillators and tolerances that are not finite and non-negative give an empty list.
 */
#include "core/register_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace {

using core::RegisterCandidate;
using core::SolverRequest;
using RegisterPair = std::pair<int, int>;  // REFDV, SYNR

// Uses default DeviceConstants, so every test here shares one set of device figures.
std::vector<RegisterCandidate> solve(const SolverRequest& request) {
    return core::solveRegisters(request, core::DeviceConstants{});
}

// Takes at most count pairs, so a shorter candidate list yields fewer pairs rather than failing.
std::vector<RegisterPair> registersOf(const std::vector<RegisterCandidate>& candidates,
                                      std::size_t count) {
    std::vector<RegisterPair> pairs;
    for (std::size_t i = 0; i < std::min(count, candidates.size()); ++i) {
        pairs.emplace_back(candidates[i].refdv, candidates[i].synr);
    }
    return pairs;
}

// Checks all 16 × 64 = 1024 pairs by brute force and counts those that isOverBusLimit accepts;
// this is the count the solver must match when no tolerance is given.
int pairsWithinBusLimit(float oscillatorMHz) {
    int count = 0;
    for (int refdv = 0; refdv <= 15; ++refdv) {
        for (int synr = 0; synr <= 63; ++synr) {
            count += core::isOverBusLimit(core::computeClock(oscillatorMHz, refdv, synr)) ? 0 : 1;
        }
    }
    return count;
}

TEST(SolveRegisters, PutsTheExactPairWithTheFastestLoopFirst) {
    // From 8 MHz the 24 MHz pairs are (REFDV r, SYNR 3r + 2). REFDV 0 has the highest reference,
    // so it comes first.
    const auto candidates = solve({.oscillatorMHz = 8.0f, .targetBusMHz = 24.0});
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates[0].refdv, 0);
    EXPECT_EQ(candidates[0].synr, 2);
    EXPECT_EQ(candidates[0].clock.busMHz, 24.0);
    EXPECT_EQ(candidates[0].errorPpm, 0.0);
    EXPECT_EQ(candidates[0].texts.busFreq, "24.000");
}

TEST(SolveRegisters, OrdersEqualBusFrequenciesByTheHigherReference) {
    const auto candidates = solve({.oscillatorMHz = 8.0f, .targetBusMHz = 16.0});
    std::vector<RegisterPair> exact;
    // The expected pairs follow bus = oscillator·(SYNR + 1)/(REFDV + 1): 8·(2r + 2)/(r + 1) = 16
    // for every r. They are listed by ascending REFDV, which means descending reference.
    for (int refdv = 0; refdv <= 15; ++refdv) {
        exact.emplace_back(refdv, 2 * refdv + 1);
    }
    EXPECT_EQ(registersOf(candidates, exact.size()), exact);
    // The candidate right after the sixteen exact hits has a non-zero error, so the exact hits all
    // sit at the front.
    ASSERT_GT(candidates.size(), exact.size());
    EXPECT_NE(candidates[exact.size()].errorPpm, 0.0);
}

TEST(SolveRegisters, ListsEveryPairWithinTheBusLimitOnceWithoutATolerance) {
    // The extremes of 400 MHz and 0.390625 MHz push many pairs over the limit or far below it;
    // even so, each allowed pair must appear exactly once.
    for (const float oscillatorMHz : {8.0f, 12.5f, 14.745f, 400.0f, 0.390625f}) {
        SCOPED_TRACE(oscillatorMHz);
        const auto candidates = solve({.oscillatorMHz = oscillatorMHz, .targetBusMHz = 24.0});
        std::set<RegisterPair> distinct;
        for (const RegisterCandidate& candidate : candidates) {
            distinct.emplace(candidate.refdv, candidate.synr);
            EXPECT_FALSE(core::isOverBusLimit(candidate.clock));
        }
        EXPECT_EQ(distinct.size(), candidates.size());
        EXPECT_EQ(static_cast<int>(candidates.size()), pairsWithinBusLimit(oscillatorMHz));
    }
}

TEST(SolveRegisters, AllowsTheBusLimitItself) {
    // At 12.5 MHz, REFDV 0 and SYNR 1 give exactly 25.0 MHz, and it is listed, so a bus equal to
    // the limit is not over it.
    const auto candidates = solve({.oscillatorMHz = 12.5f, .targetBusMHz = 25.0});
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(registersOf(candidates, 1), (std::vector<RegisterPair>{{0, 1}}));
    EXPECT_EQ(candidates[0].clock.busMHz, 25.0);
    EXPECT_EQ(candidates[0].texts.busFreq, "25.000");
}

// Without a pair that hits 24.1 MHz, the best are the sixteen that give 24 MHz; the next nearest
// bus frequency, 24.5 MHz, is four times as far.
TEST(SolveRegisters, RanksTheNearestMissWhenNothingHitsAndKeepsOnlyThoseWithinTheTolerance) {
    const auto all = solve({.oscillatorMHz = 8.0f, .targetBusMHz = 24.1});
    // 0.5% of 24.1 is 0.1205 MHz. 24 MHz lies 0.1 MHz away and is kept, while 24.5 MHz lies 0.4
    // MHz away and is dropped, so within holds exactly the sixteen 24 MHz pairs.
    const auto within = solve({.oscillatorMHz = 8.0f, .targetBusMHz = 24.1, .withinPct = 0.5});
    std::vector<RegisterPair> nearest;
    for (int refdv = 0; refdv <= 15; ++refdv) {
        nearest.emplace_back(refdv, 3 * refdv + 2);
    }
    EXPECT_EQ(registersOf(all, nearest.size()), nearest);
    EXPECT_EQ(registersOf(within, within.size()), nearest);
    ASSERT_FALSE(within.empty());
    // errorPpm is signed, (bus − target)/target·1e6, which is about −4149 here because the bus
    // lies below the target.
    EXPECT_EQ(within[0].errorPpm, (24.0 - 24.1) / 24.1 * 1e6);
}

TEST(SolveRegisters, FindsNothingWhereNoPairComesWithinTheTolerance) {
    // From 8 MHz the bus frequencies next to 24 MHz are 23.5 and 24.5 MHz.
    EXPECT_TRUE(solve({.oscillatorMHz = 8.0f, .targetBusMHz = 24.24, .withinPct = 0.1}).empty());
    // With no oscillator the standard crystals are searched, and none of them reaches 24.24 MHz
    // within 0.001%.
    EXPECT_TRUE(solve({.targetBusMHz = 24.24, .withinPct = 0.001}).empty());
}

TEST(SolveRegisters, ToleranceZeroKeepsTheExactHits) {
    // A tolerance of zero keeps the hits whose error is exactly zero, here the sixteen 16 MHz
    // pairs.
    const auto candidates = solve({.oscillatorMHz = 8.0f, .targetBusMHz = 16.0, .withinPct = 0.0});
    EXPECT_EQ(candidates.size(), 16u);
}

// 2.5 MHz (REFDV 15, SYNR 4) and 8/3 MHz (REFDV 2, SYNR 0, and its multiples) lie equally far
// either side of the target; the double arithmetic puts 2.5 MHz a last bit nearer.
TEST(SolveRegisters, CountsErrorsWithinTheLastBitsAsEqual) {
    const double below = core::computeClock(8.0f, 15, 4).busMHz;
    const double above = core::computeClock(8.0f, 2, 0).busMHz;
    const double target = (below + above) / 2.0;
    // The assertion shows that in doubles 2.5 MHz is a little nearer, yet the expected order
    // starts with 8/3 MHz. The two errors are treated as equal, and REFDV 2 (a reference of 8/3
    // MHz) outranks REFDV 15 (0.5 MHz).
    ASSERT_LT(target - below, above - target);

    const auto candidates = solve({.oscillatorMHz = 8.0f, .targetBusMHz = target});
    const std::vector<RegisterPair> best{{2, 0}, {5, 1}, {8, 2}, {11, 3}, {14, 4}, {15, 4}};
    EXPECT_EQ(registersOf(candidates, best.size()), best);
}

TEST(SolveRegisters, PutsABusBelowTheTargetBeforeOneEquallyFarAbove) {
    // 24 and 24.5 MHz from REFDV 15: SYNR 47 and 48.
    const auto candidates = solve({.oscillatorMHz = 8.0f, .targetBusMHz = 24.25});
    ASSERT_GE(candidates.size(), 17u);
    // All seventeen candidates are equally far from the target. REFDV 0 to 14 come first by
    // reference, and then the two REFDV 15 pairs share one reference, so the bus below the target,
    // SYNR 47, comes before SYNR 48.
    EXPECT_EQ(registersOf(candidates, 17).back(), (RegisterPair{15, 48}));
    EXPECT_EQ(registersOf(candidates, 16).back(), (RegisterPair{15, 47}));
}

// Equality that also counts two NaNs as equal, since a loop figure can be NaN for both paths.
bool sameDouble(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The calculator shows the texts of the single-precision copy of the bus frequency, so 14.745 MHz
// with REFDV 1 and SYNR 2 reads "22.118" after Calculate although the double is 22.1174998….
TEST(SolveRegisters, CarriesWhatTheCalculatorAndTheAnalysisGiveForEachPair) {
    struct Case {
        float oscillatorMHz;
        core::StabilityMargin margin;
        core::ResistorSeries series;
    };
    const Case cases[] = {
        {8.0f, core::StabilityMargin::Medium, core::ResistorSeries::E24},
        {14.745f, core::StabilityMargin::Low, core::ResistorSeries::E12},
        {3.579545f, core::StabilityMargin::High, core::ResistorSeries::E24},
    };
    const core::DeviceConstants constants;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oscillatorMHz);
        // 22.1175 is the exact product 14.745·3/2, which falls in the case where the float text
        // and the double text differ.
        const auto candidates = core::solveRegisters({.oscillatorMHz = c.oscillatorMHz,
                                                      .targetBusMHz = 22.1175,
                                                      .margin = c.margin,
                                                      .series = c.series},
                                                     constants);
        ASSERT_FALSE(candidates.empty());
        for (const RegisterCandidate& candidate : candidates) {
            SCOPED_TRACE(testing::Message() << candidate.refdv << ", " << candidate.synr);
            const core::ClockFrequencies clock =
                core::computeClock(c.oscillatorMHz, candidate.refdv, candidate.synr);
            // Recomputes each candidate through the standalone calculator path, and the candidate
            // must match it field for field.
            const core::FilterDesign design = core::designFilter(
                {c.oscillatorMHz, candidate.refdv, candidate.synr, c.margin, c.series}, clock,
                constants);
            const core::ResultTexts texts =
                core::formatResults(static_cast<float>(clock.busMHz), design);
            const core::LoopFigures figures =
                core::analyseLoop(core::loopParametersOf(clock, design));

            EXPECT_EQ(candidate.oscillatorMHz, c.oscillatorMHz);
            EXPECT_EQ(candidate.clock.busMHz, clock.busMHz);
            EXPECT_EQ(candidate.clock.referenceMHz, clock.referenceMHz);
            EXPECT_EQ(candidate.clock.vcoMHz, clock.vcoMHz);
            EXPECT_EQ(candidate.clock.loopDivision, clock.loopDivision);
            EXPECT_EQ(candidate.errorPpm, (clock.busMHz - 22.1175) / 22.1175 * 1e6);
            EXPECT_EQ(candidate.design.capacitanceFarads, design.capacitanceFarads);
            EXPECT_EQ(candidate.design.resistanceOhms, design.resistanceOhms);
            EXPECT_EQ(candidate.design.lockTimeSeconds, design.lockTimeSeconds);
            // The bus text comes from the float copy, while errorPpm above uses the double.
            EXPECT_EQ(candidate.texts.busFreq,
                      core::formatBusFrequency(static_cast<float>(clock.busMHz)));
            EXPECT_EQ(candidate.texts.rValue, texts.rValue);
            EXPECT_EQ(candidate.texts.cValue, texts.cValue);
            EXPECT_EQ(candidate.texts.cpValue, texts.cpValue);
            EXPECT_EQ(candidate.texts.lockTime, texts.lockTime);
            // kFigureInfo pairs a member pointer with a key, so every loop figure is compared
            // without naming each one, and a failure reports the key.
            for (const core::FigureInfo& info : core::kFigureInfo) {
                EXPECT_TRUE(sameDouble(candidate.figures.*info.value, figures.*info.value))
                    << info.key;
            }
            EXPECT_EQ(candidate.warnings, core::loopWarnings(figures));
        }
    }
    const auto nearest = solve({.oscillatorMHz = 14.745f, .targetBusMHz = 22.1175});
    ASSERT_FALSE(nearest.empty());
    EXPECT_EQ(registersOf(nearest, 1), (std::vector<RegisterPair>{{1, 2}}));
    // The double, 22.1174998…, lies below 22.1175 yet still ranks first and reads "22.118".
    EXPECT_EQ(nearest[0].texts.busFreq, "22.118");
}

// One crystal with its first register pair; the defaulted == compares all three fields, the
// crystal as an exact float.
struct CrystalPair {
    float crystalMHz;
    int refdv;
    int synr;
    bool operator==(const CrystalPair&) const = default;
};

// Keeps the first candidate of each crystal in the order the solver ranked them, so the expected
// list checks the ranking across crystals.
std::vector<CrystalPair> firstOfEachCrystal(const std::vector<RegisterCandidate>& candidates) {
    std::vector<CrystalPair> firsts;
    for (const RegisterCandidate& candidate : candidates) {
        const bool seen = std::any_of(firsts.begin(), firsts.end(), [&](const CrystalPair& pair) {
            return pair.crystalMHz == candidate.oscillatorMHz;
        });
        if (!seen) {
            firsts.push_back({candidate.oscillatorMHz, candidate.refdv, candidate.synr});
        }
    }
    return firsts;
}

TEST(SolveRegistersFromCrystals, ListsTheCrystalsThatGive24MHzExactly) {
    // Without a tolerance only exact hits are listed, so every candidate's bus frequency is
    // exactly 24.0.
    const auto candidates = solve({.targetBusMHz = 24.0});
    // Equal references: 8 MHz with REFDV 0 before 16 MHz with REFDV 1, and so on.
    const std::vector<CrystalPair> expected{
        {24.0f, 0, 0}, {12.0f, 0, 1}, {8.0f, 0, 2},   {16.0f, 1, 2}, {6.0f, 0, 3},  {4.0f, 0, 5},
        {20.0f, 4, 5}, {2.0f, 0, 11}, {10.0f, 4, 11}, {1.0f, 0, 23}, {5.0f, 4, 23},
    };
    EXPECT_EQ(firstOfEachCrystal(candidates), expected);
    for (const RegisterCandidate& candidate : candidates) {
        EXPECT_EQ(candidate.clock.busMHz, 24.0);
    }
}

// Read in single precision, every fractional crystal is off its nominal value by up to 0.06 ppm,
// and each differently; the list still counts those hits as exact and orders them by their
// nominal reference: 3.6864 MHz is reached with REFDV 0 to 4.
TEST(SolveRegistersFromCrystals, CountsTheSinglePrecisionReadingOfACrystalAsExact) {
    // Every listed candidate reads "18.432", and its error stays below 0.06 ppm in size.
    const auto candidates = solve({.targetBusMHz = 18.432});
    const std::vector<CrystalPair> expected{
        {18.432f, 0, 0},  {6.144f, 0, 2},   {3.6864f, 0, 4},  {7.3728f, 1, 4},
        {11.0592f, 2, 4}, {14.7456f, 3, 4}, {4.096f, 1, 8},   {1.8432f, 0, 9},
        {2.4576f, 1, 14}, {4.9152f, 3, 14}, {9.8304f, 7, 14}, {19.6608f, 15, 14},
    };
    EXPECT_EQ(firstOfEachCrystal(candidates), expected);
    for (const RegisterCandidate& candidate : candidates) {
        EXPECT_LT(std::abs(candidate.errorPpm), 0.06);
        EXPECT_EQ(candidate.texts.busFreq, "18.432");
    }
}

TEST(SolveRegistersFromCrystals, WidensToTheToleranceGiven) {
    const auto exact = solve({.targetBusMHz = 24.0});
    const auto within = solve({.targetBusMHz = 24.0, .withinPct = 1.0});
    EXPECT_GT(within.size(), exact.size());
    for (const RegisterCandidate& candidate : within) {
        // The 1% band is 0.24 MHz; the extra 24/2^22, about 5.7e-6 MHz, allows for the
        // single-precision reading of a crystal.
        EXPECT_LE(std::abs(candidate.clock.busMHz - 24.0), 0.24 + 24.0 / (1 << 22));
    }
}

TEST(StandardCrystals, AscendFrom1To25MHz) {
    // Sorted with no equal neighbours means strictly ascending: 27 distinct crystals from 1 to 25
    // MHz.
    const auto crystals = core::standardCrystalsMHz();
    EXPECT_TRUE(std::is_sorted(crystals.begin(), crystals.end()));
    EXPECT_EQ(std::adjacent_find(crystals.begin(), crystals.end()), crystals.end());
    EXPECT_EQ(crystals.front(), 1.0f);
    EXPECT_EQ(crystals.back(), 25.0f);
    EXPECT_EQ(crystals.size(), 27u);
}

TEST(SolveRegisters, GivesNothingForATargetOrOscillatorThatIsNotFiniteAndPositive) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Each bad target must give nothing for a given oscillator, for the crystal search, and even
    // with a 100% tolerance.
    for (const double target : {kNaN, kInfinity, -kInfinity, 0.0, -0.0, -24.0}) {
        SCOPED_TRACE(target);
        EXPECT_TRUE(solve({.oscillatorMHz = 8.0f, .targetBusMHz = target}).empty());
        EXPECT_TRUE(solve({.targetBusMHz = target}).empty());
        EXPECT_TRUE(solve({.targetBusMHz = target, .withinPct = 100.0}).empty());
    }
    // An oscillator that is NaN, infinite, zero or negative also gives nothing.
    for (const float oscillator : {std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::infinity(), 0.0f, -8.0f}) {
        SCOPED_TRACE(oscillator);
        EXPECT_TRUE(solve({.oscillatorMHz = oscillator, .targetBusMHz = 24.0}).empty());
    }
    // A NaN or negative tolerance empties the list rather than letting every pair through.
    EXPECT_TRUE(solve({.oscillatorMHz = 8.0f, .targetBusMHz = 24.0, .withinPct = kNaN}).empty());
    EXPECT_TRUE(solve({.oscillatorMHz = 8.0f, .targetBusMHz = 24.0, .withinPct = -1.0}).empty());
}

}  // namespace
