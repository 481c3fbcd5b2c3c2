/*
 * Works the closed-form filter step: filterConstantsOf reduces the parts once to the constants
 * every step shares, and each FilterStep fixes B and D from one starting state and current, from
 * which v, its slope, both voltages and the turning point at any s follow.
 */
#include "core/lock_filter_step.h"

#include <cmath>

namespace core {

FilterConstants filterConstantsOf(const FilterParts& parts) {
    const double r = parts.resistanceOhms;
    const double c = parts.capacitanceFarads;
    const double cp = parts.parallelCapacitanceFarads;
    const double total = c + cp;
    // R times the series value of C and Cp.
    const double tau = r * (c * cp / total);
    return {r, tau, 1.0 / tau, c / total, 1.0 / total, cp / c};
}

FilterStep::FilterStep(const FilterConstants& filter, FilterState start, double currentAmps)
    : start_(start),
      ramp_(currentAmps * filter.inverseTotal),
      tau_(filter.tauSeconds),
      inverseTau_(filter.inverseTau),
      parallelPerSeries_(filter.parallelPerSeries) {
    // d∞ = i·R·C / (C + Cp); D is the series share of d0 − d∞.
    const double settledDifference = currentAmps * filter.resistanceOhms * filter.seriesShare;
    settling_ =
        filter.seriesShare * ((start.controlVolts - start.capacitorVolts) - settledDifference);
}

double FilterStep::voltage(double s) const {
    return start_.controlVolts + ramp_ * s + settling_ * std::expm1(-s * inverseTau_);
}

double FilterStep::voltageSlope(double s) const {
    // The derivative of D·(e^(−s/τ) − 1) is −(D / τ)·e^(−s/τ).
    return ramp_ - settling_ * inverseTau_ * std::exp(-s * inverseTau_);
}

FilterState FilterStep::stateAt(double s) const {
    // One decay serves both voltages: vC's exponential term is v's scaled by −Cp / C.
    const double decay = std::expm1(-s * inverseTau_);
    const double ramped = ramp_ * s;
    return {start_.controlVolts + ramped + settling_ * decay,
            start_.capacitorVolts + ramped - parallelPerSeries_ * settling_ * decay};
}

std::optional<double> FilterStep::turningPoint() const {
    // v' = B − (D / τ)·e^(−s/τ) is zero where e^(−s/τ) = B·τ / D, which lies after the start
    // only when D / (B·τ) exceeds 1.
    const double ratio = settling_ / (ramp_ * tau_);
    // With B = 1 V/s, τ = 1 ms and D = 2 mV the ratio is 2 and v turns at τ·ln 2 ≈ 0.69 ms; with B
    // = 0 the ratio is infinite or NaN and there is no turn.
    if (!(ratio > 1.0) || !std::isfinite(ratio)) {
        return std::nullopt;
    }
    return tau_ * std::log(ratio);
}

}  // namespace core
