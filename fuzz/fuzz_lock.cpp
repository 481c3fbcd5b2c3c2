// The lock simulation, core::simulateLock, from arbitrary inputs: the clock from an oscillator and
// registers (now and then raw frequencies no registers give), the device's constants now and then
// changed, the parts designed or given, power-up or a relock from an old bus or old registers,
// the switch window, the lock band and the span. Each setting comes as a field's text read as the
// front ends read it, as a number checked as a batch line's is, or as any double handed straight
// to the simulation to try its refusals. The run's own event limit keeps one execution short.
//
// Besides the sanitizers' checks: a refusal is one of the simulation's sentences and nothing is
// simulated; a run keeps to its event limit and its span; a lock time comes only with a run to
// the end of the span, within its first two thirds; a run stopped early says why; the figures
// agree with one another; a whole trajectory has one sample per period completed, at t_k = k /
// fref, with the pump switching to tracking once; progress comes every kLockProgressEvents events
// and stops the run when asked to; and the plot's envelope kept during the run is the envelope of
// the run's whole trajectory.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculator_rules.h"
#include "core/clock_model.h"
#include "core/filter_design.h"
#include "core/lock_envelope.h"
#include "core/lock_fields.h"
#include "core/lock_simulation.h"
#include "core/loop_inputs.h"
#include "fuzz_require.h"

