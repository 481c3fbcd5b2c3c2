#pragma once

#include <nlohmann/json.hpp>

#include "report/evaluation.h"
#include "report/request.h"

// The JSON objects the command line prints. Keys keep their order, and every number is a double
// written in the shortest form that reads back to the same double (nlohmann's default).

namespace report {

// inputs, clock, design, texts; analyse adds analysis, tolerance and warnings, response and
// transient add analysis and points, lock its parameters, summary and trajectory (lock_report.h).
// The inputs echo uses the batch keys, so that it reads back as a batch line giving the same
// result. solve gives target_mhz and its candidates, each with refdv, synr, osc_mhz, bus_mhz,
// error_ppm, clock, design, texts, analysis and warnings.
nlohmann::ordered_json jsonReport(const Evaluation& evaluation);

// {"error": {"code": …, "message": …}}
nlohmann::ordered_json jsonError(const InputError& error);

// One line of JSON; text that is not UTF-8 is replaced rather than refused.
std::string jsonLine(const nlohmann::ordered_json& value);

}  // namespace report
