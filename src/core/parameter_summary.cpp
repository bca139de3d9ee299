// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/parameter_summary.h"

#include "core/numbers.h"

namespace vdx {

// Builds the lines of a settings summary as indented text. The opening and closing parts append to
// the caller's list without clearing it, so the order of the calls is the order of the lines.
std::string SummaryYesNo(bool flag) {
    return flag ? "    YES" : "    NO";
}

// Copies the pieces into a string of its own, so callers may pass views of temporaries such as
// IntegerText results, which last until the call's full expression ends.
std::string SummaryLine(std::initializer_list<std::string_view> pieces) {
    std::string line;
    for (std::string_view piece : pieces) line += piece;
    return line;
}

void AppendSummaryOpening(std::vector<std::string>& lines, const CommonSettings& settings,
                          std::string_view diffractometerCaption) {
    lines.emplace_back("Current diffractometer is:");
    lines.push_back(SummaryLine({"    ", diffractometerCaption}));
    // A channelCount of 1024 gives "    1024 channels in file"; the pieces carry their own blanks,
    // as none are added between them.
    lines.push_back(SummaryLine({"    ", IntegerText(settings.channelCount), " channels in file"}));
    lines.push_back(
        SummaryLine({"    ", IntegerText(settings.bytesPerChannel), " bytes per channel"}));
    lines.push_back(SummaryLine(
        {"    Channel width is ", IntegerText(settings.channelWidth), " microseconds"}));
}

void AppendSummaryClosing(std::vector<std::string>& lines, const CommonSettings& settings) {
    lines.emplace_back("Make protocol file:");
    lines.push_back(SummaryYesNo(settings.makeProtocolFile));
    lines.emplace_back("Make MAUD script file:");
    lines.push_back(SummaryYesNo(settings.makeScriptFile));
}

}  // namespace vdx