namespace {

using fuzz::require;

// The events one run takes at most: a few hundred reference periods, or the whole of a short
// span. Designed parts cost well under 1 µs an event in a release build (a few times that here),
// so a run stays within a few milliseconds, and one with the plot's envelope, which is simulated
// twice, within twice that. Given parts that pull v to 0 V cost up to about 2 µs an event in a
// release build. A run watched by a progress callback may go on past the callback's first call,
// after kLockProgressEvents events; only one in eight is, with designed parts and the device's
// constants, and its envelope is not checked.
constexpr std::int64_t kMostEvents = 1200;
constexpr std::int64_t kMostWatchedEvents = core::kLockProgressEvents + 500;
constexpr std::size_t kMaxTextLength = 24;
constexpr std::size_t kMaxBuckets = 2 * core::kLockPlotBuckets;

constexpr std::array<std::string_view, 21> kRefusals{
    "The reference frequency must be a finite number of MHz above zero.",
    "The loop division must be at least 1.",
    "The VCO frequency must be a finite number of MHz above zero.",
    "The VCO's base frequency must be finite and its gain a finite number of MHz per volt below "
    "zero.",
    "The pump currents must be finite and not zero.",
    "The VCO frequency would need a control voltage outside 0 to 2.5 V.",
    "R must be a finite number of ohms above zero.",
    "C must be a finite number of farads above zero.",
    "Cp must be a finite number of farads above zero.",
    "These parts are beyond what the simulation can take: R\xC2\xB7"
    "C\xC2\xB7"
    "Cp / (C + Cp) must be a finite time above zero.",
    "The switch window must be from 0 to below 100 %.",
    "The lock tolerance must be above 0 and below 100 %.",
    core::kBusLimitMessage,
    "The old bus frequency must be above 0 MHz.",
    "The old bus frequency cannot be above 25 MHz, the device's limit.",
    "The old VCO frequency must be a finite number of MHz above zero.",
    "The old VCO frequency would need a control voltage outside 0 to 2.5 V.",
    "The span must be a finite number of seconds above zero.",
    "The lock estimate of these parts is not a finite time: give a span.",
    core::kSpanOverCapText,
    core::kDefaultSpanOverCapText,
};

// A double as a caller could hand it over: mostly within [low, high], spread evenly over its
// decades; now and then any bit pattern at all (NaN, infinities, zeros, negatives, subnormals).
double anyDouble(FuzzedDataProvider& data, double low, double high) {
    if (data.ConsumeIntegralInRange<int>(0, 15) == 15) {
        return std::bit_cast<double>(data.ConsumeIntegral<std::uint64_t>());
    }
    return low * std::pow(high / low, data.ConsumeProbability<double>());
}

using FieldReader = core::FieldReading (*)(std::string_view);
using ValueReader = core::FieldReading (*)(double);

// A reading gives a value or says why not; a value read from a text is one its value reader
// takes as it stands.
std::optional<double> checkedReading(const core::FieldReading& reading, ValueReader readValue) {
    require(reading.value.has_value() == reading.reason.empty());
    if (reading.value) {
        require(readValue(*reading.value).value == reading.value);
    }
    return reading.value;
}

// A setting as a front end takes it (a field's text, or a number checked as a batch line's is),
// unset when they refuse it; or any double, unchecked, as the simulation's own callers may give.
std::optional<double> setting(FuzzedDataProvider& data, FieldReader readText, ValueReader readValue,
                              double low, double high) {
    switch (data.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            return checkedReading(readText(data.ConsumeRandomLengthString(kMaxTextLength)),
                                  readValue);
        case 1:
            return checkedReading(readValue(anyDouble(data, low, high)), readValue);
        default:
            return anyDouble(data, low, high);
    }
}

double part(FuzzedDataProvider& data, core::Quantity quantity, double low, double high) {
    if (data.ConsumeBool()) {
        const core::FieldReading reading =
            core::readPartField(data.ConsumeRandomLengthString(kMaxTextLength), quantity);
        require(reading.value.has_value() == reading.reason.empty());
        return reading.value.value_or(low);
    }
    return anyDouble(data, low, high);
}

core::DeviceConstants constants(FuzzedDataProvider& data) {
    core::DeviceConstants device;
    if (data.ConsumeIntegralInRange<int>(0, 7) == 7) {
        device.vcoBaseMHz = static_cast<float>(anyDouble(data, 1.0, 500.0));
        device.vcoGainMHzPerVolt = static_cast<float>(-anyDouble(data, 1.0, 1000.0));
        device.acquisitionMicroAmps = static_cast<float>(-anyDouble(data, 0.1, 1000.0));
        device.trackingMicroAmps = static_cast<float>(-anyDouble(data, 0.1, 1000.0));
    }
    return device;
}

// The clock, the parts and where the run starts; a watched run's parts are designed with the
// device's constants.
core::LockInputs clockPartsAndStart(FuzzedDataProvider& data, bool watched) {
    const core::DeviceConstants device = watched ? core::DeviceConstants{} : constants(data);
    const auto oscillatorMHz = static_cast<float>(anyDouble(data, 0.25, 64.0));
    const core::DesignInputs design{
        oscillatorMHz, data.ConsumeIntegralInRange(0, 15), data.ConsumeIntegralInRange(0, 63),
        static_cast<core::StabilityMargin>(data.ConsumeIntegralInRange(0, 2)),
        data.ConsumeBool() ? core::ResistorSeries::E12 : core::ResistorSeries::E24};
    const core::ClockFrequencies clock =
        core::computeClock(oscillatorMHz, design.refdv, design.synr);
    core::LockInputs inputs =
        core::lockInputsOf(clock, core::designFilter(design, clock, device), device);
    if (!watched && data.ConsumeBool()) {
        inputs.resistanceOhms = part(data, core::Quantity::Resistance, 1.0, 1e8);
        inputs.capacitanceFarads = part(data, core::Quantity::Capacitance, 1e-15, 1e-3);
        inputs.parallelCapacitanceFarads = part(data, core::Quantity::Capacitance, 1e-15, 1e-3);
    }
    // Frequencies no oscillator and registers give, for the simulation's own refusals.
    if (data.ConsumeIntegralInRange<int>(0, 15) == 15) {
        inputs.clock = {anyDouble(data, 1e-3, 100.0), data.ConsumeIntegral<int>(),
                        anyDouble(data, 1.0, 100.0), 0.0};
    }
    switch (data.ConsumeIntegralInRange(0, 2)) {
        case 1:
            if (const std::optional<double> bus =
                    setting(data, core::readOldBusField, core::readOldBusValue, 0.1, 25.0)) {
                inputs.start = core::relockFromBus(*bus);
            }
            break;
        case 2: {
            const int oldRefdv = data.ConsumeIntegralInRange(0, 15);
            const int oldSynr = data.ConsumeIntegralInRange(0, 63);
            inputs.start =
                core::relockFromRegisters(core::computeClock(oscillatorMHz, oldRefdv, oldSynr));
            break;
        }
        default:
            break;
    }
    return inputs;
}

core::LockInputs lockInputs(FuzzedDataProvider& data, bool watched) {
    core::LockInputs inputs = clockPartsAndStart(data, watched);
    inputs.switchWindowPct =
        setting(data, core::readSwitchWindowField, core::readSwitchWindowValue, 1e-3, 99.9)
            .value_or(0.0);
    inputs.tolerancePct =
        setting(data, core::readLockBandField, core::readLockBandValue, 1e-3, 99.9).value_or(1.0);
    if (data.ConsumeBool()) {
        inputs.spanSeconds =
            setting(data, core::readSpanField, core::readSpanValue, 1e-7, 1.0).value_or(1e-4);
    }
    inputs.collectTrajectory = !data.ConsumeBool();
    inputs.plotBuckets =
        data.ConsumeBool() ? data.ConsumeIntegralInRange<std::size_t>(1, kMaxBuckets) : 0;
    const std::int64_t most = watched ? kMostWatchedEvents : kMostEvents;
    inputs.eventLimit = most - data.ConsumeIntegralInRange<std::int64_t>(0, most);
    return inputs;
}

bool implies(bool condition, bool consequence) {
    return !condition || consequence;
}

bool same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool same(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

bool same(const core::LockSample& a, const core::LockSample& b) {
    return same(a.seconds, b.seconds) && same(a.controlVolts, b.controlVolts) &&
           same(a.capacitorVolts, b.capacitorVolts) && same(a.averageVcoMHz, b.averageVcoMHz) &&
           same(a.phaseErrorCycles, b.phaseErrorCycles) && a.mode == b.mode;
}

bool same(const std::vector<core::LockSample>& a, const std::vector<core::LockSample>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const core::LockSample& x, const core::LockSample& y) { return same(x, y); });
}

