#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "report/evaluation.h"

// What lock writes beside the design: the settings the run used and what it found, for people as
// labelled lines and for machines as JSON.

namespace report {

// A blank line has neither label nor value.
struct LabelledLine {
    std::string label;
    std::string value;
};

// The parts, the start, the switch window, the lock band and the span; then the simulated lock
// time (or why there is none) beside the estimate, the switch, the peaks and the counts.
std::vector<LabelledLine> lockLines(const Evaluation& evaluation);

// Adds "parameters" (start, old_vco_mhz, old_bus_mhz, switch_window_pct, tol_pct, span_s), the
// summary keys (lock_time_s, lock_reason only when not locked, estimate_s, ratio_to_estimate,
// switch_time_s, vco_start_time_s, peak_vco_mhz, peak_bus_mhz, overshoot_pct, bus_limit_passed,
// reference_periods, events, cycle_slips) and, when asked for, the trajectory.
void addLockJson(nlohmann::ordered_json& report, const Evaluation& evaluation);

}  // namespace report
