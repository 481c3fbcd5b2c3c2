/*
 * Tests core::scanInt and core::scanFloat, which read one number from the start of a text. Each
 * returns 1 when it read a number, 0 when the text starts with something that is not a number, and
 * -1 when only whitespace comes before the end, where an embedded NUL also ends the text. The
 * target must keep its value unless the result is 1, which the helpers check with sentinels.
 * Integers take their base from a 0 or 0x prefix and wrap modulo 2^32, while floats are rounded
 * once to nearest even and have no hexadecimal, infinity or NaN form.
 */
#include "core/c_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using core::scanFloat;
using core::scanInt;

// Values none of these cases should produce, so a target overwritten on failure shows up.
constexpr int kIntSentinel = 4242;
constexpr float kFloatSentinel = 4242.5f;

struct IntCase {
    std::string_view text;
    int count;
    int value;  // only when count is 1
};

struct FloatCase {
    std::string_view text;
    int count;
    float value;  // only when count is 1; compared bit for bit, so -0 differs from +0
};

void expectInts(const std::vector<IntCase>& cases) {
    for (const IntCase& c : cases) {
        SCOPED_TRACE("text \"" + std::string(c.text) + "\"");
        int target = kIntSentinel;
        EXPECT_EQ(scanInt(c.text, target), c.count);
        // On any count but 1 the target must still hold the sentinel.
        EXPECT_EQ(target, c.count == 1 ? c.value : kIntSentinel);
    }
}

