#pragma once

#include <string>

// The user's regional settings, for the programs' hosts to hand to the logic. The logic itself
// never calls these.

namespace vdx {

// The current local time in the locale's time format (%X) and date in its short format (%x).
std::string LocalTimeText();
std::string LocalDateText();

// The decimal separator of the user's number format ("." when the locale cannot be read).
char LocaleDecimalSeparator();

}  // namespace vdx
