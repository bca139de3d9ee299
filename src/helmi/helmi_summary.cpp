// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_summary.h"

#include "core/numbers.h"
#include "core/parameter_summary.h"
#include "helmi/helmi_parameters.h"

namespace vdx {

namespace {

// The summary's words for a parameter, as its row in the table gives them.
std::string_view Words(std::string_view parameter) {
    return HelmiParameter(parameter).summary;
}

// Detector numbers count from 1 while the name table starts at 0, so number 1 reads element 0. A
// number outside 1 to HelmiDetectorCount, such as 0, gives "?" instead of a read outside the
// table.
std::string_view DetectorName(std::int32_t number) {
    if (number < 1 || number > HelmiDetectorCount) return "?";
    return HelmiDetectorNames[static_cast<std::size_t>(number - 1)];
}

}  // namespace

void AppendHelmiSummary(std::vector<std::string>& lines, const HelmiSettings& s) {
    lines.emplace_back(Words("no-normalize"));
    if (!s.normalizeSpectra) {
        lines.emplace_back("    NO");
    } else {
        lines.emplace_back("    YES");
        lines.push_back(SummaryLine({Words("multiplier"), IntegerText(s.multiplier)}));
    }
    lines.emplace_back(Words("detector"));
    if (s.scriptRead) lines.push_back("(from file " + s.scriptFileName + ")");
    for (int i = 0; i < HelmiLetterCount; ++i) {
        std::string_view letter = HelmiFileLetters[static_cast<std::size_t>(i)];
        std::int32_t detector = s.detectorOf[static_cast<std::size_t>(i)];
        std::int32_t vanadium = s.vanadiumOf[static_cast<std::size_t>(i)];
        // Tested first, so a letter without a detector gets this one line and no vanadium file,
        // even when vanadiumOf still holds an index for it.
        if (detector == NotAssigned) {
            lines.push_back(SummaryLine({"    '", letter, "' is NOT ASSIGNED"}));
        } else if (s.normalizeSpectra && vanadium >= 0 && vanadium < HelmiFileLetterTotal) {
            // The index has passed the range check here, so vanadiumFiles can be read with it. A
            // letter that fails the check, or any letter while normalisation is off, gets the
            // plain detector line below.
            lines.push_back(SummaryLine(
                {"    '", letter, "' is ", DetectorName(detector), " :: normalize to:"}));
            lines.push_back("     " + s.vanadiumFiles[static_cast<std::size_t>(vanadium)]);
        } else {
            lines.push_back(SummaryLine({"    '", letter, "' is ", DetectorName(detector)}));
        }
    }
    lines.emplace_back(Words("no-fix-negative"));
    lines.push_back(SummaryYesNo(s.fixNegative));
}

}  // namespace vdx
