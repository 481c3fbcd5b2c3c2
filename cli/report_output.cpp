/*
 * Turns a command's JSON inputs into one finished report string. The request is read and evaluated
 * once, then rendered as a C header, as a single JSON line ending in a newline, or as the plain
 * text report.
 */
#include "cli/report_output.h"

#include "cli/evaluation.h"
#include "cli/json_report.h"
#include "cli/text_report.h"
#include "core/design_report.h"

namespace cli {

std::string reportOutput(Command command, const nlohmann::json& inputs, Naming naming,
                         ReportFormat format) {
    const Evaluation evaluation = evaluate(readRequest(command, inputs, naming));
    switch (format) {
        case ReportFormat::CHeader:
            return core::designCHeader({evaluation.request.oscillatorText,
                                        evaluation.request.inputs, evaluation.clock,
                                        evaluation.design, evaluation.texts});
        case ReportFormat::Json:
            return jsonLine(jsonReport(evaluation)) + "\n";
        case ReportFormat::Text:
            // Text leaves the switch, so the text report after it is also what any value outside
            // the listed cases gets.
            break;
    }
    return textReport(evaluation);
}

}  // namespace cli
