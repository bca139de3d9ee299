#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Small hand-made VORK spectrum files for the tests.

namespace vdx::test {

// 3100 channels of 16-bit counts, high byte first unless `littleEndian`.
inline std::string VorkBytes(const std::vector<std::uint16_t>& counts, bool littleEndian = false,
                             std::size_t channels = 3100) {
    std::string bytes(channels * 2, '\0');
    for (std::size_t i = 0; i < channels && i < counts.size(); ++i) {
        auto high = static_cast<char>(counts[i] >> 8);
        auto low = static_cast<char>(counts[i] & 0xFF);
        bytes[2 * i] = littleEndian ? low : high;
        bytes[2 * i + 1] = littleEndian ? high : low;
    }
    return bytes;
}

// A spectrum whose channel i holds (i * step + offset) mod 30000.
inline std::vector<std::uint16_t> RampCounts(std::uint32_t step = 7, std::uint32_t offset = 100) {
    std::vector<std::uint16_t> counts(3100);
    for (std::uint32_t i = 0; i < counts.size(); ++i) {
        counts[i] = static_cast<std::uint16_t>((i * step + offset) % 30000);
    }
    return counts;
}

}  // namespace vdx::test
