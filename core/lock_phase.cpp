#include "core/lock_phase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/bracketed_root.h"
#include "core/exp.h"
#include "core/gauss_kronrod.h"

namespace core {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Below this share of v, the exponential term no longer changes v's double.
constexpr double kNegligibleShare = 0x1p-54;

// The dilogarithm series below converges at least as fast as 2^−k for |x| ≤ 1/2.
constexpr double kSeriesLimit = 0.5;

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
    const double width = b - a;
    if (step_.ramp() == 0.0) {
        // v = A + D·e^(−s/τ) with A the level it settles at.
        const double settled = step_.startVolts() - step_.settling();
        if (settled > 0.0) {
            const double ratio = step_.settling() / settled;
            const double inverseTau = 1.0 / step_.tauSeconds();
            const double atA = ratio * std::exp(-a * inverseTau);
            if (std::abs(atA) <= kSeriesLimit) {
                const double atB = ratio * std::exp(-b * inverseTau);
                const double logIntegral = width * std::log(settled) +
                                           step_.tauSeconds() * logIntegralDifference(atA, atB);
                return width * law_.baseMHz + law_.gainMHzPerVolt * logIntegral;
            }
        }
    }
    const auto frequency = [this](double s) { return law_.frequencyMHz(step_.voltage(s)); };
    return quadrature::integrateAdaptive(frequency, a, b, 1.0).value;
}

}  // namespace core
