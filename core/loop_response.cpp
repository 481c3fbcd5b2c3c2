/*
 * Evaluates the normalised loop's open- and closed-loop power gains at x = (ω/ω0)², and finds the
 * crossover, half-power and peak points by solving cubics in x. Each finder builds a Cubic from α
 * and β and passes it to positiveRoots. Crossover and bandwidth take the last positive root
 * returned, and the peak evaluates |H|² at every one.
 */
#include "core/loop_response.h"

#include <algorithm>
#include <cmath>

#include "core/cubic_roots.h"

namespace core {

namespace {

double largestPositiveRoot(const Cubic& cubic) {
    const PositiveRoots roots = positiveRoots(cubic);
    // With no positive root the result is NaN, so a missing crossover or bandwidth reaches the
    // caller as NaN.
    return roots.count > 0 ? roots.roots[static_cast<std::size_t>(roots.count - 1)] : std::nan("");
}

}  // namespace

double openLoopPowerGain(const NormalisedLoop& loop, double x) {
    const double alpha2 = loop.alpha * loop.alpha;
    const double beta2 = loop.beta * loop.beta;
    return (1.0 + alpha2 * x) / (x * x * (1.0 + beta2 * x));
}

double closedLoopPowerGain(const NormalisedLoop& loop, double x) {
    // The denominator as a sum of squares, |1 − x + j·√x·(α − βx)|², never cancels.
    const double real = 1.0 - x;
    const double imaginary = loop.alpha - loop.beta * x;
    return (1.0 + loop.alpha * loop.alpha * x) / (real * real + x * imaginary * imaginary);
}

double crossoverPoint(const NormalisedLoop& loop) {
    const double alpha2 = loop.alpha * loop.alpha;
    return largestPositiveRoot(Cubic{loop.beta * loop.beta, 1.0, -alpha2, -1.0});
}

double halfPowerPoint(const NormalisedLoop& loop) {
    const double alpha2 = loop.alpha * loop.alpha;
    const double cross = 1.0 - 2.0 * loop.alpha * loop.beta;
    return largestPositiveRoot(Cubic{loop.beta * loop.beta, cross, -(alpha2 + 2.0), -1.0});
}

double peakPowerGain(const NormalisedLoop& loop) {
    const double alpha2 = loop.alpha * loop.alpha;
    const double beta2 = loop.beta * loop.beta;
    const double cross = 1.0 - 2.0 * loop.alpha * loop.beta;
    const PositiveRoots stationary =
        positiveRoots(Cubic{2.0 * alpha2 * beta2, alpha2 * cross + 3.0 * beta2, 2.0 * cross, -2.0});
    // Starting at 1, the gain at zero frequency, keeps the result at least 1 when no stationary
    // root is positive or every one gives less.
    double peak = 1.0;
    for (int i = 0; i < stationary.count; ++i) {
        peak = std::max(peak,
                        closedLoopPowerGain(loop, stationary.roots[static_cast<std::size_t>(i)]));
    }
    return peak;
}

}  // namespace core
