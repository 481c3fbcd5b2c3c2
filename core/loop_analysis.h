#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/clock_model.h"
#include "core/filter_design.h"

// Small-signal analysis of the locked charge-pump loop with the passive filter actually fitted:
// R in series with C, and Cp across both. With k = G / (N·(C + Cp)), a = R·C and
// b = R·Cs (Cs = C·Cp / (C + Cp)) the open loop is L(s) = k·(1 + s·a) / (s²·(1 + s·b)) and the
// closed loop H = L / (1 + L) = k·(1 + s·a) / (b·s³ + s² + k·a·s + k). Every crossing is solved
// for, not read off a grid, and the step response is the exact sum of the closed loop's modes.

namespace core {

// What the analysis needs of a loop. All values must be finite and positive; for anything else
// every figure is NaN (and the curves empty), never a hang.
struct LoopParameters {
    double gainProduct;                // G: tracking current times VCO gain, A/(V·s)
    int loopDivision;                  // N
    double referenceHz;                // fref
    double resistanceOhms;             // R
    double capacitanceFarads;          // C
    double parallelCapacitanceFarads;  // Cp
};

// The loop of a finished design: its R and C, Cp = C / 10, fref = referenceMHz · 1e6.
LoopParameters loopParametersOf(const ClockFrequencies& clock, const FilterDesign& design);

struct LoopFigures {
    double naturalFrequencyHz;     // fn = √(G / (N·C)) / 2π
    double dampingRatio;           // ζ = (R / 2)·√(G·C / N)
    double crossoverHz;            // fc: |L(j2πfc)| = 1
    double phaseMarginDeg;         // atan(2π·fc·R·C) − atan(2π·fc·R·Cs), degrees
    double closedLoopBandwidthHz;  // the highest f with |H(j2πf)| = 1/√2
    double peakingDb;              // max of 20·log10|H|, 0 when |H| never exceeds 1
    double overshootPct;           // 100·max(y − 1, 0) of the unit step response y
    double settlingTimeSeconds;    // the last t with |y(t) − 1| > 0.01
    double gardnerRatio;  // ωn²·π·(ωref·R·C + π) / ωref²; sampled loop stable below 1
    double referenceToCrossover;  // fref / fc
};

// The figures in a fixed order, for code that treats them alike (tables, JSON, min/max).
enum class Figure {
    NaturalFrequency,
    DampingRatio,
    Crossover,
    PhaseMargin,
    ClosedLoopBandwidth,
    Peaking,
    Overshoot,
    SettlingTime,
    GardnerRatio,
    ReferenceToCrossover,
};
inline constexpr std::size_t kFigureCount = 10;

struct FigureInfo {
    Figure figure;
    double LoopFigures::*value;
    std::string_view key;  // the JSON key, e.g. "phase_margin_deg"
};
extern const std::array<FigureInfo, kFigureCount> kFigureInfo;

// The warnings in a fixed order; each has a stable code and a sentence for people.
enum class LoopWarning {
    PhaseMarginLow,  // "phase-margin-low": PM < 45°
    DampingLow,      // "damping-low": ζ < 0.5
    DampingHigh,     // "damping-high": ζ > 2
    BandwidthHigh,   // "bandwidth-high": fref / fc < 10
    SamplingLimit,   // "sampling-limit": gardner ≥ 0.5
};
std::string_view warningCode(LoopWarning warning);
std::string_view warningMessage(LoopWarning warning);
// The warnings the figures raise, in the order above.
std::vector<LoopWarning> loopWarnings(const LoopFigures& figures);

// Component and gain tolerances in percent. C and Cp share one tolerance but vary
// independently of each other.
struct Tolerances {
    double resistancePct = 5.0;
    double capacitancePct = 10.0;
    double gainPct = 0.0;
};

struct LoopAnalysis {
    LoopFigures nominal;
    LoopFigures minimum;                // each figure's minimum over the tolerance combinations
    LoopFigures maximum;                // each figure's maximum over the tolerance combinations
    std::vector<LoopWarning> warnings;  // of the nominal figures
};

// Overshoot and settling time alone are NaN for a loop damped far beyond any design (ζ above
// about 10⁴), whose ringing would take more than 20000 half periods to follow.
LoopFigures analyseLoop(const LoopParameters& loop);
// R, C, Cp and G each at −t, 0 and +t of their tolerance: 81 combinations (those a zero
// tolerance makes identical are evaluated once).
LoopAnalysis analyseLoop(const LoopParameters& loop, const Tolerances& tolerances);

struct FrequencyPoint {
    double hz;
    double openLoopDb;        // 20·log10|L|
    double openLoopPhaseDeg;  // continuous, from near −180°
    double closedLoopDb;      // 20·log10|H|
};
// `points` log-spaced frequencies from fc / 1000 to fc · 1000, both ends included (points ≥ 2).
std::vector<FrequencyPoint> frequencyResponse(const LoopParameters& loop,
                                              const LoopFigures& figures, int points);

struct TimePoint {
    double seconds;
    double output;  // y(t), the output frequency normalised so that it tends to 1
};
// `points` evenly spaced times from 0 to 1.5 × the settling time, both ends included.
std::vector<TimePoint> stepResponse(const LoopParameters& loop, const LoopFigures& figures,
                                    int points);
// The same over 0 … lastSeconds, for a plot whose time axis must also reach another mark.
std::vector<TimePoint> stepResponse(const LoopParameters& loop, double lastSeconds, int points);

}  // namespace core
