/*
 * Builds the ordered JSON the command line prints from one Evaluation. jsonReport hands solve to
 * solveReport; every other command gets the inputs echo, clock, design and texts, then the
 * sections its command adds. jsonError wraps an InputError the same way, and jsonLine turns any of
 * these objects into one line. ordered_json keeps keys in the order they are assigned, so the
 * order of the assignments here is the order of the output. The figure keys come from
 * core::kFigureInfo alone, so analysis and tolerance always share the same keys in the same order.
 */
#include "report/json_report.h"

#include "report/curves.h"
#include "report/lock_report.h"

namespace report {

namespace {

using nlohmann::ordered_json;

// A value outside the three named margins reaches the empty view after the switch and is written
// as an empty string.
std::string_view marginName(core::StabilityMargin margin) {
    switch (margin) {
        case core::StabilityMargin::Low:
            return "low";
        case core::StabilityMargin::Medium:
            return "medium";
        case core::StabilityMargin::High:
            return "high";
    }
    return {};
}

// Every series other than E12 is written as "e24".
std::string_view seriesName(core::ResistorSeries series) {
    return series == core::ResistorSeries::E12 ? "e12" : "e24";
}

// Walks inputsOf(request.command), so only the inputs that command takes are echoed, in that
// list's order and under its batch keys. The oscillator is echoed as the text it was given, not as
// a parsed number. R, C and Cp come from evaluation.loop, the values the evaluation actually used,
// rather than from the request.
ordered_json inputsJson(const Evaluation& evaluation) {
    const Request& request = evaluation.request;
    ordered_json inputs = ordered_json::object();
    // A relock's start is echoed only as it was given, so that a power-up reads back as one.
    const auto echoGiven = [&inputs](const std::string& key, const auto& value) {
        if (value) {
            inputs[key] = *value;
        }
    };
    for (const InputInfo& info : inputsOf(request.command)) {
        const std::string key(info.key);
        switch (info.input) {
            case Input::Osc:
                inputs[key] = request.oscillatorText;
                break;
            case Input::Refdv:
                inputs[key] = request.inputs.refdv;
                break;
            case Input::Synr:
                inputs[key] = request.inputs.synr;
                break;
            case Input::Margin:
                inputs[key] = marginName(request.inputs.margin);
                break;
            case Input::Series:
                inputs[key] = seriesName(request.inputs.series);
                break;
            case Input::R:
                inputs[key] = evaluation.loop.resistanceOhms;
                break;
            case Input::C:
                inputs[key] = evaluation.loop.capacitanceFarads;
                break;
            case Input::Cp:
                inputs[key] = evaluation.loop.parallelCapacitanceFarads;
                break;
            case Input::TolR:
                inputs[key] = request.tolerances.resistancePct;
                break;
            case Input::TolC:
                inputs[key] = request.tolerances.capacitancePct;
                break;
            case Input::TolGain:
                inputs[key] = request.tolerances.gainPct;
                break;
            case Input::Points:
                inputs[key] = request.points;
                break;
            case Input::FromRefdv:
                echoGiven(key, request.lock.fromRefdv);
                break;
            case Input::FromSynr:
                echoGiven(key, request.lock.fromSynr);
                break;
            case Input::FromBus:
                echoGiven(key, request.lock.fromBusMHz);
                break;
            case Input::SwitchWindow:
                inputs[key] = request.lock.switchWindowPct;
                break;
            case Input::Tol:
                inputs[key] = request.lock.lockBandPct;
                break;
            // Dereferences evaluation.lock, so any command whose inputs include Span must have a
            // lock result. It echoes the span that was simulated, which is the derived default
            // when the user gave none.
            case Input::Span:
                inputs[key] = evaluation.lock->spanSeconds;
                break;
            case Input::Trajectory:
                inputs[key] = request.lock.trajectory;
                break;
            // These keys are never echoed here.
            case Input::Bus:
            case Input::Within:
            case Input::Top:
                break;  // solve reports its target and candidates only
        }
    }
    return inputs;
}

// One key per kFigureInfo entry, each value read through that entry's member pointer.
ordered_json figuresJson(const core::LoopFigures& figures) {
    ordered_json object = ordered_json::object();
    for (const core::FigureInfo& info : core::kFigureInfo) {
        object[std::string(info.key)] = figures.*info.value;
    }
    return object;
}

// Gives the same keys as figuresJson, each holding a two-element array: the minimum over the
// tolerances first, then the maximum.
ordered_json rangesJson(const core::LoopAnalysis& analysis) {
    ordered_json object = ordered_json::object();
    for (const core::FigureInfo& info : core::kFigureInfo) {
        object[std::string(info.key)] = {analysis.minimum.*info.value,
                                         analysis.maximum.*info.value};
    }
    return object;
}

// Each warning becomes a code and a message; no warnings gives an empty array, not a missing key.
ordered_json warningsJson(const std::vector<core::LoopWarning>& warnings) {
    ordered_json list = ordered_json::array();
    for (const core::LoopWarning warning : warnings) {
        list.push_back(
            {{"code", core::warningCode(warning)}, {"message", core::warningMessage(warning)}});
    }
    return list;
}

ordered_json clockJson(const core::ClockFrequencies& clock) {
    return {{"reference_mhz", clock.referenceMHz},
            {"loop_division", clock.loopDivision},
            {"vco_mhz", clock.vcoMHz},
            {"bus_mhz", clock.busMHz}};
}

// FilterDesign holds no Cp, so cp_farads is derived from the clock and the design through
// loopParametersOf.
ordered_json designJson(const core::ClockFrequencies& clock, const core::FilterDesign& design) {
    return {{"gain_product", design.gainProduct},
            {"c_farads", design.capacitanceFarads},
            {"r_ohms", design.resistanceOhms},
            {"cp_farads", core::loopParametersOf(clock, design).parallelCapacitanceFarads},
            {"lock_time_s", design.lockTimeSeconds}};
}

ordered_json textsJson(const core::ResultTexts& texts) {
    return {{"bus", texts.busFreq},
            {"r", texts.rValue},
            {"c", texts.cValue},
            {"cp", texts.cpValue},
            {"lock_time", texts.lockTime}};
}

// bus_mhz repeats clock.bus_mhz at the candidate's top level, beside the registers and error.
ordered_json candidateJson(const core::RegisterCandidate& candidate) {
    return {{"refdv", candidate.refdv},
            {"synr", candidate.synr},
            {"osc_mhz", candidate.oscillatorMHz},
            {"bus_mhz", candidate.clock.busMHz},
            {"error_ppm", candidate.errorPpm},
            {"clock", clockJson(candidate.clock)},
            {"design", designJson(candidate.clock, candidate.design)},
            {"texts", textsJson(candidate.texts)},
            {"analysis", figuresJson(candidate.figures)},
            {"warnings", warningsJson(candidate.warnings)}};
}

// Candidates keep the evaluation's order. A solve report has no inputs, clock or design of its
// own.
ordered_json solveReport(const Evaluation& evaluation) {
    ordered_json candidates = ordered_json::array();
    for (const core::RegisterCandidate& candidate : evaluation.candidates) {
        candidates.push_back(candidateJson(candidate));
    }
    return {{"target_mhz", evaluation.request.targetBusMHz}, {"candidates", std::move(candidates)}};
}

}  // namespace

ordered_json jsonReport(const Evaluation& evaluation) {
    if (evaluation.request.command == Command::Solve) {
        return solveReport(evaluation);
    }
    // Starts as a null value; the first operator[] turns it into an object.
    ordered_json report;
    report["inputs"] = inputsJson(evaluation);
    report["clock"] = clockJson(evaluation.clock);
    report["design"] = designJson(evaluation.clock, evaluation.design);
    report["texts"] = textsJson(evaluation.texts);
    switch (evaluation.request.command) {
        case Command::Design:
        case Command::Solve:
            break;
        case Command::Analyse:
            report["analysis"] = figuresJson(evaluation.figures);
            report["tolerance"] = rangesJson(*evaluation.analysis);
            report["warnings"] = warningsJson(evaluation.analysis->warnings);
            break;
        case Command::Response:
        case Command::Transient:
            report["analysis"] = figuresJson(evaluation.figures);
            report["points"] = curvesJson(evaluation);
            break;
        case Command::Report:
            report["analysis"] = figuresJson(evaluation.figures);
            report["tolerance"] = rangesJson(*evaluation.analysis);
            report["warnings"] = warningsJson(evaluation.analysis->warnings);
            addLockJson(report, evaluation);
            break;
        case Command::Lock:
            addLockJson(report, evaluation);
            break;
    }
    return report;
}

ordered_json jsonError(const InputError& error) {
    return {{"error", {{"code", error.code}, {"message", error.message}}}};
}

// An indent of -1 writes everything on one line. With ensure_ascii false, non-ASCII text stays as
// UTF-8, and the replace handler puts U+FFFD where bytes are not valid UTF-8 instead of throwing.
std::string jsonLine(const ordered_json& value) {
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace report
