// The Loop Analysis window as the user waits for it, timed on the offscreen platform: opening it
// (built, filled with the design, shown and painted), and an edit of a part until the figures,
// the warnings and the Bode and step plots show the new analysis and the window is repainted, or
// until the lock simulation that the edit starts on the worker thread is drawn.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "platform/message_box.h"
#include "platform/win_types.h"
#include "ui/analysis/loop_analysis_window.h"
#include "ui/analysis/loop_figures_model.h"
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

// How far an edit is followed before it counts as done.
enum class Until {
    FiguresAndPlots,  // the figures, the warnings, the Bode and step plots hold the new analysis
    Painted,          // and the events the edit leaves are handled, which paints what changed
    // and the lock simulation it starts on the worker thread (the worked example's, about 9,000
    // events) has come back, thinned, into the figures and the Lock plot, which is painted
    LockPlotDrawn,
};

// Alternates R between 4k7 and 5k1, each a complete entry as from a paste.
void BM_PartEdit(benchmark::State& state, Until until) {
    DesignedCalculator calculator;
    if (!calculator.ready) {
        state.SkipWithError("the calculator did not complete the worked design");
        return;
    }
    LoopAnalysisWindow* shown = calculator.openAndPaint();
    auto* resistor = shown->findChild<QLineEdit*>("partR");
    const QAbstractItemModel* figures = shown->findChild<QTableView*>("figures")->model();
    const QModelIndex damping = figures->index(1, 1);
    const QModelIndex lockTime =
        figures->index(LoopFiguresModel::simulatedLockRow(), LoopFiguresModel::NominalColumn);
    const double dampingBefore = damping.data(Qt::UserRole).toDouble();
    QVariant lockTimeBefore = lockTime.data(Qt::UserRole);
    QSignalSpy simulated(shown, &LoopAnalysisWindow::lockSimulated);
    bool lower = true;
    for (auto _ : state) {
        simulated.clear();
        resistor->setText(lower ? QStringLiteral("4k7") : QStringLiteral("5k1"));
        while (until == Until::LockPlotDrawn && simulated.isEmpty()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        if (until != Until::FiguresAndPlots) {
            QApplication::processEvents();
        }
        if ((damping.data(Qt::UserRole).toDouble() < dampingBefore) != lower) {
            state.SkipWithError("the figures did not follow the part");
            break;
        }
        if (until == Until::LockPlotDrawn) {
            const QVariant lockTimeAfter = lockTime.data(Qt::UserRole);
            if (!lockTimeAfter.isValid() || lockTimeAfter == lockTimeBefore) {
                state.SkipWithError("the simulated lock time did not follow the part");
                break;
            }
            lockTimeBefore = lockTimeAfter;
        }
        lower = !lower;
    }
}
BENCHMARK_CAPTURE(BM_PartEdit, ToFiguresAndPlots, Until::FiguresAndPlots)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PartEdit, AndPaint, Until::Painted)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PartEdit, ToLockPlot, Until::LockPlotDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
