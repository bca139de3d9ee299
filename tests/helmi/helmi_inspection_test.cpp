// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helmi/helmi_inspection.h"
#include "helmi/helmi_spectrum_plot.h"
#include "helmi_fixtures.h"
#include "instruments/instrument_registry.h"
#include "test_support.h"

// The look at HELMI files without converting them: one row per chosen file, what the
// conversion would make of each, and the plots of a file with its vanadium spectrum.

namespace vdx {
namespace {

using test::TempFolder;

// Checks the look at HELMI spectrum files before a conversion. InspectHelmiFiles takes the chosen
// paths and the settings and returns a row of figures per file, while HelmiSpectrumPlot returns
// the curves of one file; neither writes a data file. Raw counts go into the figures and the first
// curve, whereas the channels too wide for GSAS readers are judged on the values after normalising
// and lifting. The tests write small spectra into a temporary folder, starting from the default
// HELMI settings made here.
ConversionSettings HelmiSettings() {
    ConversionSettings settings;
    ApplyDiffractometerSelection(settings, DiffractometerKind::Helmi);
    return settings;
}

// Uses slot 0 each time, so a later call replaces the path of an earlier one, for whatever letter
// that was.
void AssignVanadium(ConversionSettings& settings, int letter, const std::string& path) {
    settings.helmi.vanadiumFiles[0] = path;
    settings.helmi.vanadiumOf[static_cast<std::size_t>(letter)] = 0;
}

TEST(HelmiInspection, OneRowPerFileWithWhatTheConversionWouldWrite) {
    TempFolder folder;
    test::WriteBytes(folder / "run1a.dat", test::HelmiBytes({-5, 0, 30}));
    test::WriteBytes(folder / "run1b.dat", test::HelmiBytes({1}, 10));
    test::WriteBytes(folder / "run1c.dat", test::HelmiBytes({2000000}));
    test::WriteBytes(folder / "vanadium.dat", test::HelmiBytes({1}));
    // Out of letter order and with one file missing: the rows keep the order of this list, unlike
    // the conversion, which goes by letter.
    const std::vector<std::string> files = {
        (folder / "run1b.dat").string(), (folder / "run1a.dat").string(),
        (folder / "none.dat").string(), (folder / "run1c.dat").string()};
    ConversionSettings settings = HelmiSettings();

    SampleInspection inspection = InspectHelmiFiles(files, settings, settings.helmi);
    EXPECT_EQ(inspection.rowLabels,
              (std::vector<std::string>{"run1b.dat", "run1a.dat", "none.dat", "run1c.dat"}));
    EXPECT_EQ(inspection.Columns(), 1u);
    EXPECT_FALSE(inspection.byteOrderChecked);
    ASSERT_EQ(inspection.files.size(), 4u);
    EXPECT_EQ(StateOf(inspection.files[0]), SpectrumFileState::WrongSize);
    // Ten channels of 4 bytes.
    EXPECT_EQ(inspection.files[0].size, 40u);
    const SpectrumFileFigures a = inspection.files[1];
    EXPECT_EQ(StateOf(a), SpectrumFileState::Present);
    EXPECT_EQ(a.minimum, -5);
    // The last value, 30, fills the 3898 channels after the first two.
    EXPECT_EQ(a.totalCounts, -5 + 30 * 3898);
    EXPECT_EQ(a.highAsChosen, -1);
    EXPECT_EQ(StateOf(inspection.files[2]), SpectrumFileState::Missing);
    EXPECT_EQ(inspection.files[3].unreadableChannels, 3900);  // seven digits
    EXPECT_EQ(StateOf(inspection.files[3]), SpectrumFileState::Unreadable);

    // Letter a normalised by a flat vanadium of 1 with multiplier 100000: -5, 0 and 30 become
    // -500000, 0 and 3000000, lifted to 0, 500000 and 3500000, too wide for GSAS readers.
    AssignVanadium(settings, 0, (folder / "vanadium.dat").string());
    settings.helmi.multiplier = 100000;
    inspection = InspectHelmiFiles(files, settings, settings.helmi);
    // Channel 0 holds 0 and channel 1 holds 500000, six digits and still readable, so only the
    // other 3898 channels count.
    EXPECT_EQ(inspection.files[1].unreadableChannels, 3898);
    EXPECT_EQ(inspection.files[1].totalCounts, a.totalCounts);  // raw counts stay the figures
    EXPECT_EQ(inspection.files[0].unreadableChannels, 0);       // letter b is not normalised
    EXPECT_EQ(settings.helmi.vanadiumOf[0], 0);

    AssignVanadium(settings, 0, (folder / "gone.dat").string());
    inspection = InspectHelmiFiles(files, settings, settings.helmi);
    // The missing vanadium file leaves the counts as they were read, and 30 lifted to 35 is
    // readable again.
    EXPECT_EQ(inspection.files[1].unreadableChannels, 0);
    // A conversion would clear the assignment of a file it cannot open; the inspection has to
    // leave it.
    EXPECT_EQ(settings.helmi.vanadiumOf[0], 0);  // a look changes no setting
}

TEST(HelmiInspection, SeveralThreadsGiveTheFiguresOfOne) {
    TempFolder folder;
    test::WriteBytes(folder / "vanadium.dat", test::HelmiBytes({1}));
    ConversionSettings settings = HelmiSettings();
    AssignVanadium(settings, 0, (folder / "vanadium.dat").string());
    settings.helmi.multiplier = 100000;
    // Enough files for several parts, of two letters, some missing, short or too wide.
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "run" + std::to_string(i) + (i % 2 == 0 ? "a" : "b") + ".dat";
        files.push_back((folder / name).string());
        // Files 3, 10, 17 and so on are chosen but missing; file 1 and each fifth after it that is
        // written has ten channels only.
        if (i % 7 == 3) continue;
        // The counts grow with the file number so that rows differ and a mix-up shows. With the
        // multiplier, "a" files from 22 on pass the 32-bit range: 22000 x 100000 = 2200000000.
        test::WriteBytes(folder / name, test::HelmiBytes({i - 20, i * 1000},
                                                         i % 5 == 1 ? 10 : test::HelmiChannels));
    }

