/*
 * Simulates the PLL's lock one event at a time and gathers the figures the calculator reports.
 * simulateLock first runs refuseLockInputs, so a LockRun is only built from inputs whose law,
 * filter and span have been checked. Each pass of LockRun::run holds the pump current constant
 * over one closed-form filter step. It then finds the candidate events in that step: the next
 * reference edge or the span's end, v leaving (0, 2.5] V, the switch level, and the feedback edge
 * from the phase integral. It takes the earliest of these and updates the filter state, the phase
 * and the three-state detector. trackFigures, referenceEdge and keepSample gather the band entry,
 * extremes, VCO start and per-period samples on the way, and finish turns them into the
 * LockResult.
 */
#include "core/lock_simulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/bracketed_root.h"
#include "core/calculator_rules.h"
#include "core/lock_envelope.h"
#include "core/lock_filter_step.h"
#include "core/lock_phase.h"

namespace core {

namespace {

// Stands for "no event found": leaveAt starts at it, and lastBandEntry uses it when a piece starts
// inside the band.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The power-up start voltage and the ceiling on v: a step that would take v above it ends the run
// there.
constexpr double kSupplyVolts = 2.5;
constexpr double kHzPerMHz = 1e6;

// NaN and ±infinity fail isfinite, so they are refused along with zero and negatives.
bool isPositive(double value) {
    return std::isfinite(value) && value > 0.0;
}

double referenceHz(const LockInputs& inputs) {
    return inputs.clock.referenceMHz * kHzPerMHz;
}

FilterParts partsOf(const LockInputs& inputs) {
    return {inputs.resistanceOhms, inputs.capacitanceFarads, inputs.parallelCapacitanceFarads};
}

double spanOf(const LockInputs& inputs) {
    return inputs.spanSeconds ? *inputs.spanSeconds : defaultLockSpan(inputs);
}

// Whole reference periods in a span, rounded down: for example, 25e-6 s × 8e6 Hz gives 200.
double periodsIn(double span, double hz) {
    return std::floor(span * hz);
}

// Start checks are written as !(x > 0) and the like, so a NaN bus frequency on the bus path is
// refused; a relock voltage may equal 2.5 V, unlike the target's, which must be below it.
std::optional<std::string_view> refuseStart(const LockStart& start, const VcoLaw& law) {
    if (start.kind == LockStartKind::PowerUp) {
        return std::nullopt;
    }
    if (start.fromRegisters) {
        if (start.oldBusMHz > static_cast<double>(maxBusMHz)) {
            return kBusLimitMessage;
        }
    } else {
        if (!(start.oldBusMHz > 0.0)) {
            return "The old bus frequency must be above 0 MHz.";
        }
        if (!(start.oldBusMHz <= static_cast<double>(maxBusMHz))) {
            return "The old bus frequency cannot be above 25 MHz, the device's limit.";
        }
    }
    if (!isPositive(start.oldVcoMHz)) {
        return "The old VCO frequency must be a finite number of MHz above zero.";
    }
    const double startVolts = law.voltsFor(start.oldVcoMHz);
    if (!(startVolts > 0.0 && startVolts <= kSupplyVolts)) {
        return "The old VCO frequency would need a control voltage outside 0 to 2.5 V.";
    }
    return std::nullopt;
}

// UP makes currentAmps negative, DOWN positive, and Clear gives no current.
enum class Detector { Clear, Up, Down };

// What ends a step, in the order taken when two fall on the same instant: a switch changes only
// the current, and a reference edge goes before a feedback edge.
enum class StepEnd { Switch, Reference, Feedback, SpanEnd, Leave };

// One run: the state between events and the figures gathered on the way.
class LockRun {
public:
    LockRun(const LockInputs& inputs, const LockProgress& progress);
    LockResult run();

private:
    struct Candidate {
        StepEnd end;
        double local;  // s after the step's start
    };

