// What the user waits for in the register finder, timed through its real widgets on the offscreen
// platform: a keystroke in the target until the table shows the new candidates, for one
// oscillator and for the standard crystals, at the default tolerance of ±0.5 %.

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include "platform/message_box.h"
#include "platform/win_types.h"
#include "ui/calculator/pll_filter_dialog.h"
#include "ui/calculator/resource.h"
#include "ui/finder/register_finder_window.h"

namespace {

// The calculator holding `oscillator` (empty: none, so the finder starts with the crystals) and
// its finder opened from the window menu, the target field holding "2". Message boxes are counted,
// not shown.
class ShownFinder {
public:
    explicit ShownFinder(const char* oscillator) {
        platform::setMessageBoxHandler(
            [this](QWidget*, const platform::CString&, const platform::CString&, unsigned) {
                ++boxes;
                return platform::IDOK;
            });
        calculator.createControls();
        calculator.show();
        QTest::keyClicks(calculator.findChild<QLineEdit*>("IDC_OSC_FREQ"), oscillator);
        for (QAction* entry : calculator.GetSystemMenu(false)->menu()->actions()) {
            if (entry->data().toUInt() == ID_SYSMENU_REGISTER_FINDER) {
                entry->trigger();
            }
        }
        auto* finder = calculator.findChild<RegisterFinderWindow*>();
        if (finder == nullptr) {
            return;
        }
        target = finder->findChild<QLineEdit*>("target");
        table = finder->findChild<QTableView*>("candidates");
        const bool exposed = QTest::qWaitForWindowExposed(finder);
        QTest::keyClick(target, '2');
        ready = exposed && table->model()->rowCount() > 0 && boxes == 0;
    }
    ~ShownFinder() { platform::setMessageBoxHandler({}); }

    ShownFinder(const ShownFinder&) = delete;
    ShownFinder& operator=(const ShownFinder&) = delete;

    CPllFilterDialog calculator;
    QLineEdit* target = nullptr;
    QTableView* table = nullptr;
    int boxes = 0;
    bool ready = false;
};

// Alternately types a 4 after the 2 and takes it back: 24 MHz and 2 MHz each have candidates of
// their own, so every keystroke solves and fills the table anew.
void BM_TargetKeystroke(benchmark::State& state, const char* oscillator) {
    ShownFinder window(oscillator);
    if (!window.ready) {
        state.SkipWithError("the finder did not open with candidates for a target of 2 MHz");
        return;
    }
    bool typeDigit = true;
    int rowsFor24 = 0;
    for (auto _ : state) {
        if (typeDigit) {
            QTest::keyClick(window.target, '4');
            rowsFor24 = window.table->model()->rowCount();
        } else {
            QTest::keyClick(window.target, Qt::Key_Backspace);
        }
        typeDigit = !typeDigit;
    }
    if (rowsFor24 == 0 || window.boxes != 0) {
        state.SkipWithError("24 MHz gave no candidates, or a message box was shown");
    }
    state.counters["rows for 24 MHz"] = rowsFor24;
}
BENCHMARK_CAPTURE(BM_TargetKeystroke, Oscillator8MHz, "8")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TargetKeystroke, StandardCrystals, "")->Unit(benchmark::kMillisecond);

}  // namespace
