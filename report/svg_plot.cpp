/*
 * Renders one plot as an SVG string. A Plot is built with an x axis, a left value axis and an
 * optional right one. Each drawing call maps data values to page units through px and py, appends
 * one element to m_body and records one legend entry. svg() assembles everything last: a viewBox
 * whose height grows with the legend rows, a hatch pattern only if a hatched range was drawn, the
 * axes, the collected body inside a data group, and then the legend. Every computed coordinate
 * goes through coordinate and all shown text goes through escaped.
 */
#include "report/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/number_conversion.h"

namespace report::svg {

namespace {

// Page geometry in SVG user units. The frame runs from kLeft to kRightWithAxis when a right axis
// needs room for its labels, and to kRightAlone otherwise. Vertically it runs from kTop to
// kBottom. The legend rows start below the x axis title.
constexpr double kWidth = 680.0;
constexpr double kLeft = 62.0;
constexpr double kRightWithAxis = 618.0;
constexpr double kRightAlone = 660.0;
constexpr double kTop = 30.0;
constexpr double kBottom = 206.0;
constexpr double kLegendTop = 256.0;
constexpr double kLegendRow = 16.0;
constexpr double kLegendColumn = 220.0;
constexpr int kLegendColumns = 3;

// Coordinates to a tenth of a unit: finer than any printer resolves, and the same bytes on every
// platform because it goes through integers.
std::string coordinate(double value) {
    // Rounds to whole tenths first: 12.34 gives 123, which is written as "12.3"; 7.0 gives 70,
    // which is written as "7" with no decimal part.
    const long long tenths = std::llround(value * 10.0);
    const long long whole = tenths / 10;
    const long long tenth = tenths % 10;
    // Integer division truncates toward zero, so -0.5 gives tenths -5, whole 0 and tenth -5.
    // Without the explicit "-0" the sign would be lost and the text would read "0.5".
    std::string text = (tenths < 0 && whole == 0) ? "-0" : std::to_string(whole);
    if (tenth != 0) {
        text += "." + std::to_string(tenth < 0 ? -tenth : tenth);
    }
    return text;
}

std::string tickText(double value) {
    return core::generalText(value, 6);
}

// Picks a step near a fifth of the span, rounded up to 1, 2, 5 or 10 times a power of ten. A span
// of 37 gives rough 7.4, power 1 and fraction 7.4, so the step is 10. A span of 0.9 gives rough
// 0.18, power 0.1 and fraction 1.8, so the step is 0.2. The span must be positive for the
// logarithm to mean anything.
double niceStep(double span) {
    const double rough = span / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / power;
    const double nice = fraction <= 1.0   ? 1.0
                        : fraction <= 2.0 ? 2.0
                        : fraction <= 5.0 ? 5.0
                                          : 10.0;
    return nice * power;
}

struct Tick {
    double value;
    bool major;
};

std::vector<Tick> ticksOf(const Axis& axis) {
    std::vector<Tick> ticks;
    // A reversed, empty or non-finite range yields no ticks, so such an axis draws only its frame
    // and title.
    if (!(axis.high > axis.low) || !std::isfinite(axis.low) || !std::isfinite(axis.high)) {
        return ticks;
    }
    // On a log axis every multiple 1 to 9 of each decade inside the range becomes a tick, and only
    // the power of ten itself is major. For 20 to 3000 this gives 20…90, 100…900 and 1000…3000,
    // with majors at 100 and 1000. The relative 1e-9 slack keeps end values that pow rounds just
    // outside the range.
    if (axis.scale == Scale::Log) {
        const int first = static_cast<int>(std::floor(std::log10(axis.low)));
        const int last = static_cast<int>(std::ceil(std::log10(axis.high)));
        for (int decade = first; decade <= last; ++decade) {
            const double base = std::pow(10.0, decade);
            for (int m = 1; m <= 9; ++m) {
                const double value = base * m;
                if (value >= axis.low * (1 - 1e-9) && value <= axis.high * (1 + 1e-9)) {
                    ticks.push_back({value, m == 1});
                }
            }
        }
        return ticks;
    }
    const double step = niceStep(axis.high - axis.low);
    // k counts whole steps from the first multiple at or above low. For low -1 and high 1.5 the
    // step is 0.5, so k runs from -2 to 3 and the ticks are -1, -0.5, 0, 0.5, 1 and 1.5.
    for (double k = std::ceil(axis.low / step - 1e-9); k * step <= axis.high + step * 1e-9; ++k) {
        // When k is zero, including a negative zero from ceil of a small negative quotient, the
        // tick value becomes a plain positive 0.0.
        const double value = std::abs(k) < 0.5 ? 0.0 : k * step;
        ticks.push_back({value, true});
    }
    return ticks;
}

// Gives the position along the axis, 0 at low and 1 at high, measured in log10 for a log axis. On
// a log axis from 10 to 1000, the value 100 gives 0.5. Values outside the range give fractions
// below 0 or above 1, and nothing clamps them.
double fractionAlong(const Axis& axis, double value) {
    if (axis.scale == Scale::Log) {
        return (std::log10(value) - std::log10(axis.low)) /
               (std::log10(axis.high) - std::log10(axis.low));
    }
    return (value - axis.low) / (axis.high - axis.low);
}

std::string strokeAttributes(const LineStyle& style) {
    // The class and the dash text are inserted exactly as given, without passing through escaped.
    std::string text = " class=\"" + std::string(style.cssClass) + "\"";
    if (!style.dash.empty()) {
        text += " stroke-dasharray=\"" + std::string(style.dash) + "\"";
    }
    return text;
}

std::string line(double x0, double y0, double x1, double y1, std::string_view attributes) {
    return "<line x1=\"" + coordinate(x0) + "\" y1=\"" + coordinate(y0) + "\" x2=\"" +
           coordinate(x1) + "\" y2=\"" + coordinate(y1) + "\"" + std::string(attributes) + "/>\n";
}

std::string text(double x, double y, std::string_view anchor, std::string_view content,
                 std::string_view extra = {}) {
    // The content is escaped, while anchor and extra are inserted exactly as given, so extra must
    // already be well-formed attribute text.
    return "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" text-anchor=\"" +
           std::string(anchor) + "\"" + std::string(extra) + ">" + escaped(content) + "</text>\n";
}

// The points a polyline needs to stay within a quarter unit of the curve through all of them
// (Douglas-Peucker, with a stack of its own so that a WebAssembly stack never runs out): a lock
// run has thousands of samples, and a report should stay small.
std::vector<bool> neededPoints(const std::vector<Point>& points) {
    constexpr double kTolerance = 0.25;
    // Inputs of two points or fewer are kept whole. Longer inputs start with every point dropped
    // and gain kept points as their spans split.
    std::vector<bool> kept(points.size(), points.size() <= 2);
    if (points.size() <= 2) {
        return kept;
    }
    kept.front() = kept.back() = true;
    // Each span on this stack has both end points already kept; only its interior points are still
    // undecided.
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, points.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        const Point a = points[first];
        const double dx = points[last].x - a.x;
        const double dy = points[last].y - a.y;
        const double length = std::hypot(dx, dy);
        double farthest = 0.0;
        std::size_t index = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const Point p = points[i];
            // Gives the perpendicular distance from p to the line through the span's two ends,
            // computed as a cross product divided by the chord length. If the two ends coincide,
            // it falls back to the plain distance from a.
            const double distance = length > 0.0
                                        ? std::abs(dx * (a.y - p.y) - dy * (a.x - p.x)) / length
                                        : std::hypot(p.x - a.x, p.y - a.y);
            if (distance > farthest) {
                farthest = distance;
                index = i;
            }
        }
        // For (0,0), (1,0.1), (2,0), the middle point lies 0.1 from the chord, so it is dropped.
        // At (1,1) it would lie 1 away, so it would be kept and the span would split in two.
        if (farthest > kTolerance) {
            kept[index] = true;
            spans.emplace_back(first, index);
            spans.emplace_back(index, last);
        }
    }
    return kept;
}

}  // namespace

