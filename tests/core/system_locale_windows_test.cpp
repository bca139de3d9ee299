// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/system_locale.h"

namespace vdx {
namespace {

// The short date formats of the regional settings, as a user may have set them, write the
// year with four digits; formats that name the month by its name are left out, since its name
// depends on the user's language.
TEST(SystemLocaleWindows, ShortDatesCarryFourDigitYears) {
    struct Case {
        const wchar_t* picture;
        const char* text;
    } cases[] = {
        {L"dd.MM.yy", "03.01.2027"}, {L"M/d/yy", "1/3/2027"},         {L"yy-MM-dd", "2027-01-03"},
        {L"d/M/yyyy", "3/1/2027"},   {L"'Day' d, yy", "Day 3, 2027"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTextInPicture(c.picture, 2027, 1, 3), c.text) << c.text;
    }
    // Today's date, whatever it is: some run of four digits is its year.
    const std::string today = LocalDateText();
    EXPECT_TRUE(std::regex_search(today, std::regex("[0-9]{4}"))) << today;
}

}  // namespace
}  // namespace vdx
