/*
 * Reads the files under test and the little-endian integers inside them, checking bounds on every
 * field.
 */
#include "bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace restest {

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A stream that failed to open yields no bytes, so a missing file gives an empty vector.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string resPath(const std::string& relative) {
    return std::string(TORVO_RES_DIR) + "/" + relative;
}

std::uint16_t u16At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    if (offset + 2 > bytes.size()) {
        throw std::out_of_range("16-bit field past the end");
    }
    // Low byte first: bytes 0x34 then 0x12 give 0x1234.
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t u32At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // Built from two 16-bit reads, so the bounds check covers all four bytes.
    return u16At(bytes, offset) | (std::uint32_t{u16At(bytes, offset + 2)} << 16);
}

std::int32_t i32At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int32_t>(u32At(bytes, offset));
}

}  // namespace restest
