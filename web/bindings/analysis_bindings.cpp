// The loop analysis, the register finder and the exports as the page's script sees them. Every
// rule, number and text comes from the core and from torvo-pll's report code; this file only
// turns their results into plain JavaScript values.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/analysis_texts.h"
#include "core/calculator_form.h"
#include "core/candidate_texts.h"
#include "core/design_report.h"
#include "core/finder_query.h"
#include "core/lock_texts.h"
#include "core/loop_inputs.h"
#include "report/html_report.h"
#include "report/request.h"
#include "report/shown_exports.h"
#include "web/bindings/lock_progress.h"
#include "web/bindings/lock_settings.h"

namespace {

using emscripten::val;

// The points of each plot, as the window draws them.
constexpr int kCurvePoints = 200;

template <typename Point>
val column(const std::vector<Point>& points, double Point::*member) {
    std::vector<double> values;
    values.reserve(points.size());
    for (const Point& point : points) {
        values.push_back(point.*member);
    }
    // A copy that outlives the vector.
    return val::global("Float64Array")
        .new_(emscripten::typed_memory_view(values.size(), values.data()));
}

// The part and tolerance fields, in the order their problems are told.
struct LoopField {
    const char* key;
    const char* shortName;
    std::optional<core::Quantity> quantity;  // none: a tolerance in percent
};
constexpr std::array<LoopField, 6> kLoopFields{{
    {"r", "R", core::Quantity::Resistance},
    {"c", "C", core::Quantity::Capacitance},
    {"cp", "Cp", core::Quantity::Capacitance},
    {"tolR", "R tolerance", std::nullopt},
    {"tolC", "C, Cp tolerance", std::nullopt},
    {"tolGain", "Gain tolerance", std::nullopt},
}};

// The fields read: each value, and each field's problem ("" when it reads).
struct LoopFieldValues {
    std::array<double, kLoopFields.size()> values{};
    val problems = val::object();
    bool good = true;
};

LoopFieldValues readLoopFields(const val& texts) {
    LoopFieldValues read;
    for (std::size_t i = 0; i < kLoopFields.size(); ++i) {
        const LoopField& field = kLoopFields[i];
        const std::string text = texts[field.key].as<std::string>();
        const core::FieldReading reading = core::isBlankField(text) ? core::FieldReading{}
                                           : field.quantity
                                               ? core::readPartField(text, *field.quantity)
                                               : core::readPercentField(text);
        read.problems.set(field.key, core::fieldProblem(field.shortName, text, reading.reason));
        if (reading.value) {
            read.values[i] = *reading.value;
        } else {
            read.good = false;
        }
    }
    return read;
}

core::LoopParameters partsOf(const core::CompletedDesign& shown, const LoopFieldValues& read) {
    core::LoopParameters loop = core::loopParametersOf(shown.clock, shown.design);
    loop.resistanceOhms = read.values[0];
    loop.capacitanceFarads = read.values[1];
    loop.parallelCapacitanceFarads = read.values[2];
    return loop;
}

core::Tolerances tolerancesOf(const LoopFieldValues& read) {
    return {read.values[3], read.values[4], read.values[5]};
}

std::string lockTimeText(const core::CompletedDesign& shown) {
    return shown.texts.lockValue + " ms";
}

val figureRow(const std::string& name, const std::array<std::string, 3>& cells) {
    val row = val::object();
    row.set("name", name);
    row.set("nominal", cells[0]);
    row.set("minimum", cells[1]);
    row.set("maximum", cells[2]);
    return row;
}

val figureRows(const core::LoopAnalysis& analysis, const std::string& lockTime) {
    val rows = val::array();
    int index = 0;
    for (const core::FigureInfo& info : core::kFigureInfo) {
        const core::FigurePresentation& shown = core::presentationOf(info.figure);
        const auto text = [&](const core::LoopFigures& figures) {
            return core::quantityText(figures.*info.value, shown.unit);
        };
        rows.set(index++, figureRow(shown.name, {text(analysis.nominal), text(analysis.minimum),
                                                 text(analysis.maximum)}));
        if (info.figure == core::Figure::SettlingTime) {
            rows.set(index++, figureRow(std::string(core::kLockTimeRowName), {lockTime, "", ""}));
            // Its nominal comes from the page's worker once the simulation has run.
            rows.set(index++, figureRow(std::string(core::kSimulatedLockRowName), {"", "", ""}));
        }
    }
    return rows;
}

val warningList(const std::vector<core::LoopWarning>& warnings) {
    val list = val::array();
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        val warning = val::object();
        warning.set("code", std::string(core::warningCode(warnings[i])));
        warning.set("message", std::string(core::warningMessage(warnings[i])));
        list.set(i, warning);
    }
    return list;
}

