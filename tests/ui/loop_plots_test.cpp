/*
 * Checks the Bode and step plots against the core's curves, the pointer readouts, saving the plots
 * as PNG or SVG, and copying the figures to the clipboard. The fixture opens the window,
 * calculates the worked example inside `afterLockRun` so the lock run has finished, and keeps the
 * analysis on show for the expected values. Curve points are compared exactly with
 * `core::frequencyResponse` and `core::stepResponse` at the same point count. Axes show kHz and
 * µs, so the expected values are scaled to match.
 */
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "analysis_fixture.h"
#include "ui/analysis/engineering_units.h"
#include "ui/analysis/loop_charts.h"

// The Bode and step plots of the Loop Analysis window, and what it saves and copies.

namespace {

class LoopPlotsTest : public AnalysisWindowTest {
protected:
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        open();
        // Calculating inside `afterLockRun` returns only after the lock simulation has reported,
        // so no test reads the plots while that run is still updating the window.
        afterLockRun([this] { calculateWorkedExample(); });
        ASSERT_TRUE(shownAnalysis(analysis));
    }

    // Finds a series by object name among the chart's children; EXPECT_NE names any series that is
    // missing.
    QLineSeries* line(const char* plot, const char* name) const {
        auto* series = part<QChartView>(plot)->chart()->findChild<QLineSeries*>(name);
        EXPECT_NE(series, nullptr) << name;
        return series;
    }

    core::LoopAnalysis analysis{};
};

// The point count the window uses for both curves; indices 0, 99 and 199 below are the first,
// middle and last points.
constexpr int kCurvePoints = 200;

TEST_F(LoopPlotsTest, BodePlotDrawsTheEnginesCurvesAndMarksCrossoverAndPhaseMargin) {
    const core::LoopFigures& nominal = analysis.nominal;
    const std::vector<core::FrequencyPoint> curve =
        core::frequencyResponse(designedLoop(), nominal, kCurvePoints);
    // The frequency axis is in kHz for a crossover of 39 kHz.
    const double kHz = 1e3;
    const QList<QPointF> magnitude = line("bodePlot", "magnitude")->points();
    const QList<QPointF> phase = line("bodePlot", "phase")->points();
    ASSERT_EQ(magnitude.size(), kCurvePoints);
    ASSERT_EQ(phase.size(), kCurvePoints);
    for (const int i : {0, 99, 199}) {
        EXPECT_EQ(magnitude[i], QPointF(curve[i].hz / kHz, curve[i].openLoopDb)) << i;
        EXPECT_EQ(phase[i], QPointF(curve[i].hz / kHz, curve[i].openLoopPhaseDeg)) << i;
    }

    // The crossover marker is a vertical line: two points with the same abscissa.
    QLineSeries* crossover = line("bodePlot", "crossover");
    ASSERT_EQ(crossover->count(), 2);
    EXPECT_EQ(crossover->at(0).x(), nominal.crossoverHz / kHz);
    EXPECT_EQ(crossover->at(1).x(), nominal.crossoverHz / kHz);
    EXPECT_EQ(crossover->name(), "Crossover");
    QLineSeries* margin = line("bodePlot", "phaseMargin");
    ASSERT_EQ(margin->count(), 2);
    // The phase margin is drawn from −180° up to −180° plus the margin at the crossover: with
    // 56.0° it ends at −124°.
    EXPECT_EQ(margin->at(0), QPointF(nominal.crossoverHz / kHz, -180.0));
    EXPECT_EQ(margin->at(1), QPointF(nominal.crossoverHz / kHz, -180.0 + nominal.phaseMarginDeg));
    EXPECT_EQ(margin->name(), "Phase margin");
    EXPECT_EQ(part<QLabel>("bodeMarkers")->text(),
              "Crossover " + formatQuantity(nominal.crossoverHz, DisplayUnit::Hertz) +
                  ", phase margin 56.0°");
    EXPECT_EQ(line("bodePlot", "phaseReference")->at(0).y(), -180.0);
}

