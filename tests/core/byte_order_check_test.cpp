// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/byte_order_check.h"

namespace vdx {
namespace {

TEST(ByteOrderCheck, VerdictFollowsTheFlaggedFilesInBothOrders) {
    using enum ByteOrderVerdict;
    struct Case {
        std::int64_t files, asChosen, asOther;
        ByteOrderVerdict verdict;
    } cases[] = {
        {0, 0, 0, NothingRead},
        {1368, 0, 1368, LooksRight},     // real spectra: every file flagged the other way only
        {1368, 68, 1368, LooksRight},    // a few genuinely high peaks: one in twenty at most
        {1368, 69, 1368, Unclear},       // more than one in twenty
        {1368, 1368, 0, LooksSwapped},   // read in the wrong order
        {1368, 1368, 68, LooksSwapped},  // the other way, a few files with high peaks
        {1368, 1368, 69, Unclear},
        {1368, 684, 0, Unclear},  // exactly half is not most
        {1368, 685, 0, LooksSwapped},
        {1368, 1368, 1368, Unclear},  // high counts whichever way: cannot be told
        {1, 1, 0, LooksSwapped},      // one file alone
        {1, 0, 0, LooksRight},
        {1, 1, 1, Unclear},
    };
    for (const auto& c : cases) {
        ByteOrderTally tally{c.files, c.asChosen, c.asOther};
        EXPECT_EQ(JudgeByteOrder(tally), c.verdict)
            << c.files << " " << c.asChosen << " " << c.asOther;
    }
}

TEST(ByteOrderCheck, AFileCountsOnceWhateverItsNumberOfHighChannels) {
    ByteOrderTally tally;
    tally.Add(1550, 0);
    tally.Add(0, 3);
    tally.Add(0, 0);
    EXPECT_EQ(tally, (ByteOrderTally{3, 1, 1}));
}

}  // namespace
}  // namespace vdx
