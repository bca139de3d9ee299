// SPDX-License-Identifier: GPL-3.0-or-later
#include "sum/sum_coverage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

// The sum tool's look at its samples before summing: the byte order of each sample's files
// and where the summed spectra lie on the pole figure once the samples are turned.

namespace vdx {
namespace {

using test::VorkBytes;

// Runs InspectSumSamples on small sample folders and checks what is derived from its result.
// SumCoverage combines the inspections with the inputs and rotations into one point per output
// file, while SamplesLookingSwapped and SumSampleByteOrderLines compare the chosen file kind with
// what the counts suggest. A sample without a data file has an empty inspection, which the later
// steps must accept. The inspections are a snapshot, so changed files need a new call.
constexpr std::array<SumFileKind, 3> AllOriginal = {SumFileKind::Original, SumFileKind::Original,
                                                    SumFileKind::Original};

// Points run through the positions of one detector before the next: Cell(0, 5) is 5 and Cell(1, 0)
// is PositionCount.
std::size_t Cell(int detector, int position) {
    return static_cast<std::size_t>(detector * PositionCount + position);
}

struct Samples {
    // Must stay the first member, because the paths below are built from it during initialisation.
    test::TempFolder root;
    std::filesystem::path one = root / "one";
    std::filesystem::path two = root / "two";
    SumInputs inputs;
    Samples() {
        std::filesystem::create_directory(one);
        std::filesystem::create_directory(two);
    }
};

TEST(SumCoverage, RotatedSamplesMakeUpTheSummedPoints) {
    Samples s;
    test::WriteBytes(s.one / "a.A00", VorkBytes({100}));
    test::WriteBytes(s.one / "a.A05", VorkBytes({7}));
    test::WriteBytes(s.two / "b.A01", VorkBytes({10, 10}));  // feeds position 00 turned by -5
    SelectDataFile(s.inputs, 1, (s.one / "a.A00").string());
    SelectDataFile(s.inputs, 2, (s.two / "b.A01").string());
    s.inputs.samples[0].monitorsByPosition[0] = 2000;
    s.inputs.samples[0].monitorsByPosition[5] = 1000;  // A05 is brought up to position 00's
    s.inputs.samples[1].coefficientsByDetector[0] = 0.5;

    const SumSampleInspections samples = InspectSumSamples(s.inputs, AllOriginal);
    ASSERT_TRUE(samples[0] && samples[1]);
    EXPECT_FALSE(samples[2]);
    const PoleFigureCoverage coverage = SumCoverage(s.inputs, samples, {0, -5, 0}, "Total");
    // 19 detectors x 72 positions; files that no sample has get a point too.
    ASSERT_EQ(coverage.points.size(), 1368u);
    EXPECT_EQ(coverage.title, "Sum Total");

    const PoleFigurePoint& both = coverage.points[Cell(0, 0)];
    // The label names the source files, so sample 2 appears with position 01 although the point is
    // position 00.
    EXPECT_EQ(both.label, "Total.A00 = a.A00 + b.A01");
    EXPECT_EQ(both.filesFound, 2);
    EXPECT_EQ(both.filesExpected, 2);
    EXPECT_EQ(both.state, SpectrumFileState::Present);
    // Sample 2's coefficient of detector A is also that of the detector: the factor is 1.
    EXPECT_DOUBLE_EQ(both.totalCounts, 100 + 20);

    const PoleFigurePoint& first = coverage.points[Cell(0, 5)];
    // Turned by -5 degrees, sample 2 would feed position 05 from its 06, which was never written.
    EXPECT_EQ(first.label, "Total.A05 = a.A05 + b.A06 (missing)");
    EXPECT_EQ(first.filesFound, 1);
    // Counts are scaled by the monitor count of position 00 over that of the own position: 7 x
    // 2000 / 1000 = 14.
    EXPECT_DOUBLE_EQ(first.totalCounts, 7 * 2000.0 / 1000.0);
    // The float literal matters: widened to double it is not equal to the double 89.99.
    EXPECT_DOUBLE_EQ(first.chi, 89.99f);
    // The angle belongs to the output position, 5 x 5 degrees, and not to the source position.
    EXPECT_DOUBLE_EQ(first.phi, 25);

    EXPECT_EQ(coverage.points[Cell(1, 0)].state, SpectrumFileState::Missing);
    EXPECT_EQ(coverage.points[Cell(1, 0)].filesFound, 0);
}

TEST(SumCoverage, TellsSamplesReadInTheWrongByteOrder) {
    Samples s;
    // Both samples get the same little-endian bytes, so only the chosen kind can make the results
    // differ. Read big-endian, a small count such as 128 (bytes 80 00) turns into 32768, which is
    // the sign looked for.
    const std::string prepared = VorkBytes(test::RampCounts(37, 300), true);
    test::WriteBytes(s.one / "a.A00", prepared);
    test::WriteBytes(s.two / "b.A00", prepared);
    SelectDataFile(s.inputs, 1, (s.one / "a.A00").string());
    SelectDataFile(s.inputs, 2, (s.two / "b.A00").string());
    const std::array<SumFileKind, 3> kinds = {SumFileKind::Original, SumFileKind::Prepared,
                                              SumFileKind::Original};

    const SumSampleInspections samples = InspectSumSamples(s.inputs, kinds);
    // The result holds sample numbers counted from 1, not array indices.
    EXPECT_EQ(SamplesLookingSwapped(samples), (std::vector<int>{1}));
    EXPECT_EQ(SumSampleByteOrderLines(samples[0], kinds[0]),
              (std::vector<std::string>{
                  "", "Byte order of the data files:",
                  "Counts above 32767 in 1 of 1 files as VORK original spectra (big-endian), in 0 "
                  "as VORK 'prepared' spectra (little-endian).",
                  "The spectra look like VORK 'prepared' (little-endian) files."}));
    EXPECT_EQ(SumSampleByteOrderLines(samples[1], kinds[1]).back(), "The chosen type looks right.");
    EXPECT_TRUE(SumSampleByteOrderLines(samples[2], kinds[2]).empty());

    // The file is removed and the sample inspected anew, so the verdict must come from the folder
    // as it is now.
    std::filesystem::remove(s.two / "b.A00");
    EXPECT_EQ(SumSampleByteOrderLines(InspectSumSamples(s.inputs, kinds)[1], kinds[1]).back(),
              "No data file of the sample was found.");
}

}  // namespace
}  // namespace vdx