val bodePlot(const core::LoopParameters& loop, const core::LoopFigures& figures) {
    const std::vector<core::FrequencyPoint> points =
        core::frequencyResponse(loop, figures, kCurvePoints);
    val plot = val::object();
    plot.set("hz", column(points, &core::FrequencyPoint::hz));
    plot.set("db", column(points, &core::FrequencyPoint::openLoopDb));
    plot.set("phase", column(points, &core::FrequencyPoint::openLoopPhaseDeg));
    plot.set("crossoverHz", figures.crossoverHz);
    plot.set("phaseMarginDeg", figures.phaseMarginDeg);
    plot.set("markers", core::bodeMarkersText(figures));
    return plot;
}

val stepPlot(const core::LoopParameters& loop, const core::LoopFigures& figures,
             const core::CompletedDesign& shown) {
    const double lockTime = shown.design.lockTimeSeconds;
    const double span = core::stepTimeSpanSeconds(figures, lockTime);
    const std::vector<core::TimePoint> points = core::stepResponse(loop, span, kCurvePoints);
    val plot = val::object();
    plot.set("seconds", column(points, &core::TimePoint::seconds));
    plot.set("output", column(points, &core::TimePoint::output));
    plot.set("settlingSeconds", figures.settlingTimeSeconds);
    plot.set("lockTimeSeconds", lockTime);
    const bool beyond = points.empty() || lockTime > points.back().seconds;
    plot.set("lockTimeBeyondAxis", beyond);
    plot.set("markers", core::stepMarkersText(figures, lockTimeText(shown), beyond));
    return plot;
}

// The parts read, as the lock simulation takes them.
val partValues(const core::LoopParameters& loop) {
    val parts = val::object();
    parts.set("r", loop.resistanceOhms);
    parts.set("c", loop.capacitanceFarads);
    parts.set("cp", loop.parallelCapacitanceFarads);
    return parts;
}

// The analysis of the shown design with the fields' parts and tolerances: every field's problem,
// and when all of them read, the parts, the figures' texts, the warnings and both plots.
val analyse(const core::CompletedDesign& shown, const val& texts) {
    const LoopFieldValues read = readLoopFields(texts);
    val result = val::object();
    result.set("problems", read.problems);
    result.set("good", read.good);
    if (!read.good) {
        return result;
    }
    const core::LoopParameters loop = partsOf(shown, read);
    const core::LoopAnalysis analysis = core::analyseLoop(loop, tolerancesOf(read));
    result.set("parts", partValues(loop));
    result.set("figures", figureRows(analysis, lockTimeText(shown)));
    result.set("warnings", warningList(analysis.warnings));
    result.set("bode", bodePlot(loop, analysis.nominal));
    result.set("step", stepPlot(loop, analysis.nominal, shown));
    return result;
}

// The fields' texts for the designed parts and the default tolerances ("Reset to design").
val designedFields(const core::CompletedDesign& shown) {
    const core::LoopParameters loop = core::loopParametersOf(shown.clock, shown.design);
    const core::Tolerances defaults{};
    val fields = val::object();
    fields.set("r", core::partValueText(loop.resistanceOhms, core::Quantity::Resistance));
    fields.set("c", core::partValueText(loop.capacitanceFarads, core::Quantity::Capacitance));
    fields.set("cp",
               core::partValueText(loop.parallelCapacitanceFarads, core::Quantity::Capacitance));
    fields.set("tolR", core::percentText(defaults.resistancePct));
    fields.set("tolC", core::percentText(defaults.capacitancePct));
    fields.set("tolGain", core::percentText(defaults.gainPct));
    return fields;
}

// onProgress(text) hears the progress of the designed parts' lock simulation.
std::string copyDesign(const core::CompletedDesign& shown, const val& onProgress) {
    return core::designSummary(
        {shown.oscillatorText, shown.inputs, shown.clock, shown.design, shown.texts},
        lockProgressTo(onProgress));
}

