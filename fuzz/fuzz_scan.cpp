// Arbitrary bytes through the "%i" and "%f" readers. Besides the sanitizers' checks, each result
// is compared with the C library's own strtoull and strtof, which share the number grammar in the
// C locale (the fuzzer never changes the locale) and round correctly, but are a separate
// implementation.

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/c_scan.h"

namespace {

constexpr int kIntSentinel = 0x5A5A5A5A;
constexpr std::uint32_t kFloatSentinelBits = 0x7FC0BEEF;  // a NaN no reading can produce

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The reference count shared by both conversions when the C library converts nothing.
int countWithoutNumber(const std::string& text) {
    for (const char c : text) {
        if (!isCSpace(c)) {
            return 0;
        }
    }
    return -1;
}

// bytes is the raw input, embedded NULs included; text is the C string the readers are
// documented to stop at, and what the reference sees.
void checkInt(std::string_view bytes, const std::string& text) {
    int target = kIntSentinel;
    const int count = core::scanInt(bytes, target);

    char* end = nullptr;
    errno = 0;
    const unsigned long long reference = std::strtoull(text.c_str(), &end, 0);
    const bool converted = end != text.c_str();
    if (!converted) {
        if (count != countWithoutNumber(text) || target != kIntSentinel) {
            std::abort();
        }
        return;
    }
    if (count != 1) {
        std::abort();
    }
    // strtoull negates modulo 2^64, whose low 32 bits are the documented wrap modulo 2^32; past
    // 2^64 it saturates and no longer tells the wrapped value.
    if (errno != ERANGE &&
        target != static_cast<int>(static_cast<std::uint32_t>(reference & 0xFFFFFFFFu))) {
        std::abort();
    }
}

void checkFloat(std::string_view bytes, const std::string& text) {
    float target = std::bit_cast<float>(kFloatSentinelBits);
    const int count = core::scanFloat(bytes, target);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(target);

    // strtof also knows inf, nan and hexadecimal floats, which "%f" here does not: only texts
    // whose number starts with a digit or a point go to it, and a 0x prefix reads the 0 alone.
    std::size_t start = 0;
    while (start < text.size() && isCSpace(text[start])) {
        ++start;
    }
    const bool negative = start < text.size() && text[start] == '-';
    const std::size_t mantissa =
        start + ((start < text.size() && (text[start] == '+' || negative)) ? 1 : 0);
    const char first = mantissa < text.size() ? text[mantissa] : '\0';
    const char second = mantissa + 1 < text.size() ? text[mantissa + 1] : '\0';

    if (first == '0' && (second == 'x' || second == 'X')) {
        if (count != 1 || bits != std::bit_cast<std::uint32_t>(negative ? -0.0f : 0.0f)) {
            std::abort();
        }
        return;
    }
    char* end = nullptr;
    const float reference =
        (first >= '0' && first <= '9') || first == '.' ? std::strtof(text.c_str(), &end) : 0.0f;
    if (end == nullptr || end == text.c_str()) {
        if (count != countWithoutNumber(text) || bits != kFloatSentinelBits) {
            std::abort();
        }
        return;
    }
    if (count != 1 || bits != std::bit_cast<std::uint32_t>(reference)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text(bytes.substr(0, bytes.find('\0')));
    checkInt(bytes, text);
    checkFloat(bytes, text);
    return 0;
}
