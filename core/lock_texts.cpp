/*
 * Turns the lock simulation's inputs and results into the words people read: the settings line,
 * the simulated lock time or the reason it is missing, the overshoot, the plot's markers, the
 * pointer readout and a progress line. Each function builds its own string and keeps no state.
 * lockMarkersText puts the others together, so the figures row and the markers describe a result
 * in the same words.
 */
#include "core/lock_texts.h"

#include <cmath>

#include "core/analysis_texts.h"
#include "core/loop_inputs.h"
#include "core/number_conversion.h"

namespace core {

namespace {

// Scales megahertz to hertz so that quantityText gets the value in the base unit it is told about.
std::string megahertzText(double megahertz) {
    return quantityText(megahertz * 1e6, DisplayUnit::Hertz);
}

}  // namespace

std::string lockSettingsText(const LockInputs& inputs) {
    // A power-up start has no earlier frequency to cite. A relock names the old bus frequency,
    // which percentText only formats as a plain number at 15 significant digits, followed by the
    // MHz caption.
    const std::string start = inputs.start.kind == LockStartKind::PowerUp
                                  ? std::string(kFromPowerUpCaption)
                                  : std::string(kRelockFromBusCaption) + " " +
                                        percentText(inputs.start.oldBusMHz) + " " +
                                        std::string(kOldBusUnitCaption);
    return std::string(kLockSettingsTitle) + ": " + start + ", switch window ±" +
           percentText(inputs.switchWindowPct) + " %, lock band ±" +
           percentText(inputs.tolerancePct) + " %";
}

std::string simulatedLockText(const LockResult& result) {
    // A result without a lock time carries its reason instead, and that text is shown unchanged in
    // place of a time.
    if (!result.lockTimeSeconds) {
        return std::string(result.lockReason);
    }
    return quantityText(*result.lockTimeSeconds, DisplayUnit::Seconds);
}

std::string lockOvershootText(const LockResult& result) {
    constexpr int kDigits = 4;
    return generalText(result.overshootMHz, kDigits) + " MHz (" +
           generalText(result.overshootPct, kDigits) + " %)";
}

std::string lockMarkersText(const LockResult& result, double targetBusMHz, double bandPct) {
    std::string text =
        "Target bus " + megahertzText(targetBusMHz) + " ±" + percentText(bandPct) + " %";
    // Nothing ran: no figure to give but the refusal.
    if (result.end == LockEnd::Refused) {
        return text + "; " + std::string(result.lockReason);
    }
    // The switch time is optional because the pump may never leave acquisition within the span.
    if (result.switchTimeSeconds) {
        text += "; switch to tracking at " +
                quantityText(*result.switchTimeSeconds, DisplayUnit::Seconds);
    } else {
        text += "; no switch to tracking";
    }
    // The markers always end in this order: lock time or reason, the calculator's estimate, then
    // the overshoot.
    text += "; simulated lock time " + simulatedLockText(result);
    text += "; calculator's estimate " + quantityText(result.estimateSeconds, DisplayUnit::Seconds);
    text += "; overshoot " + lockOvershootText(result);
    return text;
}

std::string lockReadoutText(double seconds, double busMHz, LockMode mode) {
    return quantityText(seconds, DisplayUnit::Seconds) + ": " + megahertzText(busMHz) + ", " +
           std::string(lockModeName(mode));
}

std::string lockProgressText(double fractionDone) {
    // The fraction is clamped to 0…1 and floored, so 0.999 reads 99 % and only a finished run
    // reads 100 %. std::fmax returns the non-NaN side, so a NaN fraction reads 0 %.
    const double percent = std::floor(std::fmin(std::fmax(fractionDone, 0.0), 1.0) * 100.0);
    return "Simulating the lock: " + std::to_string(static_cast<int>(percent)) + " %";
}

}  // namespace core
