// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/date_picture.h"

#include <gtest/gtest.h>

namespace vdx {
namespace {

TEST(DatePicture, WritesYearsOfOneOrTwoDigitsWithFour) {
    struct Case {
        const wchar_t* picture;
        const wchar_t* fourDigitYears;
    } cases[] = {
        {L"dd.MM.yy", L"dd.MM.yyyy"},
        {L"M/d/y", L"M/d/yyyy"},
        {L"yy-MM-dd", L"yyyy-MM-dd"},
        {L"M/d/yyyy", L"M/d/yyyy"},    // whole years already
        {L"yyyyy/M/d", L"yyyyy/M/d"},  // five digits, as some calendars count
        {L"d. M. yy.", L"d. M. yyyy."},
        {L"dd/MM", L"dd/MM"},  // no year at all
        // Quoted text stands for itself, quotes within it included.
        {L"d 'de' MMMM 'de' yy", L"d 'de' MMMM 'de' yyyy"},
        {L"'yy' yy 'it''s y' y", L"'yy' yyyy 'it''s y' yyyy"},
        {L"yy 'unclosed y", L"yyyy 'unclosed y"},
        // The years of an era count from its start: left as they are.
        {L"gg y/M/d", L"gg y/M/d"},
        {L"'g' yy", L"'g' yyyy"},  // a quoted g is no era
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithFourDigitYears(c.picture), c.fourDigitYears)
            << testing::PrintToString(std::wstring(c.picture));
    }
}

}  // namespace
}  // namespace vdx
