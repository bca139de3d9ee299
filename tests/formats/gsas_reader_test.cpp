// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "formats/gsas_file.h"
#include "formats/gsas_reader.h"
#include "helmi/helmi_conversion.h"  // the instruments' bank-line blanks (constants only)
#include "test_support.h"
#include "vork/vork_conversion.h"

namespace vdx {
namespace {

// Checks that the GSAS reader gets back what the writer formats, and that it refuses other input
// with an exact reason. The helper returns a copy of the formatted bytes, as its buffer ends with
// the call. Most tests parse such text or hand-built text in memory; the last one goes through
// files on disk. A result holds either data or an error text, so the tests check data before they
// use it and print the error if it is absent.
std::string Written(std::string_view title, int bank, const Spectrum& spectrum,
                    BankLineBlanks blanks, int channelWidth) {
    std::string buffer;
    return std::string(FormatGsasDataFile(buffer, title, bank, spectrum, blanks,
                                          static_cast<int>(spectrum.size()), channelWidth)
                           .bytes);
}

TEST(GsasReader, ReadsBackWhatTheWriterWrites) {
    Spectrum vork(3100);
    for (std::size_t i = 0; i < vork.size(); ++i)
        vork[i] = static_cast<std::int32_t>(i * 7 % 40000);
    vork[5] = 12345678;  // fills its field, touching the field before it
    Spectrum helmi(3900, 3);
    helmi[0] = -99999;
    helmi[3899] = -7;
    struct Case {
        const char* title;
        int bank;
        const Spectrum& spectrum;
        BankLineBlanks blanks;
        int width;
    } cases[] = {
        {"steel.C07 Normalized*250 VanadiumShift=-3", 3, vork, VorkBankLineBlanks, 64},
        {"run0042b.dat", 15, helmi, HelmiBankLineBlanks, 2},
    };
    for (const auto& c : cases) {
        Result<GsasConstantStepData> read =
            ParseGsasConstantStep(Written(c.title, c.bank, c.spectrum, c.blanks, c.width));
        ASSERT_TRUE(read) << read.failure().message;
        EXPECT_EQ(read->title, c.title);
        EXPECT_EQ(read->bank, c.bank);
        EXPECT_EQ(read->channelCount, static_cast<int>(c.spectrum.size()));
        EXPECT_EQ(read->start, c.width);
        EXPECT_EQ(read->step, c.width);
        EXPECT_EQ(read->counts, c.spectrum);
    }
}

TEST(GsasReader, ReadsWideCountsAndLineFeedEnds) {
    Spectrum spectrum(20, 1);
    spectrum[0] = 123456789;  // widens its record to 81 characters
    std::string text = Written("t", 1, spectrum, VorkBankLineBlanks, 64);
    std::string lineFeeds;
    for (char c : text) {
        if (c != '\r') lineFeeds += c;
    }
    for (const std::string& form : {text, lineFeeds}) {
        Result<GsasConstantStepData> read = ParseGsasConstantStep(form);
        ASSERT_TRUE(read) << read.failure().message;
        EXPECT_EQ(read->counts, spectrum);
    }
}

TEST(GsasReader, RefusesOtherFormsWithAReason) {
    const std::string record =
        "       1       2       3       4       5       6       7       8       9      10\r\n";
    const std::string title = std::string(80, 't') + "\r\n";
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "The file is empty."},
        {title, "The file ends after its title line."},
        {title + "TIME_MAP 1 2\r\n",
         "Line 2 is not a BANK line: this is not a GSAS raw-data file."},
        {title + "BANK 1 20 x CONST 64 64 0 0 STD\r\n",
         "The BANK line does not give a bank number, channel and record count."},
        {title + "BANK 1 10 1 RALF 64 64 0 0 STD\r\n" + record,
         "Bank 1 is binned 'RALF': only constant time steps (CONST) can be read."},
        {title + "BANK 2 10 1 CONST 64 64 0 0 ESD\r\n" + record,
         "Bank 2 holds 'ESD' records: only STD records can be read."},
        {title + "BANK 1 10 1 CONST 64\r\n" + record,
         "The BANK line does not give the start and step of its time channels."},
        {title + "BANK 1 20 2 CONST 64 64 0 0 STD\r\n" + record,
         "The file ends after 1 of 2 records."},
        {title + "BANK 1 10 1 CONST 64 64 0 0 STD\r\n       1       2\r\n",
         "Record 1 (line 3) does not hold ten counts."},
        {title + "BANK 1 10 1 CONST 64 64 0 0 STD\r\n" + record.substr(0, 72) + "     1.5\r\n",
         "Record 1 (line 3) holds '1.5', which is not a count."},
        {title + "BANK 1 10 1 CONST 64 64 0 0 STD\r\n" + record +
             "BANK 2 10 1 CONST 64 64 0 0 STD\r\n",
         "The file holds more than one bank."},
        {title + "BANK 1 10 1 CONST 64 64 0 0 STD\r\n" + record + "\r\n" + record,
         "Line 5 follows the last record of the bank."},
    };
    for (const auto& c : cases) {
        Result<GsasConstantStepData> read = ParseGsasConstantStep(c.text);
        ASSERT_FALSE(read) << c.error;
        EXPECT_EQ(read.failure().kind, FailureKind::Malformed);
        EXPECT_EQ(read.failure().message, c.error);
    }
}

TEST(GsasReader, FilesThatCannotBeOpenedAreRefused) {
    test::TempFolder folder;
    Result<GsasConstantStepData> read = ReadGsasConstantStepFile((folder / "none.gda").string());
    ASSERT_FALSE(read);
    EXPECT_EQ(read.failure().kind, FailureKind::CannotOpen);
    EXPECT_EQ(read.failure().message,
              "The file " + (folder / "none.gda").string() + " cannot be opened.");
    test::WriteBytes(folder / "a.gda", Written("a", 1, Spectrum(3100, 2), VorkBankLineBlanks, 64));
    read = ReadGsasConstantStepFile((folder / "a.gda").string());
    ASSERT_TRUE(read) << read.failure().message;
    EXPECT_EQ(read->counts, Spectrum(3100, 2));
}

}  // namespace
}  // namespace vdx
