/*
 * Draws the design report's three SVG plots (Bode, step and lock) and their captions from one
 * Evaluation. Each plot picks an SI prefix from one figure (crossover, settling time or span) and
 * divides every x value by its factor, so the axis reads in that unit. stepPlot reports through an
 * out-parameter whether the lock-time estimate falls beyond its time axis, and reportPlots passes
 * that flag to the step caption, so the plot must be drawn before its caption is made.
 */
#include "report/report_plots.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/analysis_texts.h"
#include "core/lock_texts.h"
#include "core/loop_inputs.h"
#include "report/svg_plot.h"

namespace report {

namespace {

using svg::LineStyle;
using svg::Point;
using svg::Side;

constexpr double kPhaseReferenceDeg = -180.0;
// The ±1 % step band; it also lifts the output axis to at least 1.01 so the band always stays in
// view.
constexpr double kBandFraction = 0.01;

// Dashes tell the markers apart on paper, as the window's and the page's do.
constexpr LineStyle kMagnitude{"magnitude", ""};
constexpr LineStyle kPhase{"phase", "7 3"};
constexpr LineStyle kCrossover{"crossover marker", "5 4"};
constexpr LineStyle kPhaseReference{"phase-reference marker", "1.5 3"};
constexpr LineStyle kPhaseMargin{"phase-margin marker", ""};
constexpr LineStyle kResponse{"response", ""};
constexpr LineStyle kSettling{"settling marker", "5 4"};
constexpr LineStyle kEstimate{"estimate marker", "8 3 2 3"};
constexpr LineStyle kBus{"bus", ""};
constexpr LineStyle kTarget{"target marker", ""};
constexpr LineStyle kSwitch{"switch marker", "2 4"};
constexpr LineStyle kSimulated{"simulated marker", "8 4"};

// Dereferences the min and max it finds, so items must not be empty. It returns the lowest and
// highest value(item).
template <typename Item, typename Value>
std::pair<double, double> rangeOf(const std::vector<Item>& items, Value value) {
    const auto [low, high] =
        std::minmax_element(items.begin(), items.end(),
                            [&](const Item& a, const Item& b) { return value(a) < value(b); });
    return {value(*low), value(*high)};
}

// The x axis runs from the first to the last point on a log scale, so points must not be empty.
// The phase axis always includes −180° with 10° of room; a phase from −150 to −100 gives an axis
// from −190 to −90 before niceAxis rounds it.
std::string bodePlot(const Evaluation& evaluation) {
    const std::vector<core::FrequencyPoint>& points = evaluation.frequencyPoints;
    const core::LoopFigures& figures = evaluation.figures;
    const core::SiPrefix prefix = core::siPrefixFor(figures.crossoverHz);
    std::vector<Point> magnitude;
    std::vector<Point> phase;
    for (const core::FrequencyPoint& point : points) {
        magnitude.push_back({point.hz / prefix.factor, point.openLoopDb});
        phase.push_back({point.hz / prefix.factor, point.openLoopPhaseDeg});
    }
    const auto [dbLow, dbHigh] =
        rangeOf(points, [](const core::FrequencyPoint& p) { return p.openLoopDb; });
    const auto [phaseLow, phaseHigh] =
        rangeOf(points, [](const core::FrequencyPoint& p) { return p.openLoopPhaseDeg; });
    svg::Plot plot("bode", "Open loop (Bode plot)",
                   {magnitude.front().x, magnitude.back().x, svg::Scale::Log,
                    "Frequency (" + std::string(prefix.symbol) + "Hz)"},
                   svg::niceAxis(dbLow, dbHigh, "Magnitude (dB)"),
                   svg::niceAxis(std::min(phaseLow, kPhaseReferenceDeg) - 10.0, phaseHigh + 10.0,
                                 "Phase (\xC2\xB0)"));
    plot.curve(magnitude, Side::Left, kMagnitude, "Magnitude");
    plot.curve(phase, Side::Right, kPhase, "Phase");
    const double crossover = figures.crossoverHz / prefix.factor;
    plot.verticalMarker(crossover, kCrossover, "Crossover");
    plot.horizontalMarker(kPhaseReferenceDeg, Side::Right, kPhaseReference,
                          "\xE2\x88\x92"
                          "180\xC2\xB0");
    // The margin is the phase's distance above −180° at the crossover.
    plot.segment(crossover, kPhaseReferenceDeg, kPhaseReferenceDeg + figures.phaseMarginDeg,
                 Side::Right, kPhaseMargin, "Phase margin");
    return plot.svg();
}

// The output axis spans at least 0 to 1.01 whatever the response does. The flag is set on every
// call, in the scaled unit of the time axis.
std::string stepPlot(const Evaluation& evaluation, bool& lockTimeBeyondAxis) {
    const std::vector<core::TimePoint>& points = evaluation.timePoints;
    const core::LoopFigures& figures = evaluation.figures;
    const core::SiPrefix prefix = core::siPrefixFor(figures.settlingTimeSeconds);
    std::vector<Point> response;
    for (const core::TimePoint& point : points) {
        response.push_back({point.seconds / prefix.factor, point.output});
    }
    const auto [low, high] = rangeOf(points, [](const core::TimePoint& p) { return p.output; });
    const svg::Axis time =
        svg::niceAxis(0.0, response.back().x, "Time (" + std::string(prefix.symbol) + "s)");
    svg::Plot plot("step", "Step response", time,
                   svg::niceAxis(std::min(low, 0.0), std::max(high, 1.0 + kBandFraction),
                                 "Output (final value = 1)"));
    plot.band(1.0 - kBandFraction, 1.0 + kBandFraction, Side::Left, "band",
              "\xC2\xB1"
              "1 % band");
    plot.curve(response, Side::Left, kResponse, "Step response");
    plot.verticalMarker(figures.settlingTimeSeconds / prefix.factor, kSettling, "Settling time");
    const double lockTime = evaluation.design.lockTimeSeconds / prefix.factor;
    lockTimeBeyondAxis = lockTime > time.high;
    // Beyond the axis the caption says where it lies instead of squeezing the response.
    if (!lockTimeBeyondAxis) {
        plot.verticalMarker(lockTime, kEstimate, std::string(core::kLockTimeRowName));
    }
    return plot.svg();
}

// The bus curve is the averaged VCO halved. The band is target × pct / 100, so 24 MHz at 1 % gives
// ±0.24 MHz. The y axis is widened to hold both the band and every sample.
std::string lockPlot(const Evaluation& evaluation) {
    const core::LockResult& lock = *evaluation.lock;
    const core::SiPrefix prefix = core::siPrefixFor(lock.spanSeconds);
    std::vector<Point> bus;
    for (const core::LockSample& sample : lock.trajectory) {
        bus.push_back({sample.seconds / prefix.factor, sample.averageVcoMHz / 2.0});
    }
    const double target = evaluation.clock.busMHz;
    const double bandPct = evaluation.request.lock.lockBandPct;
    const double band = target * bandPct / 100.0;
    double busLow = target - band;
    double busHigh = target + band;
    for (const Point& point : bus) {
        busLow = std::min(busLow, point.y);
        busHigh = std::max(busHigh, point.y);
    }
    // As the window's: the estimate stays on the plot when it lies beyond the run.
    const svg::Axis time =
        svg::niceAxis(0.0, std::max(lock.spanSeconds, lock.estimateSeconds) / prefix.factor,
                      "Time (" + std::string(prefix.symbol) + "s)");
    svg::Plot plot("lock", std::string(core::kLockPlotTitle), time,
                   svg::niceAxis(busLow, busHigh, std::string(core::kLockBusAxisCaption)));
    // The pump leaves acquisition once and never returns; without a switch it never left.
    const std::optional<double> switchAt = lock.switchTimeSeconds;
    // Acquisition is shaded up to the switch. Without a switch it runs to the last sample, or
    // stays empty when there are no samples.
    plot.hatchedRange(0.0,
                      switchAt ? *switchAt / prefix.factor : (bus.empty() ? 0.0 : bus.back().x),
                      "acquisition", std::string(core::kAcquisitionLegend));
    plot.band(target - band, target + band, Side::Left, "band",
              std::string(core::kLockBandName) + " \xC2\xB1" + core::percentText(bandPct) + " %");
    plot.horizontalMarker(target, Side::Left, kTarget, std::string(core::kTargetBusLegend));
    plot.curve(bus, Side::Left, kBus, std::string(core::kBusCurveLegend));
    if (switchAt) {
        plot.verticalMarker(*switchAt / prefix.factor, kSwitch, std::string(core::kSwitchLegend));
    }
    if (lock.lockTimeSeconds) {
        plot.verticalMarker(*lock.lockTimeSeconds / prefix.factor, kSimulated,
                            std::string(core::kSimulatedLockRowName));
    }
    plot.verticalMarker(lock.estimateSeconds / prefix.factor, kEstimate,
                        std::string(core::kEstimateLegend));
    return plot.svg();
}

}  // namespace

// The lock-time text reads lockValue as milliseconds. The lock plot and its caption dereference
// evaluation.lock, so this needs an evaluation of Command::Report.
ReportPlots reportPlots(const Evaluation& evaluation) {
    ReportPlots plots;
    const std::string lockTimeText = evaluation.texts.lockValue + " ms";
    bool lockTimeBeyondAxis = false;
    plots.bode = bodePlot(evaluation);
    plots.bodeCaption = core::bodeMarkersText(evaluation.figures);
    plots.step = stepPlot(evaluation, lockTimeBeyondAxis);
    plots.stepCaption = core::stepMarkersText(evaluation.figures, lockTimeText, lockTimeBeyondAxis);
    plots.lock = lockPlot(evaluation);
    plots.lockCaption = core::lockMarkersText(*evaluation.lock, evaluation.clock.busMHz,
                                              evaluation.request.lock.lockBandPct);
    return plots;
}

}  // namespace report
