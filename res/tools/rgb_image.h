// A plain 24-bit picture that the resource generators draw into.
#pragma once

#include <cstdint>
#include <vector>

namespace restools {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Pixels row by row from the top-left corner.
class RgbImage {
public:
    RgbImage(int width, int height, Rgb fill);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb colour);
    // Fills the rectangle whose corners are both included.
    void fillRect(int left, int top, int right, int bottom, Rgb colour);

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

}  // namespace restools
