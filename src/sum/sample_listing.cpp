// SPDX-License-Identifier: GPL-3.0-or-later
#include "sum/sample_listing.h"

#include "core/numbers.h"

namespace vdx {

// Builds the listing as three blocks after a heading, with an empty line between them. Whether a
// block is written out or cut to one line depends on its stored file name being empty, not on the
// values held for it.
std::vector<std::string> ListSampleInput(const SumInputs& inputs, int sample,
                                         char decimalSeparator) {
    const SumSampleInput& input = SampleOf(inputs, sample);
    std::vector<std::string> lines;
    // Room for the longest listing, 103 lines: 5 up to the empty line after the data file, 3 + 72
    // for the monitor counts, 1 empty line and 3 + 19 for the coefficients.
    lines.reserve(7 + 1 + 74 + 21);

    lines.push_back("Sample No." + IntegerText(sample));
    lines.emplace_back();

    if (input.dataFile.empty()) {
        lines.emplace_back("No data file selected!");
    } else {
        lines.emplace_back("Datafiles:");
        lines.push_back(input.dataFile);
    }
    lines.emplace_back();

    if (input.monitorFile.empty()) {
        lines.emplace_back("All monitor coefficients = 1");
    } else {
        lines.emplace_back("Monitor counts from file:");
        lines.push_back(input.monitorFile);
        lines.emplace_back("Position:  Counts");
        for (int position = 0; position < PositionCount; ++position) {
            std::string line = IntegerText(position);
            line += ":  ";
            // The count is shown as stored: a missing one appears as 0, although the summation
            // uses 1 for it.
            AppendInteger(line, input.monitorsByPosition[static_cast<std::size_t>(position)]);
            lines.push_back(std::move(line));
        }
    }
    lines.emplace_back();

    if (input.coefficientsFile.empty()) {
        lines.emplace_back("All detector coefficients = 1");
    } else {
        lines.emplace_back("Detector coefficients from file:");
        lines.push_back(input.coefficientsFile);
        lines.emplace_back("Detector:  Coefficient");
        for (int detector = 0; detector < VorkDetectorCount; ++detector) {
            auto index = static_cast<std::size_t>(detector);
            lines.push_back(std::string(VorkDetectorLetters[index]) + ":  " +
                            FormatGeneral(input.coefficientsByDetector[index], decimalSeparator));
        }
    }
    return lines;
}

}  // namespace vdx
