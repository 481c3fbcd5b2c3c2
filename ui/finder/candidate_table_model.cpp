/*
 * Presents the register finder's candidates as a flat Qt table in the order setCandidates received
 * them. Cell texts, sort numbers, warning texts, column headers, the column count and the first
 * sort direction all come from core. This model only maps Qt's roles onto those functions and adds
 * the one-based rank, the tooltip condition and the alignment. The column count and the
 * widest-text table are both sized by core::kCandidateColumnCount.
 */
#include "ui/finder/candidate_table_model.h"

#include <array>

namespace {

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

QString displayText(const core::RegisterCandidate& c, int column) {
    return fromStd(core::candidateCellText(c, static_cast<CandidateTableModel::Column>(column)));
}

// About the widest text of each column's cells.
constexpr std::array<const char*, core::kCandidateColumnCount> kWidest{
    "999",        "14.31818", "15",       "63",     "25.000", "-99999.9",   "400.000", "50.000",
    "56000 ohms", "470 nF",   "0.047 nF", "999 ms", "0.00",   "90.0\u00B0", "\u26A0",
};

}  // namespace

QString CandidateTableModel::widestText(Column column) {
    // at() throws std::out_of_range for a column outside the table instead of reading past it.
    return QString::fromUtf8(kWidest.at(static_cast<std::size_t>(column)));
}

// Taken by value, so a caller can move a vector in without copying it. The reset makes every
// attached view drop its rows and selection and read everything again.
void CandidateTableModel::setCandidates(std::vector<core::RegisterCandidate> candidates) {
    beginResetModel();
    m_candidates = std::move(candidates);
    endResetModel();
}

int CandidateTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_candidates.size());
}

int CandidateTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(core::kCandidateColumnCount);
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
            return index.column() == Column::Rank ? QString::number(index.row() + 1)
                                                  : displayText(c, index.column());
        case SortRole:
            // The source row goes to core along with the column, so that the value it returns can
            // depend on the stored position.
            return core::candidateSortValue(c, static_cast<std::size_t>(index.row()),
                                            static_cast<Column>(index.column()));
        case Qt::ToolTipRole:
            // Only the warning cell of a row that has warnings gets a tooltip.
            return index.column() == Column::Warning && !c.warnings.empty()
                       ? QVariant(fromStd(core::candidateWarningsText(c)))
                       : QVariant();
        case Qt::TextAlignmentRole:
            // Cast to int because Qt reads this role as a plain number of alignment flags.
            return static_cast<int>(index.column() == Column::Warning
                                        ? Qt::AlignCenter
                                        : Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant CandidateTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The range check uses columnCount(), so headers follow core's column count. Vertical headers
    // are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const core::CandidateColumnInfo& header =
        core::kCandidateColumns[static_cast<std::size_t>(section)];
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromUtf8(header.title);
        case Qt::ToolTipRole:
            return QString::fromUtf8(header.tip);
        case Qt::InitialSortOrderRole:
            // Core's choice of first sort direction is turned into Qt's; any value other than
            // Ascending opens the sort in descending order.
            return core::kCandidateFirstSortOrder == core::SortOrder::Ascending
                       ? Qt::AscendingOrder
                       : Qt::DescendingOrder;
        default:
            return {};
    }
}
