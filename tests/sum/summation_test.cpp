// SPDX-License-Identifier: GPL-3.0-or-later
#include "sum/summation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/system_paths.h"
#include "sum/sample_listing.h"
#include "sum/sum_coverage.h"
#include "sum_fixtures.h"
#include "test_support.h"

namespace vdx {
namespace {

using test::SummedValues;
using test::VorkBytes;

// Checks SumUp, which adds the spectra of up to three samples into one output file per detector
// letter and position, and the small functions for rotation, rounding, messages and the overwrite
// check. SumFixture supplies scratch folders, and a test chooses data files, writes spectra, calls
// Run and reads the output folder back. Inputs outlive a run: SumUp stores the output name and
// replaces missing monitor counts and coefficients in them, so a second run starts from what the
// first one left. Spectra hold 3100 channels of two bytes, and there are 19 x 72 = 1368 possible
// output files.
constexpr std::array<SumFileKind, 3> AllOriginal = {SumFileKind::Original, SumFileKind::Original,
                                                    SumFileKind::Original};
constexpr std::array<std::int32_t, 3> NoRotation = {0, 0, 0};

// A spectrum whose first channels hold `first` and whose other channels are 0.
std::string Spectrum(std::vector<std::uint16_t> first, bool prepared = false) {
    return VorkBytes(first, prepared);
}

// The summed spectrum files in a folder, without the sum's protocols.
std::vector<std::string> SummedNamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // The names are moved out of the temporary list, which the loop keeps alive until it ends, and
    // they stay sorted, so tests can compare them with fixed lists.
    for (std::string& name : test::FileNamesIn(folder)) {
        if (!name.ends_with("_protocol.txt")) names.push_back(std::move(name));
    }
    return names;
}

// Three sample folders and an output folder in one scratch folder.
struct SumFixture {
    // Must stay the first member: the paths below are built from it, and being destroyed last it
    // keeps the folder in place while the other members still exist.
    test::TempFolder root;
    std::filesystem::path one = root / "one";
    std::filesystem::path two = root / "two";
    std::filesystem::path three = root / "three";
    std::filesystem::path out = root / "out";
    SumInputs inputs;
    test::RecordingProgress progress;
    Cancellation cancellation;