// The inputs on show: the design, the fields' parts (those that differ from the design's), the
// tolerances and the lock settings read.
report::ShownInputs shownInputsOf(const core::CompletedDesign& shown, const val& texts,
                                  const LoopFieldValues& read,
                                  const report::ShownLockSettings& lock) {
    // A part whose field still shows the designed value is the designed part, exactly as
    // torvo-pll takes it without the option (Cp: a tenth of the C used); any other goes along.
    const core::LoopParameters designed = core::loopParametersOf(shown.clock, shown.design);
    const auto edited = [&](const char* key, double designedValue, core::Quantity quantity,
                            std::size_t index) -> std::optional<double> {
        if (texts[key].as<std::string>() == core::partValueText(designedValue, quantity)) {
            return std::nullopt;
        }
        return read.values[index];
    };
    report::ShownInputs inputs;
    inputs.oscillatorText = shown.oscillatorText;
    inputs.refdv = shown.inputs.refdv;
    inputs.synr = shown.inputs.synr;
    inputs.margin = shown.inputs.margin;
    inputs.series = shown.inputs.series;
    inputs.resistanceOhms = edited("r", designed.resistanceOhms, core::Quantity::Resistance, 0);
    inputs.capacitanceFarads =
        edited("c", designed.capacitanceFarads, core::Quantity::Capacitance, 1);
    inputs.parallelCapacitanceFarads =
        edited("cp", designed.parallelCapacitanceFarads, core::Quantity::Capacitance, 2);
    if (inputs.capacitanceFarads && !inputs.parallelCapacitanceFarads) {
        inputs.parallelCapacitanceFarads = read.values[2];
    }
    inputs.tolerances = tolerancesOf(read);
    inputs.lock = lock;
    return inputs;
}

// The text written for the inputs on show, {text} or {error}: the fields' parts and tolerances,
// and when withLock the lock settings' fields ({relock, fromBus, switchWindow, lockBand}).
template <typename Write>
val writtenForShown(const core::CompletedDesign& shown, const val& texts, bool withLock,
                    const Write& write) {
    const LoopFieldValues read = readLoopFields(texts);
    val result = val::object();
    if (!read.good) {
        result.set("error", std::string("Correct the parts and tolerances first."));
        return result;
    }
    const LockSettingsReading settings =
        withLock ? readLockSettingTexts(texts) : LockSettingsReading{};
    if (!settings.good) {
        result.set("error", std::string("Correct the lock settings first."));
        return result;
    }
    try {
        result.set("text", write(shownInputsOf(shown, texts, read, settings.settings)));
    } catch (const report::InputError& error) {
        result.set("error", error.message);
    }
    return result;
}

// An export of the inputs on show: {text} or {error}. onProgress(text) hears the progress of the
// lock's exports' simulation.
val exportShown(const core::CompletedDesign& shown, const val& texts, int format,
                const val& onProgress) {
    const auto exported = static_cast<report::ShownExport>(format);
    const bool lock =
        exported == report::ShownExport::LockJson || exported == report::ShownExport::LockCsv;
    return writtenForShown(shown, texts, lock, [&](const report::ShownInputs& inputs) {
        return report::shownExport(inputs, exported, lockProgressTo(onProgress));
    });
}

// The design report of the inputs on show with the user's {title, note, date, pageUrl}:
// {text} or {error}. onProgress(text) hears the progress of its lock simulation.
val designReport(const core::CompletedDesign& shown, const val& texts, const val& options,
                 const val& onProgress) {
    const report::HtmlReportOptions reportOptions{
        options["title"].as<std::string>(), options["note"].as<std::string>(),
        options["date"].as<std::string>(), options["pageUrl"].as<std::string>()};
    return writtenForShown(shown, texts, true, [&](const report::ShownInputs& inputs) {
        return report::designReportHtml(inputs, reportOptions, lockProgressTo(onProgress));
    });
}

val candidateColumns() {
    val columns = val::array();
    for (std::size_t i = 0; i < core::kCandidateColumns.size(); ++i) {
        val column = val::object();
        column.set("title", std::string(core::kCandidateColumns[i].title));
        column.set("tip", std::string(core::kCandidateColumns[i].tip));
        columns.set(i, column);
    }
    return columns;
}

// A row of the finder's table: its texts, the numbers they sort by, and what "Use" enters.
nlohmann::json candidateRow(const core::RegisterCandidate& candidate, std::size_t solverIndex,
                            const std::string& calculatorOscillator,
                            const std::string& rowsOscillator) {
    nlohmann::json cells = nlohmann::json::array();
    nlohmann::json sortValues = nlohmann::json::array();
    for (std::size_t number = 0; number < core::kCandidateColumnCount; ++number) {
        const auto column = static_cast<core::CandidateColumn>(number);
        cells.push_back(column == core::CandidateColumn::Rank
                            ? std::to_string(solverIndex + 1)
                            : core::candidateCellText(candidate, column));
        sortValues.push_back(core::candidateSortValue(candidate, solverIndex, column));
    }
    const std::optional<std::string> entry =
        core::oscillatorEntry(candidate, calculatorOscillator, rowsOscillator);
    return {{"cells", std::move(cells)},
            {"sortValues", std::move(sortValues)},
            {"warnings", core::candidateWarningsText(candidate)},
            {"refdv", candidate.refdv},
            {"synr", candidate.synr},
            {"oscillatorEntry", entry ? nlohmann::json(*entry) : nlohmann::json()},
            {"unusable", entry ? std::string() : core::unusableRowReason(candidate)}};
}

