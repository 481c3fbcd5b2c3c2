/*
 * Computes the small-signal figures of the locked loop from its parts. Parameters are checked
 * first, then reduced to a dimensionless form: ω0 together with α and β, which are the filter's
 * time constants scaled by ω0. The helpers in loop_response and step_response solve for the
 * crossings and the step modes from that form, and their results are scaled back to hertz and
 * seconds. A tolerance sweep reruns the single-loop analysis for every component combination and
 * keeps each figure's range, where a NaN from any run makes the range unknown. The frequency and
 * step curves use the same normalisation, so they agree with the figures.
 */
#include "core/loop_analysis.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "core/loop_response.h"
#include "core/step_response.h"

namespace core {

namespace {

constexpr double kPi = std::numbers::pi;
// The value of any figure that cannot be computed.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// std::isfinite rejects NaN and both infinities, so each check below also excludes them.
bool isPositive(double value) {
    return std::isfinite(value) && value > 0.0;
}

bool isValid(const LoopParameters& loop) {
    return isPositive(loop.gainProduct) && loop.loopDivision > 0 && isPositive(loop.referenceHz) &&
           isPositive(loop.resistanceOhms) && isPositive(loop.capacitanceFarads) &&
           isPositive(loop.parallelCapacitanceFarads);
}

// C and Cp in series, always smaller than either one: C = 10 nF with Cp = 1 nF gives 10/11 nF ≈
// 0.909 nF.
double seriesCapacitance(const LoopParameters& loop) {
    const double c = loop.capacitanceFarads;
    const double cp = loop.parallelCapacitanceFarads;
    return c * cp / (c + cp);
}

// Empty for parameters so extreme that ω0, α or β leave the doubles.
std::optional<NormalisedLoop> normalise(const LoopParameters& loop) {
    if (!isValid(loop)) {
        return std::nullopt;
    }
    // ω0 = √(G / (N·(C + Cp))) sets the time scale. α = R·C·ω0 and β = R·Cs·ω0 are the two time
    // constants in that scale.
    const double n = loop.loopDivision;
    const double omega0 = std::sqrt(
        loop.gainProduct / (n * (loop.capacitanceFarads + loop.parallelCapacitanceFarads)));
    const NormalisedLoop normalised{omega0, loop.resistanceOhms * loop.capacitanceFarads * omega0,
                                    loop.resistanceOhms * seriesCapacitance(loop) * omega0};
    // Valid inputs can still overflow to infinity or underflow to zero here, and this check
    // catches both.
    if (!(isPositive(normalised.omega0) && isPositive(normalised.alpha) &&
          isPositive(normalised.beta))) {
        return std::nullopt;
    }
    return normalised;
}

// One NaN for each of the ten fields, in the order LoopFigures declares them.
LoopFigures unknownFigures() {
    return {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
}

// The nominal factor 1.0 sits at index 0, which the sweep relies on to skip the nominal
// combination.
struct ToleranceFactors {
    std::array<double, 3> values;  // the nominal factor first
    std::size_t count;
};

// A zero tolerance gives one factor, so that identical combinations are analysed once.
ToleranceFactors factorsOf(double percent) {
    // A tolerance of 5 gives {1, 0.95, 1.05} with a count of 3. Exactly 0 gives a count of 1, so
    // that axis adds no repeats.
    if (percent == 0.0) {
        return {{1.0, 1.0, 1.0}, 1};
    }
    return {{1.0, 1.0 - percent / 100.0, 1.0 + percent / 100.0}, 3};
}

// Like std::min and std::max, except that a NaN on either side wins.
double lower(double a, double b) {
    // Once a range bound is NaN it stays NaN, because a NaN on either side wins.
    return std::isnan(a) || std::isnan(b) ? kNaN : (b < a ? b : a);
}
double higher(double a, double b) {
    return std::isnan(a) || std::isnan(b) ? kNaN : (b > a ? b : a);
}

}  // namespace

LoopParameters loopParametersOf(const ClockFrequencies& clock, const FilterDesign& design) {
    // The reference is converted from MHz to Hz, and the fitted Cp is taken as a tenth of C.
    return {design.gainProduct,    clock.loopDivision,       clock.referenceMHz * 1e6,
            design.resistanceOhms, design.capacitanceFarads, design.capacitanceFarads / 10.0};
}

// The order matches the Figure enum. The tolerance sweep walks this table through member pointers,
// so a figure missing here gets no minimum or maximum.
const std::array<FigureInfo, kFigureCount> kFigureInfo{{
    {Figure::NaturalFrequency, &LoopFigures::naturalFrequencyHz, "natural_frequency_hz"},
    {Figure::DampingRatio, &LoopFigures::dampingRatio, "damping_ratio"},
    {Figure::Crossover, &LoopFigures::crossoverHz, "crossover_hz"},
    {Figure::PhaseMargin, &LoopFigures::phaseMarginDeg, "phase_margin_deg"},
    {Figure::ClosedLoopBandwidth, &LoopFigures::closedLoopBandwidthHz, "closed_loop_bandwidth_hz"},
    {Figure::Peaking, &LoopFigures::peakingDb, "peaking_db"},
    {Figure::Overshoot, &LoopFigures::overshootPct, "overshoot_pct"},
    {Figure::SettlingTime, &LoopFigures::settlingTimeSeconds, "settling_time_s"},
    {Figure::GardnerRatio, &LoopFigures::gardnerRatio, "gardner_ratio"},
    {Figure::ReferenceToCrossover, &LoopFigures::referenceToCrossover, "reference_to_crossover"},
}};

std::string_view warningCode(LoopWarning warning) {
    // SamplingLimit breaks to the return after the switch, so it, and any value outside the enum,
    // gets "sampling-limit".
    switch (warning) {
        case LoopWarning::PhaseMarginLow:
            return "phase-margin-low";
        case LoopWarning::DampingLow:
            return "damping-low";
        case LoopWarning::DampingHigh:
            return "damping-high";
        case LoopWarning::BandwidthHigh:
            return "bandwidth-high";
        case LoopWarning::SamplingLimit:
            break;
    }
    return "sampling-limit";
}

std::string_view warningMessage(LoopWarning warning) {
    switch (warning) {
        case LoopWarning::PhaseMarginLow:
            return "Phase margin is below 45°: expect ringing and a slow settle.";
        case LoopWarning::DampingLow:
            return "Damping ratio is below 0.5: the loop rings and overshoots strongly.";
        case LoopWarning::DampingHigh:
            return "Damping ratio is above 2: the filter zero dominates, so the loop overshoots "
                   "despite the high damping.";
        case LoopWarning::BandwidthHigh:
            return "Crossover is above a tenth of the reference frequency: the continuous loop "
                   "model, and these figures, no longer hold.";
        case LoopWarning::SamplingLimit:
            break;
    }
    return "The loop is at half of Gardner's stability limit or beyond: the sampled loop may "
           "become unstable.";
}

// Every comparison with NaN is false, so a figure that could not be computed raises no warning.
std::vector<LoopWarning> loopWarnings(const LoopFigures& figures) {
    std::vector<LoopWarning> warnings;
    if (figures.phaseMarginDeg < 45.0) {
        warnings.push_back(LoopWarning::PhaseMarginLow);
    }
    if (figures.dampingRatio < 0.5) {
        warnings.push_back(LoopWarning::DampingLow);
    }
    if (figures.dampingRatio > 2.0) {
        warnings.push_back(LoopWarning::DampingHigh);
    }
    if (figures.referenceToCrossover < 10.0) {
        warnings.push_back(LoopWarning::BandwidthHigh);
    }
    if (figures.gardnerRatio >= 0.5) {
        warnings.push_back(LoopWarning::SamplingLimit);
    }
    return warnings;
}

LoopFigures analyseLoop(const LoopParameters& loop) {
    LoopFigures figures = unknownFigures();
    if (!isValid(loop)) {
        return figures;
    }
    const double g = loop.gainProduct;
    const double n = loop.loopDivision;
    const double r = loop.resistanceOhms;
    const double c = loop.capacitanceFarads;
    const double fref = loop.referenceHz;

    // The closed forms, each exactly as defined.
    figures.naturalFrequencyHz = std::sqrt(g / (n * c)) / (2.0 * kPi);
    figures.dampingRatio = (r / 2.0) * std::sqrt(g * c / n);
    const double omegaN = 2.0 * kPi * figures.naturalFrequencyHz;
    const double omegaRef = 2.0 * kPi * fref;
    // Uses ωn = 2π·fn from just above. The header says the sampled loop is stable while this ratio
    // is below 1.
    figures.gardnerRatio = omegaN * omegaN * kPi * (omegaRef * r * c + kPi) / (omegaRef * omegaRef);

    const std::optional<NormalisedLoop> normalised = normalise(loop);
    // Normalisation can fail even when the parameters are valid. Then only fn, ζ and the Gardner
    // ratio are filled in, and the rest stay NaN.
    if (!normalised) {
        return figures;
    }
    const double omega0 = normalised->omega0;
    // crossoverPoint gives x = u², the squared frequency in units of ω0, as frequencyResponse
    // feeds x to the gain functions. The root of x times ω0 is the angular crossover, and dividing
    // by 2π gives hertz.
    figures.crossoverHz = omega0 * std::sqrt(crossoverPoint(*normalised)) / (2.0 * kPi);
    const double omegaC = 2.0 * kPi * figures.crossoverHz;
    // The open loop's phase is −180° + atan(ω·a) − atan(ω·b), so the margin is the lead of the two
    // atan terms.
    figures.phaseMarginDeg =
        (std::atan(omegaC * r * c) - std::atan(omegaC * r * seriesCapacitance(loop))) * 180.0 / kPi;
    figures.closedLoopBandwidthHz = omega0 * std::sqrt(halfPowerPoint(*normalised)) / (2.0 * kPi);
    // peakPowerGain is a squared magnitude, so 10·log10 yields decibels.
    figures.peakingDb = 10.0 * std::log10(peakPowerGain(*normalised));
    figures.referenceToCrossover = fref / figures.crossoverHz;

    // Cs < C keeps α > β, the loop's stability condition, unless Cp dwarfs C beyond rounding.
    if (normalised->alpha > normalised->beta) {
        // Step settling time is in units of 1/ω0, so dividing by ω0 gives seconds. When α ≤ β, the
        // overshoot and settling time stay NaN.
        const StepFigures step = stepFigures(stepModes(normalised->alpha, normalised->beta));
        figures.overshootPct = 100.0 * step.overshoot;
        figures.settlingTimeSeconds = step.settlingTime / omega0;
    }
    return figures;
}

LoopAnalysis analyseLoop(const LoopParameters& loop, const Tolerances& tolerances) {
    // Minimum and maximum start from the nominal figures, and the warnings come from the nominal
    // figures alone.
    LoopAnalysis analysis;
    analysis.nominal = analyseLoop(loop);
    analysis.minimum = analysis.nominal;
    analysis.maximum = analysis.nominal;
    analysis.warnings = loopWarnings(analysis.nominal);

    const ToleranceFactors r = factorsOf(tolerances.resistancePct);
    const ToleranceFactors c = factorsOf(tolerances.capacitancePct);
    const ToleranceFactors g = factorsOf(tolerances.gainPct);
    // The defaults of 5 % on R, 10 % on C and Cp, and 0 % on G give 3·3·3·1 = 27 combinations, of
    // which 26 are variants.
    for (std::size_t ir = 0; ir < r.count; ++ir) {
        for (std::size_t ic = 0; ic < c.count; ++ic) {
            for (std::size_t icp = 0; icp < c.count; ++icp) {
                for (std::size_t ig = 0; ig < g.count; ++ig) {
                    // Only the all-zero index sum is all-nominal, since index 0 is always factor
                    // 1.0.
                    if (ir + ic + icp + ig == 0) {
                        continue;  // the nominal loop, already analysed
                    }
                    LoopParameters variant = loop;
                    variant.resistanceOhms *= r.values[ir];
                    variant.capacitanceFarads *= c.values[ic];
                    // Cp shares the capacitance factors but has its own index, so C and Cp move
                    // independently of each other.
                    variant.parallelCapacitanceFarads *= c.values[icp];
                    variant.gainProduct *= g.values[ig];
                    const LoopFigures figures = analyseLoop(variant);
                    for (const FigureInfo& info : kFigureInfo) {
                        analysis.minimum.*info.value =
                            lower(analysis.minimum.*info.value, figures.*info.value);
                        analysis.maximum.*info.value =
                            higher(analysis.maximum.*info.value, figures.*info.value);
                    }
                }
            }
        }
    }
    return analysis;
}

// Returns nothing for fewer than two points, a loop that cannot be normalised, or an unknown
// crossover.
std::vector<FrequencyPoint> frequencyResponse(const LoopParameters& loop,
                                              const LoopFigures& figures, int points) {
    std::vector<FrequencyPoint> curve;
    const std::optional<NormalisedLoop> normalised = normalise(loop);
    if (points < 2 || !normalised || !isPositive(figures.crossoverHz)) {
        return curve;
    }
    const double a = loop.resistanceOhms * loop.capacitanceFarads;
    const double b = loop.resistanceOhms * seriesCapacitance(loop);
    const double first = figures.crossoverHz / 1000.0;
    const double last = figures.crossoverHz * 1000.0;
    curve.reserve(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        // The frequencies span six decades: with 7 points they are fc/1000, fc/100, … up to
        // fc·1000. The last point is set exactly so that rounding in std::pow cannot miss the end.
        const double hz = i == points - 1 ? last : first * std::pow(1e6, i / (points - 1.0));
        const double omega = 2.0 * kPi * hz;
        const double u = omega / normalised->omega0;
        const double x = u * u;
        // The gains are power ratios, so 10·log10 gives the magnitude in dB.
        curve.push_back({hz, 10.0 * std::log10(openLoopPowerGain(*normalised, x)),
                         -180.0 + (std::atan(omega * a) - std::atan(omega * b)) * 180.0 / kPi,
                         10.0 * std::log10(closedLoopPowerGain(*normalised, x))});
    }
    return curve;
}

std::vector<TimePoint> stepResponse(const LoopParameters& loop, const LoopFigures& figures,
                                    int points) {
    // A NaN settling time makes the end NaN, and the overload then returns an empty curve.
    return stepResponse(loop, 1.5 * figures.settlingTimeSeconds, points);
}

std::vector<TimePoint> stepResponse(const LoopParameters& loop, double lastSeconds, int points) {
    std::vector<TimePoint> curve;
    const std::optional<NormalisedLoop> normalised = normalise(loop);
    // α > β is required here as well, the same condition under which the analysis computes step
    // figures.
    if (points < 2 || !normalised || !(normalised->alpha > normalised->beta) ||
        !isPositive(lastSeconds)) {
        return curve;
    }
    const StepModes modes = stepModes(normalised->alpha, normalised->beta);
    curve.reserve(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        // The times are evenly spaced: 3 points over 2 µs give 0, 1 µs and 2 µs, with the end set
        // exactly.
        const double seconds = i == points - 1 ? lastSeconds : lastSeconds * i / (points - 1.0);
        // sampleStep works in normalised time ω0·t and reports the deviation from the final value,
        // so the output is 1 plus that error.
        curve.push_back({seconds, 1.0 + sampleStep(modes, normalised->omega0 * seconds).error});
    }
    return curve;
}

}  // namespace core