Axis niceAxis(double low, double high, std::string title) {
    // An empty or reversed range becomes one unit wide, starting at low.
    if (!(high > low)) {
        high = low + 1.0;
    }
    const double step = niceStep(high - low);
    // Widens the range outward to whole steps: 3 to 47 gives a step of 10 and the axis 0 to 50.
    // The 1e-9 stops an end that already sits on a step from moving out a further step through
    // rounding.
    return {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step,
            Scale::Linear, std::move(title)};
}

Plot::Plot(std::string id, std::string title, Axis x, Axis left, std::optional<Axis> right)
    : m_id(std::move(id)),
      m_title(std::move(title)),
      m_x(std::move(x)),
      m_left(std::move(left)),
      m_right(std::move(right)) {}

double Plot::px(double x) const {
    const double right = m_right ? kRightWithAxis : kRightAlone;
    // With no right axis, an x value of 25 on a linear 0 to 100 axis lands at 62 + 0.25 × 598 =
    // 211.5.
    return kLeft + fractionAlong(m_x, x) * (right - kLeft);
}

double Plot::py(double y, Side side) const {
    // Falls back to the left axis when Right is asked for but the plot has none. Page y grows
    // downward, so a fraction of 0.5 gives 206 − 0.5 × 176 = 118.
    const Axis& axis = side == Side::Right && m_right ? *m_right : m_left;
    return kBottom - fractionAlong(axis, y) * (kBottom - kTop);
}

