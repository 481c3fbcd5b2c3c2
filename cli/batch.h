#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "core/lock_simulation.h"
#include "report/request.h"

// --batch: JSON Lines in, JSON Lines out. Every input line, blank or not, gets exactly one output
// line, so that results and inputs pair up by line number; a line that fails gets an
// {"error": {...}} object and the lines after it still run.

namespace cli {

// Longer lines are read to their end but refused.
inline constexpr std::size_t kMaxBatchLineBytes = 64 * 1024;

// The exit status: 0 when every line succeeded, 1 when some line failed or the output could not
// be written (reported on err; reading stops there). With progressShown, err is a terminal that
// shows how far a long lock simulation has got.
int runBatch(report::Command command, std::istream& in, std::ostream& out, std::ostream& err,
             bool progressShown = false);

// The same with each line's inputs (a JSON object) turned into its result by runner, which
// throws InputError for a line that fails.
using BatchLineRunner = std::function<nlohmann::ordered_json(const nlohmann::json& inputs,
                                                             const core::LockProgress& progress)>;
int runBatch(const BatchLineRunner& runner, std::istream& in, std::ostream& out, std::ostream& err,
             bool progressShown = false);

}  // namespace cli
