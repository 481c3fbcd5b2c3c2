/*
 * Carries out a request. Solve runs the register solver alone. Every other command computes the
 * clock, rejects a bus above the limit, designs the filter, formats the calculator's texts and
 * settles which parts are analysed, then adds what the command needs. The helpers share the
 * Evaluation being filled: simulatedLock reads its clock, loop and lockStart, so lockStart must be
 * set before it is called. Failures are thrown as InputError, each with a code word and a message.
 */
#include "report/evaluation.h"

#include <string>

#include "core/analysis_texts.h"
#include "core/calculator_rules.h"
#include "core/lock_envelope.h"
#include "report/number_text.h"

namespace report {

namespace {

core::LoopParameters analysedLoop(const Request& request, const core::ClockFrequencies& clock,
                                  const core::FilterDesign& design) {
    // Starts from the designed parts, and given values replace them. C given alone also sets Cp to
    // C / 10: 100 nF gives 10 nF. A given Cp is applied last, so it wins over that.
    core::LoopParameters loop = core::loopParametersOf(clock, design);
    if (request.resistanceOhms) {
        loop.resistanceOhms = *request.resistanceOhms;
    }
    if (request.capacitanceFarads) {
        loop.capacitanceFarads = *request.capacitanceFarads;
        loop.parallelCapacitanceFarads = *request.capacitanceFarads / 10.0;
    }
    if (request.parallelCapacitanceFarads) {
        loop.parallelCapacitanceFarads = *request.parallelCapacitanceFarads;
    }
    return loop;
}

InputError overBusLimit(std::string_view bus, const core::ClockFrequencies& clock) {
    // The message is the limit text, then the given bus word and the frequency in the calculator's
    // bus format, in parentheses.
    return {"bus-over-limit",
            std::string(core::kBusLimitMessage) + " (the " + std::string(bus) + " would be " +
                core::formatBusFrequency(clock.busMHz) + " MHz)",
            false};
}

core::LockStart lockStart(const Request& request) {
    const LockSettings& lock = request.lock;
    // A given old bus takes precedence over old registers, and with neither the VCO starts from
    // power-up. fromSynr is dereferenced whenever fromRefdv is set, so the two must be given
    // together.
    if (lock.fromBusMHz) {
        return core::relockFromBus(*lock.fromBusMHz);
    }
    if (!lock.fromRefdv) {
        return core::powerUpStart();
    }
    const core::ClockFrequencies old =
        core::computeClock(request.inputs.oscillatorMHz, *lock.fromRefdv, *lock.fromSynr);
    // The old registers are held to the same limit as the new ones and are named old bus in the
    // message.
    if (core::isOverBusLimit(old)) {
        throw overBusLimit("old bus", old);
    }
    return core::relockFromRegisters(old);
}

core::LockResult simulatedLock(const Evaluation& evaluation, const core::LockProgress& progress) {
    const LockSettings& settings = evaluation.request.lock;
    core::LockInputs inputs;
    inputs.clock = evaluation.clock;
    inputs.resistanceOhms = evaluation.loop.resistanceOhms;
    inputs.capacitanceFarads = evaluation.loop.capacitanceFarads;
    inputs.parallelCapacitanceFarads = evaluation.loop.parallelCapacitanceFarads;
    inputs.start = evaluation.lockStart;
    inputs.switchWindowPct = settings.switchWindowPct;
    inputs.tolerancePct = settings.lockBandPct;
    inputs.spanSeconds = settings.spanSeconds;
    inputs.collectTrajectory = settings.trajectory;
    // The report only draws the run: the plot's envelope, not a long span's every period.
    if (evaluation.request.command == Command::Report) {
        inputs.plotBuckets = core::kLockPlotBuckets;
    }
    core::LockResult result = core::simulateLock(inputs, progress);
    // A refused run becomes an InputError with the reason's full stop removed. It gives no third
    // member, so that member keeps its default; the bus and no-candidate errors pass false.
    if (result.end == core::LockEnd::Refused) {
        throw InputError{"cannot-simulate", withoutFullStop(result.lockReason)};
    }
    return result;
}

std::string noCandidateMessage(const Request& request) {
    const std::string target = shortestText(request.targetBusMHz) + " MHz";
    // This is empty when no band is given. A crystal search then names the exact target, and a
    // register search names the 25 MHz limit.
    const std::string within =
        request.withinPct ? "within \xC2\xB1" + shortestText(*request.withinPct) + " % of " + target
                          : "";
    if (!request.hasOscillator) {
        return "no standard crystal gives " + (within.empty() ? "exactly " + target : within);
    }
    return "no REFDV and SYNR give a bus frequency " +
           (within.empty() ? "within the 25 MHz limit" : within) + " from " +
           request.oscillatorText + " MHz";
}

Evaluation solved(const Request& request) {
    core::SolverRequest solverRequest;
    // Without an oscillator the solver request keeps its default one; the message for this case
    // speaks of standard crystals.
    if (request.hasOscillator) {
        solverRequest.oscillatorMHz = request.inputs.oscillatorMHz;
    }
    solverRequest.targetBusMHz = request.targetBusMHz;
    solverRequest.withinPct = request.withinPct;
    solverRequest.margin = request.inputs.margin;
    solverRequest.series = request.inputs.series;

    Evaluation evaluation;
    evaluation.request = request;
    evaluation.candidates = core::solveRegisters(solverRequest, core::DeviceConstants{});
    if (evaluation.candidates.empty()) {
        throw InputError{"no-candidate", noCandidateMessage(request), false};
    }
    // The total is kept before trimming: with 12 candidates and top 5, five are kept and
    // candidateCount stays 12.
    evaluation.candidateCount = evaluation.candidates.size();
    const auto top = static_cast<std::size_t>(request.top);
    if (evaluation.candidates.size() > top) {
        evaluation.candidates.erase(evaluation.candidates.begin() + request.top,
                                    evaluation.candidates.end());
    }
    return evaluation;
}

}  // namespace

Evaluation evaluate(const Request& request, const core::LockProgress& progress) {
    // Solve needs no clock or design of the given registers and returns before either is computed.
    if (request.command == Command::Solve) {
        return solved(request);
    }
    Evaluation evaluation;
    evaluation.request = request;
    const core::DesignInputs& inputs = request.inputs;
    evaluation.clock = core::computeClock(inputs.oscillatorMHz, inputs.refdv, inputs.synr);
    // This is checked before the filter is designed, so no design is made for a bus over the
    // limit.
    if (core::isOverBusLimit(evaluation.clock)) {
        throw overBusLimit("bus", evaluation.clock);
    }
    evaluation.design = core::designFilter(inputs, evaluation.clock, core::DeviceConstants{});
    // The window formats the bus text after Calculate from its single-precision copy.
    evaluation.texts =
        core::formatResults(static_cast<float>(evaluation.clock.busMHz), evaluation.design);
    evaluation.loop = analysedLoop(request, evaluation.clock, evaluation.design);

    switch (request.command) {
        // Design adds nothing. Solve has already returned above and is listed so that every
        // command has a case. figures keeps its default values in both cases.
        case Command::Design:
        case Command::Solve:
            break;
        case Command::Analyse:
            evaluation.analysis = core::analyseLoop(evaluation.loop, request.tolerances);
            evaluation.figures = evaluation.analysis->nominal;
            break;
        case Command::Response:
            // Response and Transient analyse only the nominal loop, without tolerance ranges, so
            // analysis stays empty.
            evaluation.figures = core::analyseLoop(evaluation.loop);
            evaluation.frequencyPoints =
                core::frequencyResponse(evaluation.loop, evaluation.figures, request.points);
            break;
        case Command::Transient:
            evaluation.figures = core::analyseLoop(evaluation.loop);
            evaluation.timePoints =
                core::stepResponse(evaluation.loop, evaluation.figures, request.points);
            break;
        case Command::Lock:
            // lockStart is stored first because simulatedLock reads it from the evaluation.
            evaluation.lockStart = lockStart(request);
            evaluation.lock = simulatedLock(evaluation, progress);
            break;
        case Command::Report:
            evaluation.analysis = core::analyseLoop(evaluation.loop, request.tolerances);
            evaluation.figures = evaluation.analysis->nominal;
            evaluation.frequencyPoints =
                core::frequencyResponse(evaluation.loop, evaluation.figures, request.points);
            // Over the window's step span, so that the calculator's lock time shows as it does
            // there.
            evaluation.timePoints = core::stepResponse(
                evaluation.loop,
                core::stepTimeSpanSeconds(evaluation.figures, evaluation.design.lockTimeSeconds),
                request.points);
            evaluation.lockStart = lockStart(request);
            evaluation.lock = simulatedLock(evaluation, progress);
            break;
    }
    return evaluation;
}

}  // namespace report