void checkRefused(const core::LockResult& result) {
    require(std::find(kRefusals.begin(), kRefusals.end(), result.lockReason) != kRefusals.end());
    require(result.events == 0 && result.trajectory.empty() && !result.lockTimeSeconds &&
            !result.ratioToEstimate && !result.switchTimeSeconds);
}

// The texts and figures of a run that was not refused.
void checkSummary(const core::LockInputs& inputs, const core::LockResult& result) {
    const double hz = inputs.clock.referenceMHz * 1e6;
    const double span = result.spanSeconds;
    require(same(span, inputs.spanSeconds.value_or(core::defaultLockSpan(inputs))));
    require(std::isfinite(span) && span > 0.0);
    require(static_cast<double>(result.referencePeriods) == std::floor(span * hz));
    require(result.referencePeriods <= core::kMaxLockPeriods);
    require(same(result.estimateSeconds, core::lockEstimateSeconds(inputs)));

    require(result.events >= 0 && result.events <= inputs.eventLimit);
    require(implies(result.end == core::LockEnd::EventLimit, result.events == inputs.eventLimit));
    const std::string_view limitText =
        inputs.spanSeconds ? core::kEventLimitText : core::kDefaultSpanEventLimitText;
    switch (result.end) {
        case core::LockEnd::SpanEnded:
            require(result.lockTimeSeconds ? result.lockReason.empty()
                                           : result.lockReason == core::kNotLockedText);
            break;
        case core::LockEnd::EventLimit:
            require(result.lockReason == limitText);
            break;
        case core::LockEnd::VoltageAbove:
            require(result.lockReason == core::kVoltageAboveText);
            break;
        case core::LockEnd::VoltageAtZero:
            require(result.lockReason == core::kVoltageAtZeroText);
            break;
        case core::LockEnd::Cancelled:
            require(result.lockReason == core::kCancelledText);
            break;
        case core::LockEnd::Refused:
            require(false);
    }
    require(result.lockTimeSeconds.has_value() == result.ratioToEstimate.has_value());
    if (result.lockTimeSeconds) {
        const double lock = *result.lockTimeSeconds;
        require(result.end == core::LockEnd::SpanEnded);
        require(lock >= 0.0 && lock <= span && span - lock >= span / 3.0);
        require(same(*result.ratioToEstimate, lock / result.estimateSeconds));
    }

    // The run ends at the later of the span and the last reference edge.
    const double end = std::max(span, static_cast<double>(result.referencePeriods) / hz);
    for (const std::optional<double>& time :
         {result.switchTimeSeconds, result.vcoStartTimeSeconds}) {
        require(!time || (*time >= 0.0 && *time <= end));
    }
    const double target = inputs.clock.vcoMHz;
    require(result.peakVcoMHz >= 0.0 && same(result.peakBusMHz, result.peakVcoMHz / 2.0));
    require(result.busLimitPassed == (result.peakBusMHz > static_cast<double>(core::maxBusMHz)));
    require(result.overshootMHz >= 0.0);
    require(same(result.overshootPct, result.overshootMHz / target * 100.0));
    // Only a run that stops at 0 V may have met the infinite frequency the VCO runs at there.
    if (result.end != core::LockEnd::VoltageAtZero) {
        require(std::isfinite(result.peakVcoMHz) && std::isfinite(result.overshootMHz));
    }
    const core::CycleSlips& slips = result.cycleSlips;
    require(slips.reference >= 0 && slips.feedback >= 0 && slips.whileStopped >= 0);
    require(slips.whileStopped <= slips.reference + slips.feedback);
    require(slips.reference + slips.feedback <= result.events);
}