    double currentAmps() const;
    bool isStopped(double volts) const { return volts >= law_.stopVolts; }
    double solveFeedback(const FilterStep& step, const PhaseStep& phase, double limit,
                         double remaining, std::optional<double> phaseAtLimit) const;
    void trackFigures(const FilterStep& step, const PhaseStep& phase, double s, double voltsAtS,
                      VoltageRange range);
    double lastBandEntry(const FilterStep& step, double s, double voltsAtS) const;
    void referenceEdge();
    void feedbackEdge();
    // A period's sample, once its average frequency is known.
    void keepSample(const LockSample& sample);
    // After each event: why the run stops here, if it does.
    std::optional<LockEnd> countEvent();
    LockResult finish(LockEnd end);

    // Both references must outlive the run; simulateLock keeps its arguments alive for the whole
    // call.
    const LockInputs& inputs_;
    const LockProgress& progress_;
    const double referenceHz_;
    const double division_;
    const VcoLaw law_;
    const FilterConstants filter_;
    const double acquisitionAmps_;
    const double trackingAmps_;
    const double span_;
    const std::int64_t periods_;
    // The later of the span and the last reference edge k = periods_, so an edge that rounding
    // puts an ulp past the span is still reached.
    const double end_;
    double bandLowVolts_;   // v at the band's upper frequency
    double bandHighVolts_;  // v at the band's lower frequency
    // Meaningful only while switchPending_: the level v must reach, on the side of the target away
    // from the start.
    double switchVolts_ = 0.0;
    bool startsBelowTarget_;
    bool startsAtTarget_;

