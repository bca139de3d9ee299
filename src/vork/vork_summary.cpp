// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/vork_summary.h"

#include "core/numbers.h"
#include "core/parameter_summary.h"

namespace vdx {

void AppendVorkSummary(std::vector<std::string>& lines, const VorkSettings& s,
                       std::string_view vanadiumCaption) {
    lines.emplace_back("Files to convert:");
    if (!s.multipleFiles) {
        lines.emplace_back("    Single file");
    } else {
        lines.emplace_back("    Multiple files");
        lines.push_back(
            SummaryLine({"    Detectors from ", s.firstDetector, " to ", s.lastDetector}));
        lines.push_back(SummaryLine({"    Positions from ", IntegerText(s.firstPosition), " to ",
                                     IntegerText(s.lastPosition)}));
        lines.emplace_back("Use single detector bank for all spectra:");
        lines.push_back(SummaryYesNo(s.singleBank));
        lines.emplace_back("Monitor coefficients have been read:");
        if (!s.monitorsRead) {
            lines.emplace_back("    NO");
        } else {
            lines.emplace_back("    YES");
            lines.emplace_back("VORK protocol file:");
            lines.push_back("    " + s.protocolFileName);
            lines.emplace_back("Normalize monitor coefficients to mean:");
            lines.push_back(SummaryYesNo(s.normalizeMonitorsToMean));
        }
    }
    lines.emplace_back("Type of datafiles:");
    lines.emplace_back(s.preparedSpectra ? "    'Prepared' spectra" : "    Original spectra");
    lines.emplace_back("Normalize spectra:");
    if (!s.normalizeSpectra) {
        lines.emplace_back("    NO");
        return;
    }
    lines.emplace_back("    YES");
    lines.push_back(SummaryLine({"Vanadium spectrum: ", vanadiumCaption}));
    lines.push_back(SummaryLine({"Intensity multiplier: ", IntegerText(s.multiplier)}));
    lines.push_back(
        SummaryLine({"Vanadium spectrum shift: ", IntegerText(s.vanadiumShift), " channels"}));
    lines.emplace_back("Fix zeroes:");
    lines.push_back(SummaryYesNo(s.fixZeroes));
}

}  // namespace vdx
