// SPDX-License-Identifier: GPL-3.0-or-later
#include "sum/detector_coefficients.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sum_fixtures.h"
#include "test_support.h"

namespace vdx {
namespace {

using test::CoefficientsKeyLine;

// Checks how detector coefficients are read from text and from disk, in the parameter form and in
// the list form. The tests hand bytes to ScanDetectorCoefficients and compare the outcome with a
// table built by Leading, in which detectors without a value stay at 1.0. A text in neither form
// fails as Malformed, one with an unreadable number as NotANumber. The last test goes through
// ReadDetectorCoefficients with real paths, which adds the CannotOpen failure. The texts are
// byte-exact: one changed space or line end changes what is read.
const std::string ParameterStart = "data_global\r\n";

// The expected coefficients: the given leading values, 1.0 for the rest.
DetectorCoefficients Leading(std::vector<double> values) {
    DetectorCoefficients expected;
    for (std::size_t i = 0; i < values.size(); ++i) expected.values[i] = values[i];
    return expected;
}

// Gives the failure message for a text that must not convert. A text that is accepted after all
// yields "no error", so the caller's comparison fails and shows it instead of reading a failure
// that does not exist.
std::string ConversionMessage(std::string_view bytes, char separator = '.') {
    const Result<DetectorCoefficientsRead> read = ScanDetectorCoefficients(bytes, separator);
    if (read) return "no error";
    EXPECT_EQ(read.failure().kind, FailureKind::NotANumber) << bytes;
    return read.failure().message;
}

TEST(DetectorCoefficients, ParameterFormReadsTheColumnUnderTheKeyLine) {
    // The extra "_loop" line shows that the key line is searched for and need not follow the first
    // line directly.
    const std::string head = ParameterStart + "_loop\r\n" + std::string(CoefficientsKeyLine);
    struct Case {
        const char* name;
        std::string text;
        DetectorCoefficients expected;
    } cases[] = {
        {"mantissa ends at (, E or space",
         head + " 0.9864(14)\r\n  1.25E-1 \r\n 2.0E1(3.0E-1)\r\n 7 rest\r\n_end\r\n",
         Leading({0.9864, 0.125, 20.0, 7.0})},
        {"a line beginning with _ ends the column",
         head + " 2(1)\r\n 3(1)\r\n 4(1)\r\n_x\r\n 5(1)\r\n", Leading({2, 3, 4})},
        {"lower-case e belongs to the number", head + " 1.5e-1 x\r\n", Leading({0.15})},
        {"a tab is no space", head + "\t2(1)\r\n", Leading({})},
        {"no value line at the end of the file", head, Leading({})},
        {"the first key line counts",
         head + " 2(1)\r\n" + std::string(CoefficientsKeyLine) + " 3(1)\r\n", Leading({2})},
        {"no key line: nothing is read", ParameterStart + " 2(1)\r\n", Leading({})},
        {"a key line ending in LF alone is none",
         ParameterStart + "_inst_idx_sampleid_scale_factor\n 2(1)\r\n", Leading({})},
    };
    // In the first case an upper-case E splits off a power of ten: 1.25E-1 gives 0.125 and
    // 2.0E1(3.0E-1) gives 20, the part in brackets being ignored. The column goes on only while
    // lines begin with a space, so a tab or an underscore ends it.
    for (const auto& c : cases) {
        Result<DetectorCoefficientsRead> read = ScanDetectorCoefficients(c.text, '.');
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->coefficients, c.expected) << c.name;
    }

    std::string twenty = head;
    for (int i = 1; i <= 20; ++i) twenty += ' ' + std::to_string(i) + "(1)\r\n";
    Result<DetectorCoefficientsRead> read = ScanDetectorCoefficients(twenty, '.');
    ASSERT_TRUE(read);
    EXPECT_EQ(read->coefficients.values[0], 1.0);
    EXPECT_EQ(read->coefficients.values[18], 19.0);
}

TEST(DetectorCoefficients, ListFormDirectionComesFromTheFirstSemicolon) {
    std::string ascending, descending;
    for (int i = 1; i <= 19; ++i) {
        ascending += ' ' + std::to_string(i) + " ;" + (i == 1 ? "A" : "x") + "\r\n";
        descending += ' ' + std::to_string(i) + (i == 1 ? " ;s" : " ") + "\r\n";
    }
    // The added 99 is a twentieth value line and must leave index 18 at 19.
    Result<DetectorCoefficientsRead> up = ScanDetectorCoefficients(ascending + " 99 ;\r\n", '.');
    Result<DetectorCoefficientsRead> down = ScanDetectorCoefficients(descending, '.');
    ASSERT_TRUE(up);
    ASSERT_TRUE(down);
    for (std::size_t d = 0; d < 19; ++d) {
        EXPECT_EQ(up->coefficients.values[d], static_cast<double>(d + 1));
        EXPECT_EQ(down->coefficients.values[d], static_cast<double>(19 - d));
    }

    struct Case {
        const char* name;
        std::string text;
        DetectorCoefficients expected;
    } cases[] = {
        {"reading starts at byte 0, not at the ; line", " 2 x\r\n 3 ;a\r\n", Leading({2, 3})},
        {"E and ( do not end the number", " 1.5e-3 (x) ;A\r\n", Leading({0.0015})},
        {"a first line without leading space", ";A\r\n 2 x\r\n", Leading({})},
        {"LF alone ends a line", " 2 ;A\n 3 \n", Leading({2, 3})},
        {"data_global with LF alone is tested for the list form",
         "data_global\n" + std::string(CoefficientsKeyLine) + " 2(1)\r\n;S", Leading({})},
    };
    // Either letter case decides the direction. Where the very first line has no leading space the
    // column is empty, which still counts as a successful read with all coefficients at 1.0.
    for (const auto& c : cases) {
        Result<DetectorCoefficientsRead> read = ScanDetectorCoefficients(c.text, '.');
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->coefficients, c.expected) << c.name;
    }
}

