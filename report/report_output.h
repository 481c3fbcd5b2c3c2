#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "core/lock_simulation.h"
#include "report/request.h"

// What one subcommand prints for one set of inputs, apart from any way of reading them: the
// program gives it its options, the page its fields, and both get the same bytes.

namespace report {

enum class ReportFormat {
    Text,     // design, analyse and lock as labelled lines, response and transient as CSV
    Json,     // one JSON object and a line end
    CHeader,  // design only: the C header fragment
    Csv,      // the curves of response, transient and lock (its trajectory)
};

// Throws InputError as readRequest and evaluate do; progress is handed to evaluate.
std::string reportOutput(Command command, const nlohmann::json& inputs, Naming naming,
                         ReportFormat format, const core::LockProgress& progress = {});

}  // namespace report
