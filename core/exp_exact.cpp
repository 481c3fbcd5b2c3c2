#include "core/exp_exact.h"

#include <array>
#include <cstdint>

#include "core/float_bits.h"

// Fixed point with one 32-bit integer limb and nine fraction limbs, most significant first:
// 288 fraction bits, about 2^-280 after the few hundred truncating operations below, far finer
// than the 2^-160 or so the hardest known double arguments of exp need to be rounded correctly.

namespace core {

namespace {

constexpr int kLimbs = 10;
constexpr int kFractionBits = 32 * (kLimbs - 1);
using Fixed = std::array<std::uint32_t, kLimbs>;

// ln 2, truncated.
constexpr Fixed kLn2{0x00000000, 0xb17217f7, 0xd1cf79ab, 0xc9e3b398, 0x03f2f6af,
                     0x40f34326, 0x7298b62d, 0x8a0d175b, 0x8baafa2b, 0xe7b87620};

constexpr Fixed kOne{1};

bool isZero(const Fixed& a) {
    for (const std::uint32_t limb : a) {
        if (limb != 0) {
            return false;
        }
    }
    return true;
}

bool isLess(const Fixed& a, const Fixed& b) {
    for (int i = 0; i < kLimbs; ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i];
        }
    }
    return false;
}

Fixed plus(const Fixed& a, const Fixed& b) {
    Fixed sum{};
    std::uint64_t carry = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        carry += std::uint64_t{a[i]} + b[i];
        sum[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    return sum;
}

// a - b for a >= b.
Fixed minus(const Fixed& a, const Fixed& b) {
    Fixed difference{};
    std::uint64_t borrow = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        const std::uint64_t taken = std::uint64_t{b[i]} + borrow;
        difference[i] = static_cast<std::uint32_t>(std::uint64_t{a[i]} - taken);
        borrow = a[i] < taken ? 1 : 0;
    }
    return difference;
}

// a * b with the bits below the last fraction limb dropped; the integer part must stay in one limb.
Fixed times(const Fixed& a, const Fixed& b) {
    // Column i + j holds the products of limbs i and j, in units of 2^(-32 (i + j)).
    std::array<std::uint64_t, 2 * kLimbs> columns{};
    for (int i = 0; i < kLimbs; ++i) {
        for (int j = 0; j < kLimbs && i + j <= kLimbs; ++j) {
            const std::uint64_t product = std::uint64_t{a[i]} * b[j];
            columns[i + j] += product & 0xffffffffu;
            if (i + j > 0) {
                columns[i + j - 1] += product >> 32;
            }
        }
    }
    Fixed result{};
    std::uint64_t carry = columns[kLimbs] >> 32;
    for (int i = kLimbs - 1; i >= 0; --i) {
        carry += columns[i];
        result[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    return result;
}

Fixed timesSmall(const Fixed& a, std::uint32_t factor) {
    Fixed product{};
    std::uint64_t carry = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        carry += std::uint64_t{a[i]} * factor;
        product[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    return product;
}

Fixed dividedBySmall(const Fixed& a, std::uint32_t divisor) {
    Fixed quotient{};
    std::uint64_t remainder = 0;
    for (int i = 0; i < kLimbs; ++i) {
        const std::uint64_t current = (remainder << 32) | a[i];
        quotient[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    return quotient;
}

// Bit `index` counted from the lowest fraction bit; zero outside the number.
bool bitAt(const Fixed& a, int index) {
    if (index < 0 || index >= 32 * kLimbs) {
        return false;
    }
    return ((a[kLimbs - 1 - index / 32] >> (index % 32)) & 1u) != 0;
}

void setBit(Fixed& a, int index) {
    a[kLimbs - 1 - index / 32] |= 1u << (index % 32);
}

bool anyBitBelow(const Fixed& a, int index) {
    for (int i = 0; i < index && i < 32 * kLimbs; ++i) {
        if (bitAt(a, i)) {
            return true;
        }
    }
    return false;
}

// |x| exactly: its 53 significant bits lie between 2^9 and 2^-106 for the arguments taken here.
Fixed magnitudeOf(double x) {
    const auto bits = bitsOfDouble(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t significand =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int lowestBit = biased - 1075 + kFractionBits;
    Fixed magnitude{};
    for (int i = 0; i <= 52; ++i) {
        if (((significand >> i) & 1u) != 0 && lowestBit + i >= 0) {
            setBit(magnitude, lowestBit + i);
        }
    }
    return magnitude;
}

// e^r for |r| < 1 by its Taylor series, summing the terms until they vanish in the last limb.
Fixed expOfReduced(const Fixed& magnitude, bool negative) {
    Fixed term = kOne;
    Fixed added = kOne;
    Fixed subtracted{};
    for (std::uint32_t n = 1;; ++n) {
        term = dividedBySmall(times(term, magnitude), n);
        if (isZero(term)) {
            break;
        }
        if (negative && n % 2 == 1) {
            subtracted = plus(subtracted, term);
        } else {
            added = plus(added, term);
        }
    }
    return minus(added, subtracted);
}

}  // namespace

double exactExp(double x) {
    // x = k ln 2 + r with |r| at most a little over ln 2 / 2; k only needs to be near.
    constexpr double kInverseLn2 = 0x1.71547652b82fep+0;
    constexpr double kShifter = 0x1.8p52;
    const int k = static_cast<int>((x * kInverseLn2 + kShifter) - kShifter);
    const bool negativeX = x < 0;
    const Fixed xMagnitude = magnitudeOf(x);
    const Fixed kLn2Multiple = timesSmall(kLn2, static_cast<std::uint32_t>(negativeX ? -k : k));
    const bool xBeyond = !isLess(xMagnitude, kLn2Multiple);
    const Fixed reduced =
        xBeyond ? minus(xMagnitude, kLn2Multiple) : minus(kLn2Multiple, xMagnitude);
    const Fixed power = expOfReduced(reduced, xBeyond == negativeX);

    // Round power * 2^k to the bits a double keeps at its magnitude.
    int top = 32 * kLimbs - 1;
    while (!bitAt(power, top)) {
        --top;
    }
    const int leadingExponent = top - kFractionBits + k;
    const int keptBits = leadingExponent >= -1022 ? 53 : leadingExponent + 1075;
    const int lowestKept = top - keptBits + 1;
    std::uint64_t significand = 0;
    for (int i = top; i >= lowestKept; --i) {
        significand = (significand << 1) | (bitAt(power, i) ? 1u : 0u);
    }
    // The exact value is never a tie; whether it lies above or below one shows in these bits.
    if (bitAt(power, lowestKept - 1) &&
        (anyBitBelow(power, lowestKept - 1) || (significand & 1u) != 0)) {
        ++significand;
    }
    return scaledByPowerOfTwo(static_cast<double>(significand), lowestKept - kFractionBits + k);
}

}  // namespace core
