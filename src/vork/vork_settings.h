// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings.h"

// The VORK settings record and the instrument's fixed tables: its detectors, sample positions
// and built-in vanadium spectra. The parameters users set are described once, in the table of
// vork_parameters.h.

namespace vdx {

// The two built-in smoothed vanadium spectra, in the order of the VORK set-up dialog's list.
enum class VanadiumChoice : std::int32_t {
    Vanadium1999Smoothed = 0,
    Vanadium2004Smoothed = 1,
};

inline constexpr int PositionCount = 72;      // VORK sample positions, 5 degrees apart
inline constexpr int VorkDetectorCount = 19;  // VORK detectors A..S

inline constexpr IntegerRange PositionRange{0, PositionCount - 1};
inline constexpr IntegerRange VanadiumShiftRange{-10, 10};  // channels

// The channel layout of every VORK spectrum file.
inline constexpr ChannelLayout VorkChannelLayout{3100, 2, 64};

inline constexpr std::array<std::string_view, 2> VanadiumCaptions = {
    "Vanadium 1999 smoothed",
    "Vanadium 2004 smoothed",
};

inline constexpr std::array<std::string_view, VorkDetectorCount> VorkDetectorLetters = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
};

// Orientation of each VORK detector in degrees (single precision, as the script angles are
// formed from these values). Detector A's chi is 89.99, not 90.
inline constexpr std::array<float, VorkDetectorCount> VorkDetectorChi = {
    89.99f, 85.0f, 80.0f, 75.0f, 70.0f, 65.0f, 60.0f, 55.0f, 50.0f, 45.0f,
    40.0f,  35.0f, 30.0f, 25.0f, 20.0f, 15.0f, 10.0f, 5.0f,  0.0f,
};
inline constexpr std::array<float, VorkDetectorCount> VorkDetectorPhiOffset = {
    360.0f,  336.4f,  327.05f, 320.11f, 314.44f, 309.57f, 305.26f, 301.37f, 297.79f, 294.47f,
    291.34f, 288.38f, 285.54f, 282.81f, 280.16f, 277.57f, 275.02f, 272.5f,  270.0f,
};

// Monitor counts of the 72 sample positions; a new table holds 1 everywhere.
struct MonitorTable {
    std::array<std::int32_t, PositionCount> counts;
    MonitorTable() { counts.fill(1); }
    friend bool operator==(const MonitorTable&, const MonitorTable&) = default;
};

struct VorkSettings {
    bool multipleFiles = true;
    bool preparedSpectra = false;
    std::string firstDetector = "A";
    std::string lastDetector = "S";
    std::int32_t firstPosition = 0;  // PositionRange
    std::int32_t lastPosition = 71;
    bool singleBank = false;
    bool monitorsRead = false;
    std::string protocolFileName;  // the VORK protocol file the monitor counts came from
    // A file whose reading in the set-up dialog failed after protocolFileName was read: the
    // counts are still those of protocolFileName. Empty when the latest reading succeeded.
    std::string failedMonitorFile;
    MonitorTable monitorCounts;
    bool normalizeMonitorsToMean = true;
    bool normalizeSpectra = false;
    VanadiumChoice vanadiumSpectrum = VanadiumChoice::Vanadium2004Smoothed;
    std::int32_t multiplier = 1;     // MultiplierRange
    std::int32_t vanadiumShift = 0;  // VanadiumShiftRange
    bool fixZeroes = false;
};

inline std::string_view CaptionOf(VanadiumChoice choice) {
    return VanadiumCaptions[static_cast<std::size_t>(choice)];
}

}  // namespace vdx