void Plot::addLegend(LineStyle style, std::string legendText, bool area, bool hatched) {
    // Every drawing call adds one entry, even with empty text. Each entry therefore takes a legend
    // slot, and every third entry adds a legend row to the height in svg().
    m_legend.push_back({style, std::move(legendText), area, hatched});
}

// A fill attribute, which a class's fill in the style would override: the hatched classes leave
// fill to it.
std::string Plot::hatchFill() const {
    // The id is escaped in the same way as the pattern id written in svg(), so the reference and
    // the definition match.
    return " fill=\"url(#" + escaped(m_id) + "-hatch)\"";
}

void Plot::curve(std::span<const Point> points, Side side, LineStyle style, std::string legend) {
    std::vector<Point> drawn;
    for (const Point& point : points) {
        // Non-finite samples are skipped, so the polyline joins their neighbours straight across
        // rather than breaking.
        if (std::isfinite(point.x) && std::isfinite(point.y)) {
            drawn.push_back({px(point.x), py(point.y, side)});
        }
    }
    // Simplification works in page units, so the quarter-unit tolerance is fixed on the page
    // whatever the data's scale.
    const std::vector<bool> kept = neededPoints(drawn);
    m_body += "<polyline" + strokeAttributes(style) + " points=\"";
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (kept[i]) {
            // The first point is always kept, so only index 0 can start the list, and the list
            // never begins with a space.
            m_body += (i == 0 ? "" : " ") + coordinate(drawn[i].x) + "," + coordinate(drawn[i].y);
        }
    }
    m_body += "\"/>\n";
    addLegend(style, std::move(legend));
}

void Plot::verticalMarker(double x, LineStyle style, std::string legend) {
    m_body += line(px(x), kTop, px(x), kBottom, strokeAttributes(style));
    addLegend(style, std::move(legend));
}

void Plot::horizontalMarker(double y, Side side, LineStyle style, std::string legend) {
    const double right = m_right ? kRightWithAxis : kRightAlone;
    m_body += line(kLeft, py(y, side), right, py(y, side), strokeAttributes(style));
    addLegend(style, std::move(legend));
}

void Plot::segment(double x, double y0, double y1, Side side, LineStyle style, std::string legend) {
    m_body += line(px(x), py(y0, side), px(x), py(y1, side), strokeAttributes(style));
    addLegend(style, std::move(legend));
}

void Plot::band(double yLow, double yHigh, Side side, std::string_view cssClass,
                std::string legend) {
    const double right = m_right ? kRightWithAxis : kRightAlone;
    // yHigh gives the upper edge because page y grows downward; the height is the distance from
    // there down to yLow.
    const double top = py(yHigh, side);
    m_body += "<rect class=\"" + std::string(cssClass) + "\" x=\"" + coordinate(kLeft) + "\" y=\"" +
              coordinate(top) + "\" width=\"" + coordinate(right - kLeft) + "\" height=\"" +
              coordinate(py(yLow, side) - top) + "\"/>\n";
    addLegend({cssClass, {}}, std::move(legend), true);
}

