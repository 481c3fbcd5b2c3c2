// Arbitrary bytes through the command line's number readers. The first byte picks the quantity,
// the rest is the text. Besides the sanitizers' checks:
// - an accepted part value is a positive normal double, and its shortest form reads back to it;
// - a plain decimal text reads to what from_chars reads from it, and a prefix scales exactly as
//   the matching exponent does ("4.7k" as "4.7e3"), refusals included;
// - an accepted oscillator text is what the window's "%f" reading gives, bit for bit, above zero.

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/c_scan.h"
#include "core/engineering_value.h"
#include "fuzz_require.h"

namespace {

using core::ReadError;
using fuzz::require;

bool sameRead(const core::PartValue& a, const core::PartValue& b) {
    return a.error == b.error &&
           std::bit_cast<std::uint64_t>(a.value) == std::bit_cast<std::uint64_t>(b.value);
}

bool isPlainDecimal(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos;
}

void checkPart(std::string_view text, core::Quantity quantity) {
    const core::PartValue read = core::parseEngineeringValue(text, quantity);
    if (read.error != ReadError::None) {
        require(read.value == 0.0);
    } else {
        require(read.value >= std::numeric_limits<double>::min());
        require(read.value <= std::numeric_limits<double>::max());
        std::array<char, 32> shortest{};
        const auto written =
            std::to_chars(shortest.data(), shortest.data() + shortest.size(), read.value);
        const core::PartValue again =
            core::parseEngineeringValue(std::string_view(shortest.data(), written.ptr), quantity);
        require(sameRead(read, again));
    }
    if (!isPlainDecimal(text)) {
        return;
    }
    if (read.error == ReadError::None) {
        double reference = 0.0;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), reference);
        require(parsed.ptr == text.data() + text.size());
        require(std::bit_cast<std::uint64_t>(reference) ==
                std::bit_cast<std::uint64_t>(read.value));
    }
    constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kScales{
        {{"p", "e-12"}, {"n", "e-9"}, {"k", "e3"}, {"M", "e6"}}};
    for (const auto& [prefix, exponent] : kScales) {
        const std::string prefixed = std::string(text) + std::string(prefix);
        const std::string scaled = std::string(text) + std::string(exponent);
        require(sameRead(core::parseEngineeringValue(prefixed, quantity),
                         core::parseEngineeringValue(scaled, quantity)));
    }
}

void checkOscillator(std::string_view text) {
    const core::OscillatorValue read = core::parseOscillatorMHz(text);
    if (read.error != ReadError::None) {
        require(read.megahertz == 0.0f);
        return;
    }
    float windowValue = 0.0f;
    require(core::scanFloat(text, windowValue) == 1);
    require(std::bit_cast<std::uint32_t>(windowValue) ==
            std::bit_cast<std::uint32_t>(read.megahertz));
    require(read.megahertz > 0.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const core::Quantity quantity =
        (data[0] & 1) != 0 ? core::Quantity::Capacitance : core::Quantity::Resistance;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    checkPart(text, quantity);
    checkOscillator(text);
    return 0;
}
