// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/gsas_file.h"
#include "helmi/helmi_conversion.h"  // the instruments' bank-line blanks (constants only)
#include "test_support.h"
#include "vork/vork_conversion.h"

namespace vdx {
namespace {

std::vector<std::string> Formatted(std::string_view title, int bank, const Spectrum& spectrum,
                                   BankLineBlanks blanks, int channelWidth) {
    std::string buffer;
    std::string_view text = FormatGsasDataFile(buffer, title, bank, spectrum, blanks,
                                               static_cast<int>(spectrum.size()), channelWidth)
                                .bytes;
    // The text has to hold at least its final CR LF: on a shorter one, size() - 2 wraps around and
    // substr throws.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    return test::SplitCrLf(text);
}

TEST(GsasFile, BankLinesAreEightyCharactersForBothInstruments) {
    struct Case {
        int bank;
        int channels, width;
        BankLineBlanks blanks;
        // Expected text up to the blank filling: bank, channels, records (3100 / 10 = 310), CONST
        // and the channel width twice.
        const char* start;
    } cases[] = {
        {9, 3100, 64, VorkBankLineBlanks, "BANK 9 3100 310 CONST 64 64 0 0 STD"},
        {10, 3100, 64, VorkBankLineBlanks, "BANK 10 3100 310 CONST 64 64 0 0 STD"},
        {6, 3900, 2, HelmiBankLineBlanks, "BANK 6 3900 390 CONST 2 2 0 0 STD"},
        {15, 3900, 2, HelmiBankLineBlanks, "BANK 15 3900 390 CONST 2 2 0 0 STD"},
    };
    for (const auto& c : cases) {
        auto lines = Formatted("t", c.bank, Spectrum(static_cast<std::size_t>(c.channels), 0),
                               c.blanks, c.width);
        // 3100 channels give 310 records plus title and BANK line, so 312 lines. An assertion,
        // because lines[1] is read next.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.channels / 10 + 2));
        EXPECT_EQ(lines[1].size(), 80u) << c.start;
        EXPECT_EQ(lines[1].substr(0, std::string(c.start).size()), c.start);
        // The last character that is not blank ends the expected start, so everything from there
        // to column 80 is filling.
        EXPECT_EQ(lines[1].find_last_not_of(' '), std::string(c.start).size() - 1);
    }
}

TEST(GsasFile, TitlesAreFilledToEightyButNeverCut) {
    EXPECT_EQ(Formatted(std::string(80, 't'), 1, Spectrum(3100, 0), VorkBankLineBlanks, 64)[0],
              std::string(80, 't'));
    // An overlong title keeps all its 85 characters, so the title line may be longer than the
    // other lines.
    EXPECT_EQ(Formatted(std::string(85, 't'), 1, Spectrum(3100, 0), VorkBankLineBlanks, 64)[0],
              std::string(85, 't'));
}

TEST(GsasFile, RecordsHoldTenRightJustifiedCounts) {
    Spectrum spectrum(3100, 0);
    // Nine digits in a field of eight: the count is written whole and pushes the rest of its
    // record one column to the right, 9 + 9 * 8 = 81 characters.
    spectrum[0] = 123456789;
    // Channel 11 is the second field of the second record, hence lines[3] from column 8.
    spectrum[11] = -42;
    // The last channel, 3099, is the tenth field of the last record and starts at column 72.
    spectrum[3099] = 7;
    auto lines = Formatted("t", 1, spectrum, VorkBankLineBlanks, 64);
    std::string zeros;
    for (int i = 0; i < 9; ++i) zeros += "       0";
    EXPECT_EQ(lines[2], "123456789" + zeros);
    EXPECT_EQ(lines[2].size(), 81u);
    EXPECT_EQ(lines[3].substr(8, 8), "     -42");
    EXPECT_EQ(lines.back().substr(72), "       7");
    // Channels beyond a whole number of records are not written.
    auto partial = Formatted("t", 1, Spectrum(25, 1), VorkBankLineBlanks, 64);
    // 25 channels fill two records; with the title and BANK lines that makes four lines, and the
    // last five counts are left out.
    EXPECT_EQ(partial.size(), 4u);
}

struct WriterRun {
    Protocol protocol;
    NullProgress progress;
    Run run{protocol, progress};
    std::string text;  // the writer's scratch
};

TEST(GsasFile, WritesAndReportsTheBytes) {
    test::TempFolder out;
    WriterRun w;
    w.run.outputFolder = out.str();
    GsasDataFile data = CreateGsasDataFile(w.run, "z_A00.gda");
    WriteGsasDataFile(w.run, data, w.text, "z.A00", 1, Spectrum(3100, 0), VorkBankLineBlanks, 3100,
                      64);
    EXPECT_EQ(test::ProtocolLines(w.protocol),
              (std::vector<std::string>{"Writing to file:", "  z_A00.gda",
                                        "Bytes written:", "   25584"}));
    EXPECT_EQ(test::ReadBytes(out / "z_A00.gda").size(), 312u * 82u);
    EXPECT_EQ(w.run.errorCount, 0);
}

TEST(GsasFile, AFileThatCannotBeCreatedIsOneErrorAndZeroBytes) {
    test::TempFolder out;
    WriterRun w;
    w.run.outputFolder = (out / "missing").string();
    GsasDataFile data = CreateGsasDataFile(w.run, "z_A00.gda");
    WriteGsasDataFile(w.run, data, w.text, "z.A00", 1, Spectrum(3100, 0), VorkBankLineBlanks, 3100,
                      64);
    EXPECT_EQ(
        test::ProtocolLines(w.protocol),
        (std::vector<std::string>{"   !!!ERROR!!!", "Could not create a data file!",
                                  "Writing to file:", "  z_A00.gda", "Bytes written:", "   0"}));
    EXPECT_EQ(w.run.errorCount, 1);
}

TEST(GsasFile, CountsGsasReadersWouldMisreadAreReported) {
    test::TempFolder out;
    WriterRun w;
    w.run.outputFolder = out.str();
    for (std::int32_t value : {999999, -99999, 1000000, -100000}) {
        Spectrum spectrum(3100, 0);
        spectrum[17] = value;
        GsasDataFile data = CreateGsasDataFile(w.run, "x.gda");
        WriteGsasDataFile(w.run, data, w.text, "x", 1, spectrum, VorkBankLineBlanks, 3100, 64);
    }
    EXPECT_EQ(w.run.errorCount, 2);
    auto lines = test::ProtocolLines(w.protocol);
    EXPECT_EQ(lines.back(),
              "Intensity -100000 at channel 17 does not fit 6 digits: GSAS readers will misread "
              "this data file!");
}

}  // namespace
}  // namespace vdx
