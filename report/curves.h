#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "report/evaluation.h"

// The curves of response and transient and the trajectory of lock, as CSV with a header line or
// as JSON objects with the same names, every number in its shortest round-trip form.

namespace report {

// Frequency response: frequency_hz, open_loop_db, open_loop_phase_deg, closed_loop_db.
// Step response: time_s, output.
// Lock trajectory, one row per reference period: time_s, control_volts, capacitor_volts,
// average_vco_mhz, phase_error_cycles, mode (acquisition or tracking).
std::string curvesCsv(const Evaluation& evaluation);
nlohmann::ordered_json curvesJson(const Evaluation& evaluation);

}  // namespace report
