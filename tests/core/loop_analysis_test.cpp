/*
 * Tests the loop analysis against computations made independently here. These include the open and
 * closed loop built in complex arithmetic, a golden-section peak search, closed forms of the
 * second-order loop reached as Cp shrinks, and a step response integrated by integratedStep. The
 * worked example, the drawer parts and the variants of withParts all start from the same clock of
 * 8 MHz, REFDV 0 and SYNR 2. Every figure is reached through the member pointer kFigureInfo holds
 * for it, so a test can loop over all figures by key. Further tests cover tolerance ranges over
 * every part combination, warnings, curve sampling, and invalid or extreme inputs that must give
 * NaN without hanging.
 */
#include "core/loop_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "integrated_step.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Machine epsilon, the unit of the few-ulp bound on the closed-form figures.
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// 8 MHz, REFDV 0, SYNR 2, Medium, E24: G = 310.42215285100514, N = 6, R = 5100, C = 2.2 nF.
core::LoopParameters workedExample() {
    const core::ClockFrequencies clock = core::computeClock(8.0f, 0, 2);
    const core::DesignInputs inputs{8.0f, 0, 2, core::StabilityMargin::Medium,
                                    core::ResistorSeries::E24};
    // loopParametersOf joins the designed gain and parts with what the clock supplies, giving the
    // loop the other tests start from.
    return core::loopParametersOf(clock,
                                  core::designFilter(inputs, clock, core::DeviceConstants{}));
}

// Keeps the worked example's gain, division and reference and replaces only the three filter
// parts, so a case varies the filter alone.
core::LoopParameters withParts(double ohms, double farads, double parallelFarads) {
    core::LoopParameters loop = workedExample();
    loop.resistanceOhms = ohms;
    loop.capacitanceFarads = farads;
    loop.parallelCapacitanceFarads = parallelFarads;
    return loop;
}

// The parts already in the drawer: 10 kΩ and 4.7 nF, with Cp = C / 10.
core::LoopParameters drawerParts() {
    const core::ClockFrequencies clock = core::computeClock(8.0f, 0, 2);
    // Reuses the worked example's gain, so the two examples differ only in what the filter design
    // carries.
    return core::loopParametersOf(
        clock, core::FilterDesign{workedExample().gainProduct, 4.7e-9, 10000.0, 0.0});
}

// Cs = C·Cp / (C + Cp), the two capacitors in series. For example, 2.2 nF and 0.22 nF give 0.484 /
// 2.42 = 0.2 nF.
double seriesCapacitance(const core::LoopParameters& loop) {
    return loop.capacitanceFarads * loop.parallelCapacitanceFarads /
           (loop.capacitanceFarads + loop.parallelCapacitanceFarads);
}

// L(j2πf) straight from the definition, in complex arithmetic.
std::complex<double> openLoop(const core::LoopParameters& loop, double hz) {
    // L(s) = G·(1 + sRC) / (N·s²·(C + Cp)·(1 + sR·Cs)) at s = j2πf. The zero sits at 1 / (RC), and
    // the extra pole at 1 / (R·Cs) lies above it because Cs < C.
    const std::complex<double> s(0.0, 2.0 * kPi * hz);
    const double r = loop.resistanceOhms;
    return loop.gainProduct * (1.0 + s * r * loop.capacitanceFarads) /
           (static_cast<double>(loop.loopDivision) * s * s *
            (loop.capacitanceFarads + loop.parallelCapacitanceFarads) *
            (1.0 + s * r * seriesCapacitance(loop)));
}

std::complex<double> closedLoop(const core::LoopParameters& loop, double hz) {
    const std::complex<double> l = openLoop(loop, hz);
    // The unity-feedback closed loop H = L / (1 + L).
    return l / (1.0 + l);
}

double relativeError(double value, double expected) {
    // Divides by |expected|, so an expected value of zero gives infinity or NaN, and either fails
    // every EXPECT_LE bound.
    return std::abs(value - expected) / std::abs(expected);
}

// The maximum of a function with one peak in [lo, hi], by golden-section search.
template <class Function>
double peakWithin(Function&& f, double lo, double hi) {
    // Each pass keeps the side whose probe is higher and shrinks [lo, hi] by the factor 0.618…, so
    // 100 passes narrow the interval far below double precision. Both probes are evaluated afresh
    // on every pass.
    for (int i = 0; i < 100; ++i) {
        const double left = hi - (hi - lo) * 0.6180339887498949;
        const double right = lo + (hi - lo) * 0.6180339887498949;
        if (f(left) < f(right)) {
            lo = left;
        } else {
            hi = right;
        }
    }
    // Returns the function's value at the peak, not where the peak lies.
    return f((lo + hi) / 2.0);
}

std::string_view keyOf(core::Figure figure) {
    // Indexes kFigureInfo by the enumerator's value. The key-order test checks that this index
    // matches each entry's own figure.
    return core::kFigureInfo[static_cast<std::size_t>(figure)].key;
}

