// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Windows only: the conversions between the program's UTF-8 texts and the UTF-16 texts of the
// system's wide-character functions.

#include <string>
#include <string_view>

namespace vdx {

// Bytes that are not UTF-8 become U+FFFD, so that no text is refused.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The system's own words for an error code of GetLastError, without the full stop and line end
// it gives them ("The process cannot access the file because it is being used by another
// process").
std::string SystemErrorText(unsigned long error);

}  // namespace vdx
