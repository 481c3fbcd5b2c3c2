/*
 * Compares the program's number printing with std::to_chars. shortestText must match the shortest
 * form that reads back to the same value, and significantText the general form with 6 significant
 * digits. Chosen edge values come first, then 200000 random bit patterns read as both double and
 * float.
 */
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "cli/number_text.h"

// Every build (this one, the page's WebAssembly, the Windows one) prints numbers through the same
// conversion code. Natively the C++ library's to_chars is at hand to say what the bytes must be.

namespace {

// to_chars with no format gives the shortest text that reads back to the same value. 64 characters
// hold any double or float in that form, so result.ptr marks its end.
template <typename Number>
std::string libraryShortest(Number value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// General format with precision 6 picks fixed or exponent form the way printf's %g does.
std::string librarySignificant(double value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 6);
    return std::string(buffer.data(), result.ptr);
}

TEST(NumberText, ShortestTextOfEdgeValuesIsTheLibrarysForm) {
    const double inf = std::numeric_limits<double>::infinity();
    // The list covers signed zeros, values either side of the switch between fixed and exponent
    // form (1e-5, 1e16, 1e21), the smallest subnormal, the largest double, the infinities and NaN.
    for (const double value : {0.0,
                               -0.0,
                               1.0,
                               0.1,
                               1e-4,
                               1e-5,
                               1e7,
                               1e15,
                               1e16,
                               1e20,
                               1e21,
                               5100.0,
                               2.2e-9,
                               123.456,
                               1234567.0,
                               0.000123,
                               1e-300,
                               5e-324,
                               1.7976931348623157e308,
                               -42.5,
                               inf,
                               -inf,
                               std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(cli::shortestText(value), libraryShortest(value)) << value;
    }
    for (const float value : {14.7456f, 8.0f, 16.384f, 1e-38f, 3.4e38f, 1e7f, 0.0001f}) {
        EXPECT_EQ(cli::shortestText(value), libraryShortest(value)) << value;
    }
}

TEST(NumberText, RandomBitPatternsPrintAsTheLibraryPrintsThem) {
    // The fixed seed repeats the same patterns on every run, so a failing bit pattern printed by
    // the assertion can be reproduced.
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = random();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        // Only NaN bit patterns are skipped.
        if (std::isnan(value)) {
            continue;
        }
        // ASSERT stops at the first mismatch, so one broken conversion cannot flood the log across
        // 200000 rounds.
        ASSERT_EQ(cli::shortestText(value), libraryShortest(value)) << bits;
        ASSERT_EQ(cli::significantText(value), librarySignificant(value)) << bits;
        // The low 32 bits of the same pattern are reused as a float, so float printing is tested
        // on random bits too.
        const auto single = static_cast<std::uint32_t>(bits);
        float narrow = 0.0f;
        std::memcpy(&narrow, &single, sizeof narrow);
        if (!std::isnan(narrow)) {
            ASSERT_EQ(cli::shortestText(narrow), libraryShortest(narrow)) << single;
        }
    }
}

}  // namespace