// Every trajectory, whole or thinned to its envelope: in time order within the span, the state
// within (0, 2.5] V, and the pump in tracking from the switch on.
void checkSamples(const core::LockResult& result) {
    double previous = -1.0;
    for (const core::LockSample& sample : result.trajectory) {
        require(sample.seconds > previous && sample.seconds <= result.spanSeconds);
        previous = sample.seconds;
        require(sample.controlVolts >= 0.0 && sample.controlVolts <= 2.5);
        require(std::isfinite(sample.capacitorVolts) && std::isfinite(sample.phaseErrorCycles));
        require(std::isfinite(sample.averageVcoMHz) && sample.averageVcoMHz >= 0.0);
        // A switch that a reference edge brings on closer to it than a double resolves shares
        // the edge's time, and the edge's sample may have either mode.
        const std::optional<double> switched = result.switchTimeSeconds;
        if (!switched || sample.seconds != *switched) {
            const bool tracking = switched && sample.seconds > *switched;
            require((sample.mode == core::LockMode::Tracking) == tracking);
        }
    }
}

// A trajectory kept whole: the periods completed, k = 0, 1, …, each at k / fref.
void checkWholeTrajectory(const core::LockInputs& inputs, const core::LockResult& result) {
    const std::vector<core::LockSample>& samples = result.trajectory;
    if (!inputs.collectTrajectory) {
        require(samples.empty());
        return;
    }
    require(samples.size() <= static_cast<std::size_t>(result.referencePeriods));
    require(implies(result.end == core::LockEnd::SpanEnded,
                    samples.size() == static_cast<std::size_t>(result.referencePeriods)));
    const double hz = inputs.clock.referenceMHz * 1e6;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        require(same(samples[k].seconds, static_cast<double>(k) / hz));
    }
    if (!samples.empty()) {
        require(samples[0].phaseErrorCycles == 0.0 &&
                samples[0].controlVolts == samples[0].capacitorVolts);
    }
}

