#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "core/presentation.h"

namespace {

using core::formatFixed;

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

void expectTexts(const FixedCase* begin, const FixedCase* end) {
    for (const FixedCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(testing::Message() << c->value << " with " << c->decimals << " decimals");
        EXPECT_EQ(formatFixed(c->value, c->decimals), c->text);
    }
}

TEST(FormatFixed, RoundsExactHalvesAwayFromZero) {
    const FixedCase cases[] = {
        {0.0625, 3, "0.063"},   {1.0625, 3, "1.063"}, {12.5, 0, "13"},    {0.5, 0, "1"},
        {2.5, 0, "3"},          {1234.5, 0, "1235"},  {0.125, 2, "0.13"}, {1.25, 1, "1.3"},
        {-0.0625, 3, "-0.063"}, {-2.5, 0, "-3"},      {-0.5, 0, "-1"},
    };
    expectTexts(std::begin(cases), std::end(cases));
}

// The expansion is rounded to 17 significant digits before the decimals are chosen, which is
// what turns some values just below a half into a half.
TEST(FormatFixed, RoundsToSeventeenSignificantDigitsFirst) {
    const FixedCase cases[] = {
        {2.0499999999999998, 1, "2.0"},  // 17 digits keep ...49999999999999998
        {0.15000000000000002, 1, "0.2"},
        {2.9499999999999997, 1, "2.9"},
        {0.24847199999999997, 1, "0.2"},
        {0.1235, 3, "0.124"},  // 0.12349999999999999866... becomes 0.12350000000000000
        {1.005, 2, "1.00"},    // 1.00499999999999989... stays below the half
        {8.675, 2, "8.68"},
        {2.675, 2, "2.67"},
    };
    expectTexts(std::begin(cases), std::end(cases));
}

TEST(FormatFixed, CarriesIntoNewIntegerDigits) {
    const FixedCase cases[] = {
        {999.9996, 3, "1000.000"},    {9.5, 0, "10"},
        {99.95, 1, "100.0"},          {9.999999999999998, 3, "10.000"},
        {0.9999999999999999, 0, "1"}, {0.0005, 3, "0.001"},
        {0.9996, 2, "1.00"},
    };
    expectTexts(std::begin(cases), std::end(cases));
}

// A set sign bit always prints a minus sign, as the C conversion does, even when the text is zero.
TEST(FormatFixed, KeepsTheSignOfZeroAndOfValuesThatRoundToZero) {
    const FixedCase cases[] = {
        {0.0, 3, "0.000"},
        {0.0, 0, "0"},
        {-0.0, 3, "-0.000"},
        {-0.0, 0, "-0"},
        {-0.0004, 3, "-0.000"},
        {-0.0005, 3, "-0.001"},
        {0.0004, 3, "0.000"},
        {std::numeric_limits<double>::denorm_min(), 3, "0.000"},
        {-std::numeric_limits<double>::denorm_min(), 0, "-0"},
        {-1.0625, 3, "-1.063"},
        {-24.0, 1, "-24.0"},
    };
    expectTexts(std::begin(cases), std::end(cases));
}

TEST(FormatFixed, WritesLargeValuesWithoutExponent) {
    EXPECT_EQ(formatFixed(4.7e9, 0), "4700000000");
    EXPECT_EQ(formatFixed(4.7e8, 1), "470000000.0");
    EXPECT_EQ(formatFixed(1e300, 0), "10000000000000001" + std::string(284, '0'));
    EXPECT_EQ(formatFixed(-std::numeric_limits<double>::max(), 3),
              "-17976931348623157" + std::string(292, '0') + ".000");
}

TEST(FormatFixed, NamesInfinitiesAndNan) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(formatFixed(kInfinity, 3), "inf");
    EXPECT_EQ(formatFixed(-kInfinity, 3), "-inf");
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::quiet_NaN(), 3), "nan");
    EXPECT_EQ(formatFixed(-std::numeric_limits<double>::quiet_NaN(), 0), "nan");
}

TEST(FormatFixed, ClampsTheDecimalsIntoTheSupportedRange) {
    EXPECT_EQ(formatFixed(1.5, -1), "2");
    EXPECT_EQ(formatFixed(1.5, 9), "1.500");
}

// Rounds a digit string half up to its first `keep` digits, zeroing the dropped ones; a carry out
// of the first digit prepends a 1.
std::string roundHalfUp(std::string digits, std::size_t keep) {
    if (keep >= digits.size()) {
        return digits;
    }
    const bool up = digits[keep] >= '5';
    std::fill(digits.begin() + static_cast<std::ptrdiff_t>(keep), digits.end(), '0');
    for (std::size_t i = keep; up;) {
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            break;
        }
        --i;
        if (digits[i] != '9') {
            ++digits[i];
            break;
        }
        digits[i] = '0';
    }
    return digits;
}

// The two-stage rounding applied to a different source of exact digits: the library's own
// conversion with enough decimals to be exact for every double.
std::string referenceText(double magnitude, int decimals) {
    static char buffer[309 + 1 + 1074 + 1];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 1074)
            .ptr;
    const std::string exact(buffer, end);
    std::size_t point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1);

    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant != std::string::npos) {
        const std::size_t length = digits.size();
        digits = roundHalfUp(digits, firstSignificant + 17);
        point += digits.size() - length;
    }
    const std::size_t length = digits.size();
    digits = roundHalfUp(digits, point + static_cast<std::size_t>(decimals));
    point += digits.size() - length;

    std::string text = digits.substr(0, point);
    if (decimals > 0) {
        text += "." + digits.substr(point, static_cast<std::size_t>(decimals));
    }
    return text;
}

TEST(FormatFixed, AgreesWithTwoStageRoundingOfTheExactExpansionAcrossTheDoubleRange) {
    std::mt19937_64 random(20240607);
    for (int i = 0; i < 20000; ++i) {
        // Uniform bit patterns cover every exponent; scaled integers and halves hit the ties, and
        // binary exponents around the word-sized range cover both ways of expanding.
        double value = std::bit_cast<double>(random() & 0x7fffffffffffffffULL);
        if (i % 4 == 1) {
            value = static_cast<double>(random() % 2000001) / 16.0;
        } else if (i % 4 == 2) {
            value = static_cast<double>(random() % 100000000) / 1e5;
        } else if (i % 4 == 3) {
            value = std::ldexp(static_cast<double>(random() >> 11),
                               static_cast<int>(random() % 180) - 140);
        }
        if (!std::isfinite(value)) {
            continue;
        }
        for (int decimals = 0; decimals <= core::kMaxFixedDecimals; ++decimals) {
            SCOPED_TRACE(testing::Message() << std::hexfloat << value << " with " << decimals);
            ASSERT_EQ(formatFixed(value, decimals), referenceText(value, decimals));
        }
    }
}

}  // namespace
