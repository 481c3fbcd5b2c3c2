#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/clock_model.h"
#include "core/register_solver.h"
#include "ui/finder/finder_calculator.h"

class CandidateTableModel;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

// From a wanted bus frequency back to the registers: the register pairs (and, with "Any standard
// crystal", the crystals) that come within the tolerance of the target, each with the filter the
// calculator designs for it, ranked by the solver and sortable by any column. Margin and series
// follow the calculator. "Use" enters a row's oscillator, REFDV and SYNR into the calculator's
// own fields, so that its checks judge them and Calculate then designs exactly that row.
class RegisterFinderWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own, owned by parent (the calculator's window).
    RegisterFinderWindow(std::unique_ptr<FinderCalculator> calculator, QWidget* parent);

public slots:
    // Any change in the calculator clears its results; only a new margin or series changes the
    // rows.
    void followCalculatorOptions();

private:
    // What a row's oscillator needs in the calculator: an empty text when its field already reads
    // that frequency, the text to enter, or nothing when no text of six characters reads it.
    std::optional<QString> oscillatorEntry(const core::RegisterCandidate& candidate) const;

    QGridLayout* createInputs();
    int setUpTable();
    int sizeColumns();
    void solve();
    void showNoCandidates(const QString& reason);
    void showSelection();
    // Enters the row into the calculator and brings the calculator forward.
    void useRow(const QModelIndex& viewIndex);
    QModelIndex currentRow() const;

    std::unique_ptr<FinderCalculator> m_calculator;
    core::StabilityMargin m_margin;
    core::ResistorSeries m_series;
    // The oscillator text the rows were found for; empty for the crystal list.
    QString m_rowsOscillatorText;
    QString m_solveStatus;

    QLineEdit* m_oscillator;
    QCheckBox* m_anyCrystal;
    QLineEdit* m_target;
    QLineEdit* m_within;
    QLabel* m_marginText;
    QLabel* m_seriesText;
    CandidateTableModel* m_model;
    QSortFilterProxyModel* m_sorted;
    QTableView* m_table;
    QLabel* m_status;
    QPushButton* m_use;
};
