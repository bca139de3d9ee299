// SPDX-License-Identifier: GPL-3.0-or-later
#include "sum/sum_inputs.h"

#include <stdexcept>

#include "core/paths.h"
#include "vork/protocol_file.h"

namespace vdx {

namespace {

// Turns sample 1..3 into index 0..2. The check has to come before the cast, since sample 0 would
// otherwise become -1 and then a huge unsigned index.
std::size_t SampleIndex(int sample) {
    if (!SumSampleNumbers.Contains(sample)) {
        throw std::out_of_range("sample number must be 1, 2 or 3");
    }
    return static_cast<std::size_t>(sample - 1);
}

}  // namespace

SumSampleInput& SampleOf(SumInputs& inputs, int sample) {
    return inputs.samples[SampleIndex(sample)];
}

const SumSampleInput& SampleOf(const SumInputs& inputs, int sample) {
    return inputs.samples[SampleIndex(sample)];
}

// The file is not opened here; the path and its folder are merely stored.
bool SelectDataFile(SumInputs& inputs, int sample, const std::string& path) {
    SumSampleInput& input = SampleOf(inputs, sample);
    input.dataFile = path;
    input.dataFolder = FolderOf(path);
    // An output folder already set is kept, even when another file is picked for sample 1 later.
    if (sample != 1 || !inputs.sumOutputFolder.empty()) return false;
    inputs.sumOutputFolder = input.dataFolder;
    return true;
}

Result<void> SelectMonitorFile(SumInputs& inputs, int sample, const std::string& path) {
    SumSampleInput& input = SampleOf(inputs, sample);
    input.monitorFile = path;
    // A reader state of this reading's own: sharing the VORK set-up dialog's would hand that
    // dialog's counts to this sample, and this file's name to the dialog's next Apply.
    VorkProtocolReaderState reader;
    PositionsRead positions{};
    Result<void> read = ReadVorkProtocolFile(reader, path, nullptr, &positions);
    // This return comes before the copying, so a bad number leaves the sample's counts and found
    // positions as they were. Other failures go on and take what the reader holds.
    if (!read && read.failure().kind == FailureKind::NotANumber) return read;
    // Counts and positions are replaced together, so that the record of which counts were found
    // matches the counts in use.
    input.monitorsByPosition = reader.pendingMonitorCounts.counts;
    input.monitorPositionsFound = positions;
    return read;
}

Result<DetectorCoefficientsRead> SelectCoefficientsFile(SumInputs& inputs, int sample,
                                                        const std::string& path,
                                                        char decimalSeparator) {
    SumSampleInput& input = SampleOf(inputs, sample);
    input.coefficientsFile = path;
    Result<DetectorCoefficientsRead> read = ReadDetectorCoefficients(path, decimalSeparator);
    if (read) {
        // Three outcomes are kept apart: a file that reads replaces the coefficients, a bad number
        // leaves them, and any other failure resets them to the defaults, so that a former file's
        // values do not linger under the new file's name.
        input.coefficientsByDetector = read->coefficients.values;
    } else if (read.failure().kind != FailureKind::NotANumber) {
        input.coefficientsByDetector = DetectorCoefficients{}.values;
    }
    return read;
}

void SelectOutputFolder(SumInputs& inputs, const std::string& folder) {
    inputs.sumOutputFolder = folder;
}

}  // namespace vdx
