/*
 * Builds the plain-text report for an evaluation. textReport chooses the sections by command, and
 * each section appends to one growing string. Labelled lines pad their label to a 24-character
 * column, counting characters rather than bytes, so labels and values with multibyte signs still
 * line up. The analysis table keeps fixed widths unless a cell is too long for them, while the
 * solve table sizes every column to its widest cell. Response and transient replace the text with
 * CSV from curvesCsv.
 */
#include "report/text_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/presentation.h"
#include "report/curves.h"
#include "report/lock_report.h"
#include "report/number_text.h"

namespace report {

namespace {

constexpr std::size_t kLabelWidth = 24;
constexpr std::size_t kColumnWidth = 16;
constexpr std::size_t kColumnGap = 2;

// Characters on screen: each UTF-8 sequence counts once.
std::size_t shownLength(std::string_view text) {
    std::size_t length = 0;
    for (const char c : text) {
        // Counts every byte that is not a continuation byte (10xxxxxx), which means one per UTF-8
        // lead byte; a two-byte sign therefore counts as 1.
        length += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return length;
}

// Never truncates: text as long as the width or longer comes back unchanged, so a 24-character
// label runs straight into its value.
std::string padded(std::string_view text, std::size_t width) {
    const std::size_t length = shownLength(text);
    std::string result(text);
    if (length < width) {
        result.append(width - length, ' ');
    }
    return result;
}

void line(std::string& text, std::string_view label, std::string_view value) {
    text.append(padded(label, kLabelWidth)).append(value).append("\n");
}

std::string_view marginLabel(core::StabilityMargin margin) {
    switch (margin) {
        case core::StabilityMargin::Low:
            return "Low";
        case core::StabilityMargin::Medium:
            return "Medium";
        case core::StabilityMargin::High:
            return "High";
    }
    // An out-of-range enum value gives an empty label.
    return {};
}

struct FigureLabel {
    std::string_view label;
    std::string_view unit;
    bool prefixed;  // engineering prefixes (kHz, µs) rather than the bare unit
};

FigureLabel figureLabel(core::Figure figure) {
    switch (figure) {
        case core::Figure::NaturalFrequency:
            return {"Natural frequency", "Hz", true};
        case core::Figure::DampingRatio:
            return {"Damping ratio", "", false};
        case core::Figure::Crossover:
            return {"Crossover frequency", "Hz", true};
        case core::Figure::PhaseMargin:
            return {"Phase margin", "deg", false};
        case core::Figure::ClosedLoopBandwidth:
            return {"Closed-loop bandwidth", "Hz", true};
        case core::Figure::Peaking:
            return {"Peaking", "dB", false};
        case core::Figure::Overshoot:
            return {"Overshoot", "%", false};
        case core::Figure::SettlingTime:
            return {"Settling time (1 %)", "s", true};
        case core::Figure::GardnerRatio:
            return {"Sampling limit ratio", "", false};
        case core::Figure::ReferenceToCrossover:
            return {"Reference / crossover", "", false};
    }
    return {};
}

// A figure the analysis could not give reads "n/a", as in the window.
std::string figureText(const FigureLabel& label, double value) {
    if (!std::isfinite(value)) {
        return "n/a";
    }
    // Prefixed figures get an engineering prefix on their unit, while the others get significant
    // digits with the bare unit or no unit.
    return label.prefixed ? engineeringText(value, label.unit) : significantText(value, label.unit);
}

std::string fixedFigureText(double value, int decimals) {
    return std::isfinite(value) ? core::formatFixed(value, decimals) : "n/a";
}

void appendDesign(std::string& text, const Evaluation& evaluation) {
    const Request& request = evaluation.request;
    const core::ClockFrequencies& clock = evaluation.clock;
    const core::ResultTexts& texts = evaluation.texts;
    // The register and part lines reuse the calculator's own texts unchanged; only the reference
    // and VCO frequencies are formatted here.
    line(text, "Oscillator Frequency", request.oscillatorText + " MHz");
    line(text, "REFDV", std::to_string(request.inputs.refdv));
    line(text, "SYNR", std::to_string(request.inputs.synr));
    line(text, "Stability Margin", marginLabel(request.inputs.margin));
    line(text, "Resistor Series",
         request.inputs.series == core::ResistorSeries::E12 ? "E12" : "E24");
    line(text, "Reference Frequency", significantText(clock.referenceMHz, "MHz"));
    line(text, "Loop Division", std::to_string(clock.loopDivision));
    line(text, "VCO Frequency", significantText(clock.vcoMHz, "MHz"));
    line(text, "CPU Bus Frequency", texts.busFreq + " MHz");
    line(text, "R", texts.rValue);
    line(text, "C", texts.cValue);
    line(text, "Cp", texts.cpValue);
    // The lock time text is appended whole, with no padded label in front of it.
    text.append(texts.lockTime).append("\n");
}

void appendAnalysis(std::string& text, const Evaluation& evaluation) {
    const core::LoopParameters& loop = evaluation.loop;
    const core::Tolerances& tolerances = evaluation.request.tolerances;
    // Dereferences the analysis without a check, so this is reached only for an evaluation that
    // carries one, as the Analyse branch of textReport expects.
    const core::LoopAnalysis& analysis = *evaluation.analysis;
    text.append("\n");
    line(text, "Parts analysed",
         "R " + engineeringText(loop.resistanceOhms, "\xCE\xA9") + ", C " +
             engineeringText(loop.capacitanceFarads, "F") + ", Cp " +
             engineeringText(loop.parallelCapacitanceFarads, "F"));
    line(text, "Tolerances",
         "R \xC2\xB1" + significantText(tolerances.resistancePct, "%") + ", C and Cp \xC2\xB1" +
             significantText(tolerances.capacitancePct, "%") + ", gain \xC2\xB1" +
             significantText(tolerances.gainPct, "%"));
    using Row = std::array<std::string, 4>;
    std::vector<Row> rows{{"", "nominal", "minimum", "maximum"}};
    for (const core::FigureInfo& info : core::kFigureInfo) {
        const FigureLabel label = figureLabel(info.figure);
        // info.value is a member pointer that picks the same figure from the nominal, minimum and
        // maximum results, so each row's three cells stay in the same unit.
        rows.push_back({std::string(label.label), figureText(label, analysis.nominal.*info.value),
                        figureText(label, analysis.minimum.*info.value),
                        figureText(label, analysis.maximum.*info.value)});
    }
    // The usual widths keep the table in place; a value too long for them (absurd parts give
    // "3.57219e-298 deg") widens its column so that two columns never touch.
    std::array<std::size_t, 3> widths{kLabelWidth, kColumnWidth, kColumnWidth};
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < widths.size(); ++i) {
            // A column grows only when a cell plus the gap exceeds it: a 15-character value gives
            // a width of max(16, 17) = 17. The last column is appended unpadded and needs no
            // width.
            widths[i] = std::max(widths[i], shownLength(row[i]) + kColumnGap);
        }
    }
    text.append("\n");
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < widths.size(); ++i) {
            text.append(padded(row[i], widths[i]));
        }
        text.append(row.back()).append("\n");
    }
    text.append("\n");
    // "none" appears only when the list is empty. Otherwise the first warning carries the label,
    // and later ones get an empty label padded to the same column.
    if (analysis.warnings.empty()) {
        line(text, "Warnings", "none");
    }
    std::string_view label = "Warnings";
    for (const core::LoopWarning warning : analysis.warnings) {
        line(text, label,
             std::string(core::warningCode(warning)) + ": " +
                 std::string(core::warningMessage(warning)));
        label = "";
    }
}

