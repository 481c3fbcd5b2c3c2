#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// A root finder for a function known to change sign across an interval, shared by the loop's
// frequency and time domain analysis.

namespace core {

struct ValueAndSlope {
    double value;
    double slope;
};

// The root of f in [lo, hi], given f(lo) and f(hi) of opposite signs (or one of them zero), to
// the last bit or so: Newton steps while they stay inside the shrinking bracket and at least halve
// the step before last, bisection otherwise. The bisection is geometric while the bracket spans
// more than a factor of four, so that a loose bound costs a few steps rather than fifty. f returns
// {f(x), f'(x)}. The search starts at `guess` when it lies inside the interval, else at its
// middle. At most 300 evaluations, also for NaN.
template <class Function>
double solveBracketed(Function&& f, double lo, double hi, double valueAtLo, double valueAtHi,
                      double guess = std::numeric_limits<double>::quiet_NaN()) {
    if (valueAtLo == 0.0) {
        return lo;
    }
    if (valueAtHi == 0.0) {
        return hi;
    }
    double negativeEnd = valueAtLo < 0.0 ? lo : hi;
    double positiveEnd = valueAtLo < 0.0 ? hi : lo;
    double x = guess > std::min(lo, hi) && guess < std::max(lo, hi) ? guess : lo + (hi - lo) / 2.0;
    double lastStep = std::abs(hi - lo);
    double stepBeforeLast = lastStep;
    for (int evaluation = 0; evaluation < 300; ++evaluation) {
        const ValueAndSlope fx = f(x);
        if (fx.value == 0.0) {
            return x;
        }
        (fx.value < 0.0 ? negativeEnd : positiveEnd) = x;
        const double left = std::min(negativeEnd, positiveEnd);
        const double right = std::max(negativeEnd, positiveEnd);
        const double step = fx.value / fx.slope;
        const double newton = x - step;
        if (std::abs(step) <= 2.0 * std::numeric_limits<double>::epsilon() * std::abs(x)) {
            return newton >= left && newton <= right ? newton : x;
        }
        const bool newtonHelps =
            newton > left && newton < right && std::abs(2.0 * step) <= std::abs(stepBeforeLast);
        stepBeforeLast = lastStep;
        if (newtonHelps) {
            lastStep = std::abs(step);
            x = newton;
        } else {
            const double middle = left > 0.0 && right > 4.0 * left
                                      ? std::sqrt(left) * std::sqrt(right)
                                      : left + (right - left) / 2.0;
            if (!(middle > left && middle < right)) {
                return x;
            }
            lastStep = (right - left) / 2.0;
            x = middle;
        }
    }
    return x;
}

}  // namespace core