// y(t) of the loop at i·step, integrated independently of the sum of modes.
std::vector<double> integratedOutput(const core::LoopParameters& loop, double step,
                                     std::size_t count) {
    // With k = G / (N·(C + Cp)), a = RC and b = R·Cs, the open loop is k(1 + as) / (s²(1 + bs)).
    // These three numbers are all integratedStep is given.
    const double k = loop.gainProduct / (loop.loopDivision *
                                         (loop.capacitanceFarads + loop.parallelCapacitanceFarads));
    const double a = loop.resistanceOhms * loop.capacitanceFarads;
    const double b = loop.resistanceOhms * seriesCapacitance(loop);
    std::vector<double> output;
    for (const IntegratedState& state : integratedStep(k, a, b, step, count)) {
        // One output per state integratedStep returns, read as k·(x + a·v). Callers treat sample i
        // as time i·step.
        output.push_back(k * (state.x + a * state.v));
    }
    return output;
}

struct FigureCase {
    core::Figure figure;
    double quoted;      // the figure as quoted with the example, if it is
    double quotedUnit;  // the unit of its last digit, 0 where it is not quoted
    double precise;     // from 40-digit arithmetic on the same doubles
};

TEST(LoopAnalysis, ReproducesTheWorkedExamples) {
    struct Example {
        const char* name;
        core::LoopParameters loop;
        std::vector<FigureCase> figures;
    };
    using core::Figure;
    // Only the designed parts carry quoted figures throughout. The drawer parts quote damping,
    // phase margin and overshoot, and a quotedUnit of 0 skips the quoted check for the rest.
    const Example examples[] = {
        {"designed parts",
         workedExample(),
         {{Figure::NaturalFrequency, 24406.7, 0.1, 24406.725645528705097},
          {Figure::DampingRatio, 0.86030, 1e-5, 0.86030460764487893448},
          {Figure::Crossover, 39349.6, 0.1, 39349.565984463430905},
          {Figure::PhaseMargin, 56.022, 1e-3, 56.022488867320153909},
          // 62444.545 Hz rounds to 62444.5; at 62444.6 Hz |H|² is already 1/2 − 9.5e-7.
          {Figure::ClosedLoopBandwidth, 62444.5, 0.1, 62444.545284251634551},
          {Figure::Peaking, 2.2236, 1e-4, 2.2236349094021009043},
          {Figure::Overshoot, 23.264, 1e-3, 23.264258130509510822},
          {Figure::SettlingTime, 34.386e-6, 1e-9, 3.438600483649555285e-5},
          {Figure::GardnerRatio, 0.016583, 1e-6, 0.016583039486465272051},
          {Figure::ReferenceToCrossover, 203.31, 0.01, 203.30592726635604027}}},
        {"drawer parts",
         drawerParts(),
         {{Figure::NaturalFrequency, 0.0, 0.0, 16698.287368033063315},
          {Figure::DampingRatio, 2.4656, 1e-4, 2.4655831953783639879},
          {Figure::Crossover, 0.0, 0.0, 46761.908236436724356},
          {Figure::PhaseMargin, 34.40, 0.01, 34.397839097577973609},
          {Figure::ClosedLoopBandwidth, 0.0, 0.0, 75389.753397356263774},
          {Figure::Peaking, 0.0, 0.0, 4.5743719410175828034},
          {Figure::Overshoot, 39.10, 0.01, 39.095726648583918052},
          {Figure::SettlingTime, 0.0, 0.0, 7.1628906562386840093e-5},
          {Figure::GardnerRatio, 0.0, 0.0, 0.032378640444482334365},
          {Figure::ReferenceToCrossover, 0.0, 0.0, 171.07941702358558667}}},
    };
    for (const Example& example : examples) {
        const core::LoopFigures figures = core::analyseLoop(example.loop);
        for (const FigureCase& c : example.figures) {
            SCOPED_TRACE(testing::Message() << example.name << ", " << keyOf(c.figure));
            // Reads the figure through the member pointer kFigureInfo stores for it.
            const double value =
                figures.*core::kFigureInfo[static_cast<std::size_t>(c.figure)].value;
            if (c.quotedUnit > 0.0) {
                // Within half a unit of the last quoted digit, so the quoted number must be the
                // figure correctly rounded.
                EXPECT_NEAR(value, c.quoted, c.quotedUnit / 2.0);
            }
            // The closed forms to a few ulps, the solved figures far below 1e-6.
            const bool closedForm = c.figure == Figure::NaturalFrequency ||
                                    c.figure == Figure::DampingRatio ||
                                    c.figure == Figure::GardnerRatio;
            // 4·epsilon is about 8.9e-16 relative. The solved figures must agree with the 40-digit
            // values to 1e-13.
            EXPECT_LE(relativeError(value, c.precise), closedForm ? 4.0 * kEpsilon : 1e-13);
        }
    }
}

TEST(LoopAnalysis, WarnsAboutTheDrawerPartsOnly) {
    // With default tolerances, the designed parts must raise nothing. The drawer parts must raise
    // low phase margin (34.40°) and then high damping (2.4656), and EXPECT_EQ on the vectors
    // checks that order too.
    EXPECT_TRUE(core::analyseLoop(workedExample(), core::Tolerances{}).warnings.empty());
    const std::vector<core::LoopWarning> expected{core::LoopWarning::PhaseMarginLow,
                                                  core::LoopWarning::DampingHigh};
    EXPECT_EQ(core::analyseLoop(drawerParts(), core::Tolerances{}).warnings, expected);
}

