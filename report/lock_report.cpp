/*
 * Reports a lock simulation two ways from one Evaluation: lockLines gives labelled lines for the
 * text report, and addLockJson adds keys to a JSON report. Both dereference evaluation.lock, so
 * they need an evaluation that ran the simulation. Both also read evaluation.lockStart and the
 * request's lock settings. Lines show numbers through engineeringText and significantText, while
 * the JSON keeps raw doubles and writes null where an optional result is absent.
 */
#include "report/lock_report.h"

#include <optional>

#include "core/lock_texts.h"
#include "core/presentation.h"
#include "report/curves.h"
#include "report/number_text.h"

namespace report {

namespace {

using nlohmann::ordered_json;

// megahertzText scales MHz to Hz so that engineeringText picks the prefix; 49.152 becomes 49152000
// Hz, shown as "49.152 MHz".
constexpr double kHzPerMHz = 1e6;

std::string megahertzText(double megahertz) {
    return engineeringText(megahertz * kHzPerMHz, "Hz");
}

// A power-up gets a fixed sentence. A relock given as registers reads fromSynr whenever fromRefdv
// is set, so the two are expected together, and it shows the old bus through formatBusFrequency.
// Any other relock was given as a bus frequency.
std::string startText(const Evaluation& evaluation) {
    const core::LockStart& start = evaluation.lockStart;
    const LockSettings& settings = evaluation.request.lock;
    if (start.kind == core::LockStartKind::PowerUp) {
        return "power-up, the control voltage at 2.5 V and the VCO standing still";
    }
    const std::string vco = "VCO " + megahertzText(start.oldVcoMHz);
    if (settings.fromRefdv) {
        return "relock from REFDV " + std::to_string(*settings.fromRefdv) + ", SYNR " +
               std::to_string(*settings.fromSynr) + ": " + vco + ", bus " +
               core::formatBusFrequency(start.oldBusMHz) + " MHz";
    }
    return "relock from a bus of " + megahertzText(start.oldBusMHz) + ": " + vco;
}

// No switch time means the run never left acquisition. A switch at exactly 0.0 means tracking from
// the first instant, shown as "from the start".
std::string switchText(const core::LockResult& lock) {
    if (!lock.switchTimeSeconds) {
        return "not within the span";
    }
    const std::string when = *lock.switchTimeSeconds == 0.0
                                 ? std::string("from the start")
                                 : "at " + engineeringText(*lock.switchTimeSeconds, "s");
    return when + ", never back to acquisition in this model";
}

// With no start time, a power-up's VCO never started within the span, while a relock's was already
// running.
std::string vcoStartText(const Evaluation& evaluation) {
    const core::LockResult& lock = *evaluation.lock;
    if (lock.vcoStartTimeSeconds) {
        return "at " + engineeringText(*lock.vcoStartTimeSeconds, "s");
    }
    // From power-up the VCO stands still at first, so only a relock can run all along.
    return evaluation.lockStart.kind == core::LockStartKind::PowerUp ? "not within the span"
                                                                     : "running from the start";
}

// Turns an absent optional into JSON null, so the key is still present.
ordered_json orNull(const std::optional<double>& value) {
    return value ? ordered_json(*value) : ordered_json(nullptr);
}

}  // namespace

// The empty entries are blank separator lines. Without a simulated lock time the line shows
// lockReason instead. The span's note about how it was derived appears only when the user gave no
// span.
std::vector<LabelledLine> lockLines(const Evaluation& evaluation) {
    const core::LockResult& lock = *evaluation.lock;
    const LockSettings& settings = evaluation.request.lock;
    const core::LoopParameters& loop = evaluation.loop;
    const std::string target = megahertzText(evaluation.clock.vcoMHz);
    const std::string lockTime = lock.lockTimeSeconds ? engineeringText(*lock.lockTimeSeconds, "s")
                                                      : std::string(lock.lockReason);
    return {
        {},
        {"Parts simulated", "R " + engineeringText(loop.resistanceOhms, "\xCE\xA9") + ", C " +
                                engineeringText(loop.capacitanceFarads, "F") + ", Cp " +
                                engineeringText(loop.parallelCapacitanceFarads, "F")},
        {"Start", startText(evaluation)},
        {"Switch window", significantText(settings.switchWindowPct, "%") + " of " + target},
        {"Lock band", "\xC2\xB1" + significantText(settings.lockBandPct, "%") + " of " + target},
        {"Span", engineeringText(lock.spanSeconds, "s") +
                     (settings.spanSeconds ? ""
                                           : " (3 \xC3\x97 the estimate, at least " +
                                                 std::to_string(core::kMinDefaultSpanPeriods) +
                                                 " reference periods)")},
        {},
        {"Simulated lock time", lockTime},
        {"Calculator's estimate", engineeringText(lock.estimateSeconds, "s")},
        {"Ratio to estimate",
         lock.ratioToEstimate ? significantText(*lock.ratioToEstimate) : "n/a"},
        {"Switch to tracking", switchText(lock)},
        {"VCO starts", vcoStartText(evaluation)},
        {"Peak VCO", megahertzText(lock.peakVcoMHz)},
        {"Peak bus", megahertzText(lock.peakBusMHz)},
        {"Overshoot", core::lockOvershootText(lock)},
        {"Bus limit passed", lock.busLimitPassed ? "yes, the bus went above 25 MHz" : "no"},
        {"Reference periods", std::to_string(lock.referencePeriods)},
        {"Events", std::to_string(lock.events)},
        {"Cycle slips", std::to_string(lock.cycleSlips.reference) + " reference, " +
                            std::to_string(lock.cycleSlips.feedback) + " feedback (" +
                            std::to_string(lock.cycleSlips.whileStopped) +
                            " while the VCO stood still)"},
    };
}

// old_vco_mhz and old_bus_mhz are null for a power-up. lock_reason is written only when the loop
// did not lock. The trajectory is added only when the request asked for it; reportOutput forces
// that for CSV.
void addLockJson(ordered_json& report, const Evaluation& evaluation) {
    const core::LockResult& lock = *evaluation.lock;
    const core::LockStart& start = evaluation.lockStart;
    const bool relock = start.kind == core::LockStartKind::Relock;
    report["parameters"] = {
        {"start", relock ? "relock" : "power-up"},
        {"old_vco_mhz", orNull(relock ? std::optional(start.oldVcoMHz) : std::nullopt)},
        {"old_bus_mhz", orNull(relock ? std::optional(start.oldBusMHz) : std::nullopt)},
        {"switch_window_pct", evaluation.request.lock.switchWindowPct},
        {"tol_pct", evaluation.request.lock.lockBandPct},
        {"span_s", lock.spanSeconds},
    };
    report["lock_time_s"] = orNull(lock.lockTimeSeconds);
    if (!lock.lockTimeSeconds) {
        report["lock_reason"] = lock.lockReason;
    }
    report["estimate_s"] = lock.estimateSeconds;
    report["ratio_to_estimate"] = orNull(lock.ratioToEstimate);
    report["switch_time_s"] = orNull(lock.switchTimeSeconds);
    report["vco_start_time_s"] = orNull(lock.vcoStartTimeSeconds);
    report["peak_vco_mhz"] = lock.peakVcoMHz;
    report["peak_bus_mhz"] = lock.peakBusMHz;
    report["overshoot_pct"] = lock.overshootPct;
    report["bus_limit_passed"] = lock.busLimitPassed;
    report["reference_periods"] = lock.referencePeriods;
    report["events"] = lock.events;
    report["cycle_slips"] = {{"reference", lock.cycleSlips.reference},
                             {"feedback", lock.cycleSlips.feedback},
                             {"while_stopped", lock.cycleSlips.whileStopped}};
    if (evaluation.request.lock.trajectory) {
        report["trajectory"] = curvesJson(evaluation);
    }
}

}  // namespace report
