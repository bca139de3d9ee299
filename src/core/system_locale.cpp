// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system_locale.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

// POSIX: the C library's locale, from the environment.

namespace vdx {

namespace {

std::locale UserLocale() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();  // LANG names a locale that is not installed
    }
}

std::string LocalTimeFormatted(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm local = *std::localtime(&now);  // one thread only, so the shared result is safe
    std::ostringstream text;
    text.imbue(UserLocale());
    text << std::put_time(&local, format);
    return text.str();
}

}  // namespace

std::string LocalTimeText() {
    return LocalTimeFormatted("%X");
}
std::string LocalDateText() {
    return LocalTimeFormatted("%x");
}

char LocaleDecimalSeparator() {
    return std::use_facet<std::numpunct<char>>(UserLocale()).decimal_point();
}

}  // namespace vdx
