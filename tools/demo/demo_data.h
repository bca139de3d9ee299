// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Synthetic instrument data for the demo, the tests and the benchmarks: VORK samples with
// their instrument protocol files, a HELMI run with vanadium spectra and a set-up script, and
// detector coefficients files. Everything is computed from a seed, so the same seed always
// gives the same bytes. The generator stands apart from the conversion logic (it is used to
// test it), so the few instrument constants it needs are its own.

namespace vdx::demo {

inline constexpr int VorkChannels = 3100;   // 64 microseconds each
inline constexpr int VorkDetectors = 19;    // A..S
inline constexpr int VorkPositions = 72;    // 00..71, 5 degrees apart
inline constexpr int HelmiChannels = 3900;  // 2 microseconds each

// ---- Writing ----

// What a writer left on disk. Writers stop at the first file they cannot write.
struct WriteOutcome {
    int filesWritten = 0;
    std::filesystem::path failedFile;  // empty when every file was written
    bool Succeeded() const { return failedFile.empty(); }
};

// Creates or replaces `path` with exactly `bytes`. Returns false when that fails.
[[nodiscard]] bool WriteDemoFile(const std::filesystem::path& path, std::string_view bytes);

// ---- VORK spectra ----

// The counts of one VORK spectrum: an incident-spectrum hump over the time-of-flight range
// with the Bragg peaks of a steel (bcc iron) sample, whose heights follow a pole-figure-like
// texture over detector (0..18) and sample position (0..71), plus counting noise. Every count
// lies below 32768 and above a few hundred, spread so widely that the low-order bytes are
// about evenly distributed (read in the wrong byte order, half the channels exceed 32767).
std::vector<std::uint16_t> VorkSpectrumCounts(int detector, int position, std::uint32_t seed = 1);

// The file bytes of a spectrum: two bytes per count, high-order byte first for original
// spectra, low-order byte first for 'prepared' ones.
std::string EncodeVorkSpectrum(const std::vector<std::uint16_t>& counts, bool prepared);

// "<sample>.<letter><two-digit position>", e.g. steel.C07.
std::string VorkDemoFileName(std::string_view sample, int detector, int position);

struct SpectrumSlot {
    int detector = 0;
    int position = 0;
};

struct VorkSampleOptions {
    std::string name = "steel";
    bool prepared = false;
    std::uint32_t seed = 1;
    int firstDetector = 0, lastDetector = VorkDetectors - 1;
    int firstPosition = 0, lastPosition = VorkPositions - 1;
    std::vector<SpectrumSlot> leftOut;  // files deliberately not written
};

// Writes the sample's spectrum files into `folder` (which must exist), detector by detector.
[[nodiscard]] WriteOutcome WriteVorkSample(const std::filesystem::path& folder,
                                           const VorkSampleOptions& options = {});

// ---- VORK protocol file (monitor counts) ----

// Plausible monitor counts of the 72 positions, between 140000 and 160000.
std::array<std::int32_t, VorkPositions> DemoMonitorCounts(std::uint32_t seed = 1);

// The instrument's log of a measurement, CR LF lines, recording each position's monitor
// count as "<count> $<PP>". It also holds what a reader must pass over: a "# $" in a comment,
// free scaler channels ("free $xx") and an interrupted first count of position 00 that the
// repeated measurement replaces further down.
std::string VorkProtocolFileText(std::string_view sampleName,
                                 const std::array<std::int32_t, VorkPositions>& monitors);

// "<sample>_protocol.txt", written next to the sample's spectra.
std::string VorkProtocolFileName(std::string_view sampleName);

// ---- HELMI ----

inline constexpr std::string_view HelmiScriptFileName = "helmi_setup.py";

// Background-subtracted counts of a HELMI data file for letter index 0..2 (a, b, c); the
// first few channels dip slightly below zero. Any other index gives a spectrum shaped like
// that of "a" with noise of its own (the demo's file without a letter).
std::vector<std::int32_t> HelmiDataCounts(int letterIndex, std::uint32_t seed = 1);

// A smooth, strictly positive vanadium spectrum for letter index 0..2.
std::vector<std::int32_t> HelmiVanadiumCounts(int letterIndex);

// Four bytes per channel, signed, least significant byte first.
std::string EncodeHelmiSpectrum(const std::vector<std::int32_t>& counts);

// A short measurement script whose "#Detectors:" block assigns a to QueltL5, b to QueltR5
// and c to BS; CR LF line ends throughout.
std::string HelmiScriptFileText();

struct HelmiSetOptions {
    std::string runName = "run0042";         // data files run0042a.dat .. run0042c.dat, run0042.dat
    std::string vanadiumName = "vanadium_";  // vanadium_a.dat .. vanadium_c.dat
    std::uint32_t seed = 1;
};

// Writes the data files, the vanadium files and the script into `folder` (which must exist).
[[nodiscard]] WriteOutcome WriteHelmiSet(const std::filesystem::path& folder,
                                         const HelmiSetOptions& options = {});

// ---- Detector coefficients ----

using CoefficientValues = std::array<double, VorkDetectors>;

// Plausible coefficients near 1, given to four decimals.
CoefficientValues DemoDetectorCoefficients(std::uint32_t seed = 1);

// The parameter-file form: "data_global", the key line "_inst_inc_spectrum_scale_factor" and
// one value line per detector A..S, each a blank, the value with four decimals and an
// uncertainty in brackets; every fifth line (E, J, O) writes the value as a mantissa times
// 10 to the power -1 ("9.8640E-1 (12)").
std::string CoefficientsParameterFileText(const CoefficientValues& coefficients);

// The list form: one line per detector, " 1.0234 ;A", from A to S when ascending, from S to A
// otherwise; values with four decimals.
std::string CoefficientsListText(const CoefficientValues& coefficients, bool ascending);

// ---- Sum tool input ----

// Files that the second sample of a sum set lacks when `leaveGaps` is set.
inline constexpr std::array<SpectrumSlot, 2> SumSetMissingFiles = {{{1, 5}, {2, 11}}};

// Three samples, each in a sub-folder of its own name with its spectra, its protocol file
// "<sample>_protocol.txt" and its coefficients file "<sample>_coefficients.txt" (parameter
// form for the first sample, ascending list for the second, descending list for the third).
struct SumSetOptions {
    std::array<std::string, 3> sampleNames = {"sample1", "sample2", "sample3"};
    int lastDetector = 2;    // A..C
    int lastPosition = 11;   // 00..11
    int preparedSample = 2;  // index of the sample written in 'prepared' order, -1 for none
    bool leaveGaps = true;   // leave SumSetMissingFiles out of the second sample
    std::uint32_t seed = 1;
};

std::string CoefficientsFileName(std::string_view sampleName);

// Creates the sample folders under `folder` and writes everything into them; filesWritten
// counts spectrum, protocol and coefficients files.
[[nodiscard]] WriteOutcome WriteSumSet(const std::filesystem::path& folder,
                                       const SumSetOptions& options = {});

}  // namespace vdx::demo
