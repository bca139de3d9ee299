// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/byte_order_hint.h"

#include "core/numbers.h"

namespace vdx {

// Words the messages about the byte order of VORK spectra; whether an order looks right is decided
// by JudgeByteOrder, not here. Callers pass the order the spectra were read in, and the findings,
// questions and the answer name the opposite one through OtherByteOrder. Both questions and the
// swapped verdict are built on SwappedByteOrderFinding, so a change to its wording shows in all of
// them.
std::string_view VorkSpectraCaption(VorkByteOrder order) {
    return order == VorkByteOrder::Original ? "VORK original spectra (big-endian)"
                                            : "VORK 'prepared' spectra (little-endian)";
}

std::string_view VorkFileKind(VorkByteOrder order) {
    return order == VorkByteOrder::Original ? "VORK original (big-endian)"
                                            : "VORK 'prepared' (little-endian)";
}

// The sentence has no closing mark, because each caller in this file continues or ends it in its
// own way.
std::string SwappedByteOrderFinding(VorkByteOrder chosen) {
    return "The spectra look like " + std::string(VorkFileKind(OtherByteOrder(chosen))) + " files";
}

std::string ConvertAgainQuestion(VorkByteOrder chosen) {
    return SwappedByteOrderFinding(chosen) + "; convert again with that type?";
}

std::string ConvertAsThatTypeQuestion(VorkByteOrder chosen) {
    return SwappedByteOrderFinding(chosen) + ". Convert them as that type?";
}

std::string ConvertAsOtherTypeChoice(VorkByteOrder chosen) {
    return "Convert as " + std::string(VorkFileKind(OtherByteOrder(chosen)));
}

std::vector<std::string> ByteOrderCheckLines(const ByteOrderTally& tally, VorkByteOrder chosen) {
    const ByteOrderVerdict verdict = JudgeByteOrder(tally);
    // Returning early avoids a report about no files at all.
    if (verdict == ByteOrderVerdict::NothingRead) return {};
    // With 10 files read as original, 8 flagged in that order and none in the other, the line says
    // 8 of 10 files as original and 0 as 'prepared'.
    std::vector<std::string> lines{"Counts above 32767 in " + IntegerText(tally.flaggedAsChosen) +
                                   " of " + IntegerText(tally.files) + " files as " +
                                   std::string(VorkSpectraCaption(chosen)) + ", in " +
                                   IntegerText(tally.flaggedAsOther) + " as " +
                                   std::string(VorkSpectraCaption(OtherByteOrder(chosen))) + "."};
    switch (verdict) {
        case ByteOrderVerdict::LooksRight:
            lines.emplace_back("The chosen type looks right.");
            break;
        case ByteOrderVerdict::LooksSwapped:
            lines.push_back(SwappedByteOrderFinding(chosen) + ".");
            break;
        case ByteOrderVerdict::Unclear:
        // NothingRead has already returned above; it is listed only so that the switch names it.
        case ByteOrderVerdict::NothingRead:
            lines.emplace_back("The type cannot be told from the counts alone; check it.");
            break;
    }
    return lines;
}

}  // namespace vdx
