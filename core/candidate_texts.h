#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/register_solver.h"

// The register finder's answers as the table shows them, one text per cell, wherever the table is
// shown.

namespace core {

// The table's columns by number. A plain enum, so that toolkits taking column numbers as ints take
// these, kept in a struct of its own so that its names stay out of the namespace.
struct CandidateColumns {
    enum Column : int {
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
};
using CandidateColumn = CandidateColumns::Column;
inline constexpr std::size_t kCandidateColumnCount = CandidateColumn::Warning + 1;

struct CandidateColumnInfo {
    const char* title;  // lines split by '\n': "Oscillator\nMHz"
    const char* tip;
};
extern const std::array<CandidateColumnInfo, kCandidateColumnCount> kCandidateColumns;

// The cell's text; the rank is numbered by the table, so its text is empty.
std::string candidateCellText(const RegisterCandidate& candidate, CandidateColumn column);

// The number a cell sorts by: the quantity behind its text, so that "10 nF" sorts after "4.7 nF".
// The rank column sorts by solverIndex, the candidate's place in the solver's ranking from 0.
double candidateSortValue(const RegisterCandidate& candidate, std::size_t solverIndex,
                          CandidateColumn column);

enum class SortOrder { Ascending, Descending };

// The order a column sorts in when its heading is first chosen: smallest first for every column,
// the order the ranking reads in, whatever a style's arrows suggest.
inline constexpr SortOrder kCandidateFirstSortOrder = SortOrder::Ascending;

// The sentences of the candidate's warnings, one a line.
std::string candidateWarningsText(const RegisterCandidate& candidate);

}  // namespace core
