#include "core/lock_phase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/bracketed_root.h"
#include "core/dilogarithm.h"
#include "core/exp.h"
#include "core/gauss_kronrod.h"

namespace core {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Below this share of v, the exponential term no longer changes v's double.
constexpr double kNegligibleShare = 0x1p-54;

// The dilogarithm series below converges at least as fast as 2^−k for |x| ≤ 1/2.
constexpr double kSeriesLimit = 0.5;

// The level of the VCO's frequency below which the quadrature does not chase digits
// (gauss_kronrod.h).
constexpr double kFloorMHz = 1.0;

// While (β·s)²·|y| stays below this share of m³ over a stretch (PhaseStep::flatRamp), the ramp
// changes v so little while the exponential term lives that a closed form to first order in it
// holds to 2^−52.
constexpr double kNegligibleRamp = 0x1p-53;

// From this many τ on, the quadrature takes a stretch in several panels, while the closed form and
// the quadrature of its remainder take it in about one; on shorter ones one panel does.
constexpr double kLongStretch = 4.0;

// The closed form is a difference of two values of ∫ ln(1 + t) / t dt, taken while they are at
// most 16 times their difference (4 bits lost at most to cancellation).
constexpr double kMostCancellation = 16.0;

// ((1 + z)·ln(1 + z) − z) / z, the mean of ln(1 + z·x) over x in [0, 1]: over a width w,
// ∫ ln(u + B·x) dx = w·(ln u + this) with z = B·w / u. The series avoids the cancellation of a
// small z.
double logMeanExcess(double z) {
    if (std::abs(z) >= 0.0625) {
        return ((1.0 + z) * std::log1p(z) - z) / z;
    }
    // Σ (−1)^(n+1)·z^n / (n·(n + 1)), n ≥ 1; 16 terms take |z| < 1/16 below 2^−64.
    double sum = 0.0;
    double power = z;
    for (int n = 1; n <= 16; ++n) {
        sum += power / (n * (n + 1.0));
        power *= -z;
    }
    return sum;
}

// Σ (−1)^(k+1)·(a^k − b^k) / k², the difference of ∫0^x ln(1 + t) / t dt at a and at b, for
// |b| ≤ |a| ≤ 1/2.
double logIntegralDifference(double a, double b) {
    double sum = 0.0;
    double powerA = a;
    double powerB = b;
    const double negligible = kNegligibleShare * std::abs(a);
    for (int k = 1; k <= 64; ++k) {
        sum += (powerA - powerB) / (static_cast<double>(k) * k);
        if (std::abs(powerA) < negligible) {
            break;
        }
        powerA *= -a;
        powerB *= -b;
    }
    return sum;
}

struct LogIntegralChange {
    double change;  // ∫ ln(1 + t) / t dt from y(b) to y(a)
    double scale;   // the size of the terms it is the difference of
};

// The integral of ln(1 + t) / t between the values y takes at a step's two ends, the series
// above while |y| ≤ 1/2, else as −Li2(−y(a)) + Li2(−y(b)).
LogIntegralChange logIntegralChange(double atA, double atB) {
    if (std::abs(atA) <= kSeriesLimit) {
        return {logIntegralDifference(atA, atB), std::abs(atA) + std::abs(atB)};
    }
    const double fromA = -dilogarithm(-atA);
    const double fromB = -dilogarithm(-atB);
    return {fromA - fromB, std::abs(fromA) + std::abs(fromB)};
}

}  // namespace

double VcoLaw::frequencyMHz(double volts) const {
    if (volts >= stopVolts) {
        return 0.0;
    }
    if (!(volts > 0.0)) {
        return kInfinity;
    }
    const double mhz = baseMHz + gainMHzPerVolt * std::log(volts);
    return mhz > 0.0 ? mhz : 0.0;
}

double VcoLaw::voltsFor(double mhz) const {
    return core::exp((mhz - baseMHz) / gainMHzPerVolt);
}

VcoLaw vcoLawOf(const DeviceConstants& constants) {
    VcoLaw law{constants.vcoBaseMHz, constants.vcoGainMHzPerVolt, 0.0};
    law.stopVolts = law.voltsFor(0.0);
    return law;
}

