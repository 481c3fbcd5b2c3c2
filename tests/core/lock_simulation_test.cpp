/*
 * Runs the lock simulation on the calculator's worked example and on variants of it, and checks
 * the figures each run reports. The runs cover agreement with the linear loop's step response,
 * lock from power-up, relock between register settings, fixed figures for picosecond time
 * constants, and each way a run can end. Every test builds its inputs through designed and
 * lockInputsOf, changes single fields of LockInputs, then calls simulateLock or refuseLockInputs.
 * figures turns a result into one line, used in traces and in printed output.
 */
#include "core/lock_simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/lock_envelope.h"
#include "core/loop_analysis.h"

namespace {

// Marks the period in which the VCO starts: the trajectory's control voltage is above it in that
// period and below it in the next.
constexpr double kStopVolts = 1.8221188003905089;  // e^0.6

// The calculator's worked example: 8 MHz, REFDV 0, SYNR 2, Medium, E24 (R 5100 ohms, C 2.2 nF).
struct Example {
    core::ClockFrequencies clock;
    core::FilterDesign design;
};

// Computes the clock from the oscillator, REFDV and SYNR, then designs the filter for that clock
// with E24 resistors and default device constants. With the Medium default, designed(8.0f, 0, 2)
// is the worked example.
Example designed(float oscillatorMHz, int refdv, int synr,
                 core::StabilityMargin margin = core::StabilityMargin::Medium) {
    const core::ClockFrequencies clock = core::computeClock(oscillatorMHz, refdv, synr);
    const core::DesignInputs inputs{oscillatorMHz, refdv, synr, margin, core::ResistorSeries::E24};
    return {clock, core::designFilter(inputs, clock, core::DeviceConstants{})};
}

// Gives the worked example's inputs as lockInputsOf builds them. Tests copy these and change
// single fields.
core::LockInputs workedExample() {
    const Example example = designed(8.0f, 0, 2);
    return core::lockInputsOf(example.clock, example.design);
}

// Prints every figure with six significant digits and writes none for an absent optional one.
std::string figures(const core::LockResult& r) {
    std::ostringstream text;
    text.precision(6);
    // Writes an optional value or none, then returns the stream so the caller can chain more
    // output onto it.
    const auto optional = [&text](const std::optional<double>& value) -> std::ostringstream& {
        if (value) {
            text << *value;
        } else {
            text << "none";
        }
        return text;
    };
    text << "lock ";
    optional(r.lockTimeSeconds) << " s, estimate " << r.estimateSeconds << " s, switch ";
    optional(r.switchTimeSeconds) << " s, VCO start ";
    optional(r.vcoStartTimeSeconds)
        << " s, peak " << r.peakVcoMHz << " MHz, overshoot " << r.overshootPct << " %, events "
        << r.events << ", slips " << r.cycleSlips.reference << "/" << r.cycleSlips.feedback << "/"
        << r.cycleSlips.whileStopped;
    return text.str();
}

// Relocking from 0.1 % below with a window wide enough to track from the start, the loop is
// linear enough for the closed-loop step response of the same loop (the tracking current's gain)
// to describe the VCO's frequency, averaged per reference period, to within fc / fref: the
// detector samples the phase once a period.
TEST(LockSimulation, FollowsTheLinearLoopsStepResponse) {
    // Each margin gets its own designed filter and its own loop figures.
    for (const core::StabilityMargin margin :
         {core::StabilityMargin::Low, core::StabilityMargin::Medium}) {
        const Example example = designed(8.0f, 0, 2, margin);
        const core::LoopParameters loop = core::loopParametersOf(example.clock, example.design);
        const core::LoopFigures figures = core::analyseLoop(loop);
        core::LockInputs inputs = core::lockInputsOf(example.clock, example.design);
        // Starts 0.1 % below the target, close enough for the loop to stay near linear.
        inputs.start = core::relockFromBus(example.clock.busMHz * 0.999);
        // A 1 % window already holds the 0.1 % start error, so the run tracks from its first
        // period and both switch time and lock time are 0.
        inputs.switchWindowPct = 1.0;
        inputs.spanSeconds = 1.5 * figures.settlingTimeSeconds;
        const core::LockResult result = core::simulateLock(inputs);
        ASSERT_EQ(result.end, core::LockEnd::SpanEnded);
        EXPECT_EQ(result.switchTimeSeconds, 0.0);
        EXPECT_EQ(result.lockTimeSeconds, 0.0);

        // The trajectory holds one sample per reference period, as the next assertion demands. The
        // index k therefore addresses both the trajectory and the curve.
        const std::size_t periods = result.trajectory.size();
        ASSERT_EQ(static_cast<std::int64_t>(periods), result.referencePeriods);
        const double referenceHz = example.clock.referenceMHz * 1e6;
        const int perPeriod = 16;
        // 16 points per period plus one for the end, so period k spans curve points 16k to 16k +
        // 16, and neighbouring periods share their end point.
        const std::vector<core::TimePoint> curve =
            core::stepResponse(loop, static_cast<double>(periods) / referenceHz,
                               static_cast<int>(periods) * perPeriod + 1);
        const double startMHz = inputs.start.oldVcoMHz;
        const double targetMHz = example.clock.vcoMHz;
        // The test's tolerance is fc / fref. For example, a crossover 100 times below fref allows
        // an error of 0.01 of the full step.
        const double allowed = figures.crossoverHz / referenceHz;
        double worst = 0.0;
        for (std::size_t k = 0; k < periods; ++k) {
            // Simpson's rule over the period.
            double sum = 0.0;
            for (int j = 0; j <= perPeriod; ++j) {
                // Simpson weights 1, 4, 2, …, 2, 4, 1 over 16 intervals, which is an even count as
                // Simpson's rule needs.
                const double weight = j == 0 || j == perPeriod ? 1.0 : (j % 2 == 1 ? 4.0 : 2.0);
                sum += weight * curve[k * perPeriod + j].output;
            }
            // The sum times h/3 gives the integral, with h being a sixteenth of the period T.
            // Dividing by T gives the period's mean: sum·(T/16)/3/T = sum/48.
            const double linear = sum / (3.0 * perPeriod);
            // The simulated average is normalised the same way as the curve: 0 at the old
            // frequency and 1 at the target.
            const double simulated =
                (result.trajectory[k].averageVcoMHz - startMHz) / (targetMHz - startMHz);
            worst = std::max(worst, std::abs(simulated - linear));
        }
        SCOPED_TRACE("worst " + std::to_string(worst) + " of " + std::to_string(allowed));
        EXPECT_LT(worst, allowed);
    }
}

TEST(LockSimulation, LocksTheWorkedExampleFromPowerUp) {
    const core::LockResult result = core::simulateLock(workedExample());
    SCOPED_TRACE(figures(result));
    // Prints the figures on every run, tagged in the style of the test runner's own lines.
    std::cout << "[ FIGURES  ] " << figures(result) << '\n';
    ASSERT_EQ(result.end, core::LockEnd::SpanEnded);
    // Lock was reached, so the optional figures are read below without further checks.
    ASSERT_TRUE(result.lockTimeSeconds);
    // The run's lock time must lie within a factor of 3 of this estimate either way.
    EXPECT_NEAR(result.estimateSeconds, 1.98472e-4, 1e-9);
    EXPECT_GT(*result.ratioToEstimate, 1.0 / 3.0);
    EXPECT_LT(*result.ratioToEstimate, 3.0);
    EXPECT_GT(*result.switchTimeSeconds, *result.vcoStartTimeSeconds);
    EXPECT_GT(*result.lockTimeSeconds, *result.switchTimeSeconds);
    // The run covers three estimates' worth of periods: 3 × 1.98472e-4 s × 8e6 Hz = 4763.328,
    // truncated to 4763.
    EXPECT_EQ(result.referencePeriods, static_cast<std::int64_t>(3.0 * 1.98472e-4 * 8e6));
    // From power-up the VCO first stands still, and reference edges pass during that time as
    // slips.
    EXPECT_GT(result.cycleSlips.whileStopped, 0);
    // The period in which v passes e^0.6 is the one in which the VCO starts; before it the
    // VCO has not moved at all.
    const double referenceHz = 8e6;
    // Truncating the start time multiplied by fref gives the index of the period that holds the
    // VCO's start.
    const auto startPeriod = static_cast<std::size_t>(*result.vcoStartTimeSeconds * referenceHz);
    ASSERT_LT(startPeriod + 1, result.trajectory.size());
    EXPECT_GT(result.trajectory[startPeriod].controlVolts, kStopVolts);
    EXPECT_LT(result.trajectory[startPeriod + 1].controlVolts, kStopVolts);
    EXPECT_EQ(result.trajectory[startPeriod - 1].averageVcoMHz, 0.0);
    EXPECT_GT(result.trajectory[startPeriod + 1].averageVcoMHz, 0.0);
    // The run begins in acquisition and ends in tracking.
    EXPECT_EQ(result.trajectory.front().mode, core::LockMode::Acquisition);
    EXPECT_EQ(result.trajectory.back().mode, core::LockMode::Tracking);
    EXPECT_FALSE(result.busLimitPassed);
}

TEST(LockSimulation, RelocksBetweenRegisterSettingsBothWays) {
    struct Case {
        int oldSynr;
        int newSynr;
    };
    // One case relocks up from SYNR 1 and the other down from SYNR 2, each to a filter designed
    // for the new setting.
    for (const Case c : {Case{1, 2}, Case{2, 1}}) {
        const Example example = designed(8.0f, 0, c.newSynr);
        core::LockInputs inputs = core::lockInputsOf(example.clock, example.design);
        const core::ClockFrequencies oldClock = core::computeClock(8.0f, 0, c.oldSynr);
        // The run starts from the VCO frequency the old registers give, not from power-up.
        inputs.start = core::relockFromRegisters(oldClock);
        const core::LockResult result = core::simulateLock(inputs);
        SCOPED_TRACE("SYNR " + std::to_string(c.oldSynr) + " to " + std::to_string(c.newSynr) +
                     ": " + figures(result));
        ASSERT_TRUE(result.lockTimeSeconds);
        // The VCO is already running at the start of a relock, so no VCO start time is reported.
        EXPECT_FALSE(result.vcoStartTimeSeconds);
        EXPECT_GT(*result.switchTimeSeconds, 0.0);
        EXPECT_GT(*result.lockTimeSeconds, *result.switchTimeSeconds);
        const double target = example.clock.vcoMHz;
        // Both ends of the trajectory are checked to 1 % of the target.
        EXPECT_NEAR(result.trajectory.front().averageVcoMHz, oldClock.vcoMHz, 0.01 * target);
        EXPECT_NEAR(result.trajectory.back().averageVcoMHz, target, 0.01 * target);
        // The overshoot is the excursion beyond the target, away from where the VCO came from;
        // coming down, the peak is where it started.
        if (oldClock.vcoMHz < target) {
            EXPECT_DOUBLE_EQ(result.overshootMHz, result.peakVcoMHz - target);
        } else {
            EXPECT_NEAR(result.peakVcoMHz, oldClock.vcoMHz, 1e-9);
        }
    }
}

// With a Cp of attofarads, τ is picoseconds against reference periods of microseconds, and the
// phase over each step's start comes in closed form. The runs give the figures the adaptive
// quadrature gave before it (kept here): to the last digit with glibc on x86-64, and 1e-12 leaves
// room for another C library's exp and log.
TEST(LockSimulation, KeepsTheQuadraturesFiguresForAVeryShortTimeConstant) {
    // Holds the expected figures of one run. The optional fields are none where that run reaches
    // no lock or has no VCO start.
    struct Case {
        const char* what;
        core::LockInputs inputs;
        std::optional<double> lockSeconds;
        double switchSeconds;
        std::optional<double> vcoStartSeconds;
        double peakVcoMHz;
        double overshootPct;
        std::int64_t events;
        core::CycleSlips slips;
    };
    core::LockInputs locking = workedExample();
    locking.resistanceOhms = 1000.0;
    locking.parallelCapacitanceFarads = 1e-17;
    // A slow clock from a 0.1 MHz oscillator. Its relock from a 0.53 MHz bus over a 1 s span has
    // no lock time among its expected figures.
    const Example slow = designed(0.1f, 2, 27);
    core::LockInputs relock = core::lockInputsOf(slow.clock, slow.design);
    relock.resistanceOhms = 272.5e3;
    relock.parallelCapacitanceFarads = 6.635e-18;
    relock.start = core::relockFromBus(0.53);
    relock.spanSeconds = 1.0;
    // Only the summary figures are compared, so no trajectory is kept.
    relock.collectTrajectory = false;
    const Case cases[] = {
        {"worked example, R 1 kOhm, Cp 10 aF",
         locking,
         1.6600000000055505e-4,
         8.8306508296554631e-05,
         3.6661068735188887e-05,
         48.633110649661091,
         1.318980520127274,
         4684,
         {513, 0, 292}},
        {"0.1 MHz, REFDV 2, SYNR 27, R 272.5 kOhm, Cp 6.635 aF, from a 0.53 MHz bus",
         relock,
         std::nullopt,
         2.9999999555463198e-05,
         std::nullopt,
         76.740698088120865,
         4011.1087648890384,
         66667,
         {0, 0, 0}},
    };
    // The tolerance is relative to the expected value. An expected 0 would need exact equality.
    const auto near = [](double value, double expected) {
        return std::abs(value - expected) <= 1e-12 * std::abs(expected);
    };
    for (const Case& c : cases) {
        const core::LockResult r = core::simulateLock(c.inputs);
        SCOPED_TRACE(std::string(c.what) + ": " + figures(r));
        EXPECT_EQ(r.end, core::LockEnd::SpanEnded);
        ASSERT_EQ(r.lockTimeSeconds.has_value(), c.lockSeconds.has_value());
        if (c.lockSeconds) {
            EXPECT_TRUE(near(*r.lockTimeSeconds, *c.lockSeconds));
        }
        // Both cases switch to tracking, so the switch time is read without a check.
        EXPECT_TRUE(near(*r.switchTimeSeconds, c.switchSeconds));
        ASSERT_EQ(r.vcoStartTimeSeconds.has_value(), c.vcoStartSeconds.has_value());
        if (c.vcoStartSeconds) {
            EXPECT_TRUE(near(*r.vcoStartTimeSeconds, *c.vcoStartSeconds));
        }
        EXPECT_TRUE(near(r.peakVcoMHz, c.peakVcoMHz));
        EXPECT_TRUE(near(r.overshootPct, c.overshootPct));
        EXPECT_EQ(r.events, c.events);
        EXPECT_EQ(r.cycleSlips.reference, c.slips.reference);
        EXPECT_EQ(r.cycleSlips.feedback, c.slips.feedback);
        EXPECT_EQ(r.cycleSlips.whileStopped, c.slips.whileStopped);
    }
}

// 100 µs at 8 MHz is 800 reference periods, about half of the 198 µs estimate, so the run ends
// without lock.
TEST(LockSimulation, SaysNotLockedWhenTheSpanIsTooShort) {
    core::LockInputs inputs = workedExample();
    inputs.spanSeconds = 100e-6;
    const core::LockResult result = core::simulateLock(inputs);
    EXPECT_EQ(result.end, core::LockEnd::SpanEnded);
    EXPECT_FALSE(result.lockTimeSeconds);
    EXPECT_FALSE(result.ratioToEstimate);
    EXPECT_EQ(result.lockReason, core::kNotLockedText);
    EXPECT_EQ(result.referencePeriods, 800);
}

TEST(LockSimulation, EndsWithTheSpanWhileTheVcoStandsStill) {
    core::LockInputs inputs = workedExample();
    // C of 1 F and Cp of 0.1 F are so large that v does not reach the VCO's stop voltage within 1
    // ms.
    inputs.capacitanceFarads = 1.0;
    inputs.parallelCapacitanceFarads = 0.1;
    inputs.spanSeconds = 1e-3;
    inputs.collectTrajectory = false;
    const core::LockResult result = core::simulateLock(inputs);
    EXPECT_EQ(result.end, core::LockEnd::SpanEnded);
    EXPECT_EQ(result.lockReason, core::kNotLockedText);
    EXPECT_FALSE(result.vcoStartTimeSeconds);
    EXPECT_EQ(result.peakVcoMHz, 0.0);
    EXPECT_TRUE(result.trajectory.empty());
    // Every reference edge after the first finds UP still set.
    EXPECT_EQ(result.events, 8000);
    // 1 ms at 8 MHz is 8000 reference edges. Each of the 7999 after the first counts as a
    // reference slip, and all of them happen while the VCO is stopped.
    EXPECT_EQ(result.cycleSlips.reference, 7999);
    EXPECT_EQ(result.cycleSlips.whileStopped, 7999);
}

// A Cp of a femtofarad lets the pump's drop across R reach Cp at once: a tracking pulse through
// 1 MΩ lifts v 3.5 V above vC, and an acquisition pulse through 5.1 kΩ into 1 fF pulls v to 0.
TEST(LockSimulation, StopsWhenTheControlVoltageLeavesItsRange) {
    struct Case {
        double oldBusMHz;  // 0: from power-up
        double resistanceOhms;
        double capacitanceFarads;
        core::LockEnd end;
        std::string_view reason;
    };
    const Case cases[] = {
        {24.0, 1e6, 1.5e-9, core::LockEnd::VoltageAbove, core::kVoltageAboveText},
        {0.0, 5100.0, 1e-15, core::LockEnd::VoltageAtZero, core::kVoltageAtZeroText},
    };
    for (const Case& c : cases) {
        // Uses SYNR 1 here, not the worked example's 2.
        const Example example = designed(8.0f, 0, 1);
        core::LockInputs inputs = core::lockInputsOf(example.clock, example.design);
        // A zero old bus frequency leaves the start as lockInputsOf set it.
        if (c.oldBusMHz > 0.0) {
            inputs.start = core::relockFromBus(c.oldBusMHz);
        }
        inputs.resistanceOhms = c.resistanceOhms;
        inputs.capacitanceFarads = c.capacitanceFarads;
        inputs.parallelCapacitanceFarads = 1e-15;
        const core::LockResult result = core::simulateLock(inputs);
        SCOPED_TRACE(figures(result));
        EXPECT_EQ(result.end, c.end);
        EXPECT_EQ(result.lockReason, c.reason);
        EXPECT_FALSE(result.lockTimeSeconds);
        // Even a run stopped by the voltage range reports a finite peak.
        EXPECT_TRUE(std::isfinite(result.peakVcoMHz));
    }
}

// Each case changes one field of the worked example. refuseLockInputs must give that exact
// message, and simulateLock must end Refused with the same message and no events taken.
TEST(LockSimulation, RefusesWhatItCannotSimulate) {
    struct Case {
        const char* what;
        void (*change)(core::LockInputs&);
        std::string_view message;
    };
    const Case cases[] = {
        {"span over the period cap", [](core::LockInputs& i) { i.spanSeconds = 1.26; },
         core::kSpanOverCapText},
        {"span of 10 million and 1 whole periods",
         [](core::LockInputs& i) { i.spanSeconds = 10'000'001.0 / 8e6; }, core::kSpanOverCapText},
        {"default span over the period cap",
         [](core::LockInputs& i) { i.capacitanceFarads = 1e-3; }, core::kDefaultSpanOverCapText},
        {"no span", [](core::LockInputs& i) { i.spanSeconds = 0.0; },
         "The span must be a finite number of seconds above zero."},
        {"R not a number", [](core::LockInputs& i) { i.resistanceOhms = std::nan(""); },
         "R must be a finite number of ohms above zero."},
        {"C of zero", [](core::LockInputs& i) { i.capacitanceFarads = 0.0; },
         "C must be a finite number of farads above zero."},
        {"Cp negative", [](core::LockInputs& i) { i.parallelCapacitanceFarads = -1e-10; },
         "Cp must be a finite number of farads above zero."},
        {"τ beyond the doubles",
         [](core::LockInputs& i) {
             // With all three at 1e300, C·Cp alone is 1e600, so τ would be far beyond the largest
             // double of about 1.8e308.
             i.resistanceOhms = 1e300;
             i.capacitanceFarads = 1e300;
             i.parallelCapacitanceFarads = 1e300;
         },
         "These parts are beyond what the simulation can take: R·C·Cp / (C + Cp) must be a "
         "finite time above zero."},
        {"switch window of 100 %", [](core::LockInputs& i) { i.switchWindowPct = 100.0; },
         "The switch window must be from 0 to below 100 %."},
        {"tolerance of 0", [](core::LockInputs& i) { i.tolerancePct = 0.0; },
         "The lock tolerance must be above 0 and below 100 %."},
        {"old bus over the limit", [](core::LockInputs& i) { i.start = core::relockFromBus(25.5); },
         "The old bus frequency cannot be above 25 MHz, the device's limit."},
        {"old registers over the limit",
         [](core::LockInputs& i) {
             // SYNR 3 at 8 MHz puts the bus over its limit. The refusal's wording differs from the
             // one for an old bus frequency.
             i.start = core::relockFromRegisters(core::computeClock(8.0f, 0, 3));
         },
         "Maximum CPU Bus Frequency is 25MHz!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::LockInputs inputs = workedExample();
        c.change(inputs);
        EXPECT_EQ(core::refuseLockInputs(inputs), c.message);
        const core::LockResult result = core::simulateLock(inputs);
        EXPECT_EQ(result.end, core::LockEnd::Refused);
        EXPECT_EQ(result.lockReason, c.message);
        EXPECT_EQ(result.events, 0);
    }
    // The unchanged worked example is accepted.
    EXPECT_EQ(core::refuseLockInputs(workedExample()), std::nullopt);
    // 10 million periods and a half: the half is no period, so the span is within the cap.
    core::LockInputs atTheCap = workedExample();
    atTheCap.spanSeconds = 10'000'000.5 / 8e6;
    EXPECT_EQ(core::refuseLockInputs(atTheCap), std::nullopt);
}

// 200 / fref × fref rounds below 200 for these references; the default span must still hold 200
// whole periods, the worked example's estimate being far shorter.
TEST(LockSimulation, DefaultSpanHoldsTwoHundredWholePeriods) {
    for (const double referenceMHz : {0.085, 0.145, 0.17, 0.29}) {
        core::LockInputs inputs = workedExample();
        inputs.clock.referenceMHz = referenceMHz;
        // The floor of span × fref counts the whole periods the default span holds, and it must
        // equal exactly the minimum.
        const double periods = std::floor(core::defaultLockSpan(inputs) * referenceMHz * 1e6);
        EXPECT_EQ(periods, core::kMinDefaultSpanPeriods) << referenceMHz << " MHz";
    }
}

TEST(LockSimulation, TakesAtMostTheEventLimit) {
    core::LockInputs inputs = workedExample();
    inputs.collectTrajectory = false;
    // A full run with no limit gives the event count that the limits below are set against.
    const std::int64_t whole = core::simulateLock(inputs).events;
    struct Case {
        std::int64_t limit;
        std::optional<double> span;
        core::LockEnd end;
        std::int64_t events;
        std::string_view reason;
    };
    const double defaultSpan = core::defaultLockSpan(inputs);
    // A limit of whole − 1 cuts the run short by one event, while whole lets it end with its span.
    // The reason depends on whether the span was left to its default.
    const Case cases[] = {
        {100, std::nullopt, core::LockEnd::EventLimit, 100, core::kDefaultSpanEventLimitText},
        {100, defaultSpan, core::LockEnd::EventLimit, 100, core::kEventLimitText},
        {whole - 1, std::nullopt, core::LockEnd::EventLimit, whole - 1,
         core::kDefaultSpanEventLimitText},
        // A run that needs exactly the limit finishes.
        {whole, std::nullopt, core::LockEnd::SpanEnded, whole, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + (c.span ? " events, span given" : " events"));
        // The same inputs are reused across cases, so each case sets both the limit and the span.
        inputs.eventLimit = c.limit;
        inputs.spanSeconds = c.span;
        const core::LockResult result = core::simulateLock(inputs);
        EXPECT_EQ(result.end, c.end);
        EXPECT_EQ(result.events, c.events);
        EXPECT_EQ(result.lockReason, c.reason);
    }
}

// The plot's envelope kept during the run is the envelope of the full trajectory, for a run
// that is thinned and one that is kept whole.
TEST(LockSimulation, KeepsThePlotsEnvelopeAsItGoes) {
    const core::LockResult full = core::simulateLock(workedExample());
    // 7 and 500 buckets thin the run, while as many buckets as periods keeps it whole.
    for (const std::size_t buckets : {std::size_t{7}, std::size_t{500}, full.trajectory.size()}) {
        SCOPED_TRACE(std::to_string(buckets) + " buckets");
        core::LockInputs inputs = workedExample();
        inputs.plotBuckets = buckets;
        const core::LockResult thinned = core::simulateLock(inputs);
        // The envelope computed afterwards from the full trajectory is what the thinned run must
        // match.
        const std::vector<core::LockSample> expected = core::lockEnvelope(full.trajectory, buckets);
        ASSERT_EQ(thinned.trajectory.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const core::LockSample& a = thinned.trajectory[i];
            const core::LockSample& b = expected[i];
            // Every field must be exactly equal, so the envelope kept during the run must pick the
            // very same samples.
            EXPECT_TRUE(a.seconds == b.seconds && a.controlVolts == b.controlVolts &&
                        a.capacitorVolts == b.capacitorVolts &&
                        a.averageVcoMHz == b.averageVcoMHz &&
                        a.phaseErrorCycles == b.phaseErrorCycles && a.mode == b.mode)
                << "point " << i;
        }
        // Thinning the plot must not change the lock time.
        EXPECT_EQ(thinned.lockTimeSeconds, full.lockTimeSeconds);
    }
}

TEST(LockSimulation, StopsWhenTheProgressCallbackSaysSo) {
    std::vector<double> fractions;
    const core::LockResult result =
        core::simulateLock(workedExample(), [&fractions](double fraction) {
            fractions.push_back(fraction);
            // Returns true on the first report and false on the second, so the run is cancelled at
            // the second report.
            return fractions.size() < 2;
        });
    EXPECT_EQ(result.end, core::LockEnd::Cancelled);
    EXPECT_EQ(result.lockReason, core::kCancelledText);
    EXPECT_FALSE(result.lockTimeSeconds);
    // Progress is reported once every kLockProgressEvents events, so the run stops after two such
    // batches.
    EXPECT_EQ(result.events, 2 * core::kLockProgressEvents);
    ASSERT_EQ(fractions.size(), 2u);
    EXPECT_GT(fractions[0], 0.0);
    EXPECT_GT(fractions[1], fractions[0]);
    EXPECT_LT(fractions[1], 1.0);
    // The trajectory keeps only the periods that finished.
    const double lastEnd = (result.trajectory.back().seconds + 1.0 / 8e6);
    // The last kept period must end no later than the share of the span reported last, with a
    // relative slack of 1e-12 for rounding.
    EXPECT_LE(lastEnd, fractions[1] * result.spanSeconds * (1.0 + 1e-12));
}

}  // namespace
