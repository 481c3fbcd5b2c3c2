#pragma once

#include <cstdint>
#include <cstring>

// The bits of a double and back, and exact scaling by powers of two. std::bit_cast would do, but
// not every C++ library the core is built with has it yet.

namespace core {

inline std::uint64_t bitsOfDouble(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double doubleFromBits(std::uint64_t bits) {
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// 2^exponent for a normal exponent, -1022 to 1023.
inline double powerOfTwo(int exponent) {
    return doubleFromBits(static_cast<std::uint64_t>(exponent + 1023) << 52);
}

// value * 2^exponent rounded once, for |exponent| up to 2044: two exact steps of half the
// exponent each, of which only the last can round, overflow or become subnormal.
inline double scaledByPowerOfTwo(double value, int exponent) {
    const int first = exponent / 2;
    return (value * powerOfTwo(first)) * powerOfTwo(exponent - first);
}

}  // namespace core