// Loops across the range of damping and of Cp / C, each ending the search for turns of its step
// response in another way.
std::vector<core::LoopParameters> variedLoops() {
    return {workedExample(),
            drawerParts(),                        // real pole slower than the ringing pair
            withParts(1500.0, 2.2e-9, 2.2e-10),   // light damping: the turns repeat
            withParts(47000.0, 2.2e-9, 2.2e-10),  // ζ 7.9, ringing at the filter's own pole
            withParts(5100.0, 2.2e-9, 2.2e-12),   // nearly second order
            withParts(5100.0, 2.2e-9, 6.8e-9),    // Cp above C
            withParts(17800.0, 2.2e-9, 2.2e-11),  // the slow real pole soon ends the turns
            withParts(1.0e6, 1.0e-6, 1.0e-9)};    // ζ 3600: 670 half periods of ringing
}

TEST(LoopAnalysis, CrossingsSolveTheirDefiningEquations) {
    for (const core::LoopParameters& loop : variedLoops()) {
        SCOPED_TRACE(testing::Message()
                     << "R " << loop.resistanceOhms << ", C " << loop.capacitanceFarads << ", Cp "
                     << loop.parallelCapacitanceFarads);
        const core::LoopFigures figures = core::analyseLoop(loop);
        // At the reported crossover |L| must be 1 to 1e-13, and the phase margin must equal 180°
        // plus the phase of L there.
        const std::complex<double> atCrossover = openLoop(loop, figures.crossoverHz);
        EXPECT_NEAR(std::abs(atCrossover), 1.0, 1e-13);
        EXPECT_LE(
            relativeError(figures.phaseMarginDeg, 180.0 + std::arg(atCrossover) * 180.0 / kPi),
            1e-12);
        // |H|² is ½ at the bandwidth, and |H| 0.1 % higher in frequency must already be below √½,
        // so H is falling through the half-power point there.
        EXPECT_NEAR(std::norm(closedLoop(loop, figures.closedLoopBandwidthHz)), 0.5, 1e-13);
        EXPECT_LT(std::abs(closedLoop(loop, figures.closedLoopBandwidthHz * 1.001)),
                  std::sqrt(0.5));

        // No frequency of a grid peaks higher, and a golden-section search about the grid's
        // best point finds the same peak.
        const auto gainDb = [&loop, &figures](double decades) {
            return 20.0 * std::log10(std::abs(
                              closedLoop(loop, figures.crossoverHz * std::pow(10.0, decades))));
        };
        // 6000 steps of 0.001 decade from −3 to +3 decades.
        const double spacing = 6.0 / 6000.0;
        double best = -3.0;
        for (double decades = -3.0; decades <= 3.0; decades += spacing) {
            // The 1e-12 dB slack lets a grid point beside the peak round just above the reported
            // value.
            EXPECT_LE(gainDb(decades), figures.peakingDb + 1e-12);
            if (gainDb(decades) > gainDb(best)) {
                best = decades;
            }
        }
        // The grid locates the peak only to one step. The golden-section search within one step on
        // either side must then reach the reported peaking to 1e-10 dB.
        EXPECT_NEAR(peakWithin(gainDb, best - spacing, best + spacing), figures.peakingDb, 1e-10);
    }
}

// Cp → 0 leaves the type-2 second-order loop with a zero, H = (1 + 2ζp) / (p² + 2ζp + 1) in
// units of ωn, whose figures have closed forms and whose step response
// y − 1 = e^(−ζτ)·(−cos ωdτ + ζ·sin(ωdτ) / ωd) (cosh and sinh above ζ = 1) is evaluated here
// by brute force.
double secondOrderError(double zeta, double tau) {
    // Below ζ = 1 the poles are complex with ωd = √(1 − ζ²). Otherwise they are real, and w = √(ζ²
    // − 1) gives the two decay rates ζ − w and ζ + w.
    if (zeta < 1.0) {
        const double wd = std::sqrt(1.0 - zeta * zeta);
        return std::exp(-zeta * tau) * (-std::cos(wd * tau) + zeta * std::sin(wd * tau) / wd);
    }
    const double w = std::sqrt(zeta * zeta - 1.0);
    // At τ = 0 both branches give −1: 0.5(ζ/w − 1) − 0.5(ζ/w + 1) = −1, matching −cos 0 below ζ =
    // 1.
    return 0.5 * std::exp((w - zeta) * tau) * (zeta / w - 1.0) -
           0.5 * std::exp((-w - zeta) * tau) * (zeta / w + 1.0);
}

double secondOrderOvershoot(double zeta) {
    const double step = 1e-3;
    double best = 0.0;
    double bestTau = 0.0;
    // Scans τ, in units of 1 / ωn, from 0 to 20 in steps of 1e-3 for the largest positive error,
    // then refines within one step on either side of it.
    for (double tau = 0.0; tau < 20.0; tau += step) {
        if (secondOrderError(zeta, tau) > best) {
            best = secondOrderError(zeta, tau);
            bestTau = tau;
        }
    }
    const auto error = [zeta](double tau) { return secondOrderError(zeta, tau); };
    return peakWithin(error, bestTau - step, bestTau + step);
}

