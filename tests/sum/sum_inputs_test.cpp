// SPDX-License-Identifier: GPL-3.0-or-later
#include "sum/sum_inputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numbers.h"
#include "sum/sample_listing.h"
#include "sum_fixtures.h"
#include "test_support.h"

namespace vdx {
namespace {

// Checks how choosing files fills a SumInputs and how ListSampleInput prints the result. Samples
// are numbered from 1 in the calls and stored from index 0. Each selection stores the path; for
// monitor and coefficients files it also reads the file into the sample's table. A file that
// cannot be opened resets that table to ones, while a conversion error leaves the earlier values
// in place. The listing tests fill the tables by hand, since the listing prints what is stored and
// does not open the files it names.
TEST(SumInputs, OnlySampleOneSetsTheOutputFolderAndOnlyWhileNoneIsSet) {
    SumInputs inputs;
    // The return value tells whether this selection set the output folder, not whether the data
    // file was accepted; the sample's own folder is stored either way.
    EXPECT_FALSE(SelectDataFile(inputs, 2, "/data/two/iron.A00"));
    EXPECT_EQ(inputs.sumOutputFolder, "");
    EXPECT_EQ(inputs.samples[1].dataFolder, "/data/two");

    EXPECT_TRUE(SelectDataFile(inputs, 1, "/data/one/steel.B07"));
    EXPECT_EQ(inputs.sumOutputFolder, "/data/one");
    // The data file is replaced although the call returns false: only the output folder is held
    // fast once it is set.
    EXPECT_FALSE(SelectDataFile(inputs, 1, "/data/other/steel.A00"));
    EXPECT_EQ(inputs.sumOutputFolder, "/data/one");
    EXPECT_EQ(inputs.samples[0].dataFile, "/data/other/steel.A00");

    // A folder chosen by hand before any data file counts as set, so sample 1 does not replace it.
    SumInputs chosenFirst;
    SelectOutputFolder(chosenFirst, "/out");
    EXPECT_FALSE(SelectDataFile(chosenFirst, 1, "/data/one/steel.A00"));
    EXPECT_EQ(chosenFirst.sumOutputFolder, "/out");
    EXPECT_EQ(chosenFirst.sumOutputName, "SumSample");

    EXPECT_THROW(SelectDataFile(inputs, 4, "/x.A00"), std::out_of_range);
}

// Each selection reads its file from counts of 1: nothing of an earlier reading, of this
// tool or of the VORK set-up dialog, is passed on.
TEST(SumInputs, MonitorSelectionTakesTheFilesCountsAndOnesElsewhere) {
    test::TempFolder folder;
    const std::string path = (folder / "steel.prot").string();
    const std::string other = (folder / "other.prot").string();
    // A count stands before its position, which is marked by "$": 1500 $05 puts 1500 at index 5.
    test::WriteBytes(path, "pos 1500 $05 x 1600 $06\r\n");
    test::WriteBytes(other, "pos 1700 $03\r\n");

    SumInputs inputs;
    EXPECT_TRUE(SelectMonitorFile(inputs, 2, path));
    // A reference into the sample, so the checks further down see the table as later selections
    // leave it.
    const auto& counts = inputs.samples[1].monitorsByPosition;
    EXPECT_EQ(counts[5], 1500);
    EXPECT_EQ(counts[6], 1600);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(inputs.samples[1].monitorFile, path);

    EXPECT_TRUE(SelectMonitorFile(inputs, 2, other));
    EXPECT_EQ(counts[3], 1700);
    // Position 5 is not named in the second file and falls back to 1 instead of keeping 1500.
    EXPECT_EQ(counts[5], 1);

    // A file that cannot be opened gives all 1.
    const std::string missing = (folder / "missing.prot").string();
    EXPECT_FALSE(SelectMonitorFile(inputs, 2, missing));
    EXPECT_EQ(counts, MonitorTable{}.counts);
    EXPECT_EQ(inputs.samples[1].monitorFile, missing);
}

TEST(SumInputs, MonitorConversionErrorKeepsTheSamplesCounts) {
    test::TempFolder folder;
    const std::string good = (folder / "good.prot").string();
    const std::string bad = (folder / "bad.prot").string();
    test::WriteBytes(good, "x 1500 $05\r\n");
    // 2500 converts before 1x5 fails, so the reading stops with a half-filled table, which must
    // not reach the sample.
    test::WriteBytes(bad, "x 2500 $07 x 1x5 $08\r\n");

    SumInputs inputs;
    (void)SelectMonitorFile(inputs, 1, good);
    const Result<void> read = SelectMonitorFile(inputs, 1, bad);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.failure().kind, FailureKind::NotANumber);
    EXPECT_EQ(read.failure().message, "'1x5' is not a valid integer value");
    // After the error the path is that of the bad file while the counts are still those of the
    // good one.
    EXPECT_EQ(inputs.samples[0].monitorFile, bad);
    EXPECT_EQ(inputs.samples[0].monitorsByPosition[5], 1500);
    EXPECT_EQ(inputs.samples[0].monitorsByPosition[7], 1);

