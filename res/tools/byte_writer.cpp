/*
 * Appends integers in little-endian order: u32 writes its low half first through u16, which writes
 * its low byte first, so 0x12345678 becomes 78 56 34 12.
 */
#include "byte_writer.h"

namespace restools {

void ByteWriter::u16(std::uint16_t value) {
    u8(static_cast<std::uint8_t>(value & 0xFFu));
    u8(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::u32(std::uint32_t value) {
    u16(static_cast<std::uint16_t>(value & 0xFFFFu));
    u16(static_cast<std::uint16_t>(value >> 16));
}

void ByteWriter::zeros(std::size_t count) {
    bytes_.insert(bytes_.end(), count, 0);
}

}  // namespace restools