TEST_F(LoopPlotsTest, StepPlotMarksTheBandTheSettlingTimeAndTheCalculatorsLockTime) {
    const core::LoopFigures& nominal = analysis.nominal;
    const double lockTimeSeconds = dialog.shownDesign()->design.lockTimeSeconds;
    // The axis reaches past the calculator's 0.2 ms so that its line shows.
    const std::vector<core::TimePoint> curve =
        core::stepResponse(designedLoop(), 1.1 * lockTimeSeconds, kCurvePoints);
    // The step axis is in µs, so 200e-6 s is plotted at 200.
    const double us = 1e-6;
    const QList<QPointF> response = line("stepPlot", "response")->points();
    ASSERT_EQ(response.size(), kCurvePoints);
    EXPECT_EQ(response.back(), QPointF(curve.back().seconds / us, curve.back().output));

    auto* band = part<QChartView>("stepPlot")->chart()->findChild<QAreaSeries*>("band");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->name(), "±1 % band");
    // The ±1 % band runs from 0.99 to 1.01 around the final value of 1.
    EXPECT_EQ(band->upperSeries()->at(0).y(), 1.01);
    EXPECT_EQ(band->lowerSeries()->at(0).y(), 0.99);

    QLineSeries* settling = line("stepPlot", "settling");
    EXPECT_EQ(settling->at(0).x(), nominal.settlingTimeSeconds / us);
    EXPECT_EQ(settling->name(), "Settling time");
    QLineSeries* lockTime = line("stepPlot", "lockTime");
    EXPECT_EQ(lockTime->at(0).x(), lockTimeSeconds / us);
    EXPECT_EQ(lockTime->name(), "Calculator's lock time");
    EXPECT_EQ(part<QLabel>("stepMarkers")->text(),
              "Settling time " + formatQuantity(nominal.settlingTimeSeconds, DisplayUnit::Seconds) +
                  "; calculator's lock time 0.2 ms");
}

// The response is drawn to 1.5 × its settling time, or on to the calculator's lock-time estimate
// when that is no more than ten times further out.
TEST(StepPlotSpan, ReachesTheLockTimeWhenItIsNotTooFarOut) {
    struct SpanCase {
        double settling;
        double lockTime;
        double span;
    };
    // Settling 40 µs gives a span of 60 µs. Estimates beyond that stretch the span to 1.1 × the
    // estimate while that stays within 10 × 60 = 600 µs: 200 µs gives 220, and 545 µs gives 599.5.
    // For 1 ms, 1.1 ms is over 600 µs, so the span stays at 60.
    const SpanCase cases[] = {
        {40e-6, 10e-6, 60e-6},      // the estimate lies within the response
        {40e-6, 200e-6, 220e-6},    // stretched to show it
        {40e-6, 545e-6, 599.5e-6},  // just within ten times the response
        {40e-6, 1e-3, 60e-6},       // too far out: the text says so instead
    };
    for (const SpanCase& c : cases) {
        core::LoopFigures figures{};
        figures.settlingTimeSeconds = c.settling;
        EXPECT_DOUBLE_EQ(StepChartView::timeSpanSeconds(figures, c.lockTime), c.span) << c.lockTime;
    }
}

// The pointer anywhere over the plot area reads the curves at its abscissa.
TEST_F(LoopPlotsTest, MovingThePointerReportsTheCurvesUnderIt) {
    // `pointAt` places the pointer at a value given in the coordinates of the chosen series.
    const auto moveTo = [this](const char* plot, QLineSeries* series, QPointF value) {
        pointAt(part<QChartView>(plot), series, value);
    };
    QLineSeries* magnitude = line("bodePlot", "magnitude");
    // The middle point, index 100. The readout turns kHz back into Hz and takes the phase from the
    // same index of the phase series.
    const QPointF atCrossover = magnitude->at(kCurvePoints / 2);
    moveTo("bodePlot", magnitude, {atCrossover.x(), 150.0});
    const QString expected =
        formatQuantity(atCrossover.x() * 1e3, DisplayUnit::Hertz) + ": " +
        formatQuantity(atCrossover.y(), DisplayUnit::Decibels) + ", " +
        formatQuantity(line("bodePlot", "phase")->at(kCurvePoints / 2).y(), DisplayUnit::Degrees);
    EXPECT_EQ(part<QLabel>("bodeReadout")->text(), expected);

    QLineSeries* response = line("stepPlot", "response");
    // Point 20 of the response; its abscissa in µs is scaled by 1e-6 back to seconds for the
    // readout.
    const QPointF peakTime = response->at(20);
    moveTo("stepPlot", response, {peakTime.x(), 0.2});
    EXPECT_EQ(part<QLabel>("stepReadout")->text(),
              formatQuantity(peakTime.x() * 1e-6, DisplayUnit::Seconds) + ": " +
                  formatQuantity(peakTime.y(), DisplayUnit::Plain));

    // Outside the plot area nothing changes.
    moveTo("stepPlot", response, {peakTime.x(), 10.0});
    // An ordinate of 10 lies outside the plot area, so the readout keeps the text from the
    // previous move.
    EXPECT_EQ(part<QLabel>("stepReadout")->text(),
              formatQuantity(peakTime.x() * 1e-6, DisplayUnit::Seconds) + ": " +
                  formatQuantity(peakTime.y(), DisplayUnit::Plain));
}

