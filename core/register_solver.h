#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/clock_model.h"
#include "core/filter_design.h"
#include "core/loop_analysis.h"
#include "core/presentation.h"

// The register finder: from a wanted bus frequency back to REFDV and SYNR (and, without an
// oscillator, to a standard crystal), each answer with the filter the calculator would design
// for it and that filter's loop figures.

namespace core {

// Common crystal and oscillator frequencies in MHz, ascending, as the window would read them:
// 1 to 25 MHz, the round values with the UART, audio, telecom and colour-burst crystals.
std::span<const float> standardCrystalsMHz();

struct SolverRequest {
    std::optional<float> oscillatorMHz{};  // none: try every standard crystal
    double targetBusMHz;
    // Keep only candidates within ± this many percent of the target (errors that count as equal
    // to the limit included, so 0 keeps the exact hits). None: every pair for a given
    // oscillator, only the exact hits for the standard crystals.
    std::optional<double> withinPct{};
    StabilityMargin margin = StabilityMargin::Medium;
    ResistorSeries series = ResistorSeries::E24;
};

struct RegisterCandidate {
    float oscillatorMHz;
    int refdv;
    int synr;
    double errorPpm;  // (bus − target) / target · 1e6
    ClockFrequencies clock;
    FilterDesign design;
    ResultTexts texts;  // exactly what the calculator shows for this pair
    LoopFigures figures;
    std::vector<LoopWarning> warnings;
};

// Every pair within the bus limit (and the tolerance), best first: by |bus − target|, then by the
// higher reference frequency, then by the smaller REFDV (then the smaller oscillator, for the
// crystal list, and last the smaller SYNR). Errors within 1e-9 · target of each other count as
// equal, and so do reference frequencies within 1e-9 of their size. For the crystal list, whose
// fractional crystals are each read in single precision, the fraction is 2^-22 (0.24 ppm), and
// the errors within it of zero are the exact hits. Grouping starts at the smallest error (the
// highest reference), so the best group holds every pair within the tolerance of it. Expects a
// target, and an oscillator if given, that are finite and positive; anything else gives no
// candidates.
std::vector<RegisterCandidate> solveRegisters(const SolverRequest& request,
                                              const DeviceConstants& constants);

}  // namespace core
