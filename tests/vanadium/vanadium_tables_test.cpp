// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "vork/vanadium_tables.h"

namespace vdx {
namespace {

// Pins the contents of the two built-in vanadium tables and the way shifted lookups read them.
// Single values and constant runs are compared exactly, then a scan of each whole table checks its
// peak, its extremes and which channels lie above the peak. These tests read the stored values
// through ValueAt, which turns a channel into an index. The last test uses the same helper as the
// yardstick for VanadiumAt, so an error in the index offset would upset all of them.
constexpr VanadiumChoice V1999 = VanadiumChoice::Vanadium1999Smoothed;
constexpr VanadiumChoice V2004 = VanadiumChoice::Vanadium2004Smoothed;
// Last channel of a spectrum that starts at 0. The table holds 10 more entries on each side, 3120
// in all, so shifts from -10 to 10 stay inside it.
constexpr int LastChannel = 3099;

double ValueAt(VanadiumChoice choice, int channel) {
    // Channel -10 is index 0 and channel 3109 is index 3119. Callers must keep to that range, as a
    // lower channel would become a huge index in the cast.
    return VanadiumSpectrumFor(choice).values[static_cast<std::size_t>(channel + 10)];
}

// Channels first..last (the table runs from -10 to 3109) all hold `value`.
void ExpectRun(VanadiumChoice choice, int first, int last, double value) {
    for (int channel = first; channel <= last; ++channel) {
        // A mismatch ends only this call, so the caller still goes on to its next run.
        ASSERT_EQ(ValueAt(choice, channel), value)
            << "table " << static_cast<int>(choice) << ", channel " << channel;
    }
}

TEST(BuiltInVanadiumTables, KeepTheirReferenceValues) {
    struct Case {
        VanadiumChoice choice;
        int channel;
        double value;
    } cases[] = {
        {V1999, 45, 703.0},      {V2004, 45, 4032.99698},  {V1999, 82, 703.0},
        {V2004, 82, 4087.43905}, {V1999, 170, 703.13583},  {V2004, 170, 1330.44298},
        {V1999, 300, 355.96121}, {V2004, 300, 163.66901},  {V1999, 500, 1657.01029},
        {V2004, 500, 838.93958}, {V1999, 545, 1716.26657}, {V2004, 563, 890.12469},
        {V1999, 1000, 559.954},  {V2004, 1000, 323.55901}, {V1999, 1500, 105.15631},
        {V2004, 1500, 78.53393}, {V1999, 2000, 40.09112},  {V2004, 2000, 28.59751},
        {V1999, 2500, 15.53353}, {V2004, 2500, 10.44551},  {V1999, 2854, 8.0007},
        {V2004, 2726, 7.05301},  {V1999, 3000, 16.64454},  {V2004, 3000, 32.74091},
    };
    for (const auto& c : cases) {
        // Exact comparison, so even a change in the last decimal of a table value fails.
        EXPECT_EQ(ValueAt(c.choice, c.channel), c.value)
            << "table " << static_cast<int>(c.choice) << ", channel " << c.channel;
    }

    // The leading constant runs and the repeated edge values on both sides.
    struct Run {
        VanadiumChoice choice;
        int first;
        // Inclusive, as in ExpectRun: -10 to 169 covers 180 entries.
        int last;
        double value;
    } runs[] = {
        {V1999, -10, 169, 703.0},
        {V2004, -10, 44, 4033.0},
        {V1999, 3099, 3109, 44.26675},
        {V2004, 3099, 3109, 41.75803},
    };
    for (const auto& run : runs) ExpectRun(run.choice, run.first, run.last, run.value);
}

TEST(BuiltInVanadiumTables, HaveTheirPeakExtremaAndOrder) {
    struct Shape {
        VanadiumChoice choice;
        // Not always the largest value: the 2004 table has its peak of 890.12469 at channel 563
        // but reaches 4087.43905 at channel 82. In the 1999 table the two coincide.
        double peak;
        int peakChannel;
        int smallestChannel;
        double smallest;
        int largestChannel;
        double largest;
        int peakLargestFrom;  // channels before it lie above the peak, none from it on
    } shapes[] = {
        {V1999, 1716.26657, 545, 2854, 8.0007, 545, 1716.26657, -10},
        {V2004, 890.12469, 563, 2726, 7.05301, 82, 4087.43905, 189},
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE(::testing::Message() << "table " << static_cast<int>(s.choice));
        const BuiltInVanadiumSpectrum& spectrum = VanadiumSpectrumFor(s.choice);
        EXPECT_EQ(spectrum.peak, s.peak);
        EXPECT_EQ(ValueAt(s.choice, s.peakChannel), s.peak);
        EXPECT_EQ(ValueAt(s.choice, s.smallestChannel), s.smallest);
        EXPECT_EQ(ValueAt(s.choice, s.largestChannel), s.largest);

        for (int channel = -10; channel <= LastChannel + 10; ++channel) {
            double v = ValueAt(s.choice, channel);
            ASSERT_TRUE(std::isfinite(v) && v > 0) << "channel " << channel;
            // Strict comparison everywhere else proves that the smallest value occurs once; the
            // next check does the same for the largest.
            if (channel != s.smallestChannel) {
                ASSERT_GT(v, s.smallest) << "channel " << channel;
            }
            if (channel != s.largestChannel) {
                ASSERT_LT(v, s.largest) << "channel " << channel;
            }
            // With -10 for the 1999 table this branch is never taken. For 2004 it covers channels
            // -10 to 188, and from 189 on every channel but 563 must lie below the peak.
            if (channel < s.peakLargestFrom) {
                ASSERT_GT(v, s.peak) << "channel " << channel;
            } else if (channel != s.peakChannel) {
                ASSERT_LT(v, s.peak) << "channel " << channel;
            }
        }
    }
    // The 2004 spectrum crosses its peak level between channels 188 and 189.
    EXPECT_GT(ValueAt(V2004, 188), 890.12469);
    EXPECT_LT(ValueAt(V2004, 189), 890.12469);
}

TEST(BuiltInVanadiumTables, LookUpShiftedChannels) {
    for (VanadiumChoice choice : {V1999, V2004}) {
        SCOPED_TRACE(::testing::Message() << "table " << static_cast<int>(choice));
        const auto& values = VanadiumSpectrumFor(choice).values;
        // The extreme shifts at the first and the last channel reach the ends of the table.
        EXPECT_EQ(VanadiumAt(choice, 0, -10), values.front());
        // 3099 + 10 = 3109, the last entry of the table.
        EXPECT_EQ(VanadiumAt(choice, LastChannel, 10), values.back());
        // A positive shift takes the value of a later channel.
        EXPECT_EQ(VanadiumAt(choice, 290, 7), ValueAt(choice, 297));
        EXPECT_EQ(VanadiumAt(choice, 1200, -3), ValueAt(choice, 1197));
        // Compares channels 1197 and 1203, so a lookup that ignored the sign of the shift would
        // fail.
        EXPECT_NE(VanadiumAt(choice, 1200, -3), VanadiumAt(choice, 1200, 3));
    }
    // An unshifted lookup at the peak channel must agree with the separately stored `peak`.
    EXPECT_EQ(VanadiumAt(V1999, 545, 0), VanadiumSpectrumFor(V1999).peak);
    EXPECT_EQ(VanadiumAt(V2004, 563, 0), VanadiumSpectrumFor(V2004).peak);
}

}  // namespace
}  // namespace vdx
