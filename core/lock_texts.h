#pragma once

#include <string>
#include <string_view>

#include "core/lock_simulation.h"

// How the lock simulation is shown to people beside the loop analysis, alike in the window and
// the page: the figures row, the settings' captions, the plot's markers and readout in words.

namespace core {

// The figures row beside the calculator's lock time, and the plot's title.
inline constexpr std::string_view kSimulatedLockRowName = "Simulated lock time";
inline constexpr std::string_view kLockPlotTitle = "Lock";

// The settings' captions.
inline constexpr std::string_view kFromPowerUpCaption = "from power-up";
inline constexpr std::string_view kRelockFromBusCaption = "relock from bus";
inline constexpr std::string_view kOldBusUnitCaption = "MHz";
inline constexpr std::string_view kSwitchWindowCaption = "Switch window ± %";
inline constexpr std::string_view kLockBandCaption = "Lock band ± %";
// The simulation's name, for the settings' group and the plot's accessible name; the names the
// settings' messages begin with (fieldProblem: "Lock band: “0” must be …").
inline constexpr std::string_view kLockSettingsTitle = "Lock simulation";
inline constexpr std::string_view kSwitchWindowName = "Switch window";
inline constexpr std::string_view kLockBandName = "Lock band";
inline constexpr std::string_view kOldBusName = "Old bus";
// The plot's frequency axis.
inline constexpr std::string_view kLockBusAxisCaption = "Bus frequency (MHz)";
// Said while an export simulates the lock again, which a long span makes take seconds.
inline constexpr std::string_view kLockExportWorkingText = "Simulating the lock for the export…";
// Said wherever the switch time is shown: the model's pump never returns to acquisition.
inline constexpr std::string_view kOneWaySwitchNote =
    "The pump switches from acquisition to tracking once and never back.";

// The plot's legend, beside kLockBandName and kSimulatedLockRowName.
inline constexpr std::string_view kBusCurveLegend = "Bus frequency";
inline constexpr std::string_view kTargetBusLegend = "Target bus";
inline constexpr std::string_view kAcquisitionLegend = "Acquisition";
inline constexpr std::string_view kSwitchLegend = "Switch to tracking";
inline constexpr std::string_view kEstimateLegend = "Calculator's estimate";

// The settings a run was made with, for a copy of the figures: "Lock simulation: from power-up,
// switch window ±0 %, lock band ±1 %".
std::string lockSettingsText(const LockInputs& inputs);

// The simulated lock time as the figures show it ("85.20 µs"), or why there is none ("not
// locked within the span").
std::string simulatedLockText(const LockResult& result);

// The overshoot past the target on the far side from the start, in MHz of the VCO and in percent
// of the target, four significant digits each: "0.46 MHz (0.9583 %)".
std::string lockOvershootText(const LockResult& result);

// The plot's markers in words: the target bus frequency and band, the switch, the simulated lock
// time and the calculator's estimate, and the overshoot on the way.
std::string lockMarkersText(const LockResult& result, double targetBusMHz, double bandPct);

// The curve under the pointer: "85.20 µs: 24.01 MHz, tracking".
std::string lockReadoutText(double seconds, double busMHz, LockMode mode);

// A run's progress for a status line: "Simulating the lock: 42 %".
std::string lockProgressText(double fractionDone);

}  // namespace core