void Plot::hatchedRange(double xLow, double xHigh, std::string_view cssClass, std::string legend) {
    m_body += "<rect class=\"" + std::string(cssClass) + "\"" + hatchFill() + " x=\"" +
              coordinate(px(xLow)) + "\" y=\"" + coordinate(kTop) + "\" width=\"" +
              coordinate(px(xHigh) - px(xLow)) + "\" height=\"" + coordinate(kBottom - kTop) +
              "\"/>\n";
    // Makes svg() emit the pattern that hatchFill's url refers to; without this flag the fill
    // would point to no definition.
    m_hatched = true;
    addLegend({cssClass, {}}, std::move(legend), true, true);
}

std::string Plot::axesSvg() const {
    const double right = m_right ? kRightWithAxis : kRightAlone;
    std::string out;
    // Every x tick gets a grid line, and minor ticks get a shorter mark and no label.
    for (const Tick& tick : ticksOf(m_x)) {
        const double x = px(tick.value);
        out += line(x, kTop, x, kBottom, tick.major ? " class=\"grid\"" : " class=\"grid minor\"");
        out += line(x, kBottom, x, kBottom + (tick.major ? 5.0 : 3.0), " class=\"axis\"");
        if (tick.major) {
            out += text(x, kBottom + 17.0, "middle", tickText(tick.value));
        }
    }
    for (const Tick& tick : ticksOf(m_left)) {
        const double y = py(tick.value, Side::Left);
        out += line(kLeft, y, right, y, " class=\"grid\"");
        out += line(kLeft - 5.0, y, kLeft, y, " class=\"axis\"");
        out += text(kLeft - 8.0, y + 4.0, "end", tickText(tick.value));
    }
    if (m_right) {
        // Right-axis ticks get marks and labels but no grid lines, so the grid follows the left
        // scale only.
        for (const Tick& tick : ticksOf(*m_right)) {
            const double y = py(tick.value, Side::Right);
            out += line(right, y, right + 5.0, y, " class=\"axis\"");
            out += text(right + 8.0, y + 4.0, "start", tickText(tick.value));
        }
    }
    out += "<rect class=\"frame\" x=\"" + coordinate(kLeft) + "\" y=\"" + coordinate(kTop) +
           "\" width=\"" + coordinate(right - kLeft) + "\" height=\"" + coordinate(kBottom - kTop) +
           "\"/>\n";
    out += text((kLeft + right) / 2.0, kBottom + 33.0, "middle", m_x.title);
    const double middle = (kTop + kBottom) / 2.0;
    // Each value-axis title is rotated a quarter turn about its own anchor point, so that it reads
    // upward beside its axis.
    out += text(16.0, middle, "middle", m_left.title,
                " transform=\"rotate(-90 16 " + coordinate(middle) + ")\"");
    if (m_right) {
        const double x = kWidth - 8.0;
        out += text(x, middle, "middle", m_right->title,
                    " transform=\"rotate(-90 " + coordinate(x) + " " + coordinate(middle) + ")\"");
    }
    return out;
}

