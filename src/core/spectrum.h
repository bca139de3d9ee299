// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// One spectrum as the conversions pass it from the reader through the corrections to the
// writer, and the tally of the corrections that had to clamp it.

namespace vdx {

// `channelCount` signed 32-bit intensities, index = time channel from 0.
using Spectrum = std::vector<std::int32_t>;

// Channels whose corrected value left the signed 32-bit range and were set to its nearest
// end; the first of them, or -1.
struct ClampTally {
    std::int64_t channels = 0;
    std::int64_t firstChannel = -1;
};

}  // namespace vdx
