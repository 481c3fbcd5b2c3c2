#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A small SVG writer for the design report's plots: one or two value axes against a linear or
// logarithmic x axis, with ticks, grid, polylines, marker lines, bands and a legend. The drawing
// is plain SVG with its styles as attributes and classes, so that it prints without a script and
// reads in black and white through its line styles.

namespace report::svg {

enum class Scale { Linear, Log };

struct Axis {
    double low = 0.0;
    double high = 1.0;
    Scale scale = Scale::Linear;
    std::string title;  // with its unit: "Frequency (kHz)"
};

// A value axis's range widened to whole ticks of 1, 2 or 5 times a power of ten.
Axis niceAxis(double low, double high, std::string title);

enum class Side { Left, Right };

// How a line is drawn: its class (for stroke colour and width in the page's style) and its dash
// pattern, which tells the lines apart on paper.
struct LineStyle {
    std::string_view cssClass;
    std::string_view dash;  // an SVG stroke-dasharray, empty for solid
};

struct Point {
    double x;
    double y;
};

class Plot {
public:
    Plot(std::string id, std::string title, Axis x, Axis left, std::optional<Axis> right = {});

    void curve(std::span<const Point> points, Side side, LineStyle style, std::string legend);
    // A line across the plot at x, or at y of the given side, with a label at its end.
    void verticalMarker(double x, LineStyle style, std::string legend);
    void horizontalMarker(double y, Side side, LineStyle style, std::string legend);
    // A segment from (x, y0) to (x, y1) on the given side's scale.
    void segment(double x, double y0, double y1, Side side, LineStyle style, std::string legend);
    void band(double yLow, double yHigh, Side side, std::string_view cssClass, std::string legend);
    // The plot's full height from xLow to xHigh, hatched so that it stays apart from a band on
    // paper without colour.
    void hatchedRange(double xLow, double xHigh, std::string_view cssClass, std::string legend);

    std::string svg() const;

private:
    struct Legend {
        LineStyle style;
        std::string text;
        bool area = false;
        bool hatched = false;
    };
    double px(double x) const;
    double py(double y, Side side) const;
    void addLegend(LineStyle style, std::string text, bool area = false, bool hatched = false);
    std::string hatchFill() const;
    std::string axesSvg() const;

    std::string m_id;
    std::string m_title;
    Axis m_x;
    Axis m_left;
    std::optional<Axis> m_right;
    std::string m_body;
    std::vector<Legend> m_legend;
    bool m_hatched = false;
};

// Text escaped for HTML and SVG content and attributes: & < > " ' as references, CR LF and a
// lone CR as LF, invalid UTF-8, noncharacters and control characters other than tab and line
// end replaced by U+FFFD.
std::string escaped(std::string_view text);

}  // namespace report::svg
