// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "vork/vork_setup.h"

// The VORK set-up as the dialog and the command-line tool both apply it.

namespace vdx {
namespace {

using test::TempFolder;

// Checks how set-up choices and monitor readings reach the conversion settings. Choices are loaded
// from the settings, edited and applied together with a reading; applying orders the positions but
// takes over the normalisation details only while normalisation is on. A monitor file is read into
// the reading first, and its counts reach the settings only at the next apply.
TEST(VorkSetup, ApplyOrdersPositionsUpperCasesLettersAndKeepsUnusedNormalisation) {
    ConversionSettings settings;
    VorkSetupChoices choices = LoadVorkSetup(settings);
    EXPECT_EQ(choices.firstLetter, "A");
    EXPECT_EQ(choices.lastPositionBox, 71);
    EXPECT_TRUE(choices.normalizeMonitorsToMean);

    choices.singleFile = true;
    choices.firstLetter = 's';  // a char: GCC 12 -O3 misjudges a one-letter literal here
    choices.lastLetter = 'c';   // not reordered: the conversion takes either order
    choices.firstPositionBox = 40;
    choices.lastPositionBox = 3;
    choices.vanadiumSpectrum = VanadiumChoice::Vanadium1999Smoothed;
    choices.spectraMultiplier = 50;
    choices.vanadiumShift = -4;
    choices.fixZeroes = true;
    ApplyVorkSetup(settings, choices, VorkMonitorReading{});
    EXPECT_FALSE(settings.multipleFiles);
    EXPECT_EQ(settings.firstDetector, "S");
    EXPECT_EQ(settings.lastDetector, "C");
    // The boxes held 40 and 3; the smaller becomes the first position.
    EXPECT_EQ(settings.firstPosition, 3);
    EXPECT_EQ(settings.lastPosition, 40);
    // Normalisation is off: its details stay as they were.
    EXPECT_EQ(settings.vanadiumSpectrum, VanadiumChoice::Vanadium2004Smoothed);
    EXPECT_EQ(settings.spectraMultiplier, 1);
    EXPECT_EQ(settings.vanadiumShift, 0);
    EXPECT_FALSE(settings.fixZeroes);

    // The choices kept the details that the first apply passed over, so switching normalisation on
    // is enough to bring them in.
    choices.normalizeSpectra = true;
    ApplyVorkSetup(settings, choices, VorkMonitorReading{});
    EXPECT_EQ(settings.vanadiumSpectrum, VanadiumChoice::Vanadium1999Smoothed);
    EXPECT_EQ(settings.spectraMultiplier, 50);
    EXPECT_EQ(settings.vanadiumShift, -4);
    EXPECT_TRUE(settings.fixZeroes);
}

TEST(VorkSetup, OnlyASuccessfulReadingMakesItsCountsPendingForApply) {
    TempFolder folder;
    const std::string good = (folder / "good.txt").string();
    const std::string bad = (folder / "bad.txt").string();
    // The count stands before its position marker: this line gives position 7 the count 1500.
    test::WriteBytes(good, "log  1500 $07\r\n");
    test::WriteBytes(bad, "$07 without a count");

    VorkMonitorReading reading;
    TextView listing{"(earlier listing)"};
    EXPECT_EQ(ReadMonitorFileForSetup(reading, (folder / "missing.txt").string(), listing),
              ReadStatus::Failure);
    // A failed reading adds its two lines below the existing listing instead of replacing it.
    EXPECT_EQ(listing,
              (TextView{"(earlier listing)", "Protocol file read ERROR!!!", "Check this file!"}));
    EXPECT_EQ(ReadMonitorFileForSetup(reading, bad, listing), ReadStatus::Failure);
    EXPECT_EQ(listing.back(), "Check this file!");
    EXPECT_FALSE(reading.pendingMonitorsRead);

    ConversionSettings settings;
    // Nothing is pending after two failures, so applying must leave both the flag and the file
    // name unset.
    ApplyVorkSetup(settings, LoadVorkSetup(settings), reading);
    EXPECT_FALSE(settings.monitorsRead);
    EXPECT_TRUE(settings.vorkProtocolFileName.empty());

    EXPECT_EQ(ReadMonitorFileForSetup(reading, good, listing), ReadStatus::Success);
    EXPECT_EQ(listing.back(), "Monitor counts: 1500");
    // Reading alone changes only the reading and the listing; this call moves the counts and the
    // file name into the settings.
    ApplyVorkSetup(settings, LoadVorkSetup(settings), reading);
    EXPECT_TRUE(settings.monitorsRead);
    EXPECT_EQ(settings.vorkProtocolFileName, good);
    EXPECT_EQ(settings.monitorCounts.counts[7], 1500);

    // A later failed reading leaves the counts read before pending.
    EXPECT_EQ(ReadMonitorFileForSetup(reading, bad, listing), ReadStatus::Failure);
    EXPECT_TRUE(reading.pendingMonitorsRead);
}

}  // namespace
}  // namespace vdx
