/*
 * Presents register candidates as a flat Qt table, one row per stored candidate in the order
 * setCandidates received them. Cell texts and warning texts come from core functions, and the
 * numbers that sorting uses are picked here for each column. The Rank column is not stored: it is
 * derived from the row number both for display and for sorting. Because the cell number is handed
 * to core as a core::CandidateColumn, this model's column numbering must stay in step with that
 * enum and with core::kCandidateColumns.
 */
#include "ui/candidate_table_model.h"

#include <array>

#include "core/candidate_texts.h"

namespace {

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// The int column is cast straight to the enum, so Rank's value, 0, would reach core too if this
// were called for it; data() keeps Rank away.
QString displayText(const core::RegisterCandidate& c, int column) {
    return fromStd(core::candidateCellText(c, static_cast<core::CandidateColumn>(column)));
}

// Returns numbers rather than texts, so that a sort by SortRole puts 9 before 10 and "56000 ohms"
// after "4700 ohms". Rank sorts by the row itself, which gives back the stored order. Both
// capacitor columns sort by capacitanceFarads. Warning sorts by the number of warnings, so a row
// without any (0) comes first in ascending order. An unknown column yields an empty QVariant.
QVariant sortValue(const core::RegisterCandidate& c, int row, int column) {
    switch (column) {
        case CandidateTableModel::Rank:
            return row;
        case CandidateTableModel::Oscillator:
            // Widened to double, like the other frequency values.
            return static_cast<double>(c.oscillatorMHz);
        case CandidateTableModel::Refdv:
            return c.refdv;
        case CandidateTableModel::Synr:
            return c.synr;
        case CandidateTableModel::Bus:
            return c.clock.busMHz;
        case CandidateTableModel::ErrorPpm:
            return c.errorPpm;
        case CandidateTableModel::Reference:
            return c.clock.referenceMHz;
        case CandidateTableModel::Vco:
            return c.clock.vcoMHz;
        case CandidateTableModel::Resistor:
            return c.design.resistanceOhms;
        case CandidateTableModel::Capacitor:
        case CandidateTableModel::ParallelCapacitor:
            return c.design.capacitanceFarads;
        case CandidateTableModel::LockTime:
            return c.design.lockTimeSeconds;
        case CandidateTableModel::Damping:
            return c.figures.dampingRatio;
        case CandidateTableModel::PhaseMargin:
            return c.figures.phaseMarginDeg;
        case CandidateTableModel::Warning:
            return static_cast<int>(c.warnings.size());
        default:
            return {};
    }
}

// About the widest text of each column's cells.
constexpr std::array<const char*, CandidateTableModel::ColumnCount> kWidest{
    "999",        "14.31818", "15",       "63",     "25.000", "-99999.9",   "400.000", "50.000",
    "56000 ohms", "470 nF",   "0.047 nF", "999 ms", "0.00",   "90.0\u00B0", "\u26A0",
};

}  // namespace

// at() throws std::out_of_range for a column outside the table instead of reading past it.
QString CandidateTableModel::widestText(Column column) {
    return QString::fromUtf8(kWidest.at(static_cast<std::size_t>(column)));
}

// Taken by value, so a caller can move a vector in without copying it. The reset tells every
// attached view to drop its rows and selection and to read everything again.
void CandidateTableModel::setCandidates(std::vector<core::RegisterCandidate> candidates) {
    beginResetModel();
    m_candidates = std::move(candidates);
    endResetModel();
}

// A valid parent would mean a child of a cell; the table has none, so only the root reports rows.
int CandidateTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_candidates.size());
}

int CandidateTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CandidateTableModel::data(const QModelIndex& index, int role) const {
    // An index can outlive a reset that shortened the list; the row check keeps it from reading
    // past the vector.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const core::RegisterCandidate& c = m_candidates[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            // One-based: row 0 shows "1". The rank belongs to the source row, so a sorted view
            // keeps showing each candidate's place in the stored order.
            return index.column() == Rank ? QString::number(index.row() + 1)
                                          : displayText(c, index.column());
        case SortRole:
            return sortValue(c, index.row(), index.column());
        case Qt::ToolTipRole:
            // Only the warning cell of a row that has warnings gets a tooltip; every other cell
            // returns an empty QVariant.
            return index.column() == Warning && !c.warnings.empty()
                       ? QVariant(fromStd(core::candidateWarningsText(c)))
                       : QVariant();
        case Qt::TextAlignmentRole:
            // Cast to int because Qt reads this role as a plain number of alignment flags. The
            // warning symbol is centred and the numbers are right-aligned.
            return static_cast<int>(index.column() == Warning ? Qt::AlignCenter
                                                              : Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant CandidateTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the columns are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Indexed without a check, so kCandidateColumns needs at least ColumnCount entries.
    const core::CandidateColumnInfo& header =
        core::kCandidateColumns[static_cast<std::size_t>(section)];
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromUtf8(header.title);
        case Qt::ToolTipRole:
            return QString::fromUtf8(header.tip);
        case Qt::InitialSortOrderRole:
            return Qt::AscendingOrder;  // smallest first, whatever the style's arrows suggest
        default:
            return {};
    }
}
