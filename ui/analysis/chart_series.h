#pragma once

#include <QList>
#include <QPen>
#include <QPointF>
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QLineSeries;

// What the analysis plots share in building and reading their series.

QLineSeries* addLine(QChart* chart, const QString& objectName, const QPen& pen);
QPen markerPen(const QColor& color, Qt::PenStyle style, qreal width = 1.5);
void attach(QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y);
// A loop the engine cannot judge has no curves: nothing is drawn rather than stale lines.
void clearSeries(QChart* chart);
void setVerticalLine(QLineSeries* series, double x, double low, double high);

// The lowest and highest y of a curve, for the axis range.
template <class Points, class Value>
std::pair<double, double> rangeOf(const Points& points, Value value) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const auto& point : points) {
        low = std::min(low, value(point));
        high = std::max(high, value(point));
    }
    return {low, high};
}

// The index of the element whose abscissa x(element) is nearest to `at`, in a list sorted by
// abscissa; none for an empty list.
template <class List, class Abscissa>
std::optional<std::size_t> nearestIndex(const List& list, double at, Abscissa x) {
    if (list.empty()) {
        return std::nullopt;
    }
    const auto after =
        std::lower_bound(list.begin(), list.end(), at,
                         [&x](const auto& element, double value) { return x(element) < value; });
    if (after == list.begin()) {
        return 0;
    }
    if (after == list.end()) {
        return static_cast<std::size_t>(list.size()) - 1;
    }
    const auto before = std::prev(after);
    const auto nearest = at - x(*before) <= x(*after) - at ? before : after;
    return static_cast<std::size_t>(std::distance(list.begin(), nearest));
}

// The curve's point nearest to abscissa x; none for an empty curve.
std::optional<QPointF> nearestPoint(const QList<QPointF>& curve, double x);
