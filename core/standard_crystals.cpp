#include <array>
#include <span>

#include "core/register_solver.h"

namespace core {

namespace {

// The crystals and canned oscillators a board designer can buy off the shelf in the range the
// clock generator takes, in MHz:
// - round values: 1, 2, 4, 5, 6, 8, 10, 12, 16, 20, 24 and 25;
// - UART crystals, which divide down to the standard baud rates (16 × 115200 Hz = 1.8432 MHz):
//   1.8432, 3.6864, 7.3728, 11.0592, 14.7456 and 18.432;
// - audio and telecom crystals, multiples of 8 kHz and of 2^15 Hz: 2.4576, 4.096, 4.9152,
//   6.144, 9.8304 and 19.6608;
// - 4.194304 (2^22 Hz), which divides down to whole seconds;
// - the colour-burst crystals 3.579545 and 14.31818 (four times the former, rounded).
// Each is held as the single-precision number the calculator reads from its decimal text, so a
// fractional crystal is up to 0.06 ppm off its nominal value.
constexpr std::array kStandardCrystalsMHz{
    1.0f,    1.8432f,   2.0f,     2.4576f, 3.579545f, 3.6864f,  4.0f,    4.096f, 4.194304f,
    4.9152f, 5.0f,      6.0f,     6.144f,  7.3728f,   8.0f,     9.8304f, 10.0f,  11.0592f,
    12.0f,   14.31818f, 14.7456f, 16.0f,   18.432f,   19.6608f, 20.0f,   24.0f,  25.0f,
};

}  // namespace

std::span<const float> standardCrystalsMHz() {
    return kStandardCrystalsMHz;
}

}  // namespace core
