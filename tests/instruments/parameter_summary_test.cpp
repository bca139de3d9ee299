// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instruments/instrument_registry.h"
#include "test_support.h"

namespace vdx {
namespace {

// Looks up both captions from the settings, as a caller of BuildParameterSummary has to do. A test
// that wants a caption of its own calls that function directly.
std::vector<std::string> Summary(const ConversionSettings& settings) {
    return BuildParameterSummary(settings, CaptionOf(settings.diffractometer),
                                 CaptionOf(settings.vork.vanadiumSpectrum));
}

TEST(ParameterSummary, DefaultsForVorkBefore2011) {
    ConversionSettings settings;
    const std::vector<std::string>& expected = test::DefaultVorkSummary();
    EXPECT_EQ(Summary(settings), expected);
}

TEST(ParameterSummary, VorkDetailsFollowTheirFlags) {
    ConversionSettings settings;
    settings.vork.monitorsRead = true;
    settings.vork.protocolFileName = "/data/steel_protocol.txt";
    settings.vork.normalizeMonitorsToMean = false;
    settings.vork.preparedSpectra = true;
    settings.vork.normalizeSpectra = true;
    settings.vork.multiplier = 250;
    settings.vork.vanadiumShift = -3;
    settings.vork.fixZeroes = true;
    // The caption is passed in as free text and has to appear unchanged in the "Vanadium
    // spectrum:" line.
    auto lines = BuildParameterSummary(settings, CaptionOf(settings.diffractometer),
                                       "Vanadium 1999 smoothed");
    // The first eleven lines are skipped, as the flags set above show their effect from index 11
    // on.
    std::vector<std::string> tail(lines.begin() + 11, lines.end());
    std::vector<std::string> expected = {
        "Monitor coefficients have been read:",
        "    YES",
        "VORK protocol file:",
        "    /data/steel_protocol.txt",
        "Normalize monitor coefficients to mean:",
        "    NO",
        "Type of datafiles:",
        "    'Prepared' spectra",
        "Normalize spectra:",
        "    YES",
        "Vanadium spectrum: Vanadium 1999 smoothed",
        "Intensity multiplier: 250",
        "Vanadium spectrum shift: -3 channels",
        "Fix zeroes:",
        "    YES",
        "Make protocol file:",
        "    YES",
        "Make MAUD script file:",
        "    YES",
    };
    EXPECT_EQ(tail, expected);

    settings.vork.multipleFiles = false;
    settings.vork.singleBank = true;
    lines = Summary(settings);
    EXPECT_EQ(lines[6], "    Single file");
    // With several files this line stood at index 17 (11 + 6). In single-file mode the monitor and
    // protocol lines before it are left out, and it follows directly at 7; the single-bank flag
    // adds no line of its own here.
    EXPECT_EQ(lines[7], "Type of datafiles:");
}

TEST(ParameterSummary, HelmiAndTheOtherEntries) {
    ConversionSettings settings;
    ApplyDiffractometerSelection(settings, DiffractometerKind::Helmi);
    settings.helmi.vanadiumFiles[0] = "/v/vanadium_a.dat";
    settings.helmi.vanadiumOf[0] = 0;
    // 'a' and 'b' share file slot 0. As 'b' loses its detector in the next line, the summary says
    // NOT ASSIGNED and leaves out its vanadium file, unlike the dialog's listing, which shows the
    // file for a letter without a detector.
    settings.helmi.vanadiumOf[1] = 0;
    settings.helmi.detectorOf[1] = NotAssigned;
    std::vector<std::string> expected = {
        "Current diffractometer is:",
        "    HELMI diffractometer (after 2011)",
        "    3900 channels in file",
        "    4 bytes per channel",
        "    Channel width is 2 microseconds",
        "Normalize spectra:",
        "    YES",
        "Intensity multiplier: 1",
        "Current detector name assignments:",
        "    'a' is QueltL6 :: normalize to:",
        "     /v/vanadium_a.dat",
        "    'b' is NOT ASSIGNED",
        "    'c' is BS",
        "Fix negative intensity values:",
        "    YES",
        "Make protocol file:",
        "    YES",
        "Make MAUD script file:",
        "    YES",
    };
    EXPECT_EQ(Summary(settings), expected);

    settings.helmi.normalizeSpectra = false;
    settings.helmi.scriptRead = true;
    settings.helmi.scriptFileName = "/s/setup.py";
    auto lines = Summary(settings);
    EXPECT_EQ(lines[6], "    NO");
    // The heading was at index 8. Without normalisation the multiplier line is dropped and the
    // heading moves up to 7; the vanadium part of 'a' goes too.
    EXPECT_EQ(lines[7], "Current detector name assignments:");
    EXPECT_EQ(lines[8], "(from file /s/setup.py)");
    EXPECT_EQ(lines[9], "    'a' is QueltL6");

    // The later entries keep the layout HELMI set but show no instrument section.
    ApplyDiffractometerSelection(settings, DiffractometerKind::GenericTest);
    lines = Summary(settings);
    // Five lines on the diffractometer and its layout plus two lines each for the protocol file
    // and the MAUD script make nine. The assertion guards the indexing after it.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[2], "    3900 channels in file");
    ApplyDiffractometerSelection(settings, DiffractometerKind::VorkAfter2011);
    lines = Summary(settings);
    ASSERT_EQ(lines.size(), 9u);
    // This entry sets a channel count of its own, while the test entry before it kept the 3900 of
    // HELMI.
    EXPECT_EQ(lines[2], "    3100 channels in file");
    EXPECT_EQ(lines[5], "Make protocol file:");
}

}  // namespace
}  // namespace vdx
