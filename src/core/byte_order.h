// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Decoding and encoding of the instruments' binary channel values.

namespace vdx {

// VORK original spectra: unsigned 16-bit, high-order byte first.
inline std::uint32_t BigEndianU16(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 8) | bytes[1];
}

// VORK 'prepared' spectra: unsigned 16-bit, low-order byte first.
inline std::uint32_t LittleEndianU16(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[1]} << 8) | bytes[0];
}

// HELMI spectra: signed 32-bit two's complement, least significant byte first.
inline std::int32_t LittleEndianI32(const std::uint8_t* bytes) {
    std::uint32_t value = std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                          (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
    return static_cast<std::int32_t>(value);
}

// The sum tool's output: a 16-bit two's-complement value, low-order byte first.
inline void PutLittleEndianI16(std::uint8_t* bytes, std::int16_t value) {
    auto bits = static_cast<std::uint16_t>(value);
    bytes[0] = static_cast<std::uint8_t>(bits & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(bits >> 8);
}

}  // namespace vdx
