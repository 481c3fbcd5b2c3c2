#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "core/lock_simulation.h"
#include "core/loop_analysis.h"
#include "ui/shared/calculator_design.h"

class BodeChartView;
class StepChartView;
class LockChartView;
class LockSimulator;
class LoopFiguresModel;
class LoopInputsPanel;
class QLabel;
class QListWidget;
class QTableView;
class ReportSaver;
namespace report {
struct ShownInputs;
}

// The Loop Analysis window: what the calculator's last design does as a loop. It follows the
// calculator (each completed Calculate shows that design, cleared results raise a banner) and
// never changes it. The parts can be edited and tolerances set; figures, warnings and the Bode
// and step plots follow at once, the simulated lock as soon as its run ends (a long run goes on
// while the user types, and a newer edit cancels it). Every number comes from the core.
class LoopAnalysisWindow : public QWidget {
    Q_OBJECT

public:
    // Its "Save Report..." goes through `reportSaver`, which the calculator shares.
    explicit LoopAnalysisWindow(ReportSaver& reportSaver, QWidget* parent = nullptr);

    // Writes the plots beside `fileName`: "plots.svg" gives plots-bode.svg, plots-step.svg and
    // plots-lock.svg; any other suffix (or none) gives PNG images. False if a file could not be
    // written.
    bool savePlots(const QString& fileName);
    // The design, parts, tolerances, lock settings, figures table and warnings as plain text.
    QString figuresText() const;
    // Save Report of the design on show with the parts, tolerances and lock settings the fields
    // give, its dialogs over `dialogParent`; refused with the field's message while one holds a
    // bad entry.
    void saveReport(QWidget* dialogParent);

public slots:
    void showDesign(const CalculatorDesign& design);
    // The calculator's results were cleared: keep the last design and say so.
    void showInputsChanged();

signals:
    // F1 in this window: the calculator's help covers it.
    void helpRequested();
    // The newest lock simulation is on show: in the figures and in the Lock plot.
    void lockSimulated();

private:
    enum class Banner { NoDesign, InputsChanged, None };

    void analyse();
    void simulateLock();
    void showLock(const core::LockInputs& inputs, const core::LockResult& result);
    void showLockProgress(double fractionDone);
    void showBanner(Banner banner);
    void showWarnings(const std::vector<core::LoopWarning>& warnings);
    void copyFigures();
    void askAndSavePlots();
    report::ShownInputs shownInputs() const;

    std::optional<CalculatorDesign> m_design;
    std::optional<core::LoopAnalysis> m_analysis;
    std::optional<core::LockInputs> m_simulated;  // what the shown simulation ran on
    QLabel* m_banner;
    QLabel* m_summary;
    LoopInputsPanel* m_inputs;
    LoopFiguresModel* m_figures;
    QTableView* m_table;
    QListWidget* m_warnings;
    BodeChartView* m_bode;
    StepChartView* m_step;
    LockChartView* m_lock;
    LockSimulator* m_simulator;
    QLabel* m_status;
    ReportSaver& m_reportSaver;
    bool m_showsLockProgress = false;
};
