/*
 * Draws the loop analysis's curves and marker lines in Qt Charts views and reports the values
 * under the pointer. The base view sets the shared look and pointer tracking; on each move inside
 * the plot area it asks the subclass's readoutAt for text, which becomes a tooltip and a
 * readoutChanged signal. Each subclass builds its axes and series once in its constructor, and
 * each showResponse replaces the points, rescales the axes to an SI prefix chosen from one figure,
 * redraws the marker lines and announces their values. readoutAt relies on the scale stored by the
 * last showResponse to turn a plotted x back into hertz or seconds.
 */
#include "ui/analysis/loop_charts.h"

#include <QAreaSeries>
#include <QLegend>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPen>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <optional>

#include "ui/analysis/chart_series.h"
#include "ui/analysis/engineering_units.h"

namespace {

// The phase the margin is measured from; the phase axis always reaches below it so the reference
// line and the margin bar stay on the plot.
constexpr double kPhaseReferenceDeg = -180.0;
// Half-width of the settling band around the final value 1: the band's edges sit at 1.01 and 0.99.
constexpr double kBandFraction = 0.01;

}  // namespace

LoopChartView::LoopChartView(const QString& title, QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);
    chart()->setTitle(title);
    QLegend* legend = chart()->legend();
    legend->setAlignment(Qt::AlignBottom);
    // Three plots share the window: a legend a point smaller stays on one line beside another
    // plot, and one cut short still names its entries on hover.
    QFont legendFont = legend->font();
    legendFont.setPointSizeF(legendFont.pointSizeF() - 1.0);
    legend->setFont(legendFont);
    legend->setShowToolTips(true);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    // Without tracking on the viewport, mouseMoveEvent would arrive only while a button is held,
    // so the readout would need a drag.
    viewport()->setMouseTracking(true);
}

void LoopChartView::announceMarkers(const QString& text) {
    // The same text becomes the accessible description, so a screen reader gets the values that
    // the legend only names.
    setAccessibleDescription(text);
    emit markersChanged(text);
}

void LoopChartView::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    const QPoint position = event->position().toPoint();
    // Widget position to scene to chart coordinates, the system that plotArea and mapToValue work
    // in.
    const QPointF inChart = chart()->mapFromScene(mapToScene(position));
    // Over the axes, title or legend nothing is shown and the last readout is left as it was.
    if (!chart()->plotArea().contains(inChart)) {
        return;
    }
    // Nothing is shown or emitted when the subclass has no curve to read.
    if (const std::optional<QString> text = readoutAt(inChart)) {
        QToolTip::showText(viewport()->mapToGlobal(position), *text, this);
        emit readoutChanged(*text);
    }
}

BodeChartView::BodeChartView(QWidget* parent)
    : LoopChartView(QStringLiteral("Open loop (Bode plot)"), parent),
      m_frequencyAxis(new QLogValueAxis),
      m_magnitudeAxis(new QValueAxis),
      m_phaseAxis(new QValueAxis) {
    QChart* plot = chart();
    // Base-10 decades with 8 minor ticks put a tick at each of 2 to 9 times the decade.
    m_frequencyAxis->setBase(10.0);
    m_frequencyAxis->setLabelFormat(QStringLiteral("%g"));
    m_frequencyAxis->setMinorTickCount(8);
    m_magnitudeAxis->setTitleText(QStringLiteral("Magnitude (dB)"));
    m_magnitudeAxis->setLabelFormat(QStringLiteral("%.0f"));
    m_phaseAxis->setTitleText(QStringLiteral("Phase (°)"));
    m_phaseAxis->setLabelFormat(QStringLiteral("%.0f"));
    plot->addAxis(m_frequencyAxis, Qt::AlignBottom);
    plot->addAxis(m_magnitudeAxis, Qt::AlignLeft);
    plot->addAxis(m_phaseAxis, Qt::AlignRight);

    m_magnitude = addLine(plot, QStringLiteral("magnitude"), QPen(QColor(0x1f, 0x4e, 0x9c), 2));
    m_magnitude->setName(QStringLiteral("Magnitude"));
    m_phase = addLine(plot, QStringLiteral("phase"), QPen(QColor(0xc0, 0x5a, 0x00), 2));
    m_phase->setName(QStringLiteral("Phase"));
    m_crossover = addLine(plot, QStringLiteral("crossover"), markerPen(Qt::darkGray, Qt::DashLine));
    m_crossover->setName(QStringLiteral("Crossover"));
    m_phaseReference =
        addLine(plot, QStringLiteral("phaseReference"), markerPen(Qt::gray, Qt::DotLine));
    m_phaseReference->setName(QStringLiteral("−180°"));
    m_phaseMargin = addLine(plot, QStringLiteral("phaseMargin"),
                            markerPen(QColor(0x2e, 0x7d, 0x32), Qt::SolidLine, 4));
    m_phaseMargin->setName(QStringLiteral("Phase margin"));
    // Magnitude and the crossover line share the left dB axis; phase, the −180° line and the
    // margin bar use the right axis; all share the frequency axis.
    attach(m_magnitude, m_frequencyAxis, m_magnitudeAxis);
    attach(m_crossover, m_frequencyAxis, m_magnitudeAxis);
    attach(m_phase, m_frequencyAxis, m_phaseAxis);
    attach(m_phaseReference, m_frequencyAxis, m_phaseAxis);
    attach(m_phaseMargin, m_frequencyAxis, m_phaseAxis);
}

