#pragma once

#include <QChartView>
#include <QString>
#include <optional>
#include <vector>

#include "core/loop_analysis.h"

class QLineSeries;
class QLogValueAxis;
class QValueAxis;
class QAreaSeries;

// The plots of the loop analysis. Each draws the engine's curves and marks its figures; none
// computes anything of its own. The legends name the markers and markersChanged gives their values
// as text (a legend relaid out on every edit would cost more than a frame allows). Moving the
// pointer over the plot area reports the curves' values at the pointer's abscissa as a tooltip and
// through readoutChanged.
class LoopChartView : public QChartView {
    Q_OBJECT

public:
    LoopChartView(const QString& title, QWidget* parent);

signals:
    void markersChanged(const QString& text);
    void readoutChanged(const QString& text);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    // The curves' values at a point of the plot area, in the chart's own coordinates; nothing
    // where there is no curve to read.
    virtual std::optional<QString> readoutAt(const QPointF& inChart) const = 0;
    // The markers' values in words, which are also the plot's accessible description.
    void announceMarkers(const QString& text);
};

// The open loop's Bode plot: magnitude (dB, left axis) and phase (°, right axis) over a
// logarithmic frequency axis, with the crossover and the phase margin marked.
class BodeChartView : public LoopChartView {
    Q_OBJECT

public:
    explicit BodeChartView(QWidget* parent = nullptr);
    void showResponse(const std::vector<core::FrequencyPoint>& points,
                      const core::LoopFigures& figures);

protected:
    std::optional<QString> readoutAt(const QPointF& inChart) const override;

private:
    QLogValueAxis* m_frequencyAxis;
    QValueAxis* m_magnitudeAxis;
    QValueAxis* m_phaseAxis;
    QLineSeries* m_magnitude;
    QLineSeries* m_phase;
    QLineSeries* m_crossover;
    QLineSeries* m_phaseMargin;
    QLineSeries* m_phaseReference;
    double m_frequencyScale = 1.0;
    QString m_frequencyUnit;
};

// The step response: the output frequency after a step of the reference, normalised to its final
// value, with the ±1 % band, the settling time and the calculator's lock-time estimate.
class StepChartView : public LoopChartView {
    Q_OBJECT

public:
    explicit StepChartView(QWidget* parent = nullptr);
    // `lockTimeText` is the calculator's own text of `lockTimeSeconds` ("0.2 ms").
    void showResponse(const std::vector<core::TimePoint>& points, const core::LoopFigures& figures,
                      double lockTimeSeconds, const QString& lockTimeText);
    // How far the plotted response should reach: 1.5 × the settling time, stretched to show the
    // calculator's lock-time estimate too unless that lies more than ten times further out.
    static double timeSpanSeconds(const core::LoopFigures& figures, double lockTimeSeconds);

protected:
    std::optional<QString> readoutAt(const QPointF& inChart) const override;

private:
    QValueAxis* m_timeAxis;
    QValueAxis* m_outputAxis;
    QLineSeries* m_response;
    QLineSeries* m_bandUpper;
    QLineSeries* m_bandLower;
    QAreaSeries* m_band;
    QLineSeries* m_settling;
    QLineSeries* m_lockTime;
    double m_timeScale = 1.0;
    QString m_timeUnit;
};
