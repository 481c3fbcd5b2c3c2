#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/presentation.h"

// The fixed-point conversion works on the exact decimal expansion of the double. Library
// conversions round exact ties to even, at 17 digits as well as at the final decimals, and the
// texts must round halves away from zero at both stages.

namespace core {

namespace {

// A non-negative integer in base 10^9, least significant limb first. A double is m * 2^e with
// m < 2^53 and -1074 <= e <= 971; m * 2^e (e >= 0) has at most 309 decimal digits and
// m * 5^-e (e < 0) at most 767, so 86 limbs always suffice.
class BigDecimal {
public:
    static constexpr std::uint32_t kLimbBase = 1000000000;
    static constexpr int kLimbDigits = 9;

    explicit BigDecimal(std::uint64_t value) {
        while (value != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(value % kLimbBase);
            value /= kLimbBase;
        }
    }

    // factor <= 2^32 keeps limb * factor + carry below 2^64.
    void multiply(std::uint64_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t product = limbs_[i] * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product % kLimbBase);
            carry = product / kLimbBase;
        }
        while (carry != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(carry % kLimbBase);
            carry /= kLimbBase;
        }
    }

    void multiplyByPowerOfTwo(int exponent) {
        for (; exponent >= 32; exponent -= 32) {
            multiply(std::uint64_t{1} << 32);
        }
        multiply(std::uint64_t{1} << exponent);
    }

    void multiplyByPowerOfFive(int exponent) {
        constexpr std::uint64_t kFiveToThe13 = 1220703125;
        for (; exponent >= 13; exponent -= 13) {
            multiply(kFiveToThe13);
        }
        std::uint64_t rest = 1;
        for (; exponent > 0; --exponent) {
            rest *= 5;
        }
        multiply(rest);
    }

    int digitCount() const {
        if (size_ == 0) {
            return 0;
        }
        int topDigits = 0;
        for (std::uint32_t top = limbs_[size_ - 1]; top != 0; top /= 10) {
            ++topDigits;
        }
        return (size_ - 1) * kLimbDigits + topDigits;
    }

    // The decimal digit at the given position, 0 being the most significant.
    int digitAt(int position, int count) const {
        const int fromLeast = count - 1 - position;
        std::uint32_t limb = limbs_[fromLeast / kLimbDigits];
        for (int i = fromLeast % kLimbDigits; i > 0; --i) {
            limb /= 10;
        }
        return static_cast<int>(limb % 10);
    }

private:
    std::array<std::uint32_t, 86> limbs_{};
    int size_ = 0;
};

// Significant decimal digits d1 d2 ... dn with the value 0.d1d2...dn * 10^pointPosition.
struct Digits {
    static constexpr int kSignificant = 17;
    // One digit beyond the significant ones decides their rounding; later digits never matter.
    static constexpr int kRead = kSignificant + 1;
    std::array<char, kRead> digits{};
    int count = 0;
    int pointPosition = 0;

    // Keeps the first `keep` digits, raising the last kept one when the first dropped digit is 5
    // or more. Keeping none of them can still round up to a single 1 one place further left.
    void roundTo(int keep) {
        if (keep >= count) {
            return;
        }
        if (keep < 0) {
            count = 0;
            return;
        }
        const bool roundUp = digits[keep] >= 5;
        count = keep;
        if (!roundUp) {
            return;
        }
        int i = count - 1;
        while (i >= 0 && digits[i] == 9) {
            --i;
        }
        if (i >= 0) {
            ++digits[i];
            count = i + 1;
        } else {
            digits[0] = 1;
            count = 1;
            ++pointPosition;
        }
    }
};

