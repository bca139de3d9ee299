// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/read_failure.h"
#include "sum/detector_coefficients.h"
#include "vork/protocol_file.h"
#include "vork/spectrum_file.h"
#include "vork/vork_settings.h"

// What the VORK sum tool works from: for each of up to three samples the picked data file, its
// monitor counts and its detector coefficients, plus where the summed files go. One record
// lives for the whole program run, so closing and reopening the sum window keeps everything.

namespace vdx {

inline constexpr int SumSampleCount = 3;
inline constexpr IntegerRange SumSampleNumbers{1, SumSampleCount};  // "Sample No.1" .. 3
inline constexpr std::string_view DefaultSumOutputName = "SumSample";
// A sample's rotation about the pole figure's centre, in degrees.
inline constexpr IntegerRange RotationRange{-180, 180};

// The byte order of a sample's spectrum files.
using SumFileKind = VorkByteOrder;

struct SumSampleInput {
    std::string dataFile;     // any spectrum file of the sample's set; empty: not selected
    std::string dataFolder;   // the folder that holds dataFile
    std::string monitorFile;  // the VORK protocol file chosen for the sample; empty: none
    // Monitor counts by position; 0 stands for a missing count and is used as 1.
    std::array<std::int32_t, PositionCount> monitorsByPosition{};
    // The positions for which monitorFile gave a count (the others have 1).
    PositionsRead monitorPositionsFound{};
    std::string coefficientsFile;  // the detector coefficients file; empty: none
    // Coefficients by detector A..S; 0.0 stands for a missing one and is used as 1.0.
    std::array<double, VorkDetectorCount> coefficientsByDetector{};
    // How the sum window reads the sample, kept with its files so that a reopened window
    // reads them as before: the byte order of its files and its rotation in degrees
    // (RotationRange).
    SumFileKind fileKind = SumFileKind::Original;
    std::int32_t rotationDegrees = 0;
};

// What the sum does with an output file that only some of the taking-part samples have an
// input file for. Such a sum holds fewer samples' counts than its neighbours, which a texture
// analysis would take for texture.
enum class PartialSums {
    Keep,   // written as the sum of the samples that had the file
    Scale,  // scaled by (samples taking part) / (samples that had the file)
    Skip,   // not written: only files every sample fed are
};

struct SumInputs {
    std::array<SumSampleInput, SumSampleCount> samples;  // "Sample No.1" .. "Sample No.3"
    std::string sumOutputFolder;
    std::string sumOutputName{DefaultSumOutputName};
    PartialSums partialSums = PartialSums::Keep;
};

// Sample number 1..3; throws std::out_of_range for any other.
SumSampleInput& SampleOf(SumInputs& inputs, int sample);
const SumSampleInput& SampleOf(const SumInputs& inputs, int sample);

// Takes `path` as the sample's data file. For sample 1 the output folder, while none is set,
// becomes the data file's folder; returns true when it did, so the caller can show it.
bool SelectDataFile(SumInputs& inputs, int sample, const std::string& path);

// Takes `path` as the sample's monitor file and reads it with the VORK protocol-file reader,
// starting from counts of 1: the sample receives the counts the file gives and 1 for every
// other position (all 1 when the file cannot be read). The readings of the VORK set-up dialog
// play no part, nor does this one in theirs. Returns the reader's result, of which the sum
// window shows only a count that is not a number (NotANumber): monitorFile has been replaced
// then too, but the sample's counts stay as they were.
Result<void> SelectMonitorFile(SumInputs& inputs, int sample, const std::string& path);

// Takes `path` as the sample's detector coefficients file and copies its coefficients in (all
// 1.0 when it cannot be opened or is in neither form). Returns what the reader found, of
// which the sum window shows only a number that does not convert (NotANumber):
// coefficientsFile has been replaced then too, but the sample's coefficients stay as they were.
Result<DetectorCoefficientsRead> SelectCoefficientsFile(SumInputs& inputs, int sample,
                                                        const std::string& path,
                                                        char decimalSeparator);

void SelectOutputFolder(SumInputs& inputs, const std::string& folder);

}  // namespace vdx
