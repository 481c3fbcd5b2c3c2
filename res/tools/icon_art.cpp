/*
 * Renders the application icon from one fixed layout on a 256-unit canvas. The layout is either
 * rasterized through QPainter at any size or emitted as SVG text. At exactly 16 pixels, a
 * hand-drawn character grid replaces the vector drawing. Two colour sets exist: a gradient
 * full-colour set and flat standard-palette colours for the sixteen-colour style. The SVG output
 * always uses the full-colour set.
 */
#include "icon_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>
#include <QTextStream>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

namespace restools {

namespace {

// Where the parts sit, on a square canvas of `canvas` units; every size from 22 pixels up is
// this layout scaled.
struct Layout {
    double canvas;
    QRectF tile;
    double tileRadius;
    // The loop: an arc turning anticlockwise that ends in an arrowhead pointing back at its
    // start.
    QPointF loopCentre;
    double loopRadius;
    double loopWidth;
    // Angles follow QPainterPath's convention of degrees anticlockwise from three o'clock. 72 +
    // 288 ends the loop at 360 degrees, the point (206, 128), near the arrowhead.
    double loopStartDegrees;
    double loopSpanDegrees;
    std::array<QPointF, 3> arrowHead;
    // One clock pulse across the middle.
    std::array<QPointF, 6> pulse;
    double pulseWidth;
};

// The tile spans 16 to 240 on each axis, leaving a 16-unit margin on every side of the 256-unit
// canvas.
constexpr Layout kArtwork{
    .canvas = 256.0,
    .tile = {16.0, 16.0, 224.0, 224.0},
    .tileRadius = 44.0,
    .loopCentre = {128.0, 128.0},
    .loopRadius = 78.0,
    .loopWidth = 22.0,
    .loopStartDegrees = 72.0,
    .loopSpanDegrees = 288.0,
    .arrowHead = {{{178.0, 136.0}, {238.0, 136.0}, {208.0, 84.0}}},
    .pulse = {{{82.0, 152.0},
               {108.0, 152.0},
               {108.0, 104.0},
               {148.0, 104.0},
               {148.0, 152.0},
               {174.0, 152.0}}},
    .pulseWidth = 18.0,
};

// At 16 pixels the curves are drawn by hand on the pixel grid: '.' is transparent, 'T' the
// tile, 'L' the loop with its arrowhead and 'P' the pulse.
constexpr int kHintedSize = 16;
// clang-format off
constexpr std::array<std::string_view, kHintedSize> kHinted{
    "..TTTTTTTTTTTT..",
    ".TTTTLLLLTTTTTT.",
    "TTTLLLLLLTTTTTTT",
    "TTLLLTTTTTTTTTTT",
    "TTLLTTTTTTTTLLTT",
    "TLLTTPPPPTTLLLLT",
    "TLLTTPTTPTLLLLLL",
    "TLLTTPTTPTTTLLTT",
    "TLLTTPTTPTTTLLTT",
    "TLLTPPTTPPTTLLTT",
    "TLLTTTTTTTTTLLTT",
    "TTLLTTTTTTTLLTTT",
    "TTLLLTTTTTLLLTTT",
    "TTTLLLLLLLLLTTTT",
    ".TTTTLLLLLTTTTT.",
    "..TTTTTTTTTTTT..",
};
// clang-format on

constexpr QRgb kTileTop = 0xff2f6fd6;
constexpr QRgb kTileBottom = 0xff173d8c;
constexpr QRgb kLoopColour = 0xff8be9ff;
constexpr QRgb kPulseColour = 0xffffd84d;

// The same parts in the standard 16-colour palette: navy, aqua and yellow.
constexpr QRgb kTile16 = 0xff000080;
constexpr QRgb kLoop16 = 0xff00ffff;
constexpr QRgb kPulse16 = 0xffffff00;

QRectF loopRect(const Layout& layout) {
    const double r = layout.loopRadius;
    return {layout.loopCentre.x() - r, layout.loopCentre.y() - r, 2.0 * r, 2.0 * r};
}

QPointF pointOnLoop(const Layout& layout, double degrees) {
    // Screen y grows downward, so the sine term is subtracted to make positive angles run
    // anticlockwise. For example, 90 degrees gives (128, 50).
    const double radians = degrees * std::numbers::pi / 180.0;
    return {layout.loopCentre.x() + layout.loopRadius * std::cos(radians),
            layout.loopCentre.y() - layout.loopRadius * std::sin(radians)};
}

// The auto parameter makes this a template, so any range of QPointF works, such as the fixed-size
// arrays in the layout.
QPolygonF polygon(const auto& points) {
    QPolygonF result;
    for (const QPointF& p : points) {
        result << p;
    }
    return result;
}

QString num(double value) {
    // The 'g' format with six significant digits drops trailing zeros and any floating-point noise
    // beyond six digits, so 256 prints as 256 and 53.5 as 53.5.
    return QString::number(value, 'g', 6);
}

QString colour(QRgb rgb) {
    // Produces the #rrggbb form without alpha. Every artwork colour here has full alpha, so
    // nothing is lost.
    return QColor(rgb).name(QColor::HexRgb);
}

QString pointList(const auto& points) {
    QStringList list;
    for (const QPointF& p : points) {
        list << num(p.x()) + ',' + num(p.y());
    }
    return list.join(' ');
}

QColor tileColourAt(double fraction) {
    const QColor top(kTileTop);
    const QColor bottom(kTileBottom);
    const auto mix = [fraction](int from, int to) {
        // Blends each channel linearly and rounds. At fraction 0.5 the red channel goes from 0x2f
        // (47) toward 0x17 (23), giving 47 - 24*0.5 = 35.
        return static_cast<int>(std::lround(from + (to - from) * fraction));
    };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()),
                  mix(top.blue(), bottom.blue()));
}

