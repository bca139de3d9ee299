// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings.h"

// The HELMI settings record and the instrument's fixed tables: its data-file letters and its
// detectors. The parameters users set are described once, in the table of helmi_parameters.h.

namespace vdx {

inline constexpr std::int32_t NotAssigned = 111;  // a HELMI letter without assignment
inline constexpr int HelmiFileLetterTotal = 15;   // HELMI data-file letters a..o
inline constexpr int HelmiLetterCount = 3;        // letters in use: a, b, c
inline constexpr int HelmiDetectorCount = 15;     // HELMI detector names, numbered from 1

// The channel layout of every HELMI spectrum file.
inline constexpr ChannelLayout HelmiChannelLayout{3900, 4, 2};

inline constexpr std::array<std::string_view, HelmiFileLetterTotal> HelmiFileLetters = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
};

// Detector number v (1..15) names entry v - 1; the number is also the letter's GSAS bank.
inline constexpr std::array<std::string_view, HelmiDetectorCount> HelmiDetectorNames = {
    "QueltL1", "QueltL2", "QueltL3", "QueltL4", "QueltL5", "QueltL6", "QueltL7", "QueltR1",
    "QueltR2", "QueltR3", "QueltR4", "QueltR5", "QueltR6", "QueltR7", "BS",
};
// Whether the HELMI set-up dialog offers the detector in its list.
inline constexpr std::array<bool, HelmiDetectorCount> HelmiDetectorInstalled = {
    false, false, false, false, true, true, true, false,
    false, false, false, true,  true, true, true,
};

using HelmiLetterTable = std::array<std::int32_t, HelmiFileLetterTotal>;

// Every letter NotAssigned.
inline HelmiLetterTable AllNotAssigned() {
    HelmiLetterTable all;
    all.fill(NotAssigned);
    return all;
}

// The detectors of a fresh start: a QueltL6, b QueltL7, c BS.
inline HelmiLetterTable DefaultHelmiDetectors() {
    HelmiLetterTable detectors = AllNotAssigned();
    detectors[0] = 6;
    detectors[1] = 7;
    detectors[2] = 15;
    return detectors;
}

// Indexed by data-file letter index 0..14.
struct HelmiSettings {
    HelmiLetterTable detectorOf = DefaultHelmiDetectors();
    std::array<std::string, HelmiFileLetterTotal> vanadiumFiles;
    HelmiLetterTable vanadiumOf = AllNotAssigned();
    bool scriptRead = false;
    std::string scriptFileName;
    bool normalizeSpectra = true;
    bool vanadiumReassigned = false;
    std::int32_t multiplier = 1;  // MultiplierRange
    bool fixNegative = true;
};

}  // namespace vdx
