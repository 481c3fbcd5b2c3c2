#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/register_solver.h"

// The register finder's fields read into a solver request, and what the finder says about its
// answers, wherever the finder is shown.

namespace core {

// The finder's fields as typed.
struct FinderFields {
    std::string_view oscillator;
    bool anyCrystal = false;
    std::string_view target;
    std::string_view within;
    StabilityMargin margin = StabilityMargin::Medium;
    ResistorSeries series = ResistorSeries::E24;
};

// The request, or why there is none ("Enter the bus frequency you want, in MHz.").
struct FinderQuery {
    std::optional<SolverRequest> request;
    std::string problem;
};
FinderQuery readFinderQuery(const FinderFields& fields);

// The line above the table: "12 candidates within ±0.5 % of 24 MHz, best first." or, without
// candidates, why not.
std::string finderStatus(const FinderFields& fields, std::size_t candidateCount);

// The oscillator as the calculator reads its field: "%f", and only above zero and finite.
std::optional<float> readCalculatorOscillator(std::string_view text);

// The text "Use" enters into the calculator's oscillator field for a row: none when the field
// already reads as the row's oscillator (empty text: leave it), else the finder's own oscillator
// text or the shortest text of the row's, whichever fits the field; no value when neither does.
std::optional<std::string> oscillatorEntry(const RegisterCandidate& candidate,
                                           std::string_view calculatorOscillator,
                                           std::string_view rowsOscillator);

// Why a row cannot be used, for a row whose oscillator has no entry.
std::string unusableRowReason(const RegisterCandidate& candidate);

}  // namespace core
