#include "core/lock_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/lock_filter_step.h"

// The filter's step and the VCO's phase over it, against slow and independent integrations.

namespace {

constexpr double kStopVolts = 1.8221188003905089;  // e^0.6

// The two filter equations by the classical Runge–Kutta method with steps far below τ.
core::FilterState integrated(const core::FilterParts& parts, core::FilterState state, double amps,
                             double seconds) {
    const auto slope = [&](const core::FilterState& s) {
        const double through = (s.controlVolts - s.capacitorVolts) / parts.resistanceOhms;
        return core::FilterState{(amps - through) / parts.parallelCapacitanceFarads,
                                 through / parts.capacitanceFarads};
    };
    const auto plus = [](const core::FilterState& s, const core::FilterState& d, double h) {
        return core::FilterState{s.controlVolts + h * d.controlVolts,
                                 s.capacitorVolts + h * d.capacitorVolts};
    };
    const int steps = 200000;
    const double h = seconds / steps;
    for (int i = 0; i < steps; ++i) {
        const core::FilterState k1 = slope(state);
        const core::FilterState k2 = slope(plus(state, k1, h / 2.0));
        const core::FilterState k3 = slope(plus(state, k2, h / 2.0));
        const core::FilterState k4 = slope(plus(state, k3, h));
        state = {state.controlVolts + h / 6.0 *
                                          (k1.controlVolts + 2.0 * k2.controlVolts +
                                           2.0 * k3.controlVolts + k4.controlVolts),
                 state.capacitorVolts + h / 6.0 *
                                            (k1.capacitorVolts + 2.0 * k2.capacitorVolts +
                                             2.0 * k3.capacitorVolts + k4.capacitorVolts)};
    }
    return state;
}

TEST(LockFilterStep, FollowsTheFilterEquations) {
    const core::FilterParts parts{5100.0, 2.2e-9, 0.22e-9};  // τ ≈ 1.02 µs
    struct Case {
        double amps;
        core::FilterState start;
        double seconds;
    };
    const Case cases[] = {
        {-38.5e-6, {2.5, 2.5}, 0.3e-6},   // acquisition, drawn out
        {38.5e-6, {1.2, 1.4}, 4.0e-6},    // acquisition, pushed in, across several τ
        {-3.5e-6, {1.13, 1.10}, 2.0e-9},  // a tracking pulse far shorter than τ
        {3.5e-6, {1.10, 1.13}, 1.25e-7},  // tracking, one reference period
        {0.0, {1.30, 1.12}, 3.0e-6},      // no current: v and vC settle on their mean
    };
    const core::FilterConstants filter = core::filterConstantsOf(parts);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amps) + " A for " + std::to_string(c.seconds) + " s");
        const core::FilterState closed =
            core::FilterStep(filter, c.start, c.amps).stateAt(c.seconds);
        const core::FilterState stepped = integrated(parts, c.start, c.amps, c.seconds);
        EXPECT_NEAR(closed.controlVolts, stepped.controlVolts, 1e-12);
        EXPECT_NEAR(closed.capacitorVolts, stepped.capacitorVolts, 1e-12);
    }
}

// f(v(s)) summed by the composite Simpson rule in long double on many panels, split where the
// VCO stops or starts (found by bisection on v) and where the exponential term has died away.
double simpsonPhase(const core::FilterStep& step, const core::VcoLaw& law, double horizon) {
    const auto frequency = [&](long double s) {
        return static_cast<long double>(law.frequencyMHz(step.voltage(static_cast<double>(s))));
    };
    std::vector<double> bounds{0.0};
    const int probes = 4096;
    for (int i = 0; i < probes; ++i) {
        double lo = horizon * i / probes;
        double hi = horizon * (i + 1) / probes;
        const bool stoppedAtLo = step.voltage(lo) >= law.stopVolts;
        if (stoppedAtLo == (step.voltage(hi) >= law.stopVolts)) {
            continue;
        }
        for (int k = 0; k < 200; ++k) {
            const double mid = lo + (hi - lo) / 2.0;
            if (mid <= lo || mid >= hi) {
                break;
            }
            ((step.voltage(mid) >= law.stopVolts) == stoppedAtLo ? lo : hi) = mid;
        }
        bounds.push_back(hi);
    }
    if (64.0 * step.tauSeconds() < horizon) {
        bounds.push_back(64.0 * step.tauSeconds());
        std::sort(bounds.begin(), bounds.end());
    }
    bounds.push_back(horizon);
    long double sum = 0.0L;
    const int panels = 20000;
    for (std::size_t b = 0; b + 1 < bounds.size(); ++b) {
        const long double a = bounds[b];
        const long double h = (bounds[b + 1] - a) / panels;
        long double piece = frequency(a) + frequency(a + panels * h);
        for (int i = 1; i < panels; ++i) {
            piece += (i % 2 == 1 ? 4.0L : 2.0L) * frequency(a + i * h);
        }
        sum += piece * h / 3.0L;
    }
    return static_cast<double>(sum);
}

// One step's phase over [0, horizon], whole and in two pieces, against simpsonPhase.
struct PhaseCase {
    core::FilterParts parts;
    double amps;
    core::FilterState start;
    double horizon;
};

