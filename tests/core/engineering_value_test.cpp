/*
 * Checks that parseEngineeringValue reads resistance and capacitance texts to the exact expected
 * double. These texts use multiplier letters, letters standing in for the decimal point, unit
 * words, escaped byte sequences and exponents. It also checks that malformed or out-of-range texts
 * are refused with the expected ReadError. The oscillator tests then check that parseOscillatorMHz
 * reads each listed text that scanFloat reads as one number to the same float bits. They also
 * check that it refuses texts with trailing characters or values that are not above zero.
 */
#include "core/engineering_value.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "core/c_scan.h"

namespace {

using core::Quantity;
using core::ReadError;

// Short aliases keep each case row on one line.
constexpr Quantity R = Quantity::Resistance;
constexpr Quantity C = Quantity::Capacitance;

// The expected values are the compiler's correctly rounded literals. 2.2 * 1e-9, 4.7 * 1e-9 and
// 8.2 * 1e-9 each miss them by an ulp, so scaling in floating point fails these rows.
struct GoodCase {
    const char* text;
    Quantity quantity;
    double value;
};

TEST(ParseEngineeringValue, ReadsEveryAcceptedFormToTheNearestDouble) {
    // Rows include leading zeros, a bare leading or trailing point, long digit strings whose
    // exponent brings them back to 2.2e-9, and the largest and smallest normal doubles, all
    // expected to read exactly.
    const GoodCase cases[] = {
        {"4k7", R, 4.7e3},
        {"4.7k", R, 4.7e3},
        {"4K7", R, 4.7e3},
        {"5100", R, 5100.0},
        {"10k", R, 10e3},
        {"1M", R, 1e6},
        {"1m", R, 1e-3},
        {"4R7", R, 4.7},
        {"100R", R, 100.0},
        {"5100 ohms", R, 5100.0},
        {"5100ohm", R, 5100.0},
        {"10 kOhm", R, 10e3},
        {"4k7\xCE\xA9", R, 4.7e3},
        {"4.7 k\xE2\x84\xA6", R, 4.7e3},
        {"2n2", C, 2.2e-9},
        {"2.2n", C, 2.2e-9},
        {"2.2 nF", C, 2.2e-9},
        {"0.22 nF", C, 0.22e-9},
        {"220p", C, 220e-12},
        {"4n7F", C, 4.7e-9},
        {"8n2", C, 8.2e-9},
        {"1e-9", C, 1e-9},
        {"2.2E-9F", C, 2.2e-9},
        {"1e+3", R, 1e3},
        {"100n", C, 100e-9},
        {"4.7u", C, 4.7e-6},
        {"4.7\xC2\xB5", C, 4.7e-6},
        {"4\xCE\xBC"
         "7F",
         C, 4.7e-6},
        {".5n", C, 0.5e-9},
        {"5.", R, 5.0},
        {"0004.70k", R, 4.7e3},
        {"0.00000000000000000000000000022e19", C, 2.2e-9},
        {"22000000000000000000000000000e-37", C, 2.2e-9},
        {"1.7976931348623157e308", R, std::numeric_limits<double>::max()},
        {"2.2250738585072014e-308", C, std::numeric_limits<double>::min()},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.text);
        const core::PartValue read = core::parseEngineeringValue(c.text, c.quantity);
        // ASSERT stops on a refusal, so the value of a failed read is never compared.
        ASSERT_EQ(read.error, ReadError::None);
        // Bit patterns are compared, so a result one ulp off fails.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read.value), std::bit_cast<std::uint64_t>(c.value));
    }
}

// std::string lets a case hold an embedded NUL byte, which a char pointer would end at.
struct BadCase {
    std::string text;
    Quantity quantity;
    ReadError error;
};

