#include "core/register_solver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace core {

namespace {

constexpr int kRefdvCount = 16;
constexpr int kSynrCount = 64;

// Errors and reference frequencies this close, as a fraction of their size, are equal: the last
// bits of the double arithmetic must not outrank a faster loop.
constexpr double kEqualFraction = 1e-9;
// Across crystals each one's single-precision reading (24 significant bits, so within 2^-24 of
// its nominal value) also moves the bus and the reference: the pairs that hit the target on the
// crystals' nominal values are up to 2^-23 of the target apart. Twice that covers them with the
// double rounding.
constexpr double kCrystalEqualFraction = 1.0 / (1 << 22);

struct Pair {
    float oscillatorMHz;
    int refdv;
    int synr;
    ClockFrequencies clock;
    double error;            // |bus − target|
    int errorGroup = 0;      // pairs in one group count as equally far from the target
    int referenceGroup = 0;  // pairs in one group count as equally fast
};

bool isFinitePositive(double value) {
    return std::isfinite(value) && value > 0.0;
}

void collectPairs(float oscillatorMHz, double targetMHz, double maxError,
                  std::vector<Pair>& pairs) {
    for (int refdv = 0; refdv < kRefdvCount; ++refdv) {
        for (int synr = 0; synr < kSynrCount; ++synr) {
            const ClockFrequencies clock = computeClock(oscillatorMHz, refdv, synr);
            if (isOverBusLimit(clock)) {
                continue;
            }
            const double error = std::abs(clock.busMHz - targetMHz);
            if (error <= maxError) {
                pairs.push_back(Pair{oscillatorMHz, refdv, synr, clock, error});
            }
        }
    }
}

// Comparing with a tolerance is not transitive, so it cannot order a sort. Instead the pairs are
// sorted on a key and numbered in groups: each group starts at the smallest key not yet grouped
// and takes every key within tolerance(start) of it; the group numbers order the pairs strictly.
template <typename Key, typename Tolerance>
void numberGroups(std::vector<Pair>& pairs, Key key, Tolerance tolerance, int Pair::*group) {
    std::sort(pairs.begin(), pairs.end(),
              [&key](const Pair& a, const Pair& b) { return key(a) < key(b); });
    int number = 0;
    double start = pairs.empty() ? 0.0 : key(pairs.front());
    for (Pair& pair : pairs) {
        if (key(pair) - start > tolerance(start)) {
            ++number;
            start = key(pair);
        }
        pair.*group = number;
    }
}

void rank(std::vector<Pair>& pairs, double targetMHz, double equalFraction) {
    const double errorBand = equalFraction * targetMHz;
    numberGroups(
        pairs, [](const Pair& pair) { return pair.error; },
        [errorBand](double) { return errorBand; }, &Pair::errorGroup);
    numberGroups(
        pairs, [](const Pair& pair) { return -pair.clock.referenceMHz; },
        [equalFraction](double start) { return -start * equalFraction; }, &Pair::referenceGroup);
    // The smaller SYNR last puts a bus below the target before one equally far above it.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return std::tuple(a.errorGroup, a.referenceGroup, a.refdv, a.oscillatorMHz, a.synr) <
               std::tuple(b.errorGroup, b.referenceGroup, b.refdv, b.oscillatorMHz, b.synr);
    });
}

RegisterCandidate candidateOf(const Pair& pair, const SolverRequest& request,
                              const DeviceConstants& constants) {
    const DesignInputs inputs{pair.oscillatorMHz, pair.refdv, pair.synr, request.margin,
                              request.series};
    const FilterDesign design = designFilter(inputs, pair.clock, constants);
    const LoopFigures figures = analyseLoop(loopParametersOf(pair.clock, design));
    const double target = request.targetBusMHz;
    return RegisterCandidate{
        pair.oscillatorMHz,
        pair.refdv,
        pair.synr,
        (pair.clock.busMHz - target) / target * 1e6,
        pair.clock,
        design,
        formatResults(static_cast<float>(pair.clock.busMHz), design),
        figures,
        loopWarnings(figures),
    };
}

}  // namespace

std::vector<RegisterCandidate> solveRegisters(const SolverRequest& request,
                                              const DeviceConstants& constants) {
    const double target = request.targetBusMHz;
    const bool givenOscillator = request.oscillatorMHz.has_value();
    if (!isFinitePositive(target) ||
        (givenOscillator && !isFinitePositive(*request.oscillatorMHz))) {
        return {};
    }

    const double equalFraction = givenOscillator ? kEqualFraction : kCrystalEqualFraction;
    const double band = equalFraction * target;
    double maxError = givenOscillator ? std::numeric_limits<double>::infinity() : band;
    if (request.withinPct) {
        maxError = target * (*request.withinPct / 100.0) + band;
    }

    std::vector<Pair> pairs;
    if (givenOscillator) {
        pairs.reserve(kRefdvCount * kSynrCount);
        collectPairs(*request.oscillatorMHz, target, maxError, pairs);
    } else {
        for (const float crystal : standardCrystalsMHz()) {
            collectPairs(crystal, target, maxError, pairs);
        }
    }
    rank(pairs, target, equalFraction);

    std::vector<RegisterCandidate> candidates;
    candidates.reserve(pairs.size());
    for (const Pair& pair : pairs) {
        candidates.push_back(candidateOf(pair, request, constants));
    }
    return candidates;
}

}  // namespace core
