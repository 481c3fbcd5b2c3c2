#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "core/candidate_texts.h"
#include "core/register_solver.h"

// The register finder's answers as a table, one row per candidate in the solver's order: the
// texts to show, and behind each the number it sorts by.
class CandidateTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using Column = core::CandidateColumn;

    // The number behind a cell's text, for sorting.
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    // About the widest text a column shows, to size it once rather than with every answer.
    static QString widestText(Column column);

    void setCandidates(std::vector<core::RegisterCandidate> candidates);
    const core::RegisterCandidate& candidate(int row) const { return m_candidates.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<core::RegisterCandidate> m_candidates;
};
