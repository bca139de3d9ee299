// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The one record of conversion parameters, its defaults and the instruments' fixed tables.

namespace vdx {

// The entries of the main window's diffractometer selector, in list order.
enum class DiffractometerKind : std::int32_t {
    VorkBefore2011 = 0,
    VorkAfter2011 = 1,
    Helmi = 2,
    GenericTest = 3,
};
inline constexpr int DiffractometerKindCount = 4;

// The two built-in smoothed vanadium spectra, in the order of the VORK set-up dialog's list.
enum class VanadiumChoice : std::int32_t {
    Vanadium1999Smoothed = 0,
    Vanadium2004Smoothed = 1,
};

inline constexpr std::int32_t NotAssigned = 111;  // a HELMI letter without assignment
inline constexpr int PositionCount = 72;          // VORK sample positions, 5 degrees apart
inline constexpr int VorkDetectorCount = 19;      // VORK detectors A..S
inline constexpr int HelmiFileLetterTotal = 15;   // HELMI data-file letters a..o
inline constexpr int HelmiLetterCount = 3;        // letters in use: a, b, c
inline constexpr int HelmiDetectorCount = 15;     // HELMI detector names, numbered from 1

// The values a setting may take, inclusive at both ends. The set-up dialogs' spin edits and
// the command-line tool's options are limited by the same ranges.
struct IntegerRange {
    std::int32_t lowest;
    std::int32_t highest;
    constexpr bool Contains(std::int32_t value) const {
        return value >= lowest && value <= highest;
    }
};
inline constexpr IntegerRange PositionRange{0, PositionCount - 1};
inline constexpr IntegerRange MultiplierRange{1, 100000};   // VORK and HELMI intensity multiplier
inline constexpr IntegerRange VanadiumShiftRange{-10, 10};  // channels
inline constexpr IntegerRange RotationRange{-180, 180};     // degrees, sum tool

inline constexpr std::array<std::string_view, DiffractometerKindCount> DiffractometerCaptions = {
    "VORK diffractometer (before 2011)",
    "VORK diffractometer (after 2011)",
    "HELMI diffractometer (after 2011)",
    "Generic diffractometer (TEST!!!)",
};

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

// Monitor counts of the 72 sample positions; a new table holds 1 everywhere.
struct MonitorTable {
    std::array<std::int32_t, PositionCount> counts;
    MonitorTable() { counts.fill(1); }
    friend bool operator==(const MonitorTable&, const MonitorTable&) = default;
};

struct ConversionSettings {
    // Common
    DiffractometerKind diffractometer = DiffractometerKind::VorkBefore2011;
    std::int32_t channelCount = 3100;
    std::int32_t bytesPerChannel = 2;
    std::int32_t channelWidth = 64;  // microseconds
    bool makeProtocolFile = true;
    bool makeScriptFile = true;

    // VORK
    bool multipleFiles = true;
    bool preparedSpectra = false;
    std::string firstDetector = "A";
    std::string lastDetector = "S";
    std::int32_t firstPosition = 0;
    std::int32_t lastPosition = 71;
    bool singleBank = false;
    bool monitorsRead = false;
    std::string vorkProtocolFileName;
    MonitorTable monitorCounts;
    bool normalizeMonitorsToMean = true;
    bool normalizeSpectra = false;
    VanadiumChoice vanadiumSpectrum = VanadiumChoice::Vanadium2004Smoothed;
    std::int32_t spectraMultiplier = 1;  // MultiplierRange
    std::int32_t vanadiumShift = 0;      // VanadiumShiftRange
    bool fixZeroes = false;

    // HELMI, indexed by data-file letter index 0..14
    std::array<std::int32_t, HelmiFileLetterTotal> helmiDetectorOf = DefaultHelmiDetectors();
    std::array<std::string, HelmiFileLetterTotal> helmiVanadiumFiles;
    std::array<std::int32_t, HelmiFileLetterTotal> helmiVanadiumOf = AllNotAssigned();
    bool helmiScriptRead = false;
    std::string helmiScriptFileName;
    bool helmiNormalize = true;
    bool helmiVanadiumReassigned = false;
    std::int32_t helmiMultiplier = 1;  // MultiplierRange
    bool helmiFixNegative = true;

    static std::array<std::int32_t, HelmiFileLetterTotal> AllNotAssigned() {
        std::array<std::int32_t, HelmiFileLetterTotal> all;
        all.fill(NotAssigned);
        return all;
    }
    static std::array<std::int32_t, HelmiFileLetterTotal> DefaultHelmiDetectors() {
        auto detectors = AllNotAssigned();
        detectors[0] = 6;   // a: QueltL6
        detectors[1] = 7;   // b: QueltL7
        detectors[2] = 15;  // c: BS
        return detectors;
    }
};

// How the run's data-file dialog selects files after a change of diffractometer.
enum class FileSelectionMode { OneFile, SeveralFiles, Unchanged };

// Selects the diffractometer and its channel layout; GenericTest keeps the previous layout.
FileSelectionMode ApplyDiffractometerSelection(ConversionSettings& settings,
                                               DiffractometerKind kind);

inline std::string_view CaptionOf(DiffractometerKind kind) {
    return DiffractometerCaptions[static_cast<std::size_t>(kind)];
}
inline std::string_view CaptionOf(VanadiumChoice choice) {
    return VanadiumCaptions[static_cast<std::size_t>(choice)];
}

}  // namespace vdx
