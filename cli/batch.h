#pragma once

#include <cstddef>
#include <istream>
#include <ostream>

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

}  // namespace cli
