/*
 * Produces the page's exports by turning what it shows into the batch line that the matching
 * subcommand would read, then passing that line to reportOutput with key naming, so the bytes come
 * from the same reading and output code as the command line. shownInputsLine fills every key it
 * can and keeps only those the command's table lists. shownExport picks the command and the format
 * for each kind of export. A refused line surfaces as InputError.
 */
#include "report/shown_exports.h"

#include <nlohmann/json.hpp>

#include "report/report_output.h"
#include "report/request.h"

namespace report {

namespace {}  // namespace

// Medium, and any value other than Low or High, falls through to "medium".
std::string_view marginKey(core::StabilityMargin margin) {
    switch (margin) {
        case core::StabilityMargin::Low:
            return "low";
        case core::StabilityMargin::High:
            return "high";
        case core::StabilityMargin::Medium:
            break;
    }
    return "medium";
}

nlohmann::json shownInputsLine(const ShownInputs& shown, Command command) {
    // from_refdv, from_synr, span and points are never set, so the lock starts from the old bus or
    // from power-up, and span and points fall to their defaults; trajectory is always true but
    // survives only where the command's table lists it.
    nlohmann::json all = {
        {"osc", shown.oscillatorText},
        {"refdv", shown.refdv},
        {"synr", shown.synr},
        {"margin", std::string(marginKey(shown.margin))},
        {"series", shown.series == core::ResistorSeries::E12 ? "e12" : "e24"},
        {"tol_r", shown.tolerances.resistancePct},
        {"tol_c", shown.tolerances.capacitancePct},
        {"tol_gain", shown.tolerances.gainPct},
        {"switch_window", shown.lock.switchWindowPct},
        {"tol", shown.lock.lockBandPct},
        {"trajectory", true},
    };
    // Parts and from_bus are added only when set, so an unset part reaches readRequest as absent
    // and the designed value is used.
    const auto part = [&all](const char* key, const std::optional<double>& value) {
        if (value) {
            all[key] = *value;
        }
    };
    part("r", shown.resistanceOhms);
    part("c", shown.capacitanceFarads);
    part("cp", shown.parallelCapacitanceFarads);
    part("from_bus", shown.lock.fromBusMHz);

    nlohmann::json line = nlohmann::json::object();
    // Filtering by the command's table keeps readRequest's unknown-input check from refusing keys
    // such as tol_r for design.
    for (const InputInfo& info : inputsOf(command)) {
        const std::string key(info.key);
        if (all.contains(key)) {
            line[key] = all[key];
        }
    }
    return line;
}

std::string shownExport(const ShownInputs& shown, ShownExport format,
                        const core::LockProgress& progress) {
    switch (format) {
        case ShownExport::CHeader:
            return reportOutput(Command::Design, shownInputsLine(shown, Command::Design),
                                Naming::Key, ReportFormat::CHeader);
        case ShownExport::AnalyseJson:
            return reportOutput(Command::Analyse, shownInputsLine(shown, Command::Analyse),
                                Naming::Key, ReportFormat::Json);
        case ShownExport::ResponseCsv:
            return reportOutput(Command::Response, shownInputsLine(shown, Command::Response),
                                Naming::Key, ReportFormat::Text);
        case ShownExport::TransientCsv:
            return reportOutput(Command::Transient, shownInputsLine(shown, Command::Transient),
                                Naming::Key, ReportFormat::Text);
        case ShownExport::LockJson:
            return reportOutput(Command::Lock, shownInputsLine(shown, Command::Lock), Naming::Key,
                                ReportFormat::Json, progress);
        // LockCsv, like any value outside the enum, reaches the Csv call after the switch.
        case ShownExport::LockCsv:
            break;
    }
    return reportOutput(Command::Lock, shownInputsLine(shown, Command::Lock), Naming::Key,
                        ReportFormat::Csv, progress);
}

}  // namespace report
