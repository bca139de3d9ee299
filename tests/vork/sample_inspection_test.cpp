// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/parameter_summary.h"
#include "core/run.h"
#include "core/system_paths.h"
#include "formats/gsas_file.h"
#include "instruments/data_views.h"
#include "instruments/instrument_registry.h"
#include "test_support.h"
#include "vork/byte_order_hint.h"
#include "vork/pole_coverage.h"
#include "vork/sample_inspection.h"
#include "vork/vork_spectrum_plot.h"

// The look at VORK data without converting it: the sample map's figures, the byte-order
// check of runs and inspections, the spectrum plots and the pole-figure coverage.

namespace vdx {
namespace {

using test::TempFolder;

// Apart from the projection test, these tests write small spectrum files into a temporary folder,
// then inspect, plot or convert them and compare the figures that come back. A sample's files form
// one flat list, detector after detector, and Cell turns a detector and position into the index:
// with 19 detectors of 72 positions, Cell(1, 5) is 77, the place of steel.B05. An inspection's
// result also feeds the state counts, the byte-order wording and the pole-figure coverage.
// Settings are changed in place between calls, so a later expectation depends on the assignments
// above it.
std::size_t Cell(int detector, int position) {
    return static_cast<std::size_t>(detector * PositionCount + position);
}

// Counts of which about half have a low-order byte of 128 or more, all below 32768.
std::vector<std::uint16_t> RealisticCounts() {
    // Read in the wrong byte order, a low byte of 128 or more becomes the high byte and the count
    // passes 32767; in the right order no count does. The byte-order tests below rest on this
    // contrast.
    return test::RampCounts(37, 300);
}

// Five files are written for the 1368 places of the sample, so that good, short, long, flagged and
// missing files are all met in a single inspection.
TEST(VorkSampleInspection, FindsMissingShortLongAndFlaggedFiles) {
    TempFolder folder;
    // The file is filled up to 6200 bytes, so the channels after the three counts are zero. That
    // is why the minimum below is 0 while the total is 1 + 2 + 3 = 6.
    test::WriteBytes(folder / "steel.A00", test::VorkBytes({1, 2, 3}));
    test::WriteBytes(folder / "steel.b05", test::VorkBytes({10}));  // found ignoring case
    // The last argument keeps the file at 50 channels of two bytes, which gives the size of 100
    // checked below.
    test::WriteBytes(folder / "steel.C07",
                     test::VorkBytes(std::vector<std::uint16_t>(50, 7), false, 50));
    test::WriteBytes(folder / "steel.D71", test::VorkBytes({7}) + "extra");
    test::WriteBytes(folder / "steel.S71", test::VorkBytes({0x8000, 0xFFFF}));

    ConversionSettings settings;
    settings.vork.lastDetector = "A";  // the ranges do not limit the map
    // One file of the sample is enough to start from: the other places are looked up under the
    // same sample name.
    const SampleInspection sample =
        InspectVorkSample((folder / "steel.A00").string(), settings, settings.vork);
    ASSERT_EQ(sample.files.size(), 1368u);
    EXPECT_EQ(sample.title, "Sample steel");
    EXPECT_EQ(sample.readAs, "VORK original spectra (big-endian)");
    EXPECT_EQ(sample.rowLabels.front(), "A");
    EXPECT_EQ(sample.rowLabels.back(), "S");
    EXPECT_EQ(sample.columnLabels[7], "07");

    const SpectrumFileFigures& first = sample.At(0, 0);
    EXPECT_EQ(StateOf(first), SpectrumFileState::Present);
    EXPECT_EQ(first.totalCounts, 6);
    EXPECT_EQ(first.maximum, 3);
    EXPECT_EQ(first.minimum, 0);
    EXPECT_EQ(first.size, 6200u);

    const SpectrumFileFigures& lower = sample.files[Cell(1, 5)];
    EXPECT_EQ(lower.name, "steel.B05");
    // Where names ignore case, the name asked for finds the file; elsewhere its own.
    EXPECT_EQ(lower.path, (folder / (FileNamesIgnoreCase() ? "steel.B05" : "steel.b05")).string());
    EXPECT_EQ(StateOf(lower), SpectrumFileState::Present);

    const SpectrumFileFigures& shorter = sample.files[Cell(2, 7)];
    EXPECT_EQ(StateOf(shorter), SpectrumFileState::WrongSize);
    EXPECT_EQ(shorter.size, 100u);
    // A wrong size does not stop the figures: they are taken from the 50 channels that were there.
    EXPECT_EQ(shorter.totalCounts, 7 * 50);

    const SpectrumFileFigures& longer = sample.files[Cell(3, 71)];
    EXPECT_EQ(StateOf(longer), SpectrumFileState::WrongSize);
    // The size is that of the whole file, 6200 bytes and the five of "extra", not just the part
    // that holds the spectrum.
    EXPECT_EQ(longer.size, 6205u);

    const SpectrumFileFigures& high = sample.files[Cell(18, 71)];
    EXPECT_EQ(StateOf(high), SpectrumFileState::HighCounts);
    // These two figures count channels within one file, whereas the sample's byte-order tally
    // counts files.
    EXPECT_EQ(high.highAsChosen, 2);
    EXPECT_EQ(high.highAsOther, 1);  // FF FF is high either way; 80 00 only big-endian

    EXPECT_EQ(StateOf(sample.files[Cell(0, 1)]), SpectrumFileState::Missing);
    const StateCounts counts = CountStates(sample);
    // 1368 places less the five files written. Files of a wrong size have their own state and are
    // not counted as missing.
    EXPECT_EQ(counts.Of(SpectrumFileState::Missing), 1363);
    // Five files were read. The 0x8000 and 0xFFFF of steel.S71 make it the one file with high
    // counts in the chosen order, and its FF FF makes it the one in the other order too.
    EXPECT_EQ(sample.byteOrder, (ByteOrderTally{5, 1, 1}));
}

// Ten little-endian files are inspected first as big-endian and then as what they are, to show
// that the tally, the states and the wording all follow the chosen type.
TEST(VorkSampleInspection, TellsASampleReadInTheWrongByteOrder) {
    TempFolder folder;
    for (int p = 0; p < 10; ++p) {
        test::WriteBytes(folder / ("prep.A0" + std::to_string(p)),
                         test::VorkBytes(RealisticCounts(), true));
    }
    ConversionSettings settings;
    const std::string file = (folder / "prep.A00").string();
    const SampleInspection wrong = InspectVorkSample(file, settings, settings.vork);
    // The tally holds the files read, those with high counts in the chosen order, and those with
    // high counts in the other order. It is relative to the choice, so choosing the other type
    // below turns {10, 10, 0} into {10, 0, 10}.
    EXPECT_EQ(wrong.byteOrder, (ByteOrderTally{10, 10, 0}));
    EXPECT_EQ(CountStates(wrong).Of(SpectrumFileState::HighCounts), 10);
    // Since the tally does not say which order was chosen, the caller has to pass the same order
    // that the inspection used, or the lines would name the wrong type.
    EXPECT_EQ(ByteOrderCheckLines(wrong.byteOrder, VorkByteOrder::Original),
              (std::vector<std::string>{
                  "Counts above 32767 in 10 of 10 files as VORK original spectra (big-endian), in "
                  "0 as VORK 'prepared' spectra (little-endian).",
                  "The spectra look like VORK 'prepared' (little-endian) files."}));
    EXPECT_EQ(ConvertAgainQuestion(VorkByteOrder::Original),
              "The spectra look like VORK 'prepared' (little-endian) files; convert again with "
              "that type?");

    settings.vork.preparedSpectra = true;
    const SampleInspection right = InspectVorkSample(file, settings, settings.vork);
    EXPECT_EQ(right.byteOrder, (ByteOrderTally{10, 0, 10}));
    EXPECT_EQ(ByteOrderCheckLines(right.byteOrder, VorkByteOrder::Prepared).back(),
              "The chosen type looks right.");
    EXPECT_EQ(CountStates(right).Of(SpectrumFileState::Present), 10);
}

TEST(VorkByteOrderLook, ReadsTheSampleOrInTheSingleFileModeTheOneFile) {
    TempFolder folder;
    // A00 (looked at) and A01 (not among the twelve) of the sample, and a file of any name.
    for (const char* name : {"prep.A00", "prep.A01", "prep.dat"}) {
        test::WriteBytes(folder / name, test::VorkBytes(RealisticCounts(), true));
    }
    ConversionSettings settings;
    // The name picked leads to the sample, of which A00 alone is both present and among the files
    // looked at; hence one file in the tally and not two.
    EXPECT_EQ(LookAtVorkByteOrder((folder / "prep.A01").string(), settings, settings.vork),
              (ByteOrderTally{1, 1, 0}));
    EXPECT_EQ(LookAtVorkByteOrder((folder / "prep.dat").string(), settings, settings.vork),
              (ByteOrderTally{1, 1, 0}));
    // Zero selects the single-file mode. No sample files named "right" exist here, so a tally of
    // one file shows that right.dat itself was read.
    settings.vork.multipleFiles = 0;
    test::WriteBytes(folder / "right.dat", test::VorkBytes(RealisticCounts()));
    EXPECT_EQ(LookAtVorkByteOrder((folder / "right.dat").string(), settings, settings.vork),
              (ByteOrderTally{1, 0, 1}));
    // The argument is the type that was chosen, and the text proposes the opposite one.
    EXPECT_EQ(ConvertAsThatTypeQuestion(VorkByteOrder::Prepared),
              "The spectra look like VORK original (big-endian) files. Convert them as that "
              "type?");
    EXPECT_EQ(ConvertAsOtherTypeChoice(VorkByteOrder::Prepared),
              "Convert as VORK original (big-endian)");
}

// The same two files are inspected without and with normalisation. Both are fine as raw counts,
// and the problems come only from the size of the normalised values.
TEST(VorkSampleInspection, FlagsWhatTheNormalisationWouldClampOrGsasReadersMisread) {
    TempFolder folder;
    test::WriteBytes(folder / "n.A00", test::VorkBytes({100}));
    // 30000 is below 32768, so the file is not flagged for high counts and any trouble must come
    // from the normalisation.
    test::WriteBytes(folder / "n.A01", test::VorkBytes(std::vector<std::uint16_t>(3100, 30000)));
    ConversionSettings settings;
    const std::string file = (folder / "n.A00").string();
    EXPECT_EQ(CountStates(InspectVorkSample(file, settings, settings.vork))
                  .Of(SpectrumFileState::Present),
              2);

    settings.vork.normalizeSpectra = true;
    settings.vork.multiplier = 100000;
    const SampleInspection sample = InspectVorkSample(file, settings, settings.vork);
    // 100000 x 890.12 x 100 / 4033 at channel 0 is about 2.2 million: more than six digits.
    const SpectrumFileFigures& small = sample.files[Cell(0, 0)];
    // About 2.2 million still fits into 32 bits, so nothing is clamped even though the number is
    // too long to be read back.
    EXPECT_EQ(small.clampedChannels, 0);
    // The other channels hold zero counts and stay zero after scaling, which leaves channel 0 as
    // the only one too long.
    EXPECT_EQ(small.unreadableChannels, 1);
    EXPECT_EQ(StateOf(small), SpectrumFileState::Unreadable);
    // 30000 counts everywhere pass the 32-bit range where the vanadium is small.
    const SpectrumFileFigures& large = sample.files[Cell(0, 1)];
    EXPECT_GT(large.clampedChannels, 0);
    // Where the vanadium is 4033, 30000 counts become about 662 million, far beyond six digits.
    // Clamped channels are included in this figure, as it covers all 3100.
    EXPECT_EQ(large.unreadableChannels, 3100);
    EXPECT_EQ(large.totalCounts, 3100 * 30000);  // the raw counts, as the map colours them
}

// Here the tally comes from a real conversion run instead of an inspection, and it must have the
// same meaning.
TEST(VorkRun, TalliesTheByteOrderOfTheFilesItReads) {
    TempFolder in, out;
    for (const char* name : {"prep.A00", "prep.A01", "prep.A02"}) {
        test::WriteBytes(in / name, test::VorkBytes(RealisticCounts(), true));
    }
    ConversionSettings settings;
    settings.makeProtocolFile = false;
    settings.vork.lastDetector = "A";
    settings.vork.lastPosition = 3;  // A03 is missing and not read
    RunMemory memory;
    // The host supplies the data file and the output folder that the run asks for, so no user is
    // needed.
    test::ScriptedHost host({.dataFiles = {(in / "prep.A00").string()}, .outputFolder = out.str()});
    RunOutcome outcome = RunSelectedInstrument(settings, memory, test::DefaultVorkSummary(), host);
    EXPECT_EQ(outcome.byteOrder, (ByteOrderTally{3, 3, 0}));
    EXPECT_EQ(JudgeByteOrder(outcome.byteOrder), ByteOrderVerdict::LooksSwapped);

    settings.vork.preparedSpectra = true;
    outcome = RunSelectedInstrument(settings, memory, test::DefaultVorkSummary(), host);
    // The second run reads the same three files again. Its tally starts anew: it is 3 files, not
    // 6.
    EXPECT_EQ(outcome.byteOrder, (ByteOrderTally{3, 0, 3}));
}

TEST(VorkSpectrumPlot, RawCountsAndWithNormalisationTheVanadiumAndTheResult) {
    TempFolder folder;
    // The file has 100 channels, and two of them are given. 4033 equals the vanadium value at
    // channel 2 of the table, so with a shift of 2 the division further down cancels out.
    test::WriteBytes(folder / "steel.C07", test::VorkBytes({4033, 0x8000}, false, 100));
    const std::string path = (folder / "steel.C07").string();
    ConversionSettings settings;
    SpectrumPlotData plot = VorkSpectrumPlot(path, settings, settings.vork);
    EXPECT_EQ(plot.title, "steel.C07 as VORK original spectra (big-endian)");
    EXPECT_TRUE(plot.error.empty());
    // The high channel is 0x8000 as chosen. In the other order it is the first one: 4033 is
    // 0x0FC1, and swapped it reads 0xC10F, which is 49423, while 0x8000 becomes 128.
    EXPECT_EQ(plot.notes,
              (std::vector<std::string>{
                  "The file does not hold 6200 bytes (200 read); missing channels are shown as 0.",
                  "1 channel above 32767 (1 as VORK 'prepared' spectra (little-endian))."}));
    ASSERT_EQ(plot.curves.size(), 1u);
    const SpectrumCurve& raw = plot.curves[0];
    EXPECT_EQ(raw.label, "steel.C07");
    ASSERT_EQ(raw.values.size(), 3100u);
    EXPECT_EQ(raw.values[0], 4033);
    EXPECT_EQ(raw.values[1], 32768);
    // Channel 100 is the first one beyond the 200 bytes of the file. The curve still has its full
    // length, filled with zeros.
    EXPECT_EQ(raw.values[100], 0);
    EXPECT_EQ(AxisValue(raw, 10, PlotAxis::TimeOfFlight), 704.0);  // (10 + 1) x 64, as in .gda
    EXPECT_EQ(AxisValue(raw, 10, PlotAxis::Channel), 10.0);

    settings.vork.normalizeSpectra = true;
    settings.vork.vanadiumShift = 2;
    plot = VorkSpectrumPlot(path, settings, settings.vork);
    // The order is fixed: raw counts, vanadium, result. The checks below pick the curves by index.
    ASSERT_EQ(plot.curves.size(), 3u);
    EXPECT_EQ(plot.curves[1].label, "Vanadium 2004 smoothed, shift 2");
    EXPECT_EQ(plot.curves[1].role, CurveRole::Vanadium);
    EXPECT_EQ(plot.curves[1].values[0], 4033.0);  // channel 2 of the table
    EXPECT_EQ(plot.curves[2].label, "steel.C07 normalized *1");
    EXPECT_EQ(plot.curves[2].role, CurveRole::Corrected);
    EXPECT_EQ(plot.curves[2].values[0], 890.0);  // 890.12469 x 4033 / 4033, rounded

    // A file that cannot be opened is reported in the plot's error text, which stays empty when
    // the plot succeeds.
    EXPECT_EQ(VorkSpectrumPlot((folder / "none.A00").string(), settings, settings.vork).error,
              "The file " + (folder / "none.A00").string() + " cannot be opened.");
}

// The distance from the centre is sqrt(2) sin(chi / 2), so chi = 90 gives sqrt(2) x 0.7071 = 1,
// the rim. Phi only turns the point, and 385 degrees falls on the same place as 25.
TEST(PoleCoverage, EqualAreaProjectionOfTheUpperHemisphere) {
    struct Case {
        double chi, phi, x, y;
    } cases[] = {
        {0, 123, 0, 0},  // the centre, whatever phi
        {90, 0, 1, 0},   // the rim
        {90, 90, 0, 1},  // counter-clockwise
        {90, 385, std::cos(25 * std::numbers::pi / 180),
         std::sin(25 * std::numbers::pi / 180)},  // unreduced phi
        {60, 180, -std::sqrt(2.0) * 0.5, 0},      // sqrt(2) sin(30 degrees)
    };
    for (const auto& c : cases) {
        const DiscPoint at = EqualAreaProjection(c.chi, c.phi);
        // A tolerance is needed because the sine and cosine of rounded angles miss exact zeros by
        // about 1e-16.
        EXPECT_NEAR(at.x, c.x, 1e-12) << c.chi << " " << c.phi;
        EXPECT_NEAR(at.y, c.y, 1e-12) << c.chi << " " << c.phi;
    }
}

TEST(PoleCoverage, PointsOfASampleAndOfASingleFile) {
    TempFolder folder;
    test::WriteBytes(folder / "steel.B05", test::VorkBytes({2, 3}));
    ConversionSettings settings;
    const PoleFigureCoverage coverage = VorkSampleCoverage(
        InspectVorkSample((folder / "steel.B05").string(), settings, settings.vork));
    // Missing files get a point as well, so a point has the same index as its file and Cell serves
    // for both lists.
    ASSERT_EQ(coverage.points.size(), 1368u);
    const PoleFigurePoint& found = coverage.points[Cell(1, 5)];
    EXPECT_EQ(found.label, "steel.B05");
    EXPECT_FLOAT_EQ(found.chi, 85.0f);
    EXPECT_NEAR(found.phi, 1.4, 1e-4);  // as the MAUD script has it
    EXPECT_EQ(found.totalCounts, 5);
    EXPECT_EQ(found.state, SpectrumFileState::Present);
    EXPECT_EQ(coverage.points[Cell(18, 71)].state, SpectrumFileState::Missing);
    EXPECT_EQ(coverage.points[Cell(18, 71)].filesFound, 0);

    // In the single-file mode the inspection no longer spreads out to the sample: one file gives
    // one point.
    settings.vork.multipleFiles = false;
    const SampleInspection single = InspectDataFiles({(folder / "steel.B05").string()}, settings);
    ASSERT_EQ(single.files.size(), 1u);
    const PoleFigureCoverage one = VorkSampleCoverage(single);
    ASSERT_EQ(one.points.size(), 1u);
    // This is the 1.4 degrees from above plus a full turn. The angle is kept unreduced, and the
    // projection puts both at the same place.
    EXPECT_NEAR(one.points[0].phi, 361.4, 1e-4);  // the single-file conversion's angle
}

TEST(DataViews, ChooseTheReaderByFileAndInstrument) {
    TempFolder folder;
    test::WriteBytes(folder / "s.A00", test::VorkBytes({9}));
    Protocol protocol;
    NullProgress progress;
    // Inside a TEST body plain "Run" would find the member function testing::Test::Run, so the
    // type needs its namespace.
    vdx::Run run(protocol, progress);
    run.outputFolder = folder.str();
    GsasDataFile data = CreateGsasDataFile(run, "s_A00.GDA");
    std::string text;
    WriteGsasDataFile(run, data, text, "s.A00", 3, Spectrum(3100, 4), {45, 44}, 3100, 64);

    ConversionSettings settings;
    // The settings are still at their defaults, under which s.A00 is read as VORK below; the .GDA
    // file is nevertheless read as GSAS data.
    SpectrumPlotData gsas = SpectrumPlotOf((folder / "s_A00.GDA").string(), settings);
    ASSERT_EQ(gsas.curves.size(), 1u);
    EXPECT_EQ(gsas.notes, (std::vector<std::string>{"GSAS data file, bank 3: s.A00"}));
    EXPECT_EQ(gsas.curves[0].values[0], 4);
    EXPECT_EQ(AxisValue(gsas.curves[0], 0, PlotAxis::TimeOfFlight), 64.0);  // the BANK line's

    EXPECT_EQ(SpectrumPlotOf((folder / "s.A00").string(), settings).curves.at(0).values[0], 9);
    EXPECT_EQ(InspectDataFiles({(folder / "s.A00").string()}, settings).files.size(), 1368u);
    // Only the instrument changes. The same path that gave a VORK sample of 1368 files is now
    // inspected as a HELMI file.
    settings.diffractometer = DiffractometerKind::Helmi;
    EXPECT_EQ(InspectDataFiles({(folder / "s.A00").string()}, settings).title, "HELMI files");
}

}  // namespace
}  // namespace vdx