double secondOrderSettling(double zeta) {
    // Beyond `bound` the envelope is inside the band; walk back to where the response is not.
    const double bound = zeta < 1.0
                             ? std::log(100.0 / std::sqrt(1.0 - zeta * zeta)) / zeta
                             : std::log(100.0 * (1.0 + zeta / std::sqrt(zeta * zeta - 1.0))) /
                                   (zeta - std::sqrt(zeta * zeta - 1.0));
    const double step = 1e-3;
    double tau = bound;
    // At the bound the envelope is exactly 0.01, so the loop steps back at least once and stops at
    // the first τ outside the band.
    while (std::abs(secondOrderError(zeta, tau)) <= 0.01) {
        tau -= step;
    }
    double lo = tau;
    double hi = tau + step;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2.0;
        (std::abs(secondOrderError(zeta, mid)) > 0.01 ? lo : hi) = mid;
    }
    return lo;
}

TEST(LoopAnalysis, ApproachesTheSecondOrderLoopAsCpVanishes) {
    const core::LoopParameters example = workedExample();
    for (const double zeta : {0.001, 0.3, 0.86, 1.5, 3.0}) {
        SCOPED_TRACE(testing::Message() << "ζ " << zeta);
        const double c = 2.2e-9;
        // With Cp negligible, ζ = (R / 2)·√(G·C / N), so this R sets the damping exactly. Cp =
        // C·1e-12 pushes the third pole far above the loop.
        const double r = 2.0 * zeta / std::sqrt(example.gainProduct * c / example.loopDivision);
        const core::LoopFigures figures = core::analyseLoop(withParts(r, c, c * 1e-12));
        ASSERT_LE(relativeError(figures.dampingRatio, zeta), 1e-15);

        // α = 2ζ. In units of ωn with x = ω / ωn, |L(jx)|² = (1 + α²x²) / x⁴.
        const double alpha = 2.0 * zeta;
        const double alpha2 = alpha * alpha;
        const double omegaN = 2.0 * kPi * figures.naturalFrequencyHz;
        // |L| = 1 where x⁴ = 1 + α²x², whose positive root in x² is this value. The phase margin
        // is then atan(αx).
        const double crossover = (alpha2 + std::sqrt(alpha2 * alpha2 + 4.0)) / 2.0;
        EXPECT_LE(relativeError(figures.crossoverHz, omegaN * std::sqrt(crossover) / (2.0 * kPi)),
                  1e-9);
        EXPECT_LE(relativeError(figures.phaseMarginDeg,
                                std::atan(alpha * std::sqrt(crossover)) * 180.0 / kPi),
                  1e-9);
        const double halfPower =
            (2.0 + alpha2 + std::sqrt((2.0 + alpha2) * (2.0 + alpha2) + 4.0)) / 2.0;
        EXPECT_LE(relativeError(figures.closedLoopBandwidthHz,
                                omegaN * std::sqrt(halfPower) / (2.0 * kPi)),
                  1e-9);
        // With u = x², the derivative of |H|² vanishes where α²u² + 2u − 2 = 0, giving this u.
        // peakGain is |H|² there, so the dB value is 10·log10 of it.
        const double peak = (std::sqrt(1.0 + 2.0 * alpha2) - 1.0) / alpha2;
        const double peakGain =
            (1.0 + alpha2 * peak) / ((1.0 - peak) * (1.0 - peak) + alpha2 * peak);
        EXPECT_LE(relativeError(figures.peakingDb, 10.0 * std::log10(peakGain)), 1e-9);
        EXPECT_LE(relativeError(figures.overshootPct, 100.0 * secondOrderOvershoot(zeta)), 1e-9);
        // Multiplying the settling time by ωn puts it in the same units of 1 / ωn as the
        // brute-force search.
        EXPECT_LE(relativeError(figures.settlingTimeSeconds * omegaN, secondOrderSettling(zeta)),
                  1e-9);
    }
}

TEST(LoopAnalysis, StepFiguresAgreeWithIntegratedResponse) {
    for (const core::LoopParameters& loop : variedLoops()) {
        SCOPED_TRACE(testing::Message()
                     << "R " << loop.resistanceOhms << ", C " << loop.capacitanceFarads << ", Cp "
                     << loop.parallelCapacitanceFarads);
        const core::LoopFigures figures = core::analyseLoop(loop);
        // The step is a hundredth of the faster of the filter pole's time R·Cs and the closed-loop
        // bandwidth's time constant. The run covers 1.2 settling times, so the last exit from the
        // band is captured.
        const double fastest = std::min(loop.resistanceOhms * seriesCapacitance(loop),
                                        1.0 / (2.0 * kPi * figures.closedLoopBandwidthHz));
        const double step = 1e-2 * fastest;
        const auto count = static_cast<std::size_t>(1.2 * figures.settlingTimeSeconds / step);
        const std::vector<double> y = integratedOutput(loop, step, count);

        double peak = 0.0;
        std::size_t lastOutside = 0;
        for (std::size_t i = 1; i + 1 < y.size(); ++i) {
            if (y[i] >= y[i - 1] && y[i] >= y[i + 1]) {  // a parabola through the three samples
                const double curvature = y[i - 1] - 2.0 * y[i] + y[i + 1];
                const double slope = (y[i + 1] - y[i - 1]) / 2.0;
                // y[i] − slope² / (2·curvature) is the vertex of that parabola. At a maximum the
                // curvature is negative, so the vertex lies above y[i], and subtracting 1 gives
                // the overshoot.
                peak = std::max(peak, y[i] - slope * slope / (2.0 * curvature) - 1.0);
            }
            // lastOutside ends as the latest sample more than 1 % from the final value.
            if (std::abs(y[i] - 1.0) > 0.01) {
                lastOutside = i;
            }
        }
        EXPECT_LE(relativeError(figures.overshootPct, 100.0 * peak), 1e-7);
        // Linear interpolation between the last sample outside the band and the next.
        const double above = std::abs(y[lastOutside] - 1.0) - 0.01;
        const double below = std::abs(y[lastOutside + 1] - 1.0) - 0.01;
        // above / (above − below) is the fraction of a step at which |y − 1| − 0.01 reaches zero.
        // For example, above 0.002 and below −0.006 give 0.25.
        const double exit = step * (static_cast<double>(lastOutside) + above / (above - below));
        EXPECT_LE(relativeError(figures.settlingTimeSeconds, exit), 1e-6);
    }
}

