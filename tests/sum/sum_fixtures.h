// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

// Small hand-made inputs for the sum tool's tests: VORK spectrum files and the key line of a
// parameter-form detector coefficients file.

namespace vdx::test {

// The channel values of a summed (little-endian, signed) file.
inline std::vector<std::int16_t> SummedValues(const std::filesystem::path& path) {
    std::string bytes = ReadBytes(path);
    std::vector<std::int16_t> values(bytes.size() / 2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        auto low = static_cast<std::uint8_t>(bytes[2 * i]);
        auto high = static_cast<std::uint8_t>(bytes[2 * i + 1]);
        values[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    }
    return values;
}

// A key line of the parameter form: a 31-byte key of the shape
// _i???_i??_s???????_s?????_f????r followed by CR LF.
inline constexpr std::string_view CoefficientsKeyLine = "_inst_idx_sampleid_scale_factor\r\n";

// The names of the files in `folder`, sorted.
inline std::vector<std::string> FileNamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vdx::test