void expectSimpsonsPhase(const PhaseCase& c) {
    const core::VcoLaw law = core::vcoLawOf(core::DeviceConstants{});
    const core::FilterConstants constants = core::filterConstantsOf(c.parts);
    const core::FilterStep step(constants, c.start, c.amps);
    const core::VoltageRange range = core::rangeOver(step, c.horizon, step.voltage(c.horizon));
    const core::PhaseStep phase(step, law, c.horizon, range);
    const double expected = simpsonPhase(step, law, c.horizon);
    SCOPED_TRACE(std::to_string(c.amps) + " A, " + std::to_string(c.horizon) + " s");
    EXPECT_NEAR(phase.integral(0.0, c.horizon), expected, 1e-12 * expected);
    // Split anywhere, the pieces add up to the whole.
    const double cut = 0.37 * c.horizon;
    EXPECT_NEAR(phase.integral(0.0, cut) + phase.integral(cut, c.horizon), expected,
                1e-12 * expected);
}

TEST(LockPhase, MatchesAFineQuadratureAcrossTheStop) {
    const core::VcoLaw law = core::vcoLawOf(core::DeviceConstants{});
    EXPECT_NEAR(law.stopVolts, kStopVolts, 1e-15);
    const PhaseCase cases[] = {
        // v falls through the stop voltage: the VCO starts part way.
        {{5100.0, 2.2e-9, 0.22e-9}, -38.5e-6, {1.9, 1.9}, 20e-6},
        // A pump pulse in lock, with τ long against it.
        {{5100.0, 2.2e-9, 0.22e-9}, -3.5e-6, {1.1275, 1.13}, 3e-9},
        // τ short against the step: the exponential dies early and v ramps on.
        {{100.0, 1e-6, 1e-8}, 38.5e-6, {1.2, 1.3}, 2e-3},
        // No current, v relaxing towards the mean from far off (dilogarithms) and from close by
        // (their series).
        {{5100.0, 2.2e-9, 0.22e-9}, 0.0, {0.5, 1.5}, 5e-6},
        {{5100.0, 2.2e-9, 0.22e-9}, 0.0, {1.2, 1.25}, 1.25e-7},
        // v rises through the stop voltage and the VCO stands still from there on.
        {{5100.0, 2.2e-9, 0.22e-9}, 38.5e-6, {1.7, 1.75}, 30e-6},
    };
    for (const PhaseCase& c : cases) {
        expectSimpsonsPhase(c);
    }
}

// Steps whose exponential lives for picoseconds, far shorter than the ramp takes to move v.
TEST(LockPhase, MatchesAFineQuadratureForAVeryShortTimeConstant) {
    const PhaseCase cases[] = {
        // τ of 1.8 ps: a tracking pulse drops v by 0.95 V at once, then it ramps for 30 µs;
        {{272.5e3, 1e-5, 6.635e-18}, -3.5e-6, {1.8, 1.8}, 30e-6},
        // with no current it comes back to vC;
        {{272.5e3, 1e-5, 6.635e-18}, 0.0, {0.85, 1.8}, 1e-9},
        // a pulse the other way lifts it past the stop voltage within a τ.
        {{272.5e3, 1e-5, 6.635e-18}, 3.5e-6, {1.8, 1.8}, 1e-10},
        // τ of 0.1 ps with a ramp that moves v by 1e-8 of itself while the exponential dies.
        {{1e5, 1e-9, 1e-18}, -3.5e-6, {1.8, 1.8}, 4e-12},
        // τ of 0.1 µs, with ramps that move v by 2e-7 and 2e-5 of itself in a τ.
        {{1e5, 1e-6, 1e-12}, -3.5e-6, {1.8, 1.8}, 30e-6},
        {{1e5, 1e-8, 1e-12}, -3.5e-6, {1.8, 1.8}, 1e-6},
    };
    for (const PhaseCase& c : cases) {
        expectSimpsonsPhase(c);
    }
}

// A tracking pulse through 1 MΩ into 0.1 pF pulls v to 0 V within 75 ns, where ln v has a
// singularity at the end of the step. The phase up to there, integrated to 40 digits.
TEST(LockPhase, IntegratesUpToWhereTheControlVoltageReachesZero) {
    const core::VcoLaw law = core::vcoLawOf(core::DeviceConstants{});
    const core::FilterConstants constants = core::filterConstantsOf({1e6, 1e-8, 1e-13});
    struct Case {
        double startVolts;
        double phase;
    };
    for (const Case c :
         {Case{1.1275, 1.2716811083065442827e-05}, Case{0.9, 1.2048928398156472054e-05}}) {
        SCOPED_TRACE("from " + std::to_string(c.startVolts) + " V");
        const core::FilterStep step(constants, {c.startVolts, 2.5}, -3.5e-6);
        const double zero = core::firstReach(step, 0.0, false, 1e-6, step.voltage(1e-6));
        const core::PhaseStep phase(step, law, zero,
                                    core::rangeOver(step, zero, step.voltage(zero)));
        EXPECT_NEAR(phase.integral(0.0, zero), c.phase, 1e-14 * c.phase);
        const double cut = 0.37 * zero;
        EXPECT_NEAR(phase.integral(0.0, cut) + phase.integral(cut, zero), c.phase, 1e-14 * c.phase);
    }
}

}  // namespace