std::string Plot::svg() const {
    // The legend rows are the entry count divided by three, rounded up: 7 entries give 3 rows and
    // a height of 256 + 48 = 304.
    const std::size_t rows = (m_legend.size() + kLegendColumns - 1) / kLegendColumns;
    const double height = kLegendTop + static_cast<double>(rows) * kLegendRow;
    std::string out = "<svg class=\"plot\" id=\"" + escaped(m_id) + "\" viewBox=\"0 0 " +
                      coordinate(kWidth) + " " + coordinate(height) +
                      "\" role=\"img\" aria-labelledby=\"" + escaped(m_id) + "-title\">\n";
    out += "<title id=\"" + escaped(m_id) + "-title\">" + escaped(m_title) + "</title>\n";
    // The pattern is defined only if a hatched range was drawn.
    if (m_hatched) {
        out += "<defs><pattern id=\"" + escaped(m_id) +
               "-hatch\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
               "patternTransform=\"rotate(45)\"><line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" "
               "stroke=\"#777\" stroke-width=\"1.2\"/></pattern></defs>\n";
    }
    // The title sits above the frame, at y 18 against the frame top of 30.
    out += text(kLeft, 18.0, "start", m_title, " class=\"plot-title\"");
    out += axesSvg();
    out += "<g class=\"data\">\n" + m_body + "</g>\n";
    for (std::size_t i = 0; i < m_legend.size(); ++i) {
        const Legend& legend = m_legend[i];
        // Entry i goes in column i % 3 and row i / 3: entry 4 lands at x 62 + 220 = 282 and y 256
        // + 16 = 272.
        const double x = kLeft + static_cast<double>(i % kLegendColumns) * kLegendColumn;
        const double y = kLegendTop + static_cast<double>(i / kLegendColumns) * kLegendRow;
        // An area gets a filled 26 × 8 swatch ending just above the text baseline, while a line
        // gets a 26-unit stroke in its own dash.
        if (legend.area) {
            out += "<rect class=\"" + std::string(legend.style.cssClass) + "\"" +
                   (legend.hatched ? hatchFill() : "") + " x=\"" + coordinate(x) + "\" y=\"" +
                   coordinate(y - 9.0) + "\" width=\"26\" height=\"8\"/>\n";
        } else {
            out += line(x, y - 4.0, x + 26.0, y - 4.0, strokeAttributes(legend.style));
        }
        out += text(x + 32.0, y, "start", legend.text);
    }
    out += "</svg>\n";
    return out;
}

std::string escaped(std::string_view input) {
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(input.size());
    std::size_t i = 0;
    while (i < input.size()) {
        const auto byte = static_cast<unsigned char>(input[i]);
        if (byte < 0x80) {
            switch (byte) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                case '\'':
                    out += "&#39;";
                    break;
                case '\r':
                    // A line end typed on Windows (CR LF) or an old Mac (CR) is one line end.
                    if (i + 1 == input.size() || input[i + 1] != '\n') {
                        out += '\n';
                    }
                    break;
                default:
                    // Every byte below 0x20 except tab and LF, and also the byte 0x7F, is
                    // replaced.
                    if (byte < 0x20 && byte != '\t' && byte != '\n') {
                        out += kReplacement;
                    } else if (byte == 0x7F) {
                        out += kReplacement;
                    } else {
                        out += static_cast<char>(byte);
                    }
            }
            ++i;
            continue;
        }
        // A well-formed sequence of two to four bytes, neither overlong nor a surrogate nor
        // beyond U+10FFFF, is kept; anything else loses one byte to a replacement character.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
        // Leads above 0xF4 are rejected, as are sequences cut off by the end of the input.
        bool valid = length != 0 && byte <= 0xF4 && i + length <= input.size();
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three and 0x07
        // for four. For C3 A9 the code starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
        std::uint32_t code = valid ? byte & (0x7Fu >> length) : 0;
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(input[i + k]);
            // A byte that is not a continuation stops the loop. Only the lead byte is then
            // replaced, so the stopping byte is read again as the start of the next character.
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong three- and four-byte forms are rejected here; two-byte overlong forms are
        // already excluded by the 0xC2 bound above.
        valid = valid && !(length == 3 && code < 0x800) && !(length == 4 && code < 0x10000) &&
                !(code >= 0xD800 && code <= 0xDFFF) && code <= 0x10FFFF;
        // C1 controls and noncharacters are well formed but no text to show: one replacement
        // for the whole character.
        const bool shown = !(code >= 0x80 && code <= 0x9F) && !(code >= 0xFDD0 && code <= 0xFDEF) &&
                           (code & 0xFFFEu) != 0xFFFEu;
        if (valid) {
            out.append(shown ? input.substr(i, length) : kReplacement);
            i += length;
        } else {
            out += kReplacement;
            // Advancing by only one byte lets a valid character that follows a stray byte survive.
            ++i;
        }
    }
    return out;
}

}  // namespace report::svg