    // The output folder is set before any data file is chosen. Otherwise choosing sample 1 would
    // make its own folder the output folder.
    SumFixture() {
        for (const auto& folder : {one, two, three, out}) std::filesystem::create_directory(folder);
        SelectOutputFolder(inputs, out.string());
    }
    void Write(const std::filesystem::path& folder, const std::string& name,
               std::string_view bytes) {
        test::WriteBytes(folder / name, bytes);
    }
    // Works on the fixture's own inputs, so the changes SumUp makes to them can be checked
    // afterwards and carry over into the next Run. The empty default name means that the stored
    // output name is used.
    SumResult Run(std::array<SumFileKind, 3> kinds = AllOriginal,
                  std::array<std::int32_t, 3> rotations = NoRotation, std::string_view name = "") {
        return SumUp(inputs, kinds, rotations, name, progress, &cancellation);
    }
};

TEST(SumRotation, StepsAreTruncatedAndPositionsWrap) {
    struct Case {
        std::int32_t degrees;
        int output;
        int source;
    } cases[] = {
        {0, 0, 0},     {0, 71, 71},  {-5, 0, 1},    {-5, 71, 0},    {10, 0, 70},
        {10, 5, 3},    {7, 0, 71},   {-7, 0, 1},    {4, 9, 9},      {180, 0, 36},
        {-180, 0, 36}, {180, 40, 4}, {-180, 40, 4}, {-180, 71, 35}, {180, 71, 35},
    };
    // One step is 5 degrees, cut towards zero, so 7 and -7 degrees give 1 and -1, and 4 gives 0.
    // The source is the output position less the steps, wrapped into 0 to 71: at 10 degrees output
    // 0 reads 0 - 2 = -2, which is 70. Half a turn gives the same source in both directions.
    for (const auto& c : cases) {
        EXPECT_EQ(SourcePosition(c.output, RotationSteps(c.degrees)), c.source)
            << c.degrees << " degrees, output " << c.output;
    }
}

TEST(SumOutputValue, ClipsAtTheTopRoundsHalfUpAndClampsAtTheBottom) {
    struct Case {
        double sum;
        std::int16_t value;
    } cases[] = {
        {0.0, 0},
        {2.5, 3},
        {2.4999, 2},
        {-2.5, -2},
        {-2.6, -3},
        {32767.0, 32767},
        {32767.4, 32767},
        {32768.0, 32767},
        {1e12, 32767},
        {-32768.4, -32768},
        {-40000.0, -32768},
        {-1e300, -32768},
        {std::numeric_limits<double>::infinity(), 32767},
        {-std::numeric_limits<double>::infinity(), -32768},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    // Halves go upwards, not away from zero: 2.5 becomes 3 but -2.5 becomes -2. Sums outside the
    // 16-bit range, infinities included, stop at the nearer limit, and a sum that is no number
    // gives 0.
    for (const auto& c : cases) EXPECT_EQ(SummedChannelValue(c.sum), c.value) << c.sum;
}

TEST(SumUp, AddsCorrectedSpectraOfTheTakingPartSamples) {
    SumFixture f;
    SelectDataFile(f.inputs, 1, (f.one / "steel.A00").string());
    SelectDataFile(f.inputs, 3, (f.three / "iron.A00").string());
    // Sample 1, original files: monitor count 200 everywhere but at 06, where it is missing,
    // and coefficient 0.5 for detector B. A01 only sample 1 has, B05 only sample 3.
    auto& one = f.inputs.samples[0];
    // A monitor count of 0 stands for a missing one. Position 6 gets it so that the replacement
    // can be seen both in B06 and in the stored table.
    one.monitorsByPosition.fill(200);
    one.monitorsByPosition[6] = 0;
    one.coefficientsByDetector[0] = 1.0;
    one.coefficientsByDetector[1] = 0.5;
    f.Write(f.one, "steel.A00", Spectrum({10, 20, 65535}));
    f.Write(f.one, "steel.A01", Spectrum({1, 2, 3}));
    f.Write(f.one, "steel.B06", Spectrum({7}));
    // Sample 3, 'prepared' files, no monitor or coefficients file: raw values.
    f.Write(f.three, "iron.A00", Spectrum({1, 2, 3}, true));
    f.Write(f.three, "iron.B05", Spectrum({4, 5, 6}, true));
    f.Write(f.three, "iron.B06", Spectrum({7}, true));
    // An older output of the same name must be replaced, not kept or appended to.
    f.Write(f.out, "SumSample.A00", "old");

    // Sample 2 has no data file and takes no part; its file kind is passed but has no effect.
    SumResult result = f.Run({SumFileKind::Original, SumFileKind::Original, SumFileKind::Prepared});

    EXPECT_TRUE(result.ran);
    // One step for each output file and taking-part sample, and one final step. Steps are counted
    // for files that do not exist as well, so the maximum depends only on the number of samples.
    EXPECT_EQ(f.progress.maximum(), 2 * 1368 + 1);
    EXPECT_EQ(f.progress.position(), 2 * 1368 + 1);
    EXPECT_EQ(result.FilesWritten(), 4);
    EXPECT_TRUE(result.filesNotWritten.empty());
    const std::vector<std::string> written = {"SumSample.A00", "SumSample.A01", "SumSample.B05",
                                              "SumSample.B06"};
    EXPECT_EQ(SummedNamesIn(f.out), written);
    EXPECT_EQ(result.writtenFiles, written);  // in file order, across the threads' parts
    auto a00 = SummedValues(f.out / "SumSample.A00");
    ASSERT_EQ(a00.size(), 3100u);
    // Where counts and coefficients equal the reference values the factor is 1: 10 + 1 and 20 + 2
    // are plain sums, while 65535 + 3 is cut to 32767, the largest value a signed channel can
    // hold.
    EXPECT_EQ(std::vector<std::int16_t>(a00.begin(), a00.begin() + 4),
              (std::vector<std::int16_t>{11, 22, 32767, 0}));
    auto a01 = SummedValues(f.out / "SumSample.A01");
    EXPECT_EQ(std::vector<std::int16_t>(a01.begin(), a01.begin() + 4),
              (std::vector<std::int16_t>{1, 2, 3, 0}));
    auto b05 = SummedValues(f.out / "SumSample.B05");
    EXPECT_EQ(std::vector<std::int16_t>(b05.begin(), b05.begin() + 4),
              (std::vector<std::int16_t>{4, 5, 6, 0}));
    // Sample 1's monitor count at 06 was missing: used as 1, so 7 x 200 / (1 x 0.5) + 7.
    EXPECT_EQ(SummedValues(f.out / "SumSample.B06")[0], 2807);
    // The replacement is written back into the inputs, not just used for the calculation.
    EXPECT_EQ(one.monitorsByPosition[6], 1);
}

TEST(SumUp, ReplacesOnlyTheMissingValuesItUses) {
    SumFixture f;
    SelectDataFile(f.inputs, 1, (f.one / "steel.C07").string());
    f.Write(f.one, "steel.C07", Spectrum({3}));
    SumResult result = f.Run();
    EXPECT_EQ(result.FilesWritten(), 1);
    EXPECT_EQ(SummedValues(f.out / "SumSample.C07")[0], 3);

    const auto& sample = f.inputs.samples[0];
    // A file is scaled by the monitor count at position 0 over that at its own position. For C07
    // those are positions 0 and 7, and only these two zeros become 1; the other positions keep
    // their 0.
    for (int p = 0; p < 72; ++p) {
        EXPECT_EQ(sample.monitorsByPosition[static_cast<std::size_t>(p)], p == 0 || p == 7 ? 1 : 0)
            << p;
    }
    // The same holds for the coefficients: detector A, at index 0, is the reference, and C, at
    // index 2, is the file's own.
    for (int d = 0; d < 19; ++d) {
        EXPECT_EQ(sample.coefficientsByDetector[static_cast<std::size_t>(d)],
                  d == 0 || d == 2 ? 1.0 : 0.0)
            << d;
    }
    // The listing shows the table as stored, replacements included.
    f.inputs.samples[0].monitorFile = "/data/steel.prot";
    // With a monitor file named, the listing prints the table instead of the sentence that all
    // coefficients are 1. Eight lines come before position 0.
    std::vector<std::string> lines = ListSampleInput(f.inputs, 1, '.');
    EXPECT_EQ(lines[8], "0:  1");
    EXPECT_EQ(lines[9], "1:  0");
}

TEST(SumUp, RotationMovesSourcePositionsNotLetters) {
    SumFixture f;
    SelectDataFile(f.inputs, 1, (f.one / "steel.A00").string());
    SelectDataFile(f.inputs, 2, (f.two / "iron.A00").string());
    f.Write(f.one, "steel.A00", Spectrum({100}));
    f.Write(f.one, "steel.A01", Spectrum({101}));
    f.Write(f.two, "iron.A36", Spectrum({236}));
    f.Write(f.two, "iron.B36", Spectrum({336}));

    // At -5 degrees output 00 reads source 01 and output 71 reads source 00; at 180 degrees output
    // 00 reads source 36. That makes three outputs: A00 from both samples, A71 from the first and
    // B00 from the second.
    SumResult result = f.Run(AllOriginal, {-5, 180, 0});
    EXPECT_EQ(result.FilesWritten(), 3);
    EXPECT_EQ(SummedValues(f.out / "SumSample.A00")[0], 101 + 236);  // 01 and 36 feed 00
    EXPECT_EQ(SummedValues(f.out / "SumSample.A71")[0], 100);
    EXPECT_EQ(SummedValues(f.out / "SumSample.B00")[0], 336);

    SumFixture g;
    SelectDataFile(g.inputs, 1, (g.one / "steel.A00").string());
    g.Write(g.one, "steel.A36", Spectrum({236}));
    // Half a turn backwards must find position 36 as well, which fails if the wrap handles only
    // one direction.
    EXPECT_EQ(g.Run(AllOriginal, {-180, 0, 0}).FilesWritten(), 1);
    EXPECT_EQ(SummedValues(g.out / "SumSample.A00")[0], 236);
}

TEST(SumUp, ReadsExactlyTheFirst6200BytesAndZeroFillsShortFiles) {
    SumFixture f;
    SelectDataFile(f.inputs, 1, (f.one / "steel.A00").string());
    std::vector<std::uint16_t> counts(3100, 9);
    // Only 50 of the 3100 channels are stored. Channel 49 is thus the last with a count, and from
    // channel 50 on the output must hold zeros, not leftovers of another read.
    f.Write(f.one, "steel.A00", VorkBytes(counts, false, 50));  // 100 bytes
    // Two bytes too many: they would form a channel 3100, which must neither be summed nor
    // lengthen the output.
    f.Write(f.one, "steel.A01", VorkBytes(counts, false) + "\x7f\x7f");
    f.Run();
    auto shortFile = SummedValues(f.out / "SumSample.A00");
    ASSERT_EQ(shortFile.size(), 3100u);
    EXPECT_EQ(shortFile[49], 9);
    EXPECT_EQ(shortFile[50], 0);
    EXPECT_EQ(shortFile[3099], 0);
    EXPECT_EQ(test::ReadBytes(f.out / "SumSample.A01").size(), 6200u);
    EXPECT_EQ(SummedValues(f.out / "SumSample.A01")[3099], 9);
}

TEST(SumUp, FindsInputFilesIgnoringLetterCase) {
    SumFixture f;
    SelectDataFile(f.inputs, 1, (f.one / "steel.a00").string());
    f.Write(f.one, "steel.a00", Spectrum({5}));
    // Both the name and the detector letter differ in case from the chosen file, so a lookup that
    // compares exact names would miss it on a file system that tells cases apart.
    f.Write(f.one, "STEEL.b03", Spectrum({6}));
    EXPECT_EQ(f.Run().FilesWritten(), 2);
    EXPECT_EQ(SummedValues(f.out / "SumSample.A00")[0], 5);
    EXPECT_EQ(SummedValues(f.out / "SumSample.B03")[0], 6);
}

TEST(SumUp, NegativeFactorsAreClampedInTheFile) {
    SumFixture f;
    SelectDataFile(f.inputs, 1, (f.one / "steel.A00").string());
    // The factor at position 1 is -4 / 2 = -2, since a negative count is used as it stands and not
    // taken for a missing one. The counts 1 and 20000 become -2 and -40000, the latter clamped to
    // -32768.
    f.inputs.samples[0].monitorsByPosition[0] = -4;
    f.inputs.samples[0].monitorsByPosition[1] = 2;
    f.Write(f.one, "steel.A01", Spectrum({1, 20000}));
    f.Run();
    auto values = SummedValues(f.out / "SumSample.A01");
    EXPECT_EQ(values[0], -2);
    EXPECT_EQ(values[1], -32768);
    // Bytes 2 and 3 are the second channel, low byte first. The length is given to the string
    // because the literal begins with a zero byte, at which it would otherwise end.
    EXPECT_EQ(test::ReadBytes(f.out / "SumSample.A01").substr(2, 2), std::string("\x00\x80", 2));
}

TEST(SumUp, WithoutSampleOneNothingHappens) {
    SumFixture f;
    SelectDataFile(f.inputs, 2, (f.two / "iron.A00").string());
    f.Write(f.two, "iron.A00", Spectrum({5}));
    // Sample 2 is ready to be summed, but sample 1 is required. The run is skipped without a
    // refusal text, and the name "Other" must not be stored.
    SumResult result = f.Run(AllOriginal, NoRotation, "Other");
    EXPECT_FALSE(result.ran);
    EXPECT_TRUE(result.refusal.empty());
    EXPECT_EQ(f.progress.starts(), 0);
    EXPECT_EQ(f.inputs.sumOutputName, "SumSample");
    EXPECT_TRUE(test::FileNamesIn(f.out).empty());
}

TEST(SumUp, AnEmptyNameTextKeepsTheLastName) {
    SumFixture f;
    SelectDataFile(f.inputs, 1, (f.one / "steel.A00").string());
    f.Write(f.one, "steel.A00", Spectrum({5}));
    // The name given to the second run is stored in the inputs, and the third run, with an empty
    // text, takes it up again. It writes Total.A00 once more, so two spectra remain after three
    // runs.
    f.Run(AllOriginal, NoRotation, "");
    f.Run(AllOriginal, NoRotation, "Total");
    SumResult result = f.Run(AllOriginal, NoRotation, "");
    EXPECT_EQ(result.outputName, "Total");
    EXPECT_EQ(f.inputs.sumOutputName, "Total");
    EXPECT_EQ(SummedNamesIn(f.out), (std::vector<std::string>{"SumSample.A00", "Total.A00"}));
}

TEST(SumUp, CountsTheFilesItCannotWrite) {
    SumFixture f;
    SelectDataFile(f.inputs, 1, (f.one / "steel.A00").string());
    f.Write(f.one, "steel.A00", Spectrum({5}));
    f.Write(f.one, "steel.A01", Spectrum({5}));
    f.Write(f.one, "steel.A02", Spectrum({5}));
    // A file cannot replace a folder of the same name. The run must go on past A01 and still write
    // A02.
    std::filesystem::create_directory(f.out / "SumSample.A01");  // a folder is in the way

    SumResult result = f.Run();
    EXPECT_EQ(result.FilesWritten(), 2);
    EXPECT_EQ(result.filesNotWritten, std::vector<std::string>{"SumSample.A01"});
    EXPECT_EQ(UnwrittenFilesMessage(result),
              "1 summed file could not be written to the folder " + f.out.string() + "!");

    // A folder in the way gives the system no reason to tell.
    EXPECT_TRUE(result.writeFailure.empty());
    // As there is no reason to tell, the report ends with the line for the protocol, which was
    // written although one spectrum was not.
    EXPECT_EQ(SumCompletionReport(result).back(), "Protocol: SumSample_protocol.txt");

    // The output folder is not created by the run: every write fails, the protocol's included.
    SelectOutputFolder(f.inputs, (f.root / "missing").string());
    result = f.Run();
    EXPECT_EQ(result.FilesWritten(), 0);
    EXPECT_EQ(result.filesNotWritten.size(), 3u);
    EXPECT_EQ(UnwrittenFilesMessage(result), "3 summed files could not be written to the folder " +
                                                 (f.root / "missing").string() + "!");
    // The bar still reaches its end, here with one sample, since a failed write counts as a
    // finished step.
    EXPECT_EQ(f.progress.position(), 1368 + 1);
    // The system's reason, told once for the summed files and the protocol.
    EXPECT_FALSE(result.writeFailure.empty());
    const std::vector<std::string> report = SumCompletionReport(result);
    EXPECT_EQ(report[report.size() - 2],
              "The protocol SumSample_protocol.txt could not be written!");
    EXPECT_EQ(report.back(), "Files could not be written: " + result.writeFailure);
}

TEST(SumUp, TalliesEachSamplesByteOrderAsALookAtAllItsFilesDoes) {
    // The hint after a sum comes from the summation's own reads: each sample's tally must be
    // that of the look that reads all its files, whatever the rotation, with files missing,
    // cut short, too long, found under another letter case or read in the wrong order.
    SumFixture f;
    SelectDataFile(f.inputs, 1, (f.one / "steel.A00").string());
    SelectDataFile(f.inputs, 2, (f.two / "iron.A00").string());
    SelectDataFile(f.inputs, 3, (f.three / "lead.A00").string());
    // The same counts are used for files of all three samples, so differences in the verdicts come
    // from the byte order alone.
    const std::vector<std::uint16_t> ramp = test::RampCounts(37, 300);
    f.Write(f.one, "steel.A00", VorkBytes(ramp));
    f.Write(f.one, "steel.B05", VorkBytes({40000, 7}));  // one high count as chosen
    f.Write(f.one, "STEEL.S71", VorkBytes(ramp, false, 20));
    for (const char* name : {"iron.A00", "iron.A01", "iron.C10", "iron.S70"}) {
        f.Write(f.two, name, VorkBytes(ramp, true));  // read as original: swapped
    }
    // The bytes added behind the last channel would count as very high values if they were
    // tallied.
    f.Write(f.three, "lead.A71", VorkBytes(ramp, true) + std::string(800, '\xff'));
    f.Write(f.three, "lead.G33", VorkBytes(ramp, true));
    const std::array<SumFileKind, 3> kinds = {SumFileKind::Original, SumFileKind::Original,
                                              SumFileKind::Prepared};

    // The rotations differ between the samples, so files are read in another order and for other
    // outputs than in the separate look, which does not take a rotation.
    const SumResult result = f.Run(kinds, {0, 10, -5});

    for (int sample = 1; sample <= 3; ++sample) {
        const auto index = static_cast<std::size_t>(sample - 1);
        // The look is given the same file kind as the sum. With a different kind it would judge
        // the bytes in the other order and the tallies could not agree.
        const std::optional<SampleInspection> look =
            InspectSumSample(f.inputs, sample, kinds[index]);
        ASSERT_TRUE(look.has_value());
        EXPECT_EQ(result.byteOrder[index], look->byteOrder) << "sample " << sample;
    }
    // The third file is STEEL.S71, found despite its letter case and its 20 channels. The one
    // flagged file is B05 with its count of 40000.
    EXPECT_EQ(result.byteOrder[0].files, 3);
    EXPECT_EQ(result.byteOrder[0].flaggedAsChosen, 1);
    // Samples 2 and 3 hold prepared files, but only sample 3 is declared so. Sample 2 is read with
    // its bytes swapped and must be reported.
    EXPECT_EQ(JudgeByteOrder(result.byteOrder[1]), ByteOrderVerdict::LooksSwapped);
    EXPECT_EQ(JudgeByteOrder(result.byteOrder[2]), ByteOrderVerdict::LooksRight);
}

TEST(SumUp, NamesTwoSamplesAsBothAndMoreAsAll) {
    struct Case {
        int samples;
        std::string message;
        std::vector<std::string> protocolLines;
    } cases[] = {
        {2,
         "1 summed file holds fewer than both samples: its counts are those of the samples that "
         "had the file, lower than the others' (see SumSample_protocol.txt)",
         {"Files fed by fewer than both samples: written as the sum of the samples that had the "
          "file",
          "Summed files from fewer than both samples: 1"}},
        {3,
         "1 summed file holds fewer than all 3 samples: its counts are those of the samples that "
         "had the file, lower than the others' (see SumSample_protocol.txt)",
         {"Files fed by fewer than all samples: written as the sum of the samples that had the "
          "file",
          "Summed files from fewer than all samples: 1"}},
    };
    for (const Case& c : cases) {
        SumFixture f;
        const std::filesystem::path folders[] = {f.one, f.two, f.three};
        for (int i = 0; i < c.samples; ++i) {
            SelectDataFile(f.inputs, i + 1, (folders[i] / "s.A00").string());
            f.Write(folders[i], "s.A00", Spectrum({5}));
        }
        // A00 is fed by every chosen sample, while A01 lacks all but the first. This gives exactly
        // one partial sum in both cases.
        f.Write(f.one, "s.A01", Spectrum({5}));  // sample 1's alone

        const SumResult result = f.Run();
        EXPECT_EQ(PartialSumsMessage(result), c.message) << c.samples;
        const std::string protocol = test::ReadBytes(f.out / "SumSample_protocol.txt");
        for (const std::string& line : c.protocolLines) {
            // The line breaks on both sides make sure that a whole protocol line matches, so "all
            // samples" cannot pass as part of a longer line.
            EXPECT_NE(protocol.find("\r\n" + line + "\r\n"), std::string::npos)
                << c.samples << ": " << line << "\n"
                << protocol;
        }
    }
}

TEST(SumUp, AFolderInUseByAnotherRunIsRefusedBeforeAnythingChanges) {
    SumFixture f;
    SelectDataFile(f.inputs, 1, (f.one / "steel.A00").string());
    f.Write(f.one, "steel.A00", Spectrum({5}));
    SelectOutputFolder(f.inputs, f.out.string());
    {
        // Stands for another run by holding the folder's lock until the end of this block. The run
        // after the block succeeds only because the lock has been released by then.
        const FolderLock otherRun(f.out.string());
        SumResult result = f.Run(AllOriginal, NoRotation, "Other");
        EXPECT_FALSE(result.ran);
        EXPECT_EQ(result.refusal, FolderInUseMessage(f.out.string()));
        EXPECT_EQ(f.progress.starts(), 0);
        EXPECT_EQ(f.inputs.sumOutputName, "SumSample");
        // All names are looked at here, not just the spectra, so a protocol left by the refused
        // run would show up too.
        EXPECT_TRUE(test::FileNamesIn(f.out).empty());
    }
    EXPECT_EQ(f.Run(AllOriginal, NoRotation, "Other").FilesWritten(), 1);
}

TEST(SumUp, SumsAlikeOnOneThreadAndOnSeveral) {
    // Inputs and unwritable outputs spread over the whole range of output files, so that
    // every part of a run on several threads has some of them.
    SumFixture f;
    SelectDataFile(f.inputs, 1, (f.one / "steel.A00").string());
    SelectDataFile(f.inputs, 2, (f.two / "iron.A00").string());
    for (const char* name : {"steel.A00", "steel.A05", "steel.G30", "steel.M44", "steel.S71"}) {
        f.Write(f.one, name, Spectrum({7, 700, 7000}));
    }
    for (const char* name : {"iron.B09", "iron.S70", "iron.M45"}) {
        f.Write(f.two, name, Spectrum({1, 2, 3}, true));
    }
    // The even positions keep their 0, so the run has missing counts to replace at positions
    // spread over the whole range.
    for (std::size_t p = 1; p < 72; p += 2) f.inputs.samples[0].monitorsByPosition[p] = 900;
    f.inputs.samples[1].monitorsByPosition = {};
    f.inputs.samples[0].coefficientsByDetector[6] = 0.5;
    // A run writes its replacements into the inputs. The second run must start from this copy, or
    // it would find the gaps already filled and prove nothing about replacing them on several
    // threads.
    const SumInputs before = f.inputs;
    for (const char* name : {"SumSample.A05", "SumSample.S71"}) {
        std::filesystem::create_directory(f.out / name);  // a folder is in the way
    }
    const std::array<SumFileKind, 3> kinds = {SumFileKind::Original, SumFileKind::Prepared,
                                              SumFileKind::Original};
    const std::array<std::int32_t, 3> rotations = {0, -5, 0};

    SumResult one;
    {
        // Holds for this block only, so the later run is free to use several threads.
        test::WorkThreadLimit limit(1);
        one = f.Run(kinds, rotations);
    }
    const SumInputs afterOne = f.inputs;
    std::map<std::string, std::vector<std::int16_t>> written;
    for (const std::string& name : SummedNamesIn(f.out)) {
        // The two folders in the way are listed among the names as well and must stay for the
        // second run. The spectra are removed, so that a file the second run fails to write cannot
        // be mistaken for its result.
        if (std::filesystem::is_regular_file(f.out / name)) {
            written[name] = SummedValues(f.out / name);
            std::filesystem::remove(f.out / name);
        }
    }
    f.inputs = before;
    SumResult several = f.Run(kinds, rotations);

    // A00, G30 and M44 come from sample 1. Sample 2, turned by one position, adds B08 and S69 and
    // shares M44. A05 and S71 are blocked, which leaves five.
    EXPECT_EQ(one.FilesWritten(), 5);  // iron.M45 turned onto steel.M44; two outputs blocked
    EXPECT_EQ(one.filesNotWritten, (std::vector<std::string>{"SumSample.A05", "SumSample.S71"}));
    EXPECT_EQ(several.FilesWritten(), one.FilesWritten());
    EXPECT_EQ(several.filesNotWritten, one.filesNotWritten);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.inputs.samples[i].monitorsByPosition, afterOne.samples[i].monitorsByPosition);
        EXPECT_EQ(f.inputs.samples[i].coefficientsByDetector,
                  afterOne.samples[i].coefficientsByDetector);
    }
    // Makes sure that replacements took place at all; without any, the comparisons above would
    // hold trivially.
    EXPECT_NE(afterOne.samples[1].monitorsByPosition, before.samples[1].monitorsByPosition);
    ASSERT_EQ(written.size(), 5u);
    for (const auto& [name, values] : written) {
        EXPECT_EQ(SummedValues(f.out / name), values) << name;
    }
    // Besides them only the two folders in the way: the threads' temporary folders are gone.
    EXPECT_EQ(SummedNamesIn(f.out).size(), written.size() + 2);
    EXPECT_EQ(f.progress.position(), 2 * 1368 + 1);
}