TEST_F(LoopPlotsTest, SavesThePlotsAsPngOrSvg) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // One base path yields three files, named with -bode, -step and -lock before the extension;
    // each PNG has its chart view's size.
    ASSERT_TRUE(window()->savePlots(directory.filePath("loop.png")));
    const char* const plots[][2] = {{"loop-bode.png", "bodePlot"},
                                    {"loop-step.png", "stepPlot"},
                                    {"loop-lock.png", "lockPlot"}};
    for (const auto& [name, plot] : plots) {
        const QImage image(directory.filePath(name));
        EXPECT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.size(), part<QChartView>(plot)->size()) << name;
    }
    EXPECT_EQ(part<QLabel>("status")->text(),
              "Saved loop-bode.png, loop-step.png and loop-lock.png.");

    ASSERT_TRUE(window()->savePlots(directory.filePath("loop.svg")));
    for (const char* name : {"loop-bode.svg", "loop-step.svg", "loop-lock.svg"}) {
        QFile svg(directory.filePath(name));
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(svg.readAll().contains("<svg")) << name;
    }
    // Saving into a directory that does not exist returns false.
    EXPECT_FALSE(window()->savePlots(directory.filePath("missing/loop.png")));
}

TEST_F(LoopPlotsTest, CopiesTheFiguresAsTabSeparatedText) {
    QTest::mouseClick(part<QPushButton>("copyFigures"), Qt::LeftButton);
    // The first three lines describe the design, the parts and tolerances, and the lock settings,
    // then comes a tab-separated header; at least 15 lines are expected in all.
    const QStringList lines = QApplication::clipboard()->text().split(u'\n');
    ASSERT_GE(lines.size(), 15);
    EXPECT_TRUE(lines[0].startsWith("Loop analysis: 8 MHz oscillator, REFDV 0, SYNR 2"));
    EXPECT_EQ(lines[1],
              "Parts analysed: R 5.1 kΩ, C 2.2 nF, Cp 220 pF; tolerance R ±5 %, C and Cp ±10 %, "
              "gain ±0 %");
    EXPECT_EQ(lines[2], "Lock simulation: from power-up, switch window ±0 %, lock band ±1 %");
    EXPECT_EQ(lines[3], "Figure\tNominal\tMinimum\tMaximum");
    EXPECT_TRUE(lines.contains(
        "Phase margin\t" + formatQuantity(analysis.nominal.phaseMarginDeg, DisplayUnit::Degrees) +
        '\t' + formatQuantity(analysis.minimum.phaseMarginDeg, DisplayUnit::Degrees) + '\t' +
        formatQuantity(analysis.maximum.phaseMarginDeg, DisplayUnit::Degrees)));
    // `indexOf` gives −1 when the row is missing; asserting above 0 guards the read of the
    // following line.
    const int lockTime = lines.indexOf("Calculator's lock time\t0.2 ms");
    ASSERT_GT(lockTime, 0);
    EXPECT_TRUE(lines[lockTime + 1].startsWith("Simulated lock time\t"));
    EXPECT_TRUE(lines[lockTime + 1].endsWith(" µs"));
    EXPECT_TRUE(lines.contains("Warnings: none"));
}

}  // namespace
