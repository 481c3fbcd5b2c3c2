/*
 * Turns one subcommand's inputs into its printed output. It reads the request, evaluates it once
 * and formats the result as a C header, one JSON line, CSV curves or the text report, which is
 * also the default.
 */
#include "report/report_output.h"

#include "core/design_report.h"
#include "report/curves.h"
#include "report/evaluation.h"
#include "report/json_report.h"
#include "report/text_report.h"

namespace report {

std::string reportOutput(Command command, const nlohmann::json& inputs, Naming naming,
                         ReportFormat format, const core::LockProgress& progress) {
    Request request = readRequest(command, inputs, naming);
    // CSV of a lock prints the trajectory, so it is switched on whatever the inputs say.
    request.lock.trajectory = request.lock.trajectory || format == ReportFormat::Csv;
    const Evaluation evaluation = evaluate(request, progress);
    switch (format) {
        case ReportFormat::CHeader:
            return core::designCHeader({evaluation.request.oscillatorText,
                                        evaluation.request.inputs, evaluation.clock,
                                        evaluation.design, evaluation.texts});
        case ReportFormat::Json:
            return jsonLine(jsonReport(evaluation)) + "\n";
        case ReportFormat::Csv:
            return curvesCsv(evaluation);
        case ReportFormat::Text:
            break;
    }
    return textReport(evaluation);
}

}  // namespace report