TEST(SumUp, CancelStopsAfterTheFilesInProgress) {
    // Two samples, so two steps per output file; Cancel when the bar reaches 6.
    auto prepare = [](SumFixture& f) {
        // Both samples have all 72 files of detector A and none of the others, so each of the
        // first 72 outputs is a sum of two.
        SelectDataFile(f.inputs, 1, (f.one / "steel.A00").string());
        SelectDataFile(f.inputs, 2, (f.two / "iron.A00").string());
        for (int p = 0; p < 72; ++p) {
            const std::string position{char('0' + p / 10), char('0' + p % 10)};
            f.Write(f.one, "steel.A" + position, Spectrum({5}));
            f.Write(f.two, "iron.A" + position, Spectrum({6}));
        }
        // The cancellation is raised by the progress itself, which makes the moment repeatable:
        // two steps per file put step 6 at the end of the third file.
        f.progress.CancelAt(6, f.cancellation);
    };
    {
        test::WorkThreadLimit limit(1);
        SumFixture f;
        prepare(f);
        SumResult result = f.Run();
        EXPECT_TRUE(result.cancelled);
        // The third file is already complete when the cancel arrives, and no fourth is begun.
        EXPECT_EQ(result.FilesWritten(), 3);
        EXPECT_EQ(SummedNamesIn(f.out),
                  (std::vector<std::string>{"SumSample.A00", "SumSample.A01", "SumSample.A02"}));
        EXPECT_EQ(f.progress.position(), 6);  // no final step
        EXPECT_EQ(SummedValues(f.out / "SumSample.A02")[0], 11);
    }

    // On several threads each thread finishes its file in progress; every file is whole. The
    // threads take the files in chunks while the bar moves on the calling thread, so the
    // others may have summed every file before the Cancel that the bar's sixth step gives.
    SumFixture f;
    prepare(f);
    SumResult result = f.Run();
    EXPECT_TRUE(result.cancelled);
    // How many files are finished depends on the threads, so only the upper bound is fixed. The
    // checks below tie the count to what is in the folder and to whole contents.
    EXPECT_LE(result.FilesWritten(), 72);
    const std::vector<std::string> names = SummedNamesIn(f.out);
    EXPECT_EQ(static_cast<std::int64_t>(names.size()), result.FilesWritten());
    for (const std::string& name : names) {
        EXPECT_EQ(std::filesystem::file_size(f.out / name), 6200u) << name;
        // 5 + 6 = 11 shows that both samples went into the file; a sum stopped between them would
        // give 5.
        EXPECT_EQ(SummedValues(f.out / name)[0], 11) << name;
    }
}

