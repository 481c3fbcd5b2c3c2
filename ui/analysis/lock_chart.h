#pragma once

#include <vector>

#include "core/lock_simulation.h"
#include "ui/analysis/loop_charts.h"

// The simulated lock: the bus frequency (half the VCO's average over each reference period)
// against time, with the target bus frequency and its lock band, the switch to tracking, the
// simulated lock time and the calculator's estimate marked, and the acquisition stretch hatched
// so that the pump's mode reads without colour.
class LockChartView : public LoopChartView {
    Q_OBJECT

public:
    explicit LockChartView(QWidget* parent = nullptr);
    // Draws the trajectory as given; a run of millions of periods comes thinned (lockEnvelope).
    // A refused run clears the plot and says why.
    void showLock(const core::LockInputs& inputs, const core::LockResult& result);

protected:
    std::optional<QString> readoutAt(const QPointF& inChart) const override;

private:
    QValueAxis* m_timeAxis;
    QValueAxis* m_frequencyAxis;
    QAreaSeries* m_acquisition;
    QAreaSeries* m_band;
    QLineSeries* m_target;
    QLineSeries* m_bus;
    QLineSeries* m_switch;
    QLineSeries* m_simulatedLock;
    QLineSeries* m_estimate;
    std::vector<core::LockSample> m_samples;
    double m_timeScale = 1.0;
};
