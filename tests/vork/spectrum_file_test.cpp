// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system_paths.h"
#include "instruments/conversion_settings.h"
#include "test_support.h"
#include "vork/spectrum_file.h"

namespace vdx {
namespace {

using test::TempFolder;

// Checks how VORK spectrum files are named, found, read and decoded, and what a reading reports.
// Reader bundles what one reading needs: the counts go to buffers.spectrum, the messages to
// protocol and the number of errors to run.errorCount. Run is built from protocol and progress,
// and buffers from settings, so those members must be declared first. Each file is read with a
// fresh Reader, which keeps lines and error counts from adding up.
struct Reader {
    Protocol protocol;
    NullProgress progress;
    Run run{protocol, progress};
    ConversionSettings settings;
    VorkSpectrumBuffers buffers{settings};
    // Two bytes give 0 to 65535, so -1 can never come from a file. A channel that the reading
    // failed to write would stand out.
    Reader() { buffers.spectrum.assign(3100, -1); }
    bool Read(const TempFolder& folder, const std::string& name,
              MissingFilePolicy policy = MissingFilePolicy::ReportNotFound) {
        // The byte order is taken from the settings at each call, so a test may set
        // preparedSpectra after building the Reader but must do so before reading.
        return ReadVorkSpectrum(run, name, folder.str(), name, FileOrigin::FoundByName,
                                ByteOrderOf(settings.vork), policy, buffers);
    }
    std::vector<std::string> Lines() const { return test::ProtocolLines(protocol); }
};

// The detector number counts from the letter A, so 2 gives C and 18 gives S; the position is
// padded to two digits.
TEST(VorkSpectrumFile, NamesCarryLetterAndTwoDigitPosition) {
    EXPECT_EQ(VorkSpectrumFileName("steel", 2, 7), "steel.C07");
    EXPECT_EQ(VorkSpectrumFileName("steel", 18, 71), "steel.S71");
    EXPECT_EQ(VorkSpectrumFileName("s", 0, 0), "s.A00");
}

TEST(VorkSpectrumFile, AFileOfZerosReadsClean) {
    TempFolder folder;
    test::WriteBytes(folder / "z.A00", std::string(6200, '\0'));
    Reader reader;
    EXPECT_TRUE(reader.Read(folder, "z.A00"));
    // These four lines are the whole report of a reading without errors. Tests further down build
    // on that number.
    EXPECT_EQ(reader.Lines(), (std::vector<std::string>{"Trying to access the file:", "   z.A00",
                                                        "Bytes read:", "   6200"}));
    EXPECT_EQ(reader.run.errorCount, 0);
    EXPECT_EQ(reader.buffers.spectrum, Spectrum(3100, 0));
}

// Each case sets the first two bytes and leaves the rest zero, so at most channel 0 can be
// flagged. The limit itself, 7F FF or 32767, is still accepted.
TEST(VorkSpectrumFile, ByteOrdersAndTheHighCountCheck) {
    struct Case {
        unsigned char first, second;
        bool prepared;
        std::int32_t value;
        bool error;
    } cases[] = {
        {0x80, 0x00, false, 32768, true}, {0xFF, 0xFF, false, 65535, true},
        {0x34, 0x12, true, 4660, false},  {0x12, 0x34, false, 4660, false},
        {0x00, 0x80, true, 32768, true},  {0x7F, 0xFF, false, 32767, false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        std::string bytes(6200, '\0');
        bytes[0] = static_cast<char>(c.first);
        bytes[1] = static_cast<char>(c.second);
        test::WriteBytes(folder / "s.B01", bytes);
        Reader reader;
        reader.settings.vork.preparedSpectra = c.prepared;
        // A count that is too high is an error in the report, but the reading still succeeds and
        // the value is kept unchanged.
        ASSERT_TRUE(reader.Read(folder, "s.B01"));
        // For the prepared case 34 12 the second byte is the high one: 0x12 x 256 + 0x34 = 4660.
        EXPECT_EQ(reader.buffers.spectrum[0], c.value);
        EXPECT_EQ(reader.run.errorCount, c.error ? 1 : 0);
        if (c.error) {
            EXPECT_EQ(reader.Lines().back(),
                      "   !!!ERROR!!!=Very high (>32767) intensity at channel 0 or wrong data "
                      "file!");
        }
    }
}

TEST(VorkSpectrumFile, DecodingCountsTheChannelsAboveTheSignedRange) {
    const std::vector<std::uint8_t> bytes = {0x00, 0x07, 0x80, 0x00, 0xFF, 0xFE, 0x7F, 0xFF};
    Spectrum spectrum(4, -1);
    // The pairs give 7, 32768, 65534 and 32767, so channels 1 and 2 are above the range.
    EXPECT_EQ(DecodeVorkSpectrum(bytes, VorkByteOrder::Original, spectrum), 2u);
    EXPECT_EQ(spectrum, (Spectrum{7, 32768, 65534, 32767}));
    // Swapped, they become 0x0700, 0x0080, 0xFEFF and 0xFF7F. Two are high again, but now channels
    // 2 and 3; the old values in the spectrum are overwritten.
    EXPECT_EQ(DecodeVorkSpectrum(bytes, VorkByteOrder::Prepared, spectrum), 2u);
    EXPECT_EQ(spectrum, (Spectrum{1792, 128, 65279, 65407}));
}

TEST(VorkSpectrumFile, WrongByteOrderFlagsEveryChannelWithAHighLowByte) {
    TempFolder folder;
    auto counts = test::RampCounts();
    test::WriteBytes(folder / "s.A00", test::VorkBytes(counts));
    Reader reader;
    reader.settings.vork.preparedSpectra = true;
    ASSERT_TRUE(reader.Read(folder, "s.A00"));
    std::int64_t expected = 0;
    // The low byte becomes the high one when swapped: 128 (0x0080) turns into 32768 and is
    // flagged, while 107 (0x006B) turns into 27392 and is not.
    for (auto count : counts) expected += (count & 0xFF) >= 128 ? 1 : 0;
    EXPECT_EQ(reader.run.errorCount, expected);
    // Four lines for the reading itself and one more for each flagged channel.
    EXPECT_EQ(reader.protocol.LineCount(), 4u + static_cast<std::size_t>(expected));
}

// A wrong size is one error in the report, yet the reading returns true and delivers the channels
// it could get.
TEST(VorkSpectrumFile, SizeErrorsStillConvertWhatWasRead) {
    TempFolder folder;
    auto counts = test::RampCounts();
    std::string full = test::VorkBytes(counts);
    test::WriteBytes(folder / "long.A00", full + "x");
    // 100 bytes are 50 channels, so channel 49 is the last with a count and channel 50 the first
    // that must be filled with zero.
    test::WriteBytes(folder / "short.A00", full.substr(0, 100));

    Reader longer;
    ASSERT_TRUE(longer.Read(folder, "long.A00"));
    // The two lines about the size come before the byte count, which moves "Bytes read:" to index
    // 4 and its number to index 5. Of the 6201 bytes only 6200 are read.
    EXPECT_EQ(longer.Lines(), (std::vector<std::string>{
                                  "Trying to access the file:", "   long.A00", "   !!!ERROR!!!",
                                  "File size is not equal to 6200", "Bytes read:", "   6200"}));
    EXPECT_EQ(longer.run.errorCount, 1);
    EXPECT_EQ(longer.buffers.spectrum[3099], counts[3099]);

    Reader shorter;
    ASSERT_TRUE(shorter.Read(folder, "short.A00"));
    EXPECT_EQ(shorter.Lines()[5], "   100");
    EXPECT_EQ(shorter.buffers.spectrum[49], counts[49]);
    EXPECT_EQ(shorter.buffers.spectrum[50], 0);
    EXPECT_EQ(shorter.buffers.spectrum[3099], 0);
}

// The same missing file is a failure under one policy and an empty spectrum under the other.
TEST(VorkSpectrumFile, MissingFilesFollowTheCallersPolicy) {
    TempFolder folder;
    Reader multiple;
    EXPECT_FALSE(multiple.Read(folder, "gone.A00"));
    EXPECT_EQ(multiple.Lines(),
              (std::vector<std::string>{"Trying to access the file:", "   gone.A00",
                                        "   !!!ERROR!!!=File not found!"}));
    EXPECT_EQ(multiple.run.errorCount, 1);

    Reader single;
    // Read as empty, the file counts as one of 0 bytes: the call succeeds, the report speaks of
    // the size instead of a file not found, and all channels become zero.
    EXPECT_TRUE(single.Read(folder, "gone.A00", MissingFilePolicy::ReadAsEmpty));
    EXPECT_EQ(single.Lines(), (std::vector<std::string>{
                                  "Trying to access the file:", "   gone.A00", "   !!!ERROR!!!",
                                  "File size is not equal to 6200", "Bytes read:", "   0"}));
    EXPECT_EQ(single.buffers.spectrum, Spectrum(3100, 0));

    // A folder under the file's name cannot be read as a spectrum.
    std::filesystem::create_directory(folder / "dir.A00");
    Reader directory;
    EXPECT_FALSE(directory.Read(folder, "dir.A00"));
    EXPECT_EQ(directory.Lines().back(), "   !!!ERROR!!!=File not found!");
}

TEST(VorkSpectrumFile, FindsFilesWhoseNameDiffersInCaseAndNamesThem) {
    TempFolder folder;
    test::WriteBytes(folder / "steel.a00", test::VorkBytes(test::RampCounts()));
    Reader reader;
    EXPECT_TRUE(reader.Read(folder, "steel.A00"));
    // A difference in case is worth a note in the protocol but is not an error.
    EXPECT_EQ(reader.run.errorCount, 0);
    // The protocol says which file was read, so that a sample "STEEL" beside "steel" cannot
    // lend its spectra unseen. (Where the system ignores case, it found the file itself, and
    // no second sample can differ from it in case only.)
    EXPECT_EQ(reader.Lines()[0], FileNamesIgnoreCase()
                                     ? "Trying to access the file:"
                                     : "Trying to access the file: read as steel.a00");
    // The second line keeps the name that was asked for; the name actually found appears only in
    // the first.
    EXPECT_EQ(reader.Lines()[1], "   steel.A00");
    EXPECT_EQ(reader.buffers.spectrum[1], 107);

    Reader exact;
    test::WriteBytes(folder / "steel.A01", test::VorkBytes(test::RampCounts()));
    EXPECT_TRUE(exact.Read(folder, "steel.A01"));
    // With an exact match there is no "read as" note, even where the system distinguishes case.
    EXPECT_EQ(exact.Lines()[0], "Trying to access the file:");
}

}  // namespace
}  // namespace vdx