void BodeChartView::showResponse(const std::vector<core::FrequencyPoint>& points,
                                 const core::LoopFigures& figures) {
    // Fewer than two points give no curve and no log range, so the plot is emptied and the marker
    // text cleared.
    if (points.size() < 2) {
        clearSeries(chart());
        announceMarkers({});
        return;
    }
    // The prefix follows the crossover and its factor divides every frequency; with a factor of
    // 1000, a point at 25000 Hz is plotted at x = 25 and the axis reads in that prefix's hertz.
    const SiPrefix prefix = siPrefixFor(figures.crossoverHz);
    m_frequencyScale = prefix.factor;
    m_frequencyUnit = prefix.symbol + QStringLiteral("Hz");
    m_frequencyAxis->setTitleText(QStringLiteral("Frequency (%1)").arg(m_frequencyUnit));

    QList<QPointF> magnitude;
    QList<QPointF> phase;
    magnitude.reserve(static_cast<qsizetype>(points.size()));
    phase.reserve(static_cast<qsizetype>(points.size()));
    for (const core::FrequencyPoint& point : points) {
        const double x = point.hz / m_frequencyScale;
        magnitude.append({x, point.openLoopDb});
        phase.append({x, point.openLoopPhaseDeg});
    }
    m_magnitude->replace(magnitude);
    m_phase->replace(phase);

    // The first and last points are taken as the axis ends, so the points must come in ascending
    // frequency.
    const double low = points.front().hz / m_frequencyScale;
    const double high = points.back().hz / m_frequencyScale;
    m_frequencyAxis->setRange(low, high);
    const auto [dbLow, dbHigh] =
        rangeOf(points, [](const core::FrequencyPoint& p) { return p.openLoopDb; });
    m_magnitudeAxis->setRange(dbLow, dbHigh);
    m_magnitudeAxis->applyNiceNumbers();
    const auto [phaseLow, phaseHigh] =
        rangeOf(points, [](const core::FrequencyPoint& p) { return p.openLoopPhaseDeg; });
    // 10° of room on each side, and the bottom never above −180°: a phase from −150° to −90° gives
    // −190° to −80° before nice rounding.
    m_phaseAxis->setRange(std::min(phaseLow, kPhaseReferenceDeg) - 10.0, phaseHigh + 10.0);
    m_phaseAxis->applyNiceNumbers();

    const double crossover = figures.crossoverHz / m_frequencyScale;
    // The crossover line uses the axis limits read after applyNiceNumbers, so it spans the whole
    // visible magnitude axis.
    setVerticalLine(m_crossover, crossover, m_magnitudeAxis->min(), m_magnitudeAxis->max());
    // A horizontal line over the data's frequency span, not the rounded axis.
    m_phaseReference->replace(
        QList<QPointF>{{low, kPhaseReferenceDeg}, {high, kPhaseReferenceDeg}});
    // The margin is the phase's distance above −180° at the crossover.
    setVerticalLine(m_phaseMargin, crossover, kPhaseReferenceDeg,
                    kPhaseReferenceDeg + figures.phaseMarginDeg);
    announceMarkers(QString::fromStdString(core::bodeMarkersText(figures)));
}

std::optional<QString> BodeChartView::readoutAt(const QPointF& inChart) const {
    // The pointer is mapped through the magnitude series' axes; the phase series shares the
    // frequency axis, so the same x serves both curves.
    const double x = chart()->mapToValue(inChart, m_magnitude).x();
    const std::optional<QPointF> magnitude = nearestPoint(m_magnitude->points(), x);
    const std::optional<QPointF> phase = nearestPoint(m_phase->points(), x);
    if (!magnitude || !phase) {
        return std::nullopt;
    }
    // Multiplying by the stored scale turns the plotted x back into hertz for the core's text.
    return QString::fromStdString(
        core::bodeReadoutText(magnitude->x() * m_frequencyScale, magnitude->y(), phase->y()));
}

