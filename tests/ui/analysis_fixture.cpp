/*
 * Drives the calculator to a design, opens the Loop Analysis window and works its controls: it
 * edits fields by keystroke or paste, hovers over plots, and reads the figures table and the
 * warning list back as numbers and codes. The window is found as a child of the dialog, so open
 * must run before any helper that reads a part. shownAnalysis and expectFigures read each cell's
 * UserRole number rather than its display text. designedLoop joins the calculator's shown design
 * to the part values typed in the window.
 */
#include "analysis_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>

#include "core/engineering_value.h"

// REFDV keeps the value the fixture starts with. The ASSERT fails the test if Calculate refused,
// but in a void helper it only returns from the helper, so the caller carries on.
void AnalysisWindowTest::calculateWorkedExample() {
    retype("IDC_OSC_FREQ", "8");
    retype("IDC_SYNR", "2");
    calculate();
    ASSERT_TRUE(dialog.shownDesign().has_value());
}

// A null window is recorded as a non-fatal failure and still returned, so callers that dereference
// it must run after a successful open.
LoopAnalysisWindow* AnalysisWindowTest::open() {
    dialog.openLoopAnalysis();
    LoopAnalysisWindow* shown = window();
    EXPECT_NE(shown, nullptr);
    return shown;
}

// Select all and Backspace empty the field in one edit. Each key is then sent on its own, so the
// field's change handling runs once per character.
void AnalysisWindowTest::retypeField(const char* objectName, const QString& keys) {
    QLineEdit* edit = field(objectName);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, keys);
}

// An empty text is applied with Backspace over the selection instead of Ctrl+V. Either way the
// whole old text goes in a single edit.
void AnalysisWindowTest::pasteField(const char* objectName, const QString& text) {
    QApplication::clipboard()->setText(text);
    QLineEdit* edit = field(objectName);
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
}

// The point is mapped through the series' axes into chart coordinates, then into scene and view
// coordinates. The buttonless move event goes straight to the viewport, which is the widget that
// takes a view's mouse input.
void AnalysisWindowTest::pointAt(QChartView* view, QLineSeries* series, QPointF value) {
    const QPointF inChart = view->chart()->mapToPosition(value, series);
    const QPoint position = view->mapFromScene(view->chart()->mapToScene(inChart));
    QMouseEvent move(QEvent::MouseMove, position, view->viewport()->mapToGlobal(position),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
}

// Dereferences shownDesign unchecked, so a design must be on show. The clock and design give the
// base loop, then R, C and Cp are replaced by what the window's part fields parse to.
core::LoopParameters AnalysisWindowTest::designedLoop() const {
    const CalculatorDesign& shown = *dialog.shownDesign();
    core::LoopParameters loop = core::loopParametersOf(shown.clock, shown.design);
    const auto read = [this](const char* name, core::Quantity quantity) {
        return core::parseEngineeringValue(field(name)->text().toStdString(), quantity).value;
    };
    loop.resistanceOhms = read("partR", core::Quantity::Resistance);
    loop.capacitanceFarads = read("partC", core::Quantity::Capacitance);
    loop.parallelCapacitanceFarads = read("partCp", core::Quantity::Capacitance);
    return loop;
}

// Each figure in kFigureInfo finds its row through the model and writes its three columns through
// its member pointer. An invalid nominal means an empty table: it returns false, and figures
// before it may already be written.
bool AnalysisWindowTest::shownAnalysis(core::LoopAnalysis& analysis) const {
    const QAbstractItemModel* model = part<QTableView>("figures")->model();
    for (const core::FigureInfo& info : core::kFigureInfo) {
        const int row = LoopFiguresModel::rowOf(info.figure);
        const QVariant nominal =
            model->index(row, LoopFiguresModel::NominalColumn).data(Qt::UserRole);
        if (!nominal.isValid()) {
            return false;
        }
        analysis.nominal.*info.value = nominal.toDouble();
        analysis.minimum.*info.value =
            model->index(row, LoopFiguresModel::MinimumColumn).data(Qt::UserRole).toDouble();
        analysis.maximum.*info.value =
            model->index(row, LoopFiguresModel::MaximumColumn).data(Qt::UserRole).toDouble();
    }
    return true;
}

// Exact equality: the table must hold the engine's doubles unrounded. info.key names the figure
// that differs.
void AnalysisWindowTest::expectFigures(const core::LoopAnalysis& expected) const {
    core::LoopAnalysis shown{};
    ASSERT_TRUE(shownAnalysis(shown));
    for (const core::FigureInfo& info : core::kFigureInfo) {
        EXPECT_EQ(shown.nominal.*info.value, expected.nominal.*info.value) << info.key;
        EXPECT_EQ(shown.minimum.*info.value, expected.minimum.*info.value) << info.key;
        EXPECT_EQ(shown.maximum.*info.value, expected.maximum.*info.value) << info.key;
    }
}

// Items with no UserRole value are skipped, so only coded warnings are returned.
std::vector<QString> AnalysisWindowTest::warningCodes() const {
    std::vector<QString> codes;
    const auto* list = part<QListWidget>("warnings");
    for (int i = 0; i < list->count(); ++i) {
        const QVariant code = list->item(i)->data(Qt::UserRole);
        if (code.isValid()) {
            codes.push_back(code.toString());
        }
    }
    return codes;
}
