// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/byte_order_check.h"

namespace vdx {

namespace {

// At most one file in twenty.
bool AlmostNone(std::int64_t flagged, std::int64_t files) {
    // Multiplying instead of dividing keeps the test exact in integers: of 40 files 2 pass (40 <=
    // 40), of 39 they do not. Below 20 files a single flagged one already fails.
    return flagged * 20 <= files;
}

}  // namespace

ByteOrderVerdict JudgeByteOrder(const ByteOrderTally& tally) {
    if (tally.files <= 0) return ByteOrderVerdict::NothingRead;
    if (AlmostNone(tally.flaggedAsChosen, tally.files)) return ByteOrderVerdict::LooksRight;
    // Both halves are needed, since files flagged in either order prove nothing. Of 10 files, 6
    // flagged against 0 is swapped; 5 against 0 is not, as 10 > 10 fails.
    if (tally.flaggedAsChosen * 2 > tally.files && AlmostNone(tally.flaggedAsOther, tally.files)) {
        return ByteOrderVerdict::LooksSwapped;
    }
    return ByteOrderVerdict::Unclear;
}

const char* ByteOrderVerdictName(ByteOrderVerdict verdict) {
    switch (verdict) {
        case ByteOrderVerdict::NothingRead:
            return "nothing-read";
        case ByteOrderVerdict::LooksRight:
            return "looks-right";
        case ByteOrderVerdict::LooksSwapped:
            return "looks-swapped";
        case ByteOrderVerdict::Unclear:
            return "unclear";
    }
    return "";
}

}  // namespace vdx
