// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instruments/conversion_settings.h"
#include "test_support.h"
#include "vork/vork_setup.h"

// The VORK set-up as the dialog and the command-line tool both apply it.

namespace vdx {
namespace {

using test::TempFolder;

// Checks how set-up choices travel between the dialog form and the stored settings.
// LoadVorkSetup() fills the choices from the settings, a test edits them, and ApplyVorkSetup()
// writes them back in normalised form. Monitor counts take a separate path:
// ReadMonitorFileForSetup() holds them in a VorkMonitorReading, and they reach the settings only
// when that reading is passed to ApplyVorkSetup().
TEST(VorkSetup, ApplyOrdersPositionsUpperCasesLettersAndKeepsUnusedNormalisation) {
    ConversionSettings settings;
    VorkSetupChoices choices = LoadVorkSetup(settings, settings.vork);
    EXPECT_EQ(choices.firstLetter, "A");
    EXPECT_EQ(choices.lastPositionBox, 71);
    EXPECT_TRUE(choices.normalizeMonitorsToMean);

    choices.singleFile = true;
    choices.firstLetter = 's';  // a char: GCC 12 -O3 misjudges a one-letter literal here
    choices.lastLetter = 'c';   // not reordered: the conversion takes either order
    choices.firstPositionBox = 40;
    choices.lastPositionBox = 3;
    choices.vanadiumSpectrum = VanadiumChoice::Vanadium1999Smoothed;
    choices.multiplier = 50;
    choices.vanadiumShift = -4;
    choices.fixZeroes = true;
    // An empty reading has no counts pending, so this call concerns the choices alone.
    ApplyVorkSetup(settings, settings.vork, choices, VorkMonitorReading{});
    EXPECT_FALSE(settings.vork.multipleFiles);
    EXPECT_EQ(settings.vork.firstDetector, "S");
    EXPECT_EQ(settings.vork.lastDetector, "C");
    // The boxes held 40 and 3; the smaller becomes the first position.
    EXPECT_EQ(settings.vork.firstPosition, 3);
    EXPECT_EQ(settings.vork.lastPosition, 40);
    // Normalisation is off: its details stay as they were.
    EXPECT_EQ(settings.vork.vanadiumSpectrum, VanadiumChoice::Vanadium2004Smoothed);
    EXPECT_EQ(settings.vork.multiplier, 1);
    EXPECT_EQ(settings.vork.vanadiumShift, 0);
    EXPECT_FALSE(settings.vork.fixZeroes);

    // The same choices are applied again with just this switch changed, so the four details that
    // were held back now arrive.
    choices.normalizeSpectra = true;
    ApplyVorkSetup(settings, settings.vork, choices, VorkMonitorReading{});
    EXPECT_EQ(settings.vork.vanadiumSpectrum, VanadiumChoice::Vanadium1999Smoothed);
    EXPECT_EQ(settings.vork.multiplier, 50);
    EXPECT_EQ(settings.vork.vanadiumShift, -4);
    EXPECT_TRUE(settings.vork.fixZeroes);
}

TEST(VorkSetup, OnlyASuccessfulReadingMakesItsCountsPendingForApply) {
    TempFolder folder;
    const std::string good = (folder / "good.txt").string();
    const std::string bad = (folder / "bad.txt").string();
    // The count stands before its marker: 1500 belongs to position 07 and ends up in counts[7].
    // The bad file has the marker but no number in front of it.
    test::WriteBytes(good, "log  1500 $07\r\n");
    test::WriteBytes(bad, "$07 without a count");

    VorkMonitorReading reading;
    // Starts with a line of its own to show that a reading appends to the listing and does not
    // clear it.
    TextView listing{"(earlier listing)"};
    EXPECT_FALSE(ReadMonitorFileForSetup(reading, (folder / "missing.txt").string(), listing));
    EXPECT_EQ(listing,
              (TextView{"(earlier listing)", "Protocol file read ERROR!!!", "Check this file!"}));
    EXPECT_FALSE(ReadMonitorFileForSetup(reading, bad, listing));
    EXPECT_EQ(listing.back(), "Check this file!");
    EXPECT_FALSE(reading.pendingMonitorsRead);

    ConversionSettings settings;
    // Applying after two failed readings must leave the monitor settings untouched, including the
    // file name.
    ApplyVorkSetup(settings, settings.vork, LoadVorkSetup(settings, settings.vork), reading);
    EXPECT_FALSE(settings.vork.monitorsRead);
    EXPECT_TRUE(settings.vork.protocolFileName.empty());

    EXPECT_TRUE(ReadMonitorFileForSetup(reading, good, listing));
    EXPECT_EQ(listing.back(), "Monitor counts: 1500");
    ApplyVorkSetup(settings, settings.vork, LoadVorkSetup(settings, settings.vork), reading);
    EXPECT_TRUE(settings.vork.monitorsRead);
    // The name of the file is stored together with its counts, and only by Apply.
    EXPECT_EQ(settings.vork.protocolFileName, good);
    EXPECT_EQ(settings.vork.monitorCounts.counts[7], 1500);

    // A later failed reading leaves the counts read before pending.
    EXPECT_FALSE(ReadMonitorFileForSetup(reading, bad, listing));
    EXPECT_TRUE(reading.pendingMonitorsRead);
}

}  // namespace
}  // namespace vdx