QImage paintHinted(IconStyle style) {
    const bool full = style == IconStyle::FullColour;
    QImage image(kHintedSize, kHintedSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < kHintedSize; ++y) {
        // Samples the gradient at each row's centre, so row 0 uses 1/32 and row 15 uses 31/32,
        // approximating the vector tile's vertical gradient.
        const QColor tile = full ? tileColourAt((y + 0.5) / kHintedSize) : QColor(kTile16);
        for (int x = 0; x < kHintedSize; ++x) {
            switch (kHinted[y][x]) {
                case 'T':
                    image.setPixelColor(x, y, tile);
                    break;
                case 'L':
                    image.setPixel(x, y, full ? kLoopColour : kLoop16);
                    break;
                case 'P':
                    image.setPixel(x, y, full ? kPulseColour : kPulse16);
                    break;
                // A '.' or any other character leaves the pixel transparent from the earlier fill.
                default:
                    break;
            }
        }
    }
    return image;
}

QImage paintVector(int size, IconStyle style) {
    const bool full = style == IconStyle::FullColour;
    const Layout& layout = kArtwork;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    // Antialiasing is off for SixteenColour, so edge pixels are never blended and every painted
    // pixel keeps one of the flat palette colours.
    painter.setRenderHint(QPainter::Antialiasing, full);
    // Maps canvas units to pixels. At 32 pixels one unit is 0.125 pixels, so the 22-unit loop
    // stroke becomes 2.75 pixels wide.
    painter.scale(size / layout.canvas, size / layout.canvas);

    if (full) {
        // The gradient's end points are in canvas units, so it follows the tile's top and bottom
        // edges at every scale.
        QLinearGradient tileFill(layout.tile.topLeft(), layout.tile.bottomLeft());
        tileFill.setColorAt(0.0, QColor(kTileTop));
        tileFill.setColorAt(1.0, QColor(kTileBottom));
        painter.setBrush(tileFill);
    } else {
        painter.setBrush(QColor(kTile16));
    }
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(layout.tile, layout.tileRadius, layout.tileRadius);

    const QColor loop(full ? kLoopColour : kLoop16);
    QPainterPath arc;
    // Starting the path at the arc's start point means arcTo adds no connecting line from an
    // earlier current point.
    arc.arcMoveTo(loopRect(layout), layout.loopStartDegrees);
    arc.arcTo(loopRect(layout), layout.loopStartDegrees, layout.loopSpanDegrees);
    painter.setBrush(Qt::NoBrush);
    // FlatCap stops the stroke exactly at 72 and 360 degrees, so the gap between the ends stays
    // open. It matches SVG's default butt cap.
    painter.setPen(QPen(loop, layout.loopWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(arc);
    // The pen is cleared so the arrowhead is only filled, without an outline that would widen it
    // by the 22-unit pen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(loop);
    painter.drawPolygon(polygon(layout.arrowHead));

    painter.setBrush(Qt::NoBrush);
    // SquareCap extends each pulse end by half the width, 9 units, beyond x = 82 and x = 174. The
    // SVG sets the same cap.
    painter.setPen(QPen(QColor(full ? kPulseColour : kPulse16), layout.pulseWidth, Qt::SolidLine,
                        Qt::SquareCap, Qt::MiterJoin));
    painter.drawPolyline(polygon(layout.pulse));
    // Ends painting so the QPainter releases the image before it is returned.
    painter.end();
    return image;
}

}  // namespace

QImage paintIcon(int size, IconStyle style) {
    // Only a size of exactly 16 uses the grid. Neighbouring sizes such as 15 or 17 take the scaled
    // vector path.
    return size == kHintedSize ? paintHinted(style) : paintVector(size, style);
}

QString iconSvg() {
    const Layout& l = kArtwork;
    const QPointF arcStart = pointOnLoop(l, l.loopStartDegrees);
    const QPointF arcEnd = pointOnLoop(l, l.loopStartDegrees + l.loopSpanDegrees);
    // The large-arc flag is needed because 288 degrees is more than half a circle. With the same
    // end points and radius, a flag of 0 would draw the short 72-degree arc instead.
    const int largeArc = l.loopSpanDegrees > 180.0 ? 1 : 0;

    QString svg;
    QTextStream out(&svg);
    // Repeats paintVector's geometry with the full-colour set. The gradient's 0-to-1 coordinates
    // use SVG's default bounding-box units, so, as in the raster version, it runs from the tile's
    // top edge to its bottom edge.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(l.canvas) << "\" height=\""
        << num(l.canvas) << "\" viewBox=\"0 0 " << num(l.canvas) << ' ' << num(l.canvas) << "\">\n"
        << "  <defs>\n"
        << "    <linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << colour(kTileTop) << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << colour(kTileBottom) << "\"/>\n"
        << "    </linearGradient>\n"
        << "  </defs>\n"
        << "  <rect x=\"" << num(l.tile.x()) << "\" y=\"" << num(l.tile.y()) << "\" width=\""
        << num(l.tile.width()) << "\" height=\"" << num(l.tile.height()) << "\" rx=\""
        << num(l.tileRadius)
        << "\" fill=\"url(#tile)\"/>\n"
        // Anticlockwise on screen is SVG's negative sweep direction.
        << "  <path d=\"M " << num(arcStart.x()) << ' ' << num(arcStart.y()) << " A "
        << num(l.loopRadius) << ' ' << num(l.loopRadius) << " 0 " << largeArc << " 0 "
        << num(arcEnd.x()) << ' ' << num(arcEnd.y()) << "\" fill=\"none\" stroke=\""
        << colour(kLoopColour) << "\" stroke-width=\"" << num(l.loopWidth) << "\"/>\n"
        << "  <polygon points=\"" << pointList(l.arrowHead) << "\" fill=\"" << colour(kLoopColour)
        << "\"/>\n"
        << "  <polyline points=\"" << pointList(l.pulse) << "\" fill=\"none\" stroke=\""
        << colour(kPulseColour) << "\" stroke-width=\"" << num(l.pulseWidth)
        << "\" stroke-linecap=\"square\" stroke-linejoin=\"miter\"/>\n"
        << "</svg>\n";
    return svg;
}

}  // namespace restools