TEST(StepResponse, MatchesIntegratedResponse) {
    for (const core::LoopParameters& loop : {workedExample(), drawerParts()}) {
        const core::LoopFigures figures = core::analyseLoop(loop);
        // Seven points give six intervals, which the integration below divides into 20000 steps
        // each.
        const std::vector<core::TimePoint> curve = core::stepResponse(loop, figures, 7);
        ASSERT_EQ(curve.size(), 7u);
        const std::size_t stepsPerPoint = 20000;
        // 6·20000 steps span the curve's six intervals, so curve point i falls on integrated
        // sample i·20000. The extra sample holds the last point.
        const std::vector<double> y = integratedOutput(
            loop, curve.back().seconds / (6.0 * stepsPerPoint), 6 * stepsPerPoint + 1);
        for (std::size_t i = 0; i < curve.size(); ++i) {
            EXPECT_NEAR(curve[i].output, y[i * stepsPerPoint], 1e-10) << curve[i].seconds;
        }
    }
}

TEST(StepResponse, RunsEvenlyToOneAndAHalfSettlingTimes) {
    const core::LoopParameters loop = workedExample();
    const core::LoopFigures figures = core::analyseLoop(loop);
    const std::vector<core::TimePoint> curve = core::stepResponse(loop, figures, 301);
    ASSERT_EQ(curve.size(), 301u);
    EXPECT_EQ(curve.front().seconds, 0.0);
    EXPECT_NEAR(curve.front().output, 0.0, 1e-15);
    // Point 200 of 300 intervals lies at 200 / 300 × 1.5 = 1 settling time.
    EXPECT_EQ(curve.back().seconds, 1.5 * figures.settlingTimeSeconds);
    double highest = 0.0;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        EXPECT_NEAR(curve[i].seconds - curve[i - 1].seconds, curve.back().seconds / 300.0, 1e-20);
        highest = std::max(highest, curve[i].output);
    }
    // The 200th point is the settling time itself, on the edge of the band.
    EXPECT_NEAR(std::abs(curve[200].output - 1.0), 0.01, 1e-12);
    EXPECT_LE(std::abs(curve.back().output - 1.0), 0.01);
    // The sampled maximum may not exceed the overshoot, and the 300-point grid must come within
    // 0.1 percentage points of it.
    EXPECT_LE(100.0 * (highest - 1.0), figures.overshootPct + 1e-12);
    EXPECT_GT(100.0 * (highest - 1.0), figures.overshootPct - 0.1);
}

TEST(FrequencyResponse, SpansThreeDecadesEachSideOfTheCrossover) {
    const core::LoopParameters loop = workedExample();
    const core::LoopFigures figures = core::analyseLoop(loop);
    const std::vector<core::FrequencyPoint> curve = core::frequencyResponse(loop, figures, 601);
    ASSERT_EQ(curve.size(), 601u);
    // Six decades over 600 intervals puts points a hundredth of a decade apart, with point 300 at
    // the crossover.
    EXPECT_EQ(curve.front().hz, figures.crossoverHz / 1000.0);
    EXPECT_EQ(curve.back().hz, figures.crossoverHz * 1000.0);
    // Three decades below the crossover the s² term dominates L, so its phase is near −180°.
    EXPECT_NEAR(curve.front().openLoopPhaseDeg, -180.0, 1.0);
    // The middle point is the crossover: 0 dB at a phase of −180° + PM.
    EXPECT_LE(relativeError(curve[300].hz, figures.crossoverHz), 1e-15);
    EXPECT_NEAR(curve[300].openLoopDb, 0.0, 1e-12);
    EXPECT_NEAR(curve[300].openLoopPhaseDeg, -180.0 + figures.phaseMarginDeg, 1e-12);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const core::FrequencyPoint& point = curve[i];
        SCOPED_TRACE(testing::Message() << point.hz << " Hz");
        if (i > 0) {
            EXPECT_GT(point.hz, curve[i - 1].hz);
            // Neighbouring phases must differ by under 1°, so the phase must not wrap between
            // points.
            EXPECT_LT(std::abs(point.openLoopPhaseDeg - curve[i - 1].openLoopPhaseDeg), 1.0);
        }
        const std::complex<double> l = openLoop(loop, point.hz);
        EXPECT_NEAR(point.openLoopDb, 20.0 * std::log10(std::abs(l)), 1e-9);
        EXPECT_NEAR(point.openLoopPhaseDeg, std::arg(l) * 180.0 / kPi, 1e-9);
        EXPECT_NEAR(point.closedLoopDb, 20.0 * std::log10(std::abs(l / (1.0 + l))), 1e-9);
    }
}

