#include "ui/analysis/loop_figures_model.h"

#include <array>

namespace {

using core::Figure;

constexpr int kFigureRows = static_cast<int>(core::kFigureCount);
const int kLockTimeRow = static_cast<int>(Figure::SettlingTime) + 1;

// The figure shown in a table row, or none for the lock-time row.
std::optional<Figure> figureAt(int row) {
    if (row == kLockTimeRow) {
        return std::nullopt;
    }
    return static_cast<Figure>(row < kLockTimeRow ? row : row - 1);
}

}  // namespace

void LoopFiguresModel::setAnalysis(const core::LoopAnalysis& analysis, const QString& lockTime) {
    m_analysis = analysis;
    m_lockTime = lockTime;
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void LoopFiguresModel::clear() {
    m_analysis.reset();
    m_lockTime.clear();
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int LoopFiguresModel::rowOf(Figure figure) {
    const int row = static_cast<int>(figure);
    return row < kLockTimeRow ? row : row + 1;
}

int LoopFiguresModel::lockTimeRow() {
    return kLockTimeRow;
}

int LoopFiguresModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFigureRows + 1;
}

int LoopFiguresModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LoopFiguresModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() ||
        (role != Qt::DisplayRole && role != Qt::UserRole && role != Qt::TextAlignmentRole)) {
        return {};
    }
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        return column == NameColumn ? QVariant{} : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    const std::optional<Figure> figure = figureAt(index.row());
    if (column == NameColumn) {
        return role == Qt::DisplayRole
                   ? QString::fromUtf8(figure ? core::presentationOf(*figure).name
                                              : core::kLockTimeRowName.data())
                   : QVariant{};
    }
    if (!m_analysis) {
        return {};
    }
    if (!figure) {
        return column == NominalColumn && role == Qt::DisplayRole ? QVariant(m_lockTime)
                                                                  : QVariant{};
    }
    const core::LoopFigures& figures = column == NominalColumn   ? m_analysis->nominal
                                       : column == MinimumColumn ? m_analysis->minimum
                                                                 : m_analysis->maximum;
    const double value = figures.*core::kFigureInfo[static_cast<std::size_t>(*figure)].value;
    if (role == Qt::UserRole) {
        return value;
    }
    return formatQuantity(value, core::presentationOf(*figure).unit);
}

QVariant LoopFiguresModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const std::array<const char*, ColumnCount> kHeaders{"Figure", "Nominal", "Minimum",
                                                               "Maximum"};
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
            cells << data(index(row, column)).toString();
        }
        // The lock-time row has one value; no empty cells trail it.
        while (!cells.isEmpty() && cells.back().isEmpty()) {
            cells.pop_back();
        }
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}