VoltageRange rangeOver(const FilterStep& step, double s, double voltsAtS) {
    VoltageRange range{std::min(step.startVolts(), voltsAtS),
                       std::max(step.startVolts(), voltsAtS)};
    const std::optional<double> turn = step.turningPoint();
    if (turn && *turn < s) {
        const double atTurn = step.voltage(*turn);
        range.lowest = std::min(range.lowest, atTurn);
        range.highest = std::max(range.highest, atTurn);
    }
    return range;
}

double crossingTime(const FilterStep& step, double level, double from, double to, double atFrom,
                    double atTo) {
    const auto distance = [&](double s) {
        return ValueAndSlope{step.voltage(s) - level, step.voltageSlope(s)};
    };
    // v moves at most |B| + |D| / τ volts a second, so it cannot reach the level before
    // `earliest`. A bracket from there lets the solver bisect geometrically, while one from 0 is
    // halved one binary order of magnitude a step: parts of 1e-120 F sweep v across its range in
    // 1e-115 s of a 125 ns period, beyond the reach of the solver's evaluations.
    const double fastest = std::abs(step.ramp()) + std::abs(step.settling()) / step.tauSeconds();
    const double earliest = from + std::abs(atFrom - level) / fastest;
    if (!(earliest > from && earliest < to)) {
        return solveBracketed(distance, from, to, atFrom - level, atTo - level);
    }
    const double atEarliest = step.voltage(earliest) - level;
    // Rounding may put `earliest` at or just past the crossing.
    if (atEarliest == 0.0 || (atEarliest < 0.0) != (atFrom - level < 0.0)) {
        return solveBracketed(distance, from, earliest, atFrom - level, atEarliest);
    }
    return solveBracketed(distance, earliest, to, atEarliest, atTo - level);
}

double firstReach(const FilterStep& step, double level, bool rising, double end,
                  double voltsAtEnd) {
    const auto reached = [&](double volts) { return rising ? volts >= level : volts <= level; };
    double from = 0.0;
    double atFrom = step.startVolts();
    if (reached(atFrom)) {
        return 0.0;
    }
    const std::optional<double> turn = step.turningPoint();
    const bool turnsInside = turn && *turn > 0.0 && *turn < end;
    for (int piece = 0; piece < 2; ++piece) {
        const bool last = piece == 1 || !turnsInside;
        const double to = last ? end : *turn;
        const double atTo = last ? voltsAtEnd : step.voltage(to);
        if (reached(atTo)) {
            return crossingTime(step, level, from, to, atFrom, atTo);
        }
        if (last) {
            break;
        }
        from = to;
        atFrom = atTo;
    }
    return kInfinity;
}

PhaseStep::PhaseStep(const FilterStep& step, const VcoLaw& law, double horizon, VoltageRange range)
    : step_(step), law_(law) {
    const double settling = std::abs(step.settling());
    if (settling == 0.0) {
        straightFrom_ = 0.0;
    } else if (range.lowest > 0.0) {
        const double from =
            step.tauSeconds() * std::log(settling / (kNegligibleShare * range.lowest));
        straightFrom_ = from > 0.0 ? from : 0.0;
    } else {
        straightFrom_ = kInfinity;
    }

    const double stop = law.stopVolts;
    if (range.highest < stop) {
        running_[runningCount_++] = {0.0, horizon};
        return;
    }
    if (range.lowest >= stop) {
        return;
    }
    // v crosses the stop level once or twice: the stretches between the crossings alternate.
    std::array<double, 4> bounds{};
    std::size_t boundCount = 0;
    bounds[boundCount++] = 0.0;
    const std::optional<double> turn = step.turningPoint();
    const bool turnsInside = turn && *turn > 0.0 && *turn < horizon;
    double from = 0.0;
    double atFrom = step.startVolts();
    for (int piece = 0; piece < 2; ++piece) {
        const bool last = piece == 1 || !turnsInside;
        const double to = last ? horizon : *turn;
        const double atTo = step.voltage(to);
        if ((atFrom < stop) != (atTo < stop)) {
            bounds[boundCount++] = crossingTime(step, stop, from, to, atFrom, atTo);
        }
        if (last) {
            break;
        }
        from = to;
        atFrom = atTo;
    }
    bounds[boundCount++] = horizon;
    for (std::size_t i = 0; i + 1 < boundCount; ++i) {
        const double a = bounds[i];
        const double b = bounds[i + 1];
        if (!(b > a) || !(step.voltage(a + (b - a) / 2.0) < stop)) {
            continue;
        }
        if (runningCount_ > 0 && running_[runningCount_ - 1].to == a) {
            running_[runningCount_ - 1].to = b;
        } else if (runningCount_ < running_.size()) {
            running_[runningCount_++] = {a, b};
        }
    }
}

