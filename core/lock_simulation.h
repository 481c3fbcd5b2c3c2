#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/clock_model.h"
#include "core/filter_design.h"

// The PLL's lock, simulated edge by edge: how long the loop with the fitted filter takes to bring
// the VCO to its target, beside the calculator's estimate. Units as in the calculator: MHz,
// volts, µA (× 1e-6 for amperes), farads, ohms, seconds.
//
// The model
//  - Reference: rising edges at t = k / fref, k = 0, 1, 2, …; fref = referenceMHz × 1e6 Hz.
//  - VCO: the inverse of the design's tuning law V(f) = e^((f − vcoBaseMHz) / vcoGainMHzPerVolt):
//    at control voltage v it runs at f(v) = vcoBaseMHz + vcoGainMHzPerVolt·ln v MHz while that
//    is positive and stands still (f = 0) at and above V(0) = e^0.6 ≈ 1.8221 V. Its phase in
//    cycles is φ(0) = 0, dφ/dt = f(v(t)) × 1e6.
//  - Divider: a feedback edge each time φ reaches N, 2N, 3N, … (N = loopDivision).
//  - Phase-frequency detector, ideal and three-state: a reference edge sets UP unless DOWN is set,
//    which it then clears; a feedback edge sets DOWN unless UP is set, which it then clears. No
//    dead zone, no reset delay. Edges at the same instant (equal doubles) are taken reference
//    first. At t = 0 a reference and a feedback edge coincide, so the detector starts clear.
//    A cycle slip is an edge the detector drops: a reference edge that finds UP already set, or a
//    feedback edge that finds DOWN already set.
//  - Charge pump: while UP is set it draws the pump current out of the filter (v falls, the VCO
//    speeds up); while DOWN is set it pushes it in; otherwise nothing flows. The current is
//    |acquisitionMicroAmps| until the switch to tracking and |trackingMicroAmps| from then on.
//  - Switch to tracking, once and never back: from a start below the target, the first time
//    f(v) ≥ target × (1 − w / 100); from above it, the first time f(v) ≤ target × (1 + w / 100);
//    a start with |f − target| ≤ target × w / 100 tracks from t = 0. target = vcoMHz, w the
//    switch window in percent (0 by default: the switch at the target, as the estimate assumes).
//  - Filter: R in series with C, Cp across the pair, v across Cp (lock_filter_step.h). Between
//    two events the current is constant and the step is taken in closed form.
//  - Start: from power-up, v = vC = 2.5 V (the supply the estimate's charging term starts from),
//    so the VCO stands still at first; or a relock, v = vC = V(old VCO frequency), φ(0) = 0.
//  - Lock: in band means |f(v(t)) − target| ≤ target × tol / 100 on the instantaneous frequency;
//    the lock time is the earliest time from which f stays in band to the end of the span (0 if
//    it never leaves). It is given only when at least the last third of the span is in band.
//  - Events: the reference and feedback edges after t = 0 up to the end of the span, and the
//    switch when it comes after t = 0. A run takes at most 10 million of them; one that would
//    take more stops at the last it took. A span of more than 10 million whole reference
//    periods, floor(span × fref), is refused before the run.
//
// Readings of the model where it leaves a choice
//  - Every threshold on f is applied to v through the tuning law by core::exp (f falls as v
//    rises): band, switch level, stop voltage and the relock's start voltage all come from V(f).
//  - The span holds the reference edges k = 1 … floor(span × fref); the run ends at the later of
//    the span and the last of those edges, which rounding may put an ulp past it.
//  - Events at the same instant: the switch first (it changes only the current's size), then the
//    reference edge, then the feedback edge.
//  - The run stops at the instant v passes 2.5 V upwards or reaches 0 V.
//  - "At least the last third in band": span − lock time ≥ span / 3.
//  - The VCO's start time is the first time it starts to run after standing still; absent when
//    it never stands still, or has not started by the end of the span.
//  - Cycle slips while stopped count the dropped edges that come while f = 0 (only reference
//    edges can: the divider does not move while the VCO stands still).
//  - Overshoot for a start exactly at the target is the larger excursion either way.
//  - A run stopped early (event limit, v leaving (0, 2.5] V, cancelled) gives no lock time; its
//    reason says why, and the figures cover the time up to its last event. Its trajectory holds
//    the periods completed.
//  - The dynamics between events use the C library's exp, expm1 and log (reproducible to far
//    better than 1e-9, not bit for bit across platforms); core::exp gives the thresholds and the
//    estimate their bits.

