/*
 * Checks the closed-form step response of the third-order loop against numerical integration, and
 * in one case against a hand-derived formula. stepModes classifies the poles for a given α and β
 * into a PoleLayout. sampleStep evaluates the error y − 1 and the slope at a time, and stepFigures
 * gives the overshoot and the 1% settling time. The integrated reference comes from
 * integratedStep; peak and settling are found on its samples by parabolic and linear
 * interpolation.
 */
#include "core/step_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrated_step.h"

namespace {

struct Sample {
    double error;
    double slope;
};

// y − 1 and y' of (1 + αp) / (βp³ + p² + αp + 1), the loop in units of ω0, at i·step.
std::vector<Sample> integratedSamples(double alpha, double beta, double step, std::size_t count) {
    std::vector<Sample> samples;
    for (const IntegratedState& state : integratedStep(1.0, alpha, beta, step, count)) {
        // With state x, v = x′ and w = x″ of 1/(βp³ + p² + p·α + 1), the numerator 1 + αp gives y
        // = x + α·v and y′ = v + α·w.
        samples.push_back({state.x + alpha * state.v - 1.0, state.v + alpha * state.w});
    }
    return samples;
}

struct PoleCase {
    const char* name;
    double alpha;
    double parallelToSeries;  // Cp / C, so that β = α·Cp / (C + Cp)
    core::PoleLayout layout;

    // With r = Cp/C, β = α·r/(1 + r); for example √3 with r = 0.125 gives √3/9 = 1/√27, the triple
    // pole.
    double beta() const { return alpha * parallelToSeries / (1.0 + parallelToSeries); }
};

// Every way the three poles can lie, including the edges between the ways of writing them.
const PoleCase kPoleCases[] = {
    {"real pole and complex pair", 1.6405365174899993, 0.1, core::PoleLayout::RealAndComplexPair},
    {"real pole slower than the pair", 4.7016826749317521, 0.1,
     core::PoleLayout::RealAndComplexPair},
    {"three real poles", 4.0, 0.01, core::PoleLayout::ThreeReal},
    {"pair just short of critical damping", 1.9799958716982549, 0.01,
     core::PoleLayout::RealAndComplexPair},
    {"pair just past critical damping", 1.9799958756582549, 0.01, core::PoleLayout::ThreeReal},
    {"triple pole", std::sqrt(3.0), 0.125, core::PoleLayout::NearlyTriple},
    {"near the triple pole, inside", 1.73195, 0.125, core::PoleLayout::NearlyTriple},
    {"near the triple pole, outside", 1.7319, 0.125, core::PoleLayout::RealAndComplexPair},
    {"Cp three times C", 1.0, 3.0, core::PoleLayout::RealAndComplexPair},
};

TEST(StepModes, AgreeWithIntegrationWhereverThePolesLie) {
    for (const PoleCase& c : kPoleCases) {
        SCOPED_TRACE(c.name);
        const core::StepModes modes = core::stepModes(c.alpha, c.beta());
        EXPECT_EQ(modes.layout, c.layout);
        const core::StepFigures figures = core::stepFigures(modes);
        // The step is 1% of the smaller of β and 0.3, so a small β, which means a fast real pole,
        // gets a finer grid; the samples cover 1.2 times the settling time.
        const double step = 1e-2 * std::min(c.beta(), 0.3);
        const auto count = static_cast<std::size_t>(1.2 * figures.settlingTime / step);
        const std::vector<Sample> integrated = integratedSamples(c.alpha, c.beta(), step, count);

        // Compares nine points spread over the run, starting at τ = 0.
        for (std::size_t i = 0; i < count; i += count / 8) {
            const core::StepSample sample = core::sampleStep(modes, static_cast<double>(i) * step);
            EXPECT_NEAR(sample.error, integrated[i].error, 1e-10) << i * step;
            EXPECT_NEAR(sample.slope, integrated[i].slope, 1e-10) << i * step;
        }

        double peak = 0.0;
        std::size_t lastOutside = 0;
        for (std::size_t i = 1; i + 1 < count; ++i) {
            const double before = integrated[i - 1].error;
            const double here = integrated[i].error;
            const double after = integrated[i + 1].error;
            // At a local maximum the parabola's vertex lies at here − slope²/(2·curvature), with
            // curvature = before − 2·here + after, which is negative there, so the refined peak is
            // at least here.
            if (here >= before && here >= after) {  // a parabola through the three samples
                const double slope = (after - before) / 2.0;
                peak = std::max(peak, here - slope * slope / (2.0 * (before - 2.0 * here + after)));
            }
            // The settling band is ±0.01; lastOutside ends as the last sample outside it.
            if (std::abs(here) > 0.01) {
                lastOutside = i;
            }
        }
        EXPECT_NEAR(figures.overshoot, peak, 1e-7 * peak);
        const double above = std::abs(integrated[lastOutside].error) - 0.01;
        const double below = std::abs(integrated[lastOutside + 1].error) - 0.01;
        // Interpolates linearly between the last sample outside the band and the first inside it
        // to find where |error| crosses 0.01.
        const double exit = step * (static_cast<double>(lastOutside) + above / (above - below));
        EXPECT_NEAR(figures.settlingTime, exit, 1e-6 * exit);
    }
}

// At the triple pole c = −√3 (α = √3, β = 1 / √27) y − 1 = e^(cτ)·(−1 + cτ + c²τ²), whose only
// turn lies at τ = 3 / |c| with y − 1 = 5·e^(−3).
TEST(StepModes, ReachTheTriplePolesClosedForm) {
    const core::StepModes modes = core::stepModes(std::sqrt(3.0), 1.0 / std::sqrt(27.0));
    ASSERT_EQ(modes.layout, core::PoleLayout::NearlyTriple);
    const double c = -std::sqrt(3.0);
    // The τ values run from the start through the turn at 3/√3 ≈ 1.73 to deep in the tail, where
    // the error is near zero.
    for (const double tau : {0.0, 0.5, 1.7, 4.0, 12.0, 40.0}) {
        EXPECT_NEAR(core::sampleStep(modes, tau).error,
                    std::exp(c * tau) * (-1.0 + c * tau + c * c * tau * tau), 1e-14)
            << tau;
    }
    // 5·e^(−3) ≈ 0.249.
    EXPECT_NEAR(core::stepFigures(modes).overshoot, 5.0 * std::exp(-3.0), 1e-15);
}

}  // namespace
