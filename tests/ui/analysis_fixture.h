#pragma once

#include <QChartView>
#include <QLineEdit>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTableView>

#include "core/loop_analysis.h"
#include "dialog_fixture.h"
#include "ui/analysis/loop_analysis_window.h"
#include "ui/analysis/loop_figures_model.h"

// The calculator with its Loop Analysis window.
class AnalysisWindowTest : public DialogTest {
protected:
    // 8 MHz, REFDV 0, SYNR 2, Medium, E24: R 5100 ohms, C 2.2 nF, Cp 0.22 nF.
    void calculateWorkedExample();
    LoopAnalysisWindow* open();
    LoopAnalysisWindow* window() const { return dialog.findChild<LoopAnalysisWindow*>(); }

    template <class Widget>
    Widget* part(const char* objectName) const {
        auto* widget = window()->findChild<Widget*>(objectName);
        EXPECT_NE(widget, nullptr) << objectName;
        return widget;
    }
    QLineEdit* field(const char* objectName) const { return part<QLineEdit>(objectName); }
    // Does what the user does in the open window and waits for the lock simulation that it starts
    // to be on show.
    template <class Action>
    void afterLockRun(Action action) {
        QSignalSpy simulated(window(), &LoopAnalysisWindow::lockSimulated);
        action();
        ASSERT_TRUE(simulated.wait(kLockRunMilliseconds));
    }

    // Replaces the field's text by typing, as the user does: each keystroke is an edit.
    void retypeField(const char* objectName, const QString& keys);
    // Replaces the field's whole text at once from the clipboard with Ctrl+V.
    void pasteField(const char* objectName, const QString& text);

    // Moves the pointer over a plot to `value` in the coordinates of `series`.
    static void pointAt(QChartView* view, QLineSeries* series, QPointF value);

    // The loop of the design on show in the calculator with the parts the analysis window shows:
    // what is analysed is the value of the text in each part field.
    core::LoopParameters designedLoop() const;
    // The figures the table holds, read back as numbers; false while it is empty.
    bool shownAnalysis(core::LoopAnalysis& analysis) const;
    // Every figure, nominal and over the tolerances, equal to the engine's.
    void expectFigures(const core::LoopAnalysis& expected) const;
    std::vector<QString> warningCodes() const;
};
