/*
 * Draws a simulated lock run on a chart with a scaled time axis and a bus-frequency axis. The
 * constructor creates every series once and attaches all of them to both axes. showLock refills
 * the series from a LockResult and keeps the samples and the time scale, which readoutAt uses to
 * map the pointer back to the nearest sample. Every x drawn is seconds divided by that scale, an
 * SI prefix factor chosen from the run's span.
 */
#include "ui/analysis/lock_chart.h"

#include <QAreaSeries>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

#include "core/lock_texts.h"
#include "ui/analysis/chart_series.h"
#include "ui/analysis/engineering_units.h"

namespace {

// Both boundary line series are created with the chart as parent before the area is built on them.
QAreaSeries* addArea(QChart* chart, const QString& objectName, std::string_view legend) {
    auto* area = new QAreaSeries(new QLineSeries(chart), new QLineSeries(chart));
    area->setObjectName(objectName);
    area->setName(fromView(legend));
    chart->addSeries(area);
    return area;
}

// A stretch of the time axis from `low` to `high` on the frequency axis.
void setStretch(QAreaSeries* area, double from, double to, double low, double high) {
    // Two horizontal two-point lines make the area the rectangle from `from` to `to`, between low
    // and high.
    area->upperSeries()->replace(QList<QPointF>{{from, high}, {to, high}});
    area->lowerSeries()->replace(QList<QPointF>{{from, low}, {to, low}});
}

// The bus runs at half the VCO: a 200 MHz average plots as 100 MHz.
double busMHz(const core::LockSample& sample) {
    return sample.averageVcoMHz / 2.0;
}

}  // namespace

// Series are added in stacking order, areas first so the curves draw over them; the closing loop
// attaches every series to both axes, so any new series must be added before it.
LockChartView::LockChartView(QWidget* parent)
    : LoopChartView(fromView(core::kLockPlotTitle), parent),
      m_timeAxis(new QValueAxis),
      m_frequencyAxis(new QValueAxis) {
    QChart* plot = chart();
    m_timeAxis->setLabelFormat(QStringLiteral("%g"));
    m_frequencyAxis->setTitleText(fromView(core::kBusCurveLegend) + QStringLiteral(" (") +
                                  fromView(core::kOldBusUnitCaption) + u')');
    m_frequencyAxis->setLabelFormat(QStringLiteral("%g"));
    plot->addAxis(m_timeAxis, Qt::AlignBottom);
    plot->addAxis(m_frequencyAxis, Qt::AlignLeft);

    // Drawn first, under the curve: hatched rather than tinted, so that it shows in grey too.
    m_acquisition = addArea(plot, QStringLiteral("acquisition"), core::kAcquisitionLegend);
    m_acquisition->setBrush(QBrush(QColor(0x9e, 0x9e, 0x9e), Qt::BDiagPattern));
    m_acquisition->setPen(QPen(QColor(0x9e, 0x9e, 0x9e), 1));
    m_band = addArea(plot, QStringLiteral("band"), core::kLockBandName);
    m_band->setColor(QColor(0x43, 0xa0, 0x47, 0x50));
    m_band->setBorderColor(QColor(0x43, 0xa0, 0x47));
    m_target = addLine(plot, QStringLiteral("target"), markerPen(Qt::black, Qt::SolidLine, 1));
    m_target->setName(fromView(core::kTargetBusLegend));
    m_bus = addLine(plot, QStringLiteral("busFrequency"), QPen(QColor(0x1f, 0x4e, 0x9c), 2));
    m_bus->setName(fromView(core::kBusCurveLegend));
    m_switch = addLine(plot, QStringLiteral("switch"), markerPen(Qt::darkGray, Qt::DotLine, 2));
    m_switch->setName(fromView(core::kSwitchLegend));
    m_simulatedLock = addLine(plot, QStringLiteral("simulatedLock"),
                              markerPen(QColor(0x2e, 0x7d, 0x32), Qt::DashLine, 2));
    m_simulatedLock->setName(fromView(core::kSimulatedLockRowName));
    m_estimate = addLine(plot, QStringLiteral("estimate"),
                         markerPen(QColor(0x8e, 0x24, 0xaa), Qt::DashDotLine, 2));
    m_estimate->setName(fromView(core::kEstimateLegend));
    for (QAbstractSeries* series : plot->series()) {
        attach(series, m_timeAxis, m_frequencyAxis);
    }
}

