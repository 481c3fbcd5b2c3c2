#include "cli/number_text.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace cli {

namespace {

constexpr int kSignificantDigits = 6;

std::string withUnit(std::string number, std::string_view prefix, std::string_view unit) {
    if (!unit.empty()) {
        number.append(" ").append(prefix).append(unit);
    }
    return number;
}

std::string significantDigits(double value) {
    return fmt::format("{:.{}g}", value, kSignificantDigits);
}

double readBack(const std::string& text) {
    double value = 0.0;
    fast_float::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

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

// The plain shortest form: fixed or scientific ("2.2e-09", at least two exponent digits),
// whichever is shorter, fixed when they tie, as the C++ library's to_chars writes it, so that
// every build prints the same bytes.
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

struct Prefix {
    int exponent;
    std::string_view text;
};

constexpr std::array<Prefix, 9> kPrefixes{{
    {-15, "f"},
    {-12, "p"},
    {-9, "n"},
    {-6, "\xC2\xB5"},
    {-3, "m"},
    {0, ""},
    {3, "k"},
    {6, "M"},
    {9, "G"},
}};

}  // namespace

std::string shortestText(double value) {
    return plainShortest(value);
}

std::string shortestText(float value) {
    return plainShortest(value);
}

std::string significantText(double value, std::string_view unit) {
    return withUnit(significantDigits(value), {}, unit);
}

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
    for (const Prefix& prefix : kPrefixes) {
        if (prefix.exponent == exponent) {
            return withUnit(significantDigits(value / std::pow(10.0, exponent)), prefix.text, unit);
        }
    }
    return significantText(value, unit);
}

}  // namespace cli
