// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system_locale.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <array>
#include <string>
#include <string_view>

#include "core/date_picture.h"
#include "core/windows_text.h"

// Windows: the user's regional settings (Control Panel, Region) as the system's own programs
// show them, not the C library's locale, which on Windows ignores them.

namespace vdx {

namespace {

// Room for any time or date the system's formats can produce (their own limit is 80).
using FormatBuffer = std::array<wchar_t, 128>;

std::string Formatted(const FormatBuffer& buffer, int length) {
    if (length <= 1) return {};  // the length counts the terminating zero
    return Utf8FromWide(std::wstring_view(buffer.data(), static_cast<std::size_t>(length - 1)));
}

}  // namespace

std::string LocalTimeText() {
    // The current local time in the user's long time format (no flags, no format given).
    FormatBuffer buffer{};
    const int length = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, nullptr, nullptr, buffer.data(),
                                       static_cast<int>(buffer.size()));
    return Formatted(buffer, length);
}

std::string DateTextInPicture(std::wstring_view picture, int year, int month, int day) {
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(year);
    date.wMonth = static_cast<WORD>(month);
    date.wDay = static_cast<WORD>(day);
    const std::wstring fourDigitYears = WithFourDigitYears(picture);
    FormatBuffer buffer{};
    const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &date, fourDigitYears.c_str(),
                                       buffer.data(), static_cast<int>(buffer.size()), nullptr);
    return Formatted(buffer, length);
}

std::string LocalDateText() {
    // The user's short date format with four-digit years where it has years of one or two
    // digits (dd.MM.yy becomes dd.MM.yyyy), so that the dates of protocols sort and say their
    // century. A format that cannot be read or used gives the short date as it is.
    SYSTEMTIME today{};
    GetLocalTime(&today);
    FormatBuffer picture{};
    const int pictureLength = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE,
                                              picture.data(), static_cast<int>(picture.size()));
    if (pictureLength > 1) {
        std::string text = DateTextInPicture(
            std::wstring_view(picture.data(), static_cast<std::size_t>(pictureLength - 1)),
            today.wYear, today.wMonth, today.wDay);
        if (!text.empty()) return text;
    }
    FormatBuffer buffer{};
    const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &today, nullptr,
                                       buffer.data(), static_cast<int>(buffer.size()), nullptr);
    return Formatted(buffer, length);
}

char LocaleDecimalSeparator() {
    FormatBuffer buffer{};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer.data(),
                                       static_cast<int>(buffer.size()));
    // The program's numbers are 8-bit text: a separator of one ASCII character is taken as it
    // is; any other (none, several characters, or one beyond ASCII) falls back to ".".
    if (length == 2 && buffer[0] > 0 && buffer[0] < 0x80) return static_cast<char>(buffer[0]);
    return '.';
}

}  // namespace vdx
