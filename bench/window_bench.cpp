// What the user waits for in the calculator window, timed through its real widgets on the
// offscreen platform: a keystroke until the bus frequency is shown, a Calculate until the results
// are shown, and a keystroke together with repainting the window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTest>
#include <array>

#include "platform/message_box.h"
#include "platform/win_types.h"
#include "ui/calculator/pll_filter_dialog.h"

namespace {

// The shown calculator with oscillator 8 MHz, REFDV 0 and SYNR 2: the worked example, 24 MHz on
// the bus, well within the limit. Message boxes are counted, not shown; any box means the timed
// path went somewhere other than intended.
class ShownCalculator {
public:
    ShownCalculator() {
        platform::setMessageBoxHandler(
            [this](QWidget*, const platform::CString&, const platform::CString&, unsigned) {
                ++boxes;
                return platform::IDOK;
            });
        dialog.createControls();
        osc = control<QLineEdit>("IDC_OSC_FREQ");
        synr = control<QLineEdit>("IDC_SYNR");
        bus = control<QLineEdit>("IDC_BUS_FREQ");
        resistor = control<QLineEdit>("IDC_R_VALUE");
        calculate = control<QPushButton>("IDC_CALCULATE");
        series = {control<QRadioButton>("IDC_SERIES_E12"), control<QRadioButton>("IDC_SERIES_E24")};
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        const bool exposed = QTest::qWaitForWindowExposed(&dialog);
        QTest::keyClick(osc, '8');
        synr->selectAll();
        QTest::keyClick(synr, '2');
        ready = exposed && bus->text() == QStringLiteral("24.000") && boxes == 0;
    }
    ~ShownCalculator() { platform::setMessageBoxHandler({}); }

    ShownCalculator(const ShownCalculator&) = delete;
    ShownCalculator& operator=(const ShownCalculator&) = delete;

    template <class Widget>
    Widget* control(const char* objectName) {
        return dialog.findChild<Widget*>(objectName);
    }

    CPllFilterDialog dialog;
    QLineEdit* osc = nullptr;
    QLineEdit* synr = nullptr;
    QLineEdit* bus = nullptr;
    QLineEdit* resistor = nullptr;
    QPushButton* calculate = nullptr;
    std::array<QRadioButton*, 2> series{};
    int boxes = 0;
    bool ready = false;
};

// Alternately types a 5 after the 8 and takes it back, so that the text stays valid and every
// keystroke changes the bus frequency: 85 MHz gives 255.000, 8 MHz gives 24.000.
void keystroke(ShownCalculator& window, bool typeDigit) {
    if (typeDigit) {
        QTest::keyClick(window.osc, '5');
    } else {
        QTest::keyClick(window.osc, Qt::Key_Backspace);
    }
}

bool busShows(const ShownCalculator& window, bool typedDigit) {
    return window.bus->text() ==
           (typedDigit ? QStringLiteral("255.000") : QStringLiteral("24.000"));
}

// A keystroke until the bus frequency is shown; with `repaint`, the window repainted as well.
void BM_Keystroke(benchmark::State& state, bool repaint) {
    ShownCalculator window;
    if (!window.ready) {
        state.SkipWithError("the window did not open showing 24.000 for 8 MHz and SYNR 2");
        return;
    }
    bool typeDigit = true;
    for (auto _ : state) {
        keystroke(window, typeDigit);
        if (repaint) {
            window.dialog.repaint();
        }
        if (!busShows(window, typeDigit)) {
            state.SkipWithError("the bus frequency did not follow the keystroke");
            break;
        }
        typeDigit = !typeDigit;
    }
    if (window.boxes != 0) {
        state.SkipWithError("a message box was shown");
    }
}
BENCHMARK_CAPTURE(BM_Keystroke, ToBusFrequency, false);
BENCHMARK_CAPTURE(BM_Keystroke, AndRepaint, true);

// Each Calculate follows a click on the other resistor series (not timed), which empties the
// results and changes R, so every click fills the result fields anew. The events that the series
// click leaves pending are handled before the timing resumes, so its repaint is not billed to the
// Calculate.
void BM_CalculateToResults(benchmark::State& state) {
    ShownCalculator window;
    if (!window.ready) {
        state.SkipWithError("the window did not open showing 24.000 for 8 MHz and SYNR 2");
        return;
    }
    int series = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTest::mouseClick(window.series[series], Qt::LeftButton);
        series = 1 - series;
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::mouseClick(window.calculate, Qt::LeftButton);
        if (window.resistor->text().isEmpty()) {
            state.SkipWithError("Calculate did not fill the results");
            break;
        }
    }
    if (window.boxes != 0) {
        state.SkipWithError("a message box was shown");
    }
}
BENCHMARK(BM_CalculateToResults);

}  // namespace
