#pragma once

#include <string>

#include "report/evaluation.h"

// The plain output for people: design, analyse and lock as an aligned list of labelled lines,
// the results in exactly the calculator's texts; response and transient as CSV.

namespace report {

std::string textReport(const Evaluation& evaluation);

}  // namespace report