double PhaseStep::integral(double a, double b) const {
    double sum = 0.0;
    for (std::size_t i = 0; i < runningCount_; ++i) {
        const double from = std::max(a, running_[i].from);
        const double to = std::min(b, running_[i].to);
        if (to > from) {
            sum += smooth(from, to);
        }
    }
    return sum;
}

double PhaseStep::smooth(double a, double b) const {
    if (b <= straightFrom_) {
        return decaying(a, b);
    }
    if (a >= straightFrom_) {
        return straight(a, b);
    }
    return decaying(a, straightFrom_) + straight(straightFrom_, b);
}

double PhaseStep::straight(double a, double b) const {
    const double width = b - a;
    const double atA = step_.voltage(a);
    const double z = step_.ramp() * width / atA;
    const double meanLog = std::log(atA) + logMeanExcess(z);
    return width * (law_.baseMHz + law_.gainMHzPerVolt * meanLog);
}

double PhaseStep::decaying(double a, double b) const {
    // v = A + B·s + D·e^(−s/τ), with A + B·s the line v tends to.
    const double asymptote = step_.startVolts() - step_.settling();
    if (asymptote > 0.0) {
        const double tau = step_.tauSeconds();
        const double ratio = step_.settling() / asymptote;
        const double inverseTau = 1.0 / tau;
        const double atA = ratio * std::exp(-a * inverseTau);
        const double atB = ratio * std::exp(-b * inverseTau);
        if (step_.ramp() == 0.0 && std::abs(atA) <= kSeriesLimit) {
            return flatRamp(a, b, asymptote, atA, atB, logIntegralDifference(atA, atB));
        }
        const double least = std::min({1.0, 1.0 + atA, 1.0 + atB});
        const double relativeRamp = step_.ramp() / asymptote;
        if (b - a >= kLongStretch * tau && std::isfinite(atA) && least > 0.0 &&
            std::abs(relativeRamp) * b <= least / 2.0) {
            const LogIntegralChange change = logIntegralChange(atA, atB);
            if (change.scale <= kMostCancellation * std::abs(change.change)) {
                const double from =
                    flatFrom(a, b, ratio, relativeRamp, kNegligibleRamp * least * least * least);
                const double remainder =
                    from > a ? rampRemainder(a, from, ratio, relativeRamp) : 0.0;
                return flatRamp(a, b, asymptote, atA, atB, change.change) + remainder;
            }
        }
    }
    return byQuadrature(a, b);
}

// With y = (D / A)·e^(−s/τ), β = B / A and p = β·s, v = A·(1 + p + y) and
//   ln v = ln(A + B·s) + ln(1 + y) − p·y / (1 + y) + E,
//   E = ln(1 + p / (1 + y)) − ln(1 + p) − (p / (1 + y) − p).
// The first term is the straight line's integral; the second is τ times `change`; and as
// y / (1 + y) = −τ·d ln(1 + y) / ds, the third integrates by parts into the same and ln(1 + y) at
// the ends. E is left out: see flatFrom and rampRemainder. With no current (β = 0) it vanishes.
double PhaseStep::flatRamp(double a, double b, double asymptote, double atA, double atB,
                           double change) const {
    const double width = b - a;
    const double tau = step_.tauSeconds();
    const double ramp = step_.ramp();
    if (ramp == 0.0) {
        const double logIntegral = width * std::log(asymptote) + tau * change;
        return width * law_.baseMHz + law_.gainMHzPerVolt * logIntegral;
    }
    const double atLine = asymptote + ramp * a;
    const double lineLog = std::log(atLine) + logMeanExcess(ramp * width / atLine);
    const double ends = b * std::log1p(atB) - a * std::log1p(atA);
    const double logIntegral =
        width * lineLog + tau * change + (ramp / asymptote) * tau * (ends - tau * change);
    return width * law_.baseMHz + law_.gainMHzPerVolt * logIntegral;
}

