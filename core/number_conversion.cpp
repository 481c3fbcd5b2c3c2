#include "core/number_conversion.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace core {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The shortest round-trip digits, taken from fmt's shortest text whatever form it chose, and
// laid out again as fixed or scientific, whichever is shorter. A whole number whose digits end
// in zeros is written exactly in fixed form, as that text is as short and closest to the value.
std::string layOutShortest(const std::string& formatted, double value) {
    std::string_view text = formatted;
    std::string sign;
    if (!text.empty() && text.front() == '-') {
        sign = "-";
        text.remove_prefix(1);
    }
    if (text.empty() || !isDigit(text.front())) {
        return formatted;  // inf, nan
    }
    const std::size_t mark = text.find('e');
    const std::string_view mantissa = text.substr(0, mark);
    int exponent = 0;  // of the first mantissa character's place
    if (mark != std::string_view::npos) {
        std::string_view written = text.substr(mark + 1);
        const bool negative = written.front() == '-';
        written.remove_prefix(1);
        std::from_chars(written.data(), written.data() + written.size(), exponent);
        exponent = negative ? -exponent : exponent;
    }
    std::string digits;
    int pointAt = static_cast<int>(mantissa.find('.'));
    if (pointAt < 0) {
        pointAt = static_cast<int>(mantissa.size());
    }
    for (const char c : mantissa) {
        if (isDigit(c)) {
            digits += c;
        }
    }
    // The decimal exponent of the first significant digit.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return sign + "0";
    }
    const std::size_t last = digits.find_last_not_of('0');
    int leading = exponent + pointAt - 1 - static_cast<int>(first);
    digits = digits.substr(first, last + 1 - first);
    const int count = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1) {
        scientific += '.';
        scientific += digits.substr(1);
    }
    scientific += fmt::format("e{}{:02}", leading < 0 ? '-' : '+', std::abs(leading));

    std::string fixed;
    if (leading < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-leading - 1), '0') + digits;
    } else if (count <= leading + 1) {
        fixed = fmt::format("{:.0f}", value < 0 ? -value : value);
    } else {
        fixed = digits.substr(0, static_cast<std::size_t>(leading + 1)) + '.' +
                digits.substr(static_cast<std::size_t>(leading + 1));
    }
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

bool hasNonZeroDigit(std::string_view number) {
    for (const char c : number) {
        if (c == 'e' || c == 'E') {
            break;
        }
        if (c >= '1' && c <= '9') {
            return true;
        }
    }
    return false;
}

// fast_float hands back an infinity for a finite text too large and a zero for one too small
// without saying so; both are reported as out of range, as the standard reader does.
template <typename Real>
std::from_chars_result readChecked(const char* first, const char* last, Real& value) {
    Real read{};
    const fast_float::from_chars_result result = fast_float::from_chars(first, last, read);
    if (result.ec != std::errc{}) {
        return {result.ptr, result.ec};
    }
    const std::string_view number(first, static_cast<std::size_t>(result.ptr - first));
    const bool infinityWritten = number.find_first_of("iI") != std::string_view::npos;
    if ((std::isinf(read) && !infinityWritten) || (read == 0 && hasNonZeroDigit(number))) {
        return {result.ptr, std::errc::result_out_of_range};
    }
    value = read;
    return {result.ptr, std::errc{}};
}

}  // namespace

std::string shortestText(double value) {
    return layOutShortest(fmt::format("{}", value), value);
}

std::string shortestText(float value) {
    return layOutShortest(fmt::format("{}", value), value);
}

std::string scientificText(double value, int precision) {
    return fmt::format("{:.{}e}", value, precision);
}

std::string generalText(double value, int precision) {
    return fmt::format("{:.{}g}", value, precision);
}

std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
    return readChecked(first, last, value);
}

std::from_chars_result readDecimal(const char* first, const char* last, float& value) {
    return readChecked(first, last, value);
}

}  // namespace core
