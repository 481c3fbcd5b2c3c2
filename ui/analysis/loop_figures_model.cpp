/*
 * Presents the core's loop figures as table rows in core::Figure order, with two lock rows
 * inserted straight after the settling time, so every later figure sits two rows further down.
 * setAnalysis and clear refresh all cells; setSimulatedLock refreshes only the simulated row's
 * nominal cell, and its text survives later analyses until the next run or clear. data gives
 * display text, a raw double under Qt::UserRole and alignment; the simulated row's value cells go
 * through simulatedLockData, which also answers tooltip and size-hint roles. toText builds plain
 * text from the same data calls, so it matches what the table shows.
 */
#include "ui/analysis/loop_figures_model.h"

#include <QSize>
#include <array>

#include "core/lock_texts.h"

namespace {

using core::Figure;

constexpr int kFigureRows = static_cast<int>(core::kFigureCount);
// The lock rows come right after the settling time; kFigureRows counts figures only.
const int kLockTimeRow = static_cast<int>(Figure::SettlingTime) + 1;
const int kSimulatedLockRow = kLockTimeRow + 1;
constexpr int kLockRows = 2;

// The figure shown in a table row, or none for the lock-time rows.
std::optional<Figure> figureAt(int row) {
    if (row == kLockTimeRow || row == kSimulatedLockRow) {
        return std::nullopt;
    }
    // With the settling time as figure s, rows up to s are figures 0 to s, rows s+1 and s+2 are
    // the lock rows, and row s+3 shows figure s+1.
    return static_cast<Figure>(row < kLockTimeRow ? row : row - kLockRows);
}

}  // namespace

void LoopFiguresModel::setAnalysis(const core::LoopAnalysis& analysis, const QString& lockTime) {
    m_analysis = analysis;
    m_lockTime = lockTime;
    // The row count never changes, so dataChanged over every cell is enough; no model reset is
    // needed.
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void LoopFiguresModel::setSimulatedLock(const core::LockResult& result) {
    m_simulatedLock = QString::fromStdString(core::simulatedLockText(result));
    // Whether this holds a value is what simulatedLockData reads as a locked run.
    m_simulatedSeconds = result.lockTimeSeconds;
    // The name cell never changes, so only the nominal cell is refreshed.
    const QModelIndex cell = index(kSimulatedLockRow, NominalColumn);
    emit dataChanged(cell, cell);
}

void LoopFiguresModel::clear() {
    m_analysis.reset();
    m_lockTime.clear();
    m_simulatedLock.clear();
    m_simulatedSeconds.reset();
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int LoopFiguresModel::rowOf(Figure figure) {
    const int row = static_cast<int>(figure);
    // The inverse of figureAt: figures after the settling time skip the two lock rows.
    return row < kLockTimeRow ? row : row + kLockRows;
}

int LoopFiguresModel::lockTimeRow() {
    return kLockTimeRow;
}

int LoopFiguresModel::simulatedLockRow() {
    return kSimulatedLockRow;
}

int LoopFiguresModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFigureRows + kLockRows;
}

int LoopFiguresModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LoopFiguresModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const int column = index.column();
    // Checked before the role filter so the simulated row can answer tooltip and size-hint roles
    // that every other cell refuses; its text therefore shows even with no analysis.
    if (index.row() == kSimulatedLockRow && column != NameColumn) {
        return simulatedLockData(column, role);
    }
    if (role != Qt::DisplayRole && role != Qt::UserRole && role != Qt::TextAlignmentRole) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        // Value columns align right; names keep the default.
        return column == NameColumn ? QVariant{} : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    const int row = index.row();
    const std::optional<Figure> figure = figureAt(row);
    if (column == NameColumn) {
        if (role != Qt::DisplayRole) {
            return {};
        }
        const std::string_view name =
            figure ? core::presentationOf(*figure).name
                   : (row == kLockTimeRow ? core::kLockTimeRowName : core::kSimulatedLockRowName);
        return fromView(name);
    }
    // Until the first analysis only the names and the simulated row show anything.
    if (!m_analysis) {
        return {};
    }
    if (!figure) {
        const QString& lockText = row == kLockTimeRow ? m_lockTime : m_simulatedLock;
        // The calculator's lock row has nominal text only and no UserRole value.
        return column == NominalColumn && role == Qt::DisplayRole ? QVariant(lockText) : QVariant{};
    }
    const core::LoopFigures& figures = column == NominalColumn   ? m_analysis->nominal
                                       : column == MinimumColumn ? m_analysis->minimum
                                                                 : m_analysis->maximum;
    // The pointer-to-member in kFigureInfo picks this figure's field out of the chosen column's
    // LoopFigures.
    const double value = figures.*core::kFigureInfo[static_cast<std::size_t>(*figure)].value;
    if (role == Qt::UserRole) {
        return value;
    }
    return formatQuantity(value, core::presentationOf(*figure).unit);
}

// Why a run did not lock is a sentence: it is read across the row's empty columns (the window
// spans them) and on hover, and must not widen the column it starts in.
QVariant LoopFiguresModel::simulatedLockData(int column, int role) const {
    if (column != NominalColumn) {
        return {};
    }
    const bool locked = m_simulatedSeconds.has_value();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return m_simulatedLock;
        case Qt::UserRole:
            // An unlocked run has no number, so anything reading UserRole sees an empty value.
            return locked ? QVariant(*m_simulatedSeconds) : QVariant{};
        case Qt::TextAlignmentRole:
            return QVariant((locked ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        case Qt::SizeHintRole:
            // A zero size hint keeps the long reason from widening the nominal column.
            return locked ? QVariant{} : QVariant(QSize(0, 0));
        default:
            return {};
    }
}

QVariant LoopFiguresModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const std::array<const char*, ColumnCount> kHeaders{"Figure", "Nominal", "Minimum",
                                                               "Maximum"};
    // Sections outside the four columns get no header.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(kHeaders[section])
                                                 : QVariant{};
}

QString LoopFiguresModel::toText() const {
    QStringList lines;
    QStringList cells;
    for (int column = 0; column < ColumnCount; ++column) {
        cells << headerData(column, Qt::Horizontal).toString();
    }
    lines << cells.join(u'\t');
    for (int row = 0; row < rowCount(); ++row) {
        cells.clear();
        for (int column = 0; column < ColumnCount; ++column) {
            // Display text only, so the lines match what the table shows.
            cells << data(index(row, column)).toString();
        }
        // The lock-time rows have one value; no empty cells trail them.
        while (!cells.isEmpty() && cells.back().isEmpty()) {
            cells.pop_back();
        }
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}
