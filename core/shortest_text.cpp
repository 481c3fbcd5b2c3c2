#include "core/shortest_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace core {

namespace {

// The shortest round-trip digits of a finite magnitude, without leading or trailing zeros, and
// the decimal exponent of the first of them, read from fmt's shortest form ("1e+20", "0.0001").
struct ShortestDigits {
    std::string digits;
    int exponent = 0;
};

ShortestDigits shortestDigits(std::string_view text) {
    const std::size_t mark = text.find('e');
    int exponent = mark == std::string_view::npos ? 0 : std::atoi(text.data() + mark + 1);
    const std::string_view mantissa = text.substr(0, mark);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    ShortestDigits shortest;
    for (const char c : mantissa) {
        if (c != '.') {
            shortest.digits += c;
        }
    }
    const std::size_t first = shortest.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return {"0", 0};
    }
    shortest.exponent = exponent + static_cast<int>(point) - 1 - static_cast<int>(first);
    shortest.digits.erase(0, first);
    shortest.digits.erase(shortest.digits.find_last_not_of('0') + 1);
    return shortest;
}

// Both forms from the shortest digits; the shorter one, fixed when they tie.
template <typename Number>
std::string plainShortest(Number value) {
    if (!std::isfinite(value)) {
        return fmt::format("{}", value);
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    const ShortestDigits shortest = shortestDigits(fmt::format("{}", std::fabs(value)));
    const std::string& digits = shortest.digits;
    const int count = static_cast<int>(digits.size());
    const int exponent = shortest.exponent;

    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (count <= exponent + 1) {
        // A whole number: of the texts that read back to it, the C++ library writes its exact
        // value ("891656404992"), not the shortest digits padded with zeros.
        fixed = fmt::format("{:.0f}", std::fabs(value));
    } else {
        const auto split = static_cast<std::size_t>(exponent + 1);
        fixed = digits.substr(0, split) + "." + digits.substr(split);
    }
    std::string scientific = digits.substr(0, 1);
    if (count > 1) {
        scientific += "." + digits.substr(1);
    }
    scientific += fmt::format("e{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace

std::string shortestText(double value) {
    return plainShortest(value);
}

std::string shortestText(float value) {
    return plainShortest(value);
}

}  // namespace core