namespace core {

inline constexpr std::int64_t kMaxLockPeriods = 10'000'000;
inline constexpr std::int64_t kMaxLockEvents = 10'000'000;
// The progress callback is called after every so many events.
inline constexpr std::int64_t kLockProgressEvents = 4096;
inline constexpr int kMinDefaultSpanPeriods = 200;

// The refusals of a span over the period cap: the span given, or the default one.
inline constexpr std::string_view kSpanOverCapText =
    "The span holds more than 10 million reference periods: shorten it.";
inline constexpr std::string_view kDefaultSpanOverCapText =
    "The default span, 3 × the lock estimate, holds more than 10 million reference periods: "
    "give a shorter span.";

enum class LockStartKind { PowerUp, Relock };

// Where the VCO starts from. Build it with the helpers below.
struct LockStart {
    LockStartKind kind = LockStartKind::PowerUp;
    double oldVcoMHz = 0.0;
    double oldBusMHz = 0.0;      // checked against the bus limit before the run
    bool fromRegisters = false;  // which words refuse a bus over the limit
};

LockStart powerUpStart();
// From another register setting with the same oscillator: the old VCO is oldClock.vcoMHz. A bus
// above the limit is refused with the calculator's own message.
LockStart relockFromRegisters(const ClockFrequencies& oldClock);
// From an old bus frequency in MHz (0 < bus ≤ 25): the old VCO is twice the bus.
LockStart relockFromBus(double oldBusMHz);

struct LockInputs {
    ClockFrequencies clock;
    DeviceConstants constants;
    double resistanceOhms = 0.0;
    double capacitanceFarads = 0.0;
    double parallelCapacitanceFarads = 0.0;
    LockStart start;
    double switchWindowPct = 0.0;       // 0 ≤ w < 100
    double tolerancePct = 1.0;          // 0 < tol < 100
    std::optional<double> spanSeconds;  // default: defaultLockSpan
    bool collectTrajectory = true;      // false when only the summary is wanted
    // Above 0: the trajectory comes as lockEnvelope(full trajectory, plotBuckets)
    // (lock_envelope.h), kept as the run goes, so that a plot of millions of periods never holds
    // them all.
    std::size_t plotBuckets = 0;
    // The events a run takes at most before it stops; above kMaxLockEvents it is kMaxLockEvents.
    std::int64_t eventLimit = kMaxLockEvents;
};

// The design's parts, with Cp = C / 10 as the loop analysis takes them; from power-up.
LockInputs lockInputsOf(const ClockFrequencies& clock, const FilterDesign& design,
                        const DeviceConstants& constants = {});

// The texts the run gives, for every front end to show alike.
inline constexpr std::string_view kNotLockedText = "not locked within the span";
// A run that stops at the event limit: the span the user gave, or the default one, which only a
// span of their own can shorten.
inline constexpr std::string_view kEventLimitText =
    "stopped after 10 million events: shorten the span";
inline constexpr std::string_view kDefaultSpanEventLimitText =
    "stopped after 10 million events: give a shorter span than the default";
inline constexpr std::string_view kVoltageAboveText =
    "stopped: the control voltage rose above 2.5 V";
inline constexpr std::string_view kVoltageAtZeroText = "stopped: the control voltage fell to 0 V";
inline constexpr std::string_view kCancelledText = "cancelled";

enum class LockMode : std::uint8_t { Acquisition, Tracking };
// "acquisition" or "tracking".
std::string_view lockModeName(LockMode mode);

// One reference period [t_k, t_k+1] of the run.
struct LockSample {
    double seconds;           // t_k = k / fref
    double controlVolts;      // v(t_k)
    double capacitorVolts;    // vC(t_k)
    double averageVcoMHz;     // (φ(t_k+1) − φ(t_k)) × fref / 1e6
    double phaseErrorCycles;  // k − φ(t_k) / N, in reference cycles, unwrapped
    LockMode mode;            // after a switch at t_k
};

struct CycleSlips {
    std::int64_t reference = 0;
    std::int64_t feedback = 0;
    std::int64_t whileStopped = 0;
};

enum class LockEnd { Refused, SpanEnded, EventLimit, VoltageAbove, VoltageAtZero, Cancelled };

struct LockResult {
    LockEnd end = LockEnd::Refused;
    std::optional<double> lockTimeSeconds;      // absent when not locked, with the reason
    std::string_view lockReason;                // empty when locked; the refusal when refused
    double estimateSeconds = 0.0;               // t1 + t2 for the parts simulated
    std::optional<double> ratioToEstimate;      // lock time / estimate
    std::optional<double> switchTimeSeconds;    // 0 when tracking from the start
    std::optional<double> vcoStartTimeSeconds;  // absent when the VCO never stands still
    double spanSeconds = 0.0;
    double peakVcoMHz = 0.0;    // the highest instantaneous f
    double peakBusMHz = 0.0;    // peakVcoMHz / 2
    double overshootMHz = 0.0;  // past the target on the far side from the start, ≥ 0
    double overshootPct = 0.0;
    bool busLimitPassed = false;        // peakBusMHz > 25
    std::int64_t referencePeriods = 0;  // floor(span × fref)
    std::int64_t events = 0;
    CycleSlips cycleSlips;
    // k = 0 … referencePeriods − 1 when collected, or their envelope (LockInputs::plotBuckets).
    std::vector<LockSample> trajectory;
};

// The estimate t1 + t2 (estimateLockTime) for the inputs' C and R.
double lockEstimateSeconds(const LockInputs& inputs);
// 3 × the estimate, and at least kMinDefaultSpanPeriods whole reference periods:
// floor(span × fref) ≥ kMinDefaultSpanPeriods, whatever the rounding of 200 / fref.
double defaultLockSpan(const LockInputs& inputs);

// Why the inputs cannot be simulated, in a sentence; empty when they can.
std::optional<std::string_view> refuseLockInputs(const LockInputs& inputs);

// Called from the simulating thread with the fraction of the span done; return false to stop.
using LockProgress = std::function<bool(double fractionDone)>;

// Refused inputs give end = Refused and the refusal as lockReason, with nothing simulated.
LockResult simulateLock(const LockInputs& inputs, const LockProgress& progress = {});

}  // namespace core
