#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <optional>

#include "core/lock_simulation.h"
#include "core/loop_analysis.h"
#include "ui/analysis/engineering_units.h"

// The loop figures as a table: one row per figure with its nominal value and its range over the
// tolerances, and after the settling time two rows to compare with it: the calculator's own
// lock-time estimate and the simulated lock time, each with a nominal value only. Cells show
// text; Qt::UserRole gives the figure's value as a double.
class LoopFiguresModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, NominalColumn, MinimumColumn, MaximumColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Empty until the first analysis; the lock time is the calculator's text, e.g. "0.2 ms".
    void setAnalysis(const core::LoopAnalysis& analysis, const QString& lockTime);
    // The run's lock time or why there is none; it stays until the next run's.
    void setSimulatedLock(const core::LockResult& result);
    void clear();

    // The table's row of a figure; the lock-time rows follow the settling time's.
    static int rowOf(core::Figure figure);
    static int lockTimeRow();
    static int simulatedLockRow();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The table as lines of tab-separated cells, the header first.
    QString toText() const;

private:
    QVariant simulatedLockData(int column, int role) const;

    std::optional<core::LoopAnalysis> m_analysis;
    QString m_lockTime;
    QString m_simulatedLock;
    std::optional<double> m_simulatedSeconds;
};
