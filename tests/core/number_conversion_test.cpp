/*
 * These tests check that core's portable shortest, scientific and general conversions, and its
 * decimal reader, agree exactly with std::to_chars and std::from_chars on this platform. The same
 * sample of doubles drives every test: hand-picked edge values plus three kinds of values drawn
 * from a fixed-seed generator. Texts are compared whole. Reads are compared by error code, end
 * pointer and the bytes of the result.
 */
#include "core/number_conversion.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

// The portable conversions must write and read exactly what this platform's standard library
// does, whose forms the texts of the program were made with.

namespace {

// Without a format, to_chars writes the shortest text that reads back to the same value, and
// result.ptr marks where that text ends.
template <typename Real>
std::string standardShortest(Real value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string standardFormat(double value, std::chars_format format, int precision) {
    std::array<char, 512> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    return std::string(buffer.data(), result.ptr);
}

std::vector<double> sampleDoubles() {
    std::vector<double> values{0.0,
                               -0.0,
                               1.0,
                               1e5,
                               1e-5,
                               100000.5,
                               0.0001,
                               123456789.0,
                               1e16,
                               0x1p60,
                               123456792.0,
                               1e21,
                               1e22,
                               2.2e-9,
                               5100.0,
                               0.999999,
                               999999.5,
                               9.9999995,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               -std::numeric_limits<double>::quiet_NaN()};
    // The fixed seed makes the 60000 random samples the same on every run, so a failing value
    // recurs.
    std::mt19937_64 random(14);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach every class of double, including subnormals and NaNs with
        // arbitrary payloads.
        const double any = std::bit_cast<double>(random());
        values.push_back(any);
        // Values of everyday size, and short decimals, whose fixed and scientific forms compete.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -53 + i % 80 - 30));
        // Up to five decimal digits scaled by 10^-12 through 10^11. pow is inexact for negative
        // powers, so products land near, not on, short decimals.
        values.push_back(static_cast<double>(random() % 100000) * std::pow(10.0, i % 24 - 12));
    }
    return values;
}

TEST(NumberConversion, ShortestTextsAreTheStandardOnes) {
    for (const double value : sampleDoubles()) {
        // ASSERT stops at the first mismatch rather than flooding the log, and the streamed value
        // names the culprit.
        ASSERT_EQ(core::shortestText(value), standardShortest(value)) << value;
        // Narrowing overflows large doubles to infinity and underflows tiny ones to zero, so the
        // float path sees specials too.
        const auto narrowed = static_cast<float>(value);
        ASSERT_EQ(core::shortestText(narrowed), standardShortest(narrowed)) << narrowed;
    }
}

TEST(NumberConversion, PrecisionTextsAreTheStandardOnes) {
    for (const double value : sampleDoubles()) {
        // Precision 0 tests the one-digit case, and 17 is enough significant digits to tell any
        // two doubles apart.
        for (const int precision : {0, 3, 6, 17}) {
            ASSERT_EQ(core::scientificText(value, precision),
                      standardFormat(value, std::chars_format::scientific, precision))
                << value;
            ASSERT_EQ(core::generalText(value, precision),
                      standardFormat(value, std::chars_format::general, precision))
                << value;
        }
    }
}

template <typename Real>
void expectReadsAsStandard(const std::string& text) {
    // Both outputs start at the same sentinel, so a reader that writes on failure when the other
    // does not shows up in the byte comparison.
    Real portable = 7;
    Real standard = 7;
    const char* end = text.data() + text.size();
    const auto ours = core::readDecimal(text.data(), end, portable);
    const auto theirs = std::from_chars(text.data(), end, standard);
    EXPECT_EQ(ours.ec, theirs.ec) << text;
    // For "1.5x", for example, both readers must stop at the same place, before the x.
    EXPECT_EQ(ours.ptr, theirs.ptr) << text;
    using Bytes = std::array<char, sizeof(Real)>;
    // Bytes are compared instead of values because -0 == 0 would hide a sign difference and NaN
    // never equals itself.
    EXPECT_EQ(std::bit_cast<Bytes>(portable), std::bit_cast<Bytes>(standard)) << text;
}

TEST(NumberConversion, ReadsAsTheStandardReader) {
    // Out-of-range exponents for double and float, float boundary values, rejected forms such as a
    // leading plus, spaces, hex prefix and empty text, and inputs with an incomplete exponent or
    // trailing junk.
    const std::vector<std::string> texts{"8",
                                         "14.31818",
                                         "2.2e-09",
                                         "1e400",
                                         "-1e400",
                                         "1e-400",
                                         "1e-320",
                                         "1e-45",
                                         "1e-46",
                                         "3e38",
                                         "4e38",
                                         "0e999",
                                         "0.000e-99999",
                                         "inf",
                                         "-inf",
                                         "nan",
                                         "-0",
                                         "+1",
                                         "",
                                         ".",
                                         "1.5x",
                                         "e5",
                                         "1e",
                                         "0x10",
                                         "  1",
                                         "1e+",
                                         "1.7976931348623159e308",
                                         "2.4703282292062327e-324",
                                         "2.4703282292062328e-324",
                                         "00012.50e-1"};
    for (const std::string& text : texts) {
        expectReadsAsStandard<double>(text);
        expectReadsAsStandard<float>(text);
    }
    // Round trips: each double's shortest text is read as a double, and its nine-digit general
    // text, enough to identify any float, is read as a float.
    for (const double value : sampleDoubles()) {
        expectReadsAsStandard<double>(standardShortest(value));
        expectReadsAsStandard<float>(standardFormat(value, std::chars_format::general, 9));
    }
}

}  // namespace