TEST(DetectorCoefficients, UnknownFormsAreRefused) {
    // The letter must be A or S and stand directly behind the first semicolon, so "; A", ";B" and
    // a semicolon at the very end are refused. The last text differs from an accepted list-form
    // case only by the missing ";S".
    for (std::string text :
         {std::string(""), std::string(" 2 \r\n 3 \r\n"), std::string(" 2 ; A\r\n"),
          std::string(" 2 ;B\r\n"), std::string(" 2 ;"),
          "data_global\n" + std::string(CoefficientsKeyLine) + " 2(1)\r\n"}) {
        Result<DetectorCoefficientsRead> read = ScanDetectorCoefficients(text, '.');
        ASSERT_FALSE(read) << text;
        EXPECT_EQ(read.failure().kind, FailureKind::Malformed) << text;
        EXPECT_EQ(read.failure().message.rfind("is in neither form", 0), 0u) << text;
    }
}

TEST(DetectorCoefficients, ConversionErrorsShowTheTextAsTaken) {
    const std::string head = ParameterStart + std::string(CoefficientsKeyLine);
    struct Case {
        std::string text;
        char separator;
        std::string message;
    } cases[] = {
        // No space, "E" or "(" after the number: the text runs into the next line.
        {head + " 0.9864\r\n 1.0(1)\r\n", '.', "'0.9864\r\n' is not a valid floating point value"},
        {head + " 0.9864\r\n_next 1(1)\r\n", '.',
         "'0.9864\r\n_next' is not a valid floating point value"},
        {head + " 1.5Ex2 (1)\r\n", '.', "'x2' is not a valid integer value"},
        {head + " 1.5E\r\n", '.', "'\r\n' is not a valid integer value"},
        {head + " 0.5(1)\r\n   ", '.', "'' is not a valid floating point value"},
        {head + " 0,98(1)\r\n", '.', "'0,98' is not a valid floating point value"},
        {" 1.0234\r\n 2 ;A\r\n", '.', "'1.0234\r\n' is not a valid floating point value"},
        {" 2.0(1) ;A\r\n", '.', "'2.0(1)' is not a valid floating point value"},
        {" 1.5 ;A\r\n", ',', "'1.5' is not a valid floating point value"},
    };
    // The parameter form stops a number at a space, E or bracket, the list form at a space alone,
    // which is why '2.0(1)' is shown whole there. The exponent is converted as an integer of its
    // own, so 1.5Ex2 complains about 'x2'.
    for (const auto& c : cases) {
        EXPECT_EQ(ConversionMessage(c.text, c.separator), c.message) << c.text;
    }
}

TEST(DetectorCoefficients, UsesTheUsersDecimalSeparator) {
    // With a comma as separator, 1,5E1 is 1.5 times 10, hence 15.
    std::string text =
        ParameterStart + std::string(CoefficientsKeyLine) + " 0,98(1)\r\n 1,5E1 \r\n";
    EXPECT_EQ(ScanDetectorCoefficients(text, ',')->coefficients, Leading({0.98, 15.0}));
    EXPECT_EQ(ScanDetectorCoefficients(" 0,5 ;A\r\n", ',')->coefficients, Leading({0.5}));
}

TEST(DetectorCoefficients, ReadsFilesAndTreatsMissingOnesAsUnknown) {
    test::TempFolder folder;
    test::WriteBytes(folder / "coefficients.txt", " 0.5 ;A\r\n 0.25 ;B\r\n");
    Result<DetectorCoefficientsRead> read =
        ReadDetectorCoefficients((folder / "coefficients.txt").string(), '.');
    ASSERT_TRUE(read);
    EXPECT_EQ(read->coefficients, Leading({0.5, 0.25}));

    // A folder's path must fail in the same way as a missing file, not as an empty text, which
    // would be Malformed.
    for (const std::string& path : {(folder / "missing.txt").string(), folder.str()}) {
        read = ReadDetectorCoefficients(path, '.');
        ASSERT_FALSE(read) << path;
        EXPECT_EQ(read.failure().kind, FailureKind::CannotOpen) << path;
        EXPECT_EQ(read.failure().message, "cannot be read") << path;
    }
}

}  // namespace
}  // namespace vdx
