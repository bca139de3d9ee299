// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The user's regional settings, for the programs' hosts to hand to the logic. The logic itself
// never calls these. One file per system: system_locale.cpp reads the C library's locale
// (LC_ALL, LC_TIME, LC_NUMERIC, LANG), system_locale_windows.cpp Windows' regional settings.

namespace vdx {

// The current local time in the locale's (long) time format and the current date in its short
// date format: %X and %x (with a four-digit year, and ISO 8601's 2027-01-03 in the C or POSIX
// locale, which is no regional preference), or Windows' time and short date formats (the latter
// with a four-digit year).
std::string LocalTimeText();
std::string LocalDateText();

#ifdef _WIN32
// The date `year`-`month`-`day` in the Windows date picture `picture` (as the regional settings
// give the short date format) with four-digit years, as LocalDateText writes today's; "" when
// the system refuses the picture.
std::string DateTextInPicture(std::wstring_view picture, int year, int month, int day);
#endif

// The decimal separator of the user's number format ("." when the locale cannot be read).
char LocaleDecimalSeparator();

}  // namespace vdx