// The envelope as lock_envelope.h describes it, worked out from the whole list at once: of
// `count` periods, of which `taken` came, the first, the lowest and the highest average
// frequency of each bucket in their order, and the last when it came.
std::vector<core::LockSample> expectedEnvelope(const std::vector<core::LockSample>& taken,
                                               std::size_t count, std::size_t buckets) {
    if (count <= 2 * buckets || taken.empty()) {
        return taken;
    }
    std::vector<core::LockSample> points{taken.front()};
    const std::size_t inner = count - 2;
    const std::size_t innerTaken = std::min(taken.size(), count - 1);
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) {
        const std::size_t from = 1 + bucket * inner / buckets;
        const std::size_t to = std::min(1 + (bucket + 1) * inner / buckets, innerTaken);
        if (from >= to) {
            continue;
        }
        std::size_t lowest = from;
        std::size_t highest = from;
        for (std::size_t i = from; i < to; ++i) {
            lowest = taken[i].averageVcoMHz < taken[lowest].averageVcoMHz ? i : lowest;
            highest = taken[i].averageVcoMHz >= taken[highest].averageVcoMHz ? i : highest;
        }
        points.push_back(taken[std::min(lowest, highest)]);
        if (lowest != highest) {
            points.push_back(taken[std::max(lowest, highest)]);
        }
    }
    if (taken.size() == count) {
        points.push_back(taken.back());
    }
    return points;
}

// The same run with its whole trajectory: the same figures, and the envelope of its samples.
void checkEnvelope(const core::LockInputs& inputs, const core::LockResult& thinned) {
    core::LockInputs wholeInputs = inputs;
    wholeInputs.plotBuckets = 0;
    const core::LockResult whole = core::simulateLock(wholeInputs);
    require(whole.end == thinned.end && whole.events == thinned.events);
    require(same(whole.lockTimeSeconds, thinned.lockTimeSeconds) &&
            same(whole.switchTimeSeconds, thinned.switchTimeSeconds) &&
            same(whole.vcoStartTimeSeconds, thinned.vcoStartTimeSeconds) &&
            same(whole.peakVcoMHz, thinned.peakVcoMHz) &&
            same(whole.overshootMHz, thinned.overshootMHz));
    checkWholeTrajectory(wholeInputs, whole);
    checkSamples(whole);
    const auto count = static_cast<std::size_t>(whole.referencePeriods);
    require(
        same(thinned.trajectory, expectedEnvelope(whole.trajectory, count, inputs.plotBuckets)));
    if (whole.trajectory.size() == count) {
        require(same(thinned.trajectory, core::lockEnvelope(whole.trajectory, inputs.plotBuckets)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    // Mostly none; else one that watches, or one that stops the run at its first call.
    enum class Watch { None, Watching, Cancelling };
    const int kind = data.ConsumeIntegralInRange(0, 7);
    const Watch watch = kind < 6 ? Watch::None : (kind == 6 ? Watch::Watching : Watch::Cancelling);
    const core::LockInputs inputs = lockInputs(data, watch != Watch::None);
    std::vector<double> fractions;
    core::LockProgress progress;
    if (watch != Watch::None) {
        progress = [&fractions, watch](double fractionDone) {
            fractions.push_back(fractionDone);
            return watch == Watch::Watching;
        };
    }

    const std::optional<std::string_view> refusal = core::refuseLockInputs(inputs);
    const core::LockResult result = core::simulateLock(inputs, progress);
    require((result.end == core::LockEnd::Refused) == refusal.has_value());
    if (refusal) {
        require(result.lockReason == *refusal);
        checkRefused(result);
        require(fractions.empty());
        return 0;
    }
    checkSummary(inputs, result);
    checkSamples(result);
    require(watch == Watch::None ||
            fractions.size() ==
                static_cast<std::size_t>(result.events / core::kLockProgressEvents));
    require(std::is_sorted(fractions.begin(), fractions.end()));
    for (const double fraction : fractions) {
        require(fraction >= 0.0 && fraction <= 1.0);
    }
    require((result.end == core::LockEnd::Cancelled) ==
            (watch == Watch::Cancelling && !fractions.empty()));

    if (inputs.plotBuckets == 0) {
        checkWholeTrajectory(inputs, result);
    } else if (!inputs.collectTrajectory) {
        require(result.trajectory.empty());
    } else if (watch == Watch::None) {
        checkEnvelope(inputs, result);
    }
    return 0;
}
