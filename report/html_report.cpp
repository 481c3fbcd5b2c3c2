/*
 * Builds a self-contained HTML page for a Report evaluation: heading, register and filter tables
 * with a schematic, loop figures with ranges and warnings, the lock run, plots, the C header and a
 * link that opens the design in the page. HtmlReport renders everything that depends only on the
 * evaluation once, as two pieces and the link fragment. html() then splices in the user's date,
 * title and note after the heading, and the link before the closing tags, so one evaluation can be
 * rendered with different options. The designReportHtml overloads first evaluate inputs read as a
 * Report request.
 */
#include "report/html_report.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/analysis_texts.h"
#include "core/design_report.h"
#include "core/lock_texts.h"
#include "report/design_link.h"
#include "report/lock_report.h"
#include "report/number_text.h"
#include "report/report_plots.h"
#include "report/shared_files.h"
#include "report/svg_plot.h"

namespace report {

namespace {

using svg::escaped;

// Every label and value passes through escaped, so characters such as < and & in them reach the
// page as text.
std::string row(std::string_view label, std::string_view value) {
    return "<tr><th scope=\"row\">" + escaped(label) + "</th><td>" + escaped(value) +
           "</td></tr>\n";
}

// The report's own heading, up to where the user's texts go.
std::string headingHtml(const Evaluation& evaluation) {
    // The header is left open here. userTextsHtml's paragraphs go inside it, and beforeLink_
    // closes it.
    return "<header>\n<h1>PLL loop filter design<span class=\"subject\"> \xE2\x80\x94 bus " +
           escaped(evaluation.texts.busFreq) + " MHz, oscillator " +
           escaped(evaluation.request.oscillatorText) + " MHz</span></h1>\n" +
           "<p class=\"origin\">Made with " + escaped(core::programTitle()) + "</p>\n";
}

std::string userTextsHtml(const HtmlReportOptions& options) {
    std::string html;
    // Each text is optional and an empty one writes no paragraph; with all three empty, the header
    // closes straight after the origin line.
    if (!options.date.empty()) {
        html += "<p class=\"date\">" + escaped(options.date) + "</p>\n";
    }
    if (!options.title.empty()) {
        html += "<p class=\"user-title\">" + escaped(options.title) + "</p>\n";
    }
    if (!options.note.empty()) {
        html += "<p class=\"note\">" + escaped(options.note) + "</p>\n";
    }
    return html;
}

std::string registersHtml(const Evaluation& evaluation) {
    const Request& request = evaluation.request;
    const core::ClockFrequencies& clock = evaluation.clock;
    std::string html =
        "<section>\n<h2>Registers and clock</h2>\n<table class=\"clock\">\n<tbody>\n";
    html += row("Oscillator Frequency", request.oscillatorText + " MHz");
    html += row("REFDV", std::to_string(request.inputs.refdv));
    html += row("SYNR", std::to_string(request.inputs.synr));
    // Reference and VCO frequencies go through significantText, while the bus row shows the
    // calculator's own formatted text, as the heading does.
    html += row("Reference Frequency", significantText(clock.referenceMHz, "MHz"));
    html += row("Loop Division", std::to_string(clock.loopDivision));
    html += row("VCO Frequency", significantText(clock.vcoMHz, "MHz"));
    html += row("CPU Bus Frequency", evaluation.texts.busFreq + " MHz");
    html += row("Stability Margin", core::marginName(request.inputs.margin));
    html += row("Resistor Series", core::seriesName(request.inputs.series));
    return html + "</tbody>\n</table>\n</section>\n";
}

// The page's drawing of the filter, from the one file both take it from, with the part values
// beside it.
std::string schematicSvg(const core::ResultTexts& texts) {
    // The shared shapes are drawn shifted 64 across and 10 down inside a 200 by 136 view box; the
    // labels below use the box's own coordinates.
    std::string html =
        "<svg class=\"schematic\" viewBox=\"0 0 200 136\" role=\"img\" "
        "aria-labelledby=\"schematic-title\">\n<title id=\"schematic-title\">Loop filter between "
        "VDDPLL and XFC: Cp in parallel with R in series with C</title>\n"
        "<g transform=\"translate(64 10)\">\n" +
        std::string(kFilterSchematicShapes) + "</g>\n";
    const auto label = [&html](int x, int y, std::string_view anchor, std::string_view text) {
        html += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                "\" text-anchor=\"" + std::string(anchor) + "\">" + escaped(text) + "</text>\n";
    };
    // End-anchored labels sit left of the drawing, ending at x 60 or 64. Start-anchored ones begin
    // to the right of it, at 130 and 134.
    label(60, 15, "end", "VDDPLL");
    label(60, 125, "end", "XFC");
    label(64, 84, "end", "Cp " + texts.cpValue);
    label(130, 52, "start", "R " + texts.rValue);
    label(134, 102, "start", "C " + texts.cValue);
    return html + "</svg>\n";
}

std::string partsText(double r, double c, double cp) {
    return "R " + core::partValueText(r, core::Quantity::Resistance) + ", C " +
           core::partValueText(c, core::Quantity::Capacitance) + ", Cp " +
           core::partValueText(cp, core::Quantity::Capacitance);
}

std::string filterHtml(const Evaluation& evaluation) {
    const core::ResultTexts& texts = evaluation.texts;
    const core::Tolerances& tolerances = evaluation.request.tolerances;
    // C and Cp share the capacitor tolerance. Only R shows a resistor series, and Cp's series cell
    // says it is C / 10.
    const std::string capacitorTolerance =
        "\xC2\xB1" + shortestText(tolerances.capacitancePct) + " %";
    std::string html = "<section>\n<h2>The filter</h2>\n" + schematicSvg(texts) +
                       "<table class=\"parts\">\n<thead><tr><th " +
                       "scope=\"col\">Part</th><th scope=\"col\">Value</th><th " +
                       "scope=\"col\">Series</th><th scope=\"col\">Tolerance assumed</th></tr>" +
                       "</thead>\n<tbody>\n";
    const auto part = [&html](std::string_view name, std::string_view value,
                              std::string_view series, std::string_view tolerance) {
        html += "<tr><td>" + escaped(name) + "</td><td>" + escaped(value) + "</td><td>" +
                escaped(series) + "</td><td>" + escaped(tolerance) + "</td></tr>\n";
    };
    part("R", texts.rValue, core::seriesName(evaluation.request.inputs.series),
         "\xC2\xB1" + shortestText(tolerances.resistancePct) + " %");
    part("C", texts.cValue, "", capacitorTolerance);
    part("Cp", texts.cpValue, "C / 10", capacitorTolerance);
    html += "</tbody>\n</table>\n<p>" + escaped(texts.lockTime) + "</p>\n";
    const core::LoopParameters designed =
        core::loopParametersOf(evaluation.clock, evaluation.design);
    const core::LoopParameters& analysed = evaluation.loop;
    // The three parts are compared exactly. Any given value that differs from the design,
    // including a Cp changed only because C was given, adds a sentence that names both sets.
    if (designed.resistanceOhms != analysed.resistanceOhms ||
        designed.capacitanceFarads != analysed.capacitanceFarads ||
        designed.parallelCapacitanceFarads != analysed.parallelCapacitanceFarads) {
        html += "<p><strong>Parts analysed:</strong> " +
                escaped(partsText(analysed.resistanceOhms, analysed.capacitanceFarads,
                                  analysed.parallelCapacitanceFarads)) +
                ", not the design's " +
                escaped(partsText(designed.resistanceOhms, designed.capacitanceFarads,
                                  designed.parallelCapacitanceFarads)) +
                ".</p>\n";
    }
    return html + "</section>\n";
}

std::string figuresHtml(const Evaluation& evaluation) {
    // analysis and lock are dereferenced without a check, so this needs an evaluation that holds
    // both, as the Report command gives.
    const core::LoopAnalysis& analysis = *evaluation.analysis;
    std::string html =
        "<section>\n<h2>Loop figures</h2>\n<table class=\"figures\">\n<thead><tr><th "
        "scope=\"col\">Figure</th><th class=\"number\" scope=\"col\">Nominal</th><th "
        "class=\"number\" scope=\"col\">Minimum</th><th class=\"number\" "
        "scope=\"col\">Maximum</th></tr></thead>\n<tbody>\n";
    const auto cell = [](const std::string& text) {
        return "<td class=\"number\">" + escaped(text) + "</td>";
    };
    // Writes one row per entry of kFigureInfo, reading the same member of the nominal, minimum and
    // maximum figures through its member pointer.
    for (const core::FigureInfo& info : core::kFigureInfo) {
        const core::FigurePresentation& shown = core::presentationOf(info.figure);
        html += "<tr><th scope=\"row\">" + escaped(shown.name) + "</th>" +
                cell(core::quantityText(analysis.nominal.*info.value, shown.unit)) +
                cell(core::quantityText(analysis.minimum.*info.value, shown.unit)) +
                cell(core::quantityText(analysis.maximum.*info.value, shown.unit)) + "</tr>\n";
    }
    // The calculator's lock time and the simulated lock have only a nominal value, so their range
    // cells stay empty.
    html += "<tr><th scope=\"row\">" + escaped(core::kLockTimeRowName) + "</th>" +
            cell(evaluation.texts.lockValue + " ms") + "<td></td><td></td></tr>\n";
    html += "<tr><th scope=\"row\">" + escaped(core::kSimulatedLockRowName) + "</th>" +
            cell(core::simulatedLockText(*evaluation.lock)) + "<td></td><td></td></tr>\n";
    html += "</tbody>\n</table>\n<p>Minimum and maximum over R \xC2\xB1" +
            escaped(shortestText(evaluation.request.tolerances.resistancePct)) +
            " %, C and Cp \xC2\xB1" +
            escaped(shortestText(evaluation.request.tolerances.capacitancePct)) +
            " % and the loop gain \xC2\xB1" +
            escaped(shortestText(evaluation.request.tolerances.gainPct)) + " %.</p>\n";
    html += "<h2>Warnings</h2>\n";
    // With no warnings the heading still appears, followed by the no-warnings text.
    if (analysis.warnings.empty()) {
        html += "<p>" + escaped(core::kNoWarningsText) + "</p>\n";
    } else {
        html += "<ul class=\"warnings\">\n";
        for (const core::LoopWarning warning : analysis.warnings) {
            html += "<li>" + escaped(core::warningMessage(warning)) + " (" +
                    escaped(core::warningCode(warning)) + ")</li>\n";
        }
        html += "</ul>\n";
    }
    return html + "</section>\n";
}

std::string figureHtml(const std::string& plot, const std::string& caption) {
    return "<figure>\n" + plot + "<figcaption>" + escaped(caption) + "</figcaption>\n</figure>\n";
}

std::string plotsHtml(const Evaluation& evaluation) {
    // All three plots and their captions come from one reportPlots call on the same evaluation.
    const ReportPlots plots = reportPlots(evaluation);
    std::string html = "<section class=\"page-two\">\n<h2>Plots</h2>\n";
    html += figureHtml(plots.bode, plots.bodeCaption);
    html += figureHtml(plots.step, plots.stepCaption);
    html += figureHtml(plots.lock, plots.lockCaption);
    return html + "</section>\n";
}

// In two columns of labelled values: the run says much, and page one must hold it.
std::string lockHtml(const Evaluation& evaluation) {
    std::string html = "<section>\n<h2>Lock simulation</h2>\n<dl class=\"lock\">\n";
    for (const LabelledLine& line : lockLines(evaluation)) {
        // Lines with an empty label are skipped, so only labelled values enter the list.
        if (!line.label.empty()) {
            html += "<dt>" + escaped(line.label) + "</dt><dd>" + escaped(line.value) + "</dd>\n";
        }
    }
    return html + "</dl>\n</section>\n";
}

// The design's fragment takes the place of one the address already holds. Only a web address
// becomes a link: another scheme (javascript:, file:) stays text to read.
std::string linkHtml(const std::string& fragment, const HtmlReportOptions& options) {
    // find gives npos when there is no '#', and substr then keeps the whole address. An address
    // ending in #old loses #old before the fragment is added. An empty address leaves just the
    // fragment, which is shown as text.
    const std::string url = options.pageUrl.substr(0, options.pageUrl.find('#'));
    const std::string link = escaped(url + fragment);
    // The scheme test is case-sensitive, so an address that begins with HTTPS in capitals also
    // stays text.
    if (url.starts_with("http://") || url.starts_with("https://")) {
        return "<a class=\"link\" href=\"" + link + "\">" + link + "</a>";
    }
    return "<span class=\"link\">" + link + "</span>";
}

// The code section up to the design's link.
std::string codeHtml(const Evaluation& evaluation) {
    // The returned text ends inside an open paragraph, which the link and kAfterLink complete.
    const core::DesignRecord record{evaluation.request.oscillatorText, evaluation.request.inputs,
                                    evaluation.clock, evaluation.design, evaluation.texts};
    return "<section>\n<h2>Code</h2>\n<pre>" + escaped(core::designCHeader(record)) +
           "</pre>\n<p>This design in the page: ";
}

// What follows the design's link, to the end of the file.
constexpr std::string_view kAfterLink = "</p>\n</section>\n</main>\n</body>\n</html>\n";

}  // namespace

// The policy admits only inline styles and data: images, so the page fetches no outside resource.
HtmlReport::HtmlReport(const Evaluation& evaluation)
    : beforeTexts_(
          "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
          "'unsafe-inline'; img-src data:\">\n"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>PLL "
          "loop filter design: " +
          escaped(evaluation.texts.busFreq) + " MHz bus</title>\n<style>" +
          std::string(kReportStyle) + "</style>\n</head>\n<body>\n" + headingHtml(evaluation)),
      beforeLink_("</header>\n<main>\n<div class=\"columns\">\n" + registersHtml(evaluation) +
                  filterHtml(evaluation) + "</div>\n" + figuresHtml(evaluation) +
                  lockHtml(evaluation) + plotsHtml(evaluation) + codeHtml(evaluation)),
      fragment_(designLinkFragment(evaluation.request)) {}

std::string HtmlReport::html(const HtmlReportOptions& options) const {
    const std::string texts = userTextsHtml(options);
    const std::string link = linkHtml(fragment_, options);
    std::string html;
    // Reserves the sum of the five pieces so that the appends allocate once.
    html.reserve(beforeTexts_.size() + texts.size() + beforeLink_.size() + link.size() +
                 kAfterLink.size());
    html.append(beforeTexts_).append(texts).append(beforeLink_).append(link).append(kAfterLink);
    return html;
}

std::string designReportHtml(const Evaluation& evaluation, const HtmlReportOptions& options) {
    return HtmlReport(evaluation).html(options);
}

// Reads the JSON as a Report request under the given naming and evaluates it, handing progress to
// the lock simulation. InputError from evaluate reaches the caller.
std::string designReportHtml(const nlohmann::json& inputs, Naming naming,
                             const HtmlReportOptions& options, const core::LockProgress& progress) {
    return designReportHtml(evaluate(readRequest(Command::Report, inputs, naming), progress),
                            options);
}

std::string designReportHtml(const ShownInputs& shown, const HtmlReportOptions& options,
                             const core::LockProgress& progress) {
    // shownInputsLine turns the shown inputs into JSON inputs, which are then read with key
    // naming.
    return designReportHtml(shownInputsLine(shown, Command::Report), Naming::Key, options,
                            progress);
}

}  // namespace report
