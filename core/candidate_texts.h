#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/register_solver.h"

// The register finder's answers as the table shows them, one text per cell, wherever the table is
// shown.

namespace core {

enum class CandidateColumn {
    Rank,
    Oscillator,
    Refdv,
    Synr,
    Bus,
    ErrorPpm,
    Reference,
    Vco,
    Resistor,
    Capacitor,
    ParallelCapacitor,
    LockTime,
    Damping,
    PhaseMargin,
    Warning,
};
inline constexpr std::size_t kCandidateColumnCount = 15;

struct CandidateColumnInfo {
    const char* title;  // lines split by '\n': "Oscillator\nMHz"
    const char* tip;
};
extern const std::array<CandidateColumnInfo, kCandidateColumnCount> kCandidateColumns;

// The cell's text; the rank is numbered by the table, so its text is empty.
std::string candidateCellText(const RegisterCandidate& candidate, CandidateColumn column);

// The sentences of the candidate's warnings, one a line.
std::string candidateWarningsText(const RegisterCandidate& candidate);

}  // namespace core
