#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "report/evaluation.h"
#include "report/request.h"
#include "report/shown_exports.h"

// The design report: one self-contained HTML file with everything a design review asks for (the
// registers, the filter and its parts, the loop figures over the tolerances, the Bode, step and
// lock plots, the C header and the page's link), made here alone so that the window, torvo-pll
// and the page give the same bytes for the same inputs.

namespace report {

// What the user adds to a report. All of it is shown as text, never as markup.
struct HtmlReportOptions {
    std::string title;    // a heading of the user's under the report's own
    std::string note;     // a paragraph under it; line ends are kept
    std::string date;     // written as given; none unless asked for, so that reports reproduce
    std::string pageUrl;  // the page's address the design's link is put after
};

// One design's report, laid out once for any number of the user's texts: the tables, plots and
// code, which depend on the evaluation alone, are made when it is built, and html() only puts the
// texts in. designReportHtml(evaluation, options) is HtmlReport(evaluation).html(options).
class HtmlReport {
public:
    // An evaluation of Command::Report.
    explicit HtmlReport(const Evaluation& evaluation);
    std::string html(const HtmlReportOptions& options) const;

private:
    std::string beforeTexts_;  // the head and the report's own heading
    std::string beforeLink_;   // from the heading's end to the design's link in the code section
    std::string fragment_;     // the design's link fragment
};

// Throws InputError where torvo-pll report would refuse the inputs. progress is handed to the
// lock simulation; the report of a run it stops says "cancelled".
std::string designReportHtml(const ShownInputs& shown, const HtmlReportOptions& options,
                             const core::LockProgress& progress = {});
// The inputs as torvo-pll report reads its options or a batch line.
std::string designReportHtml(const nlohmann::json& inputs, Naming naming,
                             const HtmlReportOptions& options,
                             const core::LockProgress& progress = {});
// An evaluation of Command::Report.
std::string designReportHtml(const Evaluation& evaluation, const HtmlReportOptions& options);

}  // namespace report