    // The counts stored before the error reach no later reading.
    (void)SelectMonitorFile(inputs, 1, good);
    EXPECT_EQ(inputs.samples[0].monitorsByPosition[7], 1);
}

TEST(SumInputs, CoefficientsSelectionCopiesOrKeepsOnError) {
    test::TempFolder folder;
    const std::string good = (folder / "good.txt").string();
    const std::string bad = (folder / "bad.txt").string();
    test::WriteBytes(good, " 0.5 ;A\r\n 0.25 \r\n");
    // The first value is readable and the second is not: 0.75 must not replace the stored 0.5.
    test::WriteBytes(bad, " 0.75 ;A\r\n 0.x \r\n");

    SumInputs inputs;
    EXPECT_TRUE(SelectCoefficientsFile(inputs, 3, good, '.'));
    auto& coefficients = inputs.samples[2].coefficientsByDetector;
    EXPECT_EQ(coefficients[0], 0.5);
    EXPECT_EQ(coefficients[1], 0.25);
    EXPECT_EQ(coefficients[18], 1.0);

    const Result<DetectorCoefficientsRead> read = SelectCoefficientsFile(inputs, 3, bad, '.');
    ASSERT_FALSE(read);
    EXPECT_EQ(read.failure().kind, FailureKind::NotANumber);
    EXPECT_EQ(inputs.samples[2].coefficientsFile, bad);
    EXPECT_EQ(coefficients[0], 0.5);

    // Unlike the conversion error above, a missing file does discard the stored coefficients.
    EXPECT_FALSE(SelectCoefficientsFile(inputs, 3, (folder / "missing.txt").string(), '.'));
    for (double c : coefficients) EXPECT_EQ(c, 1.0);
}

TEST(SampleListing, NothingChosenGivesSevenLines) {
    SumInputs inputs;
    // Sample 2 has index 1. Without a chosen file a single sentence stands in for each table.
    EXPECT_EQ(ListSampleInput(inputs, 2, '.'),
              (std::vector<std::string>{"Sample No.2", "", "No data file selected!", "",
                                        "All monitor coefficients = 1", "",
                                        "All detector coefficients = 1"}));
}

TEST(SampleListing, ListsTheStoredTablesUnderTheirFiles) {
    SumInputs inputs;
    SumSampleInput& sample = inputs.samples[0];
    sample.dataFile = "/data/steel.A00";
    sample.monitorFile = "/data/steel.prot";
    sample.monitorsByPosition.fill(1);
    sample.monitorsByPosition[0] = 152340;
    sample.monitorsByPosition[71] = -7;
    sample.coefficientsFile = "/data/coefficients.txt";
    sample.coefficientsByDetector.fill(1.0);
    sample.coefficientsByDetector[1] = 0.98640;
    sample.coefficientsByDetector[18] = 0.0000015;

    std::vector<std::string> lines = ListSampleInput(inputs, 1, ',');
    // Eight lines lead up to the 72 positions at indexes 8 to 79, then a blank line and three
    // heading lines come before the 19 detectors at 84 to 102: 8 + 72 + 4 + 19 = 103.
    ASSERT_EQ(lines.size(), 103u);
    const std::vector<std::string> head = {
        "Sample No.1",
        "",
        "Datafiles:",
        "/data/steel.A00",
        "",
        "Monitor counts from file:",
        "/data/steel.prot",
        "Position:  Counts",
        "0:  152340",
        "1:  1",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10), head);
    EXPECT_EQ(lines[79], "71:  -7");
    const std::vector<std::string> coefficients = {
        "",
        "Detector coefficients from file:",
        "/data/coefficients.txt",
        "Detector:  Coefficient",
        "A:  1",
        "B:  0,9864",
        "C:  1",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 80, lines.begin() + 87), coefficients);
    // Small values are printed with an exponent, and the decimal separator passed in applies there
    // too: 0.0000015 becomes 1,5E-6.
    EXPECT_EQ(lines.back(), "S:  1,5E-6");
}

}  // namespace
}  // namespace vdx
