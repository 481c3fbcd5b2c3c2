#include "core/oscillator_text.h"

#include <array>
#include <charconv>

namespace core {

std::string shortestOscillatorText(float oscillatorMHz) {
    // Room for the longest shortest form of a float, "-1.17549435e-38".
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), oscillatorMHz);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace core
