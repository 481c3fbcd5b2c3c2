#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "report/html_report.h"
#include "report/request.h"

// torvo-pll report's files: one report written where -o says, and --batch's reports written into
// a folder, each named from its inputs so that no input can choose another place.

namespace cli {

// "osc8-refdv0-synr2-medium-e24.html": only letters, digits, '.', '_' and '-', never starting
// with a dot, at most kMaxReportNameLength characters (a batch's second report of the same
// design adds "-2" before the extension).
inline constexpr std::size_t kMaxReportNameLength = 96;
std::string reportFileName(const report::Request& request);

// Replaces the file at `path` as a whole: on failure the old file stays as it was. Throws
// InputError (not a usage error) when the file cannot be written.
void writeTextFile(const std::string& path, const std::string& text);

// Each line: the inputs of torvo-pll report by their batch keys, and optionally "title", "note",
// "date" and "page_url" (texts) in place of the options'. Answers each line with {"file": path}
// or {"error": ...}; the exit status as runBatch's.
int runReportBatch(const std::string& outDir, const report::HtmlReportOptions& options,
                   std::istream& in, std::ostream& out, std::ostream& err, bool progressShown);

}  // namespace cli
