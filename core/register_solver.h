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

// Common crystal and oscillator frequencies in MHz, ascending, as the window would read them.
std::span<const float> standardCrystalsMHz();

struct SolverRequest {
    std::optional<float> oscillatorMHz;  // none: try every standard crystal
    double targetBusMHz;
    // Keep only candidates within ± this many percent of the target. None: every pair for a
    // given oscillator, only exact hits for the standard crystals.
    std::optional<double> withinPct;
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

// Every pair within the bus limit (and the tolerance), best first: by |bus − target| (errors
// within 1e-9 · target of each other count as equal), then by the higher reference frequency,
// then by the smaller REFDV (then the smaller oscillator, for the crystal list). Expects a target
// that is finite and positive.
std::vector<RegisterCandidate> solveRegisters(const SolverRequest& request,
                                              const DeviceConstants& constants);

}  // namespace core
