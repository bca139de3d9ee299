// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/vork_summary.h"

#include "core/numbers.h"
#include "core/parameter_summary.h"
#include "vork/vork_parameters.h"

namespace vdx {

namespace {

// The summary's words for a parameter, as its row in the table gives them.
std::string_view Words(std::string_view parameter) {
    // The label is looked up by the parameter's key, so a key used below must be one the parameter
    // table knows.
    return VorkParameter(parameter).summary;
}

}  // namespace

// Appends to the lines already present and clears nothing, so the caller decides what stands
// before this part. Values that would have no meaning under the current choices are left out:
// detectors, positions and monitors appear only for multiple files, and the vanadium details only
// while normalisation is on.
void AppendVorkSummary(std::vector<std::string>& lines, const VorkSettings& s,
                       std::string_view vanadiumCaption) {
    lines.emplace_back(Words("single"));
    if (!s.multipleFiles) {
        lines.emplace_back("    Single file");
    } else {
        lines.emplace_back("    Multiple files");
        lines.push_back(SummaryLine({Words("detectors"), s.firstDetector, " to ", s.lastDetector}));
        lines.push_back(SummaryLine({Words("positions"), IntegerText(s.firstPosition), " to ",
                                     IntegerText(s.lastPosition)}));
        lines.emplace_back(Words("single-bank"));
        lines.push_back(SummaryYesNo(s.singleBank));
        lines.emplace_back(Words("monitors"));
        // The protocol file name and the mean setting are listed only once monitor counts have
        // been taken over; before that a single NO stands for all of them.
        if (!s.monitorsRead) {
            lines.emplace_back("    NO");
        } else {
            lines.emplace_back("    YES");
            lines.emplace_back("VORK protocol file:");
            lines.push_back("    " + s.protocolFileName);
            // A failed later reading does not replace the counts, so the file named above stays
            // the valid one and this line explains why.
            if (!s.failedMonitorFile.empty()) {
                lines.push_back("    (the later reading of " + s.failedMonitorFile +
                                " failed: these are the counts in force)");
            }
            lines.emplace_back(Words("no-mean"));
            lines.push_back(SummaryYesNo(s.normalizeMonitorsToMean));
        }
    }
    lines.emplace_back(Words("prepared"));
    lines.emplace_back(s.preparedSpectra ? "    'Prepared' spectra" : "    Original spectra");
    lines.emplace_back(Words("vanadium"));
    // Leaves the function, so a line added below this block appears only for normalised spectra;
    // one that must appear regardless belongs above it.
    if (!s.normalizeSpectra) {
        lines.emplace_back("    NO");
        return;
    }
    lines.emplace_back("    YES");
    lines.push_back(SummaryLine({"Vanadium spectrum: ", vanadiumCaption}));
    lines.push_back(SummaryLine({Words("multiplier"), IntegerText(s.multiplier)}));
    lines.push_back(SummaryLine({Words("shift"), IntegerText(s.vanadiumShift), " channels"}));
    lines.emplace_back(Words("fix-zeroes"));
    lines.push_back(SummaryYesNo(s.fixZeroes));
}

}  // namespace vdx