// E's term of order k ≥ 2 in p is at most |p|^k·|y| / m^(k+1), m = min(1, 1 + y); with |p| ≤ m / 2
// they sum to at most 2·p²·|y| / m³, which `limit` = kNegligibleRamp·m³ keeps below 2^−52. This is
// the first s in [a, b] from which p²·|y| stays within `limit` up to b, or b when there is none
// short of it: as s²·e^(−s/τ) rises up to 2τ and falls after, a itself or the root past 2τ.
double PhaseStep::flatFrom(double a, double b, double ratio, double relativeRamp,
                           double limit) const {
    const double tau = step_.tauSeconds();
    const double peak = std::clamp(2.0 * tau, a, b);
    const double rampAtPeak = relativeRamp * peak;
    if (rampAtPeak * rampAtPeak * std::abs(ratio * std::exp(-peak / tau)) <= limit) {
        return a;
    }
    // k²·e^(−k) = c with k = s / τ: k = ln(k² / c), a contraction past 2τ (its slope 2 / k), from
    // below; one τ more leaves a margin of e^(−1).
    const double rampOverTau = relativeRamp * tau;
    const double c = limit / (rampOverTau * rampOverTau * std::abs(ratio));
    double k = std::max(2.0, -std::log(c));
    for (int i = 0; i < 4; ++i) {
        k = std::log(k * k / c);
    }
    const double from = std::max(a, (k + 1.0) * tau);
    const double rampAtFrom = relativeRamp * from;
    if (!(from < b) ||
        !(rampAtFrom * rampAtFrom * std::abs(ratio * std::exp(-from / tau)) <= limit)) {
        return b;
    }
    return from;
}

// The gain times E (flatRamp) over [a, b], by the quadrature: small and smooth, it takes a panel
// or a few where f itself would take one for every few τ.
double PhaseStep::rampRemainder(double a, double b, double ratio, double relativeRamp) const {
    const double tau = step_.tauSeconds();
    const auto remainder = [this, tau, ratio, relativeRamp](double s) {
        const double p = relativeRamp * s;
        const double q = p / (1.0 + ratio * std::exp(-s / tau));
        return law_.gainMHzPerVolt * (std::log1p(q) - std::log1p(p) - (q - p));
    };
    return quadrature::integrateAdaptive(remainder, a, b, kFloorMHz).value;
}

double PhaseStep::byQuadrature(double a, double b) const {
    // Where v falls to 0 at or just past b, ln v has a singularity the quadrature would chase
    // with halving after halving, up to its cap of panels. With z where v's tangent at b reaches
    // 0, ln v = ln(z − s) + ln(v / (z − s)): the first integrates in closed form, the second is
    // smooth.
    const double atB = step_.voltage(b);
    const double slopeAtB = step_.voltageSlope(b);
    if (slopeAtB < 0.0 && atB < -slopeAtB * (b - a)) {
        const double zero = std::max(b, b - atB / slopeAtB);
        const auto rest = [this, zero](double s) {
            return law_.baseMHz + law_.gainMHzPerVolt * std::log(step_.voltage(s) / (zero - s));
        };
        const double near = zero - b;
        const double far = zero - a;
        const double nearTerm = near > 0.0 ? near * std::log(near) : 0.0;
        const double logIntegral = far * std::log(far) - nearTerm - (b - a);
        return quadrature::integrateAdaptive(rest, a, b, kFloorMHz).value +
               law_.gainMHzPerVolt * logIntegral;
    }
    const auto frequency = [this](double s) { return law_.frequencyMHz(step_.voltage(s)); };
    return quadrature::integrateAdaptive(frequency, a, b, kFloorMHz).value;
}

}  // namespace core