StepChartView::StepChartView(QWidget* parent)
    : LoopChartView(QStringLiteral("Step response"), parent),
      m_timeAxis(new QValueAxis),
      m_outputAxis(new QValueAxis) {
    QChart* plot = chart();
    m_timeAxis->setLabelFormat(QStringLiteral("%g"));
    m_outputAxis->setTitleText(QStringLiteral("Output (final value = 1)"));
    m_outputAxis->setLabelFormat(QStringLiteral("%.1f"));
    plot->addAxis(m_timeAxis, Qt::AlignBottom);
    plot->addAxis(m_outputAxis, Qt::AlignLeft);

    // The two edge lines only shape the area series; they are never added to the chart themselves.
    m_bandUpper = new QLineSeries(plot);
    m_bandLower = new QLineSeries(plot);
    m_band = new QAreaSeries(m_bandUpper, m_bandLower);
    m_band->setObjectName(QStringLiteral("band"));
    m_band->setName(QStringLiteral("±1 % band"));
    m_band->setColor(QColor(0x43, 0xa0, 0x47, 0x50));
    m_band->setBorderColor(QColor(0x43, 0xa0, 0x47));
    plot->addSeries(m_band);
    m_response = addLine(plot, QStringLiteral("response"), QPen(QColor(0x1f, 0x4e, 0x9c), 2));
    m_response->setName(QStringLiteral("Step response"));
    m_settling = addLine(plot, QStringLiteral("settling"), markerPen(Qt::darkGray, Qt::DashLine));
    m_settling->setName(QStringLiteral("Settling time"));
    m_lockTime = addLine(plot, QStringLiteral("lockTime"),
                         markerPen(QColor(0x8e, 0x24, 0xaa), Qt::DashDotLine, 2));
    m_lockTime->setName(QStringLiteral("Calculator's lock time"));
    // Attaches every series added so far, the band included; a series added after this loop would
    // have no axes.
    for (QAbstractSeries* series : plot->series()) {
        attach(series, m_timeAxis, m_outputAxis);
    }
}

std::optional<QString> StepChartView::readoutAt(const QPointF& inChart) const {
    const std::optional<QPointF> point =
        nearestPoint(m_response->points(), chart()->mapToValue(inChart, m_response).x());
    if (!point) {
        return std::nullopt;
    }
    // As in the Bode readout, the stored scale turns the plotted time back into seconds.
    return QString::fromStdString(core::stepReadoutText(point->x() * m_timeScale, point->y()));
}

double StepChartView::timeSpanSeconds(const core::LoopFigures& figures, double lockTimeSeconds) {
    // The span rule lives in the core; this only exposes it beside the chart.
    return core::stepTimeSpanSeconds(figures, lockTimeSeconds);
}

void StepChartView::showResponse(const std::vector<core::TimePoint>& points,
                                 const core::LoopFigures& figures, double lockTimeSeconds,
                                 const QString& lockTimeText) {
    if (points.size() < 2) {
        clearSeries(chart());
        announceMarkers({});
        return;
    }
    // The time prefix follows the settling time, the figure the plot is built around.
    const SiPrefix prefix = siPrefixFor(figures.settlingTimeSeconds);
    m_timeScale = prefix.factor;
    m_timeUnit = prefix.symbol + QStringLiteral("s");
    m_timeAxis->setTitleText(QStringLiteral("Time (%1)").arg(m_timeUnit));

    QList<QPointF> response;
    response.reserve(static_cast<qsizetype>(points.size()));
    for (const core::TimePoint& point : points) {
        response.append({point.seconds / m_timeScale, point.output});
    }
    m_response->replace(response);

    const double end = points.back().seconds / m_timeScale;
    // The step is applied at t = 0, so the time axis always starts there.
    m_timeAxis->setRange(0.0, end);
    m_timeAxis->applyNiceNumbers();
    const auto [low, high] = rangeOf(points, [](const core::TimePoint& p) { return p.output; });
    // The axis always covers 0 to 1.01, so the band shows even when the response stays below it; a
    // response from 0 to 1.25 gives 0 to 1.25.
    m_outputAxis->setRange(std::min(low, 0.0), std::max(high, 1.0 + kBandFraction));
    m_outputAxis->applyNiceNumbers();

    // Read after applyNiceNumbers so the band runs to the end of the visible axis, past the last
    // point.
    const double axisEnd = m_timeAxis->max();
    m_bandUpper->replace(
        QList<QPointF>{{0.0, 1.0 + kBandFraction}, {axisEnd, 1.0 + kBandFraction}});
    m_bandLower->replace(
        QList<QPointF>{{0.0, 1.0 - kBandFraction}, {axisEnd, 1.0 - kBandFraction}});
    const double settling = figures.settlingTimeSeconds / m_timeScale;
    setVerticalLine(m_settling, settling, m_outputAxis->min(), m_outputAxis->max());

    // The calculator's estimate includes charging C from the supply, so it can lie far beyond the
    // linear loop's settling; then the text says so instead of squeezing the response.
    const double lockTime = lockTimeSeconds / m_timeScale;
    // The line is drawn even beyond the axis; lockTime > axisEnd tells the marker text that it is
    // off the plot, e.g. a 2 ms estimate on a 60 µs axis.
    setVerticalLine(m_lockTime, lockTime, m_outputAxis->min(), m_outputAxis->max());
    announceMarkers(QString::fromStdString(
        core::stepMarkersText(figures, lockTimeText.toStdString(), lockTime > axisEnd)));
}
