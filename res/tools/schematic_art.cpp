#include "schematic_art.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace restools {

namespace {

// Every range below includes both ends; rows count down from the top edge.
constexpr int kRailRight = 55;
constexpr int kTopRailBottom = 4;
constexpr int kBottomRailTop = 112;

constexpr int kLeftWireLeft = 14;
constexpr int kLeftWireRight = 17;
constexpr int kRightWireLeft = 52;
constexpr int kRightWireRight = 55;

// A capacitor: two plates four rows thick across a wire, three rows apart.
struct Capacitor {
    int left;
    int right;
    int topPlateTop;
};
constexpr int kPlateRows = 4;
constexpr int kPlateGapRows = 3;
constexpr Capacitor kParallelCapacitor{4, 27, 62};
constexpr Capacitor kSeriesCapacitor{42, 65, 84};

constexpr int capacitorBottom(const Capacitor& c) {
    return c.topPlateTop + 2 * kPlateRows + kPlateGapRows - 1;
}

// The resistor's centre line: at each corner the row and the column halfway along an
// eight-pixel run, so the swings reach column 62 on the right and 45 on the left, equally
// far either side of the wire's centre (53.5).
struct ZigzagCorner {
    int row;
    double centre;
};
constexpr std::array<ZigzagCorner, 8> kZigzag{{{18, 53.5},
                                               {22, 58.5},
                                               {28, 48.5},
                                               {34, 58.5},
                                               {40, 48.5},
                                               {46, 58.5},
                                               {52, 48.5},
                                               {56, 53.5}}};
constexpr int kZigzagRun = 8;

void drawCapacitor(RgbImage& image, const Capacitor& c) {
    const int lowerPlateTop = c.topPlateTop + kPlateRows + kPlateGapRows;
    image.fillRect(c.left, c.topPlateTop, c.right, c.topPlateTop + kPlateRows - 1, kSchematicInk);
    image.fillRect(c.left, lowerPlateTop, c.right, lowerPlateTop + kPlateRows - 1, kSchematicInk);
}

void drawZigzag(RgbImage& image) {
    for (std::size_t i = 0; i + 1 < kZigzag.size(); ++i) {
        const ZigzagCorner& from = kZigzag[i];
        const ZigzagCorner& to = kZigzag[i + 1];
        for (int row = from.row; row <= to.row; ++row) {
            const double centre = from.centre + (to.centre - from.centre) * (row - from.row) /
                                                    static_cast<double>(to.row - from.row);
            const int left = static_cast<int>(std::floor(centre - (kZigzagRun / 2 - 1)));
            image.fillRect(left, row, left + kZigzagRun - 1, row, kSchematicInk);
        }
    }
}

}  // namespace

RgbImage drawFilterSchematic() {
    RgbImage image(kSchematicWidth, kSchematicHeight, kSchematicPaper);

    image.fillRect(0, 0, kRailRight, kTopRailBottom, kSchematicInk);
    image.fillRect(0, kBottomRailTop, kRailRight, kSchematicHeight - 1, kSchematicInk);

    // Cp alone between the rails.
    drawCapacitor(image, kParallelCapacitor);
    image.fillRect(kLeftWireLeft, kTopRailBottom + 1, kLeftWireRight,
                   kParallelCapacitor.topPlateTop - 1, kSchematicInk);
    image.fillRect(kLeftWireLeft, capacitorBottom(kParallelCapacitor) + 1, kLeftWireRight,
                   kBottomRailTop - 1, kSchematicInk);

    // R, then C, in series.
    const int zigzagTop = kZigzag.front().row;
    const int zigzagBottom = kZigzag.back().row;
    image.fillRect(kRightWireLeft, kTopRailBottom + 1, kRightWireRight, zigzagTop - 1,
                   kSchematicInk);
    drawZigzag(image);
    image.fillRect(kRightWireLeft, zigzagBottom + 1, kRightWireRight,
                   kSeriesCapacitor.topPlateTop - 1, kSchematicInk);
    drawCapacitor(image, kSeriesCapacitor);
    image.fillRect(kRightWireLeft, capacitorBottom(kSeriesCapacitor) + 1, kRightWireRight,
                   kBottomRailTop - 1, kSchematicInk);
    return image;
}

}  // namespace restools
