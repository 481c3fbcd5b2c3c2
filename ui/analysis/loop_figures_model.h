#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <optional>

#include "core/loop_analysis.h"
#include "ui/analysis/engineering_units.h"

// The loop figures as a table: one row per figure with its nominal value and its range over the
// tolerances, and after the settling time a row with the calculator's own lock-time estimate for
// comparison. Cells show text; Qt::UserRole gives the figure's value as a double.
class LoopFiguresModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, NominalColumn, MinimumColumn, MaximumColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Empty until the first analysis; the lock time is the calculator's text, e.g. "0.2 ms".
    void setAnalysis(const core::LoopAnalysis& analysis, const QString& lockTime);
    void clear();

    // The table's row of a figure; the lock-time row follows the settling time's.
    static int rowOf(core::Figure figure);
    static int lockTimeRow();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The table as lines of tab-separated cells, the header first.
    QString toText() const;

private:
    std::optional<core::LoopAnalysis> m_analysis;
    QString m_lockTime;
};
