/*
 * Turns a request into an Evaluation. It computes the clock from the oscillator and dividers,
 * refusing a bus over the limit, then the filter design and its texts. Next come the loop values
 * with any overrides from the request. For each command except Design, it adds the analysis that
 * command asks for.
 */
#include "cli/evaluation.h"

#include <string>

namespace cli {

namespace {

core::LoopParameters analysedLoop(const Request& request, const core::ClockFrequencies& clock,
                                  const core::FilterDesign& design) {
    core::LoopParameters loop = core::loopParametersOf(clock, design);
    if (request.resistanceOhms) {
        loop.resistanceOhms = *request.resistanceOhms;
    }
    // A capacitance given alone also sets the parallel one to a tenth of it, so 100 nF gives 10
    // nF. An explicit parallel value, applied next, overrides that.
    if (request.capacitanceFarads) {
        loop.capacitanceFarads = *request.capacitanceFarads;
        loop.parallelCapacitanceFarads = *request.capacitanceFarads / 10.0;
    }
    if (request.parallelCapacitanceFarads) {
        loop.parallelCapacitanceFarads = *request.parallelCapacitanceFarads;
    }
    return loop;
}

}  // namespace

Evaluation evaluate(const Request& request) {
    Evaluation evaluation;
    evaluation.request = request;
    const core::DesignInputs& inputs = request.inputs;
    evaluation.clock = core::computeClock(inputs.oscillatorMHz, inputs.refdv, inputs.synr);
    if (core::isOverBusLimit(evaluation.clock)) {
        throw InputError{"bus-over-limit",
                         "Maximum CPU Bus Frequency is 25MHz! (the bus would be " +
                             core::formatBusFrequency(evaluation.clock.busMHz) + " MHz)",
                         false};
    }
    evaluation.design = core::designFilter(inputs, evaluation.clock, core::DeviceConstants{});
    // The window formats the bus text after Calculate from its single-precision copy.
    evaluation.texts =
        core::formatResults(static_cast<float>(evaluation.clock.busMHz), evaluation.design);
    // The loop starts from the designed values and only then takes the request's overrides, so
    // every analysis below uses the values the user gave.
    evaluation.loop = analysedLoop(request, evaluation.clock, evaluation.design);

    switch (request.command) {
        case Command::Design:
            break;
        case Command::Analyse:
            // Only Analyse passes the tolerances; its nominal figures become the figures shown.
            evaluation.analysis = core::analyseLoop(evaluation.loop, request.tolerances);
            evaluation.figures = evaluation.analysis->nominal;
            break;
        case Command::Response:
            // Response and Transient analyse without tolerances, and their points are computed
            // from those figures.
            evaluation.figures = core::analyseLoop(evaluation.loop);
            evaluation.frequencyPoints =
                core::frequencyResponse(evaluation.loop, evaluation.figures, request.points);
            break;
        case Command::Transient:
            evaluation.figures = core::analyseLoop(evaluation.loop);
            evaluation.timePoints =
                core::stepResponse(evaluation.loop, evaluation.figures, request.points);
            break;
    }
    return evaluation;
}

}  // namespace cli