// Columns as wide as their widest cell, kColumnGap spaces apart.
std::string alignedTable(const std::vector<std::vector<std::string>>& rows) {
    // Rows may differ in length; the widths cover the longest row, and each column takes the
    // longest cell of any row.
    std::vector<std::size_t> widths;
    for (const std::vector<std::string>& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], shownLength(row[i]));
        }
    }
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            // For cells "REFDV" and "12" in one column, the width is 5 and both cells are padded
            // to 7. The last cell of each row is not padded, so lines end without trailing spaces.
            text.append(i + 1 < row.size() ? padded(row[i], widths[i] + kColumnGap) : row[i]);
        }
        text.append("\n");
    }
    return text;
}

std::string warningCodes(const std::vector<core::LoopWarning>& warnings) {
    std::string codes;
    for (const core::LoopWarning warning : warnings) {
        codes.append(codes.empty() ? "" : ",").append(core::warningCode(warning));
    }
    // Codes are joined by commas, and "-" stands for none so the column never has an empty cell.
    return codes.empty() ? "-" : codes;
}

void appendSolve(std::string& text, const Evaluation& evaluation) {
    const Request& request = evaluation.request;
    // Without an oscillator the candidates come from the standard crystals, and each row then
    // needs its own oscillator column.
    const bool crystals = !request.hasOscillator;
    text.append(significantText(request.targetBusMHz, "MHz"))
        .append(crystals ? " from the standard crystals"
                         : " from " + request.oscillatorText + " MHz")
        .append(", ")
        .append(marginLabel(request.inputs.margin))
        .append(" margin, ")
        .append(request.inputs.series == core::ResistorSeries::E12 ? "E12" : "E24")
        .append(": ")
        .append(std::to_string(evaluation.candidates.size()))
        .append(" of ")
        .append(std::to_string(evaluation.candidateCount))
        .append(evaluation.candidateCount == 1 ? " candidate\n\n" : " candidates, best first\n\n");

    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> header{"REFDV",   "SYNR",   "Bus MHz", "Error ppm", "Ref MHz",
                                    "VCO MHz", "R",      "C",       "Cp",        "Lock ms",
                                    "Damping", "PM deg", "Warnings"};
    if (crystals) {
        // Inserted at the front of both the header and every row, so the columns stay aligned with
        // their headings.
        header.insert(header.begin(), "Osc MHz");
    }
    rows.push_back(header);
    for (const core::RegisterCandidate& candidate : evaluation.candidates) {
        std::vector<std::string> row{
            std::to_string(candidate.refdv),
            std::to_string(candidate.synr),
            core::formatBusFrequency(candidate.clock.busMHz),
            // Adding zero turns a negative zero into a plain one.
            core::formatFixed(candidate.errorPpm + 0.0, 1),
            significantText(candidate.clock.referenceMHz),
            significantText(candidate.clock.vcoMHz),
            candidate.texts.rValue,
            candidate.texts.cValue,
            candidate.texts.cpValue,
            candidate.texts.lockValue,
            fixedFigureText(candidate.figures.dampingRatio, 3),
            fixedFigureText(candidate.figures.phaseMarginDeg, 1),
            warningCodes(candidate.warnings),
        };
        if (crystals) {
            row.insert(row.begin(), shortestText(candidate.oscillatorMHz));
        }
        rows.push_back(std::move(row));
    }
    text.append(alignedTable(rows));
}

}  // namespace

std::string textReport(const Evaluation& evaluation) {
    std::string text;
    switch (evaluation.request.command) {
        case Command::Design:
            appendDesign(text, evaluation);
            break;
        case Command::Analyse:
            appendDesign(text, evaluation);
            appendAnalysis(text, evaluation);
            break;
        case Command::Response:
        case Command::Transient:
            // Assigns rather than appends, so the CSV is the whole output for these commands.
            text = curvesCsv(evaluation);
            break;
        case Command::Solve:
            appendSolve(text, evaluation);
            break;
        case Command::Lock:
        case Command::Report:
            appendDesign(text, evaluation);
            for (const LabelledLine& labelled : lockLines(evaluation)) {
                // A lock line with neither label nor value becomes a blank line between groups.
                if (labelled.label.empty() && labelled.value.empty()) {
                    text.append("\n");
                } else {
                    line(text, labelled.label, labelled.value);
                }
            }
            break;
    }
    return text;
}

}  // namespace report
