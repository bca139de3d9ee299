// SPDX-License-Identifier: GPL-3.0-or-later
#include <system_error>

#include "demo_data.h"

// Input for the sum tool: several measurements of the same kind of sample, each in a folder
// of its own with its spectra, its instrument protocol and its detector coefficients.

namespace vdx::demo {

// Fills one subfolder per sample name with its spectra, then its protocol and its coefficients.
// The first failure ends the whole set and returns the path concerned with the number of files
// written until then. Spectra, monitor counts and coefficients of a sample share one seed,
// options.seed plus the sample's index, so a base of 5 gives 5, 6, 7.
WriteOutcome WriteSumSet(const std::filesystem::path& folder, const SumSetOptions& options) {
    WriteOutcome outcome;
    for (int s = 0; s < static_cast<int>(options.sampleNames.size()); ++s) {
        const std::string& name = options.sampleNames[s];
        const std::uint32_t seed = options.seed + static_cast<std::uint32_t>(s);
        const auto sampleFolder = folder / name;

        std::error_code error;
        std::filesystem::create_directories(sampleFolder, error);
        if (error) {
            outcome.failedFile = sampleFolder;
            return outcome;
        }

        VorkSampleOptions sample;
        sample.name = name;
        // An index that matches no sample leaves all of them unprepared.
        sample.prepared = s == options.preparedSample;
        sample.seed = seed;
        sample.lastDetector = options.lastDetector;
        sample.lastPosition = options.lastPosition;
        // Only the second sample can have gaps.
        if (s == 1 && options.leaveGaps) {
            sample.leftOut.assign(SumSetMissingFiles.begin(), SumSetMissingFiles.end());
        }
        WriteOutcome spectra = WriteVorkSample(sampleFolder, sample);
        // Added before the success test, so spectra written ahead of a failure are still counted.
        outcome.filesWritten += spectra.filesWritten;
        if (!spectra.Succeeded()) {
            outcome.failedFile = spectra.failedFile;
            return outcome;
        }

        const CoefficientValues coefficients = DemoDetectorCoefficients(seed);
        // The form depends on the index: parameter file for sample 0, ascending list for 1, list
        // with ascending false from 2 on.
        const std::string coefficientsText =
            s == 0 ? CoefficientsParameterFileText(coefficients)
                   : CoefficientsListText(coefficients, /*ascending=*/s == 1);
        const std::pair<std::string, std::string> texts[] = {
            {VorkProtocolFileName(name), VorkProtocolFileText(name, DemoMonitorCounts(seed))},
            {CoefficientsFileName(name), coefficientsText},
        };
        for (const auto& [fileName, text] : texts) {
            if (!WriteDemoFile(sampleFolder / fileName, text)) {
                outcome.failedFile = sampleFolder / fileName;
                return outcome;
            }
            ++outcome.filesWritten;
        }
    }
    return outcome;
}

}  // namespace vdx::demo
