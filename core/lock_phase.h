#pragma once

#include <array>
#include <cstddef>

#include "core/clock_model.h"
#include "core/lock_filter_step.h"

// The VCO's frequency and phase while the filter takes one step (lock_filter_step.h).
//
// The VCO follows the inverse of the tuning law V(f) = e^((f − base) / gain): at v volts it runs
// at f(v) = base + gain·ln v MHz while that is positive, and stands still (f = 0) at and above
// V(0) = e^(−base / gain), about 1.8221 V with the device's constants. Its phase over a step,
// ∫ f(v(s)) ds, has no closed form while both the ramp B and the exponential term D·e^(−s/τ) are
// alive, so it is summed by adaptive Gauss–Kronrod quadrature (gauss_kronrod.h), split where the
// VCO stops or starts, since f has a kink there. These cases have closed forms and take them:
//  - once |D|·e^(−s/τ) is below 2^−54 of the lowest v of the step, v is a straight line to the
//    last bit, and ∫ ln(u + B·x) dx is elementary;
//  - with no current (B = 0), v = A + D·e^(−s/τ) and ∫ ln(1 + r·e^(−s/τ)) ds is τ times a
//    difference of dilogarithms, summed as a series while |r·e^(−s/τ)| ≤ 1/2;
//  - over a stretch of 4 τ or more, where the quadrature would need a panel for every few τ, ln v
//    is the ramp's own logarithm, plus ln(1 + r·e^(−s/τ)) (the dilogarithms again), plus a term of
//    first order in the ramp that integrates by parts into the same, plus a remainder of second
//    order in B·s that the quadrature sums in a panel or two up to where it falls below 2^−52
//    (PhaseStep::flatRamp). With τ far shorter than the time the ramp takes to move v, as with a
//    Cp of attofarads, there is no remainder to sum.
// Where v falls to 0 at the end of a stretch, ln v's singularity is taken out in closed form
// before the quadrature (PhaseStep::byQuadrature).

namespace core {

struct VcoLaw {
    double baseMHz;
    double gainMHzPerVolt;  // negative: the VCO slows as v rises
    double stopVolts;       // V(0): the VCO stands still at and above it

    // f(v) in MHz: 0 at and above stopVolts, +inf at and below 0 V.
    double frequencyMHz(double volts) const;
    // The tuning law by core::exp, as the design computes it.
    double voltsFor(double mhz) const;
};

VcoLaw vcoLawOf(const DeviceConstants& constants);

// The lowest and highest v over [0, s] of a step.
struct VoltageRange {
    double lowest;
    double highest;
};
VoltageRange rangeOver(const FilterStep& step, double s, double voltsAtS);

// The s in [from, to] at which v crosses `level`, on a stretch where v is monotonic and
// atFrom = v(from) and atTo = v(to) lie on either side of the level (or at it).
double crossingTime(const FilterStep& step, double level, double from, double to, double atFrom,
                    double atTo);

// The first s in [0, end] with v(s) ≤ level (or ≥ level when `rising`), found as a root to the
// last bit or so; +inf when there is none. voltsAtEnd is v(end).
double firstReach(const FilterStep& step, double level, bool rising, double end, double voltsAtEnd);

// The phase of the VCO over [0, horizon] of one step, in MHz·s (cycles / 10^6).
class PhaseStep {
public:
    // `range` is v's range over [0, horizon].
    PhaseStep(const FilterStep& step, const VcoLaw& law, double horizon, VoltageRange range);

    // ∫ f(v(s)) ds over [a, b], 0 ≤ a ≤ b ≤ horizon.
    double integral(double a, double b) const;

    // The stretches of [0, horizon] where the VCO runs (v below stopVolts), in order.
    struct Stretch {
        double from;
        double to;
    };
    std::size_t runningCount() const { return runningCount_; }
    const Stretch& running(std::size_t index) const { return running_[index]; }

private:
    double smooth(double a, double b) const;
    double straight(double a, double b) const;
    double decaying(double a, double b) const;
    double flatFrom(double a, double b, double ratio, double relativeRamp, double limit) const;
    double rampRemainder(double a, double b, double ratio, double relativeRamp) const;
    double byQuadrature(double a, double b) const;
    double flatRamp(double a, double b, double asymptote, double atA, double atB,
                    double change) const;

    const FilterStep& step_;
    const VcoLaw& law_;
    std::array<Stretch, 2> running_{};
    std::size_t runningCount_ = 0;
    double straightFrom_;  // from here on, the exponential term is below v's last bit
};

}  // namespace core