TEST(ParseEngineeringValue, RefusesWithTheReason) {
    // Leading, trailing and doubled spaces, signs, nan, inf and hex are refused. A unit of the
    // other quantity gives WrongUnit, and zero gives NotPositive even with a huge exponent. Values
    // past the largest double give TooLarge. Values below the smallest normal double, including
    // the subnormal 1e-310, give TooSmall.
    const BadCase cases[] = {
        {"", R, ReadError::NotANumber},
        {" ", R, ReadError::NotANumber},
        {" 4k7", R, ReadError::NotANumber},
        {"4.7 ", R, ReadError::NotANumber},
        {"4.7  k", R, ReadError::NotANumber},
        {"4k7 \xCE\xA9", R, ReadError::NotANumber},
        {"+4k7", R, ReadError::NotANumber},
        {"-4k7", R, ReadError::NotANumber},
        {"nan", C, ReadError::NotANumber},
        {"inf", C, ReadError::NotANumber},
        {"0x10", R, ReadError::NotANumber},
        {"2x2", C, ReadError::NotANumber},
        {"4,7k", R, ReadError::NotANumber},
        {".", R, ReadError::NotANumber},
        {"k7", R, ReadError::NotANumber},
        {"1e", R, ReadError::NotANumber},
        {"1e+", R, ReadError::NotANumber},
        {"1..2", R, ReadError::NotANumber},
        {"4k7k", R, ReadError::NotANumber},
        {"4kk", R, ReadError::NotANumber},
        {"1e3k", R, ReadError::NotANumber},
        {"4.7k7", R, ReadError::NotANumber},
        {"4 k7", R, ReadError::NotANumber},
        {"2n2FF", C, ReadError::NotANumber},
        {"2n2f", C, ReadError::NotANumber},
        {"2n2 F", C, ReadError::NotANumber},
        {std::string("2n2\0", 4), C, ReadError::NotANumber},
        {"4k7F", R, ReadError::WrongUnit},
        {"2n2\xCE\xA9", C, ReadError::WrongUnit},
        {"2.2 nohms", C, ReadError::WrongUnit},
        {"100R", C, ReadError::WrongUnit},
        {"0", R, ReadError::NotPositive},
        {"0k", R, ReadError::NotPositive},
        {"0.000e999", C, ReadError::NotPositive},
        {"1e309", R, ReadError::TooLarge},
        {"1.7976931348623159e308", R, ReadError::TooLarge},
        {"1e999999999999999999999", R, ReadError::TooLarge},
        {"1G1e300", R, ReadError::NotANumber},
        {"1e-310", C, ReadError::TooSmall},
        {"1e-400", C, ReadError::TooSmall},
        {"0.000001e-999999999999", C, ReadError::TooSmall},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Only the error is checked; the value of a refused read is not.
        EXPECT_EQ(core::parseEngineeringValue(c.text, c.quantity).error, c.error);
    }
}

// Whatever the window reads from a text that is a number throughout is what the command line
// reads, bit for bit; the command line then also wants the value above zero.
TEST(ParseOscillatorMHz, ReadsAWholeNumberExactlyAsTheWindowDoes) {
    // Texts include a leading plus, a bare point at either end, 16777217 which float cannot hold
    // exactly, exact midpoints between floats and decimals just past them, values near the
    // smallest and largest floats, and exponents past the float range.
    const char* const texts[] = {
        "8",
        "14.745",
        "+8",
        "8.",
        ".5",
        "0.001",
        "3.579545",
        "16777217",
        "1.000000059604644775390625",
        "1.00000005960464477539062500001",
        "1e-45",
        "7.1e-46",
        "3.4028235677973366e38",
        "1e39",
        "1E99999999999999999999",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        float windowValue = 0.0f;
        // A scan count of 1 is required first, so only texts scanFloat reads as one number are
        // compared.
        ASSERT_EQ(core::scanFloat(text, windowValue), 1);
        const core::OscillatorValue read = core::parseOscillatorMHz(text);
        ASSERT_EQ(read.error, ReadError::None);
        // Float bit patterns are compared, so rounding a midpoint or an overflow differently from
        // scanFloat fails.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read.megahertz),
                  std::bit_cast<std::uint32_t>(windowValue));
    }
}

struct BadOscillatorCase {
    std::string text;
    ReadError error;
};

TEST(ParseOscillatorMHz, RefusesTextsThatAreNotAPositiveNumberThroughout) {
    // Any trailing text, even a unit such as MHz, is NotANumber; zero, negative zero, negative
    // values and decimals that round to zero in float are NotPositive.
    const BadOscillatorCase cases[] = {
        {"", ReadError::NotANumber},
        {" 8", ReadError::NotANumber},
        {"8 ", ReadError::NotANumber},
        {"8MHz", ReadError::NotANumber},
        {"8k", ReadError::NotANumber},
        {"1e", ReadError::NotANumber},
        {"0x10", ReadError::NotANumber},
        {"inf", ReadError::NotANumber},
        {"nan", ReadError::NotANumber},
        {"+-8", ReadError::NotANumber},
        {std::string("8\0", 2), ReadError::NotANumber},
        {"0", ReadError::NotPositive},
        {"-0", ReadError::NotPositive},
        {"-8", ReadError::NotPositive},
        {"1e-46", ReadError::NotPositive},
        {"7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743"
         "319094181060791015625e-46",
         ReadError::NotPositive},
    };
    for (const BadOscillatorCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::parseOscillatorMHz(c.text).error, c.error);
    }
}

}  // namespace
