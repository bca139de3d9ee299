// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <locale>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

// POSIX: the C library's locale, from the environment.

namespace vdx {

namespace {

// The variables that choose the user's locale, as the C library reads them.
std::string LocaleEnvironment() {
    std::string text;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE",
                                 "LC_MONETARY", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        text += value != nullptr ? value : "";
        text += '\n';
    }
    return text;
}

// The user's locale. Making it reads the locale's files, which a run would otherwise do for
// each time and date it writes and for its number format: it is made once, and again only
// when the environment names another locale.
std::locale UserLocale() {
    static std::mutex mutex;
    static std::string environment;
    static std::optional<std::locale> made;
    std::string now = LocaleEnvironment();
    const std::lock_guard lock(mutex);
    if (!made || now != environment) {
        try {
            made = std::locale("");
        } catch (const std::runtime_error&) {
            made = std::locale::classic();  // LANG names a locale that is not installed
        }
        environment = std::move(now);
    }
    return *made;
}

std::string LocalTimeFormatted(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm local = *std::localtime(&now);  // one thread only, so the shared result is safe
    std::ostringstream text;
    text.imbue(UserLocale());
    text << std::put_time(&local, format);
    return text.str();
}

// The locale the date is written in, as the C library resolves it: LC_ALL, else LC_TIME,
// else LANG.
std::string TimeLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

// The C and POSIX locales are no regional preference: their 01/03/27 sorts neither by year nor
// unambiguously.
bool NoRegionalPreference(std::string_view name) {
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// The locale's short date format with four-digit years (%y becomes %Y); ISO 8601 where there
// is no regional preference or the locale is not installed.
std::string DateFormat() {
    constexpr const char* Iso8601 = "%Y-%m-%d";
    const std::string name = TimeLocaleName();
    if (NoRegionalPreference(name)) return Iso8601;
    locale_t time = newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (time == static_cast<locale_t>(nullptr)) return Iso8601;
    std::string format = nl_langinfo_l(D_FMT, time);
    freelocale(time);
    if (format.empty()) return Iso8601;
    for (std::size_t at = format.find("%y"); at != std::string::npos; at = format.find("%y", at)) {
        format[at + 1] = 'Y';
    }
    return format;
}

}  // namespace

std::string LocalTimeText() {
    return LocalTimeFormatted("%X");
}
std::string LocalDateText() {
    return LocalTimeFormatted(DateFormat().c_str());
}

char LocaleDecimalSeparator() {
    return std::use_facet<std::numpunct<char>>(UserLocale()).decimal_point();
}

}  // namespace vdx
