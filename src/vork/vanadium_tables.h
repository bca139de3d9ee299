// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

#include "vork/vork_settings.h"

// The two smoothed vanadium spectra built into the program (measured in 1999 and 2004), by
// which VORK spectra are divided channel by channel to remove the beam's wavelength profile
// and the detectors' efficiency.

namespace vdx {

// Entries before channel 0 and after the last channel. They repeat the first and the last
// channel's value, so every vanadium shift from -10 to +10 finds a value for every channel.
inline constexpr int VanadiumChannelMargin = 10;
inline constexpr int VanadiumTableSize = 3120;  // channels -10..3109

struct BuiltInVanadiumSpectrum {
    double peak;  // height of the main peak; a channel with this value keeps its intensity
    std::array<double, VanadiumTableSize> values;  // values[k] belongs to channel k - 10
};

// The constant record of `choice`.
const BuiltInVanadiumSpectrum& VanadiumSpectrumFor(VanadiumChoice choice);

// The vanadium value by which channel `channel` (0..3099) is divided under `shift` (-10..10):
// a positive shift takes the value of a later channel.
inline double VanadiumAt(VanadiumChoice choice, int channel, int shift) {
    return VanadiumSpectrumFor(choice)
        .values[static_cast<std::size_t>(channel + shift + VanadiumChannelMargin)];
}

}  // namespace vdx
