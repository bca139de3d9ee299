// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Windows' date pictures, as the regional settings give the short date format ("dd.MM.yy",
// "M/d/yyyy") and GetDateFormatEx takes it: d, M and y stand for the day, the month and the
// year, g for the era, and text in single quotes stands for itself ('' is a quote). Plain text,
// so that it can be checked on every system.

namespace vdx {

// `picture` with every year of one or two digits (y, yy) written with four (yyyy), so that the
// dates sort by year and say which century they are in; a picture that names an era (g) is
// left as it is, since its years count from the era's start and have no four-digit form.
std::wstring WithFourDigitYears(std::wstring_view picture);

}  // namespace vdx
