// The Loop Analysis window as the user waits for it, timed on the offscreen platform: opening it
// (built, filled with the design, shown and painted), and an edit of a part until the figures,
// the warnings and both plots show the new analysis and the window is repainted.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "platform/message_box.h"
#include "platform/win_types.h"
#include "ui/analysis/loop_analysis_window.h"
#include "ui/calculator/pll_filter_dialog.h"

namespace {

// The calculator with the worked design calculated: 8 MHz, REFDV 0, SYNR 2, Medium, E24.
class DesignedCalculator {
public:
    DesignedCalculator() {
        platform::setMessageBoxHandler(
            [this](QWidget*, const platform::CString&, const platform::CString&, unsigned) {
                ++boxes;
                return platform::IDOK;
            });
        dialog.createControls();
        dialog.show();
        const bool exposed = QTest::qWaitForWindowExposed(&dialog);
        dialog.enterInputs(QStringLiteral("8"), 0, 2);
        QTest::mouseClick(dialog.findChild<QPushButton*>("IDC_CALCULATE"), Qt::LeftButton);
        ready = exposed && dialog.shownDesign().has_value() && boxes == 0;
    }
    ~DesignedCalculator() { platform::setMessageBoxHandler({}); }

    DesignedCalculator(const DesignedCalculator&) = delete;
    DesignedCalculator& operator=(const DesignedCalculator&) = delete;

    LoopAnalysisWindow* window() { return dialog.findChild<LoopAnalysisWindow*>(); }

    // Opens the window and paints it once, with its plots.
    LoopAnalysisWindow* openAndPaint() {
        dialog.openLoopAnalysis();
        LoopAnalysisWindow* shown = window();
        QApplication::processEvents();
        shown->repaint();
        return shown;
    }

    CPllFilterDialog dialog;
    int boxes = 0;
    bool ready = false;
};

bool showsFigures(LoopAnalysisWindow* window) {
    const auto* table = window->findChild<QTableView*>("figures");
    return table != nullptr && table->model()->index(0, 1).data(Qt::UserRole).isValid();
}

// Opening and closing again leaves the window built, so every iteration builds a new one; the
// first measurement of the process also pays for loading fonts and styles of the charts.
void BM_OpenAnalysisWindow(benchmark::State& state) {
    DesignedCalculator calculator;
    if (!calculator.ready) {
        state.SkipWithError("the calculator did not complete the worked design");
        return;
    }
    for (auto _ : state) {
        LoopAnalysisWindow* shown = calculator.openAndPaint();
        if (!showsFigures(shown)) {
            state.SkipWithError("the window did not show the design's figures");
            break;
        }
        state.PauseTiming();
        delete shown;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAnalysisWindow)->Name("BM_OpenAnalysisWindow/First")->Iterations(1);
BENCHMARK(BM_OpenAnalysisWindow)->Unit(benchmark::kMillisecond);

// Alternates R between 4k7 and 5k1, each a complete entry as from a paste; with `paint`, the
// events the edit leaves are handled as well, which paints what changed: the field, the table,
// the warnings and both plots.
void BM_PartEdit(benchmark::State& state, bool paint) {
    DesignedCalculator calculator;
    if (!calculator.ready) {
        state.SkipWithError("the calculator did not complete the worked design");
        return;
    }
    LoopAnalysisWindow* shown = calculator.openAndPaint();
    auto* resistor = shown->findChild<QLineEdit*>("partR");
    const QModelIndex damping = shown->findChild<QTableView*>("figures")->model()->index(1, 1);
    const double dampingBefore = damping.data(Qt::UserRole).toDouble();
    bool lower = true;
    for (auto _ : state) {
        resistor->setText(lower ? QStringLiteral("4k7") : QStringLiteral("5k1"));
        if (paint) {
            QApplication::processEvents();
        }
        if ((damping.data(Qt::UserRole).toDouble() < dampingBefore) != lower) {
            state.SkipWithError("the figures did not follow the part");
            break;
        }
        lower = !lower;
    }
}
BENCHMARK_CAPTURE(BM_PartEdit, ToFiguresAndPlots, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PartEdit, AndPaint, true)->Unit(benchmark::kMicrosecond);

}  // namespace
