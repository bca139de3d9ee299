// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/count_scale.h"
#include "core/spectrum_inspection.h"
#include "core/spectrum_plot.h"
#include "test_support.h"

namespace vdx {
namespace {

// Checks how figures about spectrum files become a state, a summary line and a description, how
// totals map to a colour scale and back, and how curves become text. Opened gives the inspection
// tests a record that counts as Present unless highAsChosen is positive, and they change single
// fields from there. The records are filled in by hand, so each expectation depends on the figures
// alone. The tests share no state and can run in any order.
SpectrumFileFigures Opened(std::int64_t highAsChosen = 0) {
    SpectrumFileFigures file;
    file.name = "steel.A00";
    file.opened = true;
    file.sizeMatches = true;
    file.size = 6200;
    file.highAsChosen = highAsChosen;
    file.highAsOther = 0;
    return file;
}

TEST(SpectrumInspection, StateFollowsTheFirstFindingInMapOrder) {
    using enum SpectrumFileState;
    // Rows with several findings pin the precedence: missing, then wrong size, then high counts,
    // then unreadable. With 1550 high, 2 clamped and 2 unreadable channels the state is
    // HighCounts. A clamped channel alone is enough for Unreadable.
    struct Case {
        bool opened, sizeMatches;
        std::int64_t high, clamped, unreadable;
        SpectrumFileState state;
    } cases[] = {
        {true, true, 0, 0, 0, Present},
        {true, true, -1, 0, 0, Present},  // one byte order only
        {false, false, 0, 0, 0, Missing},
        {false, true, 5, 5, 5, Missing},  // nothing else counts for a file not there
        {true, false, 0, 0, 0, WrongSize},
        {true, false, 1550, 0, 3, WrongSize},
        {true, true, 1, 0, 0, HighCounts},
        {true, true, 1550, 2, 2, HighCounts},
        {true, true, 0, 1, 0, Unreadable},
        {true, true, 0, 0, 1, Unreadable},
    };
    for (const auto& c : cases) {
        SpectrumFileFigures file = Opened(c.high);
        file.opened = c.opened;
        file.sizeMatches = c.sizeMatches;
        file.clampedChannels = c.clamped;
        file.unreadableChannels = c.unreadable;
        EXPECT_EQ(StateOf(file), c.state)
            << c.opened << c.sizeMatches << c.high << c.clamped << c.unreadable;
    }
}

TEST(SpectrumInspection, CountsAndDescribesFiles) {
    SampleInspection inspection;
    inspection.columnLabels = {""};
    SpectrumFileFigures missing;
    missing.name = "steel.B07";
    SpectrumFileFigures high = Opened(1550);
    high.highAsOther = 2;
    // Adds the total, smallest and largest count, but leaves highAsChosen alone: the description
    // below still says 1550, though only one of these four counts exceeds 32767.
    AddCountFigures(Spectrum{5, -2, 40000, 0}, high);
    inspection.files = {Opened(), missing, high, Opened()};

    // Three records carry the same name and still count separately, so the sum is four.
    StateCounts counts = CountStates(inspection);
    EXPECT_EQ(counts.files, 4);
    EXPECT_EQ(StateSummaryLine(counts),
              "4 files: 2 present, 1 missing, 0 of the wrong size, 1 with counts above 32767, 0 "
              "with values GSAS readers would misread");

    EXPECT_EQ(DescribeFile(missing, 6200),
              (std::vector<std::string>{"steel.B07", "missing (cannot be opened)"}));
    EXPECT_EQ(DescribeFile(high, 6200),
              (std::vector<std::string>{"steel.A00", "6200 bytes",
                                        "total counts 40003, smallest -2, largest 40000",
                                        "channels above 32767: 1550 as read, 2 in the other "
                                        "byte order"}));
    // With -1 and 0 as the high counts, the description has no line about channels above 32767.
    SpectrumFileFigures odd = Opened(-1);
    odd.sizeMatches = false;
    odd.size = 100;
    odd.clampedChannels = 3;
    odd.unreadableChannels = 4;
    EXPECT_EQ(
        DescribeFile(odd, 15600),
        (std::vector<std::string>{"steel.A00", "100 bytes (15600 expected)",
                                  "total counts 0, smallest 0, largest 0",
                                  "3 channels the conversion clamps to the 32-bit range",
                                  "4 values GSAS readers would misread (beyond -99999..999999)"}));
}

TEST(CountScale, PlacesTotalsLinearlyOrLogarithmically) {
    const CountScale linear = ScaleOf({300, 100, 200}, false);
    EXPECT_EQ(linear.lowest, 100);
    EXPECT_EQ(linear.highest, 300);
    // (150 - 100) / (300 - 100) = 0.25; totals outside the range are held at its ends.
    EXPECT_DOUBLE_EQ(PositionOnScale(linear, 150), 0.25);
    EXPECT_DOUBLE_EQ(PositionOnScale(linear, 50), 0.0);
    EXPECT_DOUBLE_EQ(PositionOnScale(linear, 500), 1.0);

    const CountScale log = ScaleOf({0, 10, 1000}, true);  // 0 has no logarithm: left out
    EXPECT_EQ(log.lowest, 10);
    // 100 lies one decade above 10 in a range of two decades, hence 0.5.
    EXPECT_DOUBLE_EQ(PositionOnScale(log, 100), 0.5);
    EXPECT_DOUBLE_EQ(PositionOnScale(log, 0), 0.0);
    EXPECT_DOUBLE_EQ(ValueOnScale(linear, 0.25), 150);  // the ticks of the colour bar
    EXPECT_DOUBLE_EQ(ValueOnScale(log, 0.5), 100);

    // Equal ends would make the linear formula divide zero by zero, so a fixed position is
    // expected.
    EXPECT_DOUBLE_EQ(PositionOnScale(ScaleOf({7, 7}, false), 7), 1.0);  // no spread
    EXPECT_DOUBLE_EQ(PositionOnScale(ScaleOf({}, true), 7), 0.0);
}

TEST(SpectrumPlot, CurvesAsTwoColumnTextBlocks) {
    SpectrumCurve raw{"steel.A00", CurveRole::Counts, {5, 7}, 0, 64};
    // The last two numbers are the first time and the step: 64, then 64 + 64 = 128. The channel
    // axis ignores both and numbers from 0.
    SpectrumCurve gda{"steel_A00.gda", CurveRole::Counts, {1.5, 0.25}, 64, 64};
    EXPECT_EQ(CurvesAsText({raw, gda}, PlotAxis::TimeOfFlight),
              "# steel.A00\r\n# time_of_flight_us counts\r\n0 5\r\n64 7\r\n"
              "\r\n"
              "# steel_A00.gda\r\n# time_of_flight_us counts\r\n64 1.5\r\n128 0.25\r\n");
    EXPECT_EQ(CurvesAsText({raw}, PlotAxis::Channel),
              "# steel.A00\r\n# channel counts\r\n0 5\r\n1 7\r\n");
    EXPECT_EQ(CurvesAsText({}, PlotAxis::Channel), "");
}

}  // namespace
}  // namespace vdx