    SampleInspection one;
    {
        test::WorkThreadLimit threads(1);
        one = InspectHelmiFiles(files, settings, settings.helmi);
    }
    const SampleInspection several = InspectHelmiFiles(files, settings, settings.helmi);
    EXPECT_EQ(several.rowLabels, one.rowLabels);
    ASSERT_EQ(several.files.size(), files.size());
    // Compared by position: each file's figures must land in its own row, whichever thread worked
    // on it.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const SpectrumFileFigures &a = one.files[i], &b = several.files[i];
        EXPECT_EQ(b.path, a.path) << i;
        EXPECT_EQ(StateOf(b), StateOf(a)) << i;
        EXPECT_EQ(b.size, a.size) << i;
        EXPECT_EQ(b.totalCounts, a.totalCounts) << i;
        EXPECT_EQ(b.clampedChannels, a.clampedChannels) << i;
        EXPECT_EQ(b.unreadableChannels, a.unreadableChannels) << i;
    }
    EXPECT_EQ(StateOf(one.files[3]), SpectrumFileState::Missing);
    EXPECT_EQ(StateOf(one.files[1]), SpectrumFileState::WrongSize);
    // File 4 is an "a" file with counts of 4000, which the multiplier turns into 400000000.
    EXPECT_GT(one.files[4].unreadableChannels, 0);  // normalised, too wide for GSAS readers
}

TEST(HelmiSpectrumPlot, RawVanadiumAndCorrectedCurves) {
    TempFolder folder;
    test::WriteBytes(folder / "run1a.dat", test::HelmiBytes({-5, 0, 3}));
    test::WriteBytes(folder / "vanadium.dat", test::HelmiBytes({0, 2}));
    const std::string path = (folder / "run1a.dat").string();
    ConversionSettings settings = HelmiSettings();

    SpectrumPlotData plot = HelmiSpectrumPlot(path, settings, settings.helmi);
    ASSERT_EQ(plot.curves.size(), 2u);  // the lift changes the spectrum
    // The first curve stays raw, the negative count included.
    EXPECT_EQ(plot.curves[0].values[0], -5);
    EXPECT_EQ(plot.curves[0].timeStep, 2);
    EXPECT_EQ(plot.curves[1].label, "run1a.dat lifted to non-negative values");
    EXPECT_EQ(plot.curves[1].values[0], 0);
    // Lifted by 5, the count 3 becomes 8.
    EXPECT_EQ(plot.curves[1].values[2], 8);

    AssignVanadium(settings, 0, (folder / "vanadium.dat").string());
    settings.helmi.multiplier = 10;
    plot = HelmiSpectrumPlot(path, settings, settings.helmi);
    // The vanadium curve goes between the raw and the corrected one, so the corrected curve moves
    // from index 1 to 2.
    ASSERT_EQ(plot.curves.size(), 3u);
    EXPECT_EQ(plot.curves[1].label, "vanadium.dat");
    EXPECT_EQ(plot.curves[1].values[0], 1);  // a vanadium channel of 0 divides as 1
    EXPECT_EQ(plot.curves[2].label, "run1a.dat normalized *10");
    // M = 2, K = 10: -5 x 20 / 1 = -100, 0, 3 x 20 / 2 = 30; lifted by 100.
    EXPECT_EQ(plot.curves[2].values[0], 0);
    EXPECT_EQ(plot.curves[2].values[2], 130);

    // With lifting and normalisation both off nothing is corrected, and the raw curve stands alone
    // although "a" still has its vanadium file and a multiplier of 10.
    settings.helmi.fixNegative = false;
    settings.helmi.normalizeSpectra = false;
    test::WriteBytes(folder / "run2a.dat", test::HelmiBytes({4}));
    EXPECT_EQ(
        HelmiSpectrumPlot((folder / "run2a.dat").string(), settings, settings.helmi).curves.size(),
        1u);
}

}  // namespace
}  // namespace vdx
