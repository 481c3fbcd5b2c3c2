#include "core/preferred_values.h"

#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace core {

namespace {

// One decade of preferred values with the midpoints between neighbours. The window bounds are the
// means of the neighbouring decades' values, so a scaled value is looked up in the decade whose
// member is nearest to it.
struct Series {
    std::span<const double> values;
    std::span<const double> thresholds;  // one fewer than values
    double lowerBound;
    double upperBound;
};

constexpr std::array kCapacitorValues{1.0, 2.2, 3.3, 4.7};
constexpr std::array kCapacitorThresholds{1.6, 2.75, 4.0};

constexpr std::array kE12Values{1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
constexpr std::array kE12Thresholds{1.1, 1.35, 1.65, 2.0, 2.45, 3.0, 3.6, 4.3, 5.15, 6.2, 7.5};

constexpr std::array kE24Values{1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                                3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
constexpr std::array kE24Thresholds{1.05, 1.15, 1.25, 1.4,  1.55, 1.7,  1.9, 2.1,
                                    2.3,  2.55, 2.85, 3.15, 3.45, 3.75, 4.1, 4.5,
                                    4.9,  5.35, 5.9,  6.5,  7.15, 7.85, 8.65};

static_assert(kCapacitorThresholds.size() + 1 == kCapacitorValues.size());
static_assert(kE12Thresholds.size() + 1 == kE12Values.size());
static_assert(kE24Thresholds.size() + 1 == kE24Values.size());

// Capacitors have no upper bound: a large capacitance is looked up unscaled.
constexpr Series kCapacitorSeries{kCapacitorValues, kCapacitorThresholds, 0.735,
                                  std::numeric_limits<double>::infinity()};
constexpr Series kE12Series{kE12Values, kE12Thresholds, 0.91, 9.1};
constexpr Series kE24Series{kE24Values, kE24Thresholds, 0.955, 9.55};

double lookUp(double normalised, const Series& series) {
    for (std::size_t i = 0; i < series.thresholds.size(); ++i) {
        if (normalised < series.thresholds[i]) {
            return series.values[i];
        }
    }
    return series.values.back();
}

// Repeated multiplication keeps the power exact as far as doubles hold powers of ten exactly,
// which covers every scaling a real component needs.
double powerOfTen(int exponent) {
    double power = 1.0;
    for (int i = 0; i < exponent; ++i) {
        power *= 10.0;
    }
    return power;
}

void snapToSeries(double& value, const Series& series) {
    if (!(value > 0.0) || !std::isfinite(value)) {
        return;
    }
    double scaled = value;
    int upSteps = 0;
    while (scaled < series.lowerBound) {
        scaled *= 10.0;
        ++upSteps;
    }
    int downSteps = 0;
    while (scaled > series.upperBound) {
        scaled *= 0.1;
        ++downSteps;
    }
    // A value scaled up never exceeds the upper bound, so at most one of the counters is set.
    const double preferred = lookUp(scaled, series);
    const double result =
        upSteps > 0 ? preferred / powerOfTen(upSteps) : preferred * powerOfTen(downSteps);
    if (std::isnormal(result)) {
        value = result;
    }
}

}  // namespace

void roundCapacitor(double& farads) {
    snapToSeries(farads, kCapacitorSeries);
}

void roundResistor(double& ohms, ResistorSeries series) {
    snapToSeries(ohms, series == ResistorSeries::E12 ? kE12Series : kE24Series);
}

}  // namespace core
