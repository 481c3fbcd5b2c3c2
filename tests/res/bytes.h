// Reading the binary files under test: whole files and little-endian fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace restest {

// The file's bytes; empty when it cannot be read.
std::vector<std::uint8_t> readFile(const std::string& path);

// A path below the source tree's res/ directory.
std::string resPath(const std::string& relative);

// Fields at `offset`; they throw std::out_of_range when the bytes end first.
std::uint16_t u16At(std::span<const std::uint8_t> bytes, std::size_t offset);
std::uint32_t u32At(std::span<const std::uint8_t> bytes, std::size_t offset);
std::int32_t i32At(std::span<const std::uint8_t> bytes, std::size_t offset);

}  // namespace restest
