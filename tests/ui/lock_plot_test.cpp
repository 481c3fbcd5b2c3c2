#include <QAreaSeries>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QRadioButton>
#include <QTest>

#include "analysis_fixture.h"
#include "core/lock_envelope.h"
#include "core/lock_texts.h"
#include "ui/analysis/loop_inputs_panel.h"

// The lock simulation in the Loop Analysis window: its plot, its row in the figures and its
// settings, run off the window's thread.

namespace {

class LockPlotTest : public AnalysisWindowTest {
protected:
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        // Open first, so that the design's run is watched from its start.
        open();
        afterLockRun([this] { calculateWorkedExample(); });
    }

    // What the core simulates for the parts the fields show and the settings given.
    core::LockResult expectedRun(core::LockStart start = core::powerUpStart(),
                                 double bandPct = 1.0) const {
        const CalculatorDesign& shown = *dialog.shownDesign();
        const core::LoopParameters loop = designedLoop();
        core::LockInputs inputs = core::lockInputsOf(shown.clock, shown.design);
        inputs.resistanceOhms = loop.resistanceOhms;
        inputs.capacitanceFarads = loop.capacitanceFarads;
        inputs.parallelCapacitanceFarads = loop.parallelCapacitanceFarads;
        inputs.start = start;
        inputs.tolerancePct = bandPct;
        return core::simulateLock(inputs);
    }

    QLineSeries* line(const char* name) const {
        auto* series = part<QChartView>("lockPlot")->chart()->findChild<QLineSeries*>(name);
        EXPECT_NE(series, nullptr) << name;
        return series;
    }

    QString simulatedLockCell() const {
        return part<QTableView>("figures")
            ->model()
            ->index(LoopFiguresModel::simulatedLockRow(), LoopFiguresModel::NominalColumn)
            .data()
            .toString();
    }

    QString status() const { return part<QLabel>("status")->text(); }
};

constexpr double kMicroseconds = 1e-6;

TEST_F(LockPlotTest, ShowsTheWorkedExamplesRunFromPowerUp) {
    const core::LockResult expected = expectedRun();
    ASSERT_TRUE(expected.lockTimeSeconds.has_value());

    const QList<QPointF> curve = line("busFrequency")->points();
    ASSERT_GE(curve.size(), 2);
    EXPECT_EQ(curve.front(), QPointF(0.0, 0.0));  // the VCO stands still at power-up
    EXPECT_EQ(curve.back().x(), expected.trajectory.back().seconds / kMicroseconds);
    for (const QPointF& point : line("target")->points()) {
        EXPECT_EQ(point.y(), 24.0);
    }
    EXPECT_EQ(line("simulatedLock")->at(0).x(), *expected.lockTimeSeconds / kMicroseconds);
    EXPECT_EQ(line("estimate")->at(0).x(), expected.estimateSeconds / kMicroseconds);
    EXPECT_EQ(line("switch")->at(0).x(), *expected.switchTimeSeconds / kMicroseconds);
    auto* band = part<QChartView>("lockPlot")->chart()->findChild<QAreaSeries*>("band");
    ASSERT_NE(band, nullptr);
    EXPECT_DOUBLE_EQ(band->upperSeries()->at(0).y(), 24.24);

    EXPECT_EQ(simulatedLockCell().toStdString(), core::simulatedLockText(expected));
    EXPECT_EQ(part<QLabel>("lockMarkers")->text().toStdString(),
              core::lockMarkersText(expected, 24.0, 1.0));
    EXPECT_EQ(part<QWidget>("lockPlot")->accessibleDescription(),
              part<QLabel>("lockMarkers")->text());
    const auto* note = part<QLabel>("oneWaySwitchNote");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text().toStdString(), core::kOneWaySwitchNote);

    // The pointer reads the curve as drawn, the run's envelope, at the point nearest to it: one
    // of the few that share its pixel column. Once in acquisition, once in tracking.
    const std::vector<core::LockSample> drawn =
        core::lockEnvelope(expected.trajectory, core::kLockPlotBuckets);
    ASSERT_EQ(static_cast<std::size_t>(curve.size()), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        ASSERT_EQ(curve[static_cast<qsizetype>(i)],
                  QPointF(drawn[i].seconds / kMicroseconds, drawn[i].averageVcoMHz / 2.0))
            << "point " << i;
    }
    const std::size_t pointed[] = {drawn.size() / 10, drawn.size() / 2};
    EXPECT_EQ(drawn[pointed[0]].mode, core::LockMode::Acquisition);
    EXPECT_EQ(drawn[pointed[1]].mode, core::LockMode::Tracking);
    for (const std::size_t i : pointed) {
        pointAt(part<QChartView>("lockPlot"), line("busFrequency"), {curve[i].x(), 12.0});
        const std::string readout = part<QLabel>("lockReadout")->text().toStdString();
        bool nearby = false;
        for (std::size_t j = i - 4; j <= i + 4; ++j) {
            nearby = nearby ||
                     readout == core::lockReadoutText(drawn[j].seconds,
                                                      drawn[j].averageVcoMHz / 2.0, drawn[j].mode);
        }
        EXPECT_TRUE(nearby) << readout;
    }
}

