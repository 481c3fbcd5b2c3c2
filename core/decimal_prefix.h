#pragma once

#include <array>
#include <span>
#include <string_view>

// The SI prefixes that the texts put before a unit, femto to tera. Each kind of text uses the
// stretch of them that its readers expect: the analysis p to G, the command line f to G, the
// design summary all of them.

namespace core {

struct DecimalPrefix {
    int exponent;  // of ten
    std::string_view symbol;
};

inline constexpr std::array<DecimalPrefix, 10> kDecimalPrefixes{{
    {-15, "f"},
    {-12, "p"},
    {-9, "n"},
    {-6, "µ"},
    {-3, "m"},
    {0, ""},
    {3, "k"},
    {6, "M"},
    {9, "G"},
    {12, "T"},
}};

// The prefixes from 10^lowest to 10^highest, both ends included; both must be in the table.
constexpr std::span<const DecimalPrefix> decimalPrefixes(int lowest, int highest) {
    const std::size_t first =
        static_cast<std::size_t>((lowest - kDecimalPrefixes.front().exponent) / 3);
    const std::size_t last =
        static_cast<std::size_t>((highest - kDecimalPrefixes.front().exponent) / 3);
    return std::span<const DecimalPrefix>(kDecimalPrefixes).subspan(first, last - first + 1);
}

}  // namespace core
