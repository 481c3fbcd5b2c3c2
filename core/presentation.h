#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/filter_design.h"

// The texts the calculator shows for the bus frequency and a finished design, and the fixed-point
// number conversion they are built from.

namespace core {

struct ResultTexts {
    std::string busFreq, rValue, cValue, cpValue, lockValue, lockTime;
};

// The fixed-point conversion with 0 to 3 decimals. The value's exact decimal expansion is first
// rounded to 17 significant digits and then to the requested decimals; each time a first dropped
// digit of 5 or more rounds up, so exact halves go away from zero ("0.063" for 0.0625 with 3
// decimals, "13" for 12.5 with none). The text is an optional minus sign, at least one integer
// digit and, with decimals, a point and exactly that many digits. As with the C conversion, a
// set sign bit always prints a minus sign: -0.0 gives "-0.000" and -0.0004 gives "-0.000".
// Infinities give "inf" and "-inf" and NaN gives "nan": short enough for the narrow bus field and
// plain to an engineer. A decimals count outside 0..3 is clamped into that range.
inline constexpr int kMaxFixedDecimals = 3;

// Room for a sign, the 309 integer digits of the largest double, a point and the decimals.
inline constexpr std::size_t kFixedTextCapacity = 1 + 309 + 1 + kMaxFixedDecimals;

// The conversion's result in a fixed buffer, so that formatting needs no heap.
struct FixedText {
    char chars[kFixedTextCapacity];  // only the first length characters are written
    std::size_t length = 0;
    std::string_view view() const { return {chars, length}; }
};

FixedText toFixedText(double value, int decimals);
std::string formatFixed(double value, int decimals);

// "%.3f" of the bus frequency in MHz, nothing appended.
std::string formatBusFrequency(double busMHz);

// busMHz is the single-precision copy the window keeps, so the shown text can differ in the last
// digit from the live display of the unnarrowed double.
ResultTexts formatResults(float busMHz, const FilterDesign& design);

}  // namespace core
