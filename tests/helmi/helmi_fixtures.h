// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Small hand-made HELMI spectrum files for the tests.

namespace vdx::test {

inline constexpr std::size_t HelmiChannels = 3900;

// `channels` values of signed 32-bit counts, least significant byte first; channels past the
// end of `values` repeat its last value (0 when it is empty).
inline std::string HelmiBytes(const std::vector<std::int32_t>& values,
                              std::size_t channels = HelmiChannels) {
    std::string bytes(channels * 4, '\0');
    for (std::size_t i = 0; i < channels; ++i) {
        std::int32_t value = values.empty() ? 0 : values[i < values.size() ? i : values.size() - 1];
        auto bits = static_cast<std::uint32_t>(value);
        for (std::size_t b = 0; b < 4; ++b) {
            bytes[4 * i + b] = static_cast<char>((bits >> (8 * b)) & 0xFF);
        }
    }
    return bytes;
}

// The script block of a HELMI measurement script, lines ended by CR LF.
inline std::string ScriptWithBlock(const std::vector<std::string>& entries) {
    std::string text = "# measurement script\r\nimport helmi\r\n#Detectors:\r\n";
    for (const std::string& entry : entries) text += entry + "\r\n";
    text += "helmi.run()\r\n";
    return text;
}

}  // namespace vdx::test
