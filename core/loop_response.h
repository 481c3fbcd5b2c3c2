#pragma once

// The loop's frequency response in units of ω0 = √k, where with x = (ω / ω0)², α = a·ω0 and
// β = b·ω0 every polynomial has coefficients of order one:
// |L|² = (1 + α²x) / (x²·(1 + β²x)) and |H|² = (1 + α²x) / ((1 − x)² + x·(α − β·x)²).

namespace core {

struct NormalisedLoop {
    double omega0;  // √(G / (N·(C + Cp))), rad/s
    double alpha;   // R·C·ω0
    double beta;    // R·Cs·ω0
};

double openLoopPowerGain(const NormalisedLoop& loop, double x);
double closedLoopPowerGain(const NormalisedLoop& loop, double x);

// x at the crossover, where |L| = 1: the one positive root of β²x³ + x² − α²x − 1.
double crossoverPoint(const NormalisedLoop& loop);
// x at the closed-loop bandwidth, where |H|² = 1/2: the one positive root of
// β²x³ + (1 − 2αβ)x² − (α² + 2)x − 1.
double halfPowerPoint(const NormalisedLoop& loop);
// The largest |H|² over all frequencies (at least 1, its value at zero frequency), taken at the
// positive roots of 2α²β²x³ + (α²(1 − 2αβ) + 3β²)x² + 2(1 − 2αβ)x − 2, where its slope vanishes.
double peakPowerGain(const NormalisedLoop& loop);

}  // namespace core