TEST(LoopCurves, NeedTwoPointsAndAnAnalysis) {
    const core::LoopParameters loop = workedExample();
    const core::LoopFigures figures = core::analyseLoop(loop);
    // Fewer than two points, including zero and negative counts, must give empty curves.
    for (const int points : {-5, 0, 1}) {
        EXPECT_TRUE(core::frequencyResponse(loop, figures, points).empty());
        EXPECT_TRUE(core::stepResponse(loop, figures, points).empty());
    }
    const std::vector<core::FrequencyPoint> ends = core::frequencyResponse(loop, figures, 2);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].hz, figures.crossoverHz / 1000.0);
    EXPECT_EQ(ends[1].hz, figures.crossoverHz * 1000.0);
    // R = 0 makes every figure NaN. Such figures must give empty curves even for valid parameters.
    const core::LoopFigures unknown = core::analyseLoop(withParts(0.0, 2.2e-9, 2.2e-10));
    EXPECT_TRUE(core::frequencyResponse(loop, unknown, 100).empty());
    EXPECT_TRUE(core::stepResponse(loop, unknown, 100).empty());
}

TEST(LoopWarnings, FollowTheirThresholds) {
    using core::LoopWarning;
    struct Case {
        const char* name;
        core::LoopParameters loop;
        std::vector<LoopWarning> expected;
    };
    // Changes only the reference frequency, which the gardner and fref / fc cases vary.
    const auto atReference = [](core::LoopParameters loop, double hz) {
        loop.referenceHz = hz;
        return loop;
    };
    const double c = 2.2e-9;
    // The names give the figures on either side of each limit: a phase margin near 45°, damping
    // near 0.5 and 2, fref / fc near 10 and a Gardner ratio near 0.5. Expected warnings are listed
    // in the order PhaseMarginLow, damping, BandwidthHigh, SamplingLimit, and the vector
    // comparison requires that order.
    const Case cases[] = {
        {"PM 45.04°, ζ 0.523", withParts(3100.0, c, c / 10), {}},
        {"PM 44.03°, ζ 0.506", withParts(3000.0, c, c / 10), {LoopWarning::PhaseMarginLow}},
        {"ζ 0.489",
         withParts(2900.0, c, c / 10),
         {LoopWarning::PhaseMarginLow, LoopWarning::DampingLow}},
        {"PM 46.06°, ζ 1.687", withParts(10000.0, c, c / 10), {}},
        {"PM 40.94°, ζ 1.991", withParts(11800.0, c, c / 10), {LoopWarning::PhaseMarginLow}},
        {"ζ 2.007",
         withParts(11900.0, c, c / 10),
         {LoopWarning::PhaseMarginLow, LoopWarning::DampingHigh}},
        {"fref / fc 10.17", atReference(workedExample(), 400e3), {}},
        {"fref / fc 9.91", atReference(workedExample(), 390e3), {LoopWarning::BandwidthHigh}},
        {"gardner 0.487", atReference(workedExample(), 310e3), {LoopWarning::BandwidthHigh}},
        {"gardner 0.505",
         atReference(workedExample(), 300e3),
         {LoopWarning::BandwidthHigh, LoopWarning::SamplingLimit}},
        {"gardner 0.551, fref / fc 10.26",
         atReference(drawerParts(), 480e3),
         {LoopWarning::PhaseMarginLow, LoopWarning::DampingHigh, LoopWarning::SamplingLimit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::loopWarnings(core::analyseLoop(c.loop)), c.expected);
    }
}

TEST(LoopWarnings, HaveStableCodesAndASentenceEach) {
    using core::LoopWarning;
    const std::pair<LoopWarning, std::string_view> codes[] = {
        {LoopWarning::PhaseMarginLow, "phase-margin-low"},
        {LoopWarning::DampingLow, "damping-low"},
        {LoopWarning::DampingHigh, "damping-high"},
        {LoopWarning::BandwidthHigh, "bandwidth-high"},
        {LoopWarning::SamplingLimit, "sampling-limit"},
    };
    for (const auto& [warning, code] : codes) {
        EXPECT_EQ(core::warningCode(warning), code);
        const std::string_view message = core::warningMessage(warning);
        // Each message must be a sentence of more than 20 characters ending in a full stop.
        EXPECT_GT(message.size(), 20u) << code;
        EXPECT_EQ(message.back(), '.') << code;
    }
}

TEST(LoopFigures, AreListedWithTheirKeysInOrder) {
    const std::string_view keys[] = {"natural_frequency_hz",
                                     "damping_ratio",
                                     "crossover_hz",
                                     "phase_margin_deg",
                                     "closed_loop_bandwidth_hz",
                                     "peaking_db",
                                     "overshoot_pct",
                                     "settling_time_s",
                                     "gardner_ratio",
                                     "reference_to_crossover"};
    // Aggregate initialization fills the fields in declaration order, so field i holds i + 1, and
    // entry i's member pointer must reach exactly that field.
    const core::LoopFigures numbered{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (std::size_t i = 0; i < core::kFigureCount; ++i) {
        EXPECT_EQ(static_cast<std::size_t>(core::kFigureInfo[i].figure), i);
        EXPECT_EQ(core::kFigureInfo[i].key, keys[i]);
        EXPECT_EQ(numbered.*core::kFigureInfo[i].value, static_cast<double>(i + 1));
    }
}

TEST(LoopTolerances, RangesHoldTheNominalFigures) {
    for (const core::LoopParameters& loop : variedLoops()) {
        const core::LoopAnalysis analysis = core::analyseLoop(loop, core::Tolerances{});
        for (const core::FigureInfo& info : core::kFigureInfo) {
            SCOPED_TRACE(info.key);
            EXPECT_LE(analysis.minimum.*info.value, analysis.nominal.*info.value);
            EXPECT_GE(analysis.maximum.*info.value, analysis.nominal.*info.value);
        }
        // Under the default tolerances the phase margin range must have nonzero width.
        EXPECT_LT(analysis.minimum.phaseMarginDeg, analysis.maximum.phaseMarginDeg);
    }
}

TEST(LoopTolerances, ZeroToleranceGivesTheNominalFigures) {
    const core::LoopAnalysis analysis =
        core::analyseLoop(drawerParts(), core::Tolerances{0.0, 0.0, 0.0});
    for (const core::FigureInfo& info : core::kFigureInfo) {
        EXPECT_EQ(analysis.minimum.*info.value, analysis.nominal.*info.value) << info.key;
        EXPECT_EQ(analysis.maximum.*info.value, analysis.nominal.*info.value) << info.key;
    }
}

// Every one of the 81 combinations, each part at −t, 0 and +t of its own tolerance.
TEST(LoopTolerances, CoverEveryCombination) {
    const core::LoopParameters loop = workedExample();
    // Resistance, capacitance and gain percentages, in the order the loops below use them. Cp
    // shares the capacitance tolerance with C.
    const core::Tolerances tolerances{2.0, 7.0, 3.0};
    const core::LoopAnalysis analysis = core::analyseLoop(loop, tolerances);
    core::LoopFigures lowest = analysis.nominal;
    core::LoopFigures highest = analysis.nominal;
    for (const double r : {-1.0, 0.0, 1.0}) {
        for (const double c : {-1.0, 0.0, 1.0}) {
            for (const double cp : {-1.0, 0.0, 1.0}) {
                for (const double g : {-1.0, 0.0, 1.0}) {
                    core::LoopParameters variant = loop;
                    variant.resistanceOhms *= 1.0 + r * tolerances.resistancePct / 100.0;
                    variant.capacitanceFarads *= 1.0 + c * tolerances.capacitancePct / 100.0;
                    variant.parallelCapacitanceFarads *=
                        1.0 + cp * tolerances.capacitancePct / 100.0;
                    variant.gainProduct *= 1.0 + g * tolerances.gainPct / 100.0;
                    const core::LoopFigures figures = core::analyseLoop(variant);
                    for (const core::FigureInfo& info : core::kFigureInfo) {
                        lowest.*info.value = std::min(lowest.*info.value, figures.*info.value);
                        highest.*info.value = std::max(highest.*info.value, figures.*info.value);
                    }
                }
            }
        }
    }
    for (const core::FigureInfo& info : core::kFigureInfo) {
        // EXPECT_EQ rather than EXPECT_NEAR: each range must be the exact extremes of these 81
        // analyses.
        EXPECT_EQ(analysis.minimum.*info.value, lowest.*info.value) << info.key;
        EXPECT_EQ(analysis.maximum.*info.value, highest.*info.value) << info.key;
    }
    // The natural frequency depends on G and C only, the damping not on Cp.
    core::LoopParameters slowest = loop;
    // Gain at −3 % and C at +7 % give the lowest natural frequency. The minimum must equal this
    // single analysis exactly.
    slowest.gainProduct *= 0.97;
    slowest.capacitanceFarads *= 1.07;
    EXPECT_EQ(analysis.minimum.naturalFrequencyHz, core::analyseLoop(slowest).naturalFrequencyHz);
}

TEST(LoopTolerances, ImpossibleTolerancesGiveUnknownRanges) {
    // A 100 % resistance tolerance would reach R = 0, and NaN or infinite tolerances have no
    // meaning. The nominal figures must still be computed.
    for (const core::Tolerances& tolerances :
         {core::Tolerances{100.0, 10.0, 0.0}, core::Tolerances{5.0, kNaN, 0.0},
          core::Tolerances{5.0, 10.0, kInfinity}}) {
        const core::LoopAnalysis analysis = core::analyseLoop(workedExample(), tolerances);
        EXPECT_EQ(analysis.nominal.crossoverHz, core::analyseLoop(workedExample()).crossoverHz);
        for (const core::FigureInfo& info : core::kFigureInfo) {
            EXPECT_TRUE(std::isnan(analysis.minimum.*info.value)) << info.key;
            EXPECT_TRUE(std::isnan(analysis.maximum.*info.value)) << info.key;
        }
    }
}

TEST(LoopAnalysis, InvalidParametersGiveUnknownFigures) {
    struct Case {
        const char* name;
        // A pointer to the double member a case overwrites, so each case changes one parameter of
        // the worked example.
        double core::LoopParameters::*member;
        double value;
    };
    const Case cases[] = {
        {"G zero", &core::LoopParameters::gainProduct, 0.0},
        {"G negative", &core::LoopParameters::gainProduct, -310.0},
        {"G NaN", &core::LoopParameters::gainProduct, kNaN},
        {"G infinite", &core::LoopParameters::gainProduct, kInfinity},
        {"fref zero", &core::LoopParameters::referenceHz, 0.0},
        {"fref NaN", &core::LoopParameters::referenceHz, kNaN},
        {"R zero", &core::LoopParameters::resistanceOhms, 0.0},
        {"R negative", &core::LoopParameters::resistanceOhms, -5100.0},
        {"R infinite", &core::LoopParameters::resistanceOhms, kInfinity},
        {"C zero", &core::LoopParameters::capacitanceFarads, 0.0},
        {"C NaN", &core::LoopParameters::capacitanceFarads, kNaN},
        {"C negative", &core::LoopParameters::capacitanceFarads, -2.2e-9},
        {"Cp zero", &core::LoopParameters::parallelCapacitanceFarads, 0.0},
        {"Cp infinite", &core::LoopParameters::parallelCapacitanceFarads, kInfinity},
        {"Cp NaN", &core::LoopParameters::parallelCapacitanceFarads, kNaN},
    };
    std::vector<std::pair<std::string, core::LoopParameters>> loops;
    for (const Case& c : cases) {
        core::LoopParameters loop = workedExample();
        loop.*c.member = c.value;
        loops.emplace_back(c.name, loop);
    }
    // loopDivision is an int, so its zero and negative cases are added apart from the double
    // members.
    for (const int n : {0, -6}) {
        core::LoopParameters loop = workedExample();
        loop.loopDivision = n;
        loops.emplace_back("N " + std::to_string(n), loop);
    }
    for (const auto& [name, loop] : loops) {
        SCOPED_TRACE(name);
        const core::LoopAnalysis analysis = core::analyseLoop(loop, core::Tolerances{});
        for (const core::FigureInfo& info : core::kFigureInfo) {
            EXPECT_TRUE(std::isnan(analysis.nominal.*info.value)) << info.key;
            EXPECT_TRUE(std::isnan(analysis.minimum.*info.value)) << info.key;
            EXPECT_TRUE(std::isnan(analysis.maximum.*info.value)) << info.key;
        }
        // An invalid loop must raise no warnings, even with tolerances given.
        EXPECT_TRUE(analysis.warnings.empty());
        const core::LoopFigures valid = core::analyseLoop(workedExample());
        // Even with valid figures, invalid parameters must give empty curves.
        EXPECT_TRUE(core::frequencyResponse(loop, valid, 100).empty());
        EXPECT_TRUE(core::stepResponse(loop, valid, 100).empty());
    }
}

// A resistor of a milliohm leaves a damping of 2e-7: about two million half periods before the
// response settles, which must neither hang nor lose the figures.
TEST(LoopAnalysis, SettlesAnAlmostUndampedLoopWithoutWalkingEveryPeriod) {
    const core::LoopFigures figures = core::analyseLoop(withParts(1e-3, 2.2e-9, 2.2e-10));
    EXPECT_NEAR(figures.overshootPct, 100.0, 1e-3);
    // With Cp = C / 10, the capacitance C + Cp = 1.1·C lowers the undamped frequency to ωn·√(10 /
    // 11).
    const double omega0 = 2.0 * kPi * figures.naturalFrequencyHz * std::sqrt(10.0 / 11.0);
    // |y − 1| ≈ e^(−ζ'·ω0·t), ζ' = α / 2 − β / 2 to first order, enters the 1 % band at:
    const double alpha = 1e-3 * 2.2e-9 * omega0;
    // ζ'·ω0·t must equal ln 100 at the settling time, to 1e-3 absolute.
    EXPECT_NEAR(figures.settlingTimeSeconds * omega0 * (alpha - alpha / 11.0) / 2.0,
                std::log(100.0), 1e-3);
}

TEST(LoopAnalysis, GivesUpOnlyTheStepFiguresOfAnAbsurdlyOverdampedLoop) {
    // R = 1 GΩ with C = 1 µF puts the damping above a million. Only overshoot and settling time
    // may come out NaN, and every frequency figure must still be found.
    const core::LoopFigures figures = core::analyseLoop(withParts(1e9, 1e-6, 1e-7));
    ASSERT_GT(figures.dampingRatio, 1e6);
    for (const core::FigureInfo& info : core::kFigureInfo) {
        const bool stepFigure =
            info.figure == core::Figure::Overshoot || info.figure == core::Figure::SettlingTime;
        EXPECT_EQ(std::isnan(figures.*info.value), stepFigure) << info.key;
    }
}

}  // namespace
