/*
 * Formats numbers for reports. shortestText forwards to core, and significantText rounds to six
 * significant digits through core::generalText and adds an optional unit. engineeringText scales a
 * value so that its six-digit form lies between 1 and 1000, then attaches the prefix for exponents
 * from −15 through 9 if there is one.
 */
#include "report/number_text.h"

#include <array>
#include <cmath>

#include "core/decimal_prefix.h"
#include "core/number_conversion.h"

namespace report {

namespace {

constexpr int kSignificantDigits = 6;

// With an empty unit, both the space and the prefix are dropped.
std::string withUnit(std::string number, std::string_view prefix, std::string_view unit) {
    if (!unit.empty()) {
        number.append(" ").append(prefix).append(unit);
    }
    return number;
}

std::string significantDigits(double value) {
    return core::generalText(value, kSignificantDigits);
}

// Parses the rounded text back, so the prefix choice is based on what will be shown rather than on
// the raw value.
double readBack(const std::string& text) {
    double value = 0.0;
    core::readDecimal(text.data(), text.data() + text.size(), value);
    return value;
}

constexpr std::span<const core::DecimalPrefix> kPrefixes = core::decimalPrefixes(-15, 9);

}  // namespace

std::string shortestText(double value) {
    return core::shortestText(value);
}

std::string shortestText(float value) {
    return core::shortestText(value);
}

std::string significantText(double value, std::string_view unit) {
    return withUnit(significantDigits(value), {}, unit);
}

// Zero and non-finite values skip scaling, since log10 of them is not finite. Each pass can move
// the exponent one step. For 999.9999, the exponent starts at 0 and rounds to "1000", so the first
// pass moves it to 3 and the second sees 1 and keeps it. For 34.386e-6, log10 gives about −4.46,
// so floor(−1.49) is −2 and the exponent is −6.
std::string engineeringText(double value, std::string_view unit) {
    if (!std::isfinite(value) || value == 0.0) {
        return significantText(value, unit);
    }
    // The prefix is settled on the rounded digits, so that 999.9999 shows as 1 k and not 1000,
    // and whatever last bit log10 has at an exact power of ten.
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value)) / 3.0)) * 3;
    for (int step = 0; step < 2; ++step) {
        const double shown =
            std::fabs(readBack(significantDigits(value / std::pow(10.0, exponent))));
        if (shown >= 1000.0) {
            exponent += 3;
        } else if (shown < 1.0) {
            exponent -= 3;
        }
    }
    for (const core::DecimalPrefix& prefix : kPrefixes) {
        if (prefix.exponent == exponent) {
            return withUnit(significantDigits(value / std::pow(10.0, exponent)), prefix.symbol,
                            unit);
        }
    }
    // An exponent with no prefix in the table falls back to plain six-digit text.
    return significantText(value, unit);
}

}  // namespace report