void LockChartView::showLock(const core::LockInputs& inputs, const core::LockResult& result) {
    m_samples = result.trajectory;
    // Fewer than two samples cannot draw a line: the samples are dropped so readoutAt finds
    // nothing, every series is emptied, and the markers text gives the result's reason.
    if (m_samples.size() < 2) {
        m_samples.clear();
        clearSeries(chart());
        announceMarkers(QString::fromStdString(core::simulatedLockText(result)));
        return;
    }
    // A span of 3.2e-4 s picks factor 1e-6, so the curve ends near 320 on the axis and the title
    // carries the micro symbol.
    const SiPrefix prefix = siPrefixFor(result.spanSeconds);
    m_timeScale = prefix.factor;
    m_timeAxis->setTitleText(QStringLiteral("Time (%1s)").arg(prefix.symbol));

    // The axes first: each change of their range lays every curve out again, and this one has
    // thousands of points.
    const double targetBus = inputs.clock.vcoMHz / 2.0;
    // With a 100 MHz target and a 2 % tolerance, the band is 98 to 102 MHz.
    const double bandLow = targetBus * (1.0 - inputs.tolerancePct / 100.0);
    const double bandHigh = targetBus * (1.0 + inputs.tolerancePct / 100.0);
    // The axis also reaches the estimate, so its marker still shows when the estimate lies past
    // the simulated span.
    m_timeAxis->setRange(0.0, std::max(result.spanSeconds, result.estimateSeconds) / m_timeScale);
    m_timeAxis->applyNiceNumbers();
    const auto [low, high] = rangeOf(m_samples, busMHz);
    // The range takes in both the curve and the band, so neither is clipped.
    m_frequencyAxis->setRange(std::min(low, bandLow), std::max(high, bandHigh));
    m_frequencyAxis->applyNiceNumbers();

    QList<QPointF> curve;
    curve.reserve(static_cast<qsizetype>(m_samples.size()));
    for (const core::LockSample& sample : m_samples) {
        curve.append({sample.seconds / m_timeScale, busMHz(sample)});
    }
    m_bus->replace(curve);

    // Markers are drawn to the nice-numbered limits read back from the axes, so they run from edge
    // to edge of the plot.
    const double axisEnd = m_timeAxis->max();
    const double bottom = m_frequencyAxis->min();
    const double top = m_frequencyAxis->max();
    setStretch(m_band, 0.0, axisEnd, bandLow, bandHigh);
    m_target->replace(QList<QPointF>{{0.0, targetBus}, {axisEnd, targetBus}});
    // The pump leaves acquisition once and never returns; without a switch it never left.
    const double switchAt =
        result.switchTimeSeconds ? *result.switchTimeSeconds / m_timeScale : curve.back().x();
    setStretch(m_acquisition, 0.0, switchAt, bottom, top);
    if (result.switchTimeSeconds) {
        setVerticalLine(m_switch, switchAt, bottom, top);
    } else {
        m_switch->clear();
    }
    // A missing switch or lock time empties its marker, so no earlier run's line stays.
    if (result.lockTimeSeconds) {
        setVerticalLine(m_simulatedLock, *result.lockTimeSeconds / m_timeScale, bottom, top);
    } else {
        m_simulatedLock->clear();
    }
    setVerticalLine(m_estimate, result.estimateSeconds / m_timeScale, bottom, top);
    announceMarkers(
        QString::fromStdString(core::lockMarkersText(result, targetBus, inputs.tolerancePct)));
}

// Maps the pointer through the bus series' axes to scaled time, multiplies back to seconds and
// searches m_samples by time, so they must stay sorted; after a refused run the list is empty and
// there is no readout.
std::optional<QString> LockChartView::readoutAt(const QPointF& inChart) const {
    const double seconds = chart()->mapToValue(inChart, m_bus).x() * m_timeScale;
    const std::optional<std::size_t> index = nearestIndex(
        m_samples, seconds, [](const core::LockSample& sample) { return sample.seconds; });
    if (!index) {
        return std::nullopt;
    }
    const core::LockSample& sample = m_samples[*index];
    return QString::fromStdString(
        core::lockReadoutText(sample.seconds, busMHz(sample), sample.mode));
}