void expectFloats(const std::vector<FloatCase>& cases) {
    for (const FloatCase& c : cases) {
        SCOPED_TRACE("text \"" + std::string(c.text) + "\"");
        float target = kFloatSentinel;
        EXPECT_EQ(scanFloat(c.text, target), c.count);
        const float expected = c.count == 1 ? c.value : kFloatSentinel;
        // Compared as bits so that -0, +0 and the infinities are told apart exactly.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(target), std::bit_cast<std::uint32_t>(expected))
            << "read " << target << ", expected " << expected;
    }
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kSmallestSubnormal = std::numeric_limits<float>::denorm_min();

// A leading 0 selects octal, so "08" and "09" read only the 0 and stop at the next digit.
TEST(ScanInt, ReadsWhatTheRegisterFieldsCanHold) {
    expectInts({
        {"0", 1, 0},
        {"7", 1, 7},
        {"15", 1, 15},
        {"63", 1, 63},
        {"99", 1, 99},
        {"00", 1, 0},
        {"07", 1, 7},
        {"08", 1, 0},
        {"09", 1, 0},
        {"10", 1, 10},
    });
}

// Reading stops at the first character that does not fit: "0178" reads octal 17, which is 15, and
// "0x" with no hex digit still reads the leading 0.
TEST(ScanInt, HonoursSignsPrefixesAndStopsAtTheFirstMisfit) {
    expectInts({
        {" 5", 1, 5},
        {"\t\n\v\f\r 5", 1, 5},
        {"5a", 1, 5},
        {"-5", 1, -5},
        {"+7", 1, 7},
        {"017", 1, 15},
        {"0178", 1, 15},
        {"0x1F", 1, 31},
        {"0X1f", 1, 31},
        {"0x1fg", 1, 31},
        {"-0x10", 1, -16},
        {"0x", 1, 0},
        {"0xg", 1, 0},
        {"-0X", 1, 0},
        {std::string_view("1\0"
                          "2",
                          3),
         1, 1},
    });
}

// Whitespace only, or a NUL at the start, gives -1; a lone sign or a non-digit gives 0, and a
// non-ASCII byte does not count as whitespace.
TEST(ScanInt, CountsFailuresAndKeepsTheTarget) {
    expectInts({
        {"", -1, 0},
        {" ", -1, 0},
        {" \t\n\v\f\r", -1, 0},
        {std::string_view("\0"
                          "5",
                          2),
         -1, 0},
        {std::string_view(" \0"
                          "5",
                          3),
         -1, 0},
        {"-", 0, 0},
        {"+", 0, 0},
        {" -", 0, 0},
        {"- 5", 0, 0},
        {"+-5", 0, 0},
        {"x1", 0, 0},
        {"a", 0, 0},
        {"\xA0"
         "5",
         0, 0},
    });
}

// Values out of range are reduced modulo 2^32 into int: 2147483648 becomes INT_MIN, and
// 4294967297, which is 2^32 + 1, becomes 1.
TEST(ScanInt, WrapsModulo32BitsBeyondTheRange) {
    expectInts({
        {"2147483647", 1, std::numeric_limits<int>::max()},
        {"-2147483648", 1, std::numeric_limits<int>::min()},
        {"2147483648", 1, std::numeric_limits<int>::min()},
        {"4294967295", 1, -1},
        {"4294967297", 1, 1},
        {"-4294967295", 1, 1},
        {"0x100000002", 1, 2},
        {"040000000003", 1, 3},
        {"99999999999999999999", 1, 1661992959},
    });
}

// A trailing unit or a second dot simply ends the number, and leading zeros of any length are
// skipped.
TEST(ScanFloat, ReadsTheOscillatorTexts) {
    expectFloats({
        {"8", 1, 8.0f},
        {"8.", 1, 8.0f},
        {".5", 1, 0.5f},
        {"0.5", 1, 0.5f},
        {"12.5", 1, 12.5f},
        {"14.745", 1, 14.745f},
        {"0.1", 1, 0.1f},
        {"0", 1, 0.0f},
        {"1e1", 1, 10.0f},
        {"1E2", 1, 100.0f},
        {"1.e1", 1, 10.0f},
        {"25e-1", 1, 2.5f},
        {"8MHz", 1, 8.0f},
        {"8abc", 1, 8.0f},
        {"8.5.5", 1, 8.5f},
        {" 8", 1, 8.0f},
        {"\t\n\v\f\r8", 1, 8.0f},
        {"-5", 1, -5.0f},
        {"+7.25", 1, 7.25f},
        {"-0", 1, -0.0f},
        {"0000000000000000000000000000000008", 1, 8.0f},
    });
}

// A dangling e, a sign or a non-digit after e leaves the mantissa as read; with no mantissa digit
// the text is not a number.
TEST(ScanFloat, ReadsAnExponentOnlyWithDigitsAfterAMantissaDigit) {
    expectFloats({
        {"1e", 1, 1.0f},
        {"1e+", 1, 1.0f},
        {"1e-", 1, 1.0f},
        {"1ex", 1, 1.0f},
        {"1e+x5", 1, 1.0f},
        {"1e-1", 1, 0.1f},
        {"1.5e+1x", 1, 15.0f},
        {"e5", 0, 0.0f},
        {".e5", 0, 0.0f},
        {"-e5", 0, 0.0f},
    });
}

// "0x1p3" reads the leading 0 and stops at x, and the sign of -0 is kept.
TEST(ScanFloat, HasNoInfinityNanOrHexadecimalForm) {
    expectFloats({
        {"0x1p3", 1, 0.0f},
        {"-0x1p3", 1, -0.0f},
        {"inf", 0, 0.0f},
        {"-inf", 0, 0.0f},
        {"infinity", 0, 0.0f},
        {"nan", 0, 0.0f},
        {"NAN(1)", 0, 0.0f},
    });
}

// A dot or sign with no digit, or a comma as decimal mark, gives 0.
TEST(ScanFloat, CountsFailuresAndKeepsTheTarget) {
    expectFloats({
        {"", -1, 0.0f},
        {" ", -1, 0.0f},
        {" \t\n\v\f\r", -1, 0.0f},
        {std::string_view("\0"
                          "8",
                          2),
         -1, 0.0f},
        {".", 0, 0.0f},
        {"-", 0, 0.0f},
        {"+", 0, 0.0f},
        {"-.", 0, 0.0f},
        {"- 5", 0, 0.0f},
        {"MHz", 0, 0.0f},
        {",5", 0, 0.0f},
    });
}

// At 2^24 floats are 2 apart: 16777217 is halfway and goes to the even 16777216, 16777219 goes to
// 16777220, and any digit above halfway rounds up.
TEST(ScanFloat, RoundsTheDecimalOnceToNearestEven) {
    const float one = 1.0f;
    const float oneUp = std::nextafter(one, 2.0f);
    const float oneUpUp = std::nextafter(oneUp, 2.0f);
    expectFloats({
        {"16777216", 1, 16777216.0f},
        {"16777217", 1, 16777216.0f},
        {"16777218", 1, 16777218.0f},
        {"16777219", 1, 16777220.0f},
        {"16777217.000000000000000000000000000001", 1, 16777218.0f},
        // Halfway between 1 and its successor, then a hair below and above.
        {"1.000000059604644775390625", 1, one},
        {"1.000000059604644775390624999999999999", 1, one},
        {"1.000000059604644775390625000000000001", 1, oneUp},
        // Halfway between the successor and the next: the even one wins, upwards this time.
        {"1.000000178813934326171875", 1, oneUpUp},
        // Just above the halfway point by less than half a double step: rounding to double first
        // lands exactly on the halfway point, and the second rounding would then give 1.
        {"1.000000059604644830902151231257827021181583404541015625", 1, oneUp},
        {"1.17549435e-38", 1, std::numeric_limits<float>::min()},
        {"3.4028235e38", 1, kFloatMax},
    });
}

// Digits beyond any fixed length still count: 10^-401 scaled by e401 reads exactly 1, and 400
// nines overflow to infinity.
TEST(ScanFloat, ReadsLongDigitStringsExactly) {
    const std::string zeros(400, '0');
    const std::string nines(400, '9');
    const std::string longOne = "0." + zeros + "1e401";
    const std::string longEight = "8." + zeros + "1";
    const std::string longTwoTenths = "0.2" + std::string(400, '0');
    const std::string longNines = "0." + nines;
    expectFloats({
        {longOne, 1, 1.0f},
        {longEight, 1, 8.0f},
        {longTwoTenths, 1, 0.2f},
        {longNines, 1, 1.0f},
        {nines, 1, kInf},
    });
}

// Values beyond the largest float become infinity, and those below half the smallest subnormal
// become zero, both with the text's sign; a zero mantissa stays zero whatever its exponent.
TEST(ScanFloat, OverflowsToInfinityAndUnderflowsToSubnormalOrZero) {
    expectFloats({
        {"1e39", 1, kInf},
        {"-1e39", 1, -kInf},
        {"1e99999999999999999999", 1, kInf},
        {"0000001e39", 1, kInf},
        {"0.00001e44", 1, kInf},
        // The largest float, the halfway point above it (which rounds to even, out of range) and
        // the largest value that still rounds down.
        {"340282346638528859811704183484516925440", 1, kFloatMax},
        {"340282356779733661637539395458142568447", 1, kFloatMax},
        {"340282356779733661637539395458142568448", 1, kInf},
        {"1e-45", 1, kSmallestSubnormal},
        {"-1e-45", 1, -kSmallestSubnormal},
        {"7.1e-46", 1, kSmallestSubnormal},
        {"7e-46", 1, 0.0f},
        {"1e-50", 1, 0.0f},
        {"-1e-50", 1, -0.0f},
        {"100000e-51", 1, 0.0f},
        {"0.000001e-40", 1, 0.0f},
        {"1e-99999999999999999999", 1, 0.0f},
        {"0e99999999999999999999", 1, 0.0f},
        {"0.000e-99999999999999999999", 1, 0.0f},
        // Half the smallest subnormal goes to the even neighbour, zero; a hair more does not.
        {"7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
         "094181060791015625e-46",
         1, 0.0f},
        {"7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
         "094181060791015626e-46",
         1, kSmallestSubnormal},
    });
}

}  // namespace
