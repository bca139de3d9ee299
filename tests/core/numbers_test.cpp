// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/numbers.h"

namespace vdx {
namespace {

// Checks number parsing and formatting by exact results. Text that the parsers refuse must raise
// ConversionError with a message that quotes it, and ADD_FAILURE after each such call makes a
// silent acceptance fail as well. The formatting tests compare whole strings, so a changed blank,
// digit or exponent sign shows up.
TEST(Numbers, ParsesDecimalIntegersAndRefusesTheRest) {
    EXPECT_EQ(ParseInteger("1500"), 1500);
    EXPECT_EQ(ParseInteger("  -7"), -7);
    EXPECT_EQ(ParseInteger("+07"), 7);
    EXPECT_EQ(ParseInteger("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    EXPECT_EQ(ParseInteger("-2147483648"), -2147483647 - 1);
    // Blanks are taken before a number but not after it, and 2147483648 is one above the largest
    // accepted value.
    for (const char* bad : {"", " ", "-", "12a", "1 ", "1\r\n", "2147483648", "0x10", "1.5"}) {
        try {
            ParseInteger(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.what(), "'" + std::string(bad) + "' is not a valid integer value");
        }
    }
}

TEST(Numbers, ParsesFloatsWithTheUsersSeparator) {
    EXPECT_DOUBLE_EQ(ParseFloat("0.9864", '.'), 0.9864);
    EXPECT_DOUBLE_EQ(ParseFloat(" 1.5e-3 ", '.'), 0.0015);
    EXPECT_DOUBLE_EQ(ParseFloat("-2E1", '.'), -20.0);
    EXPECT_DOUBLE_EQ(ParseFloat("+5.", '.'), 5.0);
    EXPECT_DOUBLE_EQ(ParseFloat("0,25", ','), 0.25);
    // "0,25" fails here although the same text passes above with ',' as separator. "e5" lacks
    // digits before the exponent and "1e" lacks them after it.
    for (const char* bad : {"", "0.9864\r\n 1", "1.2.3", "0,25", "e5", "1e", "abc"}) {
        try {
            ParseFloat(bad, '.');
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.what(),
                      "'" + std::string(bad) + "' is not a valid floating point value");
        }
    }
}

TEST(Numbers, AMessageShowsANulByteAndKeepsItsExplanation) {
    // A NUL byte in a number of an input file would cut the message short where it is shown.
    const std::string text{'1', '2', '\0', '3'};
    try {
        ParseInteger(text);
        ADD_FAILURE() << "accepted a NUL byte";
    } catch (const ConversionError& error) {
        // EXPECT_STREQ stops at the first NUL, so a message that kept the raw byte would end after
        // '12 and fail here.
        EXPECT_STREQ(error.what(), "'12?3' is not a valid integer value");
    }
    try {
        ParseFloat(text, '.');
        ADD_FAILURE() << "accepted a NUL byte";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'12?3' is not a valid floating point value");
    }
}

TEST(Numbers, GeneralFormIsTheShortestOfFifteenDigits) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {1.0, "1"},
        {0.9864, "0.9864"},
        {0.5, "0.5"},
        {0.98765433, "0.98765433"},
        {0.98765433000000004, "0.98765433"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.00001, "0.00001"},
        {0.0000015, "1.5E-6"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {100.0, "100"},
    };
    // Digits beyond the fifteenth are rounded away: 0.98765433000000004 prints as 0.98765433. The
    // sixteen digits of 1234567890123456 no longer fit, so it takes the exponent form.
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value, '.'), c.text) << c.text;
    EXPECT_EQ(FormatGeneral(0.5, ','), "0,5");
}

TEST(Numbers, RightJustifiedFieldsWidenForLongValues) {
    char buffer[32];
    auto text = [&](std::int64_t value) {
        return std::string(buffer, WriteRightJustified(buffer, value, 8));
    };
    // The width of 8 is a minimum: -12 gets five blanks before its three characters, while nine
    // digits run to nine characters uncut.
    EXPECT_EQ(text(0), "       0");
    EXPECT_EQ(text(-12), "     -12");
    EXPECT_EQ(text(123456789), "123456789");
    std::string fixed;
    // The float nearest 89.99 lies slightly below it, so cutting after two decimals instead of
    // rounding would give 89.98.
    AppendFixed(fixed, 89.99f, 2);
    EXPECT_EQ(fixed, "89.99");
}

}  // namespace
}  // namespace vdx