    double time_ = 0.0;
    FilterState state_{};
    // Kept below N between steps; reaching N means a feedback edge is due.
    double phaseSinceFeedback_ = 0.0;  // cycles since the last feedback edge
    std::int64_t feedbackEdges_ = 0;
    // Starts at 1: the edge at k = 0 coincides with a feedback edge and leaves the detector clear.
    std::int64_t nextReference_ = 1;
    Detector detector_ = Detector::Clear;
    LockMode mode_ = LockMode::Acquisition;
    bool switchPending_ = false;
    std::optional<double> inBandSince_;
    double lowestVolts_;
    double highestVolts_;
    // Snapshots taken at each reference edge, so that the next edge can count the cycles in its
    // period.
    std::int64_t edgesAtLastReference_ = 0;
    double phaseAtLastReference_ = 0.0;
    std::int64_t nextProgress_ = kLockProgressEvents;
    const std::int64_t eventLimit_;
    LockResult result_;
    // The period under way, waiting for its average frequency, and the plot's envelope so far.
    std::optional<LockSample> openSample_;
    std::optional<LockEnvelopeBuilder> envelope_;
};

LockRun::LockRun(const LockInputs& inputs, const LockProgress& progress)
    : inputs_(inputs),
      progress_(progress),
      referenceHz_(referenceHz(inputs)),
      division_(inputs.clock.loopDivision),
      law_(vcoLawOf(inputs.constants)),
      filter_(filterConstantsOf(partsOf(inputs))),
      acquisitionAmps_(std::abs(static_cast<double>(inputs.constants.acquisitionMicroAmps)) * 1e-6),
      trackingAmps_(std::abs(static_cast<double>(inputs.constants.trackingMicroAmps)) * 1e-6),
      span_(spanOf(inputs)),
      periods_(static_cast<std::int64_t>(periodsIn(span_, referenceHz_))),
      end_(std::max(span_, static_cast<double>(periods_) / referenceHz_)),
      eventLimit_(std::min(inputs.eventLimit, kMaxLockEvents)) {
    const double target = inputs.clock.vcoMHz;
    const double startVolts = inputs.start.kind == LockStartKind::PowerUp
                                  ? kSupplyVolts
                                  : law_.voltsFor(inputs.start.oldVcoMHz);
    state_ = {startVolts, startVolts};
    lowestVolts_ = highestVolts_ = startVolts;

    const double targetVolts = law_.voltsFor(target);
    // A higher start voltage means a lower start frequency, because f falls as v rises. Power-up
    // at 2.5 V therefore always starts below the target, since the target's voltage must be under
    // 2.5 V.
    startsBelowTarget_ = startVolts > targetVolts;
    startsAtTarget_ = startVolts == targetVolts;
    // The band's upper frequency maps to the lower voltage: with a 50 MHz target and tol 1,
    // bandLowVolts_ is V(50.5) and bandHighVolts_ is V(49.5).
    bandLowVolts_ = law_.voltsFor(target * (1.0 + inputs.tolerancePct / 100.0));
    bandHighVolts_ = law_.voltsFor(target * (1.0 - inputs.tolerancePct / 100.0));
    if (startVolts >= bandLowVolts_ && startVolts <= bandHighVolts_) {
        inBandSince_ = 0.0;
    }
    const double switchLowVolts = law_.voltsFor(target * (1.0 + inputs.switchWindowPct / 100.0));
    const double switchHighVolts = law_.voltsFor(target * (1.0 - inputs.switchWindowPct / 100.0));
    // A start inside the switch window tracks from t = 0. Otherwise the switch level is the window
    // edge facing the start. With w = 0 both edges are V(target).
    if (startVolts >= switchLowVolts && startVolts <= switchHighVolts) {
        mode_ = LockMode::Tracking;
        result_.switchTimeSeconds = 0.0;
    } else {
        switchPending_ = true;
        switchVolts_ = startsBelowTarget_ ? switchHighVolts : switchLowVolts;
    }

    result_.estimateSeconds = lockEstimateSeconds(inputs);
    result_.spanSeconds = span_;
    result_.referencePeriods = periods_;
    // With no whole period there is no sample to close, so nothing is collected. A full trajectory
    // reserves one sample per period; an envelope keeps only bucket figures.
    if (inputs.collectTrajectory && periods_ > 0) {
        if (inputs.plotBuckets > 0) {
            envelope_.emplace(static_cast<std::size_t>(periods_), inputs.plotBuckets);
        } else {
            result_.trajectory.reserve(static_cast<std::size_t>(periods_));
        }
        openSample_ = LockSample{0.0, startVolts, startVolts, 0.0, 0.0, mode_};
    }
}

double LockRun::currentAmps() const {
    const double amps = mode_ == LockMode::Acquisition ? acquisitionAmps_ : trackingAmps_;
    switch (detector_) {
        case Detector::Up:
            return -amps;
        case Detector::Down:
            return amps;
        case Detector::Clear:
            break;
    }
    return 0.0;
}

LockResult LockRun::run() {
    while (true) {
        // A reference edge tied with the feedback root, or the rounding of the integral, can leave
        // φ at or past N after a non-feedback step. The due feedback edge is then taken at the
        // current instant with no step, after the event-limit check.
        if (phaseSinceFeedback_ >= division_) {
            if (result_.events >= eventLimit_) {
                return finish(LockEnd::EventLimit);
            }
            feedbackEdge();
            if (const std::optional<LockEnd> stop = countEvent()) {
                return finish(*stop);
            }
            continue;
        }
        const bool referenceAhead = nextReference_ <= periods_;
        const double next =
            referenceAhead ? static_cast<double>(nextReference_) / referenceHz_ : end_;
        // Clamped so that a time_ rounded just past the next edge gives a zero-length step, not a
        // negative one.
        const double horizon = std::max(0.0, next - time_);
        const FilterStep step(filter_, state_, currentAmps());
        const double atHorizon = step.voltage(horizon);
        const VoltageRange whole = rangeOver(step, horizon, atHorizon);

        // The events that v alone decides, each a root of v(s) = level.
        std::array<Candidate, 5> candidates{};
        std::size_t count = 0;
        // The first candidate is always present, so the choice below always has at least one
        // event.
        candidates[count++] = {referenceAhead ? StepEnd::Reference : StepEnd::SpanEnd, horizon};
        LockEnd leaving = LockEnd::VoltageAbove;
        double leaveAt = kInfinity;
        // Only a range that exceeds 2.5 V or reaches 0 V is searched for its crossing. If both
        // occur, the earlier one is kept, and leaving records which reason applies.
        if (whole.highest > kSupplyVolts) {
            leaveAt = firstReach(step, kSupplyVolts, true, horizon, atHorizon);
        }
        if (whole.lowest <= 0.0) {
            const double atZero = firstReach(step, 0.0, false, horizon, atHorizon);
            if (atZero < leaveAt) {
                leaveAt = atZero;
                leaving = LockEnd::VoltageAtZero;
            }
        }
        if (leaveAt <= horizon) {
            candidates[count++] = {StepEnd::Leave, leaveAt};
        }
        // From below the target, v falls toward the switch level, so the crossing is searched
        // downward, and upward from above.
        if (switchPending_ &&
            (startsBelowTarget_ ? whole.lowest <= switchVolts_ : whole.highest >= switchVolts_)) {
            const double at =
                firstReach(step, switchVolts_, !startsBelowTarget_, horizon, atHorizon);
            if (at <= horizon) {
                candidates[count++] = {StepEnd::Switch, at};
            }
        }
        // The phase is only built up to the earliest v-decided event, since a feedback edge after
        // it is never taken.
        double limit = horizon;
        for (std::size_t i = 0; i < count; ++i) {
            limit = std::min(limit, candidates[i].local);
        }
        const double atLimit = limit == horizon ? atHorizon : step.voltage(limit);
        const VoltageRange range = limit == horizon ? whole : rangeOver(step, limit, atLimit);
        const PhaseStep phase(step, law_, limit, range);

        // The feedback edge, when φ reaches the next multiple of N within the step. The
        // frequencies at v's extremes bound the phase, which often spares its integral.
        const double remaining = (division_ - phaseSinceFeedback_) / kHzPerMHz;
        std::optional<double> phaseAtLimit;
        // f is monotone in v, so over the step it lies between f(range.highest) and
        // f(range.lowest). If even the fastest rate cannot cover remaining by limit, there is no
        // edge, and the integral is needed only to advance φ.
        if (limit * law_.frequencyMHz(range.lowest) < remaining) {
            phaseAtLimit = phase.integral(0.0, limit);
        } else {
            // If even the slowest rate covers remaining, the edge lies inside the step and the
            // integral at limit is skipped.
            if (!(limit * law_.frequencyMHz(range.highest) >= remaining)) {
                phaseAtLimit = phase.integral(0.0, limit);
            }
            if (!phaseAtLimit || *phaseAtLimit >= remaining) {
                candidates[count++] = {StepEnd::Feedback,
                                       solveFeedback(step, phase, limit, remaining, phaseAtLimit)};
            }
        }

        // The earliest event, ties going to the one first in StepEnd's order. Times are compared
        // as the absolute doubles they become.
        Candidate chosen = candidates[0];
        // A reference edge takes the exact time k / fref rather than time_ + horizon. Other
        // candidates are clamped to it, so rounding cannot put them after the edge they must
        // precede.
        double chosenTime = chosen.end == StepEnd::Reference ? next : time_ + chosen.local;
        for (std::size_t i = 1; i < count; ++i) {
            const double at = candidates[i].end == StepEnd::Reference
                                  ? next
                                  : std::min(next, time_ + candidates[i].local);
            if (at < chosenTime || (at == chosenTime && candidates[i].end < chosen.end)) {
                chosen = candidates[i];
                chosenTime = at;
            }
        }
        const double s = chosen.end == StepEnd::Reference ? horizon : chosen.local;
        if (chosen.end == StepEnd::Leave) {
            // v is out of range from here on; the figures end with the last event.
            time_ = chosenTime;
            return finish(leaving);
        }
        // The span's end is not an event, so it is not held back by the limit.
        if (chosen.end != StepEnd::SpanEnd && result_.events >= eventLimit_) {
            // The figures end with the last event taken.
            return finish(LockEnd::EventLimit);
        }
        const double atS = s == limit ? atLimit : step.voltage(s);
        const VoltageRange covered = s == limit ? range : rangeOver(step, s, atS);
        trackFigures(step, phase, s, atS, covered);
        if (chosen.end == StepEnd::Feedback) {
            // Set to exactly N so that feedbackEdge brings φ to 0, free of the root's rounding.
            phaseSinceFeedback_ = division_;
        } else {
            const double advanced =
                s == limit && phaseAtLimit ? *phaseAtLimit : phase.integral(0.0, s);
            phaseSinceFeedback_ += advanced * kHzPerMHz;
        }
        state_ = step.stateAt(s);
        time_ = chosenTime;

        switch (chosen.end) {
            case StepEnd::Switch:
                mode_ = LockMode::Tracking;
                switchPending_ = false;
                result_.switchTimeSeconds = time_;
                break;
            case StepEnd::Reference:
                referenceEdge();
                break;
            case StepEnd::Feedback:
                feedbackEdge();
                break;
            case StepEnd::SpanEnd:
            case StepEnd::Leave:
                // SpanEnd finishes without counting an event.
                return finish(LockEnd::SpanEnded);
        }
        if (const std::optional<LockEnd> stop = countEvent()) {
            return finish(*stop);
        }
    }
}

// Newton on Φ(s) − remaining with f(v(s)) as the exact slope, bracketed by [0, limit]. Each
// value is integrated from the nearest point already known, so that late iterations integrate
// over a sliver.
double LockRun::solveFeedback(const FilterStep& step, const PhaseStep& phase, double limit,
                              double remaining, std::optional<double> phaseAtLimit) const {
    struct Known {
        double s;
        double phase;
    };
    std::array<Known, 8> known{};
    std::size_t count = 0;
    known[count++] = {0.0, 0.0};
    if (phaseAtLimit) {
        known[count++] = {limit, *phaseAtLimit};
    }
    const std::size_t fixed = count;
    std::size_t slot = fixed;
    const auto distance = [&](double s) {
        const Known* nearest = &known[0];
        for (std::size_t i = 1; i < count; ++i) {
            if (std::abs(known[i].s - s) < std::abs(nearest->s - s)) {
                nearest = &known[i];
            }
        }
        const double at = s >= nearest->s ? nearest->phase + phase.integral(nearest->s, s)
                                          : nearest->phase - phase.integral(s, nearest->s);
        known[slot] = {s, at};
        count = std::max(count, slot + 1);
        slot = slot + 1 < known.size() ? slot + 1 : fixed;
        // The slope is f(v(s)) in MHz, which is dΦ/ds in the same MHz·s units as the value.
        return ValueAndSlope{at - remaining, law_.frequencyMHz(step.voltage(s))};
    };
    const double startMHz = law_.frequencyMHz(step.startVolts());
    // With Φ(limit) known, the guess interpolates linearly: remaining 6e-6, Φ(limit) 8e-6 and
    // limit 1e-7 give 7.5e-8. Otherwise it is remaining over the starting rate, or NaN when f is 0
    // at the start.
    const double guess = phaseAtLimit     ? limit * (remaining / *phaseAtLimit)
                         : startMHz > 0.0 ? remaining / startMHz
                                          : std::numeric_limits<double>::quiet_NaN();
    // Without Φ(limit), only its sign is known: the bounds put the edge inside.
    const double atLimit = phaseAtLimit ? *phaseAtLimit - remaining : 1.0;
    // Φ(limit) is absent only when limit × f(range.highest) ≥ remaining, which puts Φ(limit) −
    // remaining at or above zero; Φ(0) − remaining is −remaining.
    return solveBracketed(distance, 0.0, limit, -remaining, atLimit, guess);
}

void LockRun::trackFigures(const FilterStep& step, const PhaseStep& phase, double s,
                           double voltsAtS, VoltageRange range) {
    // The peak VCO frequency in finish comes from lowestVolts_, since the highest f is at the
    // lowest v.
    lowestVolts_ = std::min(lowestVolts_, range.lowest);
    highestVolts_ = std::max(highestVolts_, range.highest);

    const bool endsInBand = voltsAtS >= bandLowVolts_ && voltsAtS <= bandHighVolts_;
    const bool staysInBand = range.lowest >= bandLowVolts_ && range.highest <= bandHighVolts_;
    // A step ending out of band clears the entry. A step ending in band after leaving it moves the
    // entry to its last crossing. A step that stays in band keeps the earlier entry.
    if (!endsInBand) {
        inBandSince_.reset();
    } else if (!staysInBand) {
        inBandSince_ = time_ + lastBandEntry(step, s, voltsAtS);
    }

    // Set once: the first running stretch that begins inside the taken part, either mid-step or at
    // the step's start after v stood at or above the stop voltage.
    if (!result_.vcoStartTimeSeconds) {
        const bool stoppedAtStart = isStopped(step.startVolts());
        for (std::size_t i = 0; i < phase.runningCount(); ++i) {
            const PhaseStep::Stretch& stretch = phase.running(i);
            if (stretch.from < s && (stretch.from > 0.0 || stoppedAtStart)) {
                result_.vcoStartTimeSeconds = time_ + stretch.from;
                break;
            }
        }
    }
}

// The last time in [0, s] at which v comes into the band, for a step that ends in it after
// being out of it: on each monotonic piece, from the last back, the band's edge it crosses.
double LockRun::lastBandEntry(const FilterStep& step, double s, double voltsAtS) const {
    // The turning point splits the step into at most two monotonic pieces, walked from the last
    // one back.
    const std::optional<double> turn = step.turningPoint();
    const bool turnsInside = turn && *turn > 0.0 && *turn < s;
    double to = s;
    double atTo = voltsAtS;
    for (int piece = 0; piece < 2; ++piece) {
        // Example with a band of [0.95, 1.05] V: v turns at 1.1 V and falls to 1.0 V. The last
        // piece starts above the band, so the crossing of 1.05 V is returned.
        const double from = piece == 0 && turnsInside ? *turn : 0.0;
        const double atFrom = from == 0.0 ? step.startVolts() : step.voltage(from);
        const double edge = atFrom < bandLowVolts_
                                ? bandLowVolts_
                                : (atFrom > bandHighVolts_ ? bandHighVolts_ : kInfinity);
        if (edge != kInfinity) {
            return crossingTime(step, edge, from, to, atFrom, atTo);
        }
        if (from == 0.0) {
            break;
        }
        to = from;
        atTo = atFrom;
    }
    // No piece starts outside the band, so v was in band from the step's start.
    return 0.0;
}

void LockRun::referenceEdge() {
    const std::int64_t k = nextReference_;
    if (openSample_) {
        // Whole feedback edges × N plus the change in the partial phase: with N = 10, 3 edges and
        // φ going from 4 to 2, the period has 28 cycles. At fref = 1 MHz that averages 28 MHz.
        const double cycles =
            static_cast<double>(feedbackEdges_ - edgesAtLastReference_) * division_ +
            (phaseSinceFeedback_ - phaseAtLastReference_);
        openSample_->averageVcoMHz = cycles * referenceHz_ / kHzPerMHz;
        keepSample(*openSample_);
        openSample_.reset();
        // No sample is opened at k = periods_, so the trajectory holds exactly k = 0 … periods_ −
        // 1.
        if (k < periods_) {
            // k − φ/N with φ = feedbackEdges_ × N + phaseSinceFeedback_: at k = 5 with 4 edges and
            // 5 of 10 cycles, the lag is 0.5.
            const double lag =
                static_cast<double>(k - feedbackEdges_) - phaseSinceFeedback_ / division_;
            openSample_ =
                LockSample{time_, state_.controlVolts, state_.capacitorVolts, 0.0, lag, mode_};
        }
    }
    edgesAtLastReference_ = feedbackEdges_;
    phaseAtLastReference_ = phaseSinceFeedback_;
    switch (detector_) {
        case Detector::Clear:
            detector_ = Detector::Up;
            break;
        case Detector::Down:
            detector_ = Detector::Clear;
            break;
        case Detector::Up:
            ++result_.cycleSlips.reference;
            if (isStopped(state_.controlVolts)) {
                ++result_.cycleSlips.whileStopped;
            }
            break;
    }
    ++nextReference_;
}

void LockRun::keepSample(const LockSample& sample) {
    if (envelope_) {
        envelope_->add(sample);
    } else {
        result_.trajectory.push_back(sample);
    }
}

void LockRun::feedbackEdge() {
    // Subtracting N, rather than zeroing, carries any phase already past N into the next divider
    // cycle.
    phaseSinceFeedback_ -= division_;
    ++feedbackEdges_;
    switch (detector_) {
        case Detector::Clear:
            detector_ = Detector::Down;
            break;
        case Detector::Up:
            detector_ = Detector::Clear;
            break;
        case Detector::Down:
            ++result_.cycleSlips.feedback;
            if (isStopped(state_.controlVolts)) {
                ++result_.cycleSlips.whileStopped;
            }
            break;
    }
}

std::optional<LockEnd> LockRun::countEvent() {
    // The progress callback is only called every kLockProgressEvents events, with time_ / end_
    // capped at 1; a false return ends the run as Cancelled.
    ++result_.events;
    if (progress_ && result_.events >= nextProgress_) {
        nextProgress_ += kLockProgressEvents;
        if (!progress_(std::min(1.0, time_ / end_))) {
            return LockEnd::Cancelled;
        }
    }
    return std::nullopt;
}

LockResult LockRun::finish(LockEnd end) {
    LockResult& r = result_;
    r.end = end;
    const double target = inputs_.clock.vcoMHz;
    r.peakVcoMHz = law_.frequencyMHz(lowestVolts_);
    r.peakBusMHz = r.peakVcoMHz / 2.0;
    r.busLimitPassed = r.peakBusMHz > static_cast<double>(maxBusMHz);
    // Only the side away from the start counts: from below a 50 MHz target, a 52 MHz peak is 2
    // MHz, or 4 %.
    const double above = std::max(0.0, r.peakVcoMHz - target);
    const double below = std::max(0.0, target - law_.frequencyMHz(highestVolts_));
    r.overshootMHz =
        startsAtTarget_ ? std::max(above, below) : (startsBelowTarget_ ? above : below);
    r.overshootPct = r.overshootMHz / target * 100.0;
    // A period still open did not finish: its sample is left out.
    if (envelope_) {
        r.trajectory = std::move(*envelope_).finish();
    }
    switch (end) {
        case LockEnd::SpanEnded:
            // Example: with a 3 ms span, entry at 1.8 ms leaves 1.2 ms ≥ 1 ms and locks, while
            // entry at 2.1 ms leaves 0.9 ms and does not.
            if (inBandSince_ && span_ - *inBandSince_ >= span_ / 3.0) {
                r.lockTimeSeconds = *inBandSince_;
                r.ratioToEstimate = *inBandSince_ / r.estimateSeconds;
            } else {
                r.lockReason = kNotLockedText;
            }
            break;
        case LockEnd::EventLimit:
            r.lockReason = inputs_.spanSeconds ? kEventLimitText : kDefaultSpanEventLimitText;
            break;
        case LockEnd::VoltageAbove:
            r.lockReason = kVoltageAboveText;
            break;
        case LockEnd::VoltageAtZero:
            r.lockReason = kVoltageAtZeroText;
            break;
        case LockEnd::Cancelled:
            r.lockReason = kCancelledText;
            break;
        case LockEnd::Refused:
            break;
    }
    return std::move(r);
}

}  // namespace

LockStart powerUpStart() {
    return {};
}

LockStart relockFromRegisters(const ClockFrequencies& oldClock) {
    // The register path refuses only a bus above the limit, with the calculator's message.
    return {LockStartKind::Relock, oldClock.vcoMHz, oldClock.busMHz, true};
}

LockStart relockFromBus(double oldBusMHz) {
    // A 20 MHz bus gives a 40 MHz old VCO.
    return {LockStartKind::Relock, 2.0 * oldBusMHz, oldBusMHz, false};
}

LockInputs lockInputsOf(const ClockFrequencies& clock, const FilterDesign& design,
                        const DeviceConstants& constants) {
    // Value-initialised, so the start is power-up and the window, tolerance, span and limits take
    // their defaults.
    LockInputs inputs{};
    inputs.clock = clock;
    inputs.constants = constants;
    inputs.resistanceOhms = design.resistanceOhms;
    inputs.capacitanceFarads = design.capacitanceFarads;
    inputs.parallelCapacitanceFarads = design.capacitanceFarads / 10.0;
    return inputs;
}

std::string_view lockModeName(LockMode mode) {
    return mode == LockMode::Acquisition ? "acquisition" : "tracking";
}

double lockEstimateSeconds(const LockInputs& inputs) {
    return estimateLockTime(inputs.clock, inputs.constants, inputs.capacitanceFarads,
                            inputs.resistanceOhms);
}

double defaultLockSpan(const LockInputs& inputs) {
    const double hz = referenceHz(inputs);
    // Example: at fref = 8 MHz with a 1 µs estimate, 3 µs loses to 200 / 8e6 = 25 µs.
    double span = std::max(3.0 * lockEstimateSeconds(inputs), kMinDefaultSpanPeriods / hz);
    // 200 / fref × fref may round to just below 200; a few ulps up make the periods whole.
    while (std::isfinite(span) && periodsIn(span, hz) < kMinDefaultSpanPeriods) {
        span = std::nextafter(span, kInfinity);
    }
    return span;
}

// The checks run in dependency order: the law needs valid constants, the filter needs valid parts,
// and the period count needs a valid span. Each comparison is written so that NaN is refused.
std::optional<std::string_view> refuseLockInputs(const LockInputs& inputs) {
    const ClockFrequencies& clock = inputs.clock;
    if (!isPositive(clock.referenceMHz)) {
        return "The reference frequency must be a finite number of MHz above zero.";
    }
    if (clock.loopDivision < 1) {
        return "The loop division must be at least 1.";
    }
    if (!isPositive(clock.vcoMHz)) {
        return "The VCO frequency must be a finite number of MHz above zero.";
    }
    const DeviceConstants& constants = inputs.constants;
    if (!std::isfinite(constants.vcoBaseMHz) || !std::isfinite(constants.vcoGainMHzPerVolt) ||
        !(constants.vcoGainMHzPerVolt < 0.0f)) {
        return "The VCO's base frequency must be finite and its gain a finite number of MHz per "
               "volt below zero.";
    }
    if (!isPositive(std::abs(constants.acquisitionMicroAmps)) ||
        !isPositive(std::abs(constants.trackingMicroAmps))) {
        return "The pump currents must be finite and not zero.";
    }
    const VcoLaw law = vcoLawOf(constants);
    const double targetVolts = law.voltsFor(clock.vcoMHz);
    // The target's voltage must lie strictly inside (0, 2.5) V.
    if (!(targetVolts > 0.0 && targetVolts < kSupplyVolts)) {
        return "The VCO frequency would need a control voltage outside 0 to 2.5 V.";
    }
    if (!isPositive(inputs.resistanceOhms)) {
        return "R must be a finite number of ohms above zero.";
    }
    if (!isPositive(inputs.capacitanceFarads)) {
        return "C must be a finite number of farads above zero.";
    }
    if (!isPositive(inputs.parallelCapacitanceFarads)) {
        return "Cp must be a finite number of farads above zero.";
    }
    const FilterConstants filter = filterConstantsOf(partsOf(inputs));
    // Finite positive parts can still overflow or underflow the derived constants, so these are
    // checked too.
    if (!isPositive(filter.tauSeconds) || !isPositive(filter.inverseTau) ||
        !isPositive(filter.inverseTotal) || !isPositive(filter.parallelPerSeries)) {
        return "These parts are beyond what the simulation can take: R·C·Cp / (C + Cp) must be a "
               "finite time above zero.";
    }
    if (!(inputs.switchWindowPct >= 0.0 && inputs.switchWindowPct < 100.0)) {
        return "The switch window must be from 0 to below 100 %.";
    }
    if (!(inputs.tolerancePct > 0.0 && inputs.tolerancePct < 100.0)) {
        return "The lock tolerance must be above 0 and below 100 %.";
    }
    if (const std::optional<std::string_view> refusal = refuseStart(inputs.start, law)) {
        return refusal;
    }
    if (inputs.spanSeconds) {
        if (!isPositive(*inputs.spanSeconds)) {
            return "The span must be a finite number of seconds above zero.";
        }
    } else if (!isPositive(defaultLockSpan(inputs))) {
        return "The lock estimate of these parts is not a finite time: give a span.";
    }
    // Compared as doubles, so an enormous floor is never converted to an integer before it is
    // refused.
    if (!(periodsIn(spanOf(inputs), referenceHz(inputs)) <= static_cast<double>(kMaxLockPeriods))) {
        return inputs.spanSeconds ? kSpanOverCapText : kDefaultSpanOverCapText;
    }
    return std::nullopt;
}

LockResult simulateLock(const LockInputs& inputs, const LockProgress& progress) {
    // A refused result keeps end = Refused and zero figures.
    if (const std::optional<std::string_view> refusal = refuseLockInputs(inputs)) {
        LockResult refused;
        refused.lockReason = *refusal;
        return refused;
    }
    LockRun run(inputs, progress);
    return run.run();
}

}  // namespace core