TEST_F(LockPlotTest, ARelockStartsTheCurveAtTheOldBus) {
    EXPECT_FALSE(field("oldBus")->isEnabled());  // not in use until chosen
    afterLockRun(
        [this] { QTest::mouseClick(part<QRadioButton>("relockFromBus"), Qt::LeftButton); });
    afterLockRun([this] { retypeField("oldBus", "20"); });
    const core::LockResult expected = expectedRun(core::relockFromBus(20.0));
    const QPointF start = line("busFrequency")->at(0);
    EXPECT_EQ(start.y(), expected.trajectory.front().averageVcoMHz / 2.0);
    EXPECT_NEAR(start.y(), 20.0, 0.05);
    EXPECT_EQ(simulatedLockCell().toStdString(), core::simulatedLockText(expected));
    EXPECT_TRUE(window()->figuresText().contains(
        "Lock simulation: relock from bus 20 MHz, switch window ±0 %, lock band ±1 %\n"));

    afterLockRun([this] { QTest::mouseClick(part<QRadioButton>("fromPowerUp"), Qt::LeftButton); });
    EXPECT_EQ(line("busFrequency")->at(0).y(), 0.0);
}

// The marks are those of any field (loop_analysis_window_test); the last run stays on show.
TEST_F(LockPlotTest, ABadSettingKeepsTheLastRun) {
    afterLockRun([this] { retypeField("lockBand", "2"); });
    const std::string lastRun = core::simulatedLockText(expectedRun(core::powerUpStart(), 2.0));
    ASSERT_EQ(simulatedLockCell().toStdString(), lastRun);
    const QList<QPointF> lastCurve = line("busFrequency")->points();

    // Nothing runs on a bad entry. No wait could show that a run never reports, but a run starts
    // only within the edit, from the fields' valuesChanged (the window's one way to a run after
    // its design), so the edit itself is checked.
    QSignalSpy changed(window()->findChild<LoopInputsPanel*>(), &LoopInputsPanel::valuesChanged);
    pasteField("lockBand", "0");
    EXPECT_FALSE(part<QLabel>("inputsProblem")->isHidden());
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(simulatedLockCell().toStdString(), lastRun);
    EXPECT_EQ(line("busFrequency")->points(), lastCurve);
}

// Parts that cannot be simulated say why, in the figures and under the cleared plot.
TEST_F(LockPlotTest, ARefusedRunSaysWhy) {
    afterLockRun([this] { pasteField("partC", "2"); });  // 2 F: billions of periods
    const std::string reason = core::simulatedLockText(expectedRun());
    EXPECT_EQ(reason, core::kDefaultSpanOverCapText);  // the window has no span of its own
    EXPECT_EQ(simulatedLockCell().toStdString(), reason);
    EXPECT_EQ(part<QLabel>("lockMarkers")->text().toStdString(), reason);
    EXPECT_EQ(line("busFrequency")->count(), 0);
    EXPECT_EQ(line("simulatedLock")->count(), 0);
}

// C 450 times the design's makes a run of two million reference periods.
TEST_F(LockPlotTest, ANewerEditCancelsALongRunAndOnlyItsResultIsShown) {
    const std::string designed = core::simulatedLockText(expectedRun());
    pasteField("partC", "1u");
    ASSERT_TRUE(QTest::qWaitFor([this] { return status().startsWith("Simulating the lock: "); },
                                kLockRunMilliseconds));

    QSignalSpy simulated(window(), &LoopAnalysisWindow::lockSimulated);
    pasteField("partC", "2n2");
    ASSERT_TRUE(simulated.wait(kLockRunMilliseconds));
    // The runs take turns on one thread, so the newer one ran only once the cancelled one had
    // given it up: whatever that one sent has arrived before this report, and the count is final.
    EXPECT_EQ(simulated.size(), 1);
    EXPECT_EQ(simulatedLockCell().toStdString(), designed);
    EXPECT_TRUE(status().isEmpty());

    // Closed and destroyed in the middle of a run: the run stops and reports to no one.
    pasteField("partC", "1u");
    ASSERT_TRUE(QTest::qWaitFor([this] { return status().startsWith("Simulating the lock: "); },
                                kLockRunMilliseconds));
    window()->close();
    delete window();
    // The window's end waited for its run to stop, so whatever the run sent was sent before a new
    // window's first run reports: once that report is on show, all of it has been handled.
    LoopAnalysisWindow* reopened = open();
    QSignalSpy reported(reopened, &LoopAnalysisWindow::lockSimulated);
    ASSERT_TRUE(reported.wait(kLockRunMilliseconds));
    EXPECT_EQ(simulatedLockCell().toStdString(), designed);
}

}  // namespace
