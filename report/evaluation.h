#pragma once

#include <optional>
#include <vector>

#include "core/filter_design.h"
#include "core/lock_simulation.h"
#include "core/loop_analysis.h"
#include "core/presentation.h"
#include "core/register_solver.h"
#include "report/request.h"

// A request carried out: the calculator's design for the inputs and, where the subcommand asks
// for them, the analysis of the parts and its curves; for solve the best register pairs; for lock
// the simulated lock of the parts.

namespace report {

struct Evaluation {
    Request request;
    core::ClockFrequencies clock{};
    core::FilterDesign design{};
    core::ResultTexts texts;      // exactly the calculator's
    core::LoopParameters loop{};  // the parts analysed: the designed ones unless others are given
    core::LoopFigures figures{};  // of loop; left unset by design
    std::optional<core::LoopAnalysis> analysis;         // analyse: with the tolerance ranges
    std::vector<core::FrequencyPoint> frequencyPoints;  // response
    std::vector<core::TimePoint> timePoints;            // transient
    std::vector<core::RegisterCandidate> candidates;    // solve: the best, at most top of them
    std::size_t candidateCount = 0;                     // solve: how many there were in all
    core::LockStart lockStart;                          // lock: where the VCO started
    std::optional<core::LockResult> lock;               // lock
};

// Throws InputError, not a usage error, for a bus above the limit (the old one of a relock too),
// with the window's words, and for a solve without any candidate; a usage error for a lock the
// simulation refuses to run. progress is handed to the lock simulation.
Evaluation evaluate(const Request& request, const core::LockProgress& progress = {});

}  // namespace report
