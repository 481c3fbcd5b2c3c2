#pragma once

#include <charconv>
#include <string>

// Decimal texts of floating-point numbers, the same bytes on every platform: not every C++
// library the core is built with converts floating point, so these stand in for the standard
// conversions and keep their exact forms.

namespace core {

// The shortest text that reads back to the same value, fixed or scientific, whichever is shorter
// (fixed on a tie): "8", "14.31818", "2.2e-09", "1e+05", "inf", "-nan".
std::string shortestText(double value);
std::string shortestText(float value);

// `precision` digits after the point in scientific form, correctly rounded: "2.200e-09".
std::string scientificText(double value, int precision);

// `precision` significant digits, fixed or scientific as printf's %g chooses, trailing zeros
// dropped: "0.8603", "203.31", "1e-05".
std::string generalText(double value, int precision);

// Reads a decimal number (or "inf", "nan") from the start of [first, last) without looking at
// the locale, correctly rounded. A finite text beyond the type's range, or a non-zero one that
// rounds to zero, is result_out_of_range and leaves `value` as it was.
std::from_chars_result readDecimal(const char* first, const char* last, double& value);
std::from_chars_result readDecimal(const char* first, const char* last, float& value);

}  // namespace core
