/*
 * Stores pixels in one row-major vector, and every read and write is bounds-checked, throwing
 * std::out_of_range outside the picture.
 */
#include "rgb_image.h"

#include <cstddef>
#include <stdexcept>

namespace restools {

RgbImage::RgbImage(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

Rgb RgbImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel outside the picture");
    }
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void RgbImage::setPixel(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel outside the picture");
    }
    pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

void RgbImage::fillRect(int left, int top, int right, int bottom, Rgb colour) {
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // Writes through setPixel, so a rectangle crossing an edge throws partway through and
            // leaves earlier pixels set. With right < left or bottom < top nothing is drawn.
            setPixel(x, y, colour);
        }
    }
}

}  // namespace restools