// The finder's table for its fields: {status, rows} as JSON text, because handing the script up to
// 140 rows one value at a time costs the page more than solving them; calculatorOscillator is the
// calculator's oscillator text, which decides what "Use" enters.
std::string findRegisters(const val& fields, const std::string& calculatorOscillator) {
    const std::string oscillator = fields["osc"].as<std::string>();
    const std::string target = fields["bus"].as<std::string>();
    const std::string within = fields["within"].as<std::string>();
    const core::FinderFields finder{oscillator,
                                    fields["anyCrystal"].as<bool>(),
                                    target,
                                    within,
                                    fields["margin"].as<core::StabilityMargin>(),
                                    fields["series"].as<core::ResistorSeries>()};
    nlohmann::json result{{"rows", nlohmann::json::array()}};
    const core::FinderQuery query = core::readFinderQuery(finder);
    if (!query.request) {
        result["status"] = query.problem;
    } else {
        const std::vector<core::RegisterCandidate> candidates =
            core::solveRegisters(*query.request, core::DeviceConstants{});
        result["status"] = core::finderStatus(finder, candidates.size());
        const std::string rowsOscillator = finder.anyCrystal ? std::string() : oscillator;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            result["rows"].push_back(
                candidateRow(candidates[i], i, calculatorOscillator, rowsOscillator));
        }
    }
    // Typed text may hold what is not UTF-8 (a lone surrogate); it must not stop the table.
    return result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

val analysisTexts() {
    val texts = val::object();
    texts.set("noDesign", std::string(core::kNoDesignText));
    texts.set("inputsChanged", std::string(core::kInputsChangedText));
    texts.set("noWarnings", std::string(core::kNoWarningsText));
    return texts;
}

std::string designLine(const core::CompletedDesign& shown) {
    return core::analysedDesignText(shown.oscillatorText, shown.inputs, shown.clock, shown.texts);
}

// The SI prefix that shows a magnitude with one to three integer digits: {factor, symbol}.
val siPrefix(double magnitude) {
    const core::SiPrefix prefix = core::siPrefixFor(magnitude);
    val object = val::object();
    object.set("factor", prefix.factor);
    object.set("symbol", std::string(prefix.symbol));
    return object;
}

// The order a column of the finder's table sorts in when its heading is first chosen.
std::string candidateFirstSortOrder() {
    return core::kCandidateFirstSortOrder == core::SortOrder::Ascending ? "ascending"
                                                                        : "descending";
}

// Whether the calculator's oscillator text reads as an oscillator the finder can start from.
bool readsAsOscillator(const std::string& text) {
    return core::readCalculatorOscillator(text).has_value();
}

// "Medium margin, E24 series": the calculator's options that the finder follows.
std::string optionCaptions(core::StabilityMargin margin, core::ResistorSeries series) {
    return std::string(core::marginName(margin)) + " margin, " +
           std::string(core::seriesName(series)) + " series";
}

}  // namespace

EMSCRIPTEN_BINDINGS(loop_analysis) {
    emscripten::function("analysisTexts", &analysisTexts);
    emscripten::function("designLine", &designLine);
    emscripten::function("optionCaptions", &optionCaptions);
    emscripten::function("siPrefix", &siPrefix);
    emscripten::function("bodeReadout", &core::bodeReadoutText);
    emscripten::function("stepReadout", &core::stepReadoutText);
    emscripten::function("analyse", &analyse);
    emscripten::function("designedFields", &designedFields);
    emscripten::function("copyDesign", &copyDesign);
    emscripten::function("exportShown", &exportShown);
    emscripten::function("designReport", &designReport);
    emscripten::function("candidateColumns", &candidateColumns);
    emscripten::function("candidateFirstSortOrder", &candidateFirstSortOrder);
    emscripten::function("readsAsOscillator", &readsAsOscillator);
    emscripten::function("findRegisters", &findRegisters);
}