TEST(SumUp, RefusesToReplaceATakingPartSamplesFiles) {
    SumFixture f;
    SelectDataFile(f.inputs, 1, (f.one / "steel.A00").string());
    SelectDataFile(f.inputs, 2, (f.two / "iron.A00").string());
    f.Write(f.one, "steel.A00", Spectrum({5}));
    f.Write(f.two, "iron.A00", Spectrum({6}));

    struct Case {
        std::string folder;
        std::string name;
        int sample;  // 0: no conflict
    } cases[] = {
        {f.one.string(), "steel", 1},
        {(f.root / "two" / ".." / "one").string() + "/", "STEEL", 1},
        {(f.root / "." / "two").string(), "Iron", 2},
        {f.one.string(), "iron", 0},
        {f.two.string(), "steel", 0},
        {f.one.string(), "steel2", 0},
        // The folder spelled in other letters is the same folder where names ignore case.
        {UpperAscii(f.one.string()), "steel", FileNamesIgnoreCase() ? 1 : 0},
    };
    // A conflict needs both the folder and the name of the same sample. The name is compared
    // without regard to letter case, and the folder by where it leads, so "..", "." and a closing
    // slash make no difference.
    for (const auto& c : cases) {
        SelectOutputFolder(f.inputs, c.folder);
        const Result<void> safe = CheckOutputOverwrite(f.inputs, c.name);
        if (c.sample == 0) {
            EXPECT_TRUE(safe) << c.folder << " " << c.name;
            continue;
        }
        ASSERT_FALSE(safe) << c.folder << " " << c.name;
        const std::string& message = safe.failure().message;
        // The message must name the sample whose files are at risk, not merely refuse.
        EXPECT_NE(message.find("sample No." + std::to_string(c.sample)), std::string::npos)
            << message;
    }

    // A link to the folder is the folder. (Windows lets only administrators make links.)
    std::error_code linkError;
    // The error code overload reports a failure instead of throwing, so the test goes on without
    // this part where links cannot be made.
    std::filesystem::create_directory_symlink(f.one, f.root / "link", linkError);
    if (!linkError) {
        SelectOutputFolder(f.inputs, (f.root / "link").string());
        // The same check guards a whole run: it is refused before the bar starts, before the name
        // is stored and before any file, the protocol included, is written.
        SumResult result = f.Run(AllOriginal, NoRotation, "steel");
        EXPECT_FALSE(result.ran);
        EXPECT_NE(result.refusal.find("sample No.1"), std::string::npos);
        EXPECT_EQ(f.progress.starts(), 0);
        EXPECT_EQ(f.inputs.sumOutputName, "SumSample");
        EXPECT_EQ(test::FileNamesIn(f.one), std::vector<std::string>{"steel.A00"});
        EXPECT_EQ(test::ReadBytes(f.one / "steel.A00"), Spectrum({5}));
    }

    // The stored name counts when the name text is empty.
    f.inputs.sumOutputName = "iron";
    SelectOutputFolder(f.inputs, f.two.string());
    // With an empty name text the check must use the stored name "iron", which together with
    // folder two would replace sample 2's files.
    EXPECT_FALSE(CheckOutputOverwrite(f.inputs, ""));
}

}  // namespace
}  // namespace vdx
