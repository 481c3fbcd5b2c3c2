#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "core/loop_analysis.h"
#include "ui/shared/calculator_design.h"

class BodeChartView;
class StepChartView;
class LoopFiguresModel;
class LoopInputsPanel;
class QLabel;
class QListWidget;
class QTableView;

// The Loop Analysis window: what the calculator's last design does as a loop. It follows the
// calculator (each completed Calculate shows that design, cleared results raise a banner) and
// never changes it. The parts can be edited and tolerances set; figures, warnings and both plots
// follow at once. Every number comes from the core's analysis.
class LoopAnalysisWindow : public QWidget {
    Q_OBJECT

public:
    explicit LoopAnalysisWindow(QWidget* parent = nullptr);

    // Writes both plots beside `fileName`: "plots.svg" gives plots-bode.svg and plots-step.svg;
    // any other suffix (or none) gives PNG images. False if a file could not be written.
    bool savePlots(const QString& fileName);
    // The design, parts, tolerances, figures table and warnings as plain text.
    QString figuresText() const;

public slots:
    void showDesign(const CalculatorDesign& design);
    // The calculator's results were cleared: keep the last design and say so.
    void showInputsChanged();

signals:
    // F1 in this window: the calculator's help covers it.
    void helpRequested();

private:
    enum class Banner { NoDesign, InputsChanged, None };

    void analyse();
    void showBanner(Banner banner);
    void showWarnings(const std::vector<core::LoopWarning>& warnings);
    void copyFigures();
    void askAndSavePlots();

    std::optional<CalculatorDesign> m_design;
    std::optional<core::LoopAnalysis> m_analysis;
    QLabel* m_banner;
    QLabel* m_summary;
    LoopInputsPanel* m_inputs;
    LoopFiguresModel* m_figures;
    QTableView* m_table;
    QListWidget* m_warnings;
    BodeChartView* m_bode;
    StepChartView* m_step;
    QLabel* m_status;
};
