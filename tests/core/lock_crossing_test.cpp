#include <gtest/gtest.h>

#include <cmath>

#include "core/clock_model.h"
#include "core/filter_design.h"
#include "core/lock_filter_step.h"
#include "core/lock_phase.h"
#include "core/lock_simulation.h"

namespace {

constexpr double kTinyFarads = 1e-120;
constexpr double kPeriodSeconds = 1.25e-7;  // the worked example's 8 MHz reference

// Parts of 1e-120 F let the acquisition current sweep v across its whole range in about 1e-115 s,
// in a step as long as a reference period: the crossing is still found where it lies, not some
// 1e-98 s in, where v is far below 0 V.
TEST(LockCrossing, IsFoundFarBelowTheStepsLength) {
    const core::FilterStep step(core::filterConstantsOf({5100.0, kTinyFarads, kTinyFarads}),
                                {2.5, 2.5}, -38.5e-6);
    const double end = kPeriodSeconds;
    const double atZero = core::firstReach(step, 0.0, false, end, step.voltage(end));
    EXPECT_GT(step.voltage(atZero * (1.0 - 1e-12)), 0.0) << atZero;
    EXPECT_LT(step.voltage(atZero * (1.0 + 1e-12)), 0.0) << atZero;
    const double stop = core::vcoLawOf(core::DeviceConstants{}).stopVolts;
    const double atStop = core::crossingTime(step, stop, 0.0, atZero, 2.5, 0.0);
    EXPECT_NEAR(step.voltage(atStop), stop, 1e-12);
}

// The run with those parts stops at 0 V at its first reference edge, instead of going on from v
// below 0 V at an infinite VCO frequency until it takes its 10 millionth event.
TEST(LockCrossing, StopsTheRunAtZeroVolts) {
    const core::ClockFrequencies clock = core::computeClock(8.0f, 0, 2);
    const core::DesignInputs design{8.0f, 0, 2, core::StabilityMargin::Medium,
                                    core::ResistorSeries::E24};
    core::LockInputs inputs =
        core::lockInputsOf(clock, core::designFilter(design, clock, core::DeviceConstants{}));
    inputs.capacitanceFarads = kTinyFarads;
    inputs.parallelCapacitanceFarads = kTinyFarads;
    inputs.spanSeconds = 1e-5;
    const core::LockResult result = core::simulateLock(inputs);
    EXPECT_EQ(result.end, core::LockEnd::VoltageAtZero);
    // The first reference edge and the switch to tracking on the way down.
    EXPECT_EQ(result.events, 2);
    EXPECT_EQ(result.switchTimeSeconds, kPeriodSeconds);
    EXPECT_TRUE(std::isfinite(result.peakVcoMHz));
}

}  // namespace
