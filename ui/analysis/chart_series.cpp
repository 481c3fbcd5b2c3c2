/*
 * Helpers the analysis plots share: they create line series held by their chart, attach series to
 * an axis pair, empty or redraw them, and find the curve point nearest an abscissa.
 */
#include "ui/analysis/chart_series.h"

#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>

QLineSeries* addLine(QChart* chart, const QString& objectName, const QPen& pen) {
    auto* series = new QLineSeries(chart);
    series->setObjectName(objectName);
    series->setPen(pen);
    chart->addSeries(series);
    return series;
}

QPen markerPen(const QColor& color, Qt::PenStyle style, qreal width) {
    QPen pen(color, width);
    pen.setStyle(style);
    return pen;
}

void attach(QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    series->attachAxis(x);
    series->attachAxis(y);
}

// An area series keeps its data in an upper and a lower line series, so both are emptied; any
// other series type is left as it is.
void clearSeries(QChart* chart) {
    for (QAbstractSeries* series : chart->series()) {
        if (auto* line = qobject_cast<QLineSeries*>(series)) {
            line->clear();
        } else if (auto* area = qobject_cast<QAreaSeries*>(series)) {
            area->upperSeries()->clear();
            area->lowerSeries()->clear();
        }
    }
}

void setVerticalLine(QLineSeries* series, double x, double low, double high) {
    series->replace(QList<QPointF>{{x, low}, {x, high}});
}

// Relies on the binary search in nearestIndex, so the curve must be sorted by x.
std::optional<QPointF> nearestPoint(const QList<QPointF>& curve, double x) {
    const std::optional<std::size_t> index =
        nearestIndex(curve, x, [](const QPointF& point) { return point.x(); });
    if (!index) {
        return std::nullopt;
    }
    return curve[static_cast<qsizetype>(*index)];
}