// Word-sized values (below 2^64, with at most 60 fraction bits) are expanded digit by digit:
// multiplying the fraction by ten yields the next digit exactly without overflowing. This covers
// every number the calculator shows and avoids the big-number work.
bool expandInWord(std::uint64_t mantissa, int exponent, Digits& result) {
    constexpr int kMaxFractionBits = 60;
    if (exponent < -kMaxFractionBits ||
        static_cast<int>(std::bit_width(mantissa)) + exponent > 64) {
        return false;
    }
    std::uint64_t integer = mantissa;
    std::uint64_t fraction = 0;
    std::uint64_t fractionMask = 0;
    int fractionBits = 0;
    if (exponent >= 0) {
        integer <<= exponent;
    } else {
        fractionBits = -exponent;
        fractionMask = (std::uint64_t{1} << fractionBits) - 1;
        integer >>= fractionBits;
        fraction = mantissa & fractionMask;
    }

    std::array<char, 20> integerDigits{};
    int integerCount = 0;
    for (; integer != 0; integer /= 10) {
        integerDigits[integerCount++] = static_cast<char>(integer % 10);
    }
    result.pointPosition = integerCount;
    while (integerCount > 0 && result.count < Digits::kRead) {
        result.digits[result.count++] = integerDigits[--integerCount];
    }
    while (fraction != 0 && result.count < Digits::kRead) {
        fraction *= 10;
        const auto digit = static_cast<char>(fraction >> fractionBits);
        fraction &= fractionMask;
        if (result.count == 0 && digit == 0) {
            --result.pointPosition;
        } else {
            result.digits[result.count++] = digit;
        }
    }
    return true;
}

// m * 2^e = (m * 5^-e) / 10^-e for negative e, so the digits come from an integer either way.
void expandInBigDecimal(std::uint64_t mantissa, int exponent, Digits& result) {
    BigDecimal integer(mantissa);
    int decimalShift = 0;
    if (exponent >= 0) {
        integer.multiplyByPowerOfTwo(exponent);
    } else {
        integer.multiplyByPowerOfFive(-exponent);
        decimalShift = -exponent;
    }
    const int total = integer.digitCount();
    result.count = std::min(total, Digits::kRead);
    for (int i = 0; i < result.count; ++i) {
        result.digits[i] = static_cast<char>(integer.digitAt(i, total));
    }
    result.pointPosition = total - decimalShift;
}

// The exact expansion of a finite, non-negative double, rounded to 17 significant digits.
Digits significantDigits(double magnitude) {
    // memcpy rather than std::bit_cast, which the browser build's C++ library (libc++ 13) lacks.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biasedExponent = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biasedExponent != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biasedExponent - 1075;
    }

    Digits result;
    if (mantissa == 0) {
        return result;
    }
    // Dropping trailing zero bits shortens the work without changing the value.
    const int zeroBits = std::countr_zero(mantissa);
    mantissa >>= zeroBits;
    exponent += zeroBits;

    if (!expandInWord(mantissa, exponent, result)) {
        expandInBigDecimal(mantissa, exponent, result);
    }
    result.roundTo(Digits::kSignificant);
    return result;
}

void append(FixedText& text, std::string_view part) {
    for (const char c : part) {
        text.chars[text.length++] = c;
    }
}

}  // namespace

FixedText toFixedText(double value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxFixedDecimals);
    FixedText text;
    if (std::isnan(value)) {
        append(text, "nan");
        return text;
    }
    if (std::signbit(value)) {
        append(text, "-");
    }
    if (std::isinf(value)) {
        append(text, "inf");
        return text;
    }

    Digits digits = significantDigits(std::fabs(value));
    digits.roundTo(digits.pointPosition + decimals);

    const auto digitAtPlace = [&digits](int index) {
        return index >= 0 && index < digits.count ? static_cast<char>('0' + digits.digits[index])
                                                  : '0';
    };
    if (digits.pointPosition <= 0) {
        append(text, "0");
    }
    for (int i = 0; i < digits.pointPosition; ++i) {
        text.chars[text.length++] = digitAtPlace(i);
    }
    if (decimals > 0) {
        append(text, ".");
        for (int i = 0; i < decimals; ++i) {
            text.chars[text.length++] = digitAtPlace(digits.pointPosition + i);
        }
    }
    return text;
}

std::string formatFixed(double value, int decimals) {
    return std::string(toFixedText(value, decimals).view());
}

}  // namespace core
