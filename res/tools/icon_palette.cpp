/*
 * Converts painted ARGB images into IndexedIcon palette images, either against the fixed
 * sixteen-colour palette or a palette chosen by median cut. Both paths end in indexed, which
 * thresholds alpha into the mask and maps each opaque pixel to its nearest colour among the first
 * used palette entries. For 256 colours, opaque pixels are first counted into a histogram keyed by
 * packed RGB. medianCut then repeatedly splits the box with the widest channel spread, and each
 * final box's weighted average becomes a palette entry after the fixed black entry 0.
 */
#include "icon_palette.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>

namespace restools {

namespace {

struct Weighted {
    Rgb colour;
    long count;
};

int channel(const Rgb& c, int which) {
    return which == 0 ? c.r : which == 1 ? c.g : c.b;
}

std::uint32_t key(const Rgb& c) {
    // Packs the colour as 0xRRGGBB, so distinct colours get distinct keys and the ordered map
    // iterates the histogram in the same order on every run.
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// The channel over which a box of colours spreads furthest, and that spread.
std::pair<int, int> widestChannel(const std::vector<Weighted>& box) {
    int best = 0;
    // Starting at -1 means even a box whose colours all agree reports a channel, with a spread of
    // 0.
    int bestSpread = -1;
    for (int which = 0; which < 3; ++which) {
        const auto [lo, hi] = std::minmax_element(
            box.begin(), box.end(), [which](const Weighted& a, const Weighted& b) {
                return channel(a.colour, which) < channel(b.colour, which);
            });
        const int spread = channel(hi->colour, which) - channel(lo->colour, which);
        if (spread > bestSpread) {
            best = which;
            bestSpread = spread;
        }
    }
    return {best, bestSpread};
}

// Splits the box at the median pixel along its widest channel.
std::pair<std::vector<Weighted>, std::vector<Weighted>> split(std::vector<Weighted> box,
                                                              int which) {
    std::sort(box.begin(), box.end(), [which](const Weighted& a, const Weighted& b) {
        const int ca = channel(a.colour, which);
        const int cb = channel(b.colour, which);
        // Ties on the channel are broken by the packed colour, which is unique within a box, so
        // the unstable sort still gives one fixed order and therefore one fixed cut.
        return ca != cb ? ca < cb : key(a.colour) < key(b.colour);
    });
    long total = 0;
    for (const Weighted& w : box) {
        total += w.count;
    }
    long seen = 0;
    std::size_t cut = 1;
    for (; cut < box.size(); ++cut) {
        seen += box[cut - 1].count;
        if (2 * seen >= total) {
            break;
        }
    }
    // The cut is the first position where the colours before it hold at least half the pixels.
    // Clamping keeps both halves non-empty: counts 1, 1, 6 reach half only at the end, so the
    // split falls after the second colour.
    cut = std::min(cut, box.size() - 1);
    const auto middle = box.begin() + static_cast<std::ptrdiff_t>(cut);
    return {std::vector<Weighted>(box.begin(), middle), std::vector<Weighted>(middle, box.end())};
}

Rgb average(const std::vector<Weighted>& box) {
    long r = 0;
    long g = 0;
    long b = 0;
    long total = 0;
    for (const Weighted& w : box) {
        r += w.colour.r * w.count;
        g += w.colour.g * w.count;
        b += w.colour.b * w.count;
        total += w.count;
    }
    const auto mean = [total](long sum) {
        // Adds half the total before dividing so the mean rounds to nearest. The total is never
        // zero, because each histogram entry has a count of at least one and every box is
        // non-empty.
        return static_cast<std::uint8_t>((sum + total / 2) / total);
    };
    return {mean(r), mean(g), mean(b)};
}

std::vector<Rgb> medianCut(const std::map<std::uint32_t, Weighted>& histogram, std::size_t limit) {
    std::vector<std::vector<Weighted>> boxes;
    // An image with no opaque pixels yields no boxes and therefore no colours.
    if (!histogram.empty()) {
        boxes.emplace_back();
        for (const auto& [k, w] : histogram) {
            boxes.front().push_back(w);
        }
    }
    // Each split adds exactly one box, so at most limit colours result. The caller passes 255 to
    // leave room for the black entry.
    while (boxes.size() < limit) {
        std::size_t widest = boxes.size();
        int widestSpread = 0;
        int widestChannelIndex = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const auto [which, spread] = widestChannel(boxes[i]);
            // Only boxes with more than one colour can split. The loop therefore ends early once
            // every box holds a single colour.
            if (boxes[i].size() > 1 && spread > widestSpread) {
                widest = i;
                widestSpread = spread;
                widestChannelIndex = which;
            }
        }
        if (widest == boxes.size()) {
            break;
        }
        auto [low, high] = split(std::move(boxes[widest]), widestChannelIndex);
        boxes[widest] = std::move(low);
        boxes.push_back(std::move(high));
    }
    std::vector<Rgb> colours;
    for (const auto& box : boxes) {
        colours.push_back(average(box));
    }
    return colours;
}

Rgb rgbOf(QRgb pixel) {
    return {static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
            static_cast<std::uint8_t>(qBlue(pixel))};
}

bool isTransparent(QRgb pixel) {
    // Alpha below 128, under half opacity, counts as transparent. Higher alpha keeps the pixel's
    // colour unblended.
    return qAlpha(pixel) < 128;
}

std::uint8_t nearest(const std::vector<Rgb>& palette, std::size_t count, const Rgb& c) {
    std::size_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < count; ++i) {
        const long dr = palette[i].r - c.r;
        const long dg = palette[i].g - c.g;
        const long db = palette[i].b - c.b;
        const long distance = dr * dr + dg * dg + db * db;
        // Only a strictly smaller distance replaces the best, so ties keep the lowest index.
        // Searching only the first count entries keeps padding entries from ever being chosen.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

IndexedIcon indexed(const QImage& source, int bitsPerPixel, std::vector<Rgb> palette,
                    std::size_t used) {
    if (source.width() != source.height()) {
        throw std::invalid_argument("icon images are square");
    }
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    IndexedIcon icon{.size = image.width(),
                     .bitsPerPixel = bitsPerPixel,
                     .palette = std::move(palette),
                     .indices = {},
                     .transparent = {}};
    for (int y = 0; y < icon.size; ++y) {
        for (int x = 0; x < icon.size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const bool clear = isTransparent(pixel);
            icon.transparent.push_back(clear);
            // Transparent pixels take index 0, which is black in both palettes.
            icon.indices.push_back(clear ? 0 : nearest(icon.palette, used, rgbOf(pixel)));
        }
    }
    return icon;
}

}  // namespace

const std::vector<Rgb>& standardPalette16() {
    static const std::vector<Rgb> palette{
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    return palette;
}

IndexedIcon toSixteenColours(const QImage& image) {
    // All sixteen standard entries are candidates.
    return indexed(image, 4, standardPalette16(), standardPalette16().size());
}

IndexedIcon toTwoHundredFiftySixColours(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    std::map<std::uint32_t, Weighted> histogram;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (!isTransparent(pixel)) {
                const Rgb c = rgbOf(pixel);
                auto [it, inserted] = histogram.try_emplace(key(c), Weighted{c, 0});
                ++it->second.count;
            }
        }
    }
    // Entry 0 is reserved black for transparent pixels. Opaque pixels near black may also map to
    // it, because it counts among the used entries.
    std::vector<Rgb> palette{Rgb{0, 0, 0}};
    for (const Rgb& c : medianCut(histogram, 255)) {
        palette.push_back(c);
    }
    const std::size_t used = palette.size();
    // The encoder requires exactly 256 entries for 8 bits, so unused slots are filled with black,
    // and used keeps nearest away from them.
    palette.resize(256, Rgb{0, 0, 0});
    return indexed(image, 8, std::move(palette), used);
}

}  // namespace restools
