// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "demo_data.h"
#include "test_support.h"

// The other suites build their fixtures with the demo generator and rely on the properties
// checked here: exact sizes and byte orders, counts the readers accept, markers the protocol
// reader finds, and text files with CR LF line ends.

namespace vdx::demo {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::SplitCrLf;
using test::TempFolder;

// Checks the generated demo files against the needs of the program's readers. Small decoders and
// scanners written here take the files apart again, so the generator is not measured by its own
// code: this helper gives the byte view they use, others read the Helmi values, the monitor counts
// and the coefficients. The tests go from single encodings through whole samples to the set of
// three samples, and compare the files with the counts they were made from. They also look at
// statistical properties and at what the writers report when they fail. The pointer returned here
// is valid just as long as the string it was taken from.
const std::uint8_t* Bytes(const std::string& bytes) {
    return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

// Takes four bytes per value, lowest byte first. A remainder of fewer than four bytes is dropped
// by the division, so the callers check the number of values against HelmiChannels.
std::vector<std::int32_t> DecodeHelmi(const std::string& bytes) {
    std::vector<std::int32_t> values(bytes.size() / 4);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = LittleEndianI32(Bytes(bytes) + 4 * i);
    return values;
}

// Every line ends in CR LF, the last one included, and there is no lone CR or LF.
bool HasCrLfLinesOnly(const std::string& text) {
    // An empty text fails as well. The length is tested first because size() - 2 would wrap around
    // for shorter texts.
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR needs an LF behind it and an LF a CR before it. Both conditions test the edge of
        // the text first, so neither looks beyond it.
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    return true;
}

TEST(VorkDemoSpectrum, EncodesBothByteOrders) {
    std::vector<std::uint16_t> counts = {0x1234, 0x00FF, 0x7FFF};
    // The length is given because the second count contains a zero byte, at which a plain literal
    // would end.
    EXPECT_EQ(EncodeVorkSpectrum(counts, false), std::string("\x12\x34\x00\xFF\x7F\xFF", 6));
    EXPECT_EQ(EncodeVorkSpectrum(counts, true), std::string("\x34\x12\xFF\x00\xFF\x7F", 6));
}

// Read in the right order no channel may be flagged above 32767; read in the wrong order
// about half of them must be, which is how a wrong byte order shows in the protocol.
TEST(VorkDemoSpectrum, WholeSampleSuitsTheReaderChecks) {
    long channels = 0, lowByteHigh = 0, belowFewHundred = 0;
    int maximum = 0;
    for (int d = 0; d < VorkDetectors; ++d) {
        for (int p = 0; p < VorkPositions; ++p) {
            auto counts = VorkSpectrumCounts(d, p);
            ASSERT_EQ(counts.size(), std::size_t(VorkChannels));
            for (std::uint16_t count : counts) {
                maximum = std::max<int>(maximum, count);
                // Reading with the bytes swapped turns the low byte into the high one, and from
                // 128 on the value exceeds 32767. For example 0x00FF becomes 0xFF00, which is
                // 65280.
                lowByteHigh += (count & 0xFF) >= 128;
                belowFewHundred += count < 300;
                ++channels;
            }
        }
    }
    // The right byte order has to stay below 32768 in every channel, or correct files would be
    // flagged too.
    EXPECT_LT(maximum, 32768);
    EXPECT_NEAR(double(lowByteHigh) / channels, 0.5, 0.05);
    // At most one channel in twenty may hold fewer than 300 counts.
    EXPECT_LT(double(belowFewHundred) / channels, 0.05);
}

// The third argument is the seed: the same one gives the same counts, so fixtures can be built
// again at any time, and another one changes them.
TEST(VorkDemoSpectrum, IsFixedBySeedAndVariesWithDetectorAndPosition) {
    auto reference = VorkSpectrumCounts(4, 10, 7);
    EXPECT_EQ(VorkSpectrumCounts(4, 10, 7), reference);
    EXPECT_NE(VorkSpectrumCounts(4, 10, 8), reference);

    // The strongest reflection (110) follows the texture: its height differs between
    // orientations by far more than the counting noise.
    auto peakHeight = [](int d, int p) {
        // The height is the largest count in channels 1400 to 1479, the window in which the
        // reflection is looked for.
        auto counts = VorkSpectrumCounts(d, p);
        return *std::max_element(counts.begin() + 1400, counts.begin() + 1480);
    };
    // One comparison changes just the position and the next just the detector, so the texture has
    // to act on both.
    EXPECT_GT(std::abs(peakHeight(0, 0) - peakHeight(0, 18)), 2000);
    EXPECT_GT(std::abs(peakHeight(0, 18) - peakHeight(18, 18)), 2000);
}

TEST(VorkDemoSample, WritesEveryDetectorAndPositionInTheChosenByteOrder) {
    TempFolder folder;
    WriteOutcome outcome = WriteVorkSample(folder.path());
    ASSERT_TRUE(outcome.Succeeded()) << outcome.failedFile;
    // 19 detectors, A to S, times 72 positions, 00 to 71.
    EXPECT_EQ(outcome.filesWritten, 1368);

    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        names.insert(entry.path().filename().string());
        // 3100 channels of two bytes each.
        EXPECT_EQ(entry.file_size(), 6200u) << entry.path();
    }
    EXPECT_EQ(names.size(), 1368u);
    // The first and the last file and two in between, which ties letters and numbers to the ends
    // of both ranges.
    for (const char* name : {"steel.A00", "steel.C07", "steel.J35", "steel.S71"}) {
        EXPECT_TRUE(names.count(name)) << name;
    }

    auto original = ReadBytes(folder / "steel.C07");
    // Detector 2 is the letter C, counted from A = 0, and position 7 is written as 07, hence the
    // file steel.C07.
    auto counts = VorkSpectrumCounts(2, 7);
    ASSERT_EQ(original.size(), 6200u);
    for (int c = 0; c < VorkChannels; ++c) {
        // An assertion, so that a wrong byte order stops at the first channel instead of reporting
        // thousands of them.
        ASSERT_EQ(BigEndianU16(Bytes(original) + 2 * c), counts[c]) << "channel " << c;
    }

    TempFolder preparedFolder;
    VorkSampleOptions options;
    options.name = "alu";
    // Prepared files have the low byte first. The counts must be those of the original file, which
    // is why the same array is used for both comparisons.
    options.prepared = true;
    // Both ends of the ranges are included, so equal ends leave exactly one file.
    options.firstDetector = options.lastDetector = 2;
    options.firstPosition = options.lastPosition = 7;
    ASSERT_EQ(WriteVorkSample(preparedFolder.path(), options).filesWritten, 1);
    auto prepared = ReadBytes(preparedFolder / "alu.C07");
    ASSERT_EQ(prepared.size(), 6200u);
    for (int c = 0; c < VorkChannels; ++c) {
        ASSERT_EQ(LittleEndianU16(Bytes(prepared) + 2 * c), counts[c]) << "channel " << c;
    }
}

TEST(DemoWriters, ReportTheFileTheyCannotWrite) {
    TempFolder folder;
    // An ordinary file stands where the writers expect a folder, so nothing can be created below
    // it.
    const fs::path blocked = folder / "not_a_folder";
    test::WriteBytes(blocked, "x");
    // The writers run while the table is built. Each has to name the first path it could not
    // create; for the set of three samples that is already the folder of the first one.
    struct Case {
        const char* writer;
        WriteOutcome outcome;
        fs::path failedFile;
    } cases[] = {
        {"vork", WriteVorkSample(blocked), blocked / "steel.A00"},
        {"helmi", WriteHelmiSet(blocked), blocked / "run0042a.dat"},
        {"sum", WriteSumSet(blocked), blocked / "sample1"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.outcome.Succeeded()) << c.writer;
        // The very first attempt fails, so no file may be counted as written.
        EXPECT_EQ(c.outcome.filesWritten, 0) << c.writer;
        EXPECT_EQ(c.outcome.failedFile, c.failedFile) << c.writer;
    }
}

// What the monitor-count reader makes of a protocol text, by its rules: a "$" is a marker
// unless "#" stands two places before it; the count is the word before the blanks before the
// marker's word; a count word beginning with "f" is passed over.
struct ScannedProtocol {
    bool complete = true;  // no walk ran past the start and every number converted
    // A later marker for the same position overwrites the earlier count, so the map holds the
    // value that wins.
    std::map<int, std::int32_t> counts;
    // Counts each marker taken over, repeated positions included, and can therefore be larger than
    // the number of entries in the map.
    int stored = 0, passedOver = 0, guarded = 0;
};

// Walks backwards from each "$". In "a 150000 n$07" it goes over "n", then the blank, then the
// count word, and stores 150000 for position 7. Only blanks separate words: a line end stays part
// of its word and keeps the number from converting, which makes the scan incomplete.
ScannedProtocol ScanMarkers(std::string_view text) {
    ScannedProtocol scan;
    for (std::size_t p = 0; p < text.size(); ++p) {
        if (text[p] != '$') continue;
        // The distance from the start is tested first, since there is nothing two places before
        // the first two characters.
        if (p >= 2 && text[p - 2] == '#') {
            ++scan.guarded;
            continue;
        }
        std::size_t q = p;
        while (q > 0 && text[q - 1] != ' ') --q;  // the marker word
        while (q > 0 && text[q - 1] == ' ') --q;  // the blanks before it
        // One past the last character of the count word; the walk below finds its beginning.
        std::size_t countEnd = q;
        while (q > 0 && text[q - 1] != ' ') --q;  // the count word
        // A count word that begins at the very start of the text also ends here, as the walk could
        // not find a blank before it.
        if (q == 0) {
            scan.complete = false;
            return scan;
        }
        std::string_view word = text.substr(q, countEnd - q);
        // The word has at least one character at this point: the blanks were skipped, and reaching
        // the start has already returned.
        if (word[0] == 'f') {
            ++scan.passedOver;
            continue;
        }
        std::int32_t count = 0;
        int position = 0;
        // Shorter than two characters when the text ends right behind the marker. The size is
        // checked below, before the end pointer is trusted.
        std::string_view positionText = text.substr(p + 1, 2);
        // from_chars stops at the first character that does not fit, so comparing its end pointer
        // with the end of the word shows whether the whole word was a number.
        auto countResult = std::from_chars(word.data(), word.data() + word.size(), count);
        auto positionResult = std::from_chars(positionText.data(),
                                              positionText.data() + positionText.size(), position);
        if (countResult.ptr != word.data() + word.size() || positionText.size() != 2 ||
            positionResult.ptr != positionText.data() + 2 || position > 71) {
            scan.complete = false;
            return scan;
        }
        scan.counts[position] = count;
        ++scan.stored;
    }
    return scan;
}

TEST(VorkDemoProtocol, RecordsEveryMonitorCountAmongHarmlessDistractions) {
    auto monitors = DemoMonitorCounts(3);
    for (std::int32_t count : monitors) {
        EXPECT_GE(count, 140000);
        EXPECT_LE(count, 160000);
    }
    std::string text = VorkProtocolFileText("steel", monitors);
    EXPECT_TRUE(HasCrLfLinesOnly(text));

    ScannedProtocol scan = ScanMarkers(text);
    // The scan stops at the first marker it cannot read, so the counts are worth comparing only
    // when it is complete.
    ASSERT_TRUE(scan.complete);
    ASSERT_EQ(scan.counts.size(), 72u);
    for (int p = 0; p < VorkPositions; ++p) EXPECT_EQ(scan.counts[p], monitors[p]) << p;
    // Position 00 is recorded twice; the later count is the one that must win.
    EXPECT_EQ(scan.stored, 73);
    // At least one of each kind has to occur, or the rules for passing over a marker would go
    // untested.
    EXPECT_GE(scan.passedOver, 1);
    EXPECT_GE(scan.guarded, 1);
}

TEST(HelmiDemoSet, WritesSpectraTheConversionCanTakeApart) {
    // -1 is four bytes of FF, and 0x01020304 shows the order, lowest byte first. The length is
    // given explicitly, as for the other encoded spectra.
    EXPECT_EQ(EncodeHelmiSpectrum({-1, 0x01020304}),
              std::string("\xFF\xFF\xFF\xFF\x04\x03\x02\x01", 8));

    TempFolder folder;
    WriteOutcome outcome = WriteHelmiSet(folder.path());
    ASSERT_TRUE(outcome.Succeeded()) << outcome.failedFile;
    EXPECT_EQ(outcome.filesWritten, 8);

    for (const char* name : {"run0042a.dat", "run0042b.dat", "run0042c.dat", "run0042.dat"}) {
        auto values = DecodeHelmi(ReadBytes(folder / name));
        ASSERT_EQ(values.size(), std::size_t(HelmiChannels)) << name;
        // Some negative values must be present, so that code working on these files meets them,
        // but few and small: between 1 and 100 of them, none below -20.
        long negative = std::count_if(values.begin(), values.end(), [](int v) { return v < 0; });
        EXPECT_GE(negative, 1) << name;
        EXPECT_LE(negative, 100) << name;
        EXPECT_GE(*std::min_element(values.begin(), values.end()), -20) << name;
        EXPECT_GT(*std::max_element(values.begin(), values.end()), 1000) << name;
    }
    for (const char* name : {"vanadium_a.dat", "vanadium_b.dat", "vanadium_c.dat"}) {
        auto values = DecodeHelmi(ReadBytes(folder / name));
        ASSERT_EQ(values.size(), std::size_t(HelmiChannels)) << name;
        int maximum = *std::max_element(values.begin(), values.end());
        // Unlike the runs above, these spectra have to be above zero in every channel.
        EXPECT_GT(*std::min_element(values.begin(), values.end()), 0) << name;
        for (int c = 1; c < HelmiChannels; ++c) {
            // Neighbouring channels differ by at most a hundredth of the maximum, so the curve is
            // smooth and has no sharp peaks.
            ASSERT_LE(std::abs(values[c] - values[c - 1]), maximum / 100) << name << " " << c;
        }
    }
}

TEST(HelmiDemoSet, ScriptHoldsOneDetectorBlockWithCrLfLines) {
    std::string text = HelmiScriptFileText();
    EXPECT_TRUE(HasCrLfLinesOnly(text));
    std::size_t start = text.find("#Detectors:\r\n");
    // Without this stop a missing heading would give npos, and start + 1 would wrap around to 0.
    ASSERT_NE(start, std::string::npos);
    // The heading occurs just once, so it does not matter whether a reader takes the first or the
    // last.
    EXPECT_EQ(text.find("#Detectors:", start + 1), std::string::npos);

    auto block = SplitCrLf(std::string_view(text).substr(start));
    ASSERT_GE(block.size(), 5u);
    EXPECT_EQ(block[1], "#-a-QueltL5");
    EXPECT_EQ(block[2], "#bank-b-QueltR5");
    EXPECT_EQ(block[3], "#-c-BS");
    // A line that does not begin with "#" ends the block. An empty line counts as such and is
    // tested first, because it has no first character.
    EXPECT_TRUE(block[4].empty() || block[4][0] != '#') << block[4];
}

// A coefficient's value as the coefficients reader takes it from a value line.
double ValueOfLine(const std::string& line, bool parameterForm) {
    std::size_t start = line.find_first_not_of(' ');
    // In the parameter form a blank, an E or a bracket ends the number, in the list form a blank.
    // When none is found, the rest of the line is taken.
    std::size_t end = line.find_first_of(parameterForm ? " E(" : " ", start);
    double value = std::stod(line.substr(start, end - start));
    if (parameterForm && end != std::string::npos && line[end] == 'E') {
        std::size_t exponentEnd = line.find_first_of(" (", end + 1);
        // The number was cut off before the E, so the exponent is applied here, once: "1.25E-1 ("
        // gives 1.25 times 10 to the power of -1, which is 0.125.
        value *= std::pow(10.0, std::stoi(line.substr(end + 1, exponentEnd - end - 1)));
    }
    return value;
}

TEST(CoefficientsDemo, WritesBothFormsWithOneValueLinePerDetector) {
    CoefficientValues values{};
    for (int d = 0; d < VorkDetectors; ++d) values[d] = 0.9 + 0.0123 * d;
    values[0] = 1.0234;
    values[4] = 0.125;

    auto parameter = SplitCrLf(CoefficientsParameterFileText(values));
    // Two heading lines and one line for each of the 19 detectors.
    ASSERT_EQ(parameter.size(), 21u);
    EXPECT_EQ(parameter[0], "data_global");
    const std::string& key = parameter[1];
    ASSERT_EQ(key.size(), 31u);
    for (auto [offset, byte] : std::initializer_list<std::pair<int, char>>{{0, '_'},
                                                                           {1, 'i'},
                                                                           {5, '_'},
                                                                           {6, 'i'},
                                                                           {9, '_'},
                                                                           {10, 's'},
                                                                           {18, '_'},
                                                                           {19, 's'},
                                                                           {24, '_'},
                                                                           {25, 'f'},
                                                                           {30, 'r'}}) {
        // Only the listed offsets are compared, together with the length of 31; the characters
        // between them are left open.
        EXPECT_EQ(key[offset], byte) << offset;
    }
    EXPECT_NE(parameter[6].find("E-1 ("), std::string::npos) << parameter[6];
    for (int d = 0; d < VorkDetectors; ++d) {
        const std::string& line = parameter[2 + d];
        ASSERT_EQ(line[0], ' ') << line;
        // The number must be ended on its own line, or the reader runs into the next one.
        EXPECT_NE(line.find_first_of(" E(", 1), std::string::npos) << line;
        // The value read back has to match to within rounding, so the text may not shorten the
        // coefficients noticeably.
        EXPECT_NEAR(ValueOfLine(line, true), values[d], 1e-12) << line;
    }

    // The descending list starts with detector 18: 0.9 + 0.0123 * 18 = 1.1214, with the letter S.
    struct Case {
        bool ascending;
        const char* firstLine;
    } cases[] = {{true, " 1.0234 ;A"}, {false, " 1.1214 ;S"}};
    for (const auto& c : cases) {
        std::string text = CoefficientsListText(values, c.ascending);
        EXPECT_TRUE(HasCrLfLinesOnly(text));
        auto lines = SplitCrLf(text);
        ASSERT_EQ(lines.size(), 19u);
        EXPECT_EQ(lines[0], c.firstLine);
        for (int i = 0; i < VorkDetectors; ++i) {
            int d = c.ascending ? i : VorkDetectors - 1 - i;
            EXPECT_EQ(lines[i].back(), char('A' + d)) << lines[i];
            EXPECT_NEAR(ValueOfLine(lines[i], false), values[d], 1e-12) << lines[i];
        }
    }
}

TEST(SumDemoSet, WritesThreeSamplesWithTheirOwnProtocolAndCoefficients) {
    TempFolder folder;
    WriteOutcome outcome = WriteSumSet(folder.path());
    ASSERT_TRUE(outcome.Succeeded()) << outcome.failedFile;
    // 36 spectra for each of three samples, less the two left out of sample2, plus a protocol and
    // a coefficients file for each: 108 - 2 + 6 = 112.
    EXPECT_EQ(outcome.filesWritten, 3 * 36 - 2 + 6);

    struct Case {
        const char* sample;
        std::size_t spectra;
        bool prepared;
        const char* coefficientsStart;  // what decides the coefficients file's form
    } cases[] = {
        {"sample1", 36, false, "data_global\r\n"},
        {"sample2", 34, false, " "},
        {"sample3", 36, true, " "},
    };
    for (const auto& c : cases) {
        const fs::path sampleFolder = folder / c.sample;
        std::size_t spectra = 0;
        // Channels above 32767 when read in the sample's own byte order and in the opposite one.
        long flaggedRight = 0, flaggedWrong = 0;
        for (const auto& entry : fs::directory_iterator(sampleFolder)) {
            std::string extension = entry.path().extension().string();
            // Keeps the spectra, whose extension is a dot, a letter from A to S and two more
            // characters. ".txt" has the same length but is dropped by its small t.
            if (extension.size() != 4 || extension[1] < 'A' || extension[1] > 'S') continue;
            ++spectra;
            auto bytes = ReadBytes(entry.path());
            ASSERT_EQ(bytes.size(), 6200u) << entry.path();
            for (int ch = 0; ch < VorkChannels; ++ch) {
                std::uint32_t big = BigEndianU16(Bytes(bytes) + 2 * ch);
                std::uint32_t little = LittleEndianU16(Bytes(bytes) + 2 * ch);
                flaggedRight += (c.prepared ? little : big) > 32767;
                flaggedWrong += (c.prepared ? big : little) > 32767;
            }
        }
        EXPECT_EQ(spectra, c.spectra) << c.sample;
        EXPECT_EQ(flaggedRight, 0) << c.sample;
        // At least a third of the channels must stand out in the wrong order. For 36 spectra of
        // 3100 channels that means more than 37200.
        EXPECT_GT(flaggedWrong, long(spectra) * VorkChannels / 3) << c.sample;

        std::string protocol = ReadBytes(sampleFolder / (std::string(c.sample) + "_protocol.txt"));
        EXPECT_EQ(ScanMarkers(protocol).counts.size(), 72u) << c.sample;
        std::string coefficients =
            ReadBytes(sampleFolder / (std::string(c.sample) + "_coefficients.txt"));
        // Searching backwards from position 0 can match only at the start, so this tests what the
        // file begins with.
        EXPECT_EQ(coefficients.rfind(c.coefficientsStart, 0), 0u) << c.sample;
    }
    // The same slots are present in sample1, so their absence from sample2 is a real gap and not a
    // matter of the chosen ranges.
    for (const SpectrumSlot& slot : SumSetMissingFiles) {
        EXPECT_FALSE(fs::exists(folder / "sample2" /
                                VorkDemoFileName("sample2", slot.detector, slot.position)));
        EXPECT_TRUE(fs::exists(folder / "sample1" /
                               VorkDemoFileName("sample1", slot.detector, slot.position)));
    }
    // The list forms are told apart by the letter after the first ";".
    auto second = ReadBytes(folder / "sample2" / "sample2_coefficients.txt");
    auto third = ReadBytes(folder / "sample3" / "sample3_coefficients.txt");
    // A means that the list ascends from the first detector, S that it descends from the last.
    EXPECT_EQ(second[second.find(';') + 1], 'A');
    EXPECT_EQ(third[third.find(';') + 1], 'S');
}

TEST(SumDemoSet, LayoutFollowsTheOptions) {
    TempFolder folder;
    // The last detector and position are included, which gives 1 * 2 spectra for each sample. With
    // the protocol and the coefficients file that makes 4 files, and 12 for the three samples. No
    // sample is prepared, and none has gaps that would lower the number.
    SumSetOptions options{.sampleNames = {"x", "y", "z"},
                          .lastDetector = 0,
                          .lastPosition = 1,
                          .preparedSample = -1,
                          .leaveGaps = false,
                          .seed = 5};
    ASSERT_EQ(WriteSumSet(folder.path(), options).filesWritten, 12);
    for (const char* path :
         {"x/x.A00", "x/x.A01", "y/y.A01", "z/z.A00", "z/z_protocol.txt", "z/z_coefficients.txt"}) {
        EXPECT_TRUE(fs::exists(folder / path)) << path;
    }
    // Detector B lies just beyond lastDetector = 0, so its first file must not appear.
    EXPECT_FALSE(fs::exists(folder / "x/x.B00"));
}

}  // namespace
}  // namespace vdx::demo
